/*
 * Tests the chart's label pass by building a pane host, adding breakers, a transformer and framed
 * text tools, then painting the chart window and reading back the label records that the view
 * kept. Labels exist only after a paint, so each test adds its items first and then calls Paint().
 * The fixture's helpers check the results in window pixels: boxes kept apart and inside the plot,
 * curves sampled against boxes, and mouse drags sent as real events. The cases cover crowded
 * placement, leaders, curves entering from off the plot, text tools under zoom, alignment errors,
 * label texts, wrapping, dragged positions saved with the study, and the legend.
 */
#include "diagram_pane_test_support.h"

#include "chart/chart_label_layout.h"
#include "chart/rect_area_map.h"
#include "diagram/chart_labels.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

using namespace pane_test;

namespace {

class ChartLabelsTest : public ::testing::Test
{
protected:
    // The window is sized and shown before any test runs, so the plot rectangle and the
    // value-to-pixel mapping exist when items are added.
    ChartLabelsTest()
    {
        mobjHost.mobjChart.resize(1600, 1000);
        mobjHost.mobjChart.show();
    }

    // Paints the window's picture, which runs the label pass and records its labels.
    const std::vector<TCurveLabel>& Paint()
    {
        mobjHost.mobjChart.grab(); // runs the window's paint, also off screen
        // The returned reference points at the view's own vector, which the next paint replaces,
        // so tests that compare two paints or render again keep a copy.
        return mobjView.CurveLabels();
    }
    QRectF Plot() const { return mobjHost.mobjChart.Frame().PlotRect(); }

    // A framed text tool at amperes and seconds.
    int AddText(const QString& astrText, QPointF arecAS,
                const QString& astrHorzAlign = QStringLiteral("Left"))
    {
        // The text is inserted without escaping, so callers pass text that is already valid inside
        // a JSON string: "\\n" in the C++ source becomes \n in the JSON and a line break once
        // parsed. The position is written as amperes and seconds with six decimals, so {1000, 100}
        // becomes "1000.000000,100.000000".
        const QString lstrJson =
            QStringLiteral(
                "{\"Data\": {\"Category\": \"TOOLS\", \"SubCategory\": \"Text\", \"ModelNo\": \"Text\"}, "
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
        // The returned index is the one that label records carry in mintIndex.
        return mobjHost.Components().Add(lobjParsed.Data()->Clone());
    }

    // Returns a pointer into the given vector, which stays valid only until that vector is
    // replaced by the next paint. Returns nullptr when the item got no label.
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
        // The plot is widened by 1e-3 on each side, so a box placed exactly on an edge still
        // counts as inside despite floating rounding.
        const QRectF lrecPlot = Plot().adjusted(-1e-3, -1e-3, 1e-3, 1e-3);
        for (std::size_t i = 0; i < aarrLabels.size(); ++i) {
            const QRectF& lrecBox = aarrLabels[i].mrecLabelRect;
            if (!lrecPlot.contains(lrecBox))
                return ::testing::AssertionFailure()
                       << "label " << aarrLabels[i].mintIndex << " leaves the plot";
            // Every pair is checked once, so 50 labels take 1225 comparisons.
            for (std::size_t k = i + 1; k < aarrLabels.size(); ++k) {
                const QRectF lrecCommon = lrecBox.intersected(aarrLabels[k].mrecLabelRect);
                // Two boxes overlap only if their common part has width and height above 1e-3.
                // Boxes that share just an edge give a zero-width intersection and pass.
                if (lrecCommon.width() > 1e-3 && lrecCommon.height() > 1e-3)
                    return ::testing::AssertionFailure() << "labels " << aarrLabels[i].mintIndex << " and "
                                                         << aarrLabels[k].mintIndex << " overlap";
            }
        }
        return ::testing::AssertionSuccess();
    }

