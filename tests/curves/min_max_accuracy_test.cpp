/*
 * Checks TMinMaxAccuracy bands, which are comma-separated texts of either two accuracy fields
 * spanning all values or groups of four fields (range lower bound, range upper bound, min
 * accuracy, max accuracy). Each field is a number with an optional unit. GetAccuracyMinValue and
 * GetAccuracyMaxValue move a value to its band edges, with the range picked from the lower bounds.
 * The tests also cover parsing into range fields, rescaling by a multiplier, rejecting bad text
 * while keeping the old band, SplitNumberAndUnit, and DeriveAccuracyText, which turns three
 * catalogue factors into a band relative to one key curve.
 */
#include "curves/min_max_accuracy.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>

namespace {

// One band case: the text, the multiplier its range bounds are scaled by, the value fed in, and
// the expected lower and upper edges.
struct TBandCase
{
    const char* mpchrText;
    double mdblMultiplier;
    double mdblValue;
    double mdblMin;
    double mdblMax;
};

TEST(MinMaxAccuracy, BandsMoveValuesToTheirEdges)
{
    // Worked trace: the value 10 is at least the second lower bound 2, so -15% and +15% give 8.5
    // and 11.5. A percent of a negative value flips sides, so -3 gives a min of -2.7 and a max of
    // -3.3. A plain number is an absolute offset, and X adds a multiple of the value, so 10 with
    // -0.5X gives 5.
    const char* pchrTwoRanges = "0,2,-10%,+10%,2,9999999999,-15%,+15%";
    const TBandCase arrCases[] = {
        {"-20%,+20%", 1, 100, 80, 120},
        {"-5,+5", 1, 100, 95, 105},
        {pchrTwoRanges, 1, 1, 0.9, 1.1},
        {pchrTwoRanges, 1, 2, 1.7, 2.3}, // a range starts at its lower bound
        {pchrTwoRanges, 1, 10, 8.5, 11.5},
        {pchrTwoRanges, 1, -3, -2.7, -3.3},  // below every range: the first one
        {pchrTwoRanges, 10, 15, 13.5, 16.5}, // bounds as multiples of a setting of 10
        {pchrTwoRanges, 10, 25, 21.25, 28.75},
        {"-0.5X,+1X", 1, 10, 5, 20},
        {"-5s,+5s", 1, 10, 10, 10},          // an unknown unit changes nothing
        {"", 1, 10, 10, 10},                 // no band at all
        {"0,2,-10%,+10%,2", 1, 5, 4.5, 5.5}, // a trailing remainder is ignored
        {" -20% , +20% ", 1, 100, 80, 120},
    };
    for (const TBandCase& c : arrCases) {
        const TMinMaxAccuracy objBand(QString::fromLatin1(c.mpchrText), c.mdblMultiplier);
        EXPECT_NEAR(objBand.GetAccuracyMinValue(c.mdblValue), c.mdblMin, 1e-9)
            << c.mpchrText << " @ " << c.mdblValue;
        EXPECT_NEAR(objBand.GetAccuracyMaxValue(c.mdblValue), c.mdblMax, 1e-9)
            << c.mpchrText << " @ " << c.mdblValue;
    }
}

// The lower bounds are 0, 1 and 2. The value 1.5 lies above its range's upper bound of 1.2, yet it
// still takes -2 and gives -0.5. The value 50 takes the last range's -3 and gives 47.
TEST(MinMaxAccuracy, MiddleRangesAreChosenByLowerBoundsOnly)
{
    // The upper bounds (here deliberately narrow) are never consulted.
    const TMinMaxAccuracy objBand(QStringLiteral("0,0.5,-1,+1,1,1.2,-2,+2,2,3,-3,+3"));
    ASSERT_EQ(objBand.Count(), 3);
    const struct
    {
        double mdblValue;
        double mdblMin;
    } arrCases[] = {{0.5, -0.5}, {0.99, -0.01}, {1, -1}, {1.5, -0.5}, {2, -1}, {50, 47}};
    for (const auto& c : arrCases) {
        EXPECT_NEAR(objBand.GetAccuracyMinValue(c.mdblValue), c.mdblMin, 1e-12) << c.mdblValue;
    }
}

// With a multiplier of 100, X bounds become 150 and 1000, while the accuracy values stay unscaled.
// Text() returns the text as given.
TEST(MinMaxAccuracy, RangeFieldsKeepTextNumberAndUnit)
{
    TMinMaxAccuracy objBand;
    objBand.Init(QStringLiteral("1.5X,10X,-10%,+5%"), 100);
    ASSERT_EQ(objBand.Count(), 1);
    const TMinMaxAccuracyRange& r = objBand.GetItem(0);
    EXPECT_EQ(r.mstrRangeMin, "1.5X");
    EXPECT_EQ(r.mdblRangeMinValue, 150);
    EXPECT_EQ(r.mstrRangeMinUnit, "X");
    EXPECT_EQ(r.mdblRangeMaxValue, 1000);
    EXPECT_EQ(r.mstrAccuracyMin, "-10%");
    EXPECT_EQ(r.mdblAccuracyMinValue, -10);
    EXPECT_EQ(r.mstrAccuracyMinUnit, "%");
    EXPECT_EQ(r.mstrAccuracyMax, "+5%");
    EXPECT_EQ(r.mdblAccuracyMaxValue, 5);
    EXPECT_EQ(objBand.Text(), "1.5X,10X,-10%,+5%");

    // The two-part form spans everything, and its open bounds are never scaled.
    const TMinMaxAccuracy objOpen(QStringLiteral("-1,+1"), 100);
    // Bounds of the two-field form are the library's extreme constants whatever the multiplier.
    EXPECT_EQ(objOpen.GetItem(0).mdblRangeMinValue, cdblAccuracyRangeLowest);
    EXPECT_EQ(objOpen.GetItem(0).mdblRangeMaxValue, cdblAccuracyRangeHighest);

    // Changing the multiplier later rescales the bounds of the same text.
    objBand.SetMultiplierValue(1);
    EXPECT_EQ(objBand.GetItem(0).mdblRangeMinValue, 1.5);
}

// A failed SetText must leave both the stored text and the computed edges as they were.
TEST(MinMaxAccuracy, BadTextsAreConversionErrorsThatKeepTheOldBand)
{
    TMinMaxAccuracy objBand(QStringLiteral("-20%,+20%"));
    for (const char* pchrBad : {"abc,+5", "-20%,", "0,2,-10%,x", "--5,+5", "5-,+5", "1.2.3,4"}) {
        EXPECT_THROW(objBand.SetText(QString::fromLatin1(pchrBad)), TKVLConvertError) << pchrBad;
        EXPECT_EQ(objBand.Text(), "-20%,+20%");
        EXPECT_DOUBLE_EQ(objBand.GetAccuracyMaxValue(100), 120);
    }
    EXPECT_THROW(objBand.GetItem(1), TKVLIndexError);
    // Index checks reject both past-the-end and negative indices with TKVLIndexError.
    EXPECT_THROW(objBand.SetItem(-1, TMinMaxAccuracyRange{}), TKVLIndexError);

    TMinMaxAccuracy objCopy;
    objCopy.Assign(objBand);
    EXPECT_EQ(objCopy.Text(), objBand.Text());
    EXPECT_DOUBLE_EQ(objCopy.GetAccuracyMinValue(100), 80);
}

// A number is an optional sign, digits and at most one dot, with at least one digit. Everything
// after it, spaces included, is returned as the unit. A leading space, a second sign, or a sign
// straight after the digits makes the split fail.
TEST(MinMaxAccuracy, SplitNumberAndUnitReadsSignDigitsAndOneDot)
{
    const struct
    {
        const char* mpchrText;
        double mdblNumber;
        const char* mpchrUnit;
    } arrGood[] = {
        {"+12.5%", 12.5, "%"}, {"-5", -5, ""},     {".5X", 0.5, "X"}, {"-.25", -0.25, ""},
        {"5.s", 5, "s"},       {"10 A", 10, " A"}, {"3%-", 3, "%-"},  {"007", 7, ""},
    };
    for (const auto& c : arrGood) {
        double dblNumber = 0;
        QString strUnit;
        ASSERT_TRUE(SplitNumberAndUnit(QString::fromLatin1(c.mpchrText), dblNumber, strUnit)) << c.mpchrText;
        EXPECT_DOUBLE_EQ(dblNumber, c.mdblNumber) << c.mpchrText;
        EXPECT_EQ(strUnit, QString::fromLatin1(c.mpchrUnit)) << c.mpchrText;
    }
    for (const char* pchrBad : {"", "%", "+-5", "5-", "5+1", "1.2.3", "-", ".", "+.%", " 5"}) {
        double dblNumber = 0;
        QString strUnit;
        EXPECT_FALSE(SplitNumberAndUnit(QString::fromLatin1(pchrBad), dblNumber, strUnit)) << pchrBad;
    }
}

// Percent results are the other factors over the key minus one, to four decimals. For the Center
// key of 112.5, 100/112.5 - 1 gives -11.1111%. Plain numbers give differences, and X gives plain
// ratios. An empty result means no band could be derived: mixed units, not three parts, an unknown
// key, text that is not a number, a unit without a rule, or a key of zero.
TEST(MinMaxAccuracy, DeriveAccuracyTextDescribesTheOtherCurvesRelativeToTheKey)
{
    const struct
    {
        const char* mpchrFactors;
        const char* mpchrKey;
        const char* mpchrExpected;
    } arrCases[] = {
        {"100%,112.5%,125%", "Center", "-11.1111%,+11.1111%"},
        {"100%,112.5%,125%", "Min", "+12.5000%,+25.0000%"},
        {"100%,112.5%,125%", "Max", "-20.0000%,-10.0000%"},
        {"100%,100%,125%", "Min", "0.0000%,+25.0000%"},
        {"1,1.5,2", "Center", "-0.5000,+0.5000"},
        {"1X,2X,4X", "Min", "+2.0000X,+4.0000X"},
        {" 90% , 100% , 110% ", "Center", "-10.0000%,+10.0000%"},
        {"100%,112.5%,125", "Center", ""}, // units differ
        {"100%,125%", "Min", ""},          // not three parts
        {"100%,112.5%,125%", "Mid", ""},   // unknown key
        {"100%,abc,125%", "Min", ""},      // not a number
        {"1s,2s,3s", "Min", ""},           // a unit without a rule
        {"0%,100%,125%", "Min", ""},       // ratio to zero
    };
    for (const auto& c : arrCases) {
        EXPECT_EQ(DeriveAccuracyText(QString::fromLatin1(c.mpchrFactors), QString::fromLatin1(c.mpchrKey)),
                  QString::fromLatin1(c.mpchrExpected))
            << c.mpchrFactors << " / " << c.mpchrKey;
    }
}

// The derived band is rounded to four decimals, so the 112.5 * (1 - 0.111111) edge only reaches
// 100 within 1e-3.
TEST(MinMaxAccuracy, DerivedPercentBandReproducesTheCatalogueFactors)
{
    // Drawing the centre curve at 112.5 and widening it by the derived band must land on 100 and 125.
    const TMinMaxAccuracy objBand(
        DeriveAccuracyText(QStringLiteral("100%,112.5%,125%"), QStringLiteral("Center")));
    EXPECT_NEAR(objBand.GetAccuracyMinValue(112.5), 100, 1e-3);
    EXPECT_NEAR(objBand.GetAccuracyMaxValue(112.5), 125, 1e-3);
}

} // namespace
