#pragma once

// The DXF export: the study's curves drawn into a scale template (a DXF drawing of an empty
// time-current sheet), one layer per diagram item, saved under a new name. Currents and times are
// placed by the scale's own geometry, independently of the chart's coordinates.

#include "output/dxf/dxf.h"
#include "output/scale.h"
#include "output/scale_options.h"
#include "output/title_block_layout.h"

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QString>

class TChartCoordinates;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;

struct TDxfExportResult
{
    int mintLayers = 0;   // one per item that drew something
    int mintEntities = 0; // the items' curves and marks
    int mintLabels = 0;   // curve labels written
    int mintTexts = 0;    // text tools written
};

// What the export reads of the study and the program.
struct TDxfExportSource
{
    const TKVLDataObjectArray* mobjComponents = nullptr;
    const TChartCoordinates* mobjCoordinates = nullptr; // the chart's own transform of the stored points
    const TKVLDataObject* mobjUserOptions = nullptr;    // default curve colours by category
    const TKVLFmxLang* mobjLang = nullptr;              // item titles
    bool mblnCurveLabels = false;                       // a label of number and title beside each curve
    bool mblnLegend = false;                            // a legend box: colour, item number and title
    // The values of the sheet's title block cells (SheetTitleBlockCells), written into the template's
    // cells; empty: none. mrecSheet is the sheet's size (the scale entry's "SheetWidth", "SheetHeight").
    std::vector<TTitleBlockEntry> marrTitleBlock;
    QSizeF mrecSheet;
};

// Fills what the drawing says besides the curves: the title block's values (the study's fields, the
// study file astrStudyName, the date adtmNow when the study has none) and the sheet size.
void SetSheetAnnotations(TDxfExportSource& aobjSource, const TKVLDataObject& aobjDocument,
                         const QSizeF& arecSheet, const QString& astrStudyName, const QDateTime& adtmNow);
// "SheetWidth" and "SheetHeight" of an "Export" entry (0 when missing).
QSizeF ScaleSheetSize(const TKVLDataObjectDictionary& aobjScaleEntry);

// A text as a drawing of the version holds it: versions before AC1021 are written in the ANSI code
// page, so anything beyond ASCII goes as a "\U+XXXX" escape, which every reader of them understands.
QString DxfDrawingText(const QString& astrText, const QString& astrVersion);

// Checks that a loaded template can take the export: a header with a known version, a LAYER table
// with at least one entry (the model for new layers), an ENTITIES section and, from AC1015 on, a
// BLOCK_RECORD table and an OBJECTS section. Raises EKVLDxfError naming what is missing.
void CheckExportTemplate(const TKVLDxf& aobjDxf);

// Adds the study to a loaded template: one layer per item with its polylines, circles, label (and
// leader) and legend stroke; the text tools, the legend box and the title block's values on layers of
// their own; the header stamp with adtmNow.
// aintTrimming holds the TTrimSide bits of the sides curves are cut at. A point or colour text that cannot be
// read raises TKVLConvertError; the drawing is then half-extended and must not be saved.
TDxfExportResult AddStudyToDxf(TKVLDxf& aobjDxf, const TDxfExportSource& aobjSource,
                               const TScaleGeometry& aobjGeometry, int aintTrimming, const QDateTime& adtmNow);

// Loads the template, checks it, adds the study and saves the result atomically: on any error no file
// is written (an existing one stays as it was).
TDxfExportResult ExportDXF(const QString& astrFilePath, const QString& astrTemplatePath,
                           const TDxfExportSource& aobjSource, const TScaleGeometry& aobjGeometry,
                           int aintTrimming);