    void Send(QEvent::Type aenmType, QPointF arecPos, Qt::MouseButton aenmButton,
              Qt::MouseButtons asetButtons)
    {
        // The global position is mapped from the window position. sendEvent delivers the event
        // synchronously, so the chart's handlers have run when this returns.
        QMouseEvent lobjEvent(aenmType, arecPos, mobjHost.mobjChart.mapToGlobal(arecPos), aenmButton,
                              asetButtons, Qt::NoModifier);
        QCoreApplication::sendEvent(&mobjHost.mobjChart, &lobjEvent);
    }
    // A left-button drag in steps, as the mouse gives it.
    void Drag(QPointF arecFrom, QPointF arecTo)
    {
        // A press, four moves at quarter steps, then a release. For example, from (100,100) to
        // (280,220) the moves land at (145,130), (190,160), (235,190) and (280,220). The moves
        // carry NoButton as the button but LeftButton as the held buttons, as Qt reports a drag in
        // progress.
        Send(QEvent::MouseButtonPress, arecFrom, Qt::LeftButton, Qt::LeftButton);
        for (int k = 1; k <= 4; ++k)
            Send(QEvent::MouseMove, arecFrom + (arecTo - arecFrom) * (k / 4.0), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, arecTo, Qt::LeftButton, Qt::NoButton);
        // The view and pane are settled after the release, before callers check the selection or
        // the stored label position.
        Settle({&mobjView, &mobjHost.mobjPane});
    }

    // Every series of every other item, in pixels.
    std::vector<std::vector<QPointF>> OtherCurves(int aintItem)
    {
        std::vector<std::vector<QPointF>> larrCurves;
        for (int i = 0; i < mobjHost.Components().GetCount(); ++i) {
            // The item itself is skipped, as are items that have no series group.
            if (i == aintItem || mobjHost.GroupOf(i) == nullptr)
                continue;
            for (qsizetype s = 0; s < mobjHost.GroupOf(i)->Count(); ++s) {
                // Each series becomes its own polyline in pixels, so a curve is never joined to
                // the next series of the same item.
                larrCurves.emplace_back();
                for (const QPointF& lrecValue : mobjHost.GroupOf(i)->Series(s)->Values())
                    larrCurves.back().push_back(mobjHost.mobjChart.ValueToPixel(lrecValue));
            }
        }
        return larrCurves;
    }
    static bool Crosses(const std::vector<QPointF>& aarrLine, const QRectF& arecBox)
    {
        // Each segment is sampled at 101 points, s from 0 to 100. A 300 px segment is therefore
        // tested about every 3 px against the box.
        for (std::size_t i = 0; i + 1 < aarrLine.size(); ++i)
            for (int s = 0; s <= 100; ++s)
                if (arecBox.contains(aarrLine[i] + (aarrLine[i + 1] - aarrLine[i]) * (s / 100.0)))
                    return true;
        return false;
    }

    // Members are built in declaration order. The registration comes before the host, and the view
    // reference must follow mobjHost because it binds to the host's view.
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
    // i / 5 is integer division, so ten groups of five share a value: group 0 gives 10^0.5 ≈ 3.16
    // and group 9 gives 10^3.2 ≈ 1585.
    const std::vector<TCurveLabel>& larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 50u);
    EXPECT_TRUE(ApartAndInside(larrLabels));
    // The expected text is the item number and model, then a second line.
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("1. KM-1\nFeeder KM-1"));

    // The zoom takes an ampere range and a second range. The same checks must hold once the labels
    // are laid out again in the smaller view.
    mobjHost.mobjChart.ZoomTo({3.0, 3000.0}, {0.5, 500.0});
    const std::vector<TCurveLabel>& larrZoomed = Paint();
    EXPECT_FALSE(larrZoomed.empty());
    EXPECT_TRUE(ApartAndInside(larrZoomed));
    // Zoomed further in than the curves reach: curves that do not show get no label.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Bottom, {100000.0, 1000000.0});
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Left, {0.01, 0.1});
    EXPECT_TRUE(Paint().empty());
}

