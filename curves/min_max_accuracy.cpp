/*
 * Parses accuracy band texts into ranges of bounds and offsets, and moves a value to the lower or
 * upper edge of its range. TMinMaxAccuracy keeps the text, the multiplier and the parsed ranges
 * together. SetText and SetMultiplierValue both go through Init, so any change to either rebuilds
 * the ranges from the stored text and multiplier. GetAccuracyMinValue and GetAccuracyMaxValue pick
 * a range by lower bounds and apply its offset according to its unit. SplitNumberAndUnit reads
 * every part, and DeriveAccuracyText builds a band text from three characteristic factors.
 */
#include "curves/min_max_accuracy.h"

#include "foundation/errors.h"

#include <QStringList>

namespace {

// Reads one part of a band text into its text, number and unit fields.
void ReadPart(const QString& astrPart, QString& astrText, double& adblValue, QString& astrUnit)
{
    // A part without digits, such as "%" or the empty part of ",,", fails the whole text. The
    // exception leaves Parse before anything is returned.
    if (!SplitNumberAndUnit(astrPart, adblValue, astrUnit)) {
        throw TKVLConvertError(QStringLiteral("'%1' is not a valid accuracy value.").arg(astrPart));
    }
    astrText = astrPart;
}

void SetUnbounded(TMinMaxAccuracyRange& arecRange)
{
    // These texts match cdblAccuracyRangeLowest and cdblAccuracyRangeHighest, so the single range
    // of a two-part band covers every value.
    arecRange.mstrRangeMin = QStringLiteral("-9999999999");
    arecRange.mdblRangeMinValue = cdblAccuracyRangeLowest;
    arecRange.mstrRangeMax = QStringLiteral("9999999999");
    arecRange.mdblRangeMaxValue = cdblAccuracyRangeHighest;
}

double ApplyOffset(double adblValue, double adblOffset, const QString& astrUnit)
{
    // An offset without a unit is absolute: 10 with -2 gives 8. With "%" it is a share of the
    // value: 10 with -20 gives 10 + 10 * -20 / 100 = 8. With "X" the value grows by the offset
    // times itself: 10 with 0.5 gives 15. Any other unit leaves the value unchanged.
    if (astrUnit.isEmpty()) {
        return adblValue + adblOffset;
    }
    if (astrUnit == QLatin1String("%")) {
        return adblValue + adblValue * adblOffset / 100.0;
    }
    if (astrUnit == QLatin1String("X")) {
        return adblValue + adblValue * adblOffset;
    }
    return adblValue;
}

QString SignedFixed(double adblValue, const QString& astrUnit)
{
    // Negative numbers bring their own "-" and zero stays unsigned, so 11.11111 with "%" becomes
    // "+11.1111%".
    const QString strSign = adblValue > 0 ? QStringLiteral("+") : QString();
    return strSign + QString::number(adblValue, 'f', 4) + astrUnit;
}

} // namespace

TMinMaxAccuracy::TMinMaxAccuracy(const QString& astrText, double adblMultiplierValue)
{
    Init(astrText, adblMultiplierValue);
}

void TMinMaxAccuracy::Init(const QString& astrText, double adblMultiplierValue)
{
    // Parse runs before any member is assigned, so when it throws, the text, the multiplier and
    // the ranges all keep their old values.
    mrecRange = Parse(astrText, adblMultiplierValue);
    mdblMultiplierValue = adblMultiplierValue;
    mstrText = astrText;
}

void TMinMaxAccuracy::SetText(const QString& astrText)
{
    Init(astrText, mdblMultiplierValue);
}

void TMinMaxAccuracy::SetMultiplierValue(double adblMultiplierValue)
{
    // The stored text is parsed again because the multiplier is applied to the bounds only while
    // parsing.
    Init(mstrText, adblMultiplierValue);
}

const TMinMaxAccuracyRange& TMinMaxAccuracy::GetItem(int aintIndex) const
{
    CheckIndex(aintIndex);
    return mrecRange.at(aintIndex);
}

