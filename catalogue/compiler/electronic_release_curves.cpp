/*
 * Turns long-time characteristics and definite-time drops into point-array texts for the plot, and
 * checks settings against the ranges a trip-unit family offers. LongTimeCurve scales a law so its
 * time at 6 x Ir equals tr times the edge's factor. It then walks the current upward in log steps
 * from the pick-up, so each band edge is a vertical line followed by the falling characteristic.
 */
#include "catalogue/compiler/electronic_release_curves.h"

#include "catalogue/compiler/generator_support.h"

#include <cmath>

namespace CatalogueGenerator {

namespace {

// Long-time curves end where they reach this time or this multiple of Ir.
constexpr double cdblBottomTime = 0.01;
constexpr double cdblLongTimeEnd = 200.0;
// 0.025 decades gives 40 points per decade of current.
constexpr double cdblCurrentStepDecades = 0.025;

constexpr TCharacteristicLaw carrLaws[] = {
    {"I2t", 2.0, false}, {"SI", 0.02, true}, {"VI", 1.0, true}, {"EI", 2.0, true}};

} // namespace

void CheckSettingRange(std::span<const TSettingRange> aarrRanges, const std::vector<double>& aarrValues,
                       const QString& astrKey)
{
    for (const TSettingRange& lrecRange : aarrRanges) {
        if (astrKey != QLatin1String(lrecRange.mstrKey))
            continue;
        // The 1e-9 slack lets a value equal to a bound pass despite floating-point rounding.
        for (double ldblValue : aarrValues)
            if (ldblValue < lrecRange.mdblLow - 1e-9 || ldblValue > lrecRange.mdblHigh + 1e-9)
                Fail(astrKey,
                     QStringLiteral("%1 lies outside the %2 to %3 such units offer")
                         .arg(Number(ldblValue), Number(lrecRange.mdblLow), Number(lrecRange.mdblHigh)));
    }
}

const QStringList& CurveKeys()
{
    static const QStringList cobjKeys = {QStringLiteral("Min"), QStringLiteral("Center"),
                                         QStringLiteral("Max")};
    return cobjKeys;
}

double TCharacteristicLaw::Shape(double m) const
{
    return mblnMinusOne ? 1.0 / (std::pow(m, mdblExponent) - 1.0) : 1.0 / std::pow(m, mdblExponent);
}

std::span<const TCharacteristicLaw> CharacteristicLaws()
{
    return carrLaws;
}

const TCharacteristicLaw* CharacteristicLaw(const QString& astrCode)
{
    // The returned pointer refers to a static table, so it stays valid for the whole program.
    for (const TCharacteristicLaw& lobjLaw : carrLaws)
        if (astrCode == QLatin1String(lobjLaw.mstrCode))
            return &lobjLaw;
    return nullptr;
}

QString LongTimeCurve(const TCharacteristicLaw& aobjLaw, double adblIr, double adblTr, double adblPickup,
                      double adblTimeFactor)
{
    // Example: for I2t, Shape(6) = 1/36, so tr = 10 with factor 1 gives a scale of 360. At m = 1.2
    // the time is then 360 / 1.44 = 250 s.
    const double ldblScale = adblTr * adblTimeFactor / aobjLaw.Shape(cdblTrMultiple);
    TPointFArray larrCurve;
    AppendPoint(larrCurve, ChartPoint(adblPickup * adblIr, cdblTopTime));
    for (double ldblLog = std::log10(adblPickup); ldblLog <= std::log10(cdblLongTimeEnd) + 1e-9;
         ldblLog += cdblCurrentStepDecades) {
        const double m = std::pow(10.0, ldblLog);
        const double t = ldblScale * aobjLaw.Shape(m);
        // Times above the plot's top are dropped, so the curve leaves the vertical line at the
        // first point that lies on the plot.
        if (t >= cdblTopTime)
            continue;
        AppendPoint(larrCurve, ChartPoint(m * adblIr, t));
        // The point that reaches the bottom time is kept before stopping, so the curve ends at the
        // plot's lower edge.
        if (t <= cdblBottomTime)
            break;
    }
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

QString DropCurve(double adblPickup, double adblTime)
{
    TPointFArray larrCurve;
    AppendPoint(larrCurve, ChartPoint(adblPickup, cdblTopTime));
    AppendPoint(larrCurve, ChartPoint(adblPickup, adblTime));
    // The flat part runs to ten times the pick-up, which is one decade on the log current axis.
    AppendPoint(larrCurve, ChartPoint(adblPickup * 10.0, adblTime));
    return TKVLPointFHelper::XYArrayToString(larrCurve);
}

QString Pair(double adblA, double adblB)
{
    return Number(adblA) + u',' + Number(adblB);
}

} // namespace CatalogueGenerator
