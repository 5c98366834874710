/*
 * Checks the parsing and normalising of range-and-step texts: a comma list read in triples of
 * minimum, maximum and step, optionally ending in a special word such as OFF or LOCK. Every test
 * builds its object through the Ranges helper, which runs the constructor with the step suffix and
 * then Init, so all cases share the same hint wording. The tests move from parsing and hint text,
 * through multipliers, snapping onto the step grid and stepping up or down, to empty text and the
 * properties written onto edit controls. A closing group covers the free list-text helpers.
 */
#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "foundation/errors.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString cstrSteps = QStringLiteral(" steps");
// Two adjoining ranges, 0.5 to 1 in 0.1 steps and 1 to 2 in 0.5 steps; they meet at 1, which the
// stepping test relies on.
const QString cstrTwoRanges = QStringLiteral("0.5,1,0.1,1,2,0.5");

// Builds every range object the same way: construction first, then Init with the text and both
// factors. The factors default to 1, so unscaled texts keep their written values.
TInputRangeAndStep Ranges(const QString& astrText, double adblMultiplier = 1.0,
                          double adblStepMultiplier = 1.0)
{
    TInputRangeAndStep lobjRanges(cstrSteps);
    lobjRanges.Init(astrText, adblMultiplier, adblStepMultiplier);
    return lobjRanges;
}

// One input value and the value the range object should give back for it.
struct TValueCase
{
    double mdblValue;
    double mdblExpected;
};

} // namespace

// Decimal digits is 1, matching the finest step, 0.1, and the length 3 matches the text "0.5".
TEST(InputRangeAndStep, ParsesRangesDigitsLengthAndHint)
{
    const TInputRangeAndStep lobjRanges = Ranges(cstrTwoRanges);
    ASSERT_EQ(lobjRanges.Count(), 2);
    EXPECT_DOUBLE_EQ(lobjRanges.GetItem(0).mdblMinValue, 0.5);
    EXPECT_DOUBLE_EQ(lobjRanges.GetItem(0).mdblStepValue, 0.1);
    EXPECT_DOUBLE_EQ(lobjRanges.GetItem(1).mdblMaxValue, 2.0);
    EXPECT_EQ(lobjRanges.DecimalDigits(), 1);
    EXPECT_EQ(lobjRanges.MaxLength(), 3);
    EXPECT_EQ(lobjRanges.Hint(), u"0.5 - 1 (0.1 steps), 1 - 2 (0.5 steps)");
    EXPECT_DOUBLE_EQ(lobjRanges.MinValue(), 0.5);
    EXPECT_DOUBLE_EQ(lobjRanges.MaxValue(), 2.0);
    EXPECT_FALSE(lobjRanges.OffExists());
    // An index past the last range throws instead of returning an item.
    EXPECT_THROW(lobjRanges.GetItem(2), TKVLIndexError);
}

// OFF and LOCK both count as switch-off words while ON does not, and none of the three adds a
// range or changes the hint.
TEST(InputRangeAndStep, OffTextAndUnusualPartCounts)
{
    const struct
    {
        QString mstrText;
        int mintCount;
        bool mblnOff;
        QString mstrHint;
    } larrCases[] = {
        {cstrTwoRanges + u",OFF"_qs, 2, true, u"0.5 - 1 (0.1 steps), 1 - 2 (0.5 steps)"_qs},
        {cstrTwoRanges + u",LOCK"_qs, 2, true, u"0.5 - 1 (0.1 steps), 1 - 2 (0.5 steps)"_qs},
        {cstrTwoRanges + u",ON"_qs, 2, false, u"0.5 - 1 (0.1 steps), 1 - 2 (0.5 steps)"_qs},
        // A step part that switches off leaves its range without step.
        {u"1,10,OFF"_qs, 1, true, u"1 - 10"_qs},
        // Minimum and maximum only: a range without step.
        {u"100,10000"_qs, 1, false, u"100 - 10000"_qs},
        {u"5,5,1"_qs, 1, false, u"5 - 5 (1 steps)"_qs},
        {u"5,5,0"_qs, 1, false, u"5"_qs},
        // Single-step bridges show only their outer bound.
        {u"0,1,1,1,10,1"_qs, 2, false, u"0, 1 - 10 (1 steps)"_qs},
        {u"1,9,1,9,10,1"_qs, 2, false, u"1 - 9 (1 steps), 10"_qs},
        {u""_qs, 0, false, u""_qs},
    };
    // Worked cases: "5,5,0" has equal bounds and no step, so its hint is just 5; in "0,1,1,1,10,1"
    // the first range is spanned by a single step and shows only as 0.
    for (const auto& c : larrCases) {
        const TInputRangeAndStep lobjRanges = Ranges(c.mstrText);
        EXPECT_EQ(lobjRanges.Count(), c.mintCount) << c.mstrText.toStdString();
        EXPECT_EQ(lobjRanges.OffExists(), c.mblnOff) << c.mstrText.toStdString();
        EXPECT_EQ(lobjRanges.Hint(), c.mstrHint) << c.mstrText.toStdString();
    }
}