TEST_F(ChartLabelsTest, LabelsOnOneStartSitBesideItThenMoveOnWithALeader)
{
    // Six breakers with one curve: four places beside the common start need no leader.
    for (int i = 0; i < 6; ++i)
        mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-%1").arg(i + 1), 100.0);
    // Held by value so the records stay fixed while the image is rendered further down.
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 6u);
    EXPECT_TRUE(ApartAndInside(larrLabels));
    // The curves start inside the plot at the max curve's first point.
    const QPointF lrecStart = mobjHost.mobjChart.ValueToPixel(InverseCurve(110.0, 1.4).front());
    int lintBeside = 0;
    std::optional<QLineF> lrecLeader;
    for (const TCurveLabel& lrecLabel : larrLabels) {
        const QLineF lrecLine = LabelLeader(lrecStart, lrecLabel.mrecLabelRect);
        // A label counts as beside the start when its leader is no longer than cdblLeaderFree. The
        // first longer leader is kept for the length and colour checks.
        if (lrecLine.length() <= TLabelLayout::cdblLeaderFree)
            ++lintBeside;
        else if (!lrecLeader)
            lrecLeader = lrecLine;
    }
    EXPECT_GE(lintBeside, 2);
    ASSERT_TRUE(lrecLeader.has_value()) << "six labels cannot all sit beside one point";
    EXPECT_LT(lrecLeader->length(), 0.25 * Plot().height()) << "leaders stay short";
    // The leader runs from the start point to the moved box in the curve's colour.
    const QImage lobjImage = mobjHost.mobjChart.RenderImage(mobjHost.mobjChart.size());
    int lintInk = 0;
    // Nineteen points strictly inside the leader are sampled, leaving out the two ends at the
    // start point and at the box edge. At least four of them must be blue-dominant, meaning blue
    // exceeds red by more than 40.
    for (int k = 1; k < 20; ++k) {
        const QPointF lrecOn = lrecLeader->pointAt(k / 20.0);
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
    // Every series of item 2 is made inactive, so none of its curves shows.
    for (qsizetype s = 0; s < mobjHost.GroupOf(2)->Count(); ++s)
        mobjHost.GroupOf(2)->Series(s)->SetActive(false);
    const std::vector<TCurveLabel> larrLabels = Paint();
    const TCurveLabel* lobjTop = LabelOf(larrLabels, 0);
    ASSERT_NE(lobjTop, nullptr);
    // It hangs from the top edge where the curve comes in.
    EXPECT_LE(lobjTop->mrecLabelRect.top() - Plot().top(), 2.0 + 0.01);
    EXPECT_EQ(LabelOf(larrLabels, 2), nullptr) << "a component whose curves are all hidden has no label";

    // A curve that starts left of the plot and never reaches its top enters over the left edge.
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Left, {0.01, 10000.0});
    mobjHost.mobjChart.SetAxisRange(TChartAxisId::Bottom, {200.0, 1000000.0});
    const TCurveLabel* lobjLeft = LabelOf(Paint(), 1);
    ASSERT_NE(lobjLeft, nullptr);
    // Entry over the left edge allows up to 5 px, plus the same 0.01 tolerance.
    EXPECT_LE(lobjLeft->mrecLabelRect.left() - Plot().left(), 5.0 + 0.01);
}

TEST_F(ChartLabelsTest, TextToolsStayWithLabelsOffAndGrowWhenZoomedIn)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("A"), 100.0);
    const int lintText = AddText(QStringLiteral("English=`Fault level\\n25 kA`"), {1000.0, 100.0});
    // Curve labels start on, as the other tests show, so one toggle turns them off.
    mobjView.ToggleCurveLabels();
    // No curve label: the text tool, and the legend that names the curve instead.
    const std::vector<TCurveLabel> larrLabels = Paint();
    // The text tool's record comes first and the legend second. The device gets no curve label of
    // its own.
    ASSERT_EQ(larrLabels.size(), 2u);
    EXPECT_EQ(larrLabels[1].menmKind, TCurveLabelKind::Legend);
    EXPECT_EQ(larrLabels[0].mintIndex, lintText);
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("Fault level\n25 kA"));
    const QRectF lrecBox = larrLabels[0].mrecLabelRect;
    // With Left alignment and Top vertical alignment, the box's top-left corner is exactly the
    // pixel of the stored ampere and second position.
    EXPECT_EQ(lrecBox.topLeft(), mobjHost.mobjChart.ValueToPixel({1000.0, 100.0}));
    // Hit-testing the box centre returns the text tool's component index.
    EXPECT_EQ(mobjView.LabelItemAt(lrecBox.center()), lintText);

    // One decade less on the six-decade time axis: the text is six fifths as large.
    mobjHost.mobjChart.ZoomTo({0.01, 100000.0}, {0.01, 1000.0});
    EXPECT_NEAR(ChartZoomFactor(mobjHost.mobjChart.Frame(), mobjView.ViewBoxA(), mobjView.ViewBoxS()),
                5.0 / 6.0, 1e-9);
    const QRectF lrecZoomed = Paint().at(0).mrecLabelRect;
    // The tolerance of 0.12 on the expected 1.2 leaves room for font sizes that round to whole
    // units.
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
    // The label pass is called directly here instead of through a view paint, with only the
    // components and the view boxes filled in.
    TChartLabelInput lrecInput;
    lrecInput.mobjComponents = &mobjHost.Components();
    lrecInput.mrecViewBoxA = mobjView.ViewBoxA();
    lrecInput.mrecViewBoxS = mobjView.ViewBoxS();
    TRectAreaMap lobjMap;
    std::vector<TCurveLabel> larrLabels;
    // The pass returns an error text. The records it managed to build before stopping are left in
    // larrLabels.
    const QString lstrError =
        DrawChartLabels(lobjPainter, mobjHost.mobjChart.Frame(), lrecInput, lobjMap, larrLabels);
    EXPECT_TRUE(lstrError.contains(QStringLiteral("Undefined Horizontal Text Align")))
        << lstrError.toStdString();
    // Only the Right and Centre tools are recorded. The bad tool and the device added after it get
    // no label.
    ASSERT_EQ(larrLabels.size(), 2u) << "the pass stops at the bad text tool";
    // Right alignment puts the box's right edge on the anchor, and Center puts its centre there.
    EXPECT_NEAR(larrLabels[0].mrecLabelRect.right(), lrecAnchor.x(), 1e-6);
    EXPECT_NEAR(larrLabels[1].mrecLabelRect.center().x(), lrecAnchor.x(), 1e-6);
    EXPECT_FALSE(lobjPainter.hasClipping()) << "the pass leaves the painter as it was";
}

