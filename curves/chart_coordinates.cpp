/*
 * Converts between amperes and seconds on log axes and the linear chart units by one decade size
 * and an offset taken from an origin point. The constructor from system parameters reads
 * "PlotOrigin" and "ViewBox", checks both, and only then hands the values to the value
 * constructor, which derives the offset. AtoX, StoY and AStoXY send non-positive inputs to the log
 * floor; XYtoAS inverts them with a power of ten. The accuracy offsets convert each point to
 * amperes and seconds, let the bands move it there, and convert it back.
 */
#include "curves/chart_coordinates.h"

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <cmath>

namespace {

// The stand-in for a current or time that is not positive: far left of and below any plot.
constexpr double cdblLogFloor = 1e-7;

constexpr double cdblOriginX = 40.0;
constexpr double cdblOriginY = 120.0;
constexpr double cdblOriginA = 2.0;
constexpr double cdblOriginS = 0.01;
constexpr double cdblBuiltInDecadeSize = 43.429;
// A TChartRect is given as Left, Top, Right, Bottom, with Top holding the larger Y (the maximum)
// and Bottom the minimum.
constexpr TChartRect crecBuiltInRangeXY{-103.36043168, 380.574, 287.50056832, 120.0};
constexpr TChartRect crecBuiltInRangeAS{0.001, 10000.0, 1000000.0, 0.01};

double PositiveOrFloor(double adblValue)
{
    return adblValue > 0 ? adblValue : cdblLogFloor;
}

// A missing section (null dictionary) makes every key of it fall back to its built-in value.
double ReadOr(const TKVLDataObjectDictionary* aobjDictionary, const QString& astrKey, double adblDefault)
{
    return aobjDictionary ? aobjDictionary->ReadAsFloat(astrKey, adblDefault) : adblDefault;
}

// NaN fails both tests, and infinity fails the first, so only real numbers above zero pass.
bool PositiveFinite(double adblValue)
{
    return std::isfinite(adblValue) && adblValue > 0;
}

} // namespace

TChartCoordinates::TChartCoordinates()
    : TChartCoordinates({cdblOriginX, cdblOriginY}, {cdblOriginA, cdblOriginS}, cdblBuiltInDecadeSize,
                        crecBuiltInRangeXY, crecBuiltInRangeAS)
{
}

TChartCoordinates::TChartCoordinates(const TKVLDataObjectDictionary& aobjSystemParameters)
{
    const TKVLDataObjectDictionary* objOrigin =
        aobjSystemParameters.GetDictionary(QStringLiteral("PlotOrigin"));
    const TKVLDataObjectDictionary* objView = aobjSystemParameters.GetDictionary(QStringLiteral("ViewBox"));
    const QPointF recOriginXY(ReadOr(objOrigin, QStringLiteral("X"), cdblOriginX),
                              ReadOr(objOrigin, QStringLiteral("Y"), cdblOriginY));
    const QPointF recOriginAS(ReadOr(objOrigin, QStringLiteral("A"), cdblOriginA),
                              ReadOr(objOrigin, QStringLiteral("S"), cdblOriginS));
    const double dblDecadeSize = ReadOr(objOrigin, QStringLiteral("DecadeSize"), cdblBuiltInDecadeSize);
    // The origin is checked before any offset is computed, because log10 of a zero or negative
    // value gives minus infinity or NaN.
    if (!PositiveFinite(recOriginAS.x()) || !PositiveFinite(recOriginAS.y()) ||
        !PositiveFinite(dblDecadeSize)) {
        throw TKVLConvertError(
            QStringLiteral("Invalid PlotOrigin: A, S and DecadeSize must be positive numbers."));
    }
    // The view box keys map as MinX to Left, MaxY to Top, MaxX to Right and MinY to Bottom; the
    // same holds for the A and S ranges.
    const TChartRect recRangeXY{ReadOr(objView, QStringLiteral("MinX"), crecBuiltInRangeXY.Left),
                                ReadOr(objView, QStringLiteral("MaxY"), crecBuiltInRangeXY.Top),
                                ReadOr(objView, QStringLiteral("MaxX"), crecBuiltInRangeXY.Right),
                                ReadOr(objView, QStringLiteral("MinY"), crecBuiltInRangeXY.Bottom)};
    const TChartRect recRangeAS{ReadOr(objView, QStringLiteral("MinA"), crecBuiltInRangeAS.Left),
                                ReadOr(objView, QStringLiteral("MaxS"), crecBuiltInRangeAS.Top),
                                ReadOr(objView, QStringLiteral("MaxA"), crecBuiltInRangeAS.Right),
                                ReadOr(objView, QStringLiteral("MinS"), crecBuiltInRangeAS.Bottom)};
    // Validation runs before assignment, so a bad view box throws before any member is set.
    ValidateViewBox(recRangeXY, recRangeAS, dblDecadeSize);
    *this = TChartCoordinates(recOriginXY, recOriginAS, dblDecadeSize, recRangeXY, recRangeAS);
}

