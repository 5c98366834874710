#pragma once

#include "chart/chart_frame.h"
#include "chart/chart_series.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TChartRaster;

// What lies under a point of the chart.
enum class TChartPart
{
    None,
    Series,
    Title,
    PlotArea,
    BottomAxis,
    LeftAxis,
    Legend
};

struct TChartHit
{
    TChartPart menmPart = TChartPart::None;
    TChartSeriesGroup* mobjGroup = nullptr;
    TChartSeries* mobjSeries = nullptr;
    qsizetype mintPointIndex = -1; // the series point nearest to the pointer
    double mdblDistance = 0.0;     // from the pointer to the series line, logical pixels
};

// Room the tick labels take around the plot.
struct TChartAxisExtents
{
    double mdblLeftLabelWidth = 0.0;    // widest left label box
    double mdblLabelHeight = 0.0;       // height of one label box
    double mdblBottomLabelLength = 0.0; // longest bottom label (drawn upright)
};

// One tick of a logarithmic axis.
struct TChartTick
{
    double mdblValue;
    bool mblnMajor;    // a decade
    bool mblnLabelled; // gets a tick label
};

// Ticks of a logarithmic axis over the range: every decade, and 2..9 times
// each decade as minor ticks. Decades are labelled; a range showing fewer than
// two decades labels its minor ticks too, so a zoomed axis is never unlabelled.
std::vector<TChartTick> ChartLogTicks(const TChartRange& arecRange);

// A tick label: thousands separated by ",", at most three decimals, no
// trailing zeros ("#,##0.###"); values too small for three decimals keep their
// first significant digits rather than reading "0".
QString FormatChartValue(double adblValue);

// The chart without its window: series groups, axes, texts and hooks, and the
// one renderer that draws them onto any QPainter (window, image, printer, PDF).
// Owns its groups; callers keep plain pointers and drop them on removal.
class TChartScene
{
public:
    using TPaintHook = std::function<void(QPainter&, const TChartFrame&)>;
    using TChangeHandler = std::function<void(bool ablnGeometry)>;

    TChartScene();
    ~TChartScene();
    TChartScene(const TChartScene&) = delete;
    TChartScene& operator=(const TChartScene&) = delete;

    // ---- series groups (z-order = insertion order) ----
    TChartSeriesGroup* AddGroup(const QString& astrTitle = QString());
    // Destroys the group and its series; a group of another scene is ignored.
    void RemoveGroup(TChartSeriesGroup* aobjGroup);
    // Removes every group, the last first.
    void ClearGroups();
    qsizetype GroupCount() const { return static_cast<qsizetype>(marrGroups.size()); }
    TChartSeriesGroup* Group(qsizetype aintIndex) const { return marrGroups.at(aintIndex).get(); }
    qsizetype IndexOfGroup(const TChartSeriesGroup* aobjGroup) const;
    // Highlights exactly these groups (the selection); the others lose it.
    void SetHighlightedGroups(const QList<TChartSeriesGroup*>& aarrGroups);

    // ---- coordinates ----
    const TChartUnits& Units() const { return mrecUnits; }
    // Series keep their stored units: set this before filling them.
    void SetUnits(const TChartUnits& arecUnits);
    TChartRange AxisRange(TChartAxisId aenmAxis) const;
    // An invalid range (not positive, or min >= max) raises TKVLError.
    void SetAxisRange(TChartAxisId aenmAxis, const TChartRange& arecRange);

    // The label space around the plot is sized for every label of this range
    // (the view box), so zooming inside it never moves the plot. An invalid
    // range (the default) sizes it for the axis range itself.
    TChartRange LabelRange(TChartAxisId aenmAxis) const;
    void SetLabelRange(TChartAxisId aenmAxis, const TChartRange& arecRange);

    // ---- texts and look ----
    QString Title() const { return mstrTitle; }
    void SetTitle(const QString& astrTitle);
    QString AxisTitle(TChartAxisId aenmAxis) const;
    void SetAxisTitle(TChartAxisId aenmAxis, const QString& astrTitle);
    QFont LabelFont() const { return mfntLabel; }
    void SetLabelFont(const QFont& afntFont);
    QFont TitleFont() const { return mfntTitle; }
    void SetTitleFont(const QFont& afntFont);
    QFont AxisTitleFont() const { return mfntAxisTitle; }
    void SetAxisTitleFont(const QFont& afntFont);
    // The legend font also sizes the curve labels drawn by the after-draw hook.
    QFont LegendFont() const { return mfntLegend; }
    void SetLegendFont(const QFont& afntFont);
    bool LegendVisible() const { return mblnLegendVisible; }
    void SetLegendVisible(bool ablnVisible);
    bool Antialiased() const { return mblnAntialiased; }
    void SetAntialiased(bool ablnAntialiased);
    // Whether a large picture's plot is drawn on two threads, half the rows each (the picture is the
    // same either way).
    bool Parallel() const { return mblnParallel; }
    void SetParallel(bool ablnParallel) { mblnParallel = ablnParallel; }

