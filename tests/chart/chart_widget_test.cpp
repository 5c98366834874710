/*
 * Drives a TChart widget with synthetic Qt mouse, wheel and leave events and with direct API
 * calls, then checks the signals it emits, its axis ranges and its render count. The fixture
 * builds a 900 x 600 chart with one group holding one red series, shows it and paints it once. It
 * then records each signal into lists and counters so that every test can compare what arrived.
 * Helper methods turn widget positions into press, move, release, drag and wheel events, and At
 * aims at values through the chart's current axes. The tests cover hover read-out, click
 * classification, rubber-band and wheel zoom with undo, view-box limits, scrolling and the
 * curve-styling entry points.
 */
#include "chart/chart.h"

#include "foundation/errors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Measures a range in decades, the way these tests measure both axes: for {0.001, 10000} it gives
// 4 - (-3) = 7.
double Span(const TChartRange& arecRange)
{
    return std::log10(arecRange.mdblMax) - std::log10(arecRange.mdblMin);
}

class ChartWidget : public ::testing::Test
{
protected:
    // Show, processEvents and repaint run before the connections, so layout and the first render
    // have already happened when a test starts, and nothing emitted during startup reaches the
    // recorded lists.
    void SetUp() override
    {
        mobjChart = std::make_unique<TChart>();
        mobjChart->resize(900, 600);
        mobjGroup = mobjChart->AddGroup(QStringLiteral("Feeder"));
        mobjSeries = mobjGroup->AddSeries(2);
        mobjSeries->SetColor(Qt::red);
        // The two points form a flat line at left-axis value 1 across three bottom-axis decades,
        // so At(30.0, 1.0) lands on the series.
        mobjSeries->SetValues({{1.0, 1.0}, {1000.0, 1.0}});
        mobjChart->show();
        QCoreApplication::processEvents();
        mobjChart->repaint();
        QObject::connect(mobjChart.get(), &TChart::MousePressed,
                         [this](const TChartMouseInfo& i) { marrPressed << i; });
        QObject::connect(mobjChart.get(), &TChart::Clicked,
                         [this](const TChartMouseInfo& i) { marrClicked << i; });
        QObject::connect(mobjChart.get(), &TChart::RightClicked,
                         [this](const TChartMouseInfo& i) { marrRightClicked << i; });
        QObject::connect(mobjChart.get(), &TChart::DoubleClicked,
                         [this](const TChartMouseInfo& i) { marrDoubleClicked << i; });
        QObject::connect(mobjChart.get(), &TChart::HoverChanged,
                         [this](const TChartHover& h) { marrHover << h; });
        QObject::connect(mobjChart.get(), &TChart::UndoZoomAvailableChanged,
                         [this](bool b) { marrUndoAvailable << b; });
        QObject::connect(mobjChart.get(), &TChart::Zoomed, [this] { ++mintZoomed; });
        QObject::connect(mobjChart.get(), &TChart::Scrolled, [this] { ++mintScrolled; });
    }

