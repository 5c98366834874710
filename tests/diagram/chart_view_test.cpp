/*
 * Exercises the chart view of the diagram pane through a fixture that hands it status labels, an
 * undo-zoom button and a popup-menu counter, then drives the chart widget with synthetic mouse,
 * wheel and leave events delivered synchronously. Tests add devices through the pane host, act on
 * the view or the chart, and check selection, curve widths and colours, band fills, read-out
 * texts, zoom state and per-class redraw counters. Every click helper calls Settle on the view and
 * pane before returning, so the assertions that follow see the result of the click. Two standalone
 * tests cover the study-fit range calculation and the current-axis texts in two languages.
 */
#include "diagram_pane_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

using namespace pane_test;

namespace {

// Fixture owning a pane host whose view writes into the labels and button held here; the tests
// read those widgets back to see what the view displayed.
class ChartViewTest : public ::testing::Test
{
protected:
    // Wires the read-out labels and undo-zoom button into the view and counts menu requests before
    // showing the chart and painting it once, so every test starts with a shown, painted widget.
    ChartViewTest()
    {
        mobjHost.mobjView.SetStatusLabels(&mobjAmpere, &mobjSecond, &mobjComponent);
        mobjHost.mobjView.SetUndoZoomButton(&mobjUndoZoom);
        connect();
        mobjHost.mobjChart.show();
        mobjHost.mobjChart.repaint();
    }
    void connect()
    {
        // Counts each PopupMenuRequested signal; tests compare this count, or reset it to zero, to
        // tell whether a click opened the menu.
        QObject::connect(&mobjHost.mobjView, &TChartView::PopupMenuRequested, [this] { ++mintMenus; });
    }

    // Three breakers whose curves lie well apart: 10 A, 300 A and 8 kA.
    void AddThree()
    {
        // Added in this order, so these become items 0, 1 and 2, and GroupOf(i) and the expected
        // indexes in the tests follow that order.
        mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Small"), 10.0);
        mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Medium"), 300.0);
        mobjHost.AddDevice(QStringLiteral("ELCB"), QStringLiteral("Large"), 8000.0);
    }
    // A pixel on the centre curve of a component, halfway along one of its segments.
    QPointF OnCurve(int aintIndex)
    {
        // Series 1 is the centre curve, as opposed to series 0 and 2, which the band test treats
        // as min and max. Values 3 and 4 must exist, so the centre series needs at least five
        // points.
        const TChartSeries* lobjCenter = mobjHost.GroupOf(aintIndex)->Series(1);
        const QPointF lrecA = mobjHost.mobjChart.ValueToPixel(lobjCenter->Value(3));
        const QPointF lrecB = mobjHost.mobjChart.ValueToPixel(lobjCenter->Value(4));
        return (lrecA + lrecB) / 2.0;
    }
    // A pixel of the plot far from every curve.
    QPointF EmptyPlot() { return mobjHost.mobjChart.ValueToPixel(QPointF(0.01, 1000.0)); }

    // Builds a mouse event with no modifiers and its global position mapped from the chart;
    // aenmButton is the button that changed and asetButtons the buttons held after the event.
    // sendEvent delivers it at once, before this returns.
    void Send(QEvent::Type aenmType, QPointF arecPos, Qt::MouseButton aenmButton,
              Qt::MouseButtons asetButtons)
    {
        QWidget& lobjChart = mobjHost.mobjChart;
        QMouseEvent lobjEvent(aenmType, arecPos, lobjChart.mapToGlobal(arecPos), aenmButton, asetButtons,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&lobjChart, &lobjEvent);
    }
    // Press, optionally one move with the button still held, then release at the end point. A null
    // travel sends no move, so the release lands where the press did; a travel of {3, 0} releases
    // three pixels to the right.
    void Click(QPointF arecPos, Qt::MouseButton aenmButton = Qt::LeftButton, QPointF arecTravel = {})
    {
        Send(QEvent::MouseButtonPress, arecPos, aenmButton, aenmButton);
        if (!arecTravel.isNull())
            Send(QEvent::MouseMove, arecPos + arecTravel, Qt::NoButton, aenmButton);
        Send(QEvent::MouseButtonRelease, arecPos + arecTravel, aenmButton, Qt::NoButton);
        Settle({&mobjView, &mobjHost.mobjPane});
    }
    // Reproduces the order Qt uses for a real double click: press, release, double-click, release.
    void DoubleClick(QPointF arecPos)
    {
        Click(arecPos);
        Send(QEvent::MouseButtonDblClick, arecPos, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, arecPos, Qt::LeftButton, Qt::NoButton);
        Settle({&mobjView, &mobjHost.mobjPane});
    }
    // A move with no button held, which the view treats as hovering rather than dragging.
    void Hover(QPointF arecPos) { Send(QEvent::MouseMove, arecPos, Qt::NoButton, Qt::NoButton); }