    // ---- hooks ----
    // Runs after the band fills and before the series lines, clipped to the plot.
    void SetBeforeSeriesHook(TPaintHook aevtHook) { mevtBeforeSeries = std::move(aevtHook); }
    // Runs after everything else is drawn, unclipped (the label pass).
    void SetAfterDrawHook(TPaintHook aevtHook) { mevtAfterDraw = std::move(aevtHook); }
    // Called on every change that alters the picture (the window repaints).
    void SetChangeHandler(TChangeHandler aevtHandler) { mevtChanged = std::move(aevtHandler); }
    // Grows with every change; the window compares it to know its cache is stale.
    quint64 Revision() const { return mintRevision; }
    void NotifyChanged(bool ablnGeometry = true);

    // ---- drawing ----
    // Lays the chart out in the target rectangle. adblScale maps the chart's
    // logical pixels (96 per inch) to the painter's units; 0 derives it from
    // the paint device's resolution, so a printer page gets the same picture
    // as the window, only sharper.
    TChartFrame Layout(const QRectF& arecTarget, double adblScale = 1.0, bool ablnScreen = false) const;
    // Draws the whole chart into the target rectangle; returns its frame.
    TChartFrame Render(QPainter& aobjPainter, const QRectF& arecTarget, double adblScale = 0.0,
                       bool ablnScreen = false) const;
    // A picture of the chart on white; adblScale pixels per logical pixel.
    QImage RenderImage(const QSize& arecSize, double adblScale = 1.0) const;

    // What lies under a point of the frame (painter coordinates). A series is
    // hit when its line passes within adblTolerance logical pixels (plus half
    // its pen width); the nearest wins, the top-most among equals.
    TChartHit HitTest(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance = 4.0) const;

private:
    void DrawGrid(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster) const;
    void DrawAxes(QPainter& aobjPainter, const TChartFrame& aobjFrame) const;
    void DrawTitle(QPainter& aobjPainter, const TChartFrame& aobjFrame) const;
    // Point buffers of one drawing thread, reused between paints.
    struct TScratch
    {
        std::vector<QPointF> marrPixels;
        std::vector<QPointF> marrClipped;
    };
    // What lies inside the plot: the band fills, the before-series hook and the series lines.
    void DrawPlot(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                  TScratch& aobjScratch) const;
    // The same on two threads, each writing only its own rows of the image; false when the painter's
    // device is not an image the raster can write, or the hook must run on this thread alone.
    bool DrawPlotInBands(QPainter& aobjPainter, const TChartFrame& aobjFrame) const;
    void DrawFills(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                   TScratch& aobjScratch) const;
    void DrawSeries(QPainter& aobjPainter, const TChartFrame& aobjFrame, TChartRaster* aobjRaster,
                    TScratch& aobjScratch) const;
    void DrawLegend(QPainter& aobjPainter, const TChartFrame& aobjFrame) const;
    TChartHit HitSeries(const TChartFrame& aobjFrame, QPointF arecPos, double adblTolerance) const;
    TChartAxisExtents AxisExtents() const;

    std::vector<std::unique_ptr<TChartSeriesGroup>> marrGroups;
    TChartUnits mrecUnits;
    TChartRange mrecBottom{0.001, 1000000.0};
    TChartRange mrecLeft{0.01, 10000.0};
    TChartRange mrecBottomLabels{0.0, 0.0};
    TChartRange mrecLeftLabels{0.0, 0.0};
    QString mstrTitle = QStringLiteral(" ");
    QString mstrBottomTitle = QStringLiteral("Current [A]");
    QString mstrLeftTitle = QStringLiteral("Time [s]");
    QFont mfntLabel;
    QFont mfntTitle;
    QFont mfntAxisTitle;
    QFont mfntLegend;
    bool mblnLegendVisible = false;
    bool mblnAntialiased = false;
    bool mblnParallel = true;
    TPaintHook mevtBeforeSeries;
    TPaintHook mevtAfterDraw;
    TChangeHandler mevtChanged;
    quint64 mintRevision = 0;
    struct TExtentsCache
    {
        bool mblnValid = false;
        TChartRange mrecBottom, mrecLeft;
        QFont mfntLabel;
        TChartAxisExtents mrecExtents;
    };
    mutable TExtentsCache mrecExtentsCache;
    // Reused between paints so a repaint allocates nothing per point; one per drawing thread.
    mutable TScratch mobjScratch;
    mutable TScratch mobjBandScratch;
    // The second drawing thread, started on the first paint that uses it and kept: a thread started
    // for each paint would cost its start and a fresh heap every time.
    class TWorker;
    mutable std::unique_ptr<TWorker> mobjWorker;
};
