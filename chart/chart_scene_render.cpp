// The scene's rendering: the frame, grid, axes, title, accuracy-band fills, series and legend, drawn
// through QPainter or straight into a 32-bit image's pixels, with the plot split between two threads.

#include "chart/chart_scene.h"

#include "chart/chart_scene_parts.h"

#include "chart/chart_geometry.h"
#include "chart/chart_raster.h"
#include "foundation/errors.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>


using namespace ChartScenePrivate;

// ---- rendering -----------------------------------------------------------------------

TChartFrame TChartScene::Render(QPainter& aobjPainter, const QRectF& arecTarget, double adblScale,
                                bool ablnScreen) const
{
    // Any value not above zero, NaN included, takes the scale from the device's resolution: a 600
    // dpi printer gives 600 / 96 = 6.25 device units per logical pixel.
    if (!(adblScale > 0.0))
        adblScale = DeviceScale(aobjPainter.device());
    // A clip of the caller's is honoured by QPainter only.
    const bool lblnCallerClip = aobjPainter.hasClipping();
    // Saves the caller's painter state and restores the transform, clip, hints, pen and font on
    // every way out, a throwing hook included.
    TPainterGuard lobjGuard(aobjPainter);
    // Translate first, then scale: the target's corner stays in the caller's units, and everything
    // after is drawn in logical pixels.
    aobjPainter.translate(arecTarget.topLeft());
    aobjPainter.scale(adblScale, adblScale);
    const TChartFrame lobjFrame = Layout(arecTarget, adblScale, ablnScreen);
    // The raster writes pixels directly and would ignore a clip set by the caller, so with such a
    // clip everything goes through QPainter.
    std::optional<TChartRaster> lobjRaster;
    if (!lblnCallerClip)
        lobjRaster = TChartRaster::For(aobjPainter);
    // Stays null when For finds no device it can write; every drawing step then falls back to
    // QPainter.
    TChartRaster* lobjFast = lobjRaster ? &*lobjRaster : nullptr;
    // Keeps the raster's direct writes inside the plot, as the painter's clip does for the
    // QPainter path.
    if (lobjFast)
        lobjFast->SetClip(lobjFrame.PlotRect());

    // Grid and frame lines are snapped to pixel centres and drawn without antialiasing so they
    // stay one pixel wide; text is still smoothed.
    aobjPainter.setRenderHint(QPainter::Antialiasing, false);
    aobjPainter.setRenderHint(QPainter::TextAntialiasing, true);
    aobjPainter.fillRect(lobjFrame.mrecTarget, Qt::white);
    // The grid goes first, so the frame, ticks and labels of DrawAxes lie over its edges.
    DrawGrid(aobjPainter, lobjFrame, lobjFast);
    DrawAxes(aobjPainter, lobjFrame);
    DrawTitle(aobjPainter, lobjFrame);
    // The two-thread path needs a writable raster and returns false when it does not apply. The
    // plot is then drawn here once, clipped to the plot.
    if (!lobjFast || !DrawPlotInBands(aobjPainter, lobjFrame)) {
        // The clip lives only in this scope, so the legend and the after-draw hook are drawn
        // unclipped.
        TPainterGuard lobjClip(aobjPainter);
        aobjPainter.setClipRect(lobjFrame.PlotRect());
        DrawPlot(aobjPainter, lobjFrame, lobjFast, mobjScratch);
    }
    // The legend comes after the plot, so it covers the series lines under it.
    DrawLegend(aobjPainter, lobjFrame);
    if (mevtAfterDraw) {
        // A hook's changes to pen, clip or transform end with this guard.
        TPainterGuard lobjHook(aobjPainter);
        mevtAfterDraw(aobjPainter, lobjFrame);
    }
    // Callers keep this frame to hit-test against the same geometry that was drawn.
    return lobjFrame;
}