    // sendEvent delivers the event synchronously, so the chart's handlers and any signals they
    // emit have run before Send returns; the global position is derived from the local one so both
    // agree.
    void Send(QEvent::Type aenmType, QPointF arecPos, Qt::MouseButton aenmButton,
              Qt::MouseButtons asetButtons, Qt::KeyboardModifiers asetModifiers = Qt::NoModifier)
    {
        QMouseEvent lobjEvent(aenmType, arecPos, mobjChart->mapToGlobal(arecPos), aenmButton, asetButtons,
                              asetModifiers);
        QCoreApplication::sendEvent(mobjChart.get(), &lobjEvent);
    }
    // The pressed button is also passed as the held-buttons set, matching what a real press
    // reports.
    void Press(QPointF arecPos, Qt::MouseButton aenmButton = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, arecPos, aenmButton, aenmButton);
    }
    void Move(QPointF arecPos, Qt::MouseButtons asetButtons = Qt::NoButton)
    {
        Send(QEvent::MouseMove, arecPos, Qt::NoButton, asetButtons);
    }
    void Release(QPointF arecPos, Qt::MouseButton aenmButton = Qt::LeftButton)
    {
        // After a release no button is held, so the held-buttons set is empty.
        Send(QEvent::MouseButtonRelease, arecPos, aenmButton, Qt::NoButton);
    }
    // The midpoint move gives the chart at least one intermediate motion with the button held
    // before the final move and release at the end point.
    void Drag(QPointF arecFrom, QPointF arecTo, Qt::MouseButton aenmButton = Qt::LeftButton)
    {
        Press(arecFrom, aenmButton);
        Move((arecFrom + arecTo) / 2, aenmButton);
        Move(arecTo, aenmButton);
        Release(arecTo, aenmButton);
    }
    // The vertical angle delta carries the wheel amount, for example 120 or -1200, and the pixel
    // delta is left empty.
    void Wheel(QPointF arecPos, int aintDelta)
    {
        QWheelEvent lobjEvent(arecPos, mobjChart->mapToGlobal(arecPos), QPoint(), QPoint(0, aintDelta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(mobjChart.get(), &lobjEvent);
    }
    // A is the bottom-axis value and S the left-axis value, as the fixture's range checks pair
    // them; the pixel depends on the current zoom, so a point taken before zooming is a different
    // value afterwards.
    QPointF At(double adblA, double adblS) const { return mobjChart->ValueToPixel({adblA, adblS}); }
    // Used as a drag origin that lies inside the plot whatever the zoom.
    QPointF PlotCentre() const { return mobjChart->Frame().PlotRect().center(); }

    std::unique_ptr<TChart> mobjChart;
    TChartSeriesGroup* mobjGroup = nullptr;
    TChartSeries* mobjSeries = nullptr;
    // Each list holds one copy of the signal's payload per emission, in emission order.
    QList<TChartMouseInfo> marrPressed, marrClicked, marrRightClicked, marrDoubleClicked;
    QList<TChartHover> marrHover;
    // Tests compare the whole list, which shows how many times availability changed and in which
    // direction.
    QList<bool> marrUndoAvailable;
    int mintZoomed = 0;
    int mintScrolled = 0;
};

} // namespace

TEST_F(ChartWidget, HoverReadsOutWithoutRenderingAgain)
{
    const int lintRenders = mobjChart->RenderCount();
    ASSERT_GE(lintRenders, 1);
    // The fractional offset lets the read-out check below tell the whole pixel under the pointer
    // apart from the exact pointer position.
    const QPointF lrecOn = At(30.0, 1.0) + QPointF(0.6, 0.7);
    Move(lrecOn);
    ASSERT_EQ(marrHover.size(), 1);
    EXPECT_EQ(marrHover[0].mrecHit.menmPart, TChartPart::Series);
    EXPECT_EQ(marrHover[0].mrecHit.mobjSeries, mobjSeries);
    EXPECT_TRUE(marrHover[0].mblnInPlot);
    // The read-out is the value at the whole pixel under the pointer.
    const QPointF lrecWhole =
        mobjChart->PixelToValue(QPointF(std::trunc(lrecOn.x()), std::trunc(lrecOn.y())));
    EXPECT_DOUBLE_EQ(marrHover[0].mrecValue.x(), lrecWhole.x());
    EXPECT_DOUBLE_EQ(marrHover[0].mrecValue.y(), lrecWhole.y());
    EXPECT_EQ(mobjChart->cursor().shape(), Qt::PointingHandCursor);

    // A left-axis value of 100 is far off the line at 1 but still inside the plot, so the hit
    // falls back to the plot area.
    Move(At(30.0, 100.0));
    EXPECT_EQ(marrHover.last().mrecHit.menmPart, TChartPart::PlotArea);
    EXPECT_EQ(mobjChart->cursor().shape(), Qt::CrossCursor);
    // (3, 3) lies in the widget margin, outside the plot rectangle.
    Move(QPointF(3, 3));
    EXPECT_FALSE(marrHover.last().mblnInPlot);
    // Fifty hover moves across the plot; none of them may trigger a render.
    for (int i = 0; i < 50; ++i)
        Move(At(2.0 + i * 10, 1.0 + i));
    // A forced paint after all that hovering must leave the render count where it was before the
    // first move.
    mobjChart->repaint();
    EXPECT_EQ(mobjChart->RenderCount(), lintRenders) << "hover must not render the chart";

    // A change does render, once however many changes came before the paint.
    mobjSeries->SetColor(Qt::blue);
    // Colour and data both change before a single repaint, and the count rises by exactly one.
    mobjSeries->AddValue(2000.0, 0.5);
    mobjChart->repaint();
    EXPECT_EQ(mobjChart->RenderCount(), lintRenders + 1);
}

