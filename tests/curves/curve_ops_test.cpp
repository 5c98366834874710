/*
 * Exercises curve operations that work in place on TPointFArray in chart units: offsets and ratio
 * shifts, normalizing to a falling shape, extending or limiting ends against the plot range, and
 * cutting and clipping against lines and rectangles. Further tests find and insert crossings,
 * merge two curves into their lower envelope, and orient, truncate and copy curves. Most tests are
 * tables: ExpectCases copies each input, runs the operation and compares within 1e-9. D is how far
 * a ratio of ten moves a point along X or Y, as the shift test shows, and R is the plot rectangle
 * used for edge cases.
 */
#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "foundation/errors.h"

#include "curve_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Used as one decade in the start and tail limits below; 100 + D is about 143.43.
constexpr double D = 43.429;
// The built-in plot range in chart units; Top is the larger Y.
const TChartRect R{-103.36043168, 380.574, 287.50056832, 120.0};

struct TCurveCase
{
    const char* mpchrName;
    TPointFArray marrInput;
    TPointFArray marrExpected;
};

// Runs an in-place operation over a table of curves.
void ExpectCases(const std::function<void(TPointFArray&)>& aobjOperation,
                 std::initializer_list<TCurveCase> aarrCases)
{
    // The operation runs on a copy, so the table's input stays unchanged.
    for (const TCurveCase& c : aarrCases) {
        TPointFArray arrCurve = c.marrInput;
        aobjOperation(arrCurve);
        EXPECT_TRUE(CurvesNear(arrCurve, c.marrExpected, 1e-9)) << c.mpchrName;
    }
}

TEST(CurveOps, ParseOffsetTextReadsTwoNumbers)
{
    QPointF recOffset(7, 8);
    // An empty string leaves the offset untouched.
    ParseOffsetText(QString(), recOffset);
    EXPECT_EQ(recOffset, QPointF(7, 8));
    ParseOffsetText(QStringLiteral("1.5,-2"), recOffset);
    EXPECT_EQ(recOffset, QPointF(1.5, -2));
    ParseOffsetText(QStringLiteral(" 3 , 4.25 "), recOffset);
    EXPECT_EQ(recOffset, QPointF(3, 4.25));
    // Each malformed text throws TKVLConvertError: one number, non-numbers, three numbers, the
    // wrong separator, or an empty first field.
    for (const char* pchrBad : {"1", "a,b", "1,2,3", "1;2", ",2"}) {
        EXPECT_THROW(ParseOffsetText(QString::fromLatin1(pchrBad), recOffset), TKVLConvertError) << pchrBad;
    }
    // A throwing parse leaves the last good offset in place.
    EXPECT_EQ(recOffset, QPointF(3, 4.25));

    TPointFArray arrCurve{{0, 0}, {10, -5}};
    // The offset is added to the points: (10,-5) becomes (13,-0.75).
    OffsetCurve(arrCurve, recOffset);
    EXPECT_TRUE(CurvesNear(arrCurve, {{3, 4.25}, {13, -0.75}}));
}

TEST(CurveOps, ShiftsScaleCurrentsAndTimesByRatios)
{
    const TChartCoordinates objCoordinates;
    // Points start in amps and seconds and are converted to chart units, so the shifts can be
    // checked back in amps.
    const TPointFArray arrAmps{objCoordinates.AStoXY(QPointF(100, 10)),
                               objCoordinates.AStoXY(QPointF(400, 0.5))};

    TPointFArray arrCurve = arrAmps;
    // The ratio is the second voltage over the first, 420/210 = 2, applied to current only; Y is
    // compared exactly to show time is untouched.
    ShiftCurveByVoltage(arrCurve, D, 210, 420); // currents doubled
    EXPECT_NEAR(objCoordinates.XYtoAS(arrCurve[0]).x(), 200, 1e-9);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrCurve[1]).x(), 800, 1e-9);
    EXPECT_EQ(arrCurve[1].y(), arrAmps[1].y());

    arrCurve = arrAmps;
    // 0.05/0.5 = 0.1 is one decade down, exactly D off Y.
    ShiftCurveTimeByRatio(arrCurve, D, 0.5, 0.05); // times divided by ten: one decade down
    EXPECT_NEAR(arrCurve[0].y(), arrAmps[0].y() - D, 1e-9);
    EXPECT_EQ(arrCurve[0].x(), arrAmps[0].x());

    QPointF recPoint = arrAmps[0];
    // 66000/6600 = 10 moves X right by one decade, D.
    ShiftPointByRatio(recPoint, D, 6600, 66000);
    EXPECT_NEAR(recPoint.x(), arrAmps[0].x() + D, 1e-9);

    // A zero or negative voltage has no ratio; the curve stays where it is instead of going to infinity.
    for (const auto& [a, b] : {std::pair{0.0, 210.0}, {210.0, 0.0}, {-210.0, 210.0}}) {
        // Tolerance 0 demands the curve be left bit for bit, with no fallback ratio applied.
        arrCurve = arrAmps;
        ShiftCurveByVoltage(arrCurve, D, a, b);
        ShiftCurveTimeByRatio(arrCurve, D, a, b);
        EXPECT_TRUE(CurvesNear(arrCurve, arrAmps, 0)) << a << "/" << b;
    }
}

