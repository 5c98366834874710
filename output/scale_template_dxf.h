#pragma once

// The export templates: DXF drawings of the empty scale sheets that the scale list's "Export"
// entries describe, one per entry and CAD version. They are generated from the entries' geometry by
// this code ("tessarine-cli scale-templates"), never drawn by hand, so that the sheet's grid and the
// geometry the export places curves by cannot disagree.

#include "output/cad_export.h"
#include "output/title_block_layout.h"

#include <QString>

#include <memory>

class TKVLDataObjectDictionary;
class TKVLFmxLang;

// One "Export" entry: its geometry, the sheet size and the texts printed on the sheet.
struct TScaleSheet
{
    TScaleGeometry mobjGeometry;
    double mdblWidth = 0.0;  // "SheetWidth" (mm)
    double mdblHeight = 0.0; // "SheetHeight" (mm)
    QString mstrName;        // "Name": the scale as the title block names it
    QString mstrTitle;       // "Title": the sheet's heading
    QString mstrAxisA;       // "AxisA": the current axis title
    QString mstrAxisS;       // "AxisS": the time axis title
    // "TitleBlock": the labels of the title block's cells (else SheetTitleBlockLabels of the language)
    QStringList marrTitleBlockLabels;
    QString
        mstrFontFile; // "Font": the text style's font, one with the language's characters ("txt" when none)

    // The geometry is refused as TScaleGeometry::Read refuses it (messages in the language).
    static TScaleSheet FromDictionary(const TKVLDataObjectDictionary& aobjEntry, const TKVLFmxLang& aobjLang);
};

// The labels of a sheet's title block cells, in the order of StudyTitleBlockEntries, then the study
// file and the scale.
QStringList SheetTitleBlockLabels(const TKVLFmxLang& aobjLang);
inline constexpr int cintSheetTitleBlockCells = 10;
// The title block cells of a sheet (mm from the sheet's top-left corner, Y down): 90 mm wide in the
// lower right corner, inside the frame. The texts are aarrEntries' (fewer entries leave cells empty).
std::vector<TTitleBlockCell> SheetTitleBlockCells(double adblSheetWidth, double adblSheetHeight,
                                                  std::vector<TTitleBlockEntry> aarrEntries);

// "$ACADVER" of a format's version tag ("R12" AC1009, "2000" AC1015, "2004" AC1018, "2007" AC1021,
// "2010" AC1024, "2013" AC1027, "2018" AC1032); empty for a tag that names no version.
QString DxfVersionOfFormat(const QString& astrVersionTag);

// The empty sheet as a drawing of the version (AC1009, AC1015 or AC1021 and later). Deterministic:
// the creation date is fixed, so that a generated template only changes when its sheet does.
std::unique_ptr<TKVLDxf> BuildScaleTemplate(const TScaleSheet& aobjSheet, const QString& astrVersion);

// Writes the template of every "Export" entry in every "Format" of the scale list in the folder.
// Returns the number of files written; raises TKVLError for a list that cannot be read or a format
// without a known version.
int WriteScaleTemplates(const QString& astrScaleFolder, const TKVLFmxLang& aobjLang);
