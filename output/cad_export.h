#pragma once

// The DXF export: the study's curves drawn into a scale template (a DXF drawing of an empty
// time-current sheet), one layer per diagram item, saved under a new name. Currents and times are
// placed by the scale's own geometry, independently of the chart's coordinates.

#include "curves/curve_geometry.h"
#include "output/dxf/dxf.h"

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <QString>

class TChartCoordinates;
class TKVLDataObject;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLFmxLang;

// Where currents and times lie on a scale sheet: the origin (X, Y) in drawing units (mm) where MinA
// and MinS lie, the ranges, and the units per decade on both axes.
struct TScaleGeometry
{
    double mdblX = 0.0;
    double mdblY = 0.0;
    double mdblMinA = 0.0;
    double mdblMaxA = 0.0;
    double mdblMinS = 0.0;
    double mdblMaxS = 0.0;
    double mdblDecadeSize = 0.0;

    // "X", "Y", "MinA", "MaxA", "MinS", "MaxS", "DecadeSize" of an "Export" entry of the scale list
    // (a missing number reads as 0).
    static TScaleGeometry FromDictionary(const TKVLDataObjectDictionary& aobjEntry);
    // Positive ranges and decade size: anything else has no logarithm to place curves with.
    bool IsValid() const;
    // (D log10 MinA - X, D log10 MinS - Y).
    QPointF Offset() const;
    // Left X, Bottom Y, Right and Top at MaxA and MaxS (Top > Bottom).
    TChartRect DrawingRect() const;
    QPointF AStoXY(const QPointF& arecAS) const;
    QPointF XYtoAS(const QPointF& arecXY) const;
};

// The bits of the trimming set: the sides of the drawing rectangle the curves are cut at.
enum TTrimmingSide : int
{
    ttsTop = 1,
    ttsLeft = 2,
    ttsBottom = 4,
    ttsRight = 8,
    ttsAll = 15,
};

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

// The template file of a scale and a format: "<key>.<ext>", or "<key> <version>.<ext>" when the
// format has a version tag.
QString ExportTemplateFileName(const QString& astrScaleKey, const QString& astrVersionTag,
                               const QString& astrExtension);

// An export scale and format picked from the scale list ("Export" entries and "Format" elements).
struct TExportScaleChoice
{
    QString mstrScaleKey;
    QString mstrVersionTag; // the format's "Version"
    QString mstrExtension;  // the format's "Extension"
    TScaleGeometry mobjGeometry;
    QString mstrTemplatePath; // the template file in the scale folder (it may not exist)
};

// Picks the "Export" entry of the key (empty: the first whose "Default" is true, else the first) and
// the "Format" of the version tag (empty: the last whose "Default" is true, else the first). Raises
// TKVLError for a list without export scales or formats, or a key or tag the list does not hold.
TExportScaleChoice ChooseExportScale(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrScaleFolder,
                                     const QString& astrScaleKey, const QString& astrVersionTag);

// Checks that a loaded template can take the export: a header with a known version, a LAYER table
// with at least one entry (the model for new layers), an ENTITIES section and, from AC1015 on, a
// BLOCK_RECORD table and an OBJECTS section. Raises EKVLDxfError naming what is missing.
void CheckExportTemplate(const TKVLDxf& aobjDxf);

// Adds the study to a loaded template (layers, polylines, circles, header stamp with adtmNow).
// A point or colour text that cannot be read raises TKVLConvertError; the drawing is then
// half-extended and must not be saved.
TDxfExportResult AddStudyToDxf(TKVLDxf& aobjDxf, const TDxfExportSource& aobjSource,
                               const TScaleGeometry& aobjGeometry, int aintTrimming, const QDateTime& adtmNow);

// Loads the template, checks it, adds the study and saves the result atomically: on any error no file
// is written (an existing one stays as it was).
TDxfExportResult ExportDXF(const QString& astrFilePath, const QString& astrTemplatePath,
                           const TDxfExportSource& aobjSource, const TScaleGeometry& aobjGeometry,
                           int aintTrimming);