void TChartCoordinates::ValidateViewBox(const TChartRect& arecRangeXY, const TChartRect& arecRangeAS,
                                        double adblDecadeSize)
{
    // Every curve, sample grid and pixel of the chart is computed inside this box: a box of a hundred
    // million units asks for hundreds of millions of samples and overflows the integer pixel casts.
    constexpr double cdblMaxDecades = 40.0;
    // With the built-in decade size, the limit is 40 x 43.429 = 1737.16 units. The built-in X
    // range from -103.36 to 287.50 spans about 391 units and passes.
    const double dblMaxSpan = cdblMaxDecades * adblDecadeSize;
    auto Within = [&](double adblLow, double adblHigh, double adblLimit) {
        return std::isfinite(adblLow) && std::isfinite(adblHigh) && adblLow < adblHigh &&
               adblHigh - adblLow <= adblLimit && std::fabs(adblLow) <= adblLimit && std::fabs(adblHigh) <= adblLimit;
    };
    auto WithinAS = [&](double adblLow, double adblHigh) {
        // The low > 0 test comes before the logs, so log10 never sees a zero or negative value
        // here. Example: 0.001 A to 10^6 A spans 9 decades, within the 40 allowed.
        return std::isfinite(adblLow) && std::isfinite(adblHigh) && adblLow > 0.0 && adblLow < adblHigh &&
               std::log10(adblHigh / adblLow) <= cdblMaxDecades && std::fabs(std::log10(adblLow)) <= cdblMaxDecades &&
               std::fabs(std::log10(adblHigh)) <= cdblMaxDecades;
    };
    // The Y check takes Bottom as the low end and Top as the high one, so a view box with MinY
    // above MaxY is refused.
    if (!Within(arecRangeXY.Left, arecRangeXY.Right, dblMaxSpan) ||
        !Within(arecRangeXY.Bottom, arecRangeXY.Top, dblMaxSpan))
        throw TKVLConvertError(QStringLiteral(
            "Invalid ViewBox: MinX must be below MaxX and MinY below MaxY, each range at most 40 decades "
            "(%1 units) wide and within %1 units of the origin.").arg(dblMaxSpan, 0, 'g', 6));
    if (!WithinAS(arecRangeAS.Left, arecRangeAS.Right) || !WithinAS(arecRangeAS.Bottom, arecRangeAS.Top))
        throw TKVLConvertError(QStringLiteral(
            "Invalid ViewBox: MinA, MaxA, MinS and MaxS must be positive numbers, each minimum below its "
            "maximum, between 1e-40 and 1e40."));
}

// Offset = log10(origin A) x decade size - origin X. With the built-in values, log10(2) x 43.429 =
// 13.073, giving an X offset of -26.927. Then AtoX(2) = 13.073 + 26.927 = 40, the origin X. For Y,
// log10(0.01) x 43.429 = -86.858, minus 120 gives -206.858, and StoY(0.01) = 120.
TChartCoordinates::TChartCoordinates(const QPointF& arecOriginXY, const QPointF& arecOriginAS,
                                     double adblDecadeSize, const TChartRect& arecRangeXY,
                                     const TChartRect& arecRangeAS)
    : mrecOriginXY(arecOriginXY), mrecOriginAS(arecOriginAS), mdblDecadeSize(adblDecadeSize),
      mrecOffsetXY(std::log10(arecOriginAS.x()) * adblDecadeSize - arecOriginXY.x(),
                   std::log10(arecOriginAS.y()) * adblDecadeSize - arecOriginXY.y()),
      mrecRangeXY(arecRangeXY), mrecRangeAS(arecRangeAS)
{
}

void TChartCoordinates::XYtoAS(const QPointF& arecXY, QPointF& arecAS, double adblDecadeSize,
                               const QPointF& arecOffsetXY)
{
    // Inverse of AStoXY. With the built-in values, x = 40 gives 10^((40 - 26.927) / 43.429) =
    // 10^0.30103 = 2 A, and each further 43.429 units multiplies the value by 10. A very large x
    // overflows to infinity.
    arecAS = QPointF(std::pow(10.0, (arecXY.x() + arecOffsetXY.x()) / adblDecadeSize),
                     std::pow(10.0, (arecXY.y() + arecOffsetXY.y()) / adblDecadeSize));
}