// Bound factor 100 turns 0.8 to 1 into 80 to 100 and rewrites the bound texts, but with step
// factor 1 the step stays 0.05 and keeps its written text, unit suffix "s" included.
TEST(InputRangeAndStep, MultipliersScaleBoundsAndSteps)
{
    const TInputRangeAndStep lobjBounds = Ranges(u"0.8,1,0.05s"_qs, 100.0);
    EXPECT_DOUBLE_EQ(lobjBounds.MinValue(), 80.0);
    EXPECT_DOUBLE_EQ(lobjBounds.MaxValue(), 100.0);
    EXPECT_EQ(lobjBounds.GetItem(0).mstrMin, u"80");
    EXPECT_EQ(lobjBounds.GetItem(0).mstrStep, u"0.05s");
    EXPECT_DOUBLE_EQ(lobjBounds.GetItem(0).mdblStepValue, 0.05);

    // With both factors at 100 the step becomes 0.05 × 100 = 5, its text is rewritten without the
    // unit, the unit is held apart, and decimal digits drops to 0 because 5 is whole.
    const TInputRangeAndStep lobjBoth = Ranges(u"0.8,1,0.05s"_qs, 100.0, 100.0);
    EXPECT_DOUBLE_EQ(lobjBoth.GetItem(0).mdblStepValue, 5.0);
    EXPECT_EQ(lobjBoth.GetItem(0).mstrStep, u"5");
    EXPECT_EQ(lobjBoth.GetItem(0).mstrStepUnit, u"s");
    EXPECT_EQ(lobjBoth.StepUnit(), u"s");
    EXPECT_EQ(lobjBoth.DecimalDigits(), 0);
    EXPECT_EQ(lobjBoth.Hint(), u"80 - 100 (5 steps)");

    // The step factor applies only together with a bound factor.
    EXPECT_DOUBLE_EQ(Ranges(u"0.8,1,0.05"_qs, 1.0, 100.0).GetItem(0).mdblStepValue, 0.05);
}

TEST(InputRangeAndStep, NormalisesIntoRangesAndGrid)
{
    const TInputRangeAndStep lobjRanges = Ranges(cstrTwoRanges);
    const TValueCase larrCases[] = {
        {0.74, 0.7}, {0.76, 0.8}, {1.3, 1.5}, {2.7, 2.0}, {0.2, 0.5}, {1.0, 1.0}, {0.8, 0.8}, {1.74, 1.5},
    };
    for (const TValueCase& c : larrCases)
        EXPECT_DOUBLE_EQ(lobjRanges.GetValue(c.mdblValue, 0), c.mdblExpected) << c.mdblValue;

    // A value in the gap between ranges goes to the nearer bound, the upper one at equal distance.
    const TInputRangeAndStep lobjGap = Ranges(u"1,2,0.5,5,10,1"_qs);
    // 3.4 is 1.4 from 2 and 1.6 from 5, so it goes to 2; 3.5 is 1.5 from both and goes to the
    // upper bound, 5.
    const TValueCase larrGap[] = {{3.4, 2.0}, {3.5, 5.0}, {4.9, 5.0}};
    for (const TValueCase& c : larrGap)
        EXPECT_DOUBLE_EQ(lobjGap.GetValue(c.mdblValue, 0), c.mdblExpected) << c.mdblValue;
}

// Step 0 marks a range without a grid: values inside it pass through unchanged and only values
// outside are clamped.
TEST(InputRangeAndStep, ZeroStepMeansNoGrid)
{
    // 6600 V lies between the bounds of a stepless range and must stay 6600, not jump to 10000.
    const TInputRangeAndStep lobjVoltage = Ranges(u"100,10000,0"_qs);
    EXPECT_FALSE(lobjVoltage.GetItem(0).HasStep());
    EXPECT_DOUBLE_EQ(lobjVoltage.GetValue(6600.0, 0), 6600.0);
    EXPECT_DOUBLE_EQ(lobjVoltage.GetValue(20000.0, 0), 10000.0);
    // Arguments run step, maximum, minimum, value; with step 0 the value comes back untouched.
    EXPECT_DOUBLE_EQ(SnapToStep(0.0, 10000.0, 100.0, 6600.0), 6600.0);
    EXPECT_EQ(lobjVoltage.GetValueAsText(u"6600"_qs), u"6600");
}

