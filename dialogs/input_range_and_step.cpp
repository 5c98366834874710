/*
 * Parses a comma-separated list of "minimum, maximum, step" triples, with an optional trailing off
 * text, into ranges, and derives from them a decimal count, a hint text and a maximum text length.
 * These results then drive how a typed value is clamped, snapped or stepped across the ranges and
 * how it is formatted. Init or SetText must run before any value call, and the multipliers must be
 * set before parsing because Parse reads them. PrepareControl and the Set…Properties overloads
 * hand the hint, the allowed characters and this object itself to a control, and the dialog's
 * entry check reads that object back.
 */
#include "dialogs/input_range_and_step.h"

#include "curves/min_max_accuracy.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/string_helper.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace {

// Stepping adds and multiplies decimal steps in binary; the 15-digit number text drops the last-bit
// noise, so 0.7 + 0.1 reads 0.8 and compares equal to a typed 0.8.
double Clean(double adblValue)
{
    return TKVLJSONHelper::TextToNumber(TKVLJSONHelper::NumberToText(adblValue));
}

// The match is exact and case-sensitive, so "off" or "Off" is not taken as the off text.
bool IsOffText(const QString& astrText)
{
    return astrText == u"OFF" || astrText == u"LOCK";
}

QString FormatDecimals(double adblValue, int aintDigits)
{
    // Builds a printf pattern from the digit count. For example, 2 digits gives "%0.2f", which
    // turns 1.5 into "1.50"; 0 digits rounds to an integer text.
    return TKVLStringHelper::Format(u"%0."_qs + QString::number(aintDigits) + u"f"_qs, {adblValue});
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TInputRangeAndStep

TInputRangeAndStep::TInputRangeAndStep(QString astrStepsLabel) : mstrStepsLabel(std::move(astrStepsLabel)) {}

// Member-wise copy: the parsed ranges, the multipliers, the hint and every other field are taken
// over as they are.
void TInputRangeAndStep::Assign(const TInputRangeAndStep& aobjSource)
{
    *this = aobjSource;
}

void TInputRangeAndStep::Init(const QString& astrText, double adblMultiplierValue,
                              double adblMultiplierStepValue)
{
    // The multipliers are stored first because Parse, reached through SetText, scales the bounds
    // with them.
    mdblMultiplierValue = adblMultiplierValue;
    mdblMultiplierStepValue = adblMultiplierStepValue;
    SetText(astrText);
}

void TInputRangeAndStep::SetText(const QString& astrText)
{
    mstrText = astrText;
    // If parsing fails, every derived field is emptied so no ranges from an earlier text survive.
    // The error is rethrown, while mstrText keeps the text that failed.
    try {
        Parse();
    } catch (...) {
        mrecRange.clear();
        mintDecimalDigits = 0;
        mstrHint.clear();
        mblnOffExists = false;
        mstrStepUnit.clear();
        mintMaxLength = 0;
        throw;
    }
}

void TInputRangeAndStep::Parse()
{
    mrecRange.clear();
    mintDecimalDigits = 0;
    mblnOffExists = false;
    mstrStepUnit.clear();

    // For example, "0.1,1,0.05,1,10,1,OFF" gives 7 parts. Since 7 % 3 == 1, "OFF" is taken off,
    // leaving the ranges 0.1..1 step 0.05 and 1..10 step 1. A lone "OFF" leaves no ranges at all.
    QStringList larrParts = mstrText.split(u',');
    for (QString& lstrPart : larrParts)
        lstrPart = lstrPart.trimmed();
    // A single part left over is the list's off text.
    if (larrParts.size() % 3 == 1) {
        // A leftover part that is neither OFF nor LOCK is dropped silently.
        if (IsOffText(larrParts.last()))
            mblnOffExists = true;
        larrParts.removeLast();
    }
    // Two parts left over are a range without step (minimum and maximum only).
    for (qsizetype i = 0; i < larrParts.size(); i += 3) {
        TNumberBoxInputRange lrecRange;
        lrecRange.mstrMin = larrParts[i];
        lrecRange.mstrMax = larrParts[i + 1];
        // When the part count leaves a remainder of 2, the last pair has no step slot and becomes
        // a stepless range.
        const QString lstrStep = i + 2 < larrParts.size() ? larrParts[i + 2] : QString();
        // A bound that does not read as a number throws out of Parse, and SetText then clears the
        // state.
        lrecRange.mdblMinValue = StrToFloat(lrecRange.mstrMin);
        lrecRange.mdblMaxValue = StrToFloat(lrecRange.mstrMax);

        QString lstrStepNumber;
        // The step slot may hold the off text instead, as in "0,10,OFF", which gives a stepless
        // range 0..10 plus the off entry.
        if (IsOffText(lstrStep)) {
            mblnOffExists = true;
        } else {
            double ldblStep = 0.0;
            QString lstrUnit;
            // The step's unit is cut off so that lstrStepNumber holds only the number, and the
            // unit cannot inflate the decimal count. A step that fails to split leaves the range
            // stepless.
            if (SplitNumberAndUnit(lstrStep, ldblStep, lstrUnit)) {
                lrecRange.mstrStep = lstrStep;
                lrecRange.mdblStepValue = ldblStep;
                lrecRange.mstrStepUnit = lstrUnit;
                lstrStepNumber = lstrStep.left(lstrStep.size() - lstrUnit.size());
            }
        }

        // Bounds are scaled and their texts rewritten. The step is scaled only when both
        // multipliers differ from 1: for "0.1,1,0.05" with both at 1000, the range becomes
        // 100..1000 step 50. Its step text then becomes the bare number, and mstrStepUnit keeps
        // the unit.
        if (mdblMultiplierValue != 1.0) {
            lrecRange.mdblMinValue = Clean(lrecRange.mdblMinValue * mdblMultiplierValue);
            lrecRange.mdblMaxValue = Clean(lrecRange.mdblMaxValue * mdblMultiplierValue);
            lrecRange.mstrMin = TKVLJSONHelper::NumberToText(lrecRange.mdblMinValue);
            lrecRange.mstrMax = TKVLJSONHelper::NumberToText(lrecRange.mdblMaxValue);
            if (mdblMultiplierStepValue != 1.0 && !lrecRange.mstrStep.isEmpty()) {
                lrecRange.mdblStepValue = Clean(lrecRange.mdblStepValue * mdblMultiplierStepValue);
                lrecRange.mstrStep = TKVLJSONHelper::NumberToText(lrecRange.mdblStepValue);
                lstrStepNumber = lrecRange.mstrStep;
            }
        }

        // The shared decimal count is the most places found in any bound or step number. For
        // example, a step of 0.05 makes it 2, so every value is shown with two decimals.
        mintDecimalDigits = std::max({mintDecimalDigits, DecimalPlacesOf(lrecRange.mstrMin),
                                      DecimalPlacesOf(lrecRange.mstrMax), DecimalPlacesOf(lstrStepNumber)});
        // The first range's step unit stands for the whole list.
        if (mrecRange.isEmpty())
            mstrStepUnit = lrecRange.mstrStepUnit;
        mrecRange.append(lrecRange);
    }

    BuildHint();

    mintMaxLength = 0;
    if (!mrecRange.isEmpty()) {
        // The ranges are scanned rather than trusting their order. For example, for -10..100 with
        // 2 decimals, both integer texts are 3 characters long, so the length is 3 + 2 + 1 = 6,
        // which fits "-10.00".
        double ldblLowest = mrecRange.first().mdblMinValue;
        double ldblHighest = mrecRange.last().mdblMaxValue;
        for (const TNumberBoxInputRange& lrecRange : std::as_const(mrecRange)) {
            ldblLowest = std::min(ldblLowest, lrecRange.mdblMinValue);
            ldblHighest = std::max(ldblHighest, lrecRange.mdblMaxValue);
        }
        mintMaxLength = static_cast<int>(
            std::max(FormatDecimals(ldblLowest, 0).size(), FormatDecimals(ldblHighest, 0).size()));
        if (mintDecimalDigits > 0)
            mintMaxLength += mintDecimalDigits + 1;
    }
}

void TInputRangeAndStep::BuildHint()
{
    QStringList larrEntries;
    const qsizetype lintCount = mrecRange.size();
    for (qsizetype i = 0; i < lintCount; ++i) {
        const TNumberBoxInputRange& lrecRange = mrecRange[i];
        // A stepless range shows as "min - max", or as the single value when both bounds are
        // equal.
        if (!lrecRange.HasStep()) {
            larrEntries << (lrecRange.mdblMinValue == lrecRange.mdblMaxValue
                                ? lrecRange.mstrMin
                                : lrecRange.mstrMin + u" - "_qs + lrecRange.mstrMax);
            continue;
        }
        // A range of a single step that only bridges to its neighbour shows just its outer bound.
        const bool lblnOneStep = lrecRange.mdblMaxValue - lrecRange.mdblMinValue <= lrecRange.mdblStepValue;
        if (lintCount > 1 && i == 0 && lblnOneStep && lrecRange.mdblMaxValue == mrecRange[1].mdblMinValue) {
            larrEntries << lrecRange.mstrMin;
            continue;
        }
        if (lintCount > 1 && i == lintCount - 1 && lblnOneStep &&
            lrecRange.mdblMinValue == mrecRange[i - 1].mdblMaxValue) {
            larrEntries << lrecRange.mstrMax;
            continue;
        }
        larrEntries << TKVLStringHelper::Format(
            u"%s - %s (%s%s)"_qs, {lrecRange.mstrMin, lrecRange.mstrMax, lrecRange.mstrStep, mstrStepsLabel});
    }
    mstrHint = larrEntries.join(u", "_qs);
}

const TNumberBoxInputRange& TInputRangeAndStep::GetItem(int aintIndex) const
{
    // Any index outside the list throws TKVLIndexError.
    if (aintIndex < 0 || aintIndex >= mrecRange.size())
        throw TKVLIndexError(u"Range index out of bounds (%1)."_qs.arg(aintIndex));
    return mrecRange[aintIndex];
}

void TInputRangeAndStep::SetItem(int aintIndex, const TNumberBoxInputRange& arecRange)
{
    // GetItem is called only for its bounds check. The hint, decimal count and maximum length are
    // not rebuilt after the replacement.
    GetItem(aintIndex);
    mrecRange[aintIndex] = arecRange;
}

double TInputRangeAndStep::MinValue() const
{
    // Takes the first range's minimum, so it relies on the ranges being listed in rising order; 0
    // when there are none.
    return mrecRange.isEmpty() ? 0.0 : mrecRange.first().mdblMinValue;
}

double TInputRangeAndStep::MaxValue() const
{
    return mrecRange.isEmpty() ? 0.0 : mrecRange.last().mdblMaxValue;
}

double TInputRangeAndStep::Normalize(double adblValue) const
{
    // Ranges must not be empty here; only GetValue guards against that. Values outside the whole
    // list are clamped to its outer bounds.
    if (adblValue < mrecRange.first().mdblMinValue)
        return mrecRange.first().mdblMinValue;
    if (adblValue > mrecRange.last().mdblMaxValue)
        return mrecRange.last().mdblMaxValue;
    for (qsizetype i = 0; i < mrecRange.size(); ++i) {
        const TNumberBoxInputRange& lrecRange = mrecRange[i];
        if (adblValue >= lrecRange.mdblMinValue && adblValue <= lrecRange.mdblMaxValue) {
            // A single-value range can only yield that value.
            if (lrecRange.mdblMinValue == lrecRange.mdblMaxValue)
                return lrecRange.mdblMinValue;
            // Inside a stepped range, the value is put onto the range's step grid by SnapToStep.
            if (lrecRange.HasStep())
                return SnapToStep(lrecRange.mdblStepValue, lrecRange.mdblMaxValue, lrecRange.mdblMinValue,
                                  adblValue);
            return adblValue;
        }
        if (i + 1 < mrecRange.size() && adblValue > lrecRange.mdblMaxValue &&
            adblValue < mrecRange[i + 1].mdblMinValue) {
            // A value in the gap between two ranges goes to the nearer bound, and a tie goes to
            // the upper one. With 0..1 and 5..10, 2.9 becomes 1 (1.9 < 2.1), and 3 becomes 5.
            const double ldblLower = lrecRange.mdblMaxValue;
            const double ldblUpper = mrecRange[i + 1].mdblMinValue;
            return adblValue - ldblLower < ldblUpper - adblValue ? ldblLower : ldblUpper;
        }
    }
    // Reached only when no range and no gap between neighbours holds the value.
    return adblValue;
}

double TInputRangeAndStep::StepUp(double adblValue) const
{
    // For example, with 0..1 step 0.5 and 5..10 step 1, 0.7 gives a candidate of 1.2. That passes
    // 1, so the result is 5; 0.2 gives 0.7, which is then snapped onto the step grid.
    const qsizetype lintCount = mrecRange.size();
    for (qsizetype i = 0; i < lintCount; ++i) {
        const TNumberBoxInputRange& lrecRange = mrecRange[i];
        // Below this range (before the first one, or in the gap before it): its minimum is next.
        if (adblValue < lrecRange.mdblMinValue)
            return lrecRange.mdblMinValue;
        const bool lblnLast = i == lintCount - 1;
        // In a stepless range a value inside it stays where it is; at its top, the next range
        // takes over.
        if (!lrecRange.HasStep() || lrecRange.mdblMinValue == lrecRange.mdblMaxValue) {
            // A stepless range has no next value inside it; at or past its top the next range
            // takes over.
            if (adblValue < lrecRange.mdblMaxValue)
                return adblValue;
            if (lblnLast)
                return lrecRange.mdblMaxValue;
            continue;
        }
        const double ldblCandidate = adblValue + lrecRange.mdblStepValue;
        if (ldblCandidate <= lrecRange.mdblMaxValue)
            return SnapToStep(lrecRange.mdblStepValue, lrecRange.mdblMaxValue, lrecRange.mdblMinValue,
                              ldblCandidate);
        // The last range's maximum caps every step up.
        if (lblnLast)
            return lrecRange.mdblMaxValue;
        // If the candidate reaches into the next range, the loop goes on. The next pass then
        // returns that range's minimum, or, when the ranges touch, steps from it with that range's
        // step.
        if (ldblCandidate < mrecRange[i + 1].mdblMinValue)
            return mrecRange[i + 1].mdblMinValue;
    }
    return adblValue;
}

double TInputRangeAndStep::StepDown(double adblValue) const
{
    // Mirrors StepUp, walking from the highest range down and falling back to each lower
    // neighbour's maximum.
    for (qsizetype i = mrecRange.size() - 1; i >= 0; --i) {
        const TNumberBoxInputRange& lrecRange = mrecRange[i];
        if (adblValue > lrecRange.mdblMaxValue)
            return lrecRange.mdblMaxValue;
        const bool lblnFirst = i == 0;
        if (!lrecRange.HasStep() || lrecRange.mdblMinValue == lrecRange.mdblMaxValue) {
            if (adblValue > lrecRange.mdblMinValue)
                return adblValue;
            if (lblnFirst)
                return lrecRange.mdblMinValue;
            continue;
        }
        const double ldblCandidate = adblValue - lrecRange.mdblStepValue;
        if (ldblCandidate >= lrecRange.mdblMinValue)
            return SnapToStep(lrecRange.mdblStepValue, lrecRange.mdblMaxValue, lrecRange.mdblMinValue,
                              ldblCandidate);
        if (lblnFirst)
            return lrecRange.mdblMinValue;
        if (ldblCandidate > mrecRange[i - 1].mdblMaxValue)
            return mrecRange[i - 1].mdblMaxValue;
    }
    return adblValue;
}

double TInputRangeAndStep::GetValue(double adblValue, int aintIncrement) const
{
    // With no ranges, the value passes through unchanged; this also keeps Normalize from reading
    // an empty list.
    if (mrecRange.isEmpty())
        return adblValue;
    if (aintIncrement > 0)
        return StepUp(adblValue);
    if (aintIncrement < 0)
        return StepDown(adblValue);
    return Normalize(adblValue);
}

double TInputRangeAndStep::GetValue(const QString& astrValue, int aintIncrement) const
{
    // An empty text yields the empty value when that is enabled, and the default otherwise. A text
    // that is not a number makes StrToFloat throw, which the dialog's entry check relies on.
    if (astrValue.trimmed().isEmpty())
        return mblnEmptyValueEnabled ? mdblEmptyValue : mdblDefaultValue;
    return GetValue(StrToFloat(astrValue), aintIncrement);
}

QString TInputRangeAndStep::FormatValue(double adblValue) const
{
    // The empty value is shown as an empty text, so it reads back as itself through the string
    // GetValue.
    if (mblnEmptyValueEnabled && adblValue == mdblEmptyValue)
        return QString();
    if (mblnSimpleFormat)
        return TKVLJSONHelper::NumberToText(adblValue);
    // With 2 decimals, 5 is shown as "5.00"; the simple format instead gives the shortest number
    // text.
    return FormatDecimals(adblValue, mintDecimalDigits);
}

QString TInputRangeAndStep::GetValueAsText(double adblValue, int aintIncrement) const
{
    return FormatValue(GetValue(adblValue, aintIncrement));
}

QString TInputRangeAndStep::GetValueAsText(const QString& astrValue, int aintIncrement) const
{
    return FormatValue(GetValue(astrValue, aintIncrement));
}

QString TInputRangeAndStep::FilterChar() const
{
    // A minus sign is allowed only when the first range starts below zero, and a point only when
    // there are decimals.
    const bool lblnNegative = !mrecRange.isEmpty() && mrecRange.first().mdblMinValue < 0.0;
    if (mintDecimalDigits > 0)
        return lblnNegative ? u"-123456789.0"_qs : u"123456789.0"_qs;
    return lblnNegative ? u"-1234567890"_qs : u"1234567890"_qs;
}

void TInputRangeAndStep::PrepareControl(QWidget* aobjControl) const
{
    SetTagString(aobjControl, mstrHint);
    aobjControl->setToolTip(mstrHint);
    // The control keeps a pointer to this object, which the dialog's entry check reads back with
    // TagObject to validate typed numbers.
    SetTagObject(aobjControl, this);
    SetFilterChar(aobjControl, FilterChar());
    // The on-screen keyboard kind of touch platforms; kept for the controls that read it.
    aobjControl->setProperty("KeyboardType",
                             mintDecimalDigits > 0 ? u"NumbersAndPunctuation"_qs : u"NumberPad"_qs);
    aobjControl->setInputMethodHints(mintDecimalDigits > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    InstallFilterCharValidator(aobjControl);
}

void TInputRangeAndStep::SetNumberBoxProperties(TNumberBox* aobjBox, double adblValue) const
{
    aobjBox->SetMin(MinValue());
    aobjBox->SetMax(MaxValue());
    aobjBox->SetVertIncrement(0.0);
    aobjBox->SetDecimalDigits(mintDecimalDigits);
    // The box counts as integer-valued exactly when no range uses decimals.
    aobjBox->SetValueType(mintDecimalDigits > 0 ? TNumberValueType::Float : TNumberValueType::Integer);
    PrepareControl(aobjBox);
    if (mintMaxLength > 0)
        aobjBox->setMaxLength(mintMaxLength);
    // The starting text is the value normalized into the ranges and formatted with the shared
    // decimals.
    aobjBox->setText(GetValueAsText(adblValue, 0));
}

void TInputRangeAndStep::SetNumberBoxProperties(TNumberBox* aobjBox, const QString& astrValue) const
{
    SetNumberBoxProperties(aobjBox, GetValue(astrValue, 0));
}

void TInputRangeAndStep::SetEditProperties(QLineEdit* aobjEdit, double adblValue) const
{
    PrepareControl(aobjEdit);
    if (mintMaxLength > 0)
        aobjEdit->setMaxLength(mintMaxLength);
    aobjEdit->setText(GetValueAsText(adblValue, 0));
}

void TInputRangeAndStep::SetEditProperties(QLineEdit* aobjEdit, const QString& astrValue) const
{
    SetEditProperties(aobjEdit, GetValue(astrValue, 0));
}

void TInputRangeAndStep::SetComboEditProperties(QComboBox* aobjCombo, double adblValue) const
{
    PrepareControl(aobjCombo);
    // A combo box without a line edit gets no length limit.
    if (QLineEdit* lobjEdit = aobjCombo->lineEdit(); lobjEdit && mintMaxLength > 0)
        lobjEdit->setMaxLength(mintMaxLength);
    aobjCombo->setCurrentText(GetValueAsText(adblValue, 0));
}

void TInputRangeAndStep::SetComboEditProperties(QComboBox* aobjCombo, const QString& astrValue) const
{
    SetComboEditProperties(aobjCombo, GetValue(astrValue, 0));
}