QImage TChartScene::RenderImage(const QSize& arecSize, double adblScale) const
{
    // Premultiplied ARGB32 is a 32-bit format, which lets Render's raster and the two-thread path
    // write straight into the pixels.
    QImage lobjImage(arecSize, QImage::Format_ARGB32_Premultiplied);
    lobjImage.fill(Qt::white);
    // An empty size gives a null image, which cannot be painted on; it is returned as it is.
    if (lobjImage.isNull())
        return lobjImage;
    QPainter lobjPainter(&lobjImage);
    // The target covers the whole image, and adblScale passes through, so 0 derives the scale from
    // the image's resolution.
    Render(lobjPainter, QRectF(QPointF(0, 0), QSizeF(arecSize)), adblScale);
    return lobjImage;
}

void TChartScene::DrawPlot(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                           TScratch& aobjScratch) const
{
    // Only fills and series follow the antialiasing setting; the grid and axes were drawn with it
    // off.
    aobjPainter.setRenderHint(QPainter::Antialiasing, mblnAntialiased);
    // Fills first, then the hook, then the lines: band areas lie under every series line.
    DrawFills(aobjPainter, aobjFrame, aobjRaster, aobjScratch);
    if (mevtBeforeSeries) {
        // The guard keeps the hook's painter changes away from the series drawn next.
        TPainterGuard lobjHook(aobjPainter);
        mevtBeforeSeries(aobjPainter, aobjFrame);
    }
    DrawSeries(aobjPainter, aobjFrame, aobjRaster, aobjScratch);
}

bool TChartScene::DrawPlotInBands(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    // A hook is the caller's code: it runs once, on the caller's thread.
    if (!mblnParallel || mevtBeforeSeries || std::thread::hardware_concurrency() < 2)
        return false;
    // Only a QImage lets both threads write into memory of their own; a widget, printer or PDF is
    // drawn on one thread.
    QPaintDevice* lobjDevice = aobjPainter.device();
    if (!lobjDevice || lobjDevice->devType() != QInternal::Image)
        return false;
    auto* lobjImage = static_cast<QImage*>(lobjDevice);
    // Includes Render's translate and scale, so each half maps frame coordinates to image pixels
    // exactly as the main painter does.
    const QTransform lobjTransform = aobjPainter.deviceTransform();
    // The plot in image pixels, grown to whole pixels and cut to the image: at scale 2 with no
    // offset, a logical plot at (60, 30) of 400 by 300 becomes (120, 60) of 800 by 600.
    const QRect lrecPlot = lobjTransform.mapRect(aobjFrame.PlotRect()).toAlignedRect().intersected(lobjImage->rect());
    // Small pictures are not worth a thread.
    if (lrecPlot.height() < 128 || lrecPlot.width() < 64)
        return false;
    // Both halves read the series' cached bounds: fill the caches before they start.
    for (const auto& lobjGroup : marrGroups)
        for (qsizetype i = 0; i < lobjGroup->Count(); ++i)
            lobjGroup->Series(i)->Bounds();

    // Each half paints through an image of its own rows over the same pixels, so the two never touch
    // the same memory, and QPainter's fallbacks (translucent lines, the selection halo) work in both.
    const int lintSplit = lrecPlot.top() + lrecPlot.height() / 2;
    // Draws the plot into rows aintFirst up to aintEnd (end excluded). With the plot above, the
    // split is 360: this thread takes rows 60 to 359, the worker 360 to 659.
    auto DrawRows = [&](int aintFirst, int aintEnd, TScratch& aobjScratch) {
        // The painter already holds the image's only copy of its pixels: reading the pointer without
        // detaching writes where it paints.
        auto* larrBits = const_cast<uchar*>(lobjImage->constBits());
        // This QImage only points into the big image's buffer, at its first row and with the same
        // stride; it owns nothing and stays valid only while the big image's pixels do.
        QImage lobjRows(larrBits + qsizetype(aintFirst) * lobjImage->bytesPerLine(), lobjImage->width(),
                        aintEnd - aintFirst, lobjImage->bytesPerLine(), lobjImage->format());
        QPainter lobjPainter(&lobjRows);
        // Moves the picture up by aintFirst rows, so a point at image row 400 lands on row 40 of
        // the lower half's view.
        lobjPainter.setTransform(lobjTransform * QTransform::fromTranslate(0, -aintFirst));
        // Set after the transform, so the clip is in logical coordinates; rows outside the view
        // fall off the image anyway.
        lobjPainter.setClipRect(aobjFrame.PlotRect());
        // Each half gets its own raster from its own painter, so the two share no drawing state.
        std::optional<TChartRaster> lobjRaster = TChartRaster::For(lobjPainter);
        if (lobjRaster)
            lobjRaster->SetClip(aobjFrame.PlotRect());
        // The before-series hook is null here (checked above), so no caller code runs on the
        // worker; each thread has its own scratch buffers.
        DrawPlot(lobjPainter, aobjFrame, lobjRaster ? &*lobjRaster : nullptr, aobjScratch);
    };
    // Created on the first parallel paint and kept across paints; mutable so the const renderer
    // can hold it.
    if (!mobjWorker)
        mobjWorker = std::make_unique<TWorker>();
    // The job holds this frame's locals by reference; both paths below wait for it before they
    // leave, which keeps them alive.
    mobjWorker->Start([&] { DrawRows(lintSplit, lrecPlot.bottom() + 1, mobjBandScratch); });
    try {
        DrawRows(lrecPlot.top(), lintSplit, mobjScratch);
    } catch (...) {
        // If the worker failed as well, Wait raises the worker's error, and that error replaces
        // this one.
        mobjWorker->Wait(); // the other half uses this frame's data
        throw;
    }
    // A failure on the worker is raised here, on the painting thread.
    mobjWorker->Wait();
    // Tells Render that the plot is fully drawn.
    return true;
}

