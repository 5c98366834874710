/*
 * Implements the log-log chart widget's range handling, zoom with undo, panning held inside the
 * view box, cached painting and mouse dispatch. Every range change goes through
 * mobjScene.SetAxisRange, whose change handler (SceneChanged) marks the cached image stale and
 * schedules a repaint; paintEvent renders the scene again only when it is stale or its size
 * changed. A press picks one drag mode in menmDrag; moves then drive the rubber band, the claimed
 * drag or the pan, and the release turns a band into ZoomToRect, while the wheel goes to ZoomAt.
 * Each zoom pushes the ranges it replaces onto marrZoomStack, and UndoZoomAvailableChanged fires
 * only when the stack turns empty or non-empty. Frame() caches the layout per scene revision and
 * widget size, so hover and hit-tests reuse it without rendering.
 */
#include "chart/chart.h"

#include "foundation/errors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// A press that travels less than this either way is still a click.
constexpr double cdblClickSlop = 3.0;
// A rubber band shorter than this both ways is a click, not a zoom.
constexpr double cdblMinZoomDrag = 10.0;
// Zooming stops at a millionth of a decade: beyond that the maps lose precision.
constexpr double cdblMinLogSpan = 1e-6;
// One wheel notch zooms by this factor.
constexpr double cdblWheelFactor = 1.25;

// Drawn 2 px wide over the copied picture in paintEvent, never into the cache.
const QColor cclrRubberBand(0xC0, 0xC0, 0xC0); // silver

// A range's bounds as base-10 logarithms; zoom and pan work in these units, so equal pixel steps
// are equal ratios of amperes or seconds.
struct TLogRange
{
    double mdblMin;
    double mdblMax;
};

// Example: {0.01, 10000} becomes {-2, 4}, a span of six decades.
TLogRange ToLog(const TChartRange& arecRange)
{
    return {std::log10(arecRange.mdblMin), std::log10(arecRange.mdblMax)};
}

} // namespace

// The metatypes are registered so the signals carrying these structs also work across queued
// connections; mouse tracking delivers moves with no button down for the hover read-out; the
// opaque attribute tells Qt not to clear the widget before paintEvent.
TChart::TChart(QWidget* aobjParent) : QWidget(aobjParent)
{
    qRegisterMetaType<TChartMouseInfo>();
    qRegisterMetaType<TChartHover>();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    // Every scene change, whatever its bool argument, ends in SceneChanged.
    mobjScene.SetChangeHandler([this](bool) { SceneChanged(); });
    // The scene starts with the default view box as both axis and label ranges.
    mobjScene.SetAxisRange(TChartAxisId::Bottom, mrecViewA);
    mobjScene.SetAxisRange(TChartAxisId::Left, mrecViewS);
    mobjScene.SetLabelRange(TChartAxisId::Bottom, mrecViewA);
    mobjScene.SetLabelRange(TChartAxisId::Left, mrecViewS);
}

TChart::~TChart()
{
    // Cleared first so the scene cannot call the lambda capturing this while the widget is torn
    // down.
    mobjScene.SetChangeHandler(nullptr);
}

// ---- ranges ---------------------------------------------------------------------------

void TChart::SetViewBox(const TChartRange& arecAmperes, const TChartRange& arecSeconds)
{
    // Both ranges are checked before any member changes, so a throw leaves the chart as it was.
    if (!arecAmperes.IsValid() || !arecSeconds.IsValid())
        throw TKVLError(QStringLiteral("Invalid view box %1 A to %2 A, %3 s to %4 s.")
                            .arg(arecAmperes.mdblMin)
                            .arg(arecAmperes.mdblMax)
                            .arg(arecSeconds.mdblMin)
                            .arg(arecSeconds.mdblMax));
    mrecViewA = arecAmperes;
    mrecViewS = arecSeconds;
    // Read before the stack is cleared, so the signal fires only on a real change from zoomed to
    // not zoomed.
    const bool lblnWasZoomed = IsZoomed();
    marrZoomStack.clear();
    mblnWheelZoomOpen = false;
    mobjScene.SetLabelRange(TChartAxisId::Bottom, arecAmperes);
    mobjScene.SetLabelRange(TChartAxisId::Left, arecSeconds);
    ApplyRanges(arecAmperes, arecSeconds);
    if (lblnWasZoomed)
        emit UndoZoomAvailableChanged(false);
}

