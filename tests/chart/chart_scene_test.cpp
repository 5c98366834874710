/*
 * Tests the chart scene from coordinates up to finished pictures. TChartUnits and TChartFrame turn
 * amperes and seconds into log-scaled positions and back, while ChartLogTicks and FormatChartValue
 * produce axis marks and labels. TChartScene owns groups that own series, reports changes and
 * rejects invalid ranges. BandPolygon and BandColor build the tinted band between a group's active
 * series, and HitTest maps a frame position to a chart part or series. Render and RenderImage draw
 * onto raster-capable or other images, with hooks around the series, and the tests find pixels
 * through the TChartFrame that Layout or Render returns.
 */
#include "chart/chart_scene.h"

#include "foundation/errors.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A strong red, so IsReddish can tell series ink apart from grid, text and the pale band tint.
const QColor cclrRed(0xE0, 0x10, 0x10);

// A plain horizontal curve at one time, over a current range.
TChartSeries* AddFlat(TChartSeriesGroup* aobjGroup, double adblSeconds, double adblFromA, double adblToA,
                      const QColor& aclrColor = cclrRed, double adblWidth = 2.0)
{
    TChartSeries* lobjSeries = aobjGroup->AddSeries();
    lobjSeries->SetColor(aclrColor);
    lobjSeries->SetWidth(adblWidth);
    // Two values at one time make a horizontal line in any log frame.
    lobjSeries->SetValues({{adblFromA, adblSeconds}, {adblToA, adblSeconds}});
    return lobjSeries;
}

bool IsReddish(QRgb aintPixel)
{
    // Loose thresholds accept blended line edges but reject the band tint, whose green stays above
    // 200.
    return qRed(aintPixel) > 180 && qGreen(aintPixel) < 80 && qBlue(aintPixel) < 80;
}

int CountReddish(const QImage& aobjImage, const QRect& arecArea)
{
    int lintCount = 0;
    // QRect's bottom() and right() are the last pixels inside it, so the inclusive loops cover
    // exactly the area.
    for (int y = arecArea.top(); y <= arecArea.bottom(); ++y)
        for (int x = arecArea.left(); x <= arecArea.right(); ++x)
            lintCount += IsReddish(aobjImage.pixel(x, y)) ? 1 : 0;
    return lintCount;
}

} // namespace

// ---- coordinates -----------------------------------------------------------------

TEST(ChartUnits, ConversionsBothWays)
{
    // The built-in plot origin: 2 A and 0.01 s sit at (40, 120), 43.429 units a decade.
    TChartUnits lrecUnits;
    // The offset puts 2 A at x 40 and 0.01 s at y 120: x = log10(A) × 43.429 − offset.x, and y
    // takes the same form.
    lrecUnits.mdblDecadeSize = 43.429;
    lrecUnits.mrecOffset = QPointF(std::log10(2.0) * 43.429 - 40.0, std::log10(0.01) * 43.429 - 120.0);
    EXPECT_NEAR(lrecUnits.AtoX(2.0), 40.0, 1e-9);
    EXPECT_NEAR(lrecUnits.StoY(0.01), 120.0, 1e-9);
    EXPECT_NEAR(lrecUnits.AtoX(20.0), 40.0 + 43.429, 1e-9);
    // Round trips over nine decades must agree to a relative 1e-12.
    for (double ldblValue : {0.001, 0.37, 1.0, 42.0, 1e6}) {
        EXPECT_NEAR(lrecUnits.XtoA(lrecUnits.AtoX(ldblValue)) / ldblValue, 1.0, 1e-12) << ldblValue;
        EXPECT_NEAR(lrecUnits.YtoS(lrecUnits.StoY(ldblValue)) / ldblValue, 1.0, 1e-12) << ldblValue;
    }
    // Zero and negative values land at 1e-7 instead of -infinity.
    EXPECT_DOUBLE_EQ(lrecUnits.AtoX(0.0), lrecUnits.AtoX(1e-7));
    EXPECT_DOUBLE_EQ(lrecUnits.StoY(-5.0), lrecUnits.StoY(1e-7));
}