void TMinMaxAccuracy::SetItem(int aintIndex, const TMinMaxAccuracyRange& arecRange)
{
    CheckIndex(aintIndex);
    // Only the parsed range changes and mstrText stays as it was. A later SetText or
    // SetMultiplierValue rebuilds the ranges from the text and drops this change.
    mrecRange[aintIndex] = arecRange;
}

void TMinMaxAccuracy::CheckIndex(int aintIndex) const
{
    if (aintIndex < 0 || aintIndex >= mrecRange.size()) {
        throw TKVLIndexError(QStringLiteral("Accuracy range index out of bounds (%1).").arg(aintIndex));
    }
}

QList<TMinMaxAccuracyRange> TMinMaxAccuracy::Parse(const QString& astrText, double adblMultiplierValue)
{
    // Parts are trimmed, so "-20%, +20%" reads like "-20%,+20%". An empty text splits into one
    // empty part; that is neither two parts nor a group of four, so it gives no ranges.
    QStringList arrParts = astrText.split(QLatin1Char(','));
    for (QString& strPart : arrParts) {
        strPart = strPart.trimmed();
    }
    QList<TMinMaxAccuracyRange> arrRanges;
    if (arrParts.size() == 2) {
        TMinMaxAccuracyRange recRange;
        SetUnbounded(recRange);
        ReadPart(arrParts[0], recRange.mstrAccuracyMin, recRange.mdblAccuracyMinValue,
                 recRange.mstrAccuracyMinUnit);
        ReadPart(arrParts[1], recRange.mstrAccuracyMax, recRange.mdblAccuracyMaxValue,
                 recRange.mstrAccuracyMaxUnit);
        arrRanges.append(recRange);
        return arrRanges;
    }
    // Every four parts form one range; a shorter remainder is ignored.
    for (int i = 0; i + 4 <= arrParts.size(); i += 4) {
        TMinMaxAccuracyRange r;
        ReadPart(arrParts[i], r.mstrRangeMin, r.mdblRangeMinValue, r.mstrRangeMinUnit);
        ReadPart(arrParts[i + 1], r.mstrRangeMax, r.mdblRangeMaxValue, r.mstrRangeMaxUnit);
        ReadPart(arrParts[i + 2], r.mstrAccuracyMin, r.mdblAccuracyMinValue, r.mstrAccuracyMinUnit);
        ReadPart(arrParts[i + 3], r.mstrAccuracyMax, r.mdblAccuracyMaxValue, r.mstrAccuracyMaxUnit);
        // Bounds may be given as multiples of a setting; the open ends stay open.
        if (adblMultiplierValue != 1.0) {
            if (r.mdblRangeMinValue > cdblAccuracyRangeLowest) {
                r.mdblRangeMinValue *= adblMultiplierValue;
            }
            if (r.mdblRangeMaxValue < cdblAccuracyRangeHighest) {
                r.mdblRangeMaxValue *= adblMultiplierValue;
            }
        }
        arrRanges.append(r);
    }
    return arrRanges;
}

// Ranges are chosen by their lower bounds only: below the second range's lower bound the first range
// applies, and the last range runs on without an upper end.
const TMinMaxAccuracyRange* TMinMaxAccuracy::RangeFor(double adblValue) const
{
    const int intCount = Count();
    if (intCount == 0) {
        return nullptr;
    }
    // The first range also takes every value below its own lower bound. With lower bounds 0, 2 and
    // 10, the values -3 and 1 give the first range, 5 gives the second (2 <= 5 < 10) and 50 gives
    // the last.
    if (intCount == 1 || adblValue < mrecRange[1].mdblRangeMinValue) {
        return &mrecRange[0];
    }
    for (int i = 1; i < intCount - 1; ++i) {
        if (mrecRange[i].mdblRangeMinValue <= adblValue && adblValue < mrecRange[i + 1].mdblRangeMinValue) {
            return &mrecRange[i];
        }
    }
    if (adblValue >= mrecRange[intCount - 1].mdblRangeMinValue) {
        return &mrecRange[intCount - 1];
    }
    return nullptr;
}