TEST(CurveOps, NormalizeCurveMakesCurvesMonotoneWithoutRepeats)
{
    // Catalogue case traced: (11,95) is behind on X and above on Y, so it becomes (12,90), a
    // repeat that is dropped, and (11,80) is pulled forward to (12,80). Vertical and horizontal
    // runs count as monotone and pass unchanged.
    ExpectCases(
        NormalizeCurve,
        {
            {"catalogue example", {{10, 100}, {12, 90}, {11, 95}, {11, 80}}, {{10, 100}, {12, 90}, {12, 80}}},
            {"empty", {}, {}},
            {"one point", {{5, 5}}, {{5, 5}}},
            {"all the same", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}}},
            {"repeats within tolerance", {{100, 50}, {100.00001, 50}, {120, 40}}, {{100, 50}, {120, 40}}},
            {"vertical and horizontal runs kept",
             {{10, 300}, {10, 200}, {50, 200}, {50, 150}, {90, 150}},
             {{10, 300}, {10, 200}, {50, 200}, {50, 150}, {90, 150}}},
            {"rising piece flattened",
             {{0, 100}, {10, 90}, {20, 95}, {30, 80}},
             {{0, 100}, {10, 90}, {20, 90}, {30, 80}}},
            {"step back pulled forward", {{0, 100}, {10, 90}, {5, 80}}, {{0, 100}, {10, 90}, {10, 80}}},
        });
    // MakeCurveMonotone leaves an already falling curve as it is.
    TPointFArray arrCurve{{0, 100}, {10, 90}};
    MakeCurveMonotone(arrCurve);
    EXPECT_TRUE(CurvesNear(arrCurve, {{0, 100}, {10, 90}}));
}

TEST(CurveOps, VerticalStartIsClampedOrLimited)
{
    // Only an exactly vertical first segment has its start raised to the given top; a step from 50
    // to 50.01 already counts as sloped.
    ExpectCases(
        [](TPointFArray& c) { ClampCurveStart(c, 380.574); },
        {
            {"vertical start", {{50, 200}, {50, 150}, {90, 140}}, {{50, 380.574}, {50, 150}, {90, 140}}},
            {"nearly vertical start", {{50, 200}, {50.01, 150}}, {{50, 200}, {50.01, 150}}},
            {"one point", {{50, 200}}, {{50, 200}}},
            {"empty", {}, {}},
        });
    // A vertical start is set to one length of D above the second point, capped at the top: 150 +
    // 43.429 = 193.429 is below 380.574, while 350 + D would pass it and is capped.
    ExpectCases([](TPointFArray& c) { LimitVerticalStart(c, 380.574, 1, D); },
                {
                    {"limited by length", {{50, 200}, {50, 150}}, {{50, 150 + D}, {50, 150}}},
                    {"limited by the top", {{50, 200}, {50, 350}}, {{50, 380.574}, {50, 350}}},
                    {"sloped start", {{40, 200}, {50, 150}}, {{40, 200}, {50, 150}}},
                });
    // A length of 0 drops the decade limit and the start goes straight to the given top.
    ExpectCases([](TPointFArray& c) { LimitVerticalStart(c, 300, 0, D); },
                {{"no length: the limit", {{50, 200}, {50, 150}}, {{50, 300}, {50, 150}}}});
}