TEST_F(ChartLabelsTest, LabelTextsOfDevicesTransformersAndTools)
{
    // The description is passed in an escaped form like that of the text tools, and it is expected
    // back as two lines in the full text.
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-100"), 100.0,
                       QStringLiteral("\"Description\": \"English=`Line one\\nLine two`\""));
    mobjHost.AddDevice(QStringLiteral("T"), QStringLiteral("Transformer"), 1000.0,
                       QStringLiteral("\"NumberOfPhases\": \"3\", \"TransformerCapacity\": \"1000\", "
                                      "\"PrimaryVoltage\": 6600, \"SecondaryVoltage\": 400"));
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 2u);
    // The chart shows number, title and caption; the description is the tooltip's.
    EXPECT_EQ(larrLabels[0].mstrLabel, QStringLiteral("1. KM-100\nFeeder KM-100"));
    // mstrFullText is the chart text followed by the description lines.
    EXPECT_EQ(larrLabels[0].mstrFullText, QStringLiteral("1. KM-100\nFeeder KM-100\nLine one\nLine two"));
    // The transformer's first line is built from its phases, capacity and voltages, not from a
    // model number.
    EXPECT_EQ(larrLabels[1].mstrLabel,
              QStringLiteral("2. Three-Phase 1000kVA 6600V/400V\nFeeder Transformer"));
}

TEST_F(ChartLabelsTest, LabelsKeepOffOtherCurvesAndABoldSelectionMovesNoLabel)
{
    // A radial feeder: ratings a few steps apart, so every natural place of a label meets a curve.
    for (int i = 0; i < 8; ++i)
        mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-%1").arg(i + 1),
                           20.0 * std::pow(2.2, i));
    // Ratings grow by 2.2 each step, from 20 up to 20 · 2.2^7 ≈ 4988.
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 8u);
    EXPECT_TRUE(ApartAndInside(larrLabels));
    for (const TCurveLabel& lrecLabel : larrLabels)
        for (const std::vector<QPointF>& larrCurve : OtherCurves(lrecLabel.mintIndex))
            EXPECT_FALSE(Crosses(larrCurve, lrecLabel.mrecLabelRect.adjusted(1, 1, -1, -1)))
                << "label " << lrecLabel.mintIndex + 1 << " lies on another item's curve";

    // Selecting an item draws its label bold; no box moves for it.
    mobjHost.mobjPane.SelectItem(3);
    Settle({&mobjView, &mobjHost.mobjPane});
    ASSERT_EQ(mobjHost.SelectedIndex(), 3);
    const std::vector<TCurveLabel> larrSelected = Paint();
    ASSERT_EQ(larrSelected.size(), larrLabels.size());
    for (std::size_t i = 0; i < larrLabels.size(); ++i)
        EXPECT_EQ(larrSelected[i].mrecLabelRect, larrLabels[i].mrecLabelRect) << "label " << i + 1;
}