    TStoredCurveRegistration mobjRegistration;
    TPaneHost mobjHost;
    // Members are initialised in declaration order, so this reference must come after mobjHost to
    // bind to a constructed view.
    TChartView& mobjView = mobjHost.mobjView;
    QLabel mobjAmpere, mobjSecond, mobjComponent;
    QPushButton mobjUndoZoom;
    // Incremented by the lambda connected in connect(), never reset by the fixture itself.
    int mintMenus = 0;
};

} // namespace

// Each series of a group must map to the same component index as the group itself.
TEST_F(ChartViewTest, ComponentsAreFoundFromTheirGroupsAndSeries)
{
    AddThree();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mobjView.FindComponentIndexOfSeriesGroup(mobjHost.GroupOf(i)), i);
        for (qsizetype k = 0; k < mobjHost.GroupOf(i)->Count(); ++k)
            EXPECT_EQ(mobjView.FindComponentIndexOfSeries(mobjHost.GroupOf(i)->Series(k)), i);
    }
    // A group nobody links to, and a component without curves, are passed over.
    TChartSeriesGroup* lobjOrphan = mobjHost.mobjChart.AddGroup(QStringLiteral("orphan"));
    TChartSeries* lobjOrphanSeries = lobjOrphan->AddSeries(2);
    // An empty dictionary at index 0 has no curves and no group, so the lookups must pass over it
    // rather than match it.
    mobjHost.Components().Insert(0, std::make_unique<TKVLDataObjectDictionary>());
    EXPECT_EQ(mobjView.FindComponentIndexOfSeriesGroup(lobjOrphan), -1);
    EXPECT_EQ(mobjView.FindComponentIndexOfSeries(lobjOrphanSeries), -1);
    EXPECT_EQ(mobjView.FindComponentIndexOfSeriesGroup(mobjHost.GroupOf(2)), 2);
    // A null group finds no component and yields -1.
    EXPECT_EQ(mobjView.FindComponentIndexOfSeriesGroup(nullptr), -1);
    // No band under a group that belongs to no component.
    lobjOrphanSeries->AddValue(1, 1);
    lobjOrphan->AddSeries(3)->AddValue(2, 2);
    mobjView.UpdateBandFills();
    EXPECT_EQ(lobjOrphan->FillMode(), TChartFillMode::None);
}

// Each case selects one item and lists the expected width of all three series of every item.
TEST_F(ChartViewTest, SelectedCurvesAreWidestWhateverTheirLineWidth)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Plain"), 10.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Thin"), 100.0,
                       QStringLiteral("\"LineWidth\": \"Thin\""));
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Thick"), 1000.0,
                       QStringLiteral("\"LineWidth\": \"Thick\""));
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Odd"), 5000.0,
                       QStringLiteral("\"LineWidth\": \"Huge\""));
    struct TCase
    {
        int mintSelected;
        std::vector<double> marrWidths;
    };
    // Unselected widths are 2 (default), 1 (Thin), 5 (Thick) and 0 (unrecognised "Huge").
    // Selecting an item raises it to 5: selecting Thin gives {2, 5, 5, 0}, and a Thick item is 5
    // whether selected or not.
    const TCase larrCases[] = {
        {-1, {2, 1, 5, 0}},
        {1, {2, 5, 5, 0}},
        {0, {5, 1, 5, 0}},
        {3, {2, 1, 5, 5}},
    };
    for (const TCase& lrecCase : larrCases) {
        mobjHost.mobjPane.SelectItem(lrecCase.mintSelected);
        // Selecting through the pane alone is not what the widths are read after;
        // UpdateActiveSeries is called each time to apply the new selection.
        mobjView.UpdateActiveSeries();
        for (int i = 0; i < 4; ++i)
            for (qsizetype k = 0; k < 3; ++k)
                EXPECT_EQ(mobjHost.GroupOf(i)->Series(k)->Width(), lrecCase.marrWidths[i])
                    << "selected " << lrecCase.mintSelected << ", item " << i;
    }
}