TEST(ChartFrame, MapsDecadesLinearlyOntoThePlot)
{
    TChartUnits lrecUnits; // log10
    // The plot holds nine current decades across x 100..1000 and six time decades across y
    // 650..50, each at 100 pixels per decade. So 1 A, three decades right of 0.001, lands at x
    // 400. 1 s, two decades up from 0.01, lands at y 450. √10 A adds half a decade, giving 450.
    const TChartFrame lobjFrame(QRectF(100, 50, 900, 600), {0.001, 1e6}, {0.01, 1e4}, lrecUnits);
    struct TCase
    {
        double mdblA, mdblS, mdblX, mdblY;
    };
    const TCase larrCases[] = {
        {0.001, 0.01, 100, 650}, // bottom left corner: time grows upwards
        {1e6, 1e4, 1000, 50},
        {1.0, 1.0, 400, 450},
        {std::sqrt(10.0), 10.0, 450, 350},
    };
    for (const TCase& lrecCase : larrCases) {
        const QPointF lrecPixel = lobjFrame.ValueToPixel({lrecCase.mdblA, lrecCase.mdblS});
        EXPECT_NEAR(lrecPixel.x(), lrecCase.mdblX, 1e-9) << lrecCase.mdblA;
        EXPECT_NEAR(lrecPixel.y(), lrecCase.mdblY, 1e-9) << lrecCase.mdblS;
        // PixelToValue must undo ValueToPixel to a relative 1e-12.
        const QPointF lrecBack = lobjFrame.PixelToValue(lrecPixel);
        EXPECT_NEAR(lrecBack.x() / lrecCase.mdblA, 1.0, 1e-12);
        EXPECT_NEAR(lrecBack.y() / lrecCase.mdblS, 1.0, 1e-12);
    }
}

// ---- axes --------------------------------------------------------------------------

TEST(ChartAxis, LogTicks)
{
    struct TCase
    {
        const char* mstrName;
        TChartRange mrecRange;
        int mintTicks, mintMajors, mintLabelled;
    };
    // Expected counts follow the integer multiples in each decade. 0.001..1e6 has nine decades of
    // nine ticks plus the closing 1e6, making 82, with ten majors. 0.5..50 has 0.5..0.9, 1..9 and
    // 10..50, making 19, with majors at 1 and 10. 2..90 spans under two decades, so all 17 are
    // labelled. 2.5..7.5 holds only 3..7, and a reversed range gives nothing.
    const TCase larrCases[] = {
        {"full current range", {0.001, 1e6}, 82, 10, 10},
        {"full time range", {0.01, 1e4}, 55, 7, 7},
        {"two decades between decades", {0.5, 50}, 19, 2, 2},
        {"under two decades labels the minors", {2, 90}, 17, 1, 17},
        {"inside one decade", {2.5, 7.5}, 5, 0, 5},
        {"invalid", {5, 1}, 0, 0, 0},
    };
    for (const TCase& lrecCase : larrCases) {
        const auto larrTicks = ChartLogTicks(lrecCase.mrecRange);
        int lintMajors = 0, lintLabelled = 0;
        for (const TChartTick& lrecTick : larrTicks) {
            lintMajors += lrecTick.mblnMajor ? 1 : 0;
            lintLabelled += lrecTick.mblnLabelled ? 1 : 0;
        }
        EXPECT_EQ(static_cast<int>(larrTicks.size()), lrecCase.mintTicks) << lrecCase.mstrName;
        EXPECT_EQ(lintMajors, lrecCase.mintMajors) << lrecCase.mstrName;
        EXPECT_EQ(lintLabelled, lrecCase.mintLabelled) << lrecCase.mstrName;
    }
}

TEST(ChartAxis, ValueFormat)
{
    // Expected texts use comma thousands separators; 1234.5678 keeps three decimals and 999.9996
    // rounds up to 1,000, yet 0.0001 is not rounded to 0.
    const std::pair<double, const char*> larrCases[] = {
        {0.001, "0.001"},
        {0.01, "0.01"},
        {1, "1"},
        {2.5, "2.5"},
        {10000, "10,000"},
        {1e6, "1,000,000"},
        {1234.5678, "1,234.568"},
        {999.9996, "1,000"},
        {0, "0"},
        {0.0001, "0.0001"},
        {-1500, "-1,500"},
    };
    for (const auto& [ldblValue, lstrText] : larrCases)
        EXPECT_EQ(FormatChartValue(ldblValue), QString::fromLatin1(lstrText)) << ldblValue;
}

