#include "foundation/number_text.h"

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cmath>

namespace {

// Stepping adds and multiplies decimal steps in binary; the 15-digit number text drops the last-bit
// noise, so 0.7 + 0.1 reads 0.8 and compares equal to a typed 0.8.
double Clean(double adblValue)
{
    return TKVLJSONHelper::TextToNumber(TKVLJSONHelper::NumberToText(adblValue));
}

} // namespace

double StrToFloat(const QString& astrText)
{
    try {
        return TKVLJSONHelper::TextToNumber(astrText);
    } catch (const TKVLConvertError&) {
        throw TKVLConvertError(u"'%1' is not a valid floating point value"_qs.arg(astrText));
    }
}

bool IsSpecialSettingText(const QString& astrText)
{
    const QString lstrText = astrText.trimmed();
    return lstrText == u"OFF" || lstrText == u"LOCK" || lstrText == u"NON";
}

bool ContainsSpecialSettingText(const QStringList& aarrItems)
{
    return std::any_of(aarrItems.begin(), aarrItems.end(), IsSpecialSettingText);
}

QString LastNumericItem(const QStringList& aarrItems)
{
    for (auto it = aarrItems.rbegin(); it != aarrItems.rend(); ++it) {
        if (!IsSpecialSettingText(*it))
            return it->trimmed();
    }
    return QString();
}

QString LastNumericItemOfText(const QString& astrText)
{
    return LastNumericItem(astrText.split(u','));
}

int DecimalPlacesOf(const QString& astrText)
{
    const qsizetype lintDot = astrText.indexOf(u'.');
    return lintDot < 0 ? 0 : static_cast<int>(astrText.size() - lintDot - 1);
}

QStringList SplitListText(const QString& astrText)
{
    QStringList larrItems;
    if (astrText.trimmed().isEmpty())
        return larrItems;
    for (const QString& lstrItem : astrText.split(u','))
        larrItems << lstrItem.trimmed();
    return larrItems;
}

double SnapToStep(double adblStep, double adblMax, double adblMin, double adblValue)
{
    if (adblValue < adblMin)
        return adblMin;
    if (adblValue > adblMax)
        return adblMax;
    // Without a grid any value between the bounds is a setting; snapping to the nearer bound would
    // turn 6600 V into 10000 V.
    if (!(adblStep > 0.0))
        return adblValue;
    const double ldblGrid = adblMin + std::trunc((adblValue - adblMin) / adblStep) * adblStep;
    const double ldblResult = adblValue - ldblGrid < adblStep / 2.0 ? ldblGrid : ldblGrid + adblStep;
    return ldblResult > adblMax ? adblMax : Clean(ldblResult);
}
