#include "chart/chart_scene.h"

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

namespace {

// Height of one line of a title as it will be drawn. The font's own metrics miss the
// fallback fonts Qt picks for scripts the font lacks (Japanese in a Latin font is
// taller), so the laid-out line is measured as well.
double TextLineHeight(const QFont& afntFont, const QString& astrText)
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
constexpr double cdblMarginTop = 24.0;
constexpr double cdblMarginLeft = 12.0;
constexpr double cdblMarginRight = 12.0;
constexpr double cdblMarginBottom = 6.0;
constexpr double cdblMajorTick = 5.0;
constexpr double cdblMinorTick = 3.0;
constexpr double cdblLabelGap = 3.0;  // between a tick and its label
constexpr double cdblLabelPadL = 5.0; // left axis label box padding
constexpr double cdblLabelPadR = 3.0;
constexpr double cdblLabelPadV = 1.0;
constexpr double cdblTitleGap = 6.0;
// Pixel coordinates beyond this distance from the plot are clipped by hand:
// the raster engine works in fixed point and misdraws far larger values.
constexpr double cdblSafeReach = 8192.0;

const QColor cclrGrid(0x40, 0x40, 0x40);
// Half-transparent black drawn on the white background: mid grey, opaque so
// it costs what an opaque line costs.
const QColor cclrMinorGrid(0x80, 0x80, 0x80);
const QColor cclrLabelFrame(0xA0, 0xA0, 0xA0);

QFont MakeFont(int aintPixelSize, bool ablnBold = false)
{
    QFont lfntFont(QStringLiteral("Tahoma"));
    lfntFont.setStyleHint(QFont::SansSerif);
    lfntFont.setPixelSize(aintPixelSize);
    lfntFont.setBold(ablnBold);
    return lfntFont;
}

// Logical pixels to device units for a paint device: its resolution over 96.
double DeviceScale(const QPaintDevice* aobjDevice)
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
double Snap(double adblValue, double adblScale)
{
    return adblScale == 1.0 ? std::floor(adblValue) + 0.5 : adblValue;
}

bool NearlyInside(double adblPos, double adblLow, double adblHigh)
{
    return adblPos >= adblLow - 0.5 && adblPos <= adblHigh + 0.5;
}

QString LeftLabelText(double adblValue)
{
    // The left axis format ends in a literal blank, which keeps the text off
    // the box's right edge.
    return FormatChartValue(adblValue) + QLatin1Char(' ');
}

// Sizes the label space for every tick of the ranges, labelled or not: a zoom
// inside them may label any of them, and the plot must not move when it does.
TChartAxisExtents MeasureAxes(const QFont& afntLabel, const TChartRange& arecBottom,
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

} // namespace

// ---- ticks and labels --------------------------------------------------------

std::vector<TChartTick> ChartLogTicks(const TChartRange& arecRange)
{
    std::vector<TChartTick> larrTicks;
    if (!arecRange.IsValid())
        return larrTicks;
    const double ldblLow = arecRange.mdblMin * (1.0 - 1e-9);
    const double ldblHigh = arecRange.mdblMax * (1.0 + 1e-9);
    const int lintFirst = static_cast<int>(std::floor(std::log10(arecRange.mdblMin) + 1e-9));
    const int lintLast = static_cast<int>(std::ceil(std::log10(arecRange.mdblMax) - 1e-9));
    if (lintLast - lintFirst > 400)
        return larrTicks; // nonsense range: a grid would be solid black anyway
    int lintMajors = 0;
    for (int k = lintFirst; k <= lintLast; ++k) {
        const double ldblDecade = std::pow(10.0, k);
        for (int m = 1; m <= 9; ++m) {
            const double ldblValue = m * ldblDecade;
            if (ldblValue < ldblLow || ldblValue > ldblHigh)
                continue;
            larrTicks.push_back({ldblValue, m == 1, m == 1});
            lintMajors += m == 1 ? 1 : 0;
        }
    }
    if (lintMajors < 2)
        for (TChartTick& lrecTick : larrTicks)
            lrecTick.mblnLabelled = true;
    return larrTicks;
}

QString FormatChartValue(double adblValue)
{
    if (!std::isfinite(adblValue))
        return QString();
    const bool lblnNegative = adblValue < 0.0;
    const double ldblAbs = std::fabs(adblValue);
    if (ldblAbs > 0.0 && ldblAbs < 0.0005)
        return QString::number(adblValue, 'g', 3);
    // Thousandths as an integer, so rounding happens once.
    const double ldblScaled = std::round(ldblAbs * 1000.0);
    const double ldblWhole = std::floor(ldblScaled / 1000.0);
    const int lintFraction = static_cast<int>(ldblScaled - ldblWhole * 1000.0);
    QString lstrWhole = QString::number(ldblWhole, 'f', 0);
    for (qsizetype i = lstrWhole.size() - 3; i > 0; i -= 3)
        lstrWhole.insert(i, QLatin1Char(','));
    QString lstrText = lstrWhole;
    if (lintFraction > 0) {
        QString lstrFraction = QStringLiteral("%1").arg(lintFraction, 3, 10, QLatin1Char('0'));
        while (lstrFraction.endsWith(QLatin1Char('0')))
            lstrFraction.chop(1);
        lstrText += QLatin1Char('.') + lstrFraction;
    }
    if (lblnNegative && (ldblWhole > 0 || lintFraction > 0))
        lstrText.prepend(QLatin1Char('-'));
    return lstrText;
}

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

// ---- TChartScene: groups and settings ----------------------------------------------

TChartScene::TChartScene()
    : mfntLabel(MakeFont(15)), mfntTitle(MakeFont(16)), mfntAxisTitle(MakeFont(15, true)),
      mfntLegend(MakeFont(11))
{
    mfntTitle.setUnderline(true);
}

TChartScene::~TChartScene()
{
    // Groups reach back into the scene while they go; keep the handler quiet.
    mevtChanged = nullptr;
    while (!marrGroups.empty())
        marrGroups.pop_back();
}

void TChartScene::NotifyChanged(bool ablnGeometry)
{
    ++mintRevision;
    if (mevtChanged)
        mevtChanged(ablnGeometry);
}

TChartSeriesGroup* TChartScene::AddGroup(const QString& astrTitle)
{
    marrGroups.push_back(std::unique_ptr<TChartSeriesGroup>(new TChartSeriesGroup(this, astrTitle)));
    NotifyChanged();
    return marrGroups.back().get();
}

void TChartScene::RemoveGroup(TChartSeriesGroup* aobjGroup)
{
    const qsizetype lintIndex = IndexOfGroup(aobjGroup);
    if (lintIndex < 0)
        return;
    marrGroups.erase(marrGroups.begin() + lintIndex);
    NotifyChanged();
}

void TChartScene::ClearGroups()
{
    if (marrGroups.empty())
        return;
    while (!marrGroups.empty())
        marrGroups.pop_back();
    NotifyChanged();
}

qsizetype TChartScene::IndexOfGroup(const TChartSeriesGroup* aobjGroup) const
{
    for (size_t i = 0; i < marrGroups.size(); ++i)
        if (marrGroups[i].get() == aobjGroup)
            return static_cast<qsizetype>(i);
    return -1;
}

void TChartScene::SetHighlightedGroups(const QList<TChartSeriesGroup*>& aarrGroups)
{
    for (const auto& lobjGroup : marrGroups)
        lobjGroup->SetHighlighted(aarrGroups.contains(lobjGroup.get()));
}

void TChartScene::SetUnits(const TChartUnits& arecUnits)
{
    if (!(arecUnits.mdblDecadeSize > 0.0) || !std::isfinite(arecUnits.mdblDecadeSize))
        throw TKVLError(QStringLiteral("Invalid chart decade size."));
    mrecUnits = arecUnits;
    NotifyChanged();
}

TChartRange TChartScene::AxisRange(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mrecBottom : mrecLeft;
}

void TChartScene::SetAxisRange(TChartAxisId aenmAxis, const TChartRange& arecRange)
{
    if (!arecRange.IsValid())
        throw TKVLError(QStringLiteral("Invalid chart axis range %1 to %2.")
                            .arg(arecRange.mdblMin)
                            .arg(arecRange.mdblMax));
    TChartRange& lrecRange = aenmAxis == TChartAxisId::Bottom ? mrecBottom : mrecLeft;
    if (lrecRange == arecRange)
        return;
    lrecRange = arecRange;
    NotifyChanged();
}

TChartRange TChartScene::LabelRange(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mrecBottomLabels : mrecLeftLabels;
}

void TChartScene::SetLabelRange(TChartAxisId aenmAxis, const TChartRange& arecRange)
{
    TChartRange& lrecRange = aenmAxis == TChartAxisId::Bottom ? mrecBottomLabels : mrecLeftLabels;
    if (lrecRange == arecRange)
        return;
    lrecRange = arecRange;
    NotifyChanged();
}

TChartAxisExtents TChartScene::AxisExtents() const
{
    const TChartRange lrecBottom = mrecBottomLabels.IsValid() ? mrecBottomLabels : mrecBottom;
    const TChartRange lrecLeft = mrecLeftLabels.IsValid() ? mrecLeftLabels : mrecLeft;
    // Measuring every tick's text is the costly part of a layout; it changes
    // only with the ranges and the font.
    if (!mrecExtentsCache.mblnValid || !(mrecExtentsCache.mrecBottom == lrecBottom) ||
        !(mrecExtentsCache.mrecLeft == lrecLeft) || mrecExtentsCache.mfntLabel != mfntLabel) {
        mrecExtentsCache.mrecExtents = MeasureAxes(mfntLabel, lrecBottom, lrecLeft);
        mrecExtentsCache.mrecBottom = lrecBottom;
        mrecExtentsCache.mrecLeft = lrecLeft;
        mrecExtentsCache.mfntLabel = mfntLabel;
        mrecExtentsCache.mblnValid = true;
    }
    return mrecExtentsCache.mrecExtents;
}

void TChartScene::SetTitle(const QString& astrTitle)
{
    if (astrTitle == mstrTitle)
        return;
    mstrTitle = astrTitle;
    NotifyChanged();
}

QString TChartScene::AxisTitle(TChartAxisId aenmAxis) const
{
    return aenmAxis == TChartAxisId::Bottom ? mstrBottomTitle : mstrLeftTitle;
}

void TChartScene::SetAxisTitle(TChartAxisId aenmAxis, const QString& astrTitle)
{
    QString& lstrTitle = aenmAxis == TChartAxisId::Bottom ? mstrBottomTitle : mstrLeftTitle;
    if (lstrTitle == astrTitle)
        return;
    lstrTitle = astrTitle;
    NotifyChanged();
}

void TChartScene::SetLabelFont(const QFont& afntFont)
{
    mfntLabel = afntFont;
    NotifyChanged();
}

void TChartScene::SetTitleFont(const QFont& afntFont)
{
    mfntTitle = afntFont;
    NotifyChanged();
}

void TChartScene::SetAxisTitleFont(const QFont& afntFont)
{
    mfntAxisTitle = afntFont;
    NotifyChanged();
}

void TChartScene::SetLegendFont(const QFont& afntFont)
{
    mfntLegend = afntFont;
    NotifyChanged();
}

void TChartScene::SetLegendVisible(bool ablnVisible)
{
    if (ablnVisible == mblnLegendVisible)
        return;
    mblnLegendVisible = ablnVisible;
    NotifyChanged();
}

void TChartScene::SetAntialiased(bool ablnAntialiased)
{
    if (ablnAntialiased == mblnAntialiased)
        return;
    mblnAntialiased = ablnAntialiased;
    NotifyChanged();
}

// ---- layout ------------------------------------------------------------------------

TChartFrame TChartScene::Layout(const QRectF& arecTarget, double adblScale, bool ablnScreen) const
{
    if (!(adblScale > 0.0))
        adblScale = 1.0;
    const QRectF lrecArea(0.0, 0.0, arecTarget.width() / adblScale, arecTarget.height() / adblScale);
    const TChartAxisExtents lrecExtents = AxisExtents();
    const QFontMetricsF lobjTitleMetrics(mfntTitle);
    const bool lblnTitle = !mstrTitle.trimmed().isEmpty();
    const double ldblAxisTitle = std::max(TextLineHeight(mfntAxisTitle, mstrLeftTitle),
                                          TextLineHeight(mfntAxisTitle, mstrBottomTitle));

    double ldblTop = cdblMarginTop;
    if (lblnTitle)
        ldblTop = std::max(ldblTop, 4.0 + lobjTitleMetrics.height() + cdblTitleGap);
    ldblTop = std::max(ldblTop, lrecExtents.mdblLabelHeight / 2 + 4.0);
    const double ldblLeft = cdblMarginLeft + (mstrLeftTitle.isEmpty() ? 0.0 : ldblAxisTitle + cdblTitleGap) +
                            lrecExtents.mdblLeftLabelWidth + cdblLabelGap + cdblMajorTick;
    const double ldblRight = cdblMarginRight + lrecExtents.mdblLabelHeight / 2;
    const double ldblBottom = cdblMarginBottom +
                              (mstrBottomTitle.isEmpty() ? 0.0 : ldblAxisTitle + cdblTitleGap) +
                              lrecExtents.mdblBottomLabelLength + cdblLabelGap + cdblMajorTick;

    // A target too small for the decorations still gets a (tiny) plot, so the
    // maps stay finite.
    const double ldblWidth = std::max(1.0, lrecArea.width() - ldblLeft - ldblRight);
    const double ldblHeight = std::max(1.0, lrecArea.height() - ldblTop - ldblBottom);
    const QRectF lrecPlot(ldblLeft, ldblTop, ldblWidth, ldblHeight);

    TChartFrame lobjFrame(lrecPlot, mrecBottom, mrecLeft, mrecUnits);
    lobjFrame.mrecTarget = lrecArea;
    lobjFrame.mdblScale = adblScale;
    lobjFrame.mblnScreen = ablnScreen;
    if (lblnTitle) {
        const double ldblTitleWidth = lobjTitleMetrics.horizontalAdvance(mstrTitle);
        lobjFrame.mrecTitle = QRectF(lrecPlot.center().x() - ldblTitleWidth / 2, 4.0, ldblTitleWidth,
                                     lobjTitleMetrics.height());
    }
    lobjFrame.mrecBottomAxis = QRectF(lrecPlot.left(), lrecPlot.bottom() + 1, lrecPlot.width(),
                                      std::max(0.0, lrecArea.bottom() - lrecPlot.bottom() - 1));
    lobjFrame.mrecLeftAxis =
        QRectF(0.0, lrecPlot.top(), std::max(0.0, lrecPlot.left() - 1), lrecPlot.height());

    if (mblnLegendVisible) {
        const QFontMetricsF lobjLegendMetrics(mfntLegend);
        double ldblTextWidth = 0.0;
        int lintRows = 0;
        for (const auto& lobjGroup : marrGroups) {
            if (!lobjGroup->Visible() || lobjGroup->ActiveCount() == 0)
                continue;
            ldblTextWidth = std::max(ldblTextWidth, lobjLegendMetrics.horizontalAdvance(lobjGroup->Title()));
            ++lintRows;
        }
        const double ldblRowHeight = lobjLegendMetrics.height() + 2.0;
        const int lintFit = static_cast<int>((lrecPlot.height() - 16.0) / ldblRowHeight);
        lintRows = std::min(lintRows, std::max(0, lintFit));
        if (lintRows > 0) {
            const double ldblBoxWidth =
                std::min(lrecPlot.width() - 16.0, 8.0 + 24.0 + 6.0 + ldblTextWidth + 8.0);
            const double ldblBoxHeight = 6.0 + lintRows * ldblRowHeight + 6.0;
            lobjFrame.mrecLegend = QRectF(lrecPlot.right() - 8.0 - ldblBoxWidth, lrecPlot.top() + 8.0,
                                          ldblBoxWidth, ldblBoxHeight);
        }
    }
    return lobjFrame;
}

// ---- rendering -----------------------------------------------------------------------

TChartFrame TChartScene::Render(QPainter& aobjPainter, const QRectF& arecTarget, double adblScale,
                                bool ablnScreen) const
{
    if (!(adblScale > 0.0))
        adblScale = DeviceScale(aobjPainter.device());
    // A clip of the caller's is honoured by QPainter only.
    const bool lblnCallerClip = aobjPainter.hasClipping();
    TPainterGuard lobjGuard(aobjPainter);
    aobjPainter.translate(arecTarget.topLeft());
    aobjPainter.scale(adblScale, adblScale);
    const TChartFrame lobjFrame = Layout(arecTarget, adblScale, ablnScreen);
    std::optional<TChartRaster> lobjRaster;
    if (!lblnCallerClip)
        lobjRaster = TChartRaster::For(aobjPainter);
    TChartRaster* lobjFast = lobjRaster ? &*lobjRaster : nullptr;
    if (lobjFast)
        lobjFast->SetClip(lobjFrame.PlotRect());

    aobjPainter.setRenderHint(QPainter::Antialiasing, false);
    aobjPainter.setRenderHint(QPainter::TextAntialiasing, true);
    aobjPainter.fillRect(lobjFrame.mrecTarget, Qt::white);
    DrawGrid(aobjPainter, lobjFrame, lobjFast);
    DrawAxes(aobjPainter, lobjFrame);
    DrawTitle(aobjPainter, lobjFrame);
    if (!lobjFast || !DrawPlotInBands(aobjPainter, lobjFrame)) {
        TPainterGuard lobjClip(aobjPainter);
        aobjPainter.setClipRect(lobjFrame.PlotRect());
        DrawPlot(aobjPainter, lobjFrame, lobjFast, mobjScratch);
    }
    DrawLegend(aobjPainter, lobjFrame);
    if (mevtAfterDraw) {
        TPainterGuard lobjHook(aobjPainter);
        mevtAfterDraw(aobjPainter, lobjFrame);
    }
    return lobjFrame;
}

QImage TChartScene::RenderImage(const QSize& arecSize, double adblScale) const
{
    QImage lobjImage(arecSize, QImage::Format_ARGB32_Premultiplied);
    lobjImage.fill(Qt::white);
    if (lobjImage.isNull())
        return lobjImage;
    QPainter lobjPainter(&lobjImage);
    Render(lobjPainter, QRectF(QPointF(0, 0), QSizeF(arecSize)), adblScale);
    return lobjImage;
}

void TChartScene::DrawPlot(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                           TScratch& aobjScratch) const
{
    aobjPainter.setRenderHint(QPainter::Antialiasing, mblnAntialiased);
    DrawFills(aobjPainter, aobjFrame, aobjRaster, aobjScratch);
    if (mevtBeforeSeries) {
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
    QPaintDevice* lobjDevice = aobjPainter.device();
    if (!lobjDevice || lobjDevice->devType() != QInternal::Image)
        return false;
    auto* lobjImage = static_cast<QImage*>(lobjDevice);
    const QTransform lobjTransform = aobjPainter.deviceTransform();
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
    auto DrawRows = [&](int aintFirst, int aintEnd, TScratch& aobjScratch) {
        // The painter already holds the image's only copy of its pixels: reading the pointer without
        // detaching writes where it paints.
        auto* larrBits = const_cast<uchar*>(lobjImage->constBits());
        QImage lobjRows(larrBits + qsizetype(aintFirst) * lobjImage->bytesPerLine(), lobjImage->width(),
                        aintEnd - aintFirst, lobjImage->bytesPerLine(), lobjImage->format());
        QPainter lobjPainter(&lobjRows);
        lobjPainter.setTransform(lobjTransform * QTransform::fromTranslate(0, -aintFirst));
        lobjPainter.setClipRect(aobjFrame.PlotRect());
        std::optional<TChartRaster> lobjRaster = TChartRaster::For(lobjPainter);
        if (lobjRaster)
            lobjRaster->SetClip(aobjFrame.PlotRect());
        DrawPlot(lobjPainter, aobjFrame, lobjRaster ? &*lobjRaster : nullptr, aobjScratch);
    };
    if (!mobjWorker)
        mobjWorker = std::make_unique<TWorker>();
    mobjWorker->Start([&] { DrawRows(lintSplit, lrecPlot.bottom() + 1, mobjBandScratch); });
    try {
        DrawRows(lrecPlot.top(), lintSplit, mobjScratch);
    } catch (...) {
        mobjWorker->Wait(); // the other half uses this frame's data
        throw;
    }
    mobjWorker->Wait();
    return true;
}

void TChartScene::DrawGrid(QPainter& aobjPainter, const TChartFrame& aobjFrame,
                           TChartRaster* aobjRaster) const
{
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    const double ldblScale = aobjFrame.mdblScale;
    QVarLengthArray<QLineF, 128> larrMinor, larrMajor;
    for (const TChartTick& lrecTick : ChartLogTicks(mrecBottom)) {
        const double ldblX = aobjFrame.AtoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblX, lrecPlot.left(), lrecPlot.right()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblX, lrecPlot.right() - 0.5), ldblScale);
        (lrecTick.mblnMajor ? larrMajor : larrMinor)
            .append(QLineF(ldblSnapped, lrecPlot.top(), ldblSnapped, lrecPlot.bottom()));
    }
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
            aobjRaster->DrawPolyline(larrEnds, 2, cclrMinorGrid, 0.0, Qt::DotLine);
        }
    } else {
        aobjPainter.setPen(QPen(cclrMinorGrid, 1.0, Qt::DotLine, Qt::FlatCap));
        aobjPainter.drawLines(larrMinor.constData(), static_cast<int>(larrMinor.size()));
    }
    aobjPainter.setPen(QPen(cclrGrid, 1.0, Qt::SolidLine, Qt::FlatCap));
    aobjPainter.drawLines(larrMajor.constData(), static_cast<int>(larrMajor.size()));
}