TEST_F(ChartViewTest, CategoryColoursChangeOnlyCurvesWithoutTheirOwnColour)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Default"), 10.0);
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("Own"), 100.0,
                       QStringLiteral("\"CurveColor\": \"#00FF00\""));
    mobjHost.AddDevice(QStringLiteral("ELCB"), QStringLiteral("Other"), 1000.0);
    // An item with its own CurveColor shows it before any category colour is set.
    EXPECT_EQ(mobjHost.GroupOf(1)->Series(0)->Color(), QColor(0, 255, 0));

    // Sets the MCCB category colour in the user options; UpdateCurveColor then re-applies colours.
    // Item 0 takes the new orange, item 1 keeps its own green, and the ELCB item keeps its (0x80,
    // 0, 0).
    mobjHost.mobjUserOptions.FindAndWriteAsString(QStringLiteral("DeviceSettings.MCCB.CurveColor"),
                                                  QStringLiteral("#FF8000"));
    mobjView.UpdateCurveColor();
    for (qsizetype k = 0; k < 3; ++k) {
        EXPECT_EQ(mobjHost.GroupOf(0)->Series(k)->Color(), QColor(0xFF, 0x80, 0x00));
        EXPECT_EQ(mobjHost.GroupOf(1)->Series(k)->Color(), QColor(0, 255, 0));
        EXPECT_EQ(mobjHost.GroupOf(2)->Series(k)->Color(), QColor(0x80, 0x00, 0x00));
    }
}

TEST_F(ChartViewTest, BandFillFollowsTheCategoryAndTheVisibleCurves)
{
    AddThree();
    mobjView.UpdateBandFills();
    TChartSeriesGroup* lobjGroup = mobjHost.GroupOf(1);
    EXPECT_EQ(lobjGroup->FillMode(), TChartFillMode::Band);
    // Point counts of the min (series 0) and max (series 2) curves, used to size the expected band
    // outline.
    const qsizetype lintMin = lobjGroup->Series(0)->Count();
    const qsizetype lintMax = lobjGroup->Series(2)->Count();
    // All three visible: through the centre curve's ends; min and max only: between them; centre
    // alone: nothing.
    EXPECT_EQ(BandPolygon(*lobjGroup).size(), lintMin + lintMax + 3);
    // With all three curves active the outline has min + max + 3 points; hiding the centre leaves
    // min + max + 1; the centre alone gives an empty polygon.
    lobjGroup->Series(1)->SetActive(false);
    EXPECT_EQ(BandPolygon(*lobjGroup).size(), lintMin + lintMax + 1);
    lobjGroup->Series(0)->SetActive(false);
    lobjGroup->Series(2)->SetActive(false);
    lobjGroup->Series(1)->SetActive(true);
    EXPECT_TRUE(BandPolygon(*lobjGroup).isEmpty());

    // Drawing tools have no band, a filled circle mark is filled.
    struct TCase
    {
        QString mstrSubCategory;
        QString mstrFill;
        TChartFillMode menmMode;
    };
    const TCase larrCases[] = {
        {QStringLiteral("Line"), QStringLiteral("true"), TChartFillMode::None},
        {QStringLiteral("CircleMark"), QStringLiteral("false"), TChartFillMode::None},
        {QStringLiteral("CircleMark"), QStringLiteral("true"), TChartFillMode::Polygon},
    };
    for (const TCase& lrecCase : larrCases) {
        // The same component 0 is rewritten on every pass, so each case overrides the category,
        // subcategory and Fill flag of the one before.
        TKVLDataObjectDictionary* lobjData = mobjHost.Component(0)->GetDictionary(QStringLiteral("Data"));
        lobjData->WriteAsString(QStringLiteral("Category"), QStringLiteral("TOOLS"));
        lobjData->WriteAsString(QStringLiteral("SubCategory"), lrecCase.mstrSubCategory);
        // Fill is stored as a boolean, converted from the case's "true"/"false" text.
        mobjHost.Component(0)
            ->GetDictionary(QStringLiteral("Properties"))
            ->WriteAsBoolean(QStringLiteral("Fill"), lrecCase.mstrFill == u"true");
        mobjView.UpdateBandFills();
        EXPECT_EQ(mobjHost.GroupOf(0)->FillMode(), lrecCase.menmMode)
            << lrecCase.mstrSubCategory.toStdString();
    }
}

