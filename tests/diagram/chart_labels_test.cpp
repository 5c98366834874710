#include "diagram_pane_test_support.h"

#include "chart/rect_area_map.h"
#include "diagram/chart_labels.h"

#include <QImage>
#include <QPainter>

using namespace pane_test;

namespace {

class ChartLabelsTest : public ::testing::Test
{
protected:
    ChartLabelsTest()
    {
        mobjHost.mobjChart.resize(1600, 1000);
        mobjHost.mobjChart.show();
    }

    // Paints the window's picture, which runs the label pass and records its labels.
    const std::vector<TCurveLabel>& Paint()
    {
        mobjHost.mobjChart.grab(); // runs the window's paint, also off screen
        return mobjView.CurveLabels();
    }
    QRectF Plot() const { return mobjHost.mobjChart.Frame().PlotRect(); }

    // A framed text tool at amperes and seconds.
    int AddText(const QString& astrText, QPointF arecAS, const QString& astrHorzAlign = QStringLiteral("Left"))
    {
        const QString lstrJson =
            QStringLiteral("{\"Data\": {\"Category\": \"TOOLS\", \"SubCategory\": \"Text\", \"ModelNo\": \"Text\"}, "
                           "\"Properties\": {\"Caption\": \"\", \"Visible\": true, \"Text\": \"%1\", "
                           "\"Position\": \"%2,%3\", \"FontColor\": \"#FF000000\", \"FontSize\": 12, "
                           "\"FontStyle\": \"\", \"HorzAlign\": \"%4\", \"VertAlign\": \"Top\", "
                           "\"FrameColor\": \"#FF000000\", \"FrameType\": \"Solid\", \"FrameWidth\": \"Thin\", "
                           "\"FrameVisible\": true, \"BackColor\": \"#FFFFFFFF\", \"Transparent\": false}}")
                .arg(astrText)
                .arg(arecAS.x(), 0, 'f', 6)
                .arg(arecAS.y(), 0, 'f', 6)
                .arg(astrHorzAlign);
        TKVLDataObject lobjParsed;
        lobjParsed.Parse(lstrJson);
        return mobjHost.Components().Add(lobjParsed.Data()->Clone());
    }

    static const TCurveLabel* LabelOf(const std::vector<TCurveLabel>& aarrLabels, int aintIndex)
    {
        for (const TCurveLabel& lrecLabel : aarrLabels)
            if (lrecLabel.mintIndex == aintIndex)
                return &lrecLabel;
        return nullptr;
    }

    // No two boxes share any area, and every box lies inside the plot.
    ::testing::AssertionResult ApartAndInside(const std::vector<TCurveLabel>& aarrLabels) const
    {
        const QRectF lrecPlot = Plot().adjusted(-1e-3, -1e-3, 1e-3, 1e-3);
        for (std::size_t i = 0; i < aarrLabels.size(); ++i) {
            const QRectF& lrecBox = aarrLabels[i].mrecLabelRect;
            if (!lrecPlot.contains(lrecBox))
                return ::testing::AssertionFailure() << "label " << aarrLabels[i].mintIndex << " leaves the plot";
            for (std::size_t k = i + 1; k < aarrLabels.size(); ++k) {
                const QRectF lrecCommon = lrecBox.intersected(aarrLabels[k].mrecLabelRect);
                if (lrecCommon.width() > 1e-3 && lrecCommon.height() > 1e-3)
                    return ::testing::AssertionFailure() << "labels " << aarrLabels[i].mintIndex << " and "
                                                         << aarrLabels[k].mintIndex << " overlap";
            }
        }
        return ::testing::AssertionSuccess();
    }

    TStoredCurveRegistration mobjRegistration;
    TPaneHost mobjHost;
    TChartView& mobjView = mobjHost.mobjView;
};

} // namespace