void TChartScene::DrawAxes(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    const double ldblScale = aobjFrame.mdblScale;
    const auto larrBottom = ChartLogTicks(mrecBottom);
    const auto larrLeft = ChartLogTicks(mrecLeft);
    const TChartAxisExtents lrecExtents = AxisExtents();
    const QFontMetricsF lobjMetrics(mfntLabel);

    // The plot's frame and the outer ticks.
    const QRectF lrecFrame(Snap(lrecPlot.left(), ldblScale), Snap(lrecPlot.top(), ldblScale),
                           std::round(lrecPlot.width()) - 1, std::round(lrecPlot.height()) - 1);
    QVarLengthArray<QLineF, 128> larrTicks;
    for (const TChartTick& lrecTick : larrBottom) {
        const double ldblX = aobjFrame.AtoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblX, lrecPlot.left(), lrecPlot.right()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblX, lrecPlot.right() - 0.5), ldblScale);
        const double ldblLength = lrecTick.mblnMajor ? cdblMajorTick : cdblMinorTick;
        larrTicks.append(QLineF(ldblSnapped, lrecPlot.bottom(), ldblSnapped, lrecPlot.bottom() + ldblLength));
    }
    for (const TChartTick& lrecTick : larrLeft) {
        const double ldblY = aobjFrame.StoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblY, lrecPlot.top(), lrecPlot.bottom()))
            continue;
        const double ldblSnapped = Snap(std::min(ldblY, lrecPlot.bottom() - 0.5), ldblScale);
        const double ldblLength = lrecTick.mblnMajor ? cdblMajorTick : cdblMinorTick;
        larrTicks.append(QLineF(lrecPlot.left() - ldblLength, ldblSnapped, lrecPlot.left(), ldblSnapped));
    }
    aobjPainter.setPen(QPen(cclrGrid, 1.0, Qt::SolidLine, Qt::FlatCap));
    aobjPainter.setBrush(Qt::NoBrush);
    aobjPainter.drawRect(lrecFrame);
    aobjPainter.drawLines(larrTicks.constData(), static_cast<int>(larrTicks.size()));

    // Left labels: right-aligned in rounded boxes centred on their ticks.
    aobjPainter.setFont(mfntLabel);
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    const double ldblBoxRight = lrecPlot.left() - cdblMajorTick - cdblLabelGap;
    for (const TChartTick& lrecTick : larrLeft) {
        if (!lrecTick.mblnLabelled)
            continue;
        const double ldblY = aobjFrame.StoPixel(lrecTick.mdblValue);
        if (!NearlyInside(ldblY, lrecPlot.top(), lrecPlot.bottom()))
            continue;
        const QString lstrText = LeftLabelText(lrecTick.mdblValue);
        const double ldblWidth = lobjMetrics.horizontalAdvance(lstrText) + cdblLabelPadL + cdblLabelPadR;
        const QRectF lrecBox(ldblBoxRight - ldblWidth, ldblY - lrecExtents.mdblLabelHeight / 2, ldblWidth,
                             lrecExtents.mdblLabelHeight);
        aobjPainter.setPen(QPen(cclrLabelFrame, 1.0));
        aobjPainter.setBrush(Qt::white);
        aobjPainter.drawRoundedRect(lrecBox.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
        aobjPainter.setPen(Qt::black);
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
        TPainterGuard lobjTurn(aobjPainter);
        aobjPainter.translate(ldblX, lrecPlot.bottom() + cdblMajorTick + cdblLabelGap);
        aobjPainter.rotate(-90.0);
        aobjPainter.drawText(QPointF(-lobjMetrics.horizontalAdvance(lstrText), ldblCentre), lstrText);
    }

    // Axis titles.
    aobjPainter.setFont(mfntAxisTitle);
    if (!mstrBottomTitle.isEmpty()) {
        const double ldblTop = lrecPlot.bottom() + cdblMajorTick + cdblLabelGap +
                               lrecExtents.mdblBottomLabelLength + cdblTitleGap;
        aobjPainter.drawText(QRectF(lrecPlot.left(), ldblTop, lrecPlot.width(),
                                    TextLineHeight(mfntAxisTitle, mstrBottomTitle)),
                             Qt::AlignHCenter | Qt::AlignTop, mstrBottomTitle);
    }
    if (!mstrLeftTitle.isEmpty()) {
        TPainterGuard lobjTurn(aobjPainter);
        aobjPainter.translate(cdblMarginLeft, lrecPlot.center().y());
        aobjPainter.rotate(-90.0);
        aobjPainter.drawText(QRectF(-lrecPlot.height() / 2, 0, lrecPlot.height(),
                                    TextLineHeight(mfntAxisTitle, mstrLeftTitle)),
                             Qt::AlignHCenter | Qt::AlignTop, mstrLeftTitle);
    }
    aobjPainter.setRenderHint(QPainter::Antialiasing, false);
}