// ---- groups and series ------------------------------------------------------------------

TEST(ChartScene, OwnsGroupsAndSeriesAndReportsChanges)
{
    TChartScene lobjScene;
    int lintChanges = 0;
    // Counts notifications; the bool argument is ignored.
    lobjScene.SetChangeHandler([&](bool) { ++lintChanges; });
    TChartSeriesGroup* lobjA = lobjScene.AddGroup(QStringLiteral("A"));
    TChartSeriesGroup* lobjB = lobjScene.AddGroup(QStringLiteral("B"));
    TChartSeries* lobjA1 = lobjA->AddSeries(1);
    TChartSeries* lobjA2 = lobjA->AddSeries(3);
    EXPECT_EQ(lobjScene.GroupCount(), 2);
    EXPECT_EQ(lobjScene.IndexOfGroup(lobjB), 1);
    EXPECT_EQ(lobjA->IndexOf(lobjA2), 1);
    EXPECT_EQ(lobjA2->Tag(), 3);
    EXPECT_EQ(lobjA1->Group(), lobjA);

    // Revision must grow with each change, whether or not a handler is set.
    const quint64 lintRevision = lobjScene.Revision();
    lintChanges = 0;
    lobjA1->AddValue(10.0, 1.0);
    lobjA1->SetColor(Qt::blue);
    lobjA1->SetColor(Qt::blue); // unchanged: no repaint
    // AddValue and the first SetColor notify; repeating the same colour does not, so the count is
    // 2.
    EXPECT_EQ(lintChanges, 2);
    EXPECT_GT(lobjScene.Revision(), lintRevision);

    lobjB->RemoveSeries(lobjA2); // not B's: ignored
    EXPECT_EQ(lobjA->Count(), 2);
    lobjA->RemoveSeries(lobjA1);
    EXPECT_EQ(lobjA->Count(), 1);
    EXPECT_EQ(lobjA->Series(0), lobjA2);
    // Removing a group shifts the later ones down: B moves from index 1 to 0.
    lobjScene.RemoveGroup(lobjA);
    EXPECT_EQ(lobjScene.GroupCount(), 1);
    EXPECT_EQ(lobjScene.Group(0), lobjB);
    lobjScene.ClearGroups();
    EXPECT_EQ(lobjScene.GroupCount(), 0);
}

TEST(ChartScene, SeriesKeepUnitsAndReadBackAmperesAndSeconds)
{
    TChartScene lobjScene;
    TChartUnits lrecUnits;
    lrecUnits.mdblDecadeSize = 50.0;
    lrecUnits.mrecOffset = QPointF(-100.0, 25.0);
    // Decade 50 and offset (−100, 25): 100 A gives 2 × 50 + 100 = 200, and 0.5 s gives log10(0.5)
    // × 50 − 25 ≈ −40.05, as checked below.
    lobjScene.SetUnits(lrecUnits);
    TChartSeries* lobjSeries = lobjScene.AddGroup()->AddSeries();
    lobjSeries->AddValue(100.0, 0.5);
    EXPECT_NEAR(lobjSeries->Point(0).x(), 2 * 50.0 + 100.0, 1e-9);
    EXPECT_NEAR(lobjSeries->Point(0).y(), std::log10(0.5) * 50.0 - 25.0, 1e-9);
    EXPECT_NEAR(lobjSeries->Value(0).x(), 100.0, 1e-9);
    EXPECT_NEAR(lobjSeries->Values().front().y(), 0.5, 1e-12);
    // AddPoint takes unit coordinates directly; (0, 0) and (200, −40.05) then bound the series.
    lobjSeries->AddPoint({0.0, 0.0});
    EXPECT_EQ(lobjSeries->Bounds(), QRectF(QPointF(0.0, lobjSeries->Point(0).y()), QPointF(200.0, 0.0)));
}