TEST_F(ChartWidget, ClicksReportWhatWasUnderThePress)
{
    const QPointF lrecOn = At(30.0, 1.0);
    Press(lrecOn);
    Release(lrecOn);
    ASSERT_EQ(marrPressed.size(), 1);
    EXPECT_EQ(marrPressed[0].mrecHit.mobjSeries, mobjSeries);
    EXPECT_TRUE(marrPressed[0].mblnInPlot);
    ASSERT_EQ(marrClicked.size(), 1);
    EXPECT_EQ(marrClicked[0].menmButton, Qt::LeftButton);
    // mrecMove is the offset from press to release, zero for a click in place.
    EXPECT_EQ(marrClicked[0].mrecMove, QPointF(0, 0));
    EXPECT_TRUE(marrRightClicked.isEmpty());

    // A small right click is a menu request; a right drag of 3 pixels is not.
    Press(lrecOn, Qt::RightButton);
    // A release 2 pixels away in each direction still counts as a right click.
    Release(lrecOn + QPointF(2, -2), Qt::RightButton);
    ASSERT_EQ(marrRightClicked.size(), 1);
    EXPECT_EQ(marrRightClicked[0].mrecHit.mobjSeries, mobjSeries);
    Press(lrecOn, Qt::RightButton);
    // A 3-pixel move with the right button held makes this a drag, so no RightClicked follows.
    Move(lrecOn + QPointF(3, 0), Qt::RightButton);
    Release(lrecOn + QPointF(3, 0), Qt::RightButton);
    EXPECT_EQ(marrRightClicked.size(), 1);
    // Clicked fired on every release so far: the left click, the small right click and the right
    // drag, so RightClicked comes in addition to Clicked.
    EXPECT_EQ(marrClicked.size(), 3);
    EXPECT_EQ(marrClicked.last().mrecMove, QPointF(3, 0));

    // Outside the plot the value is (1, 1).
    Press(QPointF(3, 3));
    EXPECT_FALSE(marrPressed.last().mblnInPlot);
    EXPECT_EQ(marrPressed.last().mrecValue, QPointF(1, 1));
    Release(QPointF(3, 3));
}

TEST_F(ChartWidget, DoubleClickKeepsWhatTheFirstPressFound)
{
    const QPointF lrecOn = At(30.0, 1.0);
    Press(lrecOn);
    Release(lrecOn);
    // The double-click event arrives 8 pixels below the first press; the checks below expect the
    // reported position and hit to be those of that first press.
    Send(QEvent::MouseButtonDblClick, lrecOn + QPointF(0, 8), Qt::LeftButton, Qt::LeftButton);
    Release(lrecOn + QPointF(0, 8));
    ASSERT_EQ(marrDoubleClicked.size(), 1);
    EXPECT_TRUE(marrDoubleClicked[0].mblnDoubleClick);
    EXPECT_EQ(marrDoubleClicked[0].mrecHit.mobjSeries, mobjSeries);
    EXPECT_EQ(marrDoubleClicked[0].mrecPos, lrecOn);
    EXPECT_EQ(marrClicked.size(), 1) << "the second release of a double click is no click";
}

