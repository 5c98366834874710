#pragma once

// The legend box over the chart: one row per legend entry (a sample of the item's curve, or of a
// shading, and its text). Measured and drawn here; where it goes is the label pass's choice.

#include "diagram/chart_labels.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

// The box the rows need, each text cut to fit adblMaxWidth.
QSizeF ChartLegendSize(const QFont& afntFont, const std::vector<TChartLegendEntry>& aarrEntries,
                       double adblMaxWidth);
// Draws the box: opaque white, a thin grey frame, the rows from the top.
void DrawChartLegend(QPainter& aobjPainter, const QRectF& arecBox, const QFont& afntFont,
                     const std::vector<TChartLegendEntry>& aarrEntries);
