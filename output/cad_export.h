#pragma once

// The DXF export: the study's curves drawn into a scale template (a DXF drawing of an empty
// time-current sheet), one layer per diagram item, saved under a new name. Currents and times are
// placed by the scale's own geometry, independently of the chart's coordinates.

#include "output/dxf/dxf.h"
#include "output/scale.h"
#include "output/scale_options.h"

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
    int mintLayers = 0;
    int mintEntities = 0;
};

// What the export reads of the study and the program.
struct TDxfExportSource
{
    const TKVLDataObjectArray* mobjComponents = nullptr;
    const TChartCoordinates* mobjCoordinates = nullptr; // the chart's own transform of the stored points
    const TKVLDataObject* mobjUserOptions = nullptr;    // default curve colours by category
    const TKVLFmxLang* mobjLang = nullptr;              // item titles
};

// Checks that a loaded template can take the export: a header with a known version, a LAYER table
// with at least one entry (the model for new layers), an ENTITIES section and, from AC1015 on, a
// BLOCK_RECORD table and an OBJECTS section. Raises EKVLDxfError naming what is missing.
void CheckExportTemplate(const TKVLDxf& aobjDxf);

// Adds the study to a loaded template (layers, polylines, circles, header stamp with adtmNow).
// aintTrimming holds the TTrimSide bits of the sides curves are cut at. A point or colour text that cannot be read raises TKVLConvertError; the drawing is then
// half-extended and must not be saved.
TDxfExportResult AddStudyToDxf(TKVLDxf& aobjDxf, const TDxfExportSource& aobjSource,
                               const TScaleGeometry& aobjGeometry, int aintTrimming, const QDateTime& adtmNow);

// Loads the template, checks it, adds the study and saves the result atomically: on any error no file
// is written (an existing one stays as it was).
TDxfExportResult ExportDXF(const QString& astrFilePath, const QString& astrTemplatePath,
                           const TDxfExportSource& aobjSource, const TScaleGeometry& aobjGeometry,
                           int aintTrimming);