TEST(ChartScene, RejectsInvalidRangesAndUnits)
{
    TChartScene lobjScene;
    // A bottom range starting at 0, an empty range, a NaN end and a zero decade size each throw
    // TKVLError.
    EXPECT_THROW(lobjScene.SetAxisRange(TChartAxisId::Bottom, {0.0, 10.0}), TKVLError);
    EXPECT_THROW(lobjScene.SetAxisRange(TChartAxisId::Left, {10.0, 10.0}), TKVLError);
    EXPECT_THROW(lobjScene.SetAxisRange(TChartAxisId::Left, {1.0, NAN}), TKVLError);
    TChartUnits lrecUnits;
    lrecUnits.mdblDecadeSize = 0.0;
    EXPECT_THROW(lobjScene.SetUnits(lrecUnits), TKVLError);
    // The failed setters leave the default current range 0.001..1e6 in place.
    EXPECT_EQ(lobjScene.AxisRange(TChartAxisId::Bottom), (TChartRange{0.001, 1e6}));
}

// ---- band fill -------------------------------------------------------------------------

TEST(ChartBand, PolygonFromTheActiveSeries)
{
    const QPointF a(0, 0), b(1, 1), c(2, 2), d(0, 5), e(1, 6), f(2, 7), g(0, 9), h(1, 10);
    struct TCase
    {
        const char* mstrName;
        QList<QList<QPointF>> marrSeries;
        QList<bool> marrActive;
        QList<QPointF> marrExpected;
    };
    // Points are given in unit coordinates. With two active series, the outline runs along the
    // first active series forward, back along the last active one reversed, and closes at the
    // first point. With three, the joining edges pass through the middle series' last point (e)
    // and first point (d). A single active series, and the cases named four and too few points,
    // give an empty polygon.
    const TCase larrCases[] = {
        {"two", {{a, b, c}, {d, e, f}}, {true, true}, {a, b, c, f, e, d, a}},
        {"three", {{a, b}, {d, e}, {g, h}}, {true, true, true}, {a, b, e, h, g, d, a}},
        {"centre hidden", {{a, b}, {d, e}, {g, h}}, {true, false, true}, {a, b, h, g, a}},
        {"centre only", {{a, b}, {d, e}, {g, h}}, {false, true, false}, {}},
        {"four", {{a}, {b}, {c}, {d}}, {true, true, true, true}, {}},
        {"too few points", {{}, {d}}, {true, true}, {}},
    };
    for (const TCase& lrecCase : larrCases) {
        TChartScene lobjScene;
        TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
        for (qsizetype i = 0; i < lrecCase.marrSeries.size(); ++i) {
            TChartSeries* lobjSeries = lobjGroup->AddSeries();
            lobjSeries->SetPoints(lrecCase.marrSeries[i]);
            lobjSeries->SetActive(lrecCase.marrActive[i]);
        }
        EXPECT_EQ(BandPolygon(*lobjGroup), lrecCase.marrExpected) << lrecCase.mstrName;
    }
}

TEST(ChartBand, ColourAddsToTheAlphaByteWithWrapAround)
{
    // Adds 0x20 to the alpha byte modulo 256: opaque 0xFF becomes 0x11F, kept as 0x1F, 0x80
    // becomes 0xA0 and 0x00 becomes 0x20, with the colour bytes unchanged.
    EXPECT_EQ(BandColor(QColor(0x12, 0x34, 0x56)).rgba(), 0x1F123456u);
    EXPECT_EQ(BandColor(QColor::fromRgba(0x80123456u)).rgba(), 0xA0123456u);
    EXPECT_EQ(BandColor(QColor::fromRgba(0x00123456u)).rgba(), 0x20123456u);

    // The fill colour follows the first series with two, the centre with three.
    TChartScene lobjScene;
    TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
    for (QColor lclrColor : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        TChartSeries* lobjSeries = lobjGroup->AddSeries();
        lobjSeries->SetPoints({{0, 0}, {1, 1}});
        lobjSeries->SetColor(lclrColor);
    }
    QColor lclrFill;
    // With three active series the green middle one sets the colour, its alpha 0xFF + 0x20
    // wrapping to 0x1F.
    BandPolygon(*lobjGroup, &lclrFill);
    EXPECT_EQ(lclrFill.rgba(), 0x1F00FF00u);
    // With the middle series off, the first series (red) gives the colour.
    lobjGroup->Series(1)->SetActive(false);
    BandPolygon(*lobjGroup, &lclrFill);
    EXPECT_EQ(lclrFill.rgba(), 0x1FFF0000u);
}

