#pragma once

#include "chart/chart_scene.h"

#include <QImage>
#include <QMetaType>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// One mouse press (and, on release, its travel) as the chart saw it.
struct TChartMouseInfo
{
    Qt::MouseButton menmButton = Qt::LeftButton;
    Qt::MouseButtons msetButtons; // buttons down at the press (this one included)
    Qt::KeyboardModifiers msetModifiers;
    bool mblnDoubleClick = false; // the second press of a double click
    QPointF mrecPos{-1.0, -1.0};  // widget pixels at the press
    QPointF mrecMove{0.0, 0.0};   // travel from press to release
    bool mblnInPlot = false;
    QPointF mrecValue{1.0, 1.0}; // amperes and seconds at the press; (1, 1) outside the plot
    TChartHit mrecHit;           // what lay under the press
    bool mblnZoomed = false;     // the press ended in a zoom
    bool mblnScrolled = false;   // the press panned the chart
};

// The pointer over the chart, for the status bar read-out.
struct TChartHover
{
    QPointF mrecPos;
    bool mblnInPlot = false;
    QPointF mrecValue{0.0, 0.0}; // amperes and seconds under the pointer, valid inside the plot
    TChartHit mrecHit;
};

Q_DECLARE_METATYPE(TChartMouseInfo)
Q_DECLARE_METATYPE(TChartHover)

// The log-log time-current chart in the main window: a TChartScene drawn
// through a cached picture, with selection by click, hover read-out,
// rubber-band and wheel zoom with undo, and panning held inside the view box.
//
// Hover and hit-tests never redraw the picture: it is rendered only after the
// scene changed or the widget was resized, and the rubber band is painted over
// the cached picture.
class TChart : public QWidget
{
    Q_OBJECT

public:
    using TAllowScroll = std::function<bool(TChartAxisId, double adblMin, double adblMax)>;

    explicit TChart(QWidget* aobjParent = nullptr);
    ~TChart() override;

    TChartScene& Scene() { return mobjScene; }
    const TChartScene& Scene() const { return mobjScene; }

    // ---- series groups (forwarded to the scene) ----
    TChartSeriesGroup* AddGroup(const QString& astrTitle = QString())
    {
        return mobjScene.AddGroup(astrTitle);
    }
    void RemoveGroup(TChartSeriesGroup* aobjGroup) { mobjScene.RemoveGroup(aobjGroup); }
    void ClearGroups() { mobjScene.ClearGroups(); }

    // ---- ranges ----
    // The full extent of the chart in amperes and seconds: the axes are set to
    // it, the zoom is undone, and scrolling and zooming stay inside it.
    void SetViewBox(const TChartRange& arecAmperes, const TChartRange& arecSeconds);
    TChartRange ViewBox(TChartAxisId aenmAxis) const;
    TChartRange AxisRange(TChartAxisId aenmAxis) const { return mobjScene.AxisRange(aenmAxis); }
    // Sets one axis directly (no undo entry).
    void SetAxisRange(TChartAxisId aenmAxis, const TChartRange& arecRange);

    // ---- scrolling ----
    // Asked before each axis scrolls with the proposed new range; the default
    // allows exactly the ranges inside the view box.
    void SetAllowScroll(TAllowScroll aevtAllow) { mevtAllowScroll = std::move(aevtAllow); }
    bool AllowScroll(TChartAxisId aenmAxis, double adblMin, double adblMax) const;
    // Pans by a pointer travel in pixels (content follows the pointer). An axis
    // whose new range is refused moves to the edge of the view box instead, when
    // that is allowed. Returns true when an axis moved.
    bool ScrollBy(QPointF arecPixels);