TChartRange TChart::ViewBox(TChartAxisId aenmAxis) const
{
    // Any axis other than Bottom gets the seconds range.
    return aenmAxis == TChartAxisId::Bottom ? mrecViewA : mrecViewS;
}

void TChart::SetAxisRange(TChartAxisId aenmAxis, const TChartRange& arecRange)
{
    mobjScene.SetAxisRange(aenmAxis, arecRange);
}

// Sets both axes without an undo entry; the zoom and undo paths push or pop entries themselves.
void TChart::ApplyRanges(const TChartRange& arecAmperes, const TChartRange& arecSeconds)
{
    mobjScene.SetAxisRange(TChartAxisId::Bottom, arecAmperes);
    mobjScene.SetAxisRange(TChartAxisId::Left, arecSeconds);
}

// Keeps the proposed span and slides it inside the view box. Example: view 0.01 to 10000 s is log
// -2 to 4; a proposal of -3 to 0 touches the lower edge and becomes {0.01, 10}; any span of 6
// decades or more returns the whole view box.
TChartRange TChart::ClampToViewBox(TChartAxisId aenmAxis, double adblLogMin, double adblLogMax) const
{
    const TChartRange lrecView = ViewBox(aenmAxis);
    const TLogRange lrecLog = ToLog(lrecView);
    const double ldblSpan = adblLogMax - adblLogMin;
    if (ldblSpan >= lrecLog.mdblMax - lrecLog.mdblMin)
        return lrecView;
    // Edges snap to the view box's own values, so the permission test (which
    // compares exactly) accepts a range that touches them.
    if (adblLogMin <= lrecLog.mdblMin)
        return {lrecView.mdblMin, std::pow(10.0, lrecLog.mdblMin + ldblSpan)};
    // Example: a proposal of 2 to 5 becomes {10^1, 10000} = {10, 10000}.
    if (adblLogMax >= lrecLog.mdblMax)
        return {std::pow(10.0, lrecLog.mdblMax - ldblSpan), lrecView.mdblMax};
    return {std::pow(10.0, adblLogMin), std::pow(10.0, adblLogMax)};
}

// ---- scrolling ---------------------------------------------------------------------------

bool TChart::AllowScroll(TChartAxisId aenmAxis, double adblMin, double adblMax) const
{
    // A custom handler replaces the default containment test entirely.
    if (mevtAllowScroll)
        return mevtAllowScroll(aenmAxis, adblMin, adblMax);
    return ViewBox(aenmAxis).Contains({adblMin, adblMax});
}

// Each axis shifts by pixels × span ÷ extent in log units. Example: 1 to 1000 A (3 decades) over
// 600 px, dragged 100 px right: shift = -0.5, so the range becomes about 0.316 to 316 A.
bool TChart::ScrollBy(QPointF arecPixels)
{
    const QRectF& lrecPlot = Frame().PlotRect();
    bool lblnMoved = false;
    for (TChartAxisId lenmAxis : {TChartAxisId::Bottom, TChartAxisId::Left}) {
        const bool lblnBottom = lenmAxis == TChartAxisId::Bottom;
        const double ldblPixels = lblnBottom ? arecPixels.x() : arecPixels.y();
        const double ldblExtent = lblnBottom ? lrecPlot.width() : lrecPlot.height();
        // No travel on this axis, or a collapsed plot that would divide by zero.
        if (ldblPixels == 0.0 || ldblExtent <= 0.0)
            continue;
        const TChartRange lrecNow = AxisRange(lenmAxis);
        const TLogRange lrecLog = ToLog(lrecNow);
        // Content follows the pointer: dragging right shows lower currents,
        // dragging down shows longer times.
        const double ldblShift =
            (lblnBottom ? -1.0 : 1.0) * ldblPixels * (lrecLog.mdblMax - lrecLog.mdblMin) / ldblExtent;
        TChartRange lrecNew{std::pow(10.0, lrecLog.mdblMin + ldblShift),
                            std::pow(10.0, lrecLog.mdblMax + ldblShift)};
        // A refused range falls back to the clamp; if the handler refuses that too, this axis
        // stays put while the other may still move.
        if (!AllowScroll(lenmAxis, lrecNew.mdblMin, lrecNew.mdblMax)) {
            lrecNew = ClampToViewBox(lenmAxis, lrecLog.mdblMin + ldblShift, lrecLog.mdblMax + ldblShift);
            if (!AllowScroll(lenmAxis, lrecNew.mdblMin, lrecNew.mdblMax))
                continue;
        }
        // A clamp at the edge recomputes the range through log and pow, which can
        // differ from the current one in the last bit: that is no movement.
        const TLogRange lrecNewLog = ToLog(lrecNew);
        const bool lblnSame = std::abs(lrecNewLog.mdblMin - lrecLog.mdblMin) < 1e-12 &&
                              std::abs(lrecNewLog.mdblMax - lrecLog.mdblMax) < 1e-12;
        if (lblnSame || !lrecNew.IsValid())
            continue;
        mobjScene.SetAxisRange(lenmAxis, lrecNew);
        lblnMoved = true;
    }
    // A pan ends any wheel-zoom run, so the next wheel notch opens a new undo entry.
    if (lblnMoved) {
        mblnWheelZoomOpen = false;
        emit Scrolled();
    }
    return lblnMoved;
}