TEST(CurveOps, CurvesAreExtendedToThePlotEdges)
{
    // A vertical first or horizontal last segment is lengthened by moving its end point; sloped
    // ends get a new point up to R.Top or out to R.Right. A start left of R.Left gets no top
    // point, and an end on the bottom edge, y 120, gets no right point. With the rectangle in
    // screen sense, where Top is the smaller Y, ExtendStartToTop still goes to R.Top, the larger
    // Y.
    ExpectCases(
        [](TPointFArray& c) { ExtendCurveToRange(c, R); },
        {
            {"vertical start and horizontal end moved",
             {{50, 300}, {50, 200}, {100, 200}},
             {{50, R.Top}, {50, 200}, {R.Right, 200}}},
            {"sloped ends get new points",
             {{0, 300}, {100, 200}},
             {{0, R.Top}, {0, 300}, {100, 200}, {R.Right, 200}}},
            {"start already at the top", {{0, R.Top}, {100, 200}}, {{0, R.Top}, {100, 200}, {R.Right, 200}}},
            {"start outside the X range",
             {{-200, 300}, {100, 200}},
             {{-200, 300}, {100, 200}, {R.Right, 200}}},
            {"end at the bottom edge", {{0, 300}, {100, 120}}, {{0, R.Top}, {0, 300}, {100, 120}}},
            {"one point", {{0, 300}}, {{0, 300}}},
            {"empty", {}, {}},
        });
    // The rectangle may come in either vertical order.
    ExpectCases([](TPointFArray& c) { ExtendStartToTop(c, NormalizeRect(R, true)); },
                {{"screen-sense rectangle", {{0, 300}, {100, 200}}, {{0, R.Top}, {0, 300}, {100, 200}}}});
}

TEST(CurveOps, FlatTailsAreFoundAndCut)
{
    const struct
    {
        TPointFArray marrCurve;
        int mintIndex;
    } arrRuns[] = {
        {{{0, 300}, {100, 200}, {150, 200}, {250, 200}}, 1},
        {{{0, 200}, {100, 200}}, 0},
        {{{0, 300}, {100, 200}}, -1},
        {{{0, 300}}, -1},
        {{}, -1},
    };
    // The index is the first point of the trailing horizontal run, -1 when the last segment is not
    // flat or there is no segment.
    for (const auto& c : arrRuns) {
        EXPECT_EQ(FindTrailingFlatRun(c.marrCurve), c.mintIndex) << CurveText(c.marrCurve);
    }
    // The tail may reach one decade past its first point, capped at R.Right: 100 + D ends at
    // 143.429; 260 + D would pass 287.5 and stops at the edge; points past the cut go, and a tail
    // only 20 long is kept.
    ExpectCases(
        [](TPointFArray& c) { LimitFlatTail(c, R.Right, 1, D); },
        {
            {"one decade from the corner",
             {{0, 300}, {100, 150}, {250, 150}},
             {{0, 300}, {100, 150}, {100 + D, 150}}},
            {"plot edge nearer than a decade",
             {{0, 300}, {260, 150}, {400, 150}},
             {{0, 300}, {260, 150}, {R.Right, 150}}},
            {"points beyond the cut dropped",
             {{0, 300}, {100, 150}, {120, 150}, {200, 150}, {250, 150}},
             {{0, 300}, {100, 150}, {120, 150}, {100 + D, 150}}},
            {"short tail unchanged", {{0, 300}, {100, 150}, {120, 150}}, {{0, 300}, {100, 150}, {120, 150}}},
            {"not flat", {{0, 300}, {300, 150}}, {{0, 300}, {300, 150}}},
        });
    // CutFlatTail sets the tail's end X without moving its first point, even when the new end lies
    // left of it, as 50 against a corner at 100.
    ExpectCases(
        [](TPointFArray& c) { CutFlatTail(c, 50); },
        {
            {"the corner never moves", {{0, 300}, {100, 150}, {250, 150}}, {{0, 300}, {100, 150}, {50, 150}}},
            {"whole curve flat", {{0, 150}, {100, 150}}, {{0, 150}, {50, 150}}},
        });
}

