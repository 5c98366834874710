#pragma once

// The label pass drawn over the chart after every paint: the diagram's text tools, the legend box,
// and (while curve labels are on) one label per other item naming it next to the start of its curve,
// and a small label on each fault-current mark. Labels are opaque boxes no wider than a share of the
// plot, placed by TLabelLayout so that they never cover each other or the legend and, where the plot
// has room, no other item's curve; one placed away from its curve gets a short leader. A label the
// user dragged keeps its place (stored with the item as amperes and seconds). The boxes drawn are
// recorded so that clicks, drags and hover on a label act on its item.

#include "chart/chart_frame.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;
class TKVLDataObject;
class TRectAreaMap;
class TCoordinationOverlay;

// What a boxed text over the chart is.
enum class TCurveLabelKind
{
    TextTool,
    Curve,     // names an item next to its curve; the user may drag it
    FaultMark, // the value of a fault-current mark
    Legend,    // the legend box (no item: index -1)
};

// One boxed text drawn over the chart by the label pass.
struct TCurveLabel
{
    int mintIndex = -1;   // index of the item in the document's Components
    QString mstrLabel;    // the box text, lines separated by line breaks
    QRectF mrecLabelRect; // chart pixels
    TCurveLabelKind menmKind = TCurveLabelKind::Curve;
    QString mstrFullText; // the whole text when the box shows less (for a tooltip); else empty
};

// The key of Properties holding a dragged label's top-left corner as "amperes,seconds".
inline constexpr const char* cstrLabelPositionKey = "LabelPosition";

// One row of the legend box: an item's colour, number and title, or the meaning of a shading.
struct TChartLegendEntry
{
    enum class TKind
    {
        Item,
        Fails,
        Marginal
    };
    TKind menmKind = TKind::Item;
    int mintIndex = -1; // the item (Item rows)
    QColor mclrColor;
    QString mstrText; // "3. KM-400" for an item; the translated verdict for a shading
};

// The legend rows of a study, for the chart and for any other drawing: every visible item with a drawn
// curve (text tools left out), in document order, in its curve colour (its own, else its category's
// from the user options), then one row for each shading the overlay shows. aobjLang and aobjOverlay
// may be null.
std::vector<TChartLegendEntry> ChartLegendEntries(const TKVLDataObjectArray& aarrComponents,
                                                  const TKVLDataObject& aobjUserOptions,
                                                  const TKVLFmxLang* aobjLang,
                                                  const TCoordinationOverlay* aobjOverlay);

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
    // The fault-current marks to label and the shadings the legend explains (null: none).
    const TCoordinationOverlay* mobjOverlay = nullptr;
    // The legend box; it is drawn whether or not asked for while curve labels are off, so that every
    // curve can still be told apart. Its item colours come from the user options.
    bool mblnLegend = false;
    const TKVLDataObject* mobjUserOptions = nullptr;
    // A curve label being dragged: its item and its box's top-left in chart pixels, used in place of
    // the stored position until the drag ends.
    int mintDragIndex = -1;
    QPointF mrecDragTopLeft;
};

// How much the time axis is zoomed in: its shown decades over the view box's decades (1 when the view
// box is unusable). Below 1 when zoomed in.
double ChartZoomFactor(const TChartFrame& aobjFrame, const TChartRange& arecViewBoxA,
                       const TChartRange& arecViewBoxS);

// The lines of an item's curve label: number and title (the transformer's form for category "T"; the
// caption for tools), then the caption's and the description's lines. Texts are localised with the
// language when one is given.
QStringList CurveLabelLines(int aintIndex, const TKVLDataObjectDictionary& aobjComponent,
                            const TKVLFmxLang* aobjLang);

// Runs the pass on the painter the chart was drawn with: resets the grid to the plot, empties the list
// and fills it in drawing order (text tools first). The painter is clipped to the plot meanwhile and
// left as it was. A text tool with an unknown alignment or font style stops the pass there; what was
// drawn before stays drawn and listed. Returns the message of the error that stopped it, empty when
// none did.
QString DrawChartLabels(QPainter& aobjPainter, const TChartFrame& aobjFrame,
                        const TChartLabelInput& arecInput, TRectAreaMap& aobjMap,
                        std::vector<TCurveLabel>& aarrLabels);