// Zoomed back out to the whole view box: there is nothing left to undo, and the Undo Zoom button must
// not keep room from the plot. (The stack's type is the chart's own; the template spares naming it.)
template <class TZoomStack>
void ForgetZoomAtFullExtent(TChart& aobjChart, TZoomStack& aarrStack, bool& ablnWheelZoomOpen)
{
    // Exact comparison works because ClampToViewBox returns the view box itself or snaps its edges
    // to the view box's values.
    if (aarrStack.empty() ||
        aobjChart.AxisRange(TChartAxisId::Bottom) != aobjChart.ViewBox(TChartAxisId::Bottom) ||
        aobjChart.AxisRange(TChartAxisId::Left) != aobjChart.ViewBox(TChartAxisId::Left))
        return;
    aarrStack.clear();
    ablnWheelZoomOpen = false;
    emit aobjChart.UndoZoomAvailableChanged(false);
}

// ---- zoom --------------------------------------------------------------------------------

void TChart::PushZoom()
{
    // The entry holds the ranges before the coming change, which is what UndoZoom restores.
    const bool lblnWasZoomed = IsZoomed();
    marrZoomStack.push_back({AxisRange(TChartAxisId::Bottom), AxisRange(TChartAxisId::Left)});
    if (!lblnWasZoomed)
        emit UndoZoomAvailableChanged(true);
}

bool TChart::ZoomToRect(const QRectF& arecPixels)
{
    const QRectF& lrecPlot = Frame().PlotRect();
    // Parts of the band outside the plot are cut off first.
    QRectF lrecZoom = arecPixels.normalized().intersected(lrecPlot);
    // Only a band with neither width nor height is refused; a flat band still zooms, since the
    // aspect step below gives it height.
    if (lrecZoom.width() <= 0.0 && lrecZoom.height() <= 0.0)
        return false;
    // Keep the plot's proportions: widen the narrower side about the centre.
    const double ldblAspect = lrecPlot.width() / lrecPlot.height();
    const QPointF lrecCentre = lrecZoom.center();
    double ldblWidth = lrecZoom.width(), ldblHeight = lrecZoom.height();
    if (ldblHeight <= 0.0 || ldblWidth / ldblHeight > ldblAspect)
        ldblHeight = ldblWidth / ldblAspect;
    else
        ldblWidth = ldblHeight * ldblAspect;
    lrecZoom = QRectF(lrecCentre.x() - ldblWidth / 2, lrecCentre.y() - ldblHeight / 2, ldblWidth, ldblHeight);

    const TChartFrame& lobjFrame = Frame();
    // The bottom-left pixel gives the lower current and the shorter time, as pixel y grows
    // downward.
    const double ldblA0 = std::log10(lobjFrame.PixelToValue(lrecZoom.bottomLeft()).x());
    const double ldblA1 = std::log10(lobjFrame.PixelToValue(lrecZoom.topRight()).x());
    const double ldblS0 = std::log10(lobjFrame.PixelToValue(lrecZoom.bottomLeft()).y());
    const double ldblS1 = std::log10(lobjFrame.PixelToValue(lrecZoom.topRight()).y());
    // Written negated so a NaN span is refused as well as one under a millionth of a decade.
    if (!(ldblA1 - ldblA0 >= cdblMinLogSpan) || !(ldblS1 - ldblS0 >= cdblMinLogSpan))
        return false;
    ZoomTo({std::pow(10.0, ldblA0), std::pow(10.0, ldblA1)},
           {std::pow(10.0, ldblS0), std::pow(10.0, ldblS1)});
    return true;
}