// ---- hit-testing -------------------------------------------------------------------------

class ChartHitTest : public ::testing::Test
{
protected:
    // Two groups: the first and second series overlap exactly at 1 s from 1 to 1000 A, with the
    // second in the later group. The far series sits two decades higher in the lower group. Layout
    // yields the frame that every hit test here uses.
    void SetUp() override
    {
        mobjScene.SetTitle(QStringLiteral("Board"));
        mobjLower = mobjScene.AddGroup(QStringLiteral("lower"));
        mobjUpper = mobjScene.AddGroup(QStringLiteral("upper"));
        mobjFirst = AddFlat(mobjLower, 1.0, 1.0, 1000.0);
        mobjSecond = AddFlat(mobjUpper, 1.0, 1.0, 1000.0); // on top of the first
        mobjFar = AddFlat(mobjLower, 100.0, 1.0, 1000.0);
        mobjFrame = mobjScene.Layout(QRectF(0, 0, 1000, 700));
    }
    QPointF At(double adblA, double adblS) const { return mobjFrame.ValueToPixel({adblA, adblS}); }

    TChartScene mobjScene;
    TChartSeriesGroup *mobjLower = nullptr, *mobjUpper = nullptr;
    TChartSeries *mobjFirst = nullptr, *mobjSecond = nullptr, *mobjFar = nullptr;
    TChartFrame mobjFrame;
};

TEST_F(ChartHitTest, NearestSeriesWithinTolerance)
{
    const QPointF lrecOn = At(30.0, 1.0);
    // Four pixels off the overlapping lines is within the hit tolerance, and the reported distance
    // is 4.
    TChartHit lrecHit = mobjScene.HitTest(mobjFrame, lrecOn + QPointF(0, 4));
    EXPECT_EQ(lrecHit.menmPart, TChartPart::Series);
    EXPECT_EQ(lrecHit.mobjSeries, mobjSecond) << "the line drawn last wins among equals";
    EXPECT_EQ(lrecHit.mobjGroup, mobjUpper);
    EXPECT_NEAR(lrecHit.mdblDistance, 4.0, 1e-6);

    // Ten pixels away is outside the tolerance, so the hit is the plot area with no series.
    lrecHit = mobjScene.HitTest(mobjFrame, lrecOn + QPointF(0, 10));
    EXPECT_EQ(lrecHit.menmPart, TChartPart::PlotArea);
    EXPECT_EQ(lrecHit.mobjSeries, nullptr);

    // Two pixels above the far series, the only one near that point.
    lrecHit = mobjScene.HitTest(mobjFrame, At(30.0, 100.0) + QPointF(0, -2));
    EXPECT_EQ(lrecHit.mobjSeries, mobjFar);
    // The point index names the nearer end of the nearest segment.
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, At(900.0, 100.0)).mintPointIndex, 1);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, At(2.0, 100.0)).mintPointIndex, 0);
}

TEST_F(ChartHitTest, HiddenAndInactiveSeriesAreNotHit)
{
    const QPointF lrecOn = At(30.0, 1.0);
    // Hiding the upper group leaves the first series as the hit; deactivating it as well leaves
    // nothing to hit.
    mobjUpper->SetVisible(false);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, lrecOn).mobjSeries, mobjFirst);
    mobjFirst->SetActive(false);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, lrecOn).menmPart, TChartPart::PlotArea);
}

TEST_F(ChartHitTest, PartsAroundThePlot)
{
    const QRectF& lrecPlot = mobjFrame.PlotRect();
    // The title centre, 20 pixels below the plot, 20 left of it, and a point right of the plot
    // near the top each map to a different part.
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, mobjFrame.mrecTitle.center()).menmPart, TChartPart::Title);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, QPointF(lrecPlot.center().x(), lrecPlot.bottom() + 20)).menmPart,
              TChartPart::BottomAxis);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, QPointF(lrecPlot.left() - 20, lrecPlot.center().y())).menmPart,
              TChartPart::LeftAxis);
    EXPECT_EQ(mobjScene.HitTest(mobjFrame, QPointF(lrecPlot.right() + 5, 5)).menmPart, TChartPart::None);

    // A blank title is no target.
    mobjScene.SetTitle(QStringLiteral(" "));
    // A title of only a space lays out with an empty title rect, so its former area is no title
    // target.
    const TChartFrame lobjUntitled = mobjScene.Layout(QRectF(0, 0, 1000, 700));
    EXPECT_TRUE(lobjUntitled.mrecTitle.isEmpty());
    EXPECT_NE(mobjScene.HitTest(lobjUntitled, QPointF(500, 10)).menmPart, TChartPart::Title);

    // With the legend shown, Layout reserves a non-empty legend rect that HitTest reports.
    mobjScene.SetLegendVisible(true);
    const TChartFrame lobjWithLegend = mobjScene.Layout(QRectF(0, 0, 1000, 700));
    ASSERT_FALSE(lobjWithLegend.mrecLegend.isEmpty());
    EXPECT_EQ(mobjScene.HitTest(lobjWithLegend, lobjWithLegend.mrecLegend.center()).menmPart,
              TChartPart::Legend);
}

