#pragma once

// Curve labels, the legend and the title block's place on a scale sheet, shared by the CAD picture and
// the DXF export so that both put them in the same places. Everything here is in the scale's drawing
// units (mm, Y up) over the drawing rectangle R.

#include "chart/rect_area_map.h"
#include "curves/chart_coordinates.h"
#include "foundation/text_formats.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;

// The cells of the occupancy grids over R: labels, text tools, marks and the legend in one, the curves
// in the other (for the legend's corner).
inline constexpr int cintCadMapCells = 100;

// The text of an item's label on a sheet: its number and title, then the item's caption for a device.
// The description stays off the sheet: it is in the report's table.
QStringList CadLabelLines(int aintIndex, const TKVLDataObjectDictionary& aobjComponent,
                          const TKVLFmxLang& aobjLang);

// The box around a curve's points (Y up: Top is the largest y).
TAreaRectF CurveBounds(const TPointFArray& aarrPoints);

// One row of the legend: the item's colour, number and title.
struct TCadLegendEntry
{
    int mintIndex = 0; // in the study's Components
    QColor mclrColor;
    QString mstrText;
};
// The visible items that draw something (not text tools), in study order.
std::vector<TCadLegendEntry> CadLegendEntries(const TKVLDataObjectArray& aarrComponents,
                                              const TKVLFmxLang& aobjLang,
                                              const TKVLDataObject* aobjUserOptions,
                                              const std::vector<bool>& aarrDrawn);

// A label box as placed: its box (Left, Top, Right, Bottom with Top > Bottom) and whether it had to
// move away from its curve (it then gets a leader).
struct TCadLabelPlace
{
    TAreaRectF mrecBox;
    bool mblnMoved = false;
};

// Keeps track of what is taken on a sheet and finds places for labels and the legend.
class TCadSheetLayout
{
public:
    explicit TCadSheetLayout(const TChartRect& arecDrawing);

    const TChartRect& Drawing() const { return mrecDrawing; }
    // Reserves a box (text tools, marks, the legend): labels are never placed over it.
    void Reserve(const TAreaRectF& arecBox);
    // Notes a drawn curve, for the legend's choice of corner.
    void AddCurve(const TPointFArray& aarrPoints);
    // A label box of the size, asked for adblGap to the right of the anchor and moved back inside R,
    // then to the first free place; the place is reserved.
    TCadLabelPlace PlaceLabel(const QPointF& arecAnchor, const QSizeF& arecSize, double adblGap = 2.0);
    // The corner of R (inset by adblInset) where a box of the size covers the fewest curves and taken
    // places; the box is reserved. Corners are tried top right, bottom left, top left, bottom right.
    TAreaRectF PlaceLegend(const QSizeF& arecSize, double adblInset = 2.0);

private:
    TChartRect mrecDrawing;
    TRectAreaMap mobjTaken;
    TRectAreaMap mobjCurves;
};

// Where the title block goes on a sheet (paper mm, Y down): the free band below the drawing when it is
// tall enough, else the free column to its right, else the bottom right corner of the sheet. arecSheet
// is the sheet, arecPlot the drawing rectangle with its axis numbers; the block is at most adblWidth
// wide. aintColumns receives the columns the cells should be laid in.
QRectF TitleBlockPlace(const QRectF& arecSheet, const QRectF& arecPlot, int aintEntries, int& aintColumns);
