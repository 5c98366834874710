#pragma once

// The long-time element of IEC 60947-2 electronic releases, shared by the generators of every
// electronic trip-unit family: the pick-up band, the delay given at 6 x the pick-up setting, and the
// operate characteristics the long-time curve can follow.

#include <QString>
#include <array>
#include <span>
#include <vector>

class TKVLDataObjectDictionary;

namespace CatalogueGenerator {

// Long-time pick-up within 1.05-1.20 x the setting (the Center edge at their geometric mean).
inline constexpr double cdblLongTimeLow = 1.05;
inline constexpr double cdblLongTimeHigh = 1.20;
// The long-time delay is given at this multiple of the pick-up setting.
inline constexpr double cdblTrMultiple = 6.0;

// An operate characteristic of the long-time element, scaled so that t(6 x setting) = the delay: the
// electronic release's I²t = constant, and the IEC 60255-151 inverse curves (t ~ 1 / (M^a - 1)).
struct TCharacteristicLaw
{
    const char* mstrCode;
    double mdblExponent; // a
    bool mblnMinusOne;   // the IEC 60255-151 form
    double Shape(double m) const;
};
// I2t, SI, VI, EI.
inline constexpr std::array<TCharacteristicLaw, 4> carrCharacteristicLaws = {
    TCharacteristicLaw{"I2t", 2.0, false}, TCharacteristicLaw{"SI", 0.02, true},
    TCharacteristicLaw{"VI", 1.0, true}, TCharacteristicLaw{"EI", 2.0, true}};
// The law of a code; null when there is none.
const TCharacteristicLaw* CharacteristicLaw(const QString& astrCode);

// Long time, one band edge: vertical at adblPickup x adblSetting from the top of the plot, then the
// characteristic (delay adblDelay x adblTimeFactor at 6 x the setting) down to the bottom of the plot.
QString LongTimeCurve(const TCharacteristicLaw& aobjLaw, double adblSetting, double adblDelay,
                      double adblPickup, double adblTimeFactor);
// The Min, Center and Max edges of the long-time element under astrKeys order "Min", "Center", "Max":
// pick-ups 1.05, 1.12 and 1.20 x the setting, delays (1 -/+ adblTimeTolerance) x adblDelay.
void AddLongTimeCurves(TKVLDataObjectDictionary& aobjTarget, const TCharacteristicLaw& aobjLaw,
                       double adblSetting, double adblDelay, double adblTimeTolerance);

// Short-time and ground-fault pick-ups hold +/-10 %, instantaneous releases +/-20 %.
inline constexpr double cdblMaxDefiniteTolerance = 10.0;
inline constexpr double cdblMaxInstantaneousTolerance = 20.0;

// A definite-time drop: vertical at the pick-up from the top down to the time, then flat for a decade.
QString DropCurve(double adblPickup, double adblTime);

// The range such units offer a setting in; CheckSettingRange refuses (TCatalogueParameterError) a value
// outside the range the table gives astrKey. Keys the table does not name are not checked.
struct TSettingRange
{
    const char* mstrKey;
    double mdblLow;
    double mdblHigh;
};
void CheckSettingRange(std::span<const TSettingRange> aarrRanges, const std::vector<double>& aarrValues,
                       const QString& astrKey);

// "a,b" with the shortest number texts.
QString Pair(double adblA, double adblB);

} // namespace CatalogueGenerator
