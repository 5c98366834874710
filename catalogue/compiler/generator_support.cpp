/*
 * Implements the shared readers and curve writers of the catalogue generators. Each reader takes a
 * parameter dictionary and the dotted path where it sits, and every rejection goes through Fail,
 * which throws TCatalogueParameterError with the joined path. The Optional readers return nothing
 * for an absent key but fail on a present key of the wrong kind, and the Required readers build on
 * them and also fail when the key is absent. ChartPoint makes curve points, AppendPoint filters
 * them and AppendTimeSteps samples them. TThermalRelease supplies the trip-time law and its
 * inverse that those samplers evaluate.
 */
#include "catalogue/compiler/generator_support.h"

#include "catalogue/compiler/catalogue_compiler.h"
#include "foundation/data_object.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace CatalogueGenerator {

void Fail(const QString& astrKey, const QString& astrReason)
{
    throw TCatalogueParameterError(astrKey, astrReason);
}

QString Number(double adblValue)
{
    return TKVLJSONHelper::NumberToText(adblValue);
}

QString Join(const QString& astrPath, const QString& astrKey)
{
    // An empty path marks the top level, so "Thermal" with "Min" gives "Thermal.Min" while an
    // empty path with "Standard" gives just "Standard".
    return astrPath.isEmpty() ? astrKey : astrPath + u'.' + astrKey;
}

void CheckKeys(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrPath,
               const QStringList& aarrAllowed)
{
    // Keys are checked in the dictionary's order and the first unknown one throws; allowed keys
    // that are missing are not reported here.
    for (int i = 0; i < aobjDictionary.GetCount(); ++i) {
        const QString& lstrKey = aobjDictionary.GetKey(i);
        if (!aarrAllowed.contains(lstrKey)) {
            Fail(Join(astrPath, lstrKey), QStringLiteral("unknown key (expected one of %1)")
                                              .arg(aarrAllowed.join(QStringLiteral(", "))));
        }
    }
}

const TKVLDataObjectDictionary* OptionalDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey)
{
    const TKVLDataObjectItem* lobjItem = aobjParent.GetValue(astrKey);
    if (!lobjItem) {
        return nullptr;
    }
    // A present key of another kind is a fault rather than being treated as absent, so a value of
    // the wrong type is reported instead of being silently replaced by a default.
    if (!lobjItem->AsDictionary()) {
        Fail(Join(astrPath, astrKey), QStringLiteral("must be a dictionary"));
    }
    return lobjItem->AsDictionary();
}

const TKVLDataObjectDictionary& RequiredDictionary(const TKVLDataObjectDictionary& aobjParent,
                                                   const QString& astrPath, const QString& astrKey)
{
    const TKVLDataObjectDictionary* lobjDictionary = OptionalDictionary(aobjParent, astrPath, astrKey);
    if (!lobjDictionary) {
        Fail(Join(astrPath, astrKey), QStringLiteral("is required"));
    }
    return *lobjDictionary;
}

double PositiveNumber(const TKVLDataObjectItem& aobjItem, const QString& astrPath)
{
    // A non-number gets 0 so that the single test below rejects it together with NaN, infinities,
    // zero and negatives.
    const double ldblValue = aobjItem.IsNumber() ? aobjItem.GetAsFloat() : 0.0;
    if (!aobjItem.IsNumber() || !std::isfinite(ldblValue) || ldblValue <= 0) {
        Fail(astrPath, QStringLiteral("must be a positive number"));
    }
    return ldblValue;
}

std::optional<double> OptionalNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey)
{
    const TKVLDataObjectItem* lobjItem = aobjParent.GetValue(astrKey);
    if (!lobjItem) {
        return std::nullopt;
    }
    // A present value must still be positive, so zero cannot be given for an optional number.
    return PositiveNumber(*lobjItem, Join(astrPath, astrKey));
}

double RequiredNumber(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                      const QString& astrKey)
{
    const std::optional<double> lobjValue = OptionalNumber(aobjParent, astrPath, astrKey);
    if (!lobjValue) {
        Fail(Join(astrPath, astrKey), QStringLiteral("is required"));
    }
    return *lobjValue;
}

QString RequiredText(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                     const QString& astrKey)
{
    const TKVLDataObjectItem* lobjItem = aobjParent.GetValue(astrKey);
    if (!lobjItem || !lobjItem->IsString()) {
        Fail(Join(astrPath, astrKey), QStringLiteral("a text is required"));
    }
    return lobjItem->GetAsString();
}

// A non-empty list of positive numbers in strictly ascending order; their
// texts become list items, so duplicates would make ambiguous entries.
std::vector<double> AscendingNumbers(const TKVLDataObjectDictionary& aobjParent, const QString& astrPath,
                                     const QString& astrKey)
{
    const QString lstrPath = Join(astrPath, astrKey);
    const TKVLDataObjectArray* lobjArray = aobjParent.GetArray(astrKey);
    if (!lobjArray || lobjArray->GetCount() == 0) {
        Fail(lstrPath, QStringLiteral("a non-empty array of numbers is required"));
    }
    std::vector<double> larrValues;
    for (int i = 0; i < lobjArray->GetCount(); ++i) {
        const QString lstrItemPath = lstrPath + QStringLiteral("[%1]").arg(i);
        const double ldblValue = PositiveNumber(*lobjArray->GetValue(i), lstrItemPath);
        // Each value is compared only with the last accepted one, which is enough for strict
        // order. For example, [10, 16, 16] fails at [2].
        if (!larrValues.empty() && ldblValue <= larrValues.back()) {
            Fail(lstrItemPath, QStringLiteral("the values must be in ascending order without repeats"));
        }
        larrValues.push_back(ldblValue);
    }
    return larrValues;
}

