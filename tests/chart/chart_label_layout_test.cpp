/*
 * Tests TLabelLayout, which places one label box per Place call. A box stays inside the area and
 * off obstacles, earlier labels and other owners' curves, and a leader line ties it back when it
 * ends up away from its anchor. Obstacles and curves are added before the Place calls that must
 * avoid them, and each Place call must avoid the labels placed before it. LeastCovered and
 * FitChartTextLines are tested too. The helpers judge results independently: Overlap, Crosses,
 * DistanceToBox and OnEdge.
 */
#include "chart/chart_label_layout.h"
#include "chart/chart_text_box.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QRectF crecArea(0.0, 0.0, 800.0, 500.0);
const QSizeF crecLabel(90.0, 16.0);

// Intersections thinner than 1e-6 in either direction do not count, so boxes sharing an edge do
// not overlap.
bool Overlap(const QRectF& l, const QRectF& r)
{
    const QRectF c = l.intersected(r);
    return c.width() > 1e-6 && c.height() > 1e-6;
}

// Whether a polyline passes through a box.
bool Crosses(const std::vector<QPointF>& aarrLine, const QRectF& arecBox)
{
    // Samples 201 evenly spaced points per segment, ends included, rather than intersecting
    // exactly.
    for (std::size_t i = 0; i + 1 < aarrLine.size(); ++i)
        for (int s = 0; s <= 200; ++s)
            if (arecBox.contains(aarrLine[i] + (aarrLine[i + 1] - aarrLine[i]) * (s / 200.0)))
                return true;
    return false;
}

double DistanceToBox(const QPointF& p, const QRectF& b)
{
    // Per axis the gap is zero while p lies within the box's span. For example, p (0,0) and a box
    // whose top-left corner is (3,4) give 5.
    return std::hypot(std::max({b.left() - p.x(), 0.0, p.x() - b.right()}),
                      std::max({b.top() - p.y(), 0.0, p.y() - b.bottom()}));
}

bool OnEdge(const QPointF& p, const QRectF& b)
{
    // 1e-9 of slack on every side, so a leader end computed in floating point still counts as on
    // the box.
    const bool lblnInside = p.x() >= b.left() - 1e-9 && p.x() <= b.right() + 1e-9 &&
                            p.y() >= b.top() - 1e-9 && p.y() <= b.bottom() + 1e-9;
    return lblnInside && (std::abs(p.x() - b.left()) < 1e-9 || std::abs(p.x() - b.right()) < 1e-9 ||
                          std::abs(p.y() - b.top()) < 1e-9 || std::abs(p.y() - b.bottom()) < 1e-9);
}

} // namespace

TEST(ChartLabelLayout, CrowdedLabelsNeverOverlapEachOtherOrFixedBoxesAndStayInside)
{
    struct TCase
    {
        const char* mstrName;
        QPointF mrecAnchor; // every label of the case names this point
        int mintLabels;
    };
    const TCase carrCases[] = {
        {"middle", {400.0, 250.0}, 30},
        {"bottom right corner", {799.0, 499.0}, 20},
        {"top left corner", {0.0, 0.0}, 20},
    };
    for (const TCase& lrecCase : carrCases) {
        TLabelLayout lobjLayout(crecArea);
        // A 60 by 60 obstacle centred on the anchor. In the corner cases most of it lies outside
        // the area, so the labels crowd into what is left.
        const QRectF lrecFixed(lrecCase.mrecAnchor - QPointF(30.0, 30.0), QSizeF(60.0, 60.0));
        lobjLayout.AddObstacle(lrecFixed);
        std::vector<QRectF> larrBoxes;
        for (int i = 0; i < lrecCase.mintLabels; ++i) {
            const TLabelPlacement lrecPlaced =
                lobjLayout.Place({lrecCase.mrecAnchor, crecLabel, i, std::nullopt});
            EXPECT_TRUE(crecArea.contains(lrecPlaced.mrecBox)) << lrecCase.mstrName << " label " << i;
            EXPECT_FALSE(Overlap(lrecPlaced.mrecBox, lrecFixed)) << lrecCase.mstrName << " label " << i;
            for (const QRectF& lrecOther : larrBoxes)
                EXPECT_FALSE(Overlap(lrecPlaced.mrecBox, lrecOther)) << lrecCase.mstrName << " label " << i;
            // Every label away from its point is tied to it, from the point to the box's edge.
            if (lrecPlaced.mblnLeader) {
                EXPECT_EQ(lrecPlaced.mrecLeader.p1(), lrecCase.mrecAnchor);
                EXPECT_NEAR(lrecPlaced.mrecLeader.length(),
                            DistanceToBox(lrecCase.mrecAnchor, lrecPlaced.mrecBox), 1e-6);
                EXPECT_TRUE(OnEdge(lrecPlaced.mrecLeader.p2(), lrecPlaced.mrecBox));
            } else {
                // Without a leader, the leader the box would get must be no longer than
                // cdblLeaderFree.
                EXPECT_LE(LabelLeader(lrecCase.mrecAnchor, lrecPlaced.mrecBox).length(),
                          TLabelLayout::cdblLeaderFree);
            }
            larrBoxes.push_back(lrecPlaced.mrecBox);
        }
    }
}