TEST_F(ChartWidget, RubberBandZoomKeepsProportionsAndUndoes)
{
    const TChartRange lrecFullA = mobjChart->AxisRange(TChartAxisId::Bottom);
    const TChartRange lrecFullS = mobjChart->AxisRange(TChartAxisId::Left);
    const QPointF lrecCentre = PlotCentre();

    // A short drag is a click.
    Drag(lrecCentre, lrecCentre + QPointF(6, 4));
    EXPECT_EQ(mintZoomed, 0);
    EXPECT_EQ(marrClicked.size(), 1);

    // Dragging up-left zooms as well; a wide flat band is widened to the plot's shape.
    Drag(lrecCentre + QPointF(100, 10), lrecCentre - QPointF(100, 10));
    EXPECT_EQ(mintZoomed, 1);
    // The first zoom turns undo on, and the signal fires once with true.
    EXPECT_EQ(marrUndoAvailable, QList<bool>{true});
    EXPECT_EQ(marrClicked.size(), 1) << "a press that zoomed is no click";
    EXPECT_TRUE(mobjChart->IsZoomed());
    const TChartRange lrecA = mobjChart->AxisRange(TChartAxisId::Bottom);
    const TChartRange lrecS = mobjChart->AxisRange(TChartAxisId::Left);
    const double ldblFactor = Span(lrecA) / Span(lrecFullA);
    // Example: for a plot 800 pixels wide the bottom span shrinks to a quarter of its decades,
    // give or take 0.02.
    EXPECT_NEAR(ldblFactor, 200.0 / mobjChart->Frame().PlotRect().width(), 0.02);
    EXPECT_NEAR(Span(lrecS) / Span(lrecFullS), ldblFactor, 1e-6);

    // A second zoom adds a second undo entry; undo was already available, so no further signal
    // arrives.
    Drag(PlotCentre() - QPointF(50, 50), PlotCentre() + QPointF(50, 50));
    EXPECT_EQ(mintZoomed, 2);
    EXPECT_EQ(marrUndoAvailable.size(), 1);
    // Undo steps back one entry at a time and restores the earlier range exactly.
    mobjChart->UndoZoom();
    EXPECT_TRUE(mobjChart->IsZoomed());
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom), lrecA);
    mobjChart->UndoZoom();
    EXPECT_FALSE(mobjChart->IsZoomed());
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom), lrecFullA);
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Left), lrecFullS);
    EXPECT_EQ(marrUndoAvailable, (QList<bool>{true, false}));
    mobjChart->UndoZoom(); // nothing left: no signal
    EXPECT_EQ(marrUndoAvailable.size(), 2);
}

TEST_F(ChartWidget, ZoomStaysInsideTheViewBox)
{
    // Shifted back inside with its span kept; wider than the box: the whole box.
    mobjChart->ZoomTo({1e-6, 10.0}, {1.0, 1e5});
    const TChartRange lrecA = mobjChart->AxisRange(TChartAxisId::Bottom);
    const TChartRange lrecS = mobjChart->AxisRange(TChartAxisId::Left);
    EXPECT_EQ(lrecA.mdblMin, 0.001);
    EXPECT_NEAR(Span(lrecA), 7.0, 1e-9);
    EXPECT_EQ(lrecS.mdblMax, 10000.0);
    EXPECT_NEAR(Span(lrecS), 5.0, 1e-9);
    // Left span requested is 14 decades, wider than the view box, so the whole box {0.01, 10000}
    // is used.
    mobjChart->ZoomTo({1.0, 10.0}, {1e-5, 1e9});
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Left), (TChartRange{0.01, 10000.0}));
    // A band in the corner widened past the edge is pushed back inside.
    const QRectF& lrecPlot = mobjChart->Frame().PlotRect();
    // Starting from the full box, so the band below is measured against unzoomed axes.
    mobjChart->UndoAllZoom();
    // A 100 x 10 band at the plot's top-left corner, widened to the plot's shape, reaches past the
    // left and top edges.
    ASSERT_TRUE(mobjChart->ZoomToRect(QRectF(lrecPlot.topLeft(), QSizeF(100, 10))));
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom).mdblMin, 0.001);
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Left).mdblMax, 10000.0);
    // A rectangle wholly outside the plot is refused and returns false.
    EXPECT_FALSE(mobjChart->ZoomToRect(QRectF(-50, -50, 10, 10))) << "outside the plot";
}