    // ---- zoom ----
    bool ZoomEnabled() const { return mblnZoomEnabled; }
    void SetZoomEnabled(bool ablnEnabled) { mblnZoomEnabled = ablnEnabled; }
    // Zooms to a rectangle of widget pixels, widened to the plot's proportions
    // and held inside the view box; pushes an undo entry. False when the
    // rectangle is degenerate or lies outside the plot.
    bool ZoomToRect(const QRectF& arecPixels);
    // Zooms to the given ranges (clamped to the view box); pushes an undo entry.
    void ZoomTo(const TChartRange& arecAmperes, const TChartRange& arecSeconds);
    // Zooms about a widget pixel by a factor (> 1 zooms in), as the wheel does.
    void ZoomAt(QPointF arecPixel, double adblFactor, bool ablnNewUndoEntry = true);
    bool IsZoomed() const { return !marrZoomStack.empty(); }
    // Back to the ranges before the last zoom.
    void UndoZoom();
    // Back to the ranges before the first zoom (closing or renewing a document).
    void UndoAllZoom();

    // ---- geometry ----
    // The frame of the window's picture at its current size.
    const TChartFrame& Frame() const;
    QPointF PixelToValue(QPointF arecPixel) const { return Frame().PixelToValue(arecPixel); }
    QPointF ValueToPixel(QPointF arecValue) const { return Frame().ValueToPixel(arecValue); }
    bool InPlot(QPointF arecPixel) const;
    TChartHit HitTest(QPointF arecPixel) const
    {
        return mobjScene.HitTest(Frame(), arecPixel, mdblHitTolerance);
    }
    double HitTolerance() const { return mdblHitTolerance; }
    void SetHitTolerance(double adblPixels) { mdblHitTolerance = adblPixels; }

    // ---- display switches ----
    // Separate-curve mode: the curve engine computes each protection element
    // as its own curve instead of one combined curve. Changing it redraws the
    // curves; writing the current value does nothing.
    bool SeparateCurve() const { return mblnSeparateCurve; }
    void SetSeparateCurve(bool ablnSeparate);
    // Whether the after-draw pass labels the curves (the "Legend" menu item).
    bool VisibleCurveLabels() const { return mblnVisibleCurveLabels; }
    void SetVisibleCurveLabels(bool ablnVisible);
    // A boxed list of the visible groups over the plot (off by default).
    bool LegendVisible() const { return mobjScene.LegendVisible(); }
    void SetLegendVisible(bool ablnVisible) { mobjScene.SetLegendVisible(ablnVisible); }

    // ---- curve entry points ----
    // The handler recomputes every component's curves (the curve framework
    // installs it); RedrawCurves runs it and repaints.
    void SetRedrawCurvesHandler(std::function<void()> aevtHandler)
    {
        mevtRedrawCurves = std::move(aevtHandler);
    }
    void RedrawCurves();
    // Gives every group the colour the function returns for it; groups for
    // which it returns nothing keep theirs (curves with a colour of their own).
    void UpdateCurveColor(const std::function<std::optional<QColor>(const TChartSeriesGroup&)>& aevtColor);
    // Sets the pen width of every group's series from the function (the
    // selected item's curves stand out), and highlights the selected groups.
    void UpdateActiveSeries(const std::function<std::optional<double>(const TChartSeriesGroup&)>& aevtWidth,
                            const QList<TChartSeriesGroup*>& aarrSelected = {});

    // ---- drawing ----
    // Marks the cached picture stale and schedules a repaint.
    void Invalidate();
    void Render(QPainter& aobjPainter, const QRectF& arecTarget, double adblScale = 0.0) const
    {
        mobjScene.Render(aobjPainter, arecTarget, adblScale);
    }
    QImage RenderImage(const QSize& arecSize, double adblScale = 1.0) const
    {
        return mobjScene.RenderImage(arecSize, adblScale);
    }
    // How many times the window's picture was rendered (hover must not add).
    int RenderCount() const { return mintRenderCount; }

    // A left press in the plot that the function claims (a label lies under it) drags that thing
    // instead of starting a rubber band: the chart reports DragMoved while the button is held and
    // DragFinished on release, and the press still counts as a click.
    void SetDragClaim(std::function<bool(QPointF)> aevtClaim) { mevtDragClaim = std::move(aevtClaim); }