void TChart::ZoomTo(const TChartRange& arecAmperes, const TChartRange& arecSeconds)
{
    // Invalid ranges are ignored silently, with no undo entry and no signal.
    if (!arecAmperes.IsValid() || !arecSeconds.IsValid())
        return;
    const TLogRange lrecA = ToLog(arecAmperes);
    const TLogRange lrecS = ToLog(arecSeconds);
    // Pushed before ApplyRanges so the entry holds the previous ranges.
    PushZoom();
    mblnWheelZoomOpen = false;
    ApplyRanges(ClampToViewBox(TChartAxisId::Bottom, lrecA.mdblMin, lrecA.mdblMax),
                ClampToViewBox(TChartAxisId::Left, lrecS.mdblMin, lrecS.mdblMax));
    // If clamping widened both axes to the whole view box, the entry just pushed is dropped again.
    ForgetZoomAtFullExtent(*this, marrZoomStack, mblnWheelZoomOpen);
    emit Zoomed();
}

void TChart::ZoomAt(QPointF arecPixel, double adblFactor, bool ablnNewUndoEntry)
{
    // The negated test also refuses NaN; a factor of 1 would change nothing.
    if (!(adblFactor > 0.0) || adblFactor == 1.0)
        return;
    const QPointF lrecValue = Frame().PixelToValue(arecPixel);
    // Distances from the centre shrink by the factor in log units, so the value under the pointer
    // stays put. Example: log 0 to 4, centre 1, factor 2 gives 0.5 to 2.5; factor 0.8 gives -0.25
    // to 4.75, which the clamp then pulls back.
    auto Scaled = [&](TChartAxisId aenmAxis, double adblCentre) {
        const TLogRange lrecLog = ToLog(AxisRange(aenmAxis));
        double ldblMin = adblCentre - (adblCentre - lrecLog.mdblMin) / adblFactor;
        double ldblMax = adblCentre + (lrecLog.mdblMax - adblCentre) / adblFactor;
        // Past the precision limit this axis keeps its range.
        if (ldblMax - ldblMin < cdblMinLogSpan)
            return AxisRange(aenmAxis);
        return ClampToViewBox(aenmAxis, ldblMin, ldblMax);
    };
    const TChartRange lrecA = Scaled(TChartAxisId::Bottom, std::log10(lrecValue.x()));
    const TChartRange lrecS = Scaled(TChartAxisId::Left, std::log10(lrecValue.y()));
    // Nothing moved (say, zooming out at full extent): no undo entry and no signal.
    if (lrecA == AxisRange(TChartAxisId::Bottom) && lrecS == AxisRange(TChartAxisId::Left))
        return;
    // Later notches of a wheel run share the first entry, but an empty stack always gets one so
    // there is something to undo.
    if (ablnNewUndoEntry || !IsZoomed())
        PushZoom();
    ApplyRanges(lrecA, lrecS);
    ForgetZoomAtFullExtent(*this, marrZoomStack, mblnWheelZoomOpen);
    emit Zoomed();
}

void TChart::UndoZoom()
{
    if (marrZoomStack.empty())
        return;
    // No clamp on restore: entries were recorded from ranges the chart actually showed.
    const TZoomEntry lrecEntry = marrZoomStack.back();
    marrZoomStack.pop_back();
    mblnWheelZoomOpen = false;
    ApplyRanges(lrecEntry.mrecAmperes, lrecEntry.mrecSeconds);
    emit ZoomUndone();
    if (marrZoomStack.empty())
        emit UndoZoomAvailableChanged(false);
}