TEST_F(ChartWidget, ScrollingIsHeldInsideTheViewBox)
{
    struct TCase
    {
        TChartAxisId menmAxis;
        double mdblMin, mdblMax;
        bool mblnAllowed;
    };
    // These cases imply a bottom box of 0.001 to 1e6 and a left box starting at 0.01; any range
    // reaching past either end is refused, even slightly (0.0009, 1.1e6, 0.009).
    const TCase larrCases[] = {
        {TChartAxisId::Bottom, 0.001, 1e6, true},   {TChartAxisId::Bottom, 0.01, 100, true},
        {TChartAxisId::Bottom, 0.0009, 100, false}, {TChartAxisId::Bottom, 1, 1.1e6, false},
        {TChartAxisId::Left, 0.01, 10, true},       {TChartAxisId::Left, 0.009, 10, false},
    };
    for (const TCase& lrecCase : larrCases)
        EXPECT_EQ(mobjChart->AllowScroll(lrecCase.menmAxis, lrecCase.mdblMin, lrecCase.mdblMax),
                  lrecCase.mblnAllowed)
            << lrecCase.mdblMin << " " << lrecCase.mdblMax;

    // At the full view box nothing can move.
    EXPECT_FALSE(mobjChart->ScrollBy(QPointF(40, 40)));

    // Two decades on each axis, starting at 1, so there is room to scroll in every direction.
    mobjChart->ZoomTo({1.0, 100.0}, {1.0, 100.0});
    // Decades of the bottom axis per pixel of plot width.
    const double ldblPerPixel =
        Span(mobjChart->AxisRange(TChartAxisId::Bottom)) / mobjChart->Frame().PlotRect().width();
    // Dragging right by 10 pixels shows currents 10 pixels' worth lower.
    EXPECT_TRUE(mobjChart->ScrollBy(QPointF(10, 0)));
    // The minimum started at 1 (log 0), so after 10 pixels its log is -10 times the decades per
    // pixel.
    EXPECT_NEAR(std::log10(mobjChart->AxisRange(TChartAxisId::Bottom).mdblMin), -10 * ldblPerPixel, 1e-9);
    // Far past the left edge: held at the edge with the span kept.
    EXPECT_TRUE(mobjChart->ScrollBy(QPointF(100000, 0)));
    // The huge move is clamped: the minimum stops at the box edge 0.001 and the span stays 2
    // decades.
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom).mdblMin, 0.001);
    EXPECT_NEAR(Span(mobjChart->AxisRange(TChartAxisId::Bottom)), 2.0, 1e-9);
    // Already at the edge, a further move right returns false.
    EXPECT_FALSE(mobjChart->ScrollBy(QPointF(5, 0)));

    // A permission hook that refuses keeps the axes where they are.
    mobjChart->SetAllowScroll([](TChartAxisId, double, double) { return false; });
    const TChartRange lrecBefore = mobjChart->AxisRange(TChartAxisId::Left);
    EXPECT_FALSE(mobjChart->ScrollBy(QPointF(0, -30)));
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Left), lrecBefore);
    // nullptr removes the hook so the right-button pan below can move the axes.
    mobjChart->SetAllowScroll(nullptr);

    // The right button pans, and a pan is no menu request.
    const int lintScrolled = mintScrolled;
    // A 60-pixel right-button drag to the left pans the view and still ends in a Clicked, marked
    // as scrolled, instead of a right click.
    Drag(PlotCentre(), PlotCentre() + QPointF(-60, 0), Qt::RightButton);
    EXPECT_GT(mintScrolled, lintScrolled);
    EXPECT_TRUE(marrRightClicked.isEmpty());
    ASSERT_FALSE(marrClicked.isEmpty());
    EXPECT_TRUE(marrClicked.last().mblnScrolled);
}

TEST_F(ChartWidget, WheelZoomsAboutThePointerWithOneUndoEntry)
{
    const QPointF lrecPoint = At(50.0, 3.0);
    const QPointF lrecValue = mobjChart->PixelToValue(lrecPoint);
    const TChartRange lrecFull = mobjChart->AxisRange(TChartAxisId::Bottom);
    // The deltas 120 and 240 make three steps in all, each shrinking the span by 1.25, so the span
    // divides by 1.25^3; the value under the pointer stays put.
    Wheel(lrecPoint, 120);
    Wheel(lrecPoint, 240);
    EXPECT_EQ(mintZoomed, 2);
    // Two wheel zooms emit Zoomed twice but turn undo on only once, so they share one undo entry.
    EXPECT_EQ(marrUndoAvailable, QList<bool>{true});
    EXPECT_NEAR(Span(mobjChart->AxisRange(TChartAxisId::Bottom)), Span(lrecFull) / std::pow(1.25, 3), 1e-9);
    const QPointF lrecStill = mobjChart->PixelToValue(lrecPoint);
    EXPECT_NEAR(lrecStill.x() / lrecValue.x(), 1.0, 1e-9);
    EXPECT_NEAR(lrecStill.y() / lrecValue.y(), 1.0, 1e-9);
    // Zooming out never passes the view box; back at the whole view box nothing is left to undo.
    Wheel(lrecPoint, -1200);
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom), lrecFull);
    EXPECT_FALSE(mobjChart->IsZoomed());
    EXPECT_EQ(marrUndoAvailable, (QList<bool>{true, false}));
    // Nothing is left to undo, so the range stays at the full box.
    mobjChart->UndoZoom();
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom), lrecFull);
}