double TMinMaxAccuracy::GetAccuracyMinValue(double adblValue) const
{
    const TMinMaxAccuracyRange* pRange = RangeFor(adblValue);
    return pRange ? ApplyOffset(adblValue, pRange->mdblAccuracyMinValue, pRange->mstrAccuracyMinUnit)
                  : adblValue;
}

double TMinMaxAccuracy::GetAccuracyMaxValue(double adblValue) const
{
    const TMinMaxAccuracyRange* pRange = RangeFor(adblValue);
    return pRange ? ApplyOffset(adblValue, pRange->mdblAccuracyMaxValue, pRange->mstrAccuracyMaxUnit)
                  : adblValue;
}

bool SplitNumberAndUnit(const QString& astrText, double& adblNumber, QString& astrUnit)
{
    QString strNumber;
    bool blnSign = false;
    bool blnDigits = false;
    bool blnDot = false;
    int i = 0;
    // Builds a number text from the leading sign, digits and dot, and stops at the first other
    // character; that index splits off the unit. "+12.5%" stops at index 5, giving "+12.5" and
    // "%", and "-.5X" gives "-0.5" and "X". A space before the unit stays in the unit text.
    for (; i < astrText.size(); ++i) {
        const QChar chr = astrText.at(i);
        if (chr == QLatin1Char('+') || chr == QLatin1Char('-')) {
            if (blnSign || blnDigits || blnDot) {
                return false;
            }
            blnSign = true;
            strNumber += chr;
        } else if (chr == QLatin1Char('.')) {
            if (blnDot) {
                return false;
            }
            blnDot = true;
            if (!blnDigits) {
                strNumber += QLatin1Char('0');
            }
            strNumber += chr;
        } else if (chr >= QLatin1Char('0') && chr <= QLatin1Char('9')) {
            blnDigits = true;
            strNumber += chr;
        } else {
            break;
        }
    }
    if (!blnDigits) {
        return false;
    }
    adblNumber = strNumber.toDouble();
    astrUnit = astrText.mid(i);
    return true;
}

QString DeriveAccuracyText(const QString& astrMinCenterMax, const QString& astrKey)
{
    const QStringList arrParts = astrMinCenterMax.split(QLatin1Char(','));
    const int intKey =
        QStringList{QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")}.indexOf(astrKey);
    // Needs exactly three factors and a known key; "Min", "Center" and "Max" select factors 0, 1
    // and 2.
    if (arrParts.size() != 3 || intKey < 0) {
        return {};
    }
    double arrNumbers[3];
    QString arrUnits[3];
    for (int i = 0; i < 3; ++i) {
        if (!SplitNumberAndUnit(arrParts[i].trimmed(), arrNumbers[i], arrUnits[i])) {
            return {};
        }
    }
    const QString& strUnit = arrUnits[intKey];
    // All three units must be equal and must be none, "%" or "X"; otherwise the result is empty.
    if (arrUnits[0] != arrUnits[1] || arrUnits[1] != arrUnits[2]) {
        return {};
    }
    const bool blnRatio = strUnit == QLatin1String("%") || strUnit == QLatin1String("X");
    if (!strUnit.isEmpty() && !blnRatio) {
        return {};
    }
    const double r = arrNumbers[intKey];
    // A ratio to a zero factor has no value; an empty band leaves the curves as they are.
    if (blnRatio && r == 0.0) {
        return {};
    }
    QStringList arrOut;
    for (int i = 0; i < 3; ++i) {
        if (i == intKey) {
            continue;
        }
        const double q = arrNumbers[i];
        // The two other factors are written in their order, relative to the drawn one: as a
        // difference without a unit, as a percentage change for "%", or as a quotient for "X". For
        // "100%,112.5%,125%" and "Center": (100 / 112.5 - 1) * 100 = -11.1111 and (125 / 112.5 -
        // 1) * 100 = +11.1111.
        double dblValue = q - r;
        if (strUnit == QLatin1String("%")) {
            dblValue = (q / r - 1.0) * 100.0;
        } else if (strUnit == QLatin1String("X")) {
            dblValue = q / r;
        }
        arrOut.append(SignedFixed(dblValue, strUnit));
    }
    return arrOut.join(QLatin1Char(','));
}