TEST(ChartLabelLayout, ALabelKeepsOffOtherCurvesWithAShortLeaderButMaySitByItsOwn)
{
    // Owner 1's curve falls steeply through the anchor, as a device's curve starts; owner 2's curves
    // run just left and right of the anchor and a band of owner 3's curves lies above it.
    const QPointF lrecAnchor(300.0, 200.0);
    const std::vector<QPointF> larrOwn{lrecAnchor, {320.0, 320.0}, {500.0, 480.0}};
    const std::vector<QPointF> larrOther{{310.0, 0.0}, {310.0, 500.0}};
    const std::vector<QPointF> larrOtherLeft{{292.0, 0.0}, {292.0, 500.0}};
    std::vector<std::vector<QPointF>> larrAbove;
    // Nine horizontal lines of owner 3, six apart, at Y 150 to 198: the band just above the
    // anchor.
    for (double y = 150.0; y < 200.0; y += 6.0)
        larrAbove.push_back({{0.0, y}, {800.0, y}});

    TLabelLayout lobjAlone(crecArea);
    lobjAlone.AddCurve(1, larrOwn);
    // The third field, 1, matches the owner of larrOwn, so that curve alone does not push the
    // label away.
    const TLabelPlacement lrecAlone = lobjAlone.Place({lrecAnchor, crecLabel, 1, std::nullopt});
    EXPECT_FALSE(lrecAlone.mblnLeader) << "with the plot to itself a label sits beside its point";
    EXPECT_FALSE(Crosses(larrOwn, lrecAlone.mrecBox)) << "and beside its own curve, not on it";

    TLabelLayout lobjLayout(crecArea);
    lobjLayout.AddCurve(1, larrOwn);
    lobjLayout.AddCurve(2, larrOther);
    lobjLayout.AddCurve(2, larrOtherLeft);
    for (const auto& larrLine : larrAbove)
        lobjLayout.AddCurve(3, larrLine);
    const TLabelPlacement lrecPlaced = lobjLayout.Place({lrecAnchor, crecLabel, 1, std::nullopt});
    EXPECT_EQ(lrecPlaced.mintCoveredCells, 0);
    EXPECT_FALSE(Crosses(larrOther, lrecPlaced.mrecBox));
    EXPECT_FALSE(Crosses(larrOtherLeft, lrecPlaced.mrecBox));
    for (const auto& larrLine : larrAbove)
        EXPECT_FALSE(Crosses(larrLine, lrecPlaced.mrecBox));
    // The box left the anchor's side, so a leader ties it back; it stays short.
    ASSERT_TRUE(lrecPlaced.mblnLeader);
    // Short means under a quarter of the area's height, here 125.
    EXPECT_LT(lrecPlaced.mrecLeader.length(), 0.25 * crecArea.height());
}