// Worked cases: 0.95 from 0 in steps of 0.3 is 3.17 steps, giving 0.9; 93 from 80 in steps of 5 is
// 2.6 steps, giving 95; 2.6 rounds to 3, which exceeds 2.7, so the maximum is returned.
TEST(InputRangeAndStep, SnapToStepTable)
{
    const struct
    {
        double mdblStep, mdblMax, mdblMin, mdblValue, mdblExpected;
    } larrCases[] = {
        {0.1, 1.0, 0.5, 0.74, 0.7},
        {0.1, 1.0, 0.5, 0.76, 0.8},
        {0.1, 1.0, 0.5, 0.3, 0.5},
        {0.1, 1.0, 0.5, 1.2, 1.0},
        {0.3, 1.0, 0.0, 0.95, 0.9},
        {5.0, 100.0, 80.0, 93.0, 95.0},
        // The next grid point lies beyond the maximum: the maximum itself.
        {1.0, 2.7, 0.0, 2.6, 2.7},
    };
    for (const auto& c : larrCases)
        EXPECT_DOUBLE_EQ(SnapToStep(c.mdblStep, c.mdblMax, c.mdblMin, c.mdblValue), c.mdblExpected)
            << c.mdblStep << " " << c.mdblValue;
}

TEST(InputRangeAndStep, StepsUpAndDownAcrossRanges)
{
    const TInputRangeAndStep lobjRanges = Ranges(cstrTwoRanges);
    // At the shared bound 1 the direction picks the range: up uses the upper range's 0.5 step to
    // reach 1.5, down the lower range's 0.1 step to reach 0.9. A value below every range, such as
    // 0.1, stops at the lowest minimum, and 2.0 up stays at the top.
    const TValueCase larrUp[] = {{0.9, 1.0}, {1.0, 1.5}, {2.0, 2.0}, {0.5, 0.6}, {0.1, 0.5}, {1.7, 2.0}};
    for (const TValueCase& c : larrUp)
        EXPECT_DOUBLE_EQ(lobjRanges.GetValue(c.mdblValue, 1), c.mdblExpected) << "up from " << c.mdblValue;
    const TValueCase larrDown[] = {{1.5, 1.0}, {1.0, 0.9}, {0.5, 0.5}, {0.6, 0.5}, {3.0, 2.0}};
    for (const TValueCase& c : larrDown)
        EXPECT_DOUBLE_EQ(lobjRanges.GetValue(c.mdblValue, -1), c.mdblExpected) << "down from " << c.mdblValue;

    // Across a gap: to the next range's minimum, back to the previous range's maximum.
    const TInputRangeAndStep lobjGap = Ranges(u"1,2,0.5,5,10,1"_qs);
    // Stepping out of a range across the gap lands on the neighbouring range's nearer bound, and a
    // value inside the gap steps up to the next minimum.
    EXPECT_DOUBLE_EQ(lobjGap.GetValue(2.0, 1), 5.0);
    EXPECT_DOUBLE_EQ(lobjGap.GetValue(5.0, -1), 2.0);
    EXPECT_DOUBLE_EQ(lobjGap.GetValue(3.0, 1), 5.0);
    // A stepless range offers no next value inside itself.
    EXPECT_DOUBLE_EQ(Ranges(u"100,10000,0"_qs).GetValue(6600.0, 1), 6600.0);
}

// With the empty value enabled, empty text reads as 0 and 0 writes back as empty text; text input
// is snapped too, 2.26 being 4.52 steps of 0.5 and so 2.5.
TEST(InputRangeAndStep, EmptyTextsAndFormatting)
{
    TInputRangeAndStep lobjRanges = Ranges(u"0,10,0.5"_qs);
    lobjRanges.SetEmptyValueEnabled(true);
    lobjRanges.SetEmptyValue(0.0);
    EXPECT_DOUBLE_EQ(lobjRanges.GetValue(u""_qs), 0.0);
    EXPECT_EQ(lobjRanges.GetValueAsText(0.0), u"");
    EXPECT_EQ(lobjRanges.GetValueAsText(u"2.26"_qs), u"2.5");

    // Disabled, empty text gives the default instead, and 0 is written with the one decimal that
    // step 0.5 needs.
    lobjRanges.SetEmptyValueEnabled(false);
    lobjRanges.SetDefaultValue(3.0);
    EXPECT_DOUBLE_EQ(lobjRanges.GetValue(u""_qs), 3.0);
    EXPECT_EQ(lobjRanges.GetValueAsText(0.0), u"0.0");

    TInputRangeAndStep lobjSimple = Ranges(u"0,10,0.25"_qs);
    // Step 0.25 needs two places, so 2 prints as "2.00" until simple format drops them.
    EXPECT_EQ(lobjSimple.GetValueAsText(2.0), u"2.00");
    lobjSimple.SetSimpleFormat(true);
    EXPECT_EQ(lobjSimple.GetValueAsText(2.0), u"2");

    // A lone point is not a number, so reading it throws a conversion error carrying this message.
    try {
        lobjRanges.GetValue(u"."_qs);
        FAIL() << "a lone point is not a number";
    } catch (const TKVLConvertError& e) {
        EXPECT_EQ(e.Message(), u"'.' is not a valid floating point value");
    }
    // A non-numeric bound makes Init itself throw, so the helper never returns an object.
    EXPECT_THROW(Ranges(u"a,10,1"_qs), TKVLConvertError);
}

