#pragma once

// The label pass drawn over the chart after every paint: the diagram's text tools, and (while curve
// labels are on) one label per other item naming it next to the start of its curve. Curve labels are
// placed on a coarse occupancy grid so that they never cover each other; one that had to move is tied
// to its curve by a dashed leader line. The boxes drawn are recorded so that clicks and hover on a
// label act on its item.

#include "chart/chart_frame.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;
class TKVLDataObjectArray;
class TKVLFmxLang;
class TRectAreaMap;

// One boxed text drawn over the chart by the label pass: a text tool or a curve label.
struct TCurveLabel
{
    int mintIndex = -1;   // index of the item in the document's Components
    QString mstrLabel;    // the box text, lines separated by line breaks
    QRectF mrecLabelRect; // chart pixels
};

// What one pass reads besides the chart.
struct TChartLabelInput
{
    const TKVLDataObjectArray* mobjComponents = nullptr;
    const TKVLFmxLang* mobjLang = nullptr; // locale texts and language labels; null shows them raw
    int mintSelected = -1;                 // drawn bold on a half-white ground
    bool mblnCurveLabels = true;           // the visible-labels switch; text tools are always drawn
    QFont mfntLabel;                       // curve labels (the chart's legend font)
    // The full extent of the time axis (the user's view box): text tools grow as the chart zooms in.
    TChartRange mrecViewBoxA;
    TChartRange mrecViewBoxS;
};

// How much the time axis is zoomed in: its shown decades over the view box's decades (1 when the view
// box is unusable). Below 1 when zoomed in.
double ChartZoomFactor(const TChartFrame& aobjFrame, const TChartRange& arecViewBoxA,
                       const TChartRange& arecViewBoxS);

// Runs the pass on the painter the chart was drawn with: resets the grid to the plot, empties the list
// and fills it in drawing order (text tools first). The painter is clipped to the plot meanwhile and
// left as it was. A text tool with an unknown alignment or font style stops the pass there; what was
// drawn before stays drawn and listed. Returns the message of the error that stopped it, empty when
// none did.
QString DrawChartLabels(QPainter& aobjPainter, const TChartFrame& aobjFrame, const TChartLabelInput& arecInput,
                     TRectAreaMap& aobjMap, std::vector<TCurveLabel>& aarrLabels);