TEST_F(ChartViewTest, ClickingCurvesAndLabelsSelectsAndEmptyPlotClears)
{
    AddThree();
    // A left click on item 1's centre curve selects it and is also remembered as the click item.
    Click(OnCurve(1));
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 1);
    EXPECT_EQ(mobjView.ClickItemIndex(), 1);
    Click(OnCurve(2));
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 2);

    // A label box selects its item just like its curve.
    mobjView.CurveLabels().push_back({0, QStringLiteral("1. Small"),
                                      QRectF(EmptyPlot() + QPointF(40, 40), QSizeF(60, 16)),
                                      TCurveLabelKind::Curve, QString()});
    // The label box spans EmptyPlot + (40..100, 40..56), so + (50, 45) falls inside it and selects
    // item 0, the label's component.
    Click(EmptyPlot() + QPointF(50, 45));
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 0);

    // Left on empty plot clears; right keeps the selection and opens the menu.
    Click(EmptyPlot(), Qt::RightButton);
    // A right click on empty plot leaves item 0 selected and raises one menu.
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 0);
    EXPECT_EQ(mintMenus, 1);
    // A left click on the same empty point clears the selection to -1 without another menu.
    Click(EmptyPlot());
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), -1);
    EXPECT_EQ(mintMenus, 1);

    // A right click on a curve selects it and opens the menu there.
    Click(OnCurve(1), Qt::RightButton);
    // The right click moves the selection to the curve's item as well as raising a second menu.
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 1);
    EXPECT_EQ(mintMenus, 2);
}

TEST_F(ChartViewTest, OnlyASmallRightClickOpensTheMenu)
{
    AddThree();
    struct TCase
    {
        const char* mstrName;
        QPointF mrecTravel;
        int mintMenus;
    };
    // Travel of 2 pixels on each axis still counts as a click and opens the menu; 3 pixels on
    // either axis alone counts as a pan and opens none.
    const TCase larrCases[] = {
        {"still", {0, 0}, 1},
        {"moved 2 pixels both ways", {2, -2}, 1},
        {"panned 3 pixels across", {3, 0}, 0},
        {"panned 3 pixels down", {0, 3}, 0},
    };
    for (const TCase& lrecCase : larrCases) {
        mintMenus = 0;
        // Each case starts at the same point and is released at that point plus its travel.
        Click(EmptyPlot() + QPointF(100, 100), Qt::RightButton, lrecCase.mrecTravel);
        EXPECT_EQ(mintMenus, lrecCase.mintMenus) << lrecCase.mstrName;
    }
    // A zoom during the press (the wheel) cancels the menu.
    mintMenus = 0;
    const QPointF lrecPos = EmptyPlot() + QPointF(100, 100);
    // The right button is held through the wheel event, so the zoom happens during the press.
    Send(QEvent::MouseButtonPress, lrecPos, Qt::RightButton, Qt::RightButton);
    // An angle delta of (0, 120) is one wheel notch; the event's buttons field reports the right
    // button still held.
    QWheelEvent lobjWheel(lrecPos, mobjHost.mobjChart.mapToGlobal(lrecPos), QPoint(), QPoint(0, 120),
                          Qt::RightButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&mobjHost.mobjChart, &lobjWheel);
    Send(QEvent::MouseButtonRelease, lrecPos, Qt::RightButton, Qt::NoButton);
    Settle({&mobjView, &mobjHost.mobjPane});
    // The wheel did zoom the chart, and the release that follows raises no menu.
    EXPECT_TRUE(mobjHost.mobjChart.IsZoomed());
    EXPECT_EQ(mintMenus, 0);
}

TEST_F(ChartViewTest, DoubleClicksOpenTheSettingsAndTheTitleOpensTheDiagramProperties)
{
    AddThree();
    // Double-clicking a curve selects its item and asks for its settings once, counted both by the
    // host and by the curve class's "Modify" counter.
    DoubleClick(OnCurve(1));
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 1);
    EXPECT_EQ(mobjHost.mintModify, 1);
    EXPECT_EQ(TStoredCurveClass::Counters()["Modify"], 1);

    // The label box starts at EmptyPlot with size 60×16, so EmptyPlot + (5, 5) is inside it and
    // opens item 2's settings.
    mobjView.CurveLabels().push_back({2, QStringLiteral("3. Large"), QRectF(EmptyPlot(), QSizeF(60, 16)),
                                      TCurveLabelKind::Curve, QString()});
    DoubleClick(EmptyPlot() + QPointF(5, 5));
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), 2);
    EXPECT_EQ(mobjHost.mintModify, 2);

    // Empty plot: no settings.
    DoubleClick(EmptyPlot() + QPointF(200, 200));
    // A double click far from curves and labels leaves the settings count at 2.
    EXPECT_EQ(mobjHost.mintModify, 2);

    // Repainting after setting the caption is done before reading Frame().mrecTitle, whose centre
    // is then clicked to open the diagram properties.
    mobjView.SetCaption(QStringLiteral("Main switchboard"));
    mobjHost.mobjChart.repaint();
    Click(mobjHost.mobjChart.Frame().mrecTitle.center());
    EXPECT_EQ(mobjHost.mintDiagramProperties, 1);
}

