#pragma once

// Scale sheets: the pre-drawn log-log chart forms that printed and exported curves are drawn onto.
// Each language has its own scale folder with a list ("Scale.conf": "Print", "Export", "Format"), one
// JSON file per print scale and one CAD template per export scale and format. This module reads the
// list and the print scale files, derives the drawing geometry of a scale and keeps the user's
// remembered choices.

#include "curves/curve_geometry.h"
#include "foundation/data_object.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class TKVLFmxLang;

// One member of the list's "Print" or "Export" object, in list order.
struct TScaleListEntry
{
    QString mstrKey;
    QString mstrName;
    QString mstrRangeA;
    QString mstrRangeS;
    bool mblnDefault = false;
};

// One element of the list's "Format" array: a CAD file version offered for export.
struct TScaleFormat
{
    QString mstrName;
    QString mstrVersion;
    QString mstrExtension;
    bool mblnDefault = false;
};

// The two kinds of scale the list names.
inline const QString cstrScaleKindPrint = QStringLiteral("Print");
inline const QString cstrScaleKindExport = QStringLiteral("Export");

// The entries of one kind in list order; none when the member is missing or not an object.
QList<TScaleListEntry> ScaleEntries(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrKind);
QList<TScaleFormat> ScaleFormats(const TKVLDataObjectDictionary& aobjScaleList);
// The entry of that key, or null.
const TKVLDataObjectDictionary* ScaleEntry(const TKVLDataObjectDictionary& aobjScaleList,
                                           const QString& astrKind, const QString& astrKey);
// Key of the first entry of the kind whose "Default" is true; empty when there is none.
QString GetDefaultScaleName(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrKind);
// The row a list preselects: the remembered key, else the last default, else the first; -1 when empty.
int ChooseScaleRow(const QList<TScaleListEntry>& aarrEntries, const QString& astrRemembered);
// The same for formats, by their version tag.
int ChooseFormatRow(const QList<TScaleFormat>& aarrFormats, const QString& astrRememberedVersion);

// A scale key names a file in the scale folder and nothing else: no folder separators, no "." or
// ".." and no drive or control characters.
bool IsPlainScaleKey(const QString& astrKey);
// The print scale file of a key the list names under "Print"; empty for any other key, so that a
// remembered key from the options file can never point outside the scale folder.
QString PrintScaleFilePath(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                           const QString& astrKey);
// The export template of a listed export key in a format: key, a blank and the version when the
// version is not empty, then "." and the extension. Empty for a key the list does not name.
QString ExportTemplateFilePath(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                               const QString& astrKey, const TScaleFormat& aobjFormat);

// The geometry of a scale: where its origin sits on the drawing and how amperes and seconds map to
// drawing units. Values are kept as single-precision numbers, as the scale data is.
class TScaleGeometry
{
public:
    TScaleGeometry() = default;
    // Reads X, Y, MinA, MaxA, MinS, MaxS and DecadeSize of an "Export" entry or a print scale's
    // "Info". A missing member reads as 0. A range or decade size that is 0, negative, not a number
    // or of no width is refused with a TKVLError naming the scale and the value, before any
    // logarithm is taken.
    static TScaleGeometry Read(const TKVLDataObjectDictionary& aobjEntry, const QString& astrScaleName,
                               const TKVLFmxLang& aobjLang);

    float X() const { return msngX; }
    float Y() const { return msngY; }
    float MinA() const { return msngMinA; }
    float MaxA() const { return msngMaxA; }
    float MinS() const { return msngMinS; }
    float MaxS() const { return msngMaxS; }
    float DecadeSize() const { return msngDecadeSize; }

    // log10(MinA)·DecadeSize − X and log10(MinS)·DecadeSize − Y.
    QPointF OffsetXY() const;
    // Left = MinA, Top = MaxS, Right = MaxA, Bottom = MinS.
    TChartRect RangeAS() const;
    // Left = X, Top = the drawing Y of MaxS, Right = the drawing X of MaxA, Bottom = Y.
    TChartRect DrawingRect() const;
    QPointF AStoXY(const QPointF& arecAS) const;
    QPointF XYtoAS(const QPointF& arecXY) const;

private:
    float msngX = 0, msngY = 0;
    float msngMinA = 1, msngMaxA = 10;
    float msngMinS = 1, msngMaxS = 10;
    float msngDecadeSize = 1;
};

// One drawing layer of a print scale: segments in millimetres, Y up from the sheet's bottom edge.
struct TScaleDrawing
{
    QString mstrName;
    QColor mclrColor;
    double mdblThickness = 0;
    std::vector<QLineF> marrSegments;
};

// A loaded print scale file.
struct TPrintScale
{
    QString mstrKey;
    TScaleGeometry mobjInfo;
    QSizeF mrecPaperSize;
    QSizeF mrecDocumentSize;
    QPointF mrecScaleOffset;
    QPointF mrecCurveOffset;
    std::vector<TScaleDrawing> marrDrawings;

    // Where the sheet's bottom-left corner lies on the paper (the sheet is centred), in millimetres
    // from the paper's top-left corner, Y down.
    QPointF SheetOrigin() const;
};

// Reads a print scale file (UTF-8 JSON) into aobjData and returns its contents. The key must be one
// the list names under "Print". Errors: a key the list does not name or a missing file
// ("ErrorPrintScaleFileNotFound"), a text that does not parse, a geometry that is refused
// (TScaleGeometry::Read) or a paper size that is not positive.
TPrintScale LoadPrintScale(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                           const QString& astrKey, const TKVLFmxLang& aobjLang, TKVLDataObject& aobjData);
// The same from data already parsed.
TPrintScale PrintScaleFromData(const TKVLDataObjectDictionary& aobjData, const QString& astrKey,
                               const TKVLFmxLang& aobjLang);