TEST_F(ChartLabelsTest, ALongLabelIsWrappedToAShareOfThePlotWithTheWholeTextKept)
{
    const QString lstrDescription = QStringLiteral(
        "Outgoing feeder to the cooling water pumps of the north building, cable 4 x 185 mm2 XLPE, "
        "length 240 m, protected against overload and short circuit");
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-1"), 100.0,
                       QStringLiteral("\"Description\": \"English=`%1`\"").arg(lstrDescription));
    // The resize comes after the fixture's 1600 by 1000, so the plot is smaller and a long
    // description must wrap.
    mobjHost.mobjChart.resize(700, 450);
    const std::vector<TCurveLabel> larrLabels = Paint();
    ASSERT_EQ(larrLabels.size(), 1u);
    const TCurveLabel& lrecLabel = larrLabels.front();
    // Width is at most 0.4 of the plot width, plus 5 px of slack.
    EXPECT_LE(lrecLabel.mrecLabelRect.width(), 0.4 * Plot().width() + 5.0);
    EXPECT_TRUE(Plot().contains(lrecLabel.mrecLabelRect));
    EXPECT_TRUE(lrecLabel.mstrLabel.startsWith(QStringLiteral("1. KM-1\n"))) << "the item-number line stays";
    // Nothing is lost: the whole text is there for the tooltip.
    EXPECT_TRUE(lrecLabel.mstrFullText.contains(lstrDescription));
}

TEST_F(ChartLabelsTest, ADraggedLabelStaysWhereItWasDroppedAndTravelsWithTheStudy)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-1"), 100.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-2"), 1000.0);
    // This text snapshot is what a study with no moved labels must keep matching.
    const QString lstrBefore = mobjHost.mobjDocument.ToString();
    const QRectF lrecBox = LabelOf(Paint(), 0)->mrecLabelRect;

    // Clicking a label selects its item and changes nothing of the study.
    Drag(lrecBox.center(), lrecBox.center() + QPointF(1.0, 0.0));
    EXPECT_EQ(mobjHost.SelectedIndex(), 0);
    EXPECT_EQ(mobjHost.mobjDocument.ToString(), lstrBefore)
        << "a study without dragged labels saves unchanged";
    EXPECT_EQ(mobjHost.mintLabelMoved, 0);

    // Dragging it moves the label, not the view: no zoom.
    const QPointF lrecTravel(180.0, 120.0);
    // The full travel is 180 by 120 px, and the box is expected to follow it within 0.5 px.
    Drag(lrecBox.center(), lrecBox.center() + lrecTravel);
    EXPECT_FALSE(mobjHost.mobjChart.IsZoomed());
    EXPECT_EQ(mobjHost.mintLabelMoved, 1);
    const QRectF lrecMoved = LabelOf(Paint(), 0)->mrecLabelRect;
    EXPECT_NEAR(lrecMoved.left(), lrecBox.left() + lrecTravel.x(), 0.5);
    EXPECT_NEAR(lrecMoved.top(), lrecBox.top() + lrecTravel.y(), 0.5);

    // The place is stored in amperes and seconds, so it survives saving, reopening and another size.
    const QString lstrSaved = mobjHost.mobjDocument.ToString();
    EXPECT_TRUE(lstrSaved.contains(QString::fromLatin1(cstrLabelPositionKey)));
    // The stored value is the moved box's top-left corner, converted to amperes and seconds.
    const QPointF lrecAS = mobjHost.mobjChart.PixelToValue(lrecMoved.topLeft());
    // A second host at 1200 by 800 loads each saved component through the factory, so the label
    // must land at the same values mapped into the new pixels.
    TPaneHost lobjReopened;
    lobjReopened.mobjChart.resize(1200, 800);
    lobjReopened.mobjChart.show();
    TKVLDataObject lobjStudy;
    lobjStudy.Parse(lstrSaved);
    const TKVLDataObjectArray* larrSaved = lobjStudy.Data()->GetArray(QStringLiteral("Components"));
    for (int i = 0; i < larrSaved->GetCount(); ++i) {
        const int lintIndex = lobjReopened.Components().Add(larrSaved->GetValue(i)->Clone());
        auto* lobjComponent = lobjReopened.Component(lintIndex);
        TTSNComponentFactory::GetInstanceOfComponent(lobjReopened, *lobjComponent)->Load(*lobjComponent);
    }
    lobjReopened.mobjChart.grab();
    const TCurveLabel* lobjLabel = LabelOf(lobjReopened.mobjView.CurveLabels(), 0);
    ASSERT_NE(lobjLabel, nullptr);
    const QPointF lrecExpected = lobjReopened.mobjChart.ValueToPixel(lrecAS);
    EXPECT_NEAR(lobjLabel->mrecLabelRect.left(), lrecExpected.x(), 0.5);
    EXPECT_NEAR(lobjLabel->mrecLabelRect.top(), lrecExpected.y(), 0.5);

    // "Automatic Label Position" forgets it.
    EXPECT_TRUE(mobjView.ResetLabelPosition(0));
    EXPECT_FALSE(mobjView.ResetLabelPosition(0));
    EXPECT_EQ(mobjHost.mobjDocument.ToString(), lstrBefore);
}