TEST_F(ChartLabelsTest, FiftyLabelsNeverOverlapAndStayInsideThePlotAfterZoom)
{
    // Five breakers share each start point, so most labels must find another place.
    for (int i = 0; i < 50; ++i)
        mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-%1").arg(i + 1),
                           std::pow(10.0, 0.5 + 0.3 * (i / 5)));
    const std::vector<TCurveLabel>& larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 50u);
    EXPECT_TRUE(ApartAndInside(larrLabels));
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("1. KM-1\nFeeder KM-1"));

    mobjHost.mobjChart.ZoomTo({3.0, 3000.0}, {0.5, 500.0});
    const std::vector<TCurveLabel>& larrZoomed = Paint();
    EXPECT_FALSE(larrZoomed.empty());
    EXPECT_TRUE(ApartAndInside(larrZoomed));
    // Zoomed further in than the curves reach: curves that do not show get no label.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Bottom, {100000.0, 1000000.0});
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Left, {0.01, 0.1});
    EXPECT_TRUE(Paint().empty());
}

TEST_F(ChartLabelsTest, TheSecondOfTwoLabelsOnOneStartMovesOnWithALeader)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("A"), 100.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("B"), 100.0);
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 2u);
    // Both curves start inside the plot at the max curve's first point: the first label sits beside it.
    const QPointF lrecStart = mobjHost.mobjChart.ValueToPixel(InverseCurve(110.0, 1.4).front());
    // (Boxes are kept in 32-bit floats.)
    EXPECT_NEAR(larrLabels[0].mrecLabelRect.left(), lrecStart.x() + 5.0, 0.01);
    EXPECT_NEAR(larrLabels[0].mrecLabelRect.top(), lrecStart.y() + 2.0, 0.01);
    const QRectF& lrecSecond = larrLabels[1].mrecLabelRect;
    EXPECT_GT(lrecSecond.left(), larrLabels[0].mrecLabelRect.left());
    // The leader runs from the start point to the moved box in the curve's colour.
    const QImage lobjImage = mobjHost.mobjChart.RenderImage(mobjHost.mobjChart.size());
    const QPointF lrecEnd = lrecSecond.topLeft() + QPointF(2.0, 1.0);
    int lintInk = 0;
    for (int k = 1; k < 20; ++k) {
        const QPointF lrecOn = lrecStart + (lrecEnd - lrecStart) * (k / 20.0);
        const QRgb lintPixel = lobjImage.pixel(lrecOn.toPoint());
        lintInk += qBlue(lintPixel) > qRed(lintPixel) + 40 ? 1 : 0; // the MCCB colour is #004080
    }
    EXPECT_GE(lintInk, 4);
}

TEST_F(ChartLabelsTest, CurvesStartingOffThePlotAreLabelledWhereTheyEnter)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Top"), 20.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Left"), 100.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Hidden"), 1000.0);
    // Time range below the curves' start: they enter over the top edge.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Left, {0.01, 10.0});
    // The second curve's points all lie left of the view's current range except the last ones.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Bottom, {0.001, 1000000.0});
    for (qsizetype s = 0; s < mobjHost.GroupOf(2)->Count(); ++s)
        mobjHost.GroupOf(2)->Series(s)->SetActive(false);
    const std::vector<TCurveLabel> larrLabels = Paint();
    const TCurveLabel* lobjTop = LabelOf(larrLabels, 0);
    ASSERT_NE(lobjTop, nullptr);
    EXPECT_NEAR(lobjTop->mrecLabelRect.top(), Plot().top() + 2.0, 0.01);
    EXPECT_EQ(LabelOf(larrLabels, 2), nullptr) << "a component whose curves are all hidden has no label";

    // A curve that starts left of the plot and never reaches its top enters over the left edge.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Left, {0.01, 10000.0});
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Bottom, {200.0, 1000000.0});
    const TCurveLabel* lobjLeft = LabelOf(Paint(), 1);
    ASSERT_NE(lobjLeft, nullptr);
    EXPECT_NEAR(lobjLeft->mrecLabelRect.left(), Plot().left() + 5.0, 0.01);
}