TEST_F(ChartViewTest, HoverShowsThePositionAndTheItemWithoutRepainting)
{
    AddThree();
    mobjHost.mobjChart.repaint();
    // Render count after the explicit repaint; none of the hovers below may raise it.
    const int lintRenders = mobjHost.mobjChart.RenderCount();

    const QPointF lrecPoint = mobjHost.mobjChart.ValueToPixel(QPointF(100.0, 10.0));
    // The hover point is truncated to whole pixels and the expected value is read back from the
    // same truncated point, so the texts compare equal whatever fraction ValueToPixel returned.
    Hover(QPointF(std::trunc(lrecPoint.x()), std::trunc(lrecPoint.y())));
    const QPointF lrecValue =
        mobjHost.mobjChart.PixelToValue(QPointF(std::trunc(lrecPoint.x()), std::trunc(lrecPoint.y())));
    // The amperes are those of the axis, at the study's base voltage, and say so.
    EXPECT_EQ(mobjAmpere.text(), QString::asprintf("%.3fA at 400 V", lrecValue.x()));
    // Seconds are shown with three decimals and an "s" suffix.
    EXPECT_EQ(mobjSecond.text(), QString::asprintf("%.3fs", lrecValue.y()));

    Hover(OnCurve(1));
    // The item read-out is the one-based number and name, so item index 1 reads "#2: Medium", and
    // the cursor becomes a pointing hand over a curve.
    EXPECT_EQ(mobjComponent.text().toStdString(), "#2: Medium");
    EXPECT_EQ(mobjHost.mobjChart.cursor().shape(), Qt::PointingHandCursor);

    mobjView.CurveLabels().push_back({2, QStringLiteral("3. Large"), QRectF(EmptyPlot(), QSizeF(60, 16)),
                                      TCurveLabelKind::Curve, QString()});
    // EmptyPlot + (5, 5) lies inside the label box just added, so the read-out names that label's
    // item, "#3: Large".
    Hover(EmptyPlot() + QPointF(5, 5));
    EXPECT_EQ(mobjComponent.text().toStdString(), "#3: Large");
    // Away from curves and labels the read-out is empty and the cursor is a cross.
    Hover(EmptyPlot() + QPointF(200, 200));
    EXPECT_EQ(mobjComponent.text(), QString());
    EXPECT_EQ(mobjHost.mobjChart.cursor().shape(), Qt::CrossCursor);

    // Outside the plot the position is blank.
    Hover(QPointF(2, 2));
    // (2, 2) lies outside the plot, so both position texts are blanked.
    EXPECT_EQ(mobjAmpere.text(), QString());
    EXPECT_EQ(mobjSecond.text(), QString());
    EXPECT_EQ(mobjHost.mobjChart.RenderCount(), lintRenders);

    // Leaving the chart resets the click state and blanks what the pointer was over.
    Hover(OnCurve(1));
    ASSERT_FALSE(mobjComponent.text().isEmpty());
    // The click fills the click state so the Leave event below has something to reset: index -1,
    // position (-1, -1), empty shift and no chart part.
    Click(OnCurve(1));
    QEvent lobjLeave(QEvent::Leave);
    QCoreApplication::sendEvent(&mobjHost.mobjChart, &lobjLeave);
    EXPECT_EQ(mobjComponent.text(), QString());
    EXPECT_EQ(mobjAmpere.text(), QString());
    EXPECT_EQ(mobjView.ClickItemIndex(), -1);
    EXPECT_EQ(mobjView.ClickPos(), QPointF(-1, -1));
    EXPECT_TRUE(mobjView.ClickShift().IsEmpty());
    EXPECT_EQ(mobjView.ClickPart().menmPart, TChartPart::None);
}

TEST_F(ChartViewTest, ItemReadOutFollowsItsComponentAndGoesWithIt)
{
    AddThree();
    // The test makes this connection itself; the read-out refreshes only through it when the
    // diagram changes.
    QObject::connect(&mobjHost.mobjPane, &TDiagramPane::DiagramChanged, &mobjView,
                     &TChartView::RefreshItemReadOut);
    mobjHost.mobjChart.repaint();
    Hover(OnCurve(1));
    ASSERT_EQ(mobjComponent.text().toStdString(), "#2: Medium");

    mobjHost.mobjPane.SelectItem(1);
    // Moving item 1 up makes it item 0, so the read-out renumbers to "#1" but keeps the name.
    mobjHost.mobjPane.MoveUp();
    Settle({&mobjHost.mobjPane, &mobjView});
    EXPECT_EQ(mobjComponent.text().toStdString(), "#1: Medium");

    // Removing the selected item that the read-out names leaves the read-out empty.
    mobjHost.mobjPane.RemoveSelected();
    Settle({&mobjHost.mobjPane, &mobjView});
    EXPECT_EQ(mobjComponent.text(), QString());

    // Closing the study empties it too.
    Hover(OnCurve(1));
    ASSERT_FALSE(mobjComponent.text().isEmpty());
    // ClearChart also blanks a read-out that was showing an item.
    mobjView.ClearChart();
    EXPECT_EQ(mobjComponent.text(), QString());
}

