#pragma once

#include "foundation/text_formats.h"

#include <QString>
#include <memory>

class TKVLDataObjectDictionary;

// An inverse-time or definite-time characteristic of an over-current relay's time-delay element.
//   IEC 60255-151:  t = TMS * k / (M^a - 1)
//   IEEE C37.112:   t = TD * (A / (M^p - 1) + B)
//   definite time:  t = dial * DefiniteTimeScale from the pick-up on
// with M = I / Is. Above 20 x Is every characteristic keeps its 20 x time (definite time above the
// range the standards define).
struct TRelayCharacteristic
{
    QString mstrName; // "IEC-SI", "IEC-VI", "IEC-EI", "IEC-LTI", "IEEE-MI", "IEEE-VI", "IEEE-EI", "DT"
    double mdblK = 0; // k or A; 0 for definite time
    double mdblB = 0; // B (IEEE); 0 for IEC
    double mdblExponent = 1;

    bool IsDefiniteTime() const { return mdblK == 0; }
    // Seconds at M x Is for the dial; infinity at or below the pick-up.
    double OperatingTime(double adblMultiple, double adblDial, double adblDefiniteTimeScale = 1.0) const;
    // The multiple of Is that operates in exactly adblTime seconds (inverse characteristics).
    double MultipleAt(double adblTime, double adblDial) const;

    // The characteristic of that name, or null.
    static const TRelayCharacteristic* Find(const QString& astrName);
};

// The multiple of the pick-up beyond which the time stays that of 20 x Is.
inline constexpr double cdblRelayDefiniteAbove = 20.0;

// The time-delay curve of a characteristic for a pick-up of adblPickup amperes, in chart points of the
// built-in plot: from the top of the plot down the characteristic to 20 x the pick-up, with exact
// points at 2, 5 and 10 x. Times are multiplied by adblTimeFactor (a tolerance edge; 1 for the centre).
TPointFArray RelayTimeDelayCurve(const TRelayCharacteristic& aobjCharacteristic, double adblDial, double adblPickup,
                                 double adblDefiniteTimeScale, double adblTimeFactor = 1.0);

// The generator named "OvercurrentRelay" in catalogue sources: expands a dial-set relay series into
// the value lists its dialog offers and one "Plot" entry holding the time-delay curve of every
// characteristic and time dial and the instantaneous curves, for the entry's reference pick-up.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateOvercurrentRelayData(const TKVLDataObjectDictionary& aobjParameters);