TEST(CurveOps, CurvesAreCutWhereTheyMeetALine)
{
    // A horizontal line at y 150 across the plot width.
    const TKVLSegment recLevel{R.Left, 150, R.Right, 150};
    // The curve ends at its last crossing, at x 25 rather than x 7.5 in the third case; a crossing
    // on an existing point is not added twice.
    ExpectCases([&](TPointFArray& c) { EXPECT_TRUE(CutCurveAtLine(c, recLevel)); },
                {
                    {"inverse curve cut at a level",
                     {{0, 300}, {100, 200}, {200, 100}},
                     {{0, 300}, {100, 200}, {150, 150}}},
                    {"level through a point: not doubled",
                     {{0, 300}, {100, 150}, {200, 100}},
                     {{0, 300}, {100, 150}}},
                    {"last crossing wins",
                     {{0, 300}, {10, 100}, {20, 200}, {30, 100}},
                     {{0, 300}, {10, 100}, {20, 200}, {25, 150}}},
                });
    ExpectCases(
        [&](TPointFArray& c) { EXPECT_TRUE(TrimCurveEndAtLine(c, recLevel)); },
        {{"same as cutting", {{0, 300}, {100, 200}, {200, 100}}, {{0, 300}, {100, 200}, {150, 150}}}});
    // Trimming the start keeps from the first crossing on: (0,300) to (10,100) meets y 150 three
    // quarters of the way along, at x 7.5.
    ExpectCases([&](TPointFArray& c) { EXPECT_TRUE(TrimCurveStartAtLine(c, recLevel)); },
                {
                    {"start dropped", {{0, 300}, {100, 200}, {200, 100}}, {{150, 150}, {200, 100}}},
                    {"first crossing wins",
                     {{0, 300}, {10, 100}, {20, 200}, {30, 100}},
                     {{7.5, 150}, {10, 100}, {20, 200}, {30, 100}}},
                    {"crossing at a point: not doubled",
                     {{0, 300}, {100, 150}, {200, 100}},
                     {{100, 150}, {200, 100}}},
                });
    // A curve staying above the line, or too short to cross it, is left alone.
    for (const TPointFArray& arrCurve :
         {TPointFArray{{0, 300}, {100, 200}}, TPointFArray{{50, 100}}, TPointFArray{}}) {
        // A curve that never crosses, one point, or an empty curve gives false and is left exactly
        // as it was.
        TPointFArray arrCopy = arrCurve;
        EXPECT_FALSE(CutCurveAtLine(arrCopy, recLevel));
        EXPECT_FALSE(TrimCurveStartAtLine(arrCopy, recLevel));
        EXPECT_EQ(arrCopy, arrCurve);
    }
}

TEST(CurveOps, ClipCurveToRectKeepsTheVisiblePart)
{
    const TChartRect recBox{0, 100, 100, 0};
    // In this table the result is true exactly where the clipped curve ends with fewer points than
    // the input: replacing end points keeps it false, while dropping points or clearing the curve
    // makes it true.
    const struct
    {
        const char* mpchrName;
        TPointFArray marrInput;
        TPointFArray marrExpected;
        bool mblnResult;
    } arrCases[] = {
        {"inside", {{10, 90}, {50, 50}, {90, 10}}, {{10, 90}, {50, 50}, {90, 10}}, false},
        {"enters left, leaves bottom",
         {{-50, 80}, {-10, 60}, {50, 50}, {70, -10}, {90, -50}},
         {{0, 175.0 / 3}, {50, 50}, {200.0 / 3, 0}},
         true},
        {"enters top, leaves right",
         {{20, 150}, {40, 50}, {140, 30}},
         {{30, 100}, {40, 50}, {100, 38}},
         false},
        {"passes through a corner", {{-50, 110}, {110, -50}}, {{0, 60}, {60, 0}}, false},
        {"outside", {{150, 150}, {200, 120}}, {}, true},
        {"touching a corner only", {{-10, 110}, {0, 100}, {-10, 90}}, {}, true},
        {"one point", {{50, 50}}, {}, true},
        {"empty", {}, {}, false},
        {"edges included", {{0, 100}, {100, 0}}, {{0, 100}, {100, 0}}, false},
    };
    // Entering left, (-10,60) to (50,50) meets x 0 at y 60 - 10/6 = 175/3; leaving bottom, (50,50)
    // to (70,-10) meets y 0 at x 50 + 20·5/6 = 200/3. Touching only a corner, or a single point,
    // clips to nothing.
    for (const auto& c : arrCases) {
        TPointFArray arrCurve = c.marrInput;
        EXPECT_EQ(ClipCurveToRect(arrCurve, recBox), c.mblnResult) << c.mpchrName;
        EXPECT_TRUE(CurvesNear(arrCurve, c.marrExpected, 1e-9)) << c.mpchrName;
    }
}