TEST_F(ChartViewTest, ZoomAndUndoZoom)
{
    AddThree();
    // Before any zoom the undo button is not shown.
    EXPECT_FALSE(mobjUndoZoom.isVisibleTo(nullptr) && mobjUndoZoom.isVisible());
    // Dragging from (10 A, 100 s) to (1000 A, 1 s) with the left button zooms to that rectangle.
    const QPointF lrecFrom = mobjHost.mobjChart.ValueToPixel(QPointF(10.0, 100.0));
    const QPointF lrecTo = mobjHost.mobjChart.ValueToPixel(QPointF(1000.0, 1.0));
    Send(QEvent::MouseButtonPress, lrecFrom, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, lrecTo, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, lrecTo, Qt::LeftButton, Qt::NoButton);
    Settle({&mobjView, &mobjHost.mobjPane});
    EXPECT_TRUE(mobjHost.mobjChart.IsZoomed());
    EXPECT_TRUE(mobjView.ClickZoomed());
    EXPECT_FALSE(mobjUndoZoom.isHidden());
    // The bottom axis maximum drops below 10000 A, showing the drag narrowed the current range.
    EXPECT_LT(mobjHost.mobjChart.AxisRange(TChartAxisId::Bottom).mdblMax, 10000.0);
    // The zoom's own release selects nothing.
    EXPECT_EQ(mobjHost.mobjPane.SelectedIndex(), -1);

    // Clicking the button undoes the zoom and hides the button again.
    mobjUndoZoom.click();
    EXPECT_FALSE(mobjHost.mobjChart.IsZoomed());
    EXPECT_TRUE(mobjUndoZoom.isHidden());

    // Zoomed back out to the whole view box with the wheel: the button goes and gives its room back.
    mobjHost.mobjChart.ZoomAt(mobjHost.mobjChart.ValueToPixel(QPointF(10.0, 10.0)), 2.0);
    // A wheel-style zoom in by 2 about (10 A, 10 s) shows the button.
    EXPECT_FALSE(mobjUndoZoom.isHidden());
    // Zooming out by 0.1 lands on the whole view box, 0.001 to 1e6 A, which counts as not zoomed,
    // so the button hides.
    mobjHost.mobjChart.ZoomAt(mobjHost.mobjChart.ValueToPixel(QPointF(10.0, 10.0)), 0.1);
    EXPECT_TRUE(mobjUndoZoom.isHidden());
    EXPECT_EQ(mobjHost.mobjChart.AxisRange(TChartAxisId::Bottom), (TChartRange{0.001, 1000000.0}));

    // Closing the document undoes the zoom too and takes every curve off the chart.
    mobjHost.mobjChart.ZoomTo({10.0, 1000.0}, {1.0, 100.0});
    EXPECT_FALSE(mobjUndoZoom.isHidden());
    mobjView.CurveLabels().push_back(
        {0, QStringLiteral("1. Small"), QRectF(10, 10, 50, 12), TCurveLabelKind::Curve, QString()});
    // ClearChart resets the zoom, hides the button, removes every group from the scene and empties
    // the curve labels.
    mobjView.ClearChart();
    EXPECT_FALSE(mobjHost.mobjChart.IsZoomed());
    EXPECT_TRUE(mobjUndoZoom.isHidden());
    EXPECT_EQ(mobjHost.mobjChart.Scene().GroupCount(), 0);
    EXPECT_TRUE(mobjView.CurveLabels().empty());
}