TEST_F(ChartLabelsTest, TextToolsStayWithLabelsOffAndGrowWhenZoomedIn)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("A"), 100.0);
    const int lintText = AddText(QStringLiteral("English=`Fault level\\n25 kA`"), {1000.0, 100.0});
    mobjView.ToggleCurveLabels();
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 1u);
    EXPECT_EQ(larrLabels[0].mintIndex, lintText);
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("Fault level\n25 kA"));
    const QRectF lrecBox = larrLabels[0].mrecLabelRect;
    EXPECT_EQ(lrecBox.topLeft(), mobjHost.mobjChart.ValueToPixel({1000.0, 100.0}));
    EXPECT_EQ(mobjView.LabelItemAt(lrecBox.center()), lintText);

    // One decade less on the six-decade time axis: the text is six fifths as large.
    mobjHost.mobjChart.ZoomTo({0.01, 100000.0}, {0.01, 1000.0});
    EXPECT_NEAR(ChartZoomFactor(mobjHost.mobjChart.Frame(), mobjView.ViewBoxA(), mobjView.ViewBoxS()), 5.0 / 6.0,
                1e-9);
    const QRectF lrecZoomed = Paint().at(0).mrecLabelRect;
    EXPECT_NEAR(lrecZoomed.height() / lrecBox.height(), 6.0 / 5.0, 0.12);
}

TEST_F(ChartLabelsTest, AlignmentPlacesTheBoxAndAnUnknownOneStopsThePass)
{
    const QPointF lrecAS(1000.0, 100.0);
    AddText(QStringLiteral("Right"), lrecAS, QStringLiteral("Right"));
    AddText(QStringLiteral("Centre"), lrecAS, QStringLiteral("Center"));
    AddText(QStringLiteral("Bad"), lrecAS, QStringLiteral("Sideways"));
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("A"), 100.0);
    const QPointF lrecAnchor = mobjHost.mobjChart.ValueToPixel(lrecAS);

    QImage lobjImage(mobjHost.mobjChart.size(), QImage::Format_ARGB32_Premultiplied);
    lobjImage.fill(Qt::white);
    QPainter lobjPainter(&lobjImage);
    TChartLabelInput lrecInput;
    lrecInput.mobjComponents = &mobjHost.Components();
    lrecInput.mrecViewBoxA = mobjView.ViewBoxA();
    lrecInput.mrecViewBoxS = mobjView.ViewBoxS();
    TRectAreaMap lobjMap;
    std::vector<TCurveLabel> larrLabels;
    const QString lstrError =
        DrawChartLabels(lobjPainter, mobjHost.mobjChart.Frame(), lrecInput, lobjMap, larrLabels);
    EXPECT_TRUE(lstrError.contains(QStringLiteral("Undefined Horizontal Text Align"))) << lstrError.toStdString();
    ASSERT_EQ(larrLabels.size(), 2u) << "the pass stops at the bad text tool";
    EXPECT_NEAR(larrLabels[0].mrecLabelRect.right(), lrecAnchor.x(), 1e-6);
    EXPECT_NEAR(larrLabels[1].mrecLabelRect.center().x(), lrecAnchor.x(), 1e-6);
    EXPECT_FALSE(lobjPainter.hasClipping()) << "the pass leaves the painter as it was";
}

TEST_F(ChartLabelsTest, LabelTextsOfDevicesTransformersAndTools)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-100"), 100.0,
                       QStringLiteral("\"Description\": \"English=`Line one\\nLine two`\""));
    mobjHost.AddDevice(QStringLiteral("T"), QStringLiteral("Transformer"), 1000.0,
                       QStringLiteral("\"NumberOfPhases\": \"3\", \"TransformerCapacity\": \"1000\", "
                                      "\"PrimaryVoltage\": 6600, \"SecondaryVoltage\": 400"));
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 2u);
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("1. KM-100\nFeeder KM-100\nLine one\nLine two"));
    EXPECT_EQ(larrLabels[1].mstrLabel, QStringLiteral("2. Three-Phase 1000kVA 6600V/400V\nFeeder Transformer"));
}
