#pragma once

// What the coordination check shows on the chart and in the diagram pane: the current ranges where a
// pair fails (red) or is marginal (amber), shaded between the two bands; a dashed line in the item's
// colour at each fault current given, and a short bar where a curve ends at it; and a warning mark
// with the worst margin on each pane item whose pair fails or is marginal.

#include "diagram/coordination_study.h"

#include <QColor>
#include <QString>
#include <vector>

class QListWidget;
class QPainter;
class QPainterPath;
class TChartFrame;
class TKVLDataObject;
class TKVLFmxLang;

// A fault current drawn on the chart.
struct TFaultCurrentMarker
{
    double mdblX = 0.0; // chart units on the base voltage's axis
    QColor mclrColor;
    int mintItem = -1;        // the component it belongs to
    double mdblAmperes = 0.0; // at the component's own voltage
    int mintVoltage = 0;      // the component's own voltage (0 unknown)
    bool mblnMaximum = true;
    // The lower ends of the component's curves cut at this current (chart units).
    std::vector<QPointF> marrCurveEnds;
};

class TCoordinationOverlay
{
public:
    // Runs the check on the components and collects the fault-current markers. Hidden components
    // show no marker and no shading, but their pairs are still checked.
    void Refresh(const TKVLDataObjectArray* aarrComponents, int aintBaseVoltage,
                 const TChartCoordinates& aobjCoordinates, const TKVLDataObject& aobjUserOptions);
    void Clear();

    const TCoordinationStudyResult& Result() const { return mobjResult; }
    const std::vector<TFaultCurrentMarker>& Markers() const { return marrMarkers; }
    // Where a marker stands: its amperes on the base voltage's axis, and 1 s.
    QPointF MarkerValue(const TFaultCurrentMarker& arecMarker) const
    {
        return {mobjCoordinates.XYtoAS(QPointF(arecMarker.mdblX, 0.0)).x(), 1.0};
    }
    // A fingerprint of what Paint draws and the pane shows: equal after a refresh that changed nothing.
    quint64 Fingerprint() const { return mintFingerprint; }

    bool ShadingVisible() const { return mblnShadingVisible; }
    void SetShadingVisible(bool ablnVisible) { mblnShadingVisible = ablnVisible; }

    // Draws the shading and the markers (the chart's before-series hook: clipped to the plot).
    void Paint(QPainter& aobjPainter, const TChartFrame& aobjFrame) const;
    // Sets the coordination mark and its tooltip text (the pair, the verdict, the margin and the current
    // at the item's and the base voltage) on every pane item.
    void ApplyToPane(QListWidget& aobjList, const TKVLFmxLang& aobjLang,
                     const TKVLDataObjectArray* aarrComponents) const;

private:
    // Chart units of the curve engine to the painter's coordinates, whatever units the scene keeps.
    QPointF ToPixel(const TChartFrame& aobjFrame, const QPointF& arecXY) const;

    TChartCoordinates mobjCoordinates;
    TCoordinationStudyResult mobjResult;
    std::vector<TFaultCurrentMarker> marrMarkers;
    std::vector<bool> marrHidden;
    quint64 mintFingerprint = 0;
    bool mblnShadingVisible = true;
};

// The fill colours of the shading.
QColor CoordinationFailsColor();
QColor CoordinationMarginalColor();
// Paints the shading's look into a path: a pale fill under diagonal hatching (one way for "fails", the
// other for "marginal"), so that it never reads as a device's plain band. The legend draws its samples
// with it.
void PaintCoordinationShading(QPainter& aobjPainter, const QPainterPath& aobjArea,
                              TCoordinationVerdict aenmState);
// The small label of a fault-current mark: "#3 Ik max 17.6 kA at 400 V" (translated).
QString FaultMarkerText(const TKVLFmxLang* aobjLang, const TFaultCurrentMarker& arecMarker);
// Which shadings the last check shows (for the legend).
bool OverlayShows(const TCoordinationOverlay& aobjOverlay, TCoordinationVerdict aenmState);