TEST(InputRangeAndStep, PreparesControls)
{
    // Declared before the box, so it outlives the pointer to it that the box stores as its tag
    // object.
    const TInputRangeAndStep lobjDecimals = Ranges(cstrTwoRanges);
    TNumberBox lobjBox;
    // The value is snapped before being written (0.76 becomes 0.8), and the limits, digits,
    // accepted characters, hint and maximum length are copied onto the box.
    lobjDecimals.SetNumberBoxProperties(&lobjBox, 0.76);
    EXPECT_EQ(lobjBox.text(), u"0.8");
    EXPECT_DOUBLE_EQ(lobjBox.Min(), 0.5);
    EXPECT_DOUBLE_EQ(lobjBox.Max(), 2.0);
    EXPECT_EQ(lobjBox.DecimalDigits(), 1);
    EXPECT_EQ(lobjBox.ValueType(), TNumberValueType::Float);
    EXPECT_EQ(FilterChar(&lobjBox), u"123456789.0");
    EXPECT_EQ(TagString(&lobjBox), lobjDecimals.Hint());
    EXPECT_EQ(TagObject(&lobjBox), &lobjDecimals);
    EXPECT_EQ(lobjBox.maxLength(), 3);

    // A negative minimum adds '-' to the accepted characters; 3.4 sits 13.4 steps of 1 above -10
    // and gives 3.
    const TInputRangeAndStep lobjNegative = Ranges(u"-10,10,1"_qs);
    QLineEdit lobjEdit;
    lobjNegative.SetEditProperties(&lobjEdit, u"3.4"_qs);
    EXPECT_EQ(lobjEdit.text(), u"3");
    EXPECT_EQ(FilterChar(&lobjEdit), u"-1234567890");

    QComboBox lobjCombo;
    lobjCombo.setEditable(true);
    // 42 is 8.4 steps of 5, giving 40; a whole, non-negative range accepts digits only.
    Ranges(u"0,100,5"_qs).SetComboEditProperties(&lobjCombo, 42.0);
    EXPECT_EQ(lobjCombo.currentText(), u"40");
    EXPECT_EQ(FilterChar(&lobjCombo), u"1234567890");
}

// Special words match only in exact case: OFF and NON count, Off does not. LastNumericItemOfText
// gives the last item that is not special, or empty text when there is none, and SplitListText
// trims each item and gives nothing for blank text.
TEST(ValueListText, SpecialEntriesAndDecimals)
{
    EXPECT_TRUE(IsSpecialSettingText(u"OFF"_qs));
    EXPECT_TRUE(IsSpecialSettingText(u"NON"_qs));
    EXPECT_FALSE(IsSpecialSettingText(u"Off"_qs));
    EXPECT_TRUE(ContainsSpecialSettingText({u"1"_qs, u"2"_qs, u"LOCK"_qs}));
    EXPECT_FALSE(ContainsSpecialSettingText({u"1"_qs, u"2"_qs}));
    EXPECT_EQ(LastNumericItemOfText(u"0.5,1,2,OFF"_qs), u"2");
    EXPECT_EQ(LastNumericItemOfText(u"OFF,NON"_qs), u"");
    EXPECT_EQ(LastNumericItem({}), u"");
    EXPECT_EQ(DecimalPlacesOf(u"12.345"_qs), 3);
    EXPECT_EQ(DecimalPlacesOf(u"12"_qs), 0);
    EXPECT_EQ(SplitListText(u" 100, 125 ,160"_qs), (QStringList{u"100"_qs, u"125"_qs, u"160"_qs}));
    EXPECT_TRUE(SplitListText(u"  "_qs).isEmpty());
}