void TChartScene::DrawTitle(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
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
    const QRectF lrecSafe =
        aobjFrame.PlotRect().adjusted(-cdblSafeReach, -cdblSafeReach, cdblSafeReach, cdblSafeReach);
    std::vector<TChartRaster::TPolygon> larrPolygons;
    aobjPainter.setPen(Qt::NoPen);
    for (const auto& lobjGroup : marrGroups) {
        if (!lobjGroup->Visible() || lobjGroup->FillMode() == TChartFillMode::None)
            continue;
        QList<QPointF> larrUnits;
        QColor lclrFill;
        if (lobjGroup->FillMode() == TChartFillMode::Band) {
            larrUnits = BandPolygon(*lobjGroup, &lclrFill);
        } else if (lobjGroup->Count() > 0 && lobjGroup->Series(0)->Active()) {
            larrUnits = lobjGroup->Series(0)->Points();
            lclrFill = lobjGroup->Series(0)->Color();
        }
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
    const double ldblKx = aobjFrame.Kx(), ldblKy = aobjFrame.Ky();
    const double ldblBx = aobjFrame.UnitXToPixel(0.0), ldblBy = aobjFrame.UnitYToPixel(0.0);
    aobjPainter.setBrush(Qt::NoBrush);

    auto DrawPolyline = [&](const TChartSeries& aobjSeries, const QPen& aobjPen, double adblReach) {
        // Whole series off the plot: nothing to map.
        const QRectF lrecUnits = aobjSeries.Bounds();
        const QRectF lrecBox = QRectF(aobjFrame.UnitsToPixel(lrecUnits.topLeft()),
                                      aobjFrame.UnitsToPixel(lrecUnits.bottomRight()))
                                   .normalized();
        const QRectF lrecReach = lrecPlot.adjusted(-adblReach, -adblReach, adblReach, adblReach);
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
        if (aobjRaster && aobjPen.color().alpha() == 255) {
            aobjRaster->DrawPolyline(lrecOut, lintCount, aobjPen.color(), aobjPen.widthF(), aobjPen.style(),
                                     mblnAntialiased);
            return;
        }
        aobjPainter.setPen(aobjPen);
        if (lrecSafe.contains(lrecBox)) {
            aobjPainter.drawPolyline(lrecOut, static_cast<int>(lintCount));
            return;
        }
        ForEachClippedRun(lrecOut, lintCount, lrecReach, marrClipped,
                          [&](const QPointF* aarrRun, size_t aintRun) {
                              aobjPainter.drawPolyline(aarrRun, static_cast<int>(aintRun));
                          });
    };

    for (const auto& lobjGroup : marrGroups) {
        if (!lobjGroup->Visible())
            continue;
        if (lobjGroup->Highlighted()) {
            // The selection's halo lies under all of its lines.
            TPainterGuard lobjHalo(aobjPainter);
            aobjPainter.setRenderHint(QPainter::Antialiasing, true);
            for (qsizetype i = 0; i < lobjGroup->Count(); ++i) {
                const TChartSeries& lobjSeries = *lobjGroup->Series(i);
                if (!lobjSeries.Active() || lobjSeries.Count() < 2 || lobjSeries.Style() == Qt::NoPen)
                    continue;
                QColor lclrHalo = lobjSeries.Color();
                lclrHalo.setAlpha(0x48);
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
            DrawPolyline(lobjSeries, lobjPen, lobjSeries.Width() + 2.0);
        }
    }
}

void TChartScene::DrawLegend(QPainter& aobjPainter, const TChartFrame& aobjFrame) const
{
    const QRectF& lrecBox = aobjFrame.mrecLegend;
    if (lrecBox.isEmpty())
        return;
    TPainterGuard lobjGuard(aobjPainter);
    aobjPainter.setRenderHint(QPainter::Antialiasing, true);
    aobjPainter.setPen(QPen(cclrGrid, 1.0));
    aobjPainter.setBrush(QColor(255, 255, 255, 0xE0));
    aobjPainter.drawRect(lrecBox.adjusted(0.5, 0.5, -0.5, -0.5));
    aobjPainter.setFont(mfntLegend);
    const QFontMetricsF lobjMetrics(mfntLegend);
    const double ldblRowHeight = lobjMetrics.height() + 2.0;
    double ldblY = lrecBox.top() + 6.0;
    for (const auto& lobjGroup : marrGroups) {
        if (!lobjGroup->Visible() || lobjGroup->ActiveCount() == 0)
            continue;
        if (ldblY + ldblRowHeight > lrecBox.bottom() - 5.0)
            break;
        const TChartSeries* lobjSample = nullptr;
        for (qsizetype i = 0; i < lobjGroup->Count() && !lobjSample; ++i)
            if (lobjGroup->Series(i)->Active())
                lobjSample = lobjGroup->Series(i);
        const double ldblMid = ldblY + ldblRowHeight / 2;
        aobjPainter.setPen(
            QPen(lobjSample->Color(), std::max(1.0, lobjSample->Width()), lobjSample->Style(), Qt::FlatCap));
        aobjPainter.drawLine(QPointF(lrecBox.left() + 8.0, ldblMid), QPointF(lrecBox.left() + 32.0, ldblMid));
        aobjPainter.setPen(Qt::black);
        aobjPainter.drawText(
            QRectF(lrecBox.left() + 38.0, ldblY, lrecBox.width() - 46.0, ldblRowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            lobjMetrics.elidedText(lobjGroup->Title(), Qt::ElideRight, lrecBox.width() - 46.0));
        ldblY += ldblRowHeight;
    }
}

// ---- hit-testing ------------------------------------------------------------------------

TChartHit TChartScene::HitTest(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance) const
{
    TChartHit lrecHit;
    if (aobjFrame.mrecLegend.contains(arecPos)) {
        lrecHit.menmPart = TChartPart::Legend;
        return lrecHit;
    }
    const QRectF& lrecPlot = aobjFrame.PlotRect();
    if (arecPos.x() >= lrecPlot.left() && arecPos.x() <= lrecPlot.right() && arecPos.y() >= lrecPlot.top() &&
        arecPos.y() <= lrecPlot.bottom()) {
        lrecHit = HitSeries(aobjFrame, arecPos, adblTolerance);
        if (lrecHit.menmPart == TChartPart::None)
            lrecHit.menmPart = TChartPart::PlotArea;
        return lrecHit;
    }
    if (aobjFrame.mrecTitle.contains(arecPos))
        lrecHit.menmPart = TChartPart::Title;
    else if (aobjFrame.mrecBottomAxis.contains(arecPos))
        lrecHit.menmPart = TChartPart::BottomAxis;
    else if (aobjFrame.mrecLeftAxis.contains(arecPos))
        lrecHit.menmPart = TChartPart::LeftAxis;
    return lrecHit;
}

TChartHit TChartScene::HitSeries(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance) const
{
    TChartHit lrecBest;
    double ldblBest = 0.0; // distance beyond the series' own reach; lower is better
    // Top-most first, so among equally near lines the one drawn last wins.
    for (auto lobjIter = marrGroups.rbegin(); lobjIter != marrGroups.rend(); ++lobjIter) {
        TChartSeriesGroup* lobjGroup = lobjIter->get();
        if (!lobjGroup->Visible())
            continue;
        for (qsizetype s = lobjGroup->Count() - 1; s >= 0; --s) {
            TChartSeries* lobjSeries = lobjGroup->Series(s);
            if (!lobjSeries->Active() || lobjSeries->IsEmpty() || lobjSeries->Style() == Qt::NoPen)
                continue;
            const double ldblReach = adblTolerance + lobjSeries->Width() / 2;
            // Cheap rejection on the cached bounds before walking the points.
            const QRectF lrecUnits = lobjSeries->Bounds();
            const QRectF lrecBox = QRectF(aobjFrame.UnitsToPixel(lrecUnits.topLeft()),
                                          aobjFrame.UnitsToPixel(lrecUnits.bottomRight()))
                                       .normalized()
                                       .adjusted(-ldblReach, -ldblReach, ldblReach, ldblReach);
            if (!lrecBox.contains(arecPos))
                continue;
            const auto& larrPoints = lobjSeries->Points();
            QPointF lrecPrev = aobjFrame.UnitsToPixel(larrPoints.front());
            double ldblNearest = std::hypot(arecPos.x() - lrecPrev.x(), arecPos.y() - lrecPrev.y());
            qsizetype lintNearest = 0;
            for (qsizetype i = 1; i < larrPoints.size(); ++i) {
                const QPointF lrecCur = aobjFrame.UnitsToPixel(larrPoints.at(i));
                double ldblT = 0.0;
                const double ldblDistance = DistanceToSegment(arecPos, lrecPrev, lrecCur, &ldblT);
                if (ldblDistance < ldblNearest) {
                    ldblNearest = ldblDistance;
                    lintNearest = ldblT <= 0.5 ? i - 1 : i;
                }
                lrecPrev = lrecCur;
            }
            if (ldblNearest > ldblReach)
                continue;
            const double ldblScore = ldblNearest - lobjSeries->Width() / 2;
            if (lrecBest.mobjSeries == nullptr || ldblScore < ldblBest) {
                ldblBest = ldblScore;
                lrecBest.menmPart = TChartPart::Series;
                lrecBest.mobjGroup = lobjGroup;
                lrecBest.mobjSeries = lobjSeries;
                lrecBest.mintPointIndex = lintNearest;
                lrecBest.mdblDistance = ldblNearest;
            }
        }
    }
    return lrecBest;
}
