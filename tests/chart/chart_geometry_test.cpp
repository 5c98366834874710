/*
 * Tests the chart clipping and distance helpers against a 10 by 10 box at the origin. ClipSegment
 * moves a segment's ends onto the box in place and returns whether any part is visible.
 * ForEachClippedRun splits a polyline into its runs inside the box, hands each run to a callback
 * and uses a caller-owned scratch vector. ClipPolygon returns the clipped polygon, and
 * DistanceToSegment returns a distance and, when asked, the segment parameter of the nearest
 * point.
 */
#include "chart/chart_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QRectF cobjBox(0, 0, 10, 10);

} // namespace

TEST(ChartGeometry, ClipSegmentCases)
{
    // Each case gives a segment, whether it should stay visible and its expected ends after
    // clipping.
    struct TCase
    {
        const char* mstrName;
        QPointF mrecA, mrecB;
        bool mblnVisible;
        QPointF mrecClippedA, mrecClippedB;
    };
    // The corner-miss segment lies on x + y = -2, which passes outside the box's corner at the
    // origin. The right-edge case shows that points on the box edge count as inside.
    const TCase larrCases[] = {
        {"inside", {1, 1}, {9, 9}, true, {1, 1}, {9, 9}},
        {"crosses left edge", {-5, 5}, {5, 5}, true, {0, 5}, {5, 5}},
        {"crosses both sides", {-10, 5}, {20, 5}, true, {0, 5}, {10, 5}},
        {"diagonal through corners", {-5, -5}, {15, 15}, true, {0, 0}, {10, 10}},
        {"outside above, parallel", {-5, -1}, {15, -1}, false, {}, {}},
        {"outside, misses a corner", {-5, 3}, {3, -5}, false, {}, {}},
        {"vertical on the right edge", {10, -5}, {10, 5}, true, {10, 0}, {10, 5}},
        {"single point inside", {4, 4}, {4, 4}, true, {4, 4}, {4, 4}},
        {"single point outside", {11, 4}, {11, 4}, false, {}, {}},
    };
    for (const TCase& lrecCase : larrCases) {
        // ClipSegment changes its arguments, so copies are passed. Ends are compared only when
        // both sides agree the segment is visible.
        QPointF lrecA = lrecCase.mrecA, lrecB = lrecCase.mrecB;
        const bool lblnVisible = ClipSegment(lrecA, lrecB, cobjBox);
        EXPECT_EQ(lblnVisible, lrecCase.mblnVisible) << lrecCase.mstrName;
        if (lblnVisible && lrecCase.mblnVisible) {
            EXPECT_NEAR(lrecA.x(), lrecCase.mrecClippedA.x(), 1e-9) << lrecCase.mstrName;
            EXPECT_NEAR(lrecA.y(), lrecCase.mrecClippedA.y(), 1e-9) << lrecCase.mstrName;
            EXPECT_NEAR(lrecB.x(), lrecCase.mrecClippedB.x(), 1e-9) << lrecCase.mstrName;
            EXPECT_NEAR(lrecB.y(), lrecCase.mrecClippedB.y(), 1e-9) << lrecCase.mstrName;
        }
    }
}

TEST(ChartGeometry, UncutEndsStayBitIdentical)
{
    // Run splitting compares ends exactly; a sum like 0.1 + (0.3 - 0.1) must
    // not leak into an end that was not cut.
    QPointF lrecA(0.1, 0.7), lrecB(0.3, 0.9);
    ASSERT_TRUE(ClipSegment(lrecA, lrecB, cobjBox));
    // Exact equality, not a tolerance: both ends lie inside and must come back unchanged.
    EXPECT_EQ(lrecA, QPointF(0.1, 0.7));
    EXPECT_EQ(lrecB, QPointF(0.3, 0.9));
}