TEST(CurveOps, ClipCurveToRectSidesTrimsOnlyTheRequestedSides)
{
    const TChartRect recBox{0, 100, 100, 0};
    const TPointFArray arrLong{{-50, 150}, {50, 50}, {150, -50}};
    // Sides are bit flags, and each chosen side acts as an endless line: a curve at x 500 to 600
    // is cut at y 100, x 580, outside the box. The result follows the same point-count pattern as
    // above.
    const struct
    {
        const char* mpchrName;
        int mintSides;
        TPointFArray marrInput;
        TPointFArray marrExpected;
        bool mblnResult;
    } arrCases[] = {
        {"top", tccClipTop, arrLong, {{0, 100}, {50, 50}, {150, -50}}, false},
        {"left", tccClipLeft, arrLong, {{0, 100}, {50, 50}, {150, -50}}, false},
        {"bottom and right", tccClipBottom | tccClipRight, arrLong, {{-50, 150}, {50, 50}, {100, 0}}, false},
        {"all",
         tccClipTop | tccClipLeft | tccClipBottom | tccClipRight,
         arrLong,
         {{0, 100}, {50, 50}, {100, 0}},
         false},
        {"top then left further on",
         tccClipTop | tccClipLeft,
         {{-80, 200}, {-60, 90}, {-20, 80}, {20, 60}},
         {{0, 70}, {20, 60}},
         true},
        {"lines are endless", tccClipTop, {{500, 300}, {600, 50}}, {{580, 100}, {600, 50}}, false},
        {"nothing below the top", tccClipTop, {{0, 300}, {50, 200}}, {}, true},
        {"nothing left of the right side", tccClipRight, {{150, 300}, {200, 200}}, {}, true},
        {"no sides", 0, arrLong, arrLong, false},
        {"one point", tccClipTop, {{50, 50}}, {}, true},
    };
    // In the two-side case the top cut lands left of x 0, then the left side cuts (-20,80) to
    // (20,60) at (0,70), dropping what came before.
    for (const auto& c : arrCases) {
        TPointFArray arrCurve = c.marrInput;
        EXPECT_EQ(ClipCurveToRectSides(arrCurve, recBox, c.mintSides), c.mblnResult) << c.mpchrName;
        EXPECT_TRUE(CurvesNear(arrCurve, c.marrExpected, 1e-9)) << c.mpchrName;
    }
}