void TChartScene::DrawGrid(QPainter& aobjPainter, const TChartFrame& aobjFrame,
                           TChartRaster* aobjRaster) const
{
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    const double ldblScale = aobjFrame.mdblScale;
    QVarLengthArray<QLineF, 128> larrMinor, larrMajor;
    // Vertical grid lines come from the bottom axis ticks; major ticks get solid lines, minor ones
    // dotted.
    for (const TChartTick& lrecTick : ChartLogTicks(mrecBottom)) {
        const double ldblX = aobjFrame.AtoPixel(lrecTick.mdblValue);
        // Half a pixel of slack keeps a tick that sits on a plot edge from being dropped by
        // rounding.
        if (!NearlyInside(ldblX, lrecPlot.left(), lrecPlot.right()))
            continue;
        // Capped at right − 0.5 so the last line stays inside the plot, then snapped. With right
        // 500, a tick at 500.3 becomes 499.5; at scale 1, 100.7 becomes 100.5.
        const double ldblSnapped = Snap(std::min(ldblX, lrecPlot.right() - 0.5), ldblScale);
        (lrecTick.mblnMajor ? larrMajor : larrMinor)
            .append(QLineF(ldblSnapped, lrecPlot.top(), ldblSnapped, lrecPlot.bottom()));
    }
    // The same for horizontal lines from the left axis ticks, using vertical pixel positions.
    for (const TChartTick& lrecTick : ChartLogTicks(mrecLeft)) {
        const double ldblY = aobjFrame.StoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblY, lrecPlot.top(), lrecPlot.bottom()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblY, lrecPlot.bottom() - 0.5), ldblScale);
        (lrecTick.mblnMajor ? larrMajor : larrMinor)
            .append(QLineF(lrecPlot.left(), ldblSnapped, lrecPlot.right(), ldblSnapped));
    }
    if (aobjRaster) {
        for (const QLineF& lobjLine : larrMinor) {
            const QPointF larrEnds[2] = {lobjLine.p1(), lobjLine.p2()};
            // Width 0 is a cosmetic one-pixel line; the raster draws the dots straight into the
            // pixels.
            aobjRaster->DrawPolyline(larrEnds, 2, cclrMinorGrid, 0.0, Qt::DotLine);
        }
    } else {
        // The flat cap keeps the dotted lines from reaching past the plot's edges.
        aobjPainter.setPen(QPen(cclrMinorGrid, 1.0, Qt::DotLine, Qt::FlatCap));
        aobjPainter.drawLines(larrMinor.constData(), static_cast<int>(larrMinor.size()));
    }
    // Major lines always go through QPainter, after the minor ones, so they cover them where the
    // two cross.
    aobjPainter.setPen(QPen(cclrGrid, 1.0, Qt::SolidLine, Qt::FlatCap));
    aobjPainter.drawLines(larrMajor.constData(), static_cast<int>(larrMajor.size()));
}

