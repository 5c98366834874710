/*
 * Checks the low-level geometry beneath the curve operations: point equality with a scaled
 * tolerance, segment and rectangle helpers, and two segment intersection routines. The merging
 * routine reports up to two points, so a collinear overlap gives both ends of the shared piece.
 * The cutting routine reports at most one point and treats an overlap as no crossing. Each table
 * case is run through its routine and compared with the expected points.
 */
#include "curves/curve_geometry.h"

#include "curve_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveGeometry, PointsEqualWithinSinglePrecisionTolerance)
{
    // The tolerance is relative: a difference of 1e-6 of the magnitude passes at 1000 and -200,
    // while 1e-5 at 1 and 2e-6 at 1000 fail; at zero it becomes a tiny absolute bound, and
    // opposite signs do not match.
    const struct
    {
        QPointF mrecA;
        QPointF mrecB;
        bool mblnEqual;
    } arrCases[] = {
        {{1, 1}, {1, 1}, true},
        {{1, 1}, {1, 1 + 1e-7}, true},
        {{1, 1}, {1, 1 + 1e-5}, false},
        {{1000, 5}, {1000.001, 5}, true},
        {{1000, 5}, {1000.002, 5}, false},
        {{-200, 5}, {-200.0002, 5}, true},
        {{0, 0}, {0, 1e-38}, true}, // at zero the tolerance is absolute
        {{0, 0}, {0, 1e-30}, false},
        {{5, 0}, {-5, 0}, false},
    };
    for (const auto& c : arrCases) {
        EXPECT_EQ(PointsEqual(c.mrecA, c.mrecB), c.mblnEqual) << CurveText({c.mrecA, c.mrecB});
        // Swapping the arguments must give the same answer.
        EXPECT_EQ(PointsEqual(c.mrecB, c.mrecA), c.mblnEqual);
    }
}

TEST(CurveGeometry, SegmentRectAndRectangleHelpers)
{
    // SegmentRect orders a segment's ends rather than boxing them: the left end comes first, so
    // (0,0) to (10,10) stays rising instead of becoming a box.
    EXPECT_EQ(SegmentRect({10, 0}, {0, 10}), (TKVLSegment{0, 10, 10, 0}));
    EXPECT_EQ(SegmentRect({0, 10}, {10, 0}), (TKVLSegment{0, 10, 10, 0}));
    EXPECT_EQ(SegmentRect({5, 0}, {5, 10}), (TKVLSegment{5, 10, 5, 0})); // vertical: upper end first
    EXPECT_EQ(SegmentRect({0, 0}, {10, 10}), (TKVLSegment{0, 0, 10, 10}));

    // The smaller X becomes Left either way; false keeps chart sense with the larger Y as Top, and
    // true gives screen sense with the smaller Y as Top.
    EXPECT_EQ(NormalizeRect({10, 0, 0, 5}, false), (TChartRect{0, 5, 10, 0}));
    EXPECT_EQ(NormalizeRect({10, 0, 0, 5}, true), (TChartRect{0, 0, 10, 5}));

    const TChartRect recOuter{0, 30, 30, 0}; // chart sense: Top is the larger Y
    // Containment includes the edges and accepts an inner rectangle whose sides come in either
    // order.
    EXPECT_TRUE(RectInside({10, 20, 20, 10}, recOuter));
    EXPECT_TRUE(RectInside({0, 30, 30, 0}, recOuter));
    EXPECT_TRUE(RectInside({20, 10, 10, 20}, {30, 0, 0, 30})); // sides in any order
    EXPECT_FALSE(RectInside({10, 31, 20, 10}, recOuter));

    // Overlap is inclusive: shared corners count, a 0.5 gap does not.
    EXPECT_TRUE(RectsOverlap({0, 10, 10, 0}, {10, 20, 20, 10})); // corners touching
    EXPECT_TRUE(RectsOverlap({0, 10, 10, 0}, {5, 5, 6, 4}));
    EXPECT_FALSE(RectsOverlap({0, 10, 10, 0}, {10.5, 5, 20, 0}));

    // The boundary counts, corners included, and a point 0.01 past a side is outside.
    EXPECT_TRUE(PointInRect({30, 0}, recOuter));
    EXPECT_TRUE(PointInRect({15, 15}, recOuter));
    EXPECT_FALSE(PointInRect({15, 30.01}, recOuter));
    EXPECT_FALSE(PointInRect({-0.01, 15}, recOuter));
}

// Two segments, p1 to p2 and q1 to q2, with the points the routine should report, in order.
struct TCrossingCase
{
    const char* mpchrName;
    QPointF p1, p2, q1, q2;
    TPointFArray marrExpected;
};