void TChartCoordinates::AStoXY(const QPointF& arecAS, QPointF& arecXY, double adblDecadeSize,
                               const QPointF& arecOffsetXY)
{
    // A non-positive input goes to 1e-7, whose log10 is -7, so it lands at a finite point and not
    // at minus infinity.
    arecXY = QPointF(adblDecadeSize * std::log10(PositiveOrFloor(arecAS.x())) - arecOffsetXY.x(),
                     adblDecadeSize * std::log10(PositiveOrFloor(arecAS.y())) - arecOffsetXY.y());
}

void TChartCoordinates::XYtoAS(const QPointF& arecXY, QPointF& arecAS) const
{
    XYtoAS(arecXY, arecAS, mdblDecadeSize, mrecOffsetXY);
}

QPointF TChartCoordinates::XYtoAS(const QPointF& arecXY) const
{
    QPointF recAS;
    XYtoAS(arecXY, recAS);
    return recAS;
}

void TChartCoordinates::AStoXY(const QPointF& arecAS, QPointF& arecXY) const
{
    AStoXY(arecAS, arecXY, mdblDecadeSize, mrecOffsetXY);
}

QPointF TChartCoordinates::AStoXY(const QPointF& arecAS) const
{
    QPointF recXY;
    AStoXY(arecAS, recXY);
    return recXY;
}

double TChartCoordinates::AtoX(double adblA) const
{
    // Same formula as AStoXY for the current alone, so AtoX(a) equals AStoXY((a, s)).x() for any
    // s.
    return std::log10(PositiveOrFloor(adblA)) * mdblDecadeSize - mrecOffsetXY.x();
}

double TChartCoordinates::StoY(double adblS) const
{
    return std::log10(PositiveOrFloor(adblS)) * mdblDecadeSize - mrecOffsetXY.y();
}

void TChartCoordinates::OffsetMinAccuracy(TPointFArray& aarrPoints, const TMinMaxAccuracy* aobjXAccuracy,
                                          const TMinMaxAccuracy* aobjYAccuracy) const
{
    for (QPointF& recPoint : aarrPoints) {
        // The bands work on amperes and seconds, so each point makes a round trip through XYtoAS
        // and AStoXY. A null band leaves that axis value as it came back from XYtoAS.
        QPointF recAS = XYtoAS(recPoint);
        if (aobjXAccuracy) {
            recAS.setX(aobjXAccuracy->GetAccuracyMinValue(recAS.x()));
        }
        if (aobjYAccuracy) {
            recAS.setY(aobjYAccuracy->GetAccuracyMinValue(recAS.y()));
        }
        recPoint = AStoXY(recAS);
    }
}

void TChartCoordinates::OffsetMaxAccuracy(TPointFArray& aarrPoints, const TMinMaxAccuracy* aobjXAccuracy,
                                          const TMinMaxAccuracy* aobjYAccuracy) const
{
    for (QPointF& recPoint : aarrPoints) {
        QPointF recAS = XYtoAS(recPoint);
        if (aobjXAccuracy) {
            recAS.setX(aobjXAccuracy->GetAccuracyMaxValue(recAS.x()));
        }
        if (aobjYAccuracy) {
            recAS.setY(aobjYAccuracy->GetAccuracyMaxValue(recAS.y()));
        }
        recPoint = AStoXY(recAS);
    }
}

QString GetDataVoltage(const QString& astrDataVoltageText, double& adblDataPrimaryVoltage,
                       double& adblDataSecondaryVoltage)
{
    // Both outputs are zeroed first, so every return path leaves them set.
    adblDataPrimaryVoltage = 0;
    adblDataSecondaryVoltage = 0;
    if (astrDataVoltageText.isEmpty()) {
        return astrDataVoltageText;
    }
    // The text splits at the first slash only: "a/b/c" gives "a" as the primary text and "b/c" as
    // the secondary.
    const qsizetype intSlash = astrDataVoltageText.indexOf(QLatin1Char('/'));
    if (intSlash < 0) {
        adblDataPrimaryVoltage = 210;
        adblDataSecondaryVoltage = 210;
        return astrDataVoltageText;
    }
    // Both sides are trimmed first, so "6600 / 440" gives 6600 and 440.
    const double dblPrimary = TKVLJSONHelper::TextToNumber(astrDataVoltageText.left(intSlash).trimmed());
    const double dblSecondary = TKVLJSONHelper::TextToNumber(astrDataVoltageText.mid(intSlash + 1).trimmed());
    adblDataPrimaryVoltage = dblPrimary;
    adblDataSecondaryVoltage = dblSecondary;
    return astrDataVoltageText;
}