// ---- rendering -----------------------------------------------------------------------------

TEST(ChartRender, SeriesPixelsLandWhereTheFrameSays)
{
    TChartScene lobjScene;
    TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
    lobjGroup->SetFillMode(TChartFillMode::None);
    AddFlat(lobjGroup, 1.0, 1.0, 1000.0);
    AddFlat(lobjGroup, 10.0, 1e-5, 1e-4); // left of the axis minimum: clipped away
    // The premultiplied 32-bit image is one TChartRaster::For accepts, while RGB888 is refused and
    // so needs ordinary painting; both must place the series identically.
    for (QImage::Format lenmFormat : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        QImage lobjImage(900, 600, lenmFormat);
        QPainter lobjPainter(&lobjImage);
        const TChartFrame lobjFrame = lobjScene.Render(lobjPainter, QRectF(0, 0, 900, 600), 1.0);
        lobjPainter.end();
        const QPoint lrecOn = lobjFrame.ValueToPixel({30.0, 1.0}).toPoint();
        EXPECT_TRUE(IsReddish(lobjImage.pixel(lrecOn))) << lenmFormat;
        // Six pixels above the width-2 line is clear of it, and 0.5 A lies left of where the
        // series starts at 1 A.
        EXPECT_FALSE(IsReddish(lobjImage.pixel(lrecOn + QPoint(0, -6)))) << lenmFormat;
        EXPECT_FALSE(IsReddish(lobjImage.pixel(lobjFrame.ValueToPixel({0.5, 1.0}).toPoint()))) << lenmFormat;
        // Nothing red outside the plot (the clipped series, caps, overshoot).
        const QRect lrecPlot = lobjFrame.PlotRect().toAlignedRect();
        // Equal counts mean every red pixel in the image lies inside the plot rectangle.
        EXPECT_EQ(CountReddish(lobjImage, lobjImage.rect()), CountReddish(lobjImage, lrecPlot)) << lenmFormat;
    }
}