void TChart::UndoAllZoom()
{
    if (marrZoomStack.empty())
        return;
    // The oldest entry is the range before the first zoom.
    const TZoomEntry lrecEntry = marrZoomStack.front();
    marrZoomStack.clear();
    mblnWheelZoomOpen = false;
    ApplyRanges(lrecEntry.mrecAmperes, lrecEntry.mrecSeconds);
    emit ZoomUndone();
    emit UndoZoomAvailableChanged(false);
}

// ---- geometry ------------------------------------------------------------------------------

const TChartFrame& TChart::Frame() const
{
    // Mutable members let this const accessor cache; the initial revision of all ones forces the
    // first layout. The arguments are those of the Render call in paintEvent.
    if (mintFrameRevision != mobjScene.Revision() || mrecFrameSize != size()) {
        mobjFrame = mobjScene.Layout(QRectF(rect()), 1.0, true);
        mintFrameRevision = mobjScene.Revision();
        mrecFrameSize = size();
    }
    return mobjFrame;
}

bool TChart::InPlot(QPointF arecPixel) const
{
    const QRectF& lrecPlot = Frame().PlotRect();
    // Edges count as inside the plot.
    return arecPixel.x() >= lrecPlot.left() && arecPixel.x() <= lrecPlot.right() &&
           arecPixel.y() >= lrecPlot.top() && arecPixel.y() <= lrecPlot.bottom();
}

QPointF TChart::ValueAtTruncated(QPointF arecPos) const
{
    // Read-outs use whole pixels, as the pointer reports them.
    return Frame().PixelToValue(QPointF(std::trunc(arecPos.x()), std::trunc(arecPos.y())));
}

TChartHover TChart::MakeHover(QPointF arecPos) const
{
    TChartHover lrecHover;
    lrecHover.mrecPos = arecPos;
    lrecHover.mblnInPlot = InPlot(arecPos);
    // Outside the plot mrecValue stays (0, 0); the hit test runs either way.
    if (lrecHover.mblnInPlot)
        lrecHover.mrecValue = ValueAtTruncated(arecPos);
    lrecHover.mrecHit = HitTest(arecPos);
    return lrecHover;
}

// ---- display switches and curve entry points -------------------------------------------------

void TChart::SetSeparateCurve(bool ablnSeparate)
{
    if (ablnSeparate == mblnSeparateCurve)
        return;
    mblnSeparateCurve = ablnSeparate;
    // The signal goes out before the handler recomputes the curves.
    emit SeparateCurveChanged(ablnSeparate);
    RedrawCurves();
}

void TChart::SetVisibleCurveLabels(bool ablnVisible)
{
    if (ablnVisible == mblnVisibleCurveLabels)
        return;
    mblnVisibleCurveLabels = ablnVisible;
    emit VisibleCurveLabelsChanged(ablnVisible);
    // Labels are drawn at paint time, so a repaint is enough and no curve is recomputed.
    Invalidate();
}

void TChart::RedrawCurves()
{
    // Without a handler this only repaints.
    if (mevtRedrawCurves)
        mevtRedrawCurves();
    Invalidate();
}

void TChart::UpdateCurveColor(const std::function<std::optional<QColor>(const TChartSeriesGroup&)>& aevtColor)
{
    for (qsizetype i = 0; i < mobjScene.GroupCount(); ++i) {
        TChartSeriesGroup* lobjGroup = mobjScene.Group(i);
        // The callback is called once per group, in the scene's order.
        if (const std::optional<QColor> lclrColor = aevtColor(*lobjGroup))
            lobjGroup->SetColor(*lclrColor);
    }
}

void TChart::UpdateActiveSeries(
    const std::function<std::optional<double>(const TChartSeriesGroup&)>& aevtWidth,
    const QList<TChartSeriesGroup*>& aarrSelected)
{
    for (qsizetype i = 0; i < mobjScene.GroupCount(); ++i) {
        TChartSeriesGroup* lobjGroup = mobjScene.Group(i);
        if (const std::optional<double> ldblWidth = aevtWidth(*lobjGroup))
            lobjGroup->SetWidth(*ldblWidth);
    }
    // Widths are set first, then the selected groups are highlighted.
    mobjScene.SetHighlightedGroups(aarrSelected);
}

