#pragma once

// The print and export choices remembered in the user options: the pages and colours of the report,
// and per language the chosen print scale and export scale (multi-language texts, so that every
// language keeps its own key).

#include <QString>

class TKVLDataObject;

struct TPreviewOptions
{
    bool mblnChartPage = false;
    bool mblnDiagramPage = false;
    bool mblnCADPage = false;
    QString mstrScaleName;
    // True prints in colour, false in black.
    bool mblnScaleColor = false;
    bool mblnCurveColor = false;
};

// The sides an export trims, as bits of the set value.
enum TTrimSide : int
{
    tsTop = 1,
    tsLeft = 2,
    tsBottom = 4,
    tsRight = 8,
};
inline constexpr int cintTrimAll = tsTop | tsLeft | tsBottom | tsRight;

struct TExportOptions
{
    QString mstrScaleName;
    QString mstrVersion;
    int msetTrimming = cintTrimAll;
    bool mblnOpenFile = false;
    bool mblnLegend = false; // a legend box in the drawing ("Legend"; false when missing)
};

// "PreviewOptions": missing flags read as false; the scale key is this language's part of
// "PrintScale".
TPreviewOptions GetPreviewOptions(const TKVLDataObject& aobjUserOptions, const QString& astrLanguage);
// Writes them back, the scale key into this language's part, the other languages' parts kept. The
// caller saves the options file.
void SetPreviewOptions(TKVLDataObject& aobjUserOptions, const QString& astrLanguage,
                       const TPreviewOptions& aobjOptions);
// "ExportOptions": a missing trimming side counts as set, a missing "OpenFile" as false.
TExportOptions GetExportOptions(const TKVLDataObject& aobjUserOptions, const QString& astrLanguage);
void SetExportOptions(TKVLDataObject& aobjUserOptions, const QString& astrLanguage,
                      const TExportOptions& aobjOptions);
