#pragma once

// The CAD picture: the diagram drawn onto a print scale sheet at 10 pixels per millimetre, for the
// report's CAD page. The sheet's own drawings come first, then the curves and circle marks cut to the
// scale's drawing rectangle, then the text tools, the legend and one label per item beside its curve,
// placed so that labels avoid each other, the marks, the legend and the text tools; last the title
// block in the sheet's free corner. Currents and times are placed by the print scale's
// geometry, independently of the chart's coordinates.

#include "output/scale.h"
#include "output/title_block_layout.h"

#include <QImage>
#include <QPointF>

class TChartCoordinates;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLFmxLang;

inline constexpr double cdblCadPixelsPerMm = 10.0;

struct TCadPictureSource
{
    const TKVLDataObjectArray* mobjComponents = nullptr;
    const TChartCoordinates* mobjCoordinates = nullptr; // the chart's own transform of the stored points
    const TKVLDataObject* mobjUserOptions = nullptr;    // default curve colours by category
    const TKVLFmxLang* mobjLang = nullptr;              // texts of the text tools and curve labels
    bool mblnCurveLabels = true;                         // the chart's visible-labels switch
    bool mblnLegend = false;                             // a legend box: colour, item number and title
    // The sheet's title block (empty: none) and the font of its texts.
    std::vector<TTitleBlockEntry> marrTitleBlock;
    QString mstrFontName;
};

// The picture of the whole paper (Trunc(width · 10) × Trunc(height · 10) pixels, white). With
// ablnScaleColor false the sheet is drawn in black, with ablnCurveColor false the curves are (filled
// circle marks and text tools keep their colours). A point, colour or alignment text that cannot be
// read raises TKVLError.
QImage CreateBitmapForPrintCAD(const TPrintScale& aobjScale, const TCadPictureSource& aobjSource,
                               bool ablnScaleColor, bool ablnCurveColor);

// Where a point in the scale's drawing units (mm, Y up) lands on the paper (mm from the top-left
// corner, Y down): shifted by aobjOffset (the curve or the scale offset), the sheet centred.
QPointF CadPagePoint(const TPrintScale& aobjScale, const QPointF& arecPoint, const QPointF& arecOffset);