void TChartScene::DrawAxes(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    const double ldblScale = aobjFrame.mdblScale;
    // Each tick list is built once and used for both the tick marks and the labels.
    const auto larrBottom = ChartLogTicks(mrecBottom);
    const auto larrLeft = ChartLogTicks(mrecLeft);
    // Sized for the label range, so the title offsets below stay put while zooming inside it.
    const TChartAxisExtents lrecExtents = AxisExtents();
    const QFontMetricsF lobjMetrics(mfntLabel);

    // The plot's frame and the outer ticks.
    const QRectF lrecFrame(Snap(lrecPlot.left(), ldblScale), Snap(lrecPlot.top(), ldblScale),
                           std::round(lrecPlot.width()) - 1, std::round(lrecPlot.height()) - 1);
    QVarLengthArray<QLineF, 128> larrTicks;
    // Bottom ticks hang below the plot, 5 logical pixels long for a decade and 3 for a minor tick,
    // snapped like the grid.
    for (const TChartTick& lrecTick : larrBottom) {
        const double ldblX = aobjFrame.AtoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblX, lrecPlot.left(), lrecPlot.right()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblX, lrecPlot.right() - 0.5), ldblScale);
        const double ldblLength = lrecTick.mblnMajor ? cdblMajorTick : cdblMinorTick;
        larrTicks.append(QLineF(ldblSnapped, lrecPlot.bottom(), ldblSnapped, lrecPlot.bottom() + ldblLength));
    }
    // Left ticks stick out to the left of the plot by the same lengths.
    for (const TChartTick& lrecTick : larrLeft) {
        const double ldblY = aobjFrame.StoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblY, lrecPlot.top(), lrecPlot.bottom()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblY, lrecPlot.bottom() - 0.5), ldblScale);
        const double ldblLength = lrecTick.mblnMajor ? cdblMajorTick : cdblMinorTick;
        larrTicks.append(QLineF(lrecPlot.left() - ldblLength, ldblSnapped, lrecPlot.left(), ldblSnapped));
    }
    aobjPainter.setPen(QPen(cclrGrid, 1.0, Qt::SolidLine, Qt::FlatCap));
    // No brush, so drawing the frame rectangle does not paint over the grid.
    aobjPainter.setBrush(Qt::NoBrush);
    aobjPainter.drawRect(lrecFrame);
    aobjPainter.drawLines(larrTicks.constData(), static_cast<int>(larrTicks.size()));

    // Left labels: right-aligned in rounded boxes centred on their ticks.
    aobjPainter.setFont(mfntLabel);
    // Rounded boxes and turned text need smoothing; it is switched off again at the end.
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    // All label boxes end at the same x, past a full major tick and the gap: with the plot's left
    // at 80 that is 80 − 5 − 3 = 72.
    const double ldblBoxRight = lrecPlot.left() - cdblMajorTick - cdblLabelGap;
    for (const TChartTick& lrecTick : larrLeft) {
        // Only labelled ticks get boxes, while MeasureAxes sized the space for every tick of the
        // range.
        if (!lrecTick.mblnLabelled)
            continue;
        const double ldblY = aobjFrame.StoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblY, lrecPlot.top(), lrecPlot.bottom()))
            continue;
        const QString lstrText = LeftLabelText(lrecTick.mdblValue);
        // The text's advance plus 5 on the left and 3 on the right, matching the padding
        // MeasureAxes allowed for.
        const double ldblWidth = lobjMetrics.horizontalAdvance(lstrText) + cdblLabelPadL + cdblLabelPadR;
        // Centred on the tick. The height is the font height plus 1 above and 1 below, shared by
        // every box.
        const QRectF lrecBox(ldblBoxRight - ldblWidth, ldblY - lrecExtents.mdblLabelHeight / 2, ldblWidth,
                             lrecExtents.mdblLabelHeight);
        aobjPainter.setPen(QPen(cclrLabelFrame, 1.0));
        aobjPainter.setBrush(Qt::white);
        // Inset by half a pixel so the one-pixel frame lies inside the box; the corners have a
        // radius of 3.
        aobjPainter.drawRoundedRect(lrecBox.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
        aobjPainter.setPen(Qt::black);
        // Right-aligned inside the padding; the trailing blank from LeftLabelText keeps the digits
        // off the frame.
        aobjPainter.drawText(lrecBox.adjusted(cdblLabelPadL, 0, -cdblLabelPadR, 0),
                             Qt::AlignRight | Qt::AlignVCenter, lstrText);
    }
    aobjPainter.setBrush(Qt::NoBrush);

    // Bottom labels: turned a quarter left, reading upwards, ending at the tick.
    const double ldblCentre = (lobjMetrics.ascent() - lobjMetrics.descent()) / 2;
    for (const TChartTick& lrecTick : larrBottom) {
        if (!lrecTick.mblnLabelled)
            continue;
        const double ldblX = aobjFrame.AtoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblX, lrecPlot.left(), lrecPlot.right()))
            continue;
        const QString lstrText = FormatChartValue(lrecTick.mdblValue);
        // Restores the transform after each label, so the turns do not add up.
        TPainterGuard lobjTurn(aobjPainter);
        // The origin sits at the tick's x, below a full major tick and the gap.
        aobjPainter.translate(ldblX, lrecPlot.bottom() + cdblMajorTick + cdblLabelGap);
        // A negative angle turns the x axis to point up the screen, so the text reads upward.
        aobjPainter.rotate(-90.0);
        // Starting at minus the text's advance makes each label end at the origin, so labels of
        // any length hang downward from their ticks.
        aobjPainter.drawText(QPointF(-lobjMetrics.horizontalAdvance(lstrText), ldblCentre), lstrText);
    }

    // Axis titles.
    aobjPainter.setFont(mfntAxisTitle);
    if (!mstrBottomTitle.isEmpty()) {
        // Below the longest possible bottom label and the title gap; this uses the measured
        // extents, not the labels on show, so the title does not jump when labels change.
        const double ldblTop = lrecPlot.bottom() + cdblMajorTick + cdblLabelGap +
                               lrecExtents.mdblBottomLabelLength + cdblTitleGap;
        // The height comes from the laid-out line, so text drawn in a fallback font is not cut
        // off.
        aobjPainter.drawText(QRectF(lrecPlot.left(), ldblTop, lrecPlot.width(),
                                    TextLineHeight(mfntAxisTitle, mstrBottomTitle)),
                             Qt::AlignHCenter | Qt::AlignTop, mstrBottomTitle);
    }
    if (!mstrLeftTitle.isEmpty()) {
        TPainterGuard lobjTurn(aobjPainter);
        // After the turn, the rectangle's top edge lies on the left margin, and the rectangle runs
        // along the plot centred on its middle.
        aobjPainter.translate(cdblMarginLeft, lrecPlot.center().y());
        aobjPainter.rotate(-90.0);
        aobjPainter.drawText(QRectF(-lrecPlot.height() / 2, 0, lrecPlot.height(),
                                    TextLineHeight(mfntAxisTitle, mstrLeftTitle)),
                             Qt::AlignHCenter | Qt::AlignTop, mstrLeftTitle);
    }
    // Leaves antialiasing off, as Render set it for the flat lines that follow.
    aobjPainter.setRenderHint(QPainter::Antialiasing, false);
}

