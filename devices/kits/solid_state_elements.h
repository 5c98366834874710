#pragma once

// The protection elements of electronic trip units, built once for every family that has them
// (control units, ACB trip units, solid-state MCCBs): catalogue curves moved to the settings (long
// time, instantaneous), definite-time elements with their optional I²t ramp built from the settings
// and the accuracy data (short time, ground fault), and the storing of the elements of one curve key,
// either each under its own part or merged into the curve the unit trips on ("@").

#include "curves/component_host.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"

#include <QPointF>
#include <QString>
#include <array>

class TChartCoordinates;
class TKVLDataObjectDictionary;
class TKVLDataObjectItem;
class TKVLFmxLang;

// The three curve keys in drawing order; index 0 Min, 1 Center, 2 Max.
inline constexpr int cintCurveKeyCount = 3;
const QString& SolidStateCurveKey(int aintKey);

// A relative accuracy "lo,hi" (lo negative, e.g. "-0.1,0.1"): the Min pick-up is (1 + lo) x the
// setting, the Max pick-up (1 + hi) x the setting. Texts that are not two numbers raise
// TKVLConvertError; factors that are not positive, or lo above hi, a TKVLError naming astrWhat.
struct TRelativeAccuracy
{
    double mdblLo = 0.0;
    double mdblHi = 0.0;
};
TRelativeAccuracy ParseRelativeAccuracy(const QString& astrText, const QString& astrWhat);

// An operating-time band "tmin,tmax" in seconds (positive, tmin <= tmax), same errors.
struct TTimeBand
{
    double mdblMin = 0.0;
    double mdblMax = 0.0;
};
TTimeBand ParseTimeBand(const QString& astrText, const QString& astrWhat);
// A band given as offsets "a,b" in seconds added to the delay setting (Min delay + a, Max delay + b),
// checked like ParseTimeBand once added.
TTimeBand ParseTimeOffsetBand(const QString& astrText, double adblDelay, const QString& astrWhat);

// A definite-time element (short time, ground fault): pick-up and delay settings with their accuracy
// data, and the current where the optional I²t ramp meets the delay plateau.
struct TDefiniteTimeElement
{
    double mdblPickup = 0.0; // the set pick-up, amperes
    TRelativeAccuracy mrecPickupAccuracy;
    double mdblDelay = 0.0; // the set delay, seconds (the Center curve's plateau)
    TTimeBand mrecDelayBand;
    bool mblnI2t = false;
    double mdblI2tCurrent = 0.0; // amperes

    // Pick-up, plateau time and ramp start time of one curve key (0 Min, 1 Center, 2 Max).
    double Pickup(int aintKey) const;
    double Time(int aintKey) const;
    // The ramp start time T * (I2t current / pick-up)^2: I²t stays constant along the ramp.
    double RampStart(int aintKey) const;
    // Whether the key's curve has the ramp: I²t on and the pick-up below the I²t current (otherwise
    // the ramp would run backwards and the element is drawn without it).
    bool HasRamp(int aintKey) const;
    // Raises TKVLError naming astrWhat when a current or time cannot be drawn (not positive, not finite).
    void Check(const QString& astrWhat) const;
};

// The entry of a catalogue object keyed by a setting text (a delay band keyed by the delay, a value keyed
// by In). A setting the catalogue does not offer (an older study) is a TKVLError telling the user to
// choose a listed value.
const TKVLDataObjectItem& SettingEntry(const TKVLDataObjectDictionary& aobjParent, const QString& astrObject,
                                       const QString& astrSetting, const QString& astrSettingName);

// A definite-time element from its catalogue accuracy data: aobjData holds the pick-up accuracy under
// astrPickupKey ("Isd", "Ig") and a band per delay setting under astrDelayKey ("tsd", "tg"). The pick-up
// and I²t current are in amperes, astrDelay is the delay setting's text. A delay of 0 is drawn as the
// definite time at the shortest time of its band, without a ramp. Checked as by Check.
TDefiniteTimeElement DefiniteTimeElementFromData(const TKVLDataObjectDictionary& aobjData,
                                                 const QString& astrPickupKey, const QString& astrDelayKey,
                                                 double adblPickup, const QString& astrDelay, bool ablnI2t,
                                                 double adblI2tCurrent, const QString& astrWhat);

// Short time: vertical from the top of the plot at the pick-up, down to the plateau (or the ramp start,
// then the ramp, a straight line in chart coordinates, i.e. I²t = constant), flat to the right edge.
TPointFArray ShortTimeCurve(const TChartCoordinates& aobjCoordinates, const TDefiniteTimeElement& arecElement,
                            int aintKey);
// Ground fault: the vertical starts one decade above the Max curve's delay (or its ramp start), and
// the plateau ends half a decade right of the centre pick-up (of the I²t current with the ramp). It is
// a characteristic of its own and is never merged with the phase elements.
TPointFArray GroundFaultCurve(const TChartCoordinates& aobjCoordinates,
                              const TDefiniteTimeElement& arecElement, int aintKey);

// How catalogue curves of one model are brought onto the plot: its offset and data voltages, and the
// voltages in force at the component's position.
struct TCatalogueCurvePlacement
{
    QPointF mrecOffset;
    double mdblDataPrimary = 0.0;
    double mdblDataSecondary = 0.0;
    TTSNVoltageInfo mrecVoltage;

    // Offset and data voltages read from the catalogue's "Offset" and "Voltage".
    static TCatalogueCurvePlacement FromData(const TKVLDataObjectDictionary& aobjData,
                                             const TTSNVoltageInfo& arecVoltage);
};

// A catalogue curve (point-array text) offset, normalised, moved from the catalogue voltage, its
// current scaled from adblCurrentFrom to adblCurrentTo and, unless both are 0 (no time scaling), its
// time from adblTimeFrom to adblTimeTo; the transformer step is not applied. A scaling whose values are
// not positive is a TKVLError.
TPointFArray PlaceCatalogueCurve(const QString& astrText, double adblDecadeSize,
                                 const TCatalogueCurvePlacement& arecPlacement, double adblCurrentFrom,
                                 double adblCurrentTo, double adblTimeFrom = 0.0, double adblTimeTo = 0.0);

// The element curves of one curve key; an empty curve is an element that is absent or off.
struct TSolidStateElements
{
    TPointFArray marrLTD;
    TPointFArray marrSTD;
    TPointFArray marrINST;
    TPointFArray marrGF;
    // The long-time and short-time curves end where they meet the lowest level of the instantaneous
    // curve.
    bool mblnTrimLTDAtINST = true;
};

// The combined curve of the phase elements (LTD, STD and INST): the lower envelope, each element
// carried to the plot edges, the flat tail limited to one decade.
TPointFArray MergeSolidStateElements(const TChartCoordinates& aobjCoordinates,
                                     const TSolidStateElements& arecElements);

// The Properties template of a new trip unit: the keys every component has, then the settings in order
// (an empty text each, or false for the lock and switch flags named in aarrFlags), then "Curves" with
// an empty Min, Center and Max under each part.
QString SolidStatePropertyTemplate(const QStringList& aarrSettings, const QStringList& aarrFlags,
                                   const QStringList& aarrParts);

// Stores the curves of one key into Properties.Curves: in separate mode every element under its own
// part ("@" empty); combined, the merged curve under "@", "LTD", "STD" and "INST" empty and "GF" its
// own curve. Only the parts the component has are written.
void StoreSolidStateElements(TKVLDataObjectDictionary& aobjCurves, int aintKey,
                             const TChartCoordinates& aobjCoordinates, bool ablnSeparate,
                             TSolidStateElements arecElements);