TEST(CurveOps, CrossingsAreFoundSortedAndInsertedIntoBothCurves)
{
    // A's first segment meets B's vertical at (50,200) and B's horizontal at (75,150); both lie on
    // one segment of A and come back sorted along it.
    const TPointFArray arrA{{0, 300}, {100, 100}, {200, 50}};
    const TPointFArray arrB{{50, 400}, {50, 150}, {300, 150}};
    TPointFArray arrCrossings;
    EXPECT_EQ(FindCurveCrossings(arrA, arrB, arrCrossings), 2);
    EXPECT_TRUE(CurvesNear(arrCrossings, {{50, 200}, {75, 150}}));
    EXPECT_EQ(FindCurveCrossings(arrB, arrA, arrCrossings), 2);

    TPointFArray arrOutA;
    TPointFArray arrOutB;
    // The four-argument form writes copies with the crossings inserted; the two-argument form
    // below changes its arguments in place.
    EXPECT_EQ(AddCurveCrossings(arrA, arrB, arrOutA, arrOutB), 2);
    EXPECT_TRUE(CurvesNear(arrOutA, {{0, 300}, {50, 200}, {75, 150}, {100, 100}, {200, 50}}));
    EXPECT_TRUE(CurvesNear(arrOutB, {{50, 400}, {50, 200}, {50, 150}, {75, 150}, {300, 150}}));

    // Curves of any direction get their crossings on the right segment.
    TPointFArray arrRising{{0, 0}, {100, 100}};
    TPointFArray arrFalling{{0, 100}, {100, 0}, {100, -50}};
    EXPECT_EQ(AddCurveCrossings(arrRising, arrFalling), 1);
    EXPECT_TRUE(CurvesNear(arrRising, {{0, 0}, {50, 50}, {100, 100}}));
    EXPECT_TRUE(CurvesNear(arrFalling, {{0, 100}, {50, 50}, {100, 0}, {100, -50}}));

    // Curves meeting at an existing point, or not at all, stay as they are.
    TPointFArray arrC{{0, 100}, {50, 50}, {100, 0}};
    TPointFArray arrD{{50, 100}, {50, 50}};
    // (50,50) is an existing point shared by two of arrC's segments, so it is counted twice but
    // inserted nowhere.
    EXPECT_EQ(AddCurveCrossings(arrC, arrD), 2); // found on both segments that meet there
    EXPECT_EQ(arrC, (TPointFArray{{0, 100}, {50, 50}, {100, 0}}));
    EXPECT_EQ(arrD, (TPointFArray{{50, 100}, {50, 50}}));
    TPointFArray arrFar{{500, 100}, {600, 0}};
    EXPECT_EQ(AddCurveCrossings(arrC, arrFar), 0);
    // The output is cleared, not appended to: it held two points before this call.
    EXPECT_EQ(FindCurveCrossings(arrC, TPointFArray{}, arrCrossings), 0);
    EXPECT_TRUE(arrCrossings.isEmpty());
}

TEST(CurveOps, MergeCurvesFollowsTheLowerEnvelope)
{
    // A long-time curve and an instantaneous drop at x 50 down to a flat part at y 130.
    const TPointFArray arrLongTime{{0, 300}, {100, 200}, {200, 150}};
    const TPointFArray arrInstantaneous{{50, 400}, {50, 130}, {250, 130}};
    const struct
    {
        const char* mpchrName;
        TPointFArray marrA;
        TPointFArray marrB;
        TPointFArray marrExpected;
    } arrCases[] = {
        {"long time, then the instantaneous drop and its flat part",
         arrLongTime,
         arrInstantaneous,
         {{0, 300}, {50, 250}, {50, 130}, {250, 130}}},
        {"order of the two does not matter",
         arrInstantaneous,
         arrLongTime,
         {{0, 300}, {50, 250}, {50, 130}, {250, 130}}},
        {"envelope switches back to the first curve",
         {{0, 300}, {100, 100}, {200, 50}},
         {{50, 400}, {50, 150}, {300, 150}},
         {{0, 300}, {50, 200}, {50, 150}, {75, 150}, {100, 100}, {200, 50}}},
        {"flat tails lying on each other",
         {{0, 100}, {10, 50}, {30, 50}},
         {{20, 100}, {20, 50}, {40, 50}},
         {{0, 100}, {10, 50}, {20, 50}, {30, 50}, {40, 50}}},
        {"identical curves", arrLongTime, arrLongTime, arrLongTime},
        {"first empty", {}, arrLongTime, arrLongTime},
        {"second empty", arrLongTime, {}, arrLongTime},
        {"both empty", {}, {}, {}},
        {"one point on the curve", {{100, 200}}, arrLongTime, arrLongTime},
        // The computed crossing would land an ulp right of the vertical and tilt its lower piece back.
        {"crossing a vertical drop at an awkward value",
         {{169.25, 255.02}, {170.34, 252.85}, {171.43, 250.68}},
         {{170.29, 380.57}, {170.29, 202.65}, {183.36, 176.50}},
         {{169.25, 255.02}, {170.29, 252.94954128440557}, {170.29, 202.65}, {183.36, 176.50}}},
        // Two-decimal chart values whose crossing is not exact in binary: the drop must still be
        // taken where the flat part meets it.
        {"flat time-delay part meeting an instantaneous drop",
         {{100, 380}, {150, 200}, {160, 144.75}, {300, 144.75}},
         {{200, 380.57}, {200, 110}, {300, 110}},
         {{100, 380}, {150, 200}, {160, 144.75}, {200, 144.75}, {200, 110}, {300, 110}}},
    };
    // First case: at x 50 the long-time curve is at 250, so the merge follows it to (50,250),
    // drops to 130 and runs flat to 250, past the end of the long-time curve at x 200. An empty
    // input yields the other curve, and a lone point lying on the other curve adds nothing.
    for (const auto& c : arrCases) {
        EXPECT_TRUE(CurvesNear(MergeCurves(c.marrA, c.marrB), c.marrExpected, 1e-9)) << c.mpchrName;
    }
}

