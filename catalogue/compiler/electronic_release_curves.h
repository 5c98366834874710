#pragma once

// The curves of IEC 60947-2 electronic releases, shared by the generators of the electronic trip
// units (control units, ACB trip units): the long-time characteristics through tr at 6 x Ir and the
// definite-time drops of the instantaneous elements, as point-array texts of the built-in plot.

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace CatalogueGenerator {

// The figures the project's notes give for electronic releases: long-time pick-up within
// 1.05-1.20 x Ir, short-time and ground-fault pick-ups within +/-10 %, instantaneous releases within
// +/-20 %; tr is given at 6 x Ir.
inline constexpr double cdblLongTimeLow = 1.05;
inline constexpr double cdblLongTimeHigh = 1.20;
inline constexpr double cdblMaxDefiniteTolerance = 10.0;
inline constexpr double cdblMaxInstantaneousTolerance = 20.0;
inline constexpr double cdblTrMultiple = 6.0;

// The range such units offer a setting in; CheckSettingRange refuses a value outside the range the
// table gives astrKey (keys the table does not name are not checked).
struct TSettingRange
{
    const char* mstrKey;
    double mdblLow;
    double mdblHigh;
};
void CheckSettingRange(std::span<const TSettingRange> aarrRanges, const std::vector<double>& aarrValues,
                       const QString& astrKey);

// The curve keys in drawing order.
const QStringList& CurveKeys();

// Operate characteristics of the long-time element, each scaled so that t(6 x Ir) = tr: the
// electronic release's I²t = constant, and the IEC 60255-151 inverse curves (t ~ 1 / (M^a - 1)).
struct TCharacteristicLaw
{
    const char* mstrCode;
    double mdblExponent; // a
    bool mblnMinusOne;   // the IEC 60255-151 form
    double Shape(double m) const;
};
// I2t, SI, VI, EI in that order.
std::span<const TCharacteristicLaw> CharacteristicLaws();
// The law of a code; null for a code that names none.
const TCharacteristicLaw* CharacteristicLaw(const QString& astrCode);

// Long time, one band edge: vertical at the edge's pick-up (adblPickup x Ir) from the top of the plot,
// then the characteristic (tr scaled by adblTimeFactor) down to the bottom of the plot.
QString LongTimeCurve(const TCharacteristicLaw& aobjLaw, double adblIr, double adblTr, double adblPickup,
                      double adblTimeFactor);
// A definite-time drop: vertical at the pick-up from the top down to the time, then flat for a decade.
QString DropCurve(double adblPickup, double adblTime);
// "a,b" of two numbers.
QString Pair(double adblA, double adblB);

} // namespace CatalogueGenerator