TEST_F(ChartViewTest, ScrollingStaysInsideTheViewBox)
{
    // View box of 0.1 to 1e5 A on the current axis and 0.01 to 1000 s on the time axis.
    mobjView.SetViewBox({0.1, 100000.0}, {0.01, 1000.0});
    struct TCase
    {
        const char* mstrName;
        TChartAxisId menmAxis;
        double mdblMin;
        double mdblMax;
        bool mblnAllowed;
    };
    // A range may touch the box's bounds but not pass them, on either axis: 0.1 to 1e5 is allowed,
    // 0.09 or 2e5 is refused.
    const TCase larrCases[] = {
        {"current inside", TChartAxisId::Bottom, 1.0, 1000.0, true},
        {"current exactly the box", TChartAxisId::Bottom, 0.1, 100000.0, true},
        {"current below the minimum", TChartAxisId::Bottom, 0.09, 1000.0, false},
        {"current above the maximum", TChartAxisId::Bottom, 1.0, 200000.0, false},
        {"time inside", TChartAxisId::Left, 0.1, 100.0, true},
        {"time below the minimum", TChartAxisId::Left, 0.001, 100.0, false},
    };
    for (const TCase& lrecCase : larrCases)
        EXPECT_EQ(mobjView.ChartAllowScroll(lrecCase.menmAxis, lrecCase.mdblMin, lrecCase.mdblMax),
                  lrecCase.mblnAllowed)
            << lrecCase.mstrName;
    // Setting the view box also sets the bottom axis to exactly the box's current range.
    EXPECT_EQ(mobjHost.mobjChart.AxisRange(TChartAxisId::Bottom), (TChartRange{0.1, 100000.0}));
    // A current range whose minimum exceeds its maximum is refused with a TKVLError.
    EXPECT_THROW(mobjView.SetViewBox({10.0, 1.0}, {0.01, 1000.0}), TKVLError);
}