TEST(CurveOps, PointsThatAreNotNumbersTakeNoPartInCrossings)
{
    // Points at indices divisible by three are NaN, which breaks the curve into short pieces.
    const double dblNaN = std::nan("");
    TPointFArray arrBroken;
    for (int i = 0; i < 64; ++i) {
        arrBroken.append(i % 3 ? QPointF(i * 4, 300 - i * 3) : QPointF(dblNaN, dblNaN));
    }
    const TPointFArray arrLine{{100, 400}, {100, 100}};
    TPointFArray arrCrossings;
    // Only i 25 sits on x 100, at y 300 - 75 = 225; its neighbour at i 24 is NaN, so only the
    // segment to (104,222) reports it and the count is one.
    EXPECT_EQ(FindCurveCrossings(arrBroken, arrLine, arrCrossings), 1);
    EXPECT_TRUE(CurvesNear(arrCrossings, {{100, 225}}));
    EXPECT_NO_THROW(MergeCurves(arrBroken, arrLine));
}

TEST(CurveOps, MergedCurveNeverRisesAboveEitherInput)
{
    // Two falling staircase-like curves that cross many times: the merge must stay monotone and take
    // the lower of the two wherever both are defined.
    TPointFArray arrA;
    // Odd steps of A rise by 6 and steps of B divisible by three rise by 8, so the two curves
    // cross often.
    TPointFArray arrB;
    for (int i = 0; i <= 40; ++i) {
        arrA.append(QPointF(i * 5, 400 - i * 7 + ((i % 2) ? 6 : 0)));
        arrB.append(QPointF(i * 5 + 2.5, 398 - i * 7 + ((i % 3) ? 0 : 8)));
    }
    // The inputs are normalized before merging, so the checks below compare against monotone
    // curves.
    NormalizeCurve(arrA);
    NormalizeCurve(arrB);
    const TPointFArray arrMerged = MergeCurves(arrA, arrB);
    ASSERT_GE(arrMerged.size(), 2);
    // A starts at x 0, left of B's 2.5, so the merged curve begins at A's first point.
    EXPECT_EQ(arrMerged.first(), arrA.first());
    // Interpolates on non-vertical segments; 1e9 outside the curve never wins the minimum where
    // the other curve has a value.
    const auto yOn = [](const TPointFArray& c, double x) {
        for (qsizetype i = 0; i + 1 < c.size(); ++i) {
            if (c[i].x() <= x && x <= c[i + 1].x() && c[i].x() < c[i + 1].x()) {
                return c[i].y() + (c[i + 1].y() - c[i].y()) * (x - c[i].x()) / (c[i + 1].x() - c[i].x());
            }
        }
        return 1e9;
    };
    for (qsizetype i = 1; i < arrMerged.size(); ++i) {
        EXPECT_GE(arrMerged[i].x(), arrMerged[i - 1].x()) << i;
        EXPECT_LE(arrMerged[i].y(), arrMerged[i - 1].y()) << i;
    }
    // Samples from 3 to 198 lie inside both inputs' X ranges, 0 to 200 and 2.5 to 202.5.
    for (double x = 3; x < 198; x += 1.7) {
        EXPECT_NEAR(yOn(arrMerged, x), std::min(yOn(arrA, x), yOn(arrB, x)), 1e-6) << x;
    }
}