TEST(ChartLabelLayout, AUserPlacedLabelStaysPutInsideTheAreaAndOthersMakeRoom)
{
    TLabelLayout lobjLayout(crecArea);
    // A user position is the box's top-left corner. The anchor at (100, 100) is far from it, so a
    // leader is drawn.
    const TLabelPlacement lrecFixed = lobjLayout.Place({{100.0, 100.0}, crecLabel, 1, QPointF(400.0, 300.0)});
    EXPECT_EQ(lrecFixed.mrecBox, QRectF(QPointF(400.0, 300.0), crecLabel));
    EXPECT_TRUE(lrecFixed.mblnLeader);
    // Dragged past the edge: held inside.
    const TLabelPlacement lrecOut = lobjLayout.Place({{100.0, 100.0}, crecLabel, 2, QPointF(790.0, -40.0)});
    // Clamped into the area: X from 790 to 800 - 90 = 710, and Y from -40 to 0.
    EXPECT_EQ(lrecOut.mrecBox, QRectF(QPointF(800.0 - crecLabel.width(), 0.0), crecLabel));
    // A label wanting the fixed one's place goes elsewhere.
    const TLabelPlacement lrecOther = lobjLayout.Place({{395.0, 298.0}, crecLabel, 3, std::nullopt});
    EXPECT_FALSE(Overlap(lrecOther.mrecBox, lrecFixed.mrecBox));
}

TEST(ChartLabelLayout, TheLeastCoveredPlaceIsChosenAndObstaclesAreNeverChosen)
{
    TLabelLayout lobjLayout(crecArea);
    // Curves fill the top half.
    for (double y = 10.0; y < 250.0; y += 8.0)
        lobjLayout.AddCurve(1, {{0.0, y}, {800.0, y}});
    const QRectF lrecTopRight(600.0, 10.0, 190.0, 80.0);
    const QRectF lrecBottomRight(600.0, 410.0, 190.0, 80.0);
    const QRectF lrecBottomLeft(10.0, 410.0, 190.0, 80.0);
    EXPECT_EQ(lobjLayout.LeastCovered({lrecTopRight, lrecBottomRight, lrecBottomLeft}), lrecBottomRight);
    // A small obstacle inside the bottom-right candidate rules it out even though no curve crosses
    // it.
    lobjLayout.AddObstacle(QRectF(650.0, 450.0, 10.0, 10.0));
    EXPECT_EQ(lobjLayout.LeastCovered({lrecTopRight, lrecBottomRight, lrecBottomLeft}), lrecBottomLeft);
    // With the whole area an obstacle, no candidate is allowed, and an empty optional comes back
    // instead of the least bad candidate.
    lobjLayout.AddObstacle(QRectF(0.0, 0.0, 800.0, 500.0));
    EXPECT_FALSE(lobjLayout.LeastCovered({lrecTopRight, lrecBottomRight}).has_value());
}

TEST(ChartLabelLayout, LinesAreWrappedAndCutToTheWidthAndTheFirstLineAlwaysStays)
{
    QFont lfntFont;
    lfntFont.setPixelSize(12);
    const QFontMetricsF lobjMetrics(lfntFont);
    const QStringList larrLines{
        QStringLiteral("1. KM-1600"),
        QStringLiteral("Main incomer of the low voltage switchboard in substation two"),
        QStringLiteral("Averyveryverylongwordwithoutanyblankthatcannotbewrappedatall")};
    const double ldblWidth = 150.0;
    // A height of 1000 leaves room for every wrapped line, so only the width limits this call.
    const QStringList larrFitted = FitChartTextLines(lfntFont, larrLines, ldblWidth, 1000.0);
    EXPECT_EQ(larrFitted.front(), larrLines.front());
    EXPECT_GT(larrFitted.size(), larrLines.size()) << "the long caption wraps";
    for (const QString& lstrLine : larrFitted)
        EXPECT_LE(lobjMetrics.horizontalAdvance(lstrLine), ldblWidth) << lstrLine.toStdString();
    // The unbreakable word is cut and ends with the ellipsis character U+2026.
    EXPECT_TRUE(larrFitted.back().endsWith(QChar(0x2026))) << "a word wider than the box is cut";

    // Room for less than one line: the item-number line is kept all the same.
    EXPECT_EQ(FitChartTextLines(lfntFont, larrLines, ldblWidth, 3.0), QStringList{larrLines.front()});
    // Room for two and a half lines gives two whole lines.
    const QStringList larrTwo = FitChartTextLines(lfntFont, larrLines, ldblWidth, 2.5 * lobjMetrics.height());
    EXPECT_EQ(larrTwo.size(), 2);
}