void TChartScene::DrawTitle(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    // An empty rectangle means the frame has no room for a title.
    if (aobjFrame.mrecTitle.isEmpty())
        return;
    aobjPainter.setFont(mfntTitle);
    aobjPainter.setPen(Qt::black);
    aobjPainter.drawText(aobjFrame.mrecTitle, Qt::AlignCenter | Qt::TextSingleLine, mstrTitle);
}

void TChartScene::DrawFills(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                            TScratch& aobjScratch) const
{
    std::vector<QPointF>& marrPixels = aobjScratch.marrPixels;
    // Mapped points farther than 8192 logical pixels from the plot are clipped by hand on the
    // QPainter path.
    const QRectF lrecSafe =
        aobjFrame.PlotRect().adjusted(-cdblSafeReach, -cdblSafeReach, cdblSafeReach, cdblSafeReach);
    // On the raster path all fills are gathered and filled in one call, in group order.
    std::vector<TChartRaster::TPolygon> larrPolygons;
    // Fills have no outline; the series lines are drawn over them later.
    aobjPainter.setPen(Qt::NoPen);
    for (const auto& lobjGroup : marrGroups) {
        if (!lobjGroup->Visible() || lobjGroup->FillMode() == TChartFillMode::None)
            continue;
        QList<QPointF> larrUnits;
        QColor lclrFill;
        if (lobjGroup->FillMode() == TChartFillMode::Band) {
            // BandPolygon returns the band's outline in units and sets the fill colour.
            larrUnits = BandPolygon(*lobjGroup, &lclrFill);
        } else if (lobjGroup->Count() > 0 && lobjGroup->Series(0)->Active()) {
            larrUnits = lobjGroup->Series(0)->Points();
            lclrFill = lobjGroup->Series(0)->Color();
        }
        // Fewer than three points enclose no area; this also skips an inactive first series or a
        // group without series.
        if (larrUnits.size() <= 2)
            continue;
        if (aobjRaster) {
            // Gathered and filled together below.
            TChartRaster::TPolygon& lrecPolygon = larrPolygons.emplace_back();
            lrecPolygon.mclrColor = lclrFill;
            lrecPolygon.marrPoints.resize(static_cast<size_t>(larrUnits.size()));
            for (qsizetype i = 0; i < larrUnits.size(); ++i)
                lrecPolygon.marrPoints[static_cast<size_t>(i)] = aobjFrame.UnitsToPixel(larrUnits.at(i));
            continue;
        }
        // Reuses the scratch buffer, so a repaint does not allocate per point.
        marrPixels.resize(static_cast<size_t>(larrUnits.size()));
        for (qsizetype i = 0; i < larrUnits.size(); ++i)
            marrPixels[static_cast<size_t>(i)] = aobjFrame.UnitsToPixel(larrUnits.at(i));
        bool lblnSafe = true;
        for (const QPointF& lrecPixel : marrPixels)
            if (!lrecSafe.contains(lrecPixel)) {
                lblnSafe = false;
                break;
            }
        aobjPainter.setBrush(lclrFill);
        if (lblnSafe) {
            aobjPainter.drawPolygon(marrPixels.data(), static_cast<int>(marrPixels.size()), Qt::OddEvenFill);
        } else {
            // Clipped to the plot grown by 2 pixels, so the cut edges lie outside the visible
            // plot; clipping can leave too few points to draw.
            const auto larrClipped = ClipPolygon(marrPixels, aobjFrame.PlotRect().adjusted(-2, -2, 2, 2));
            if (larrClipped.size() > 2)
                aobjPainter.drawPolygon(larrClipped.data(), static_cast<int>(larrClipped.size()),
                                        Qt::OddEvenFill);
        }
    }
    if (aobjRaster)
        aobjRaster->FillPolygons(larrPolygons);
    aobjPainter.setBrush(Qt::NoBrush);
}

