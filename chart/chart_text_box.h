#pragma once

// Boxed texts over the chart and their placement: how a multi-line text is measured and drawn in a
// framed box, and how a label box finds a free place on an occupancy grid so that labels never cover
// each other. The chart knows nothing of what the texts say; the diagram's label pass decides that.

#include "chart/rect_area_map.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

class QPainter;

// How one text box looks.
struct TChartTextBoxStyle
{
    QFont mfntFont;
    QColor mclrFont = Qt::black;
    QPen mobjFrame = QPen(Qt::NoPen); // Qt::NoPen draws no frame
    QColor mclrBack = Qt::transparent;
    Qt::Alignment menmHorz = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    Qt::Alignment menmVert = Qt::AlignTop;  // AlignTop, AlignVCenter or AlignBottom
    QMarginsF mrecPadding;                  // inner margins between the box and the text block
    double mdblLineSpacing = 0.0;           // added before every line after the second
};

// The text block of the lines in the font: the widest line by the sum of the line heights (plus the
// spacing before every line after the second).
QSizeF MeasureChartText(const QFont& afntFont, const QStringList& aarrLines, double adblLineSpacing = 0.0);

// The lines made to fit a box: each wrapped at blanks to adblMaxWidth (a word wider than that is cut
// with an ellipsis), then as many as fit adblMaxHeight; the first line always stays, so a label never
// loses the line that names its item.
QStringList FitChartTextLines(const QFont& afntFont, const QStringList& aarrLines, double adblMaxWidth,
                              double adblMaxHeight);

// Fills the box with the back colour, writes the lines aligned inside the padding, then frames it.
void DrawChartTextBox(QPainter& aobjPainter, const QRectF& arecBox, const TChartTextBoxStyle& arecStyle,
                      const QStringList& aarrLines);

// Moves a box inside the area: right when it sticks out on the left, down when it sticks out at the top,
// then left and up for the right and bottom sides (each judged on the box as moved so far), so a box
// larger than the area keeps its top-left corner inside.
QRectF MoveBoxInside(const QRectF& arecBox, const QRectF& arecArea);

// Where a label went.
struct TPlacedLabel
{
    QRectF mrecBox;
    bool mblnFound = false; // a free place was found (else the box stays where it was asked)
    bool mblnMoved = false; // it was found on other cells than the box asked for
};

// Places a label box on the grid: moved inside the grid's area first, then onto the first free place
// the grid offers (further right, or lower in a column further right) that lies wholly inside the
// area, so no label is cut off at the plot's edge; failing that, onto the first free place anywhere
// (column by column from the left), so labels never cover each other while the plot has room. The
// cells of the place are marked taken whether or not it was free.
TPlacedLabel PlaceLabel(TRectAreaMap& aobjMap, const QRectF& arecBox);
// Marks the cells of a box taken (a label that never moves).
void OccupyLabel(TRectAreaMap& aobjMap, const QRectF& arecBox);