TEST_F(ChartViewTest, SeparateCurveRedrawsOnlyOnAChange)
{
    AddThree();
    QCheckBox lobjSeparate;
    mobjView.SetSeparateCheckBox(&lobjSeparate);
    // Refresh counts are measured from zero so only this test's redraws are seen.
    TStoredCurveClass::Counters().clear();
    // Setting the switch to false causes no refresh, so it was already false and an unchanged
    // value redraws nothing.
    mobjView.SetSeparateCurve(false);
    EXPECT_EQ(TStoredCurveClass::Counters()["Refresh"], 0);

    // Turning it on refreshes once per component, three in all, and ticks the check box.
    mobjView.SetSeparateCurve(true);
    EXPECT_EQ(TStoredCurveClass::Counters()["Refresh"], 3);
    EXPECT_TRUE(lobjSeparate.isChecked());
    // The check box writes the switch, which redraws once.
    lobjSeparate.setChecked(false);
    EXPECT_FALSE(mobjView.SeparateCurve());
    EXPECT_EQ(TStoredCurveClass::Counters()["Refresh"], 6);
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(ChartViewTest, RedrawSkipsComponentsWithoutAClassAndLegendToggles)
{
    AddThree();
    TKVLDataObject lobjParsed;
    // A component whose category "XYZ" has no curve class is added; RedrawCurves still refreshes
    // only the three devices.
    lobjParsed.Parse(QStringLiteral("{\"Data\": {\"Category\": \"XYZ\"}, \"Properties\": {}}"));
    mobjHost.Components().Add(lobjParsed.Data()->Clone());
    TStoredCurveClass::Counters().clear();
    mobjView.RedrawCurves();
    EXPECT_EQ(TStoredCurveClass::Counters()["Refresh"], 3);

    QAction lobjLegend;
    // Attaching the legend action checks it, matching curve labels that are visible by default;
    // each toggle flips both.
    mobjView.SetLegendAction(&lobjLegend);
    EXPECT_TRUE(lobjLegend.isChecked());
    mobjView.ToggleCurveLabels();
    EXPECT_FALSE(mobjView.VisibleCurveLabels());
    EXPECT_FALSE(lobjLegend.isChecked());
    mobjView.ToggleCurveLabels();
    EXPECT_TRUE(lobjLegend.isChecked());

    mobjHost.mobjPane.SelectItem(1);
    // Copying the selected item puts the string form of component 1 into the host's copied text.
    mobjView.CopySelectedData();
    EXPECT_EQ(mobjHost.mstrCopied, mobjHost.Component(1)->ToString());
}

TEST(ChartFitTest, FitToStudyTakesWholeDecadesAroundTheShownCurvesAndMarks)
{
    TChartScene lobjScene; // units are log10 of amperes and seconds
    // Adds one group with a single series through the given points; a hidden group must be ignored
    // by the fit.
    auto lfncCurve = [&](std::initializer_list<QPointF> aarrValues, bool ablnVisible = true) {
        TChartSeriesGroup* lobjGroup = lobjScene.AddGroup();
        lobjGroup->AddSeries()->SetValues(QList<QPointF>(aarrValues));
        lobjGroup->SetVisible(ablnVisible);
    };
    const TChartRange lrecViewA{0.001, 1000000.0};
    const TChartRange lrecViewS{0.01, 10000.0};
    // With no groups and no marks there is nothing to fit, so no range is returned.
    EXPECT_FALSE(FitStudyRange(lobjScene, {}, lrecViewA, lrecViewS).has_value())
        << "nothing drawn, nothing to fit";

    // This visible curve spans 35–800 A and 0.02–2000 s, so whole decades give 10–1000 A and
    // 0.01–10000 s.
    lfncCurve({{35.0, 2000.0}, {120.0, 40.0}, {800.0, 0.02}});
    lfncCurve({{0.002, 5000.0}, {0.003, 0.5}}, false); // hidden: left out
    lfncCurve({{5e7, 1.0}, {6e7, 2.0}});               // outside the view box: left out
    struct TCase
    {
        std::vector<double> marrMarks;
        TChartRange mrecAmperes;
    };
    // A mark at 17600 A raises the current maximum to the next decade, 1e5; a mark at 1e9 lies
    // beyond the 1e6 view box and is ignored.
    const TCase carrCases[] = {
        {{}, {10.0, 1000.0}},
        {{17600.0}, {10.0, 100000.0}}, // a fault-current mark widens the current range
        {{1e9}, {10.0, 1000.0}},       // one beyond the view box does not
    };
    for (const TCase& lrecCase : carrCases) {
        const std::optional<TChartFit> lrecFit =
            FitStudyRange(lobjScene, lrecCase.marrMarks, lrecViewA, lrecViewS);
        ASSERT_TRUE(lrecFit.has_value());
        EXPECT_DOUBLE_EQ(lrecFit->mrecAmperes.mdblMin, lrecCase.mrecAmperes.mdblMin);
        EXPECT_DOUBLE_EQ(lrecFit->mrecAmperes.mdblMax, lrecCase.mrecAmperes.mdblMax);
        EXPECT_DOUBLE_EQ(lrecFit->mrecSeconds.mdblMin, 0.01);
        EXPECT_DOUBLE_EQ(lrecFit->mrecSeconds.mdblMax, 10000.0);
    }
    // A curve on one decade's edge still gets a whole decade; the view box bounds the fit.
    TChartScene lobjEdge;
    // Both points sit exactly on 100 A and 1 s, yet the fit spans a whole decade above each:
    // 100–1000 A and 1–10 s. The current maximum equals the 1000 A box maximum.
    lobjEdge.AddGroup()->AddSeries()->SetValues({{100.0, 1.0}, {100.0, 1.0}});
    const std::optional<TChartFit> lrecEdge = FitStudyRange(lobjEdge, {}, {50.0, 1000.0}, lrecViewS);
    ASSERT_TRUE(lrecEdge.has_value());
    EXPECT_DOUBLE_EQ(lrecEdge->mrecAmperes.mdblMin, 100.0);
    EXPECT_DOUBLE_EQ(lrecEdge->mrecAmperes.mdblMax, 1000.0);
    EXPECT_DOUBLE_EQ(lrecEdge->mrecSeconds.mdblMin, 1.0);
    EXPECT_DOUBLE_EQ(lrecEdge->mrecSeconds.mdblMax, 10.0);
}

TEST(ChartAxisTextTest, TheCurrentAxisAndReadOutNameTheVoltage)
{
    TKVLFmxLang lobjLang;
    // Language files are read from the source tree, with English as both default and current
    // language.
    lobjLang.SetFolder(QStringLiteral(TSN_SOURCE_DIR "/resources/Languages"));
    lobjLang.SetDefaultLanguage(QStringLiteral("English"));
    lobjLang.SetLanguage(QStringLiteral("English"));
    EXPECT_EQ(CurrentAxisTitle(lobjLang, 6600), QStringLiteral("Current [A] at 6600 V"));
    // A base voltage of 0 leaves the voltage out of the title.
    EXPECT_EQ(CurrentAxisTitle(lobjLang, 0), QStringLiteral("Current [A]"))
        << "no base voltage, nothing to say";
    // The current is shown with three decimals followed by the voltage.
    EXPECT_EQ(CurrentAtVoltageText(lobjLang, 26.674, 6600), QStringLiteral("26.674A at 6600 V"));
    lobjLang.SetLanguage(QStringLiteral("Japanese"));
    // After switching to Japanese, the same title is built from that language's text.
    EXPECT_EQ(CurrentAxisTitle(lobjLang, 6600), QStringLiteral("電流 [A]（6600 V 換算）"));
}