TEST(ChartGeometry, PolylineSplitsIntoRunsInsideTheBox)
{
    // In, out over the top, back in, then along the inside.
    const std::vector<QPointF> larrLine = {{1, 5}, {5, -5}, {9, 5}, {9, 8}, {2, 8}};
    std::vector<std::vector<QPointF>> larrRuns;
    // The scratch vector is reused by the second call below.
    std::vector<QPointF> larrScratch;
    // The first segment leaves through the top at (3, 0) and the second re-enters at (7, 0), each
    // halfway along.
    ForEachClippedRun(larrLine.data(), larrLine.size(), cobjBox, larrScratch,
                      [&](const QPointF* aarrRun, std::size_t aintCount) {
                          larrRuns.emplace_back(aarrRun, aarrRun + aintCount);
                      });
    ASSERT_EQ(larrRuns.size(), 2u);
    ASSERT_EQ(larrRuns[0].size(), 2u);
    EXPECT_EQ(larrRuns[0][0], QPointF(1, 5));
    EXPECT_NEAR(larrRuns[0][1].y(), 0.0, 1e-9);
    ASSERT_EQ(larrRuns[1].size(), 4u); // re-entry, (9,5), (9,8), (2,8)
    EXPECT_NEAR(larrRuns[1][0].y(), 0.0, 1e-9);
    EXPECT_EQ(larrRuns[1][3], QPointF(2, 8));

    larrRuns.clear();
    const std::vector<QPointF> larrOutside = {{-5, -5}, {-1, -9}, {20, -3}};
    ForEachClippedRun(larrOutside.data(), larrOutside.size(), cobjBox, larrScratch,
                      [&](const QPointF* aarrRun, std::size_t aintCount) {
                          larrRuns.emplace_back(aarrRun, aarrRun + aintCount);
                      });
    // No part of that polyline enters the box, so the callback never runs.
    EXPECT_TRUE(larrRuns.empty());
}

TEST(ChartGeometry, PolygonClipKeepsTheInsideArea)
{
    // Shoelace formula; the absolute value makes winding order irrelevant. The triangle (5,0),
    // (15,0), (5,10) has area 50, and its edge x + y = 15 meets x = 10 at y = 5, so 12.5 lies
    // outside and 37.5 remains.
    auto Area = [](const std::vector<QPointF>& aarrPolygon) {
        double ldblSum = 0.0;
        for (std::size_t i = 0; i < aarrPolygon.size(); ++i) {
            const QPointF& a = aarrPolygon[i];
            const QPointF& b = aarrPolygon[(i + 1) % aarrPolygon.size()];
            ldblSum += a.x() * b.y() - b.x() * a.y();
        }
        return std::abs(ldblSum) / 2;
    };
    // A square far larger than the box covers all of it.
    EXPECT_NEAR(Area(ClipPolygon({{-1e7, -1e7}, {1e7, -1e7}, {1e7, 1e7}, {-1e7, 1e7}}, cobjBox)), 100.0,
                1e-6);
    // A triangle half outside keeps its inside half.
    EXPECT_NEAR(Area(ClipPolygon({{5, 0}, {15, 0}, {5, 10}}, cobjBox)), 37.5, 1e-9);
    // Wholly outside: nothing.
    EXPECT_TRUE(ClipPolygon({{20, 20}, {30, 20}, {30, 30}}, cobjBox).empty());
}

TEST(ChartGeometry, DistanceToSegment)
{
    double ldblT = -1;
    // The foot of the perpendicular is (5, 0), halfway along, so t is 0.5.
    EXPECT_DOUBLE_EQ(DistanceToSegment({5, 3}, {0, 0}, {10, 0}, &ldblT), 3.0);
    EXPECT_DOUBLE_EQ(ldblT, 0.5);
    // The nearest point is the end (10, 0), so t is clamped to 1 and the distance is the 3-4-5
    // hypotenuse.
    EXPECT_DOUBLE_EQ(DistanceToSegment({13, 4}, {0, 0}, {10, 0}, &ldblT), 5.0); // beyond the end
    EXPECT_DOUBLE_EQ(ldblT, 1.0);
    // A zero-length segment measures to its single point; the t output is omitted.
    EXPECT_DOUBLE_EQ(DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0); // a point
}