double ChosenDefault(const std::optional<double>& aobjDefault, const std::vector<double>& aarrValues,
                     const QString& astrPath)
{
    if (!aobjDefault) {
        // Without a default the last value is chosen, and AscendingNumbers has made it the
        // largest.
        return aarrValues.back();
    }
    // The match is exact floating-point equality, so the default must parse to the same double as
    // one of the listed values.
    if (std::find(aarrValues.begin(), aarrValues.end(), *aobjDefault) == aarrValues.end()) {
        Fail(astrPath, QStringLiteral("%1 is not one of the listed values").arg(Number(*aobjDefault)));
    }
    return *aobjDefault;
}

QString JoinNumbers(const std::vector<double>& aarrValues)
{
    QStringList larrTexts;
    for (double ldblValue : aarrValues) {
        larrTexts.append(Number(ldblValue));
    }
    return larrTexts.join(u',');
}

QPointF ChartPoint(double adblAmperes, double adblSeconds)
{
    // Worked example: 20 A gives X = 40 + 43.429 x log10(10) = 83.429, stored as 83.43, and 0.1 s
    // gives Y = 163.429, stored as 163.43. Y rises with time.
    const double ldblX = cdblOriginX + cdblDecadeSize * std::log10(adblAmperes / cdblOriginA);
    const double ldblY = cdblOriginY + cdblDecadeSize * std::log10(adblSeconds / cdblOriginS);
    // Rounded as stored, so that duplicates and vertical runs are found on the
    // values that will be written.
    return QPointF(std::round(ldblX * 100) / 100, std::round(ldblY * 100) / 100);
}

void AppendPoint(TPointFArray& aarrCurve, const QPointF& aobjPoint)
{
    // Exact comparison works because ChartPoint has already rounded both points to two decimals.
    if (!aarrCurve.isEmpty() && aarrCurve.back() == aobjPoint) {
        return;
    }
    // Inner points of a vertical run carry nothing: the run's ends draw it.
    const qsizetype lintCount = aarrCurve.size();
    // When the last two points share the new point's x, the last point is moved rather than a
    // third point added. For example, (50,200),(50,150) followed by (50,100) leaves
    // (50,200),(50,100).
    if (lintCount >= 2 && aarrCurve[lintCount - 1].x() == aobjPoint.x() &&
        aarrCurve[lintCount - 2].x() == aobjPoint.x()) {
        aarrCurve.back() = aobjPoint;
        return;
    }
    aarrCurve.append(aobjPoint);
}

void AppendTimeSteps(TPointFArray& aarrCurve, double adblStartTime, double adblEndTime,
                     const std::function<QPointF(double)>& aobjPointAt)
{
    constexpr double cdblStepDecades = 0.075;
    constexpr int cintMinSteps = 24;
    constexpr int cintMaxSteps = 72;
    // The start time lies above the end time, so the count of decades is positive. For example,
    // 10000 s down to 0.01 s is 6 decades, and 6 / 0.075 = 80 steps, which is clamped to 72.
    const double ldblDecades = std::log10(adblStartTime / adblEndTime);
    const int lintSteps = std::clamp(int(std::ceil(ldblDecades / cdblStepDecades)), cintMinSteps, cintMaxSteps);
    for (int i = 0; i < lintSteps; ++i) {
        // Geometric interpolation: i = 0 gives the start time exactly, and i never reaches
        // lintSteps, so the end time itself is never appended here.
        const double ldblTime = adblStartTime * std::pow(adblEndTime / adblStartTime, double(i) / lintSteps);
        AppendPoint(aarrCurve, aobjPointAt(ldblTime));
    }
}

double TThermalRelease::TripTime(double adblMultiple, double adblPreload) const
{
    // At or below the pick-up the ratio below would reach 1 or more, so infinity is returned
    // directly instead of taking a logarithm of zero or of a negative number.
    if (adblMultiple <= mdblPickup) {
        return std::numeric_limits<double>::infinity();
    }
    const double ldblPreload = adblPreload * adblPreload;
    // With ratio (k^2 - p^2) / (m^2 - p^2), the trip time is -tau x ln(1 - ratio); log1p keeps
    // precision when the ratio is small at high multiples. Example: k 1.1, tau 1, m 2, cold gives
    // ratio 1.21 / 4 = 0.3025 and a trip time of about 0.360 s.
    const double ldblRatio = (mdblPickup * mdblPickup - ldblPreload) / (adblMultiple * adblMultiple - ldblPreload);
    return -mdblTimeConstant * std::log1p(-ldblRatio);
}

double TThermalRelease::MultipleAt(double adblTime, double adblPreload) const
{
    // This is the fraction of the final temperature rise reached after adblTime, and it equals the
    // ratio of TripTime, which is solved here for m; expm1 keeps precision for small times.
    const double ldblHeated = -std::expm1(-adblTime / mdblTimeConstant);
    if (adblPreload == 0) {
        // From cold, m = k / sqrt(heated). For example, k 1.1 with heated 0.3025 gives 1.1 / 0.55
        // = 2.0, which inverts the TripTime example.
        return mdblPickup / std::sqrt(ldblHeated);
    }
    const double ldblPreload = adblPreload * adblPreload;
    return std::sqrt(ldblPreload + (mdblPickup * mdblPickup - ldblPreload) / ldblHeated);
}

} // namespace CatalogueGenerator