    // Abandons a rubber band or pan in progress (before a menu or dialog opens).
    void CancelMouseAction();

signals:
    void MousePressed(const TChartMouseInfo& arecInfo);
    void MouseReleased(const TChartMouseInfo& arecInfo);
    // A press and release of any button that ended in no zoom.
    void Clicked(const TChartMouseInfo& arecInfo);
    // A right press and release without zoom that moved under 3 pixels either
    // way: the context-menu request.
    void RightClicked(const TChartMouseInfo& arecInfo);
    // A left double click; the info is that of the first press (its hit).
    void DoubleClicked(const TChartMouseInfo& arecInfo);
    void HoverChanged(const TChartHover& arecHover);
    void MouseLeft();
    void Zoomed();
    void ZoomUndone();
    void UndoZoomAvailableChanged(bool ablnAvailable);
    void Scrolled();
    void SeparateCurveChanged(bool ablnSeparate);
    void VisibleCurveLabelsChanged(bool ablnVisible);
    // A claimed drag: from the press position to where the pointer is now, and on release.
    void DragMoved(QPointF arecFrom, QPointF arecTo);
    void DragFinished(QPointF arecFrom, QPointF arecTo);
    // After each new picture of the window, when the label list is fresh.
    void Painted();

protected:
    void paintEvent(QPaintEvent* aobjEvent) override;
    void resizeEvent(QResizeEvent* aobjEvent) override;
    void mousePressEvent(QMouseEvent* aobjEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* aobjEvent) override;
    void mouseMoveEvent(QMouseEvent* aobjEvent) override;
    void mouseReleaseEvent(QMouseEvent* aobjEvent) override;
    void wheelEvent(QWheelEvent* aobjEvent) override;
    void leaveEvent(QEvent* aobjEvent) override;

private:
    struct TZoomEntry
    {
        TChartRange mrecAmperes;
        TChartRange mrecSeconds;
    };
    enum class TDrag
    {
        None,
        RubberBand,
        Pan,
        Claimed
    };

    void SceneChanged();
    void PushZoom();
    void ApplyRanges(const TChartRange& arecAmperes, const TChartRange& arecSeconds);
    TChartRange ClampToViewBox(TChartAxisId aenmAxis, double adblLogMin, double adblLogMax) const;
    QRectF RubberRect() const;
    void UpdateRubberBand(const QRectF& arecOld);
    TChartHover MakeHover(QPointF arecPos) const;
    QPointF ValueAtTruncated(QPointF arecPos) const;
    void UpdateCursor(const TChartHit& arecHit);

    TChartScene mobjScene;
    TChartRange mrecViewA{0.001, 1000000.0};
    TChartRange mrecViewS{0.01, 10000.0};
    TAllowScroll mevtAllowScroll;
    std::function<void()> mevtRedrawCurves;
    std::function<bool(QPointF)> mevtDragClaim;
    std::vector<TZoomEntry> marrZoomStack;
    bool mblnZoomEnabled = true;
    bool mblnWheelZoomOpen = false; // consecutive wheel steps share one undo entry
    bool mblnSeparateCurve = false;
    bool mblnVisibleCurveLabels = true;
    double mdblHitTolerance = 4.0;

    // Picture cache.
    // An image rather than a pixmap: the renderer writes its bulk pixels straight into it.
    QImage mobjCache;
    bool mblnCacheStale = true;
    int mintRenderCount = 0;
    mutable TChartFrame mobjFrame;
    mutable quint64 mintFrameRevision = ~quint64(0);
    mutable QSize mrecFrameSize;

    // Mouse state of the current press.
    TChartMouseInfo mrecPress;
    TDrag menmDrag = TDrag::None;
    QPointF mrecDragLast;
    QPointF mrecDragNow;
    bool mblnPressing = false;
};
