#pragma once

// The element curves of the motor-protection relay for one curve key, and how they are joined: kept
// apart from the class so that the overload split and the envelopes can be read on their own.

#include "foundation/text_formats.h"

#include <QString>

class TChartCoordinates;
class TKVLDataObjectDictionary;
class TRelayElementBuilder;

namespace MotorRelay {

// One element's switches and values: its pick-up as set (the unit is the element's own) and its time.
struct TElementSetting
{
    bool mblnExists = true;
    bool mblnOn = false;
    double mdblCurrent = 0;
    double mdblTime = 0;
};

// The settings the curves are built from, read once per drawing; an element that is absent or switched
// off is not "on" and its values are not read.
struct TSettings
{
    double mdblCTPrimary = 0;

    bool mblnOCOn = false;
    bool mblnOLMode = false;
    QString mstrOCCharacteristic;
    double mdblOCPercent = 0; // % of the CT primary
    double mdblOCTime = 0;    // multiplier
    double mdblOCMinTime = 0;

    TElementSetting DT, DT2, INST; // times the CT primary, % of it, times it
    TElementSetting G;             // amperes, or times the CT primary with the unit "X"
    bool mblnGInTimes = false;
    TElementSetting G50, G51, G67; // times the CT primary
    QString mstr51GCharacteristic;
    double mdbl51GMinTime = 0;

    bool Inverse51G() const { return mstr51GCharacteristic != u"DT"; }
    bool SeparateGroundExists() const { return G50.mblnExists || G51.mblnExists || G67.mblnExists; }

    // Reads the settings of every element that exists and is on; a text that is no number raises
    // TTSNComponentEntryError naming the setting.
    static TSettings Read(const TKVLDataObjectDictionary& aobjProperties);
};

// The curves of one curve key, empty for elements that are off or absent.
struct TElementCurves
{
    TPointFArray OC, OL, DT, DT2, INST;
    TPointFArray G, G50, G51, G67;
};

// Builds every element of one curve key ("Min", "Center" or "Max"): the catalogue's inverse curves
// moved to the settings, the definite-time lines and ground marks moved to the edge of their
// accuracy bands, all moved to the voltage where the relay sits. False when the catalogue has no
// curve of element 51 for the key (nothing is drawn for it then).
bool BuildElements(const TKVLDataObjectDictionary& aobjData, const TSettings& arecSettings,
                   const TRelayElementBuilder& aobjBuilder, const TChartCoordinates& aobjCoordinates,
                   const QString& astrKey, TElementCurves& arecCurves);

// In the overload mode the inverse curve is split: the overload part (OL) outside the definite-time
// region and the part that trips together with 51 DT (OC); the DT line is cut to match.
void SplitOverload(const TSettings& arecSettings, const TChartCoordinates& aobjCoordinates,
                   TElementCurves& arecCurves);

// Writes the curve key into the component's curve parts: each element apart, or the phase trip
// curve under "@" and the ground envelope under "GF".
void StoreCurves(TKVLDataObjectDictionary& aobjCurves, const QString& astrKey, const TSettings& arecSettings,
                 const TChartCoordinates& aobjCoordinates, TElementCurves arecCurves, bool ablnSeparate);

} // namespace MotorRelay