void TChartScene::DrawSeries(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                             TScratch& aobjScratch) const
{
    std::vector<QPointF>& marrPixels = aobjScratch.marrPixels;
    std::vector<QPointF>& marrClipped = aobjScratch.marrClipped;
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    const QRectF lrecSafe = lrecPlot.adjusted(-cdblSafeReach, -cdblSafeReach, cdblSafeReach, cdblSafeReach);
    // Pixel = K × unit + B on each axis. With Kx 2 and B 50, a unit x of 3 maps to 56; this spares
    // a call per point in the loop below.
    const double ldblKx = aobjFrame.Kx(), ldblKy = aobjFrame.Ky();
    const double ldblBx = aobjFrame.UnitXToPixel(0.0), ldblBy = aobjFrame.UnitYToPixel(0.0);
    aobjPainter.setBrush(Qt::NoBrush);

    // adblReach is how far outside the plot a line drawn with this pen can still show pixels.
    auto DrawPolyline = [&](const TChartSeries& aobjSeries, const QPen& aobjPen, double adblReach) {
        // Whole series off the plot: nothing to map.
        const QRectF lrecUnits = aobjSeries.Bounds();
        // Normalized because the mapping can flip an axis, which swaps the box's top and bottom.
        const QRectF lrecBox = QRectF(aobjFrame.UnitsToPixel(lrecUnits.topLeft()),
                                      aobjFrame.UnitsToPixel(lrecUnits.bottomRight()))
                                   .normalized();
        const QRectF lrecReach = lrecPlot.adjusted(-adblReach, -adblReach, adblReach, adblReach);
        // A series whose box lies wholly outside the grown plot is skipped before any point is
        // mapped.
        if (lrecBox.right() < lrecReach.left() || lrecBox.left() > lrecReach.right() ||
            lrecBox.bottom() < lrecReach.top() || lrecBox.top() > lrecReach.bottom())
            return;
        const auto& larrPoints = aobjSeries.Points();
        const size_t lintCount = static_cast<size_t>(larrPoints.size());
        marrPixels.resize(lintCount);
        const QPointF* lrecIn = larrPoints.constData();
        QPointF* lrecOut = marrPixels.data();
        for (size_t i = 0; i < lintCount; ++i)
            lrecOut[i] = QPointF(ldblKx * lrecIn[i].x() + ldblBx, ldblKy * lrecIn[i].y() + ldblBy);
        // Only opaque pens go to the raster; translucent ones, such as the selection halo, go
        // through QPainter.
        if (aobjRaster && aobjPen.color().alpha() == 255) {
            aobjRaster->DrawPolyline(lrecOut, lintCount, aobjPen.color(), aobjPen.widthF(), aobjPen.style(),
                                     mblnAntialiased);
            return;
        }
        aobjPainter.setPen(aobjPen);
        // When the whole series lies within the safe reach, it is drawn in one call with no
        // clipping.
        if (lrecSafe.contains(lrecBox)) {
            aobjPainter.drawPolyline(lrecOut, static_cast<int>(lintCount));
            return;
        }
        // Otherwise the line is cut into runs inside the reach rectangle, using the second scratch
        // buffer, and each run is drawn as its own polyline.
        ForEachClippedRun(lrecOut, lintCount, lrecReach, marrClipped,
                          [&](const QPointF* aarrRun, size_t aintRun) {
                              aobjPainter.drawPolyline(aarrRun, static_cast<int>(aintRun));
                          });
    };

    // Groups are drawn in insertion order, so later groups lie on top.
    for (const auto& lobjGroup : marrGroups) {
        if (!lobjGroup->Visible())
            continue;
        // A highlighted group draws all its halos before its lines, so the halos sit under its own
        // lines but over earlier groups.
        if (lobjGroup->Highlighted()) {
            // The selection's halo lies under all of its lines.
            TPainterGuard lobjHalo(aobjPainter);
            aobjPainter.setRenderHint(QPainter::Antialiasing, true);
            for (qsizetype i = 0; i < lobjGroup->Count(); ++i) {
                const TChartSeries& lobjSeries = *lobjGroup->Series(i);
                // A line needs an active series, at least two points and a visible pen style.
                if (!lobjSeries.Active() || lobjSeries.Count() < 2 || lobjSeries.Style() == Qt::NoPen)
                    continue;
                QColor lclrHalo = lobjSeries.Color();
                // An alpha of 0x48 out of 0xFF, about 28 per cent: the halo tints what lies under
                // it.
                lclrHalo.setAlpha(0x48);
                // At least 1 plus 6: a series of width 2 gets an 8-pixel round-capped halo, which
                // also serves as its reach.
                const double ldblWidth = std::max(1.0, lobjSeries.Width()) + 6.0;
                DrawPolyline(lobjSeries,
                             QPen(lclrHalo, ldblWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                             ldblWidth);
            }
        }
        for (qsizetype i = 0; i < lobjGroup->Count(); ++i) {
            const TChartSeries& lobjSeries = *lobjGroup->Series(i);
            if (!lobjSeries.Active() || lobjSeries.Count() < 2 || lobjSeries.Style() == Qt::NoPen)
                continue;
            QPen lobjPen(lobjSeries.Color(), lobjSeries.Width(), lobjSeries.Style(), Qt::FlatCap,
                         Qt::MiterJoin);
            // Width plus 2 of reach covers the pen's half-width and the miter joins.
            DrawPolyline(lobjSeries, lobjPen, lobjSeries.Width() + 2.0);
        }
    }
}

void TChartScene::DrawLegend(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    const QRectF& lrecBox = aobjFrame.mrecLegend;
    // An empty legend rectangle means it is hidden or has no room.
    if (lrecBox.isEmpty())
        return;
    TPainterGuard lobjGuard(aobjPainter);
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    aobjPainter.setPen(QPen(cclrGrid, 1.0));
    // Almost opaque white, so series under the legend stay faintly visible.
    aobjPainter.setBrush(QColor(255, 255, 255, 0xE0));
    aobjPainter.drawRect(lrecBox.adjusted(0.5, 0.5, -0.5, -0.5));
    aobjPainter.setFont(mfntLegend);
    const QFontMetricsF lobjMetrics(mfntLegend);
    // One row per group: the font height plus 2, starting 6 pixels below the box's top.
    const double ldblRowHeight = lobjMetrics.height() + 2.0;
    double ldblY = lrecBox.top() + 6.0;
    for (const auto& lobjGroup : marrGroups) {
        // The sample loop below takes its pen from the first active series, so groups with none
        // are skipped.
        if (!lobjGroup->Visible() || lobjGroup->ActiveCount() == 0)
            continue;
        // Stops once a row would pass 5 pixels above the bottom. With bottom 200 and rows of 16,
        // the last row may start at 179; the remaining groups are left out.
        if (ldblY + ldblRowHeight > lrecBox.bottom() - 5.0)
            break;
        const TChartSeries* lobjSample = nullptr;
        for (qsizetype i = 0; i < lobjGroup->Count() && !lobjSample; ++i)
            if (lobjGroup->Series(i)->Active())
                lobjSample = lobjGroup->Series(i);
        const double ldblMid = ldblY + ldblRowHeight / 2;
        // The sample line is at least one pixel wide, so a hairline series still shows in the
        // legend.
        aobjPainter.setPen(
            QPen(lobjSample->Color(), std::max(1.0, lobjSample->Width()), lobjSample->Style(), Qt::FlatCap));
        aobjPainter.drawLine(QPointF(lrecBox.left() + 8.0, ldblMid), QPointF(lrecBox.left() + 32.0, ldblMid));
        aobjPainter.setPen(Qt::black);
        // The title starts at 38, after the sample line that runs from 8 to 32, and is elided to
        // leave 8 pixels on the right.
        aobjPainter.drawText(
            QRectF(lrecBox.left() + 38.0, ldblY, lrecBox.width() - 46.0, ldblRowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            lobjMetrics.elidedText(lobjGroup->Title(), Qt::ElideRight, lrecBox.width() - 46.0));
        ldblY += ldblRowHeight;
    }
}