// ---- painting -----------------------------------------------------------------------------

void TChart::SceneChanged()
{
    // Coalesces changes: while already stale, further changes need no new update call; paintEvent
    // clears the flag.
    if (mblnCacheStale)
        return;
    mblnCacheStale = true;
    update();
}

void TChart::Invalidate()
{
    // Unlike SceneChanged, always calls update.
    mblnCacheStale = true;
    update();
}

void TChart::paintEvent(QPaintEvent* aobjEvent)
{
    // The cache is sized in device pixels: a 400 × 300 widget at ratio 2 gets an 800 × 600 image.
    const qreal ldblRatio = devicePixelRatioF();
    const QSize lrecPixels = size() * ldblRatio;
    bool lblnRendered = false;
    if (mblnCacheStale || mobjCache.size() != lrecPixels || mobjCache.devicePixelRatio() != ldblRatio) {
        // Cleared first: a change made while rendering asks for another paint.
        mblnCacheStale = false;
        // The image is reallocated only when its pixel size changes; a ratio change alone reuses
        // it.
        if (mobjCache.size() != lrecPixels)
            mobjCache = QImage(lrecPixels, QImage::Format_ARGB32_Premultiplied);
        mobjCache.setDevicePixelRatio(ldblRatio);
        mobjCache.fill(Qt::white);
        QPainter lobjPainter(&mobjCache);
        try {
            mobjScene.Render(lobjPainter, QRectF(rect()), 1.0, true);
        } catch (const TKVLError& aobjError) {
            // A paint cannot show a dialog; the picture keeps what was drawn.
            qWarning("Chart paint stopped: %s", qUtf8Printable(aobjError.Message()));
        } catch (const std::exception& aobjError) {
            qWarning("Chart paint stopped: %s", aobjError.what());
        }
        // Counted even when rendering threw, since the cache was still redrawn.
        ++mintRenderCount;
        lblnRendered = true;
    }
    QPainter lobjPainter(this);
    const QRect lrecDirty = aobjEvent->rect();
    // Only the dirty rectangle is copied, its source scaled by the ratio into image pixels.
    lobjPainter.drawImage(
        QRectF(lrecDirty), mobjCache,
        QRectF(QPointF(lrecDirty.topLeft()) * ldblRatio, QSizeF(lrecDirty.size()) * ldblRatio));
    // The band is drawn over the copy, so dragging it never re-renders the scene.
    if (menmDrag == TDrag::RubberBand) {
        const QRectF lrecBand = RubberRect();
        if (!lrecBand.isEmpty()) {
            lobjPainter.setPen(QPen(cclrRubberBand, 2.0));
            lobjPainter.setBrush(Qt::NoBrush);
            lobjPainter.drawRect(lrecBand);
        }
    }
    // Painted means a new picture, not a plain copy from the cache.
    if (lblnRendered)
        emit Painted();
}

void TChart::resizeEvent(QResizeEvent* aobjEvent)
{
    QWidget::resizeEvent(aobjEvent);
    // No update call here; the size test in paintEvent also catches the change.
    mblnCacheStale = true;
}

// ---- mouse ------------------------------------------------------------------------------------

QRectF TChart::RubberRect() const
{
    // Empty until the pointer travels 3 px on an axis: travel (2, 2) gives no band, (5, 1) gives a
    // 5 × 1 one.
    const QPointF lrecTravel = mrecDragNow - mrecPress.mrecPos;
    if (std::abs(lrecTravel.x()) < cdblClickSlop && std::abs(lrecTravel.y()) < cdblClickSlop)
        return QRectF();
    return QRectF(mrecPress.mrecPos, mrecDragNow).normalized();
}

void TChart::UpdateRubberBand(const QRectF& arecOld)
{
    // Only the band's outline changes: repaint its old and new edges.
    const QRectF lrecNew = RubberRect();
    // Each band's bounding rectangle, grown 3 px for the 2 px pen, is repainted from the cache, so
    // the old outline disappears.
    for (const QRectF& lrecBand : {arecOld, lrecNew})
        if (!lrecBand.isEmpty())
            update(lrecBand.toAlignedRect().adjusted(-3, -3, 3, 3));
}