TEST_F(ChartLabelsTest, TheLegendListsEveryShownCurveInItsColour)
{
    // KM-1 carries its own red curve colour, while KM-2 takes the user option colour set below.
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-1"), 100.0,
                       QStringLiteral("\"CurveColor\": \"#FF0000\""));
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-2"), 1000.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("KM-3"), 3000.0);
    AddText(QStringLiteral("Note"), {1000.0, 100.0});
    // Component 2, KM-3, is hidden, so it is left out of the legend.
    mobjHost.Component(2)
        ->GetDictionary(QStringLiteral("Properties"))
        ->WriteAsBoolean(QStringLiteral("Visible"), false);
    mobjHost.mobjUserOptions.Parse(
        QStringLiteral("{\"DeviceSettings\": {\"MCCB\": {\"CurveColor\": \"#004080\"}}}"));
    const std::vector<TChartLegendEntry> larrEntries =
        ChartLegendEntries(mobjHost.Components(), mobjHost.mobjUserOptions, &mobjHost.mobjLang, nullptr);
    ASSERT_EQ(larrEntries.size(), 2u) << "hidden items and text tools are not listed";
    EXPECT_EQ(larrEntries[0].mstrText, QStringLiteral("1. KM-1"));
    EXPECT_EQ(larrEntries[0].mclrColor, QColor(0xFF, 0, 0));
    EXPECT_EQ(larrEntries[1].mstrText, QStringLiteral("2. KM-2"));
    EXPECT_EQ(larrEntries[1].mclrColor, QColor(0x00, 0x40, 0x80));

    // Returns the first legend record, or nullptr when the paint made none.
    auto lfncLegend = [](const std::vector<TCurveLabel>& aarrLabels) -> const TCurveLabel* {
        for (const TCurveLabel& lrecLabel : aarrLabels)
            if (lrecLabel.menmKind == TCurveLabelKind::Legend)
                return &lrecLabel;
        return nullptr;
    };
    // The legend is asked for; with curve labels off it is drawn all the same, so that every curve can
    // still be told apart. It never covers a label.
    EXPECT_EQ(lfncLegend(Paint()), nullptr);
    mobjView.ToggleCurveLabels();
    const TCurveLabel* lobjLegend = lfncLegend(Paint());
    ASSERT_NE(lobjLegend, nullptr);
    EXPECT_EQ(lobjLegend->mstrLabel, QStringLiteral("1. KM-1\n2. KM-2"));
    // Labels are turned back on and the legend box is asked for, so both are present and must
    // still stay apart and inside the plot.
    mobjView.ToggleCurveLabels();
    mobjView.SetLegendBox(true);
    const std::vector<TCurveLabel>& larrBoth = Paint();
    EXPECT_NE(lfncLegend(larrBoth), nullptr);
    EXPECT_TRUE(ApartAndInside(larrBoth));
    // Clicking the legend selects nothing of its own.
    EXPECT_EQ(mobjView.LabelItemAt(lfncLegend(larrBoth)->mrecLabelRect.center()), -1);
}
