/*
 * Shared curve and check helpers for electronic releases. A long-time curve is a law's shape,
 * scaled so that it passes through the delay at cdblTrMultiple and sampled on a logarithmic
 * current grid. AddLongTimeCurves draws its Min, Center and Max curves from the long-time pick-up
 * band and a time tolerance. DropCurve gives the step shape of definite-time elements, and every
 * curve is returned as a point string.
 */
#include "catalogue/compiler/electronic_release.h"

#include "catalogue/compiler/generator_support.h"
#include "foundation/data_object.h"

#include <cmath>

namespace CatalogueGenerator {

namespace {

// Long-time curves end where they reach this time or this multiple of the setting.
constexpr double cdblBottomTime = 0.01;
// Sampling stops at 200 times the setting, even if the time is still above cdblBottomTime.
constexpr double cdblLongTimeEnd = 200.0;
// A step of 0.025 decades gives 40 points per decade of current.
constexpr double cdblCurrentStepDecades = 0.025;

} // namespace

// Relative time at m times the setting: m^-e, or 1/(m^e - 1) for minus-one laws, whose value at m
// = 1 is infinite and is skipped by LongTimeCurve.
double TCharacteristicLaw::Shape(double m) const
{
    return mblnMinusOne ? 1.0 / (std::pow(m, mdblExponent) - 1.0) : 1.0 / std::pow(m, mdblExponent);
}

// Finds a law by its code; returns nullptr if no law has that code.
const TCharacteristicLaw* CharacteristicLaw(const QString& astrCode)
{
    for (const TCharacteristicLaw& lobjLaw : carrCharacteristicLaws)
        if (astrCode == QLatin1String(lobjLaw.mstrCode))
            return &lobjLaw;
    return nullptr;
}

QString LongTimeCurve(const TCharacteristicLaw& aobjLaw, double adblSetting, double adblDelay,
                      double adblPickup, double adblTimeFactor)
{
    // Scales the shape so that t equals adblDelay * adblTimeFactor at cdblTrMultiple times the
    // setting.
    const double ldblScale = adblDelay * adblTimeFactor / aobjLaw.Shape(cdblTrMultiple);
    TPointFArray larrCurve;
    // Starts with a vertical line at the pick-up.
    AppendPoint(larrCurve, ChartPoint(adblPickup * adblSetting, cdblTopTime));
    // Samples m from the pick-up up to 200 times the setting; the 1e-9 keeps the last step despite
    // accumulated float error.
    for (double ldblLog = std::log10(adblPickup); ldblLog <= std::log10(cdblLongTimeEnd) + 1e-9;
         ldblLog += cdblCurrentStepDecades) {
        const double m = std::pow(10.0, ldblLog);
        const double t = ldblScale * aobjLaw.Shape(m);
        // Points above the top time are skipped, and the first point at or below cdblBottomTime
        // ends the curve.
        if (t >= cdblTopTime)
            continue;
        AppendPoint(larrCurve, ChartPoint(m * adblSetting, t));
        if (t <= cdblBottomTime)
            break;
    }
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

void AddLongTimeCurves(TKVLDataObjectDictionary& aobjTarget, const TCharacteristicLaw& aobjLaw,
                       double adblSetting, double adblDelay, double adblTimeTolerance)
{
    static const QString carrKeys[] = {QStringLiteral("Min"), QStringLiteral("Center"),
                                       QStringLiteral("Max")};
    // The Center pick-up is the geometric mean of the band limits.
    const std::array<double, 3> larrPickup = {cdblLongTimeLow, std::sqrt(cdblLongTimeLow * cdblLongTimeHigh),
                                              cdblLongTimeHigh};
    // E.g. a tolerance of 0.2 gives time factors 0.8, 1 and 1.2; Min pairs the low pick-up with
    // the short time.
    const std::array<double, 3> larrTime = {1 - adblTimeTolerance, 1, 1 + adblTimeTolerance};
    for (int k = 0; k < 3; ++k)
        aobjTarget.AddString(carrKeys[k],
                             LongTimeCurve(aobjLaw, adblSetting, adblDelay, larrPickup[k], larrTime[k]));
}

// Definite-time step: down from the top time at the pick-up, then flat to ten times the pick-up.
QString DropCurve(double adblPickup, double adblTime)
{
    TPointFArray larrCurve;
    AppendPoint(larrCurve, ChartPoint(adblPickup, cdblTopTime));
    AppendPoint(larrCurve, ChartPoint(adblPickup, adblTime));
    AppendPoint(larrCurve, ChartPoint(adblPickup * 10.0, adblTime));
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

void CheckSettingRange(std::span<const TSettingRange> aarrRanges, const std::vector<double>& aarrValues,
                       const QString& astrKey)
{
    for (const TSettingRange& lrecRange : aarrRanges) {
        // Only the entry matching the key applies, so keys without one are not checked; the 1e-9
        // absorbs float error at the limits.
        if (astrKey != QLatin1String(lrecRange.mstrKey))
            continue;
        for (double ldblValue : aarrValues)
            if (ldblValue < lrecRange.mdblLow - 1e-9 || ldblValue > lrecRange.mdblHigh + 1e-9)
                Fail(astrKey,
                     QStringLiteral("%1 lies outside the %2 to %3 such units offer")
                         .arg(Number(ldblValue), Number(lrecRange.mdblLow), Number(lrecRange.mdblHigh)));
    }
}

// Writes two numbers as "a,b".
QString Pair(double adblA, double adblB)
{
    return Number(adblA) + u',' + Number(adblB);
}

} // namespace CatalogueGenerator