TEST(CurveOps, OrientPolylineRunsLeftToRightOrBack)
{
    const struct
    {
        TPointFArray marrInput;
        bool mblnRightToLeft;
        int mintResult;
        TPointFArray marrExpected;
    } arrCases[] = {
        {{{0, 10}, {10, 0}}, false, 0, {{0, 10}, {10, 0}}},
        {{{10, 0}, {0, 10}, {-5, 20}}, false, 3, {{-5, 20}, {0, 10}, {10, 0}}},
        {{{5, 0}, {5, 10}}, false, 2, {{5, 10}, {5, 0}}}, // vertical: downwards
        {{{5, 5}, {5, 5}}, false, 2, {{5, 5}, {5, 5}}},
        {{{0, 10}, {10, 0}}, true, 2, {{10, 0}, {0, 10}}},
        {{{5, 0}, {5, 10}}, true, 0, {{5, 0}, {5, 10}}}, // vertical: upwards
        {{{5, 5}}, false, 1, {{5, 5}}},
        {{}, true, 0, {}},
    };
    // The result is 0 where the input already ran the requested way, and the point count where it
    // was reversed or had no direction, as with one point or two equal ones; a downward vertical
    // counts as left to right.
    for (const auto& c : arrCases) {
        TPointFArray arrCurve = c.marrInput;
        EXPECT_EQ(OrientPolyline(arrCurve, c.mblnRightToLeft), c.mintResult) << CurveText(c.marrInput);
        EXPECT_EQ(arrCurve, c.marrExpected) << CurveText(c.marrInput);
    }
}

TEST(CurveOps, TruncateToThreeDigitsCutsWithoutRounding)
{
    const struct
    {
        double mdblValue;
        double mdblExpected;
    } arrCases[] = {
        {1239.9, 1230},       {0.012345, 0.0123}, {0.001, 0.001},
        {0.0005, 0.0005},     {-5.678, -5.678},   {0, 0},
        {123, 123},           {0.0123, 0.0123},   {99999, 99900},
        {1000, 1000},         {2.5e10, 2.5e10},   {12345678901.0, 1.23e10},
        {0.0019999, 0.00199},
    };
    // Three significant digits are kept and the rest dropped: 1239.9 gives 1230, 99999 gives
    // 99900, 0.0019999 gives 0.00199; zero and values already that short pass unchanged, and both
    // coordinates are treated alike.
    for (const auto& c : arrCases) {
        QPointF recPoint(c.mdblValue, c.mdblValue);
        TruncateToThreeDigits(recPoint);
        EXPECT_DOUBLE_EQ(recPoint.x(), c.mdblExpected) << c.mdblValue;
        EXPECT_DOUBLE_EQ(recPoint.y(), c.mdblExpected) << c.mdblValue;
    }
}

TEST(CurveOps, CopyPointRangeForwardsAndBackwards)
{
    const TPointFArray arrSource{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    TPointFArray arrDest;
    // CopyCurve gives an equal copy.
    CopyCurve(arrSource, arrDest);
    EXPECT_EQ(arrDest, arrSource);

    arrDest = {{9, 9}};
    // The copy lands after the existing (9,9), and the destination grows to hold source points 1
    // to 3.
    CopyPointRange(arrSource, arrDest, 1, false, 1);
    EXPECT_EQ(arrDest, (TPointFArray{{9, 9}, {1, 1}, {2, 2}, {3, 3}}));

    arrDest = TPointFArray(3);
    // Copying backward from source index 2 fills the three slots with points 2, 1, 0 in that
    // order.
    CopyPointRange(arrSource, arrDest, 0, true, 2, 2);
    EXPECT_EQ(arrDest, (TPointFArray{{2, 2}, {1, 1}, {0, 0}}));

    // Out-of-range arguments throw TKVLIndexError: the same backward copy from index 1, a last
    // argument of 7 on a four-point source, and a position of -1.
    EXPECT_THROW(CopyPointRange(arrSource, arrDest, 0, true, 1, 2), TKVLIndexError);
    EXPECT_THROW(CopyPointRange(arrSource, arrDest, 2, false, 0, 7), TKVLIndexError);
    EXPECT_THROW(CopyPointRange(arrSource, arrDest, -1, false, 0), TKVLIndexError);
}

} // namespace
