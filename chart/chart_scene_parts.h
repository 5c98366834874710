#pragma once

// What the scene's two source files share: layout constants, fonts, the painter guard, the axis label
// measures, and the worker thread that draws half the plot. Private to chart_scene*.cpp.

#include "chart/chart_scene.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace ChartScenePrivate {

// Height of one line of a title as it will be drawn. The font's own metrics miss the
// fallback fonts Qt picks for scripts the font lacks (Japanese in a Latin font is
// taller), so the laid-out line is measured as well.
inline double TextLineHeight(const QFont& afntFont, const QString& astrText)
{
    const double ldblFontHeight = QFontMetricsF(afntFont).height();
    if (astrText.isEmpty())
        return ldblFontHeight;
    QTextLayout lobjLayout(astrText, afntFont);
    lobjLayout.beginLayout();
    const QTextLine lobjLine = lobjLayout.createLine();
    lobjLayout.endLayout();
    return std::max(ldblFontHeight, lobjLine.isValid() ? lobjLine.height() : 0.0);
}


// Layout constants in logical pixels (96 per inch).
inline constexpr double cdblMarginTop = 24.0;
inline constexpr double cdblMarginLeft = 12.0;
inline constexpr double cdblMarginRight = 12.0;
inline constexpr double cdblMarginBottom = 6.0;
inline constexpr double cdblMajorTick = 5.0;
inline constexpr double cdblMinorTick = 3.0;
inline constexpr double cdblLabelGap = 3.0;  // between a tick and its label
inline constexpr double cdblLabelPadL = 5.0; // left axis label box padding
inline constexpr double cdblLabelPadR = 3.0;
inline constexpr double cdblLabelPadV = 1.0;
inline constexpr double cdblTitleGap = 6.0;
// Pixel coordinates beyond this distance from the plot are clipped by hand:
// the raster engine works in fixed point and misdraws far larger values.
inline constexpr double cdblSafeReach = 8192.0;

inline const QColor cclrGrid(0x40, 0x40, 0x40);
// Half-transparent black drawn on the white background: mid grey, opaque so
// it costs what an opaque line costs.
inline const QColor cclrMinorGrid(0x80, 0x80, 0x80);
inline const QColor cclrLabelFrame(0xA0, 0xA0, 0xA0);

inline QFont MakeFont(int aintPixelSize, bool ablnBold = false)
{
    QFont lfntFont(QStringLiteral("Tahoma"));
    lfntFont.setStyleHint(QFont::SansSerif);
    lfntFont.setPixelSize(aintPixelSize);
    lfntFont.setBold(ablnBold);
    return lfntFont;
}

// Logical pixels to device units for a paint device: its resolution over 96.
inline double DeviceScale(const QPaintDevice* aobjDevice)
{
    if (!aobjDevice)
        return 1.0;
    const int lintDpi = aobjDevice->logicalDpiX();
    return lintDpi > 0 ? std::max(0.05, std::round(static_cast<double>(lintDpi)) / 96.0) : 1.0;
}

// Restores the painter however the drawing in its scope ends, so a throwing
// hook never leaves a clip or transform behind.
class TPainterGuard
{
public:
    explicit TPainterGuard(QPainter& aobjPainter) : mobjPainter(aobjPainter) { mobjPainter.save(); }
    ~TPainterGuard() { mobjPainter.restore(); }
    TPainterGuard(const TPainterGuard&) = delete;
    TPainterGuard& operator=(const TPainterGuard&) = delete;

private:
    QPainter& mobjPainter;
};

// Crisp one-pixel lines on screen: put them on pixel centres.
inline double Snap(double adblValue, double adblScale)
{
    return adblScale == 1.0 ? std::floor(adblValue) + 0.5 : adblValue;
}

inline bool NearlyInside(double adblPos, double adblLow, double adblHigh)
{
    return adblPos >= adblLow - 0.5 && adblPos <= adblHigh + 0.5;
}

inline QString LeftLabelText(double adblValue)
{
    // The left axis format ends in a literal blank, which keeps the text off
    // the box's right edge.
    return FormatChartValue(adblValue) + QLatin1Char(' ');
}

// Sizes the label space for every tick of the ranges, labelled or not: a zoom
// inside them may label any of them, and the plot must not move when it does.
inline TChartAxisExtents MeasureAxes(const QFont& afntLabel, const TChartRange& arecBottom,
                              const TChartRange& arecLeft)
{
    const QFontMetricsF lobjMetrics(afntLabel);
    TChartAxisExtents lrecExtents;
    lrecExtents.mdblLabelHeight = lobjMetrics.height() + 2 * cdblLabelPadV;
    for (const TChartTick& lrecTick : ChartLogTicks(arecLeft))
        lrecExtents.mdblLeftLabelWidth = std::max(
            lrecExtents.mdblLeftLabelWidth,
            lobjMetrics.horizontalAdvance(LeftLabelText(lrecTick.mdblValue)) + cdblLabelPadL + cdblLabelPadR);
    for (const TChartTick& lrecTick : ChartLogTicks(arecBottom))
        lrecExtents.mdblBottomLabelLength =
            std::max(lrecExtents.mdblBottomLabelLength,
                     lobjMetrics.horizontalAdvance(FormatChartValue(lrecTick.mdblValue)));
    return lrecExtents;
}

} // namespace ChartScenePrivate

// ---- the second drawing thread --------------------------------------------------------

// Runs one job at a time for the scene's painting thread, which waits for it.
class TChartScene::TWorker
{
public:
    TWorker() : mobjThread([this] { Loop(); }) {}
    ~TWorker()
    {
        {
            const std::lock_guard lobjLock(mobjMutex);
            mblnStop = true;
        }
        mobjWake.notify_one();
        mobjThread.join();
    }
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    void Start(std::function<void()> aevtJob)
    {
        {
            const std::lock_guard lobjLock(mobjMutex);
            mevtJob = std::move(aevtJob);
            mblnDone = false;
        }
        mobjWake.notify_one();
    }
    // Waits for the job; a failure of the job is raised here, on the painting thread.
    void Wait()
    {
        std::unique_lock lobjLock(mobjMutex);
        mobjWake.wait(lobjLock, [this] { return mblnDone; });
        if (std::exception_ptr lobjError = std::exchange(mobjError, nullptr))
            std::rethrow_exception(lobjError);
    }

private:
    void Loop()
    {
        std::unique_lock lobjLock(mobjMutex);
        for (;;) {
            mobjWake.wait(lobjLock, [this] { return mblnStop || mevtJob; });
            if (mblnStop)
                return;
            std::function<void()> levtJob = std::move(mevtJob);
            mevtJob = nullptr;
            lobjLock.unlock();
            std::exception_ptr lobjError;
            try {
                levtJob();
            } catch (...) {
                lobjError = std::current_exception();
            }
            lobjLock.lock();
            mobjError = lobjError;
            mblnDone = true;
            mobjWake.notify_all();
        }
    }

    std::mutex mobjMutex;
    std::condition_variable mobjWake;
    std::function<void()> mevtJob;
    std::exception_ptr mobjError;
    bool mblnDone = true;
    bool mblnStop = false;
    std::thread mobjThread; // last: it starts once the rest is ready
};