TEST_F(ChartWidget, ViewBoxSetsTheAxesAndUndoesTheZoom)
{
    // A minimum above its maximum (10 > 1) is refused with TKVLError.
    EXPECT_THROW(mobjChart->SetViewBox({10.0, 1.0}, {0.01, 100.0}), TKVLError);
    mobjChart->ZoomTo({1.0, 100.0}, {1.0, 100.0});
    // Setting a view box drops the zoom, which turns undo off, and both axes take the new box.
    mobjChart->SetViewBox({0.1, 1e5}, {0.001, 1000.0});
    EXPECT_FALSE(mobjChart->IsZoomed());
    EXPECT_EQ(marrUndoAvailable, (QList<bool>{true, false}));
    EXPECT_EQ(mobjChart->AxisRange(TChartAxisId::Bottom), (TChartRange{0.1, 1e5}));
    EXPECT_EQ(mobjChart->ViewBox(TChartAxisId::Left), (TChartRange{0.001, 1000.0}));
}

TEST_F(ChartWidget, SwitchesAndCurveEntryPoints)
{
    int lintRedraws = 0;
    QList<bool> larrSeparate;
    // The handler counts redraw requests made by the switches below.
    mobjChart->SetRedrawCurvesHandler([&] { ++lintRedraws; });
    QObject::connect(mobjChart.get(), &TChart::SeparateCurveChanged, [&](bool b) { larrSeparate << b; });
    mobjChart->SetSeparateCurve(false); // already off: nothing happens
    EXPECT_EQ(lintRedraws, 0);
    mobjChart->SetSeparateCurve(true);
    // Setting the same value again neither redraws nor emits again.
    mobjChart->SetSeparateCurve(true);
    EXPECT_EQ(lintRedraws, 1);
    EXPECT_EQ(larrSeparate, QList<bool>{true});

    const int lintRenders = mobjChart->RenderCount();
    // Hiding the curve labels invalidates the render, so the next paint renders once more.
    mobjChart->SetVisibleCurveLabels(false);
    EXPECT_FALSE(mobjChart->VisibleCurveLabels());
    mobjChart->repaint();
    EXPECT_EQ(mobjChart->RenderCount(), lintRenders + 1) << "the label pass must run again";

    // Groups with a colour of their own keep it.
    TChartSeriesGroup* lobjOwn = mobjChart->AddGroup(QStringLiteral("own colour"));
    lobjOwn->SetData(QStringLiteral("own"));
    lobjOwn->AddSeries()->SetColor(Qt::magenta);
    // Returning nullopt leaves a group's colour alone; every other group's series take dark green.
    mobjChart->UpdateCurveColor([](const TChartSeriesGroup& aobjGroup) -> std::optional<QColor> {
        if (aobjGroup.Data().toString() == QLatin1String("own"))
            return std::nullopt;
        return QColor(Qt::darkGreen);
    });
    EXPECT_EQ(mobjSeries->Color(), QColor(Qt::darkGreen));
    EXPECT_EQ(lobjOwn->Series(0)->Color(), QColor(Qt::magenta));

    // The selected group stands out: wide and highlighted; the rest at their own width.
    mobjChart->UpdateActiveSeries(
        [&](const TChartSeriesGroup& aobjGroup) -> std::optional<double> {
            return &aobjGroup == lobjOwn ? 5.0 : 2.0;
        },
        {lobjOwn});
    EXPECT_EQ(lobjOwn->Series(0)->Width(), 5.0);
    EXPECT_EQ(mobjSeries->Width(), 2.0);
    EXPECT_TRUE(lobjOwn->Highlighted());
    EXPECT_FALSE(mobjGroup->Highlighted());

    bool lblnLeft = false;
    QObject::connect(mobjChart.get(), &TChart::MouseLeft, [&] { lblnLeft = true; });
    // A leave event sent to the widget emits MouseLeft.
    QEvent lobjLeave(QEvent::Leave);
    QCoreApplication::sendEvent(mobjChart.get(), &lobjLeave);
    EXPECT_TRUE(lblnLeft);
}