void TChart::UpdateCursor(const TChartHit& arecHit)
{
    switch (arecHit.menmPart) {
    case TChartPart::Series:
    case TChartPart::Title:
        setCursor(Qt::PointingHandCursor);
        break;
    case TChartPart::PlotArea:
        setCursor(Qt::CrossCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void TChart::mousePressEvent(QMouseEvent* aobjEvent)
{
    const QPointF lrecPos = aobjEvent->position();
    TChartMouseInfo lrecInfo;
    lrecInfo.menmButton = aobjEvent->button();
    lrecInfo.msetButtons = aobjEvent->buttons();
    lrecInfo.msetModifiers = aobjEvent->modifiers();
    lrecInfo.mrecPos = lrecPos;
    lrecInfo.mrecHit = HitTest(lrecPos);
    lrecInfo.mblnInPlot = InPlot(lrecPos);
    if (lrecInfo.mblnInPlot)
        lrecInfo.mrecValue = ValueAtTruncated(lrecPos);
    // The whole press record is replaced, which clears the zoomed, scrolled and double-click flags
    // of the previous press.
    mrecPress = lrecInfo;
    mblnPressing = true;
    mblnWheelZoomOpen = false;
    mrecDragLast = mrecDragNow = lrecPos;
    menmDrag = TDrag::None;
    // Order matters: a claim wins over the rubber band; the band needs zoom enabled and the plot;
    // the right button pans from anywhere; other buttons start no drag.
    if (lrecInfo.menmButton == Qt::LeftButton && lrecInfo.mblnInPlot && mevtDragClaim &&
        mevtDragClaim(lrecPos))
        menmDrag = TDrag::Claimed;
    else if (lrecInfo.menmButton == Qt::LeftButton && mblnZoomEnabled && lrecInfo.mblnInPlot)
        menmDrag = TDrag::RubberBand;
    else if (lrecInfo.menmButton == Qt::RightButton)
        menmDrag = TDrag::Pan;
    emit MousePressed(lrecInfo);
}

void TChart::mouseDoubleClickEvent(QMouseEvent* aobjEvent)
{
    // Non-left double clicks count as ordinary presses.
    if (aobjEvent->button() != Qt::LeftButton) {
        mousePressEvent(aobjEvent);
        return;
    }
    // The second press keeps what the first one found; only its buttons and
    // modifiers are new.
    mrecPress.menmButton = aobjEvent->button();
    mrecPress.msetButtons = aobjEvent->buttons();
    mrecPress.msetModifiers = aobjEvent->modifiers();
    mrecPress.mblnDoubleClick = true;
    mrecPress.mblnZoomed = false;
    mrecPress.mblnScrolled = false;
    mblnPressing = true;
    // No drag mode, so the second press of a double click cannot start a rubber band.
    menmDrag = TDrag::None;
    mrecDragLast = mrecDragNow = aobjEvent->position();
    emit MousePressed(mrecPress);
    emit DoubleClicked(mrecPress);
}

void TChart::mouseMoveEvent(QMouseEvent* aobjEvent)
{
    const QPointF lrecPos = aobjEvent->position();
    // Each drag mode only acts while its own button is still held.
    if (mblnPressing && menmDrag == TDrag::RubberBand && (aobjEvent->buttons() & Qt::LeftButton)) {
        const QRectF lrecOld = RubberRect();
        mrecDragNow = lrecPos;
        UpdateRubberBand(lrecOld);
    } else if (mblnPressing && menmDrag == TDrag::Claimed && (aobjEvent->buttons() & Qt::LeftButton)) {
        mrecDragNow = lrecPos;
        emit DragMoved(mrecPress.mrecPos, lrecPos);
    } else if (mblnPressing && menmDrag == TDrag::Pan && (aobjEvent->buttons() & Qt::RightButton)) {
        // Panning uses the travel since the last move, not since the press.
        if (ScrollBy(lrecPos - mrecDragLast))
            mrecPress.mblnScrolled = true;
        mrecDragLast = mrecDragNow = lrecPos;
    }
    const TChartHover lrecHover = MakeHover(lrecPos);
    // During a drag the cursor is left as it was at the press.
    if (menmDrag == TDrag::None)
        UpdateCursor(lrecHover.mrecHit);
    emit HoverChanged(lrecHover);
}

void TChart::mouseReleaseEvent(QMouseEvent* aobjEvent)
{
    // A release with no press recorded, or after a press handled elsewhere, is ignored.
    if (!mblnPressing)
        return;
    mblnPressing = false;
    TChartMouseInfo lrecInfo = mrecPress;
    lrecInfo.mrecMove = aobjEvent->position() - mrecPress.mrecPos;
    if (menmDrag == TDrag::RubberBand && aobjEvent->button() == Qt::LeftButton) {
        mrecDragNow = aobjEvent->position();
        const QRectF lrecBand = QRectF(mrecPress.mrecPos, mrecDragNow).normalized();
        const QRectF lrecOld = RubberRect();
        // Reset before the repaint so the band is not drawn again.
        menmDrag = TDrag::None;
        UpdateRubberBand(lrecOld);
        // Only a band whose longer side reaches 10 px zooms: 12 × 4 zooms (widened to the plot's
        // aspect), 8 × 8 counts as a click.
        if (std::max(lrecBand.width(), lrecBand.height()) >= cdblMinZoomDrag && ZoomToRect(lrecBand))
            lrecInfo.mblnZoomed = true;
    } else if (menmDrag == TDrag::Claimed && aobjEvent->button() == Qt::LeftButton) {
        menmDrag = TDrag::None;
        // A claimed drag under 3 px both ways ends without DragFinished.
        if (std::abs(lrecInfo.mrecMove.x()) >= cdblClickSlop ||
            std::abs(lrecInfo.mrecMove.y()) >= cdblClickSlop)
            emit DragFinished(mrecPress.mrecPos, aobjEvent->position());
    }
    menmDrag = TDrag::None;
    // Copied back so a double click that follows sees whether this press zoomed.
    mrecPress.mblnZoomed = lrecInfo.mblnZoomed;
    emit MouseReleased(lrecInfo);
    // A zoom or the second press of a double click is no click.
    if (lrecInfo.mblnZoomed || lrecInfo.mblnDoubleClick)
        return;
    emit Clicked(lrecInfo);
    // A pan of 3 px or more on either axis asks for no context menu.
    if (aobjEvent->button() == Qt::RightButton && std::abs(lrecInfo.mrecMove.x()) < cdblClickSlop &&
        std::abs(lrecInfo.mrecMove.y()) < cdblClickSlop)
        emit RightClicked(lrecInfo);
}

void TChart::wheelEvent(QWheelEvent* aobjEvent)
{
    const QPointF lrecPos = aobjEvent->position();
    const int lintDelta = aobjEvent->angleDelta().y();
    // Ignored events go on to the parent widget.
    if (!mblnZoomEnabled || lintDelta == 0 || !InPlot(lrecPos)) {
        aobjEvent->ignore();
        return;
    }
    // 120 units is one notch: up zooms in by 1.25, down by 1/1.25 = 0.8; a 60-unit step gives
    // about 1.118. Only the first notch of a run opens an undo entry.
    ZoomAt(lrecPos, std::pow(cdblWheelFactor, lintDelta / 120.0), !mblnWheelZoomOpen);
    mblnWheelZoomOpen = true;
    aobjEvent->accept();
}

void TChart::leaveEvent(QEvent* aobjEvent)
{
    QWidget::leaveEvent(aobjEvent);
    // During a drag the cursor is kept.
    if (menmDrag == TDrag::None)
        setCursor(Qt::ArrowCursor);
    emit MouseLeft();
}

void TChart::CancelMouseAction()
{
    // The band's area is repainted after the mode is reset, so its outline is erased.
    if (menmDrag == TDrag::RubberBand) {
        const QRectF lrecOld = RubberRect();
        menmDrag = TDrag::None;
        UpdateRubberBand(lrecOld);
    }
    // mblnPressing is left set, so the following release still sends MouseReleased and Clicked but
    // starts no zoom and no DragFinished.
    menmDrag = TDrag::None;
}