TEST(CurveGeometry, SegmentCrossingsForMerging)
{
    // Touching ends count, but an end lying only on the other segment's extension does not; a
    // collinear overlap gives both ends of the shared piece, left end first and upper end first
    // when vertical, and collinear segments meeting end to end give the one shared point.
    const TCrossingCase arrCases[] = {
        {"X crossing", {0, 10}, {10, 0}, {0, 0}, {10, 10}, {{5, 5}}},
        {"rising against falling", {0, 0}, {10, 10}, {0, 6}, {10, 4}, {{5, 5}}},
        {"through a horizontal", {0, 10}, {10, 0}, {0, 5}, {10, 5}, {{5, 5}}},
        {"end on the other segment", {0, 10}, {5, 5}, {5, 10}, {5, 0}, {{5, 5}}},
        {"ends meeting at an angle", {0, 10}, {5, 5}, {5, 5}, {10, 5}, {{5, 5}}},
        {"end only on the other's extension", {0, 10}, {5, 5}, {3, 9}, {4, 7}, {}},
        {"parallel lines", {0, 10}, {10, 0}, {0, 12}, {10, 2}, {}},
        {"boxes apart", {0, 10}, {2, 8}, {5, 5}, {10, 0}, {}},
        {"collinear, equal", {0, 10}, {10, 0}, {10, 0}, {0, 10}, {{0, 10}, {10, 0}}},
        {"collinear, A covers B", {0, 10}, {10, 0}, {2, 8}, {5, 5}, {{2, 8}, {5, 5}}},
        {"collinear, B covers A", {2, 8}, {5, 5}, {0, 10}, {10, 0}, {{2, 8}, {5, 5}}},
        {"collinear, A before B", {0, 10}, {6, 4}, {4, 6}, {10, 0}, {{4, 6}, {6, 4}}},
        {"collinear, B before A", {4, 6}, {10, 0}, {0, 10}, {6, 4}, {{4, 6}, {6, 4}}},
        {"horizontal runs overlapping", {0, 5}, {10, 5}, {5, 5}, {15, 5}, {{5, 5}, {10, 5}}},
        {"vertical runs overlapping", {5, 10}, {5, 0}, {5, 6}, {5, -4}, {{5, 6}, {5, 0}}},
        {"collinear, end to end", {0, 10}, {5, 5}, {5, 5}, {10, 0}, {{5, 5}}},
        {"collinear, start to end", {5, 5}, {10, 0}, {0, 10}, {5, 5}, {{5, 5}}},
    };
    for (const TCrossingCase& c : arrCases) {
        // Room for two points; only the first intCount slots are meaningful.
        std::array<QPointF, 2> arrOut;
        const int intCount = SegmentCrossings(c.p1, c.p2, c.q1, c.q2, arrOut);
        const TPointFArray arrFound(arrOut.begin(), arrOut.begin() + intCount);
        EXPECT_TRUE(CurvesNear(arrFound, c.marrExpected, 1e-9)) << c.mpchrName;
    }
}

TEST(CurveGeometry, SegmentCrossingForCutting)
{
    // Unlike the merging variant, any collinear overlap, even between equal segments, is no
    // crossing here, while collinear or horizontal segments that only touch end to end still give
    // the shared point.
    const TCrossingCase arrCases[] = {
        {"X crossing", {0, 10}, {10, 0}, {0, 0}, {10, 10}, {{5, 5}}},
        {"rising against falling", {0, 0}, {10, 10}, {0, 6}, {10, 4}, {{5, 5}}},
        {"line through a corner", {0, 10}, {5, 5}, {0, 5}, {10, 5}, {{5, 5}}},
        {"end only on the other's extension", {0, 10}, {5, 5}, {3, 9}, {4, 7}, {}},
        {"collinear, overlapping", {0, 10}, {6, 4}, {4, 6}, {10, 0}, {}},
        {"collinear, equal", {0, 10}, {10, 0}, {0, 10}, {10, 0}, {}},
        {"collinear, end to end", {5, 5}, {10, 0}, {0, 10}, {5, 5}, {{5, 5}}},
        {"horizontal, end to end", {0, 5}, {5, 5}, {5, 5}, {9, 5}, {{5, 5}}},
        {"boxes apart", {0, 10}, {2, 8}, {5, 5}, {10, 0}, {}},
    };
    for (const TCrossingCase& c : arrCases) {
        QPointF recOut;
        const bool blnFound = SegmentCrossing(c.p1, c.p2, c.q1, c.q2, recOut);
        EXPECT_EQ(blnFound, !c.marrExpected.isEmpty()) << c.mpchrName;
        if (blnFound) {
            EXPECT_TRUE(CurvesNear({recOut}, c.marrExpected, 1e-9)) << c.mpchrName;
        } else {
            // On a miss the output is overwritten with this fixed far-off point rather than left
            // as it was passed in.
            EXPECT_EQ(recOut, QPointF(-3.4028235e38, 3.4028235e38)) << c.mpchrName;
        }
    }
}

} // namespace