// A catalogue point so far off the chart that it converts to infinite amperes used to reach the raster
// and crash the paint; it is left out and the rest of the curve is drawn.
TEST(ChartRender, PointsThatAreNotFiniteAreLeftOut)
{
    TChartScene lobjScene;
    TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
    TChartSeries* lobjSeries = lobjGroup->AddSeries();
    lobjSeries->SetColor(cclrRed);
    const double cdblInf = std::numeric_limits<double>::infinity();
    // The infinite point is dropped, leaving three; a NaN point added later is dropped too.
    lobjSeries->SetValues({{10.0, 100.0}, {cdblInf, 293.63}, {100.0, 1.0}, {1000.0, 0.1}});
    EXPECT_EQ(lobjSeries->Count(), 3);
    lobjSeries->AddPoint({std::nan(""), 0.0});
    EXPECT_EQ(lobjSeries->Count(), 3);
    TChartSeries* lobjOther = lobjGroup->AddSeries();
    lobjOther->SetValues({{20.0, 100.0}, {200.0, 1.0}});
    QImage lobjImage(900, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter lobjPainter(&lobjImage);
    const TChartFrame lobjFrame = lobjScene.Render(lobjPainter, QRectF(0, 0, 900, 600), 1.0);
    lobjPainter.end();
    // The log-log mapping is linear in pixels, so the midpoint of the two pixel positions lies on
    // the straight segment between the remaining neighbours.
    const QPointF lrecMid = (lobjFrame.ValueToPixel({10.0, 100.0}) + lobjFrame.ValueToPixel({100.0, 1.0})) / 2;
    EXPECT_TRUE(IsReddish(lobjImage.pixel(lrecMid.toPoint())));
}

TEST(ChartRender, DirectAndPainterPathsDrawTheSamePicture)
{
    TChartScene lobjScene;
    TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
    // Three scaled copies of one curve form a band, with the 1.0 copy in the middle.
    const double larrScale[] = {0.8, 1.0, 1.25};
    for (double ldblScale : larrScale) {
        TChartSeries* lobjSeries = lobjGroup->AddSeries();
        lobjSeries->SetColor(cclrRed);
        lobjSeries->SetValues(
            {{10 * ldblScale, 1000}, {30 * ldblScale, 10}, {30 * ldblScale, 0.1}, {3000 * ldblScale, 0.1}});
    }
    QImage lobjDirect(800, 500, QImage::Format_ARGB32_Premultiplied);
    // The same scene is drawn onto an image TChartRaster::For accepts and onto one it refuses.
    QImage lobjPainted(800, 500, QImage::Format_RGB888);
    QPainter lobjOne(&lobjDirect);
    const TChartFrame lobjFrame = lobjScene.Render(lobjOne, QRectF(0, 0, 800, 500), 1.0);
    lobjOne.end();
    QPainter lobjTwo(&lobjPainted);
    lobjScene.Render(lobjTwo, QRectF(0, 0, 800, 500), 1.0);
    lobjTwo.end();

    // Lines agree within a pixel's rounding; the band tints the same area.
    const QRect lrecPlot = lobjFrame.PlotRect().toAlignedRect();
    const int lintDirect = CountReddish(lobjDirect, lrecPlot);
    const int lintPainted = CountReddish(lobjPainted, lrecPlot);
    // The red line pixel counts may differ by up to 10 % through rounding.
    EXPECT_NEAR(lintDirect, lintPainted, lintPainted * 0.1);
    auto CountTinted = [&](const QImage& aobjImage) {
        int lintCount = 0;
        for (int y = lrecPlot.top(); y <= lrecPlot.bottom(); ++y)
            for (int x = lrecPlot.left(); x <= lrecPlot.right(); ++x) {
                const QRgb lintPixel = aobjImage.pixel(x, y);
                // The band tint, red near 251 and green near 226, falls in these windows, while
                // white, grid and line pixels do not.
                lintCount +=
                    qRed(lintPixel) > 240 && qGreen(lintPixel) > 200 && qGreen(lintPixel) < 235 ? 1 : 0;
            }
        return lintCount;
    };
    const int lintTintDirect = CountTinted(lobjDirect);
    EXPECT_GT(lintTintDirect, 500);
    EXPECT_NEAR(lintTintDirect, CountTinted(lobjPainted), lintTintDirect * 0.1);
    // Inside the band, between the centre and the max curve, off the grid.
    const QRgb lintInside = lobjDirect.pixel(lobjFrame.ValueToPixel({33.0, 1.5}).toPoint());
    // 0xE0 at 31/255 over white: 27 + 224 red; 2 + 224 green and blue.
    EXPECT_NEAR(qRed(lintInside), 251, 1);
    EXPECT_NEAR(qGreen(lintInside), 226, 1);
}

TEST(ChartRender, ScaledTargetsKeepTheLayout)
{
    TChartScene lobjScene;
    AddFlat(lobjScene.AddGroup(), 1.0, 1.0, 1000.0);
    // Layout at scale 1 gives logical positions; doubling them gives the pixels of the scale-2
    // image.
    const TChartFrame lobjOne = lobjScene.Layout(QRectF(0, 0, 600, 400), 1.0);
    // Twice the pixels at twice the scale: the same picture, sharper.
    const QImage lobjImage = lobjScene.RenderImage(QSize(1200, 800), 2.0);
    const QPoint lrecOn = (lobjOne.ValueToPixel({30.0, 1.0}) * 2.0).toPoint();
    EXPECT_TRUE(IsReddish(lobjImage.pixel(lrecOn)));
    EXPECT_TRUE(IsReddish(lobjImage.pixel(lrecOn + QPoint(0, 1)))); // width 2 became 4 pixels
    EXPECT_FALSE(IsReddish(lobjImage.pixel(lrecOn + QPoint(0, -6))));

    // A high-resolution image declares its own scale (devicePixelRatio 2).
    QImage lobjRetina(1200, 800, QImage::Format_ARGB32_Premultiplied);
    // devicePixelRatio 2 makes the logical 600 × 400 rectangle fill the 1200 × 800 pixels, so the
    // same doubled point must be red.
    lobjRetina.setDevicePixelRatio(2.0);
    QPainter lobjPainter(&lobjRetina);
    lobjScene.Render(lobjPainter, QRectF(0, 0, 600, 400), 1.0);
    lobjPainter.end();
    EXPECT_TRUE(IsReddish(lobjRetina.pixel(lrecOn)));
}

TEST(ChartRender, PrintsOntoAHighResolutionDevice)
{
    QTemporaryDir lobjDir;
    ASSERT_TRUE(lobjDir.isValid());
    TChartScene lobjScene;
    AddFlat(lobjScene.AddGroup(), 1.0, 1.0, 1000.0);
    const QString lstrPath = lobjDir.filePath(QStringLiteral("chart.pdf"));
    QPdfWriter lobjWriter(lstrPath);
    // At 600 dpi Render derives a scale of 600/96 = 6.25, and the frame's target is the page size
    // divided by that scale.
    lobjWriter.setResolution(600);
    QPainter lobjPainter(&lobjWriter);
    const QRectF lrecPage(QPointF(0, 0), QSizeF(lobjWriter.width(), lobjWriter.height()));
    const TChartFrame lobjFrame = lobjScene.Render(lobjPainter, lrecPage);
    lobjPainter.end();
    EXPECT_DOUBLE_EQ(lobjFrame.mdblScale, 600.0 / 96.0);
    EXPECT_NEAR(lobjFrame.mrecTarget.width(), lrecPage.width() / (600.0 / 96.0), 1e-6);
    EXPECT_GT(QFileInfo(lstrPath).size(), 1000);
}

TEST(ChartRender, HooksRunInOrderAndAFailingHookLeavesThePainterClean)
{
    TChartScene lobjScene;
    AddFlat(lobjScene.AddGroup(), 1.0, 1.0, 1000.0);
    QStringList larrCalls;
    QRectF lrecClipSeen;
    lobjScene.SetBeforeSeriesHook([&](QPainter& aobjPainter, const TChartFrame&) {
        larrCalls << QStringLiteral("before");
        // Records the clip in force when the hook runs, which must equal the plot rectangle.
        lrecClipSeen = aobjPainter.clipBoundingRect();
    });
    lobjScene.SetAfterDrawHook([&](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
        larrCalls << QStringLiteral("after");
        // Drawn over the finished series.
        aobjPainter.fillRect(QRectF(aobjFrame.ValueToPixel({30.0, 1.0}) - QPointF(3, 3), QSizeF(6, 6)),
                             Qt::blue);
    });
    QImage lobjImage(700, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter lobjPainter(&lobjImage);
    const TChartFrame lobjFrame = lobjScene.Render(lobjPainter, QRectF(0, 0, 700, 500), 1.0);
    EXPECT_EQ(larrCalls, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_EQ(lrecClipSeen, lobjFrame.PlotRect());
    // The after hook's blue square covers the series at this point, so that hook ran after the
    // series were drawn.
    EXPECT_EQ(lobjImage.pixel(lobjFrame.ValueToPixel({30.0, 1.0}).toPoint()), qRgb(0, 0, 255));

    lobjScene.SetBeforeSeriesHook([](QPainter& aobjPainter, const TChartFrame&) {
        // This hook changes the transform and then throws mid-render; afterwards the caller's
        // painter must have no clipping and an identity transform.
        aobjPainter.translate(50, 50);
        throw TKVLError(QStringLiteral("Undefined Font Style. \"Fat\""));
    });
    EXPECT_THROW(lobjScene.Render(lobjPainter, QRectF(0, 0, 700, 500), 1.0), TKVLError);
    EXPECT_FALSE(lobjPainter.hasClipping());
    EXPECT_TRUE(lobjPainter.transform().isIdentity());
}
