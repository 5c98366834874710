// The drawing output commands of tessarine-cli: a study exported into a scale template as DXF, and
// the templates themselves generated from the scale list.

#include "app/cli_commands.h"
#include "app/cli_environment.h"

#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/safe_write.h"
#include "foundation/text_file.h"
#include "output/cad_export.h"
#include "output/cad_picture.h"
#include "output/scale_template_dxf.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The scale, format and files one DXF export needs, filled by ResolveExportTarget only after every
// check has passed.
struct ExportTarget
{
    // Key of an "Export" entry of the scale list: the one given with --scale, else the list's
    // default row.
    QString mstrScaleKey;
    // Version name of the chosen "Format" row, echoed in the summary line.
    QString mstrVersion;
    // Template DXF for this scale and format; ResolveExportTarget checks that it exists before
    // returning.
    QString mstrTemplatePath;
    TScaleGeometry mobjGeometry;
    // Sheet size of the scale entry, used to place the sheet annotations.
    QSizeF mrecSheet;
};

QString ScaleFolder(TStudyEnvironment& aobjEnvironment)
{
    // Scale lists are kept per language, e.g. <language folder>/English/Scale when the language is
    // English.
    return QDir(aobjEnvironment.Folders().mstrLangFolder).filePath(aobjEnvironment.Lang().Language() + "/Scale");
}

// The export scale and format named on the command line, else the scale list's defaults.
ExportTarget ResolveExportTarget(TStudyEnvironment& aobjEnvironment, const QString& astrScale,
                                 const QString& astrVersion)
{
    const TKVLFmxLang& objLang = aobjEnvironment.Lang();
    const QString strFolder = ScaleFolder(aobjEnvironment);
    const QString strListPath = QDir(strFolder).filePath(QStringLiteral("Scale.conf"));
    // A missing list and a list with no export scale or no format both stop with the same message.
    if (!QFileInfo(strListPath).isFile())
        throw TKVLError(objLang.MessageText("ErrorScaleListFileNotFound"));
    TKVLDataObject objList;
    objList.SetItemsText(ReadTextFile(strListPath));
    objList.Parse();
    const QList<TScaleListEntry> arrScales = ScaleEntries(*objList.Data(), cstrScaleKindExport);
    const QList<TScaleFormat> arrFormats = ScaleFormats(*objList.Data());
    if (arrScales.isEmpty() || arrFormats.isEmpty())
        throw TKVLError(objLang.MessageText("ErrorScaleListFileNotFound"));

    ExportTarget objTarget;
    // An empty --scale takes the row ChooseScaleRow picks for an empty name. A given key is used
    // as is and checked against the list on the next line.
    objTarget.mstrScaleKey = astrScale.isEmpty() ? arrScales.at(ChooseScaleRow(arrScales, QString())).mstrKey : astrScale;
    const TKVLDataObjectDictionary* objEntry = ScaleEntry(*objList.Data(), cstrScaleKindExport, objTarget.mstrScaleKey);
    if (!objEntry)
        throw TKVLError(QStringLiteral("The scale list has no export scale \"%1\".").arg(objTarget.mstrScaleKey));
    int intFormat = ChooseFormatRow(arrFormats, astrVersion);
    // When the chosen row's version is not the one asked for, the export stops instead of using
    // that row. With no --version, the row chosen stands.
    if (!astrVersion.isEmpty() && arrFormats.at(intFormat).mstrVersion != astrVersion)
        throw TKVLError(QStringLiteral("The scale list has no format \"%1\".").arg(astrVersion));
    objTarget.mstrVersion = arrFormats.at(intFormat).mstrVersion;
    objTarget.mobjGeometry = TScaleGeometry::Read(*objEntry, objTarget.mstrScaleKey, objLang);
    objTarget.mrecSheet = ScaleSheetSize(*objEntry);
    objTarget.mstrTemplatePath =
        ExportTemplateFilePath(strFolder, *objList.Data(), objTarget.mstrScaleKey, arrFormats.at(intFormat));
    // An empty template path and a path that is not a file fail alike.
    if (objTarget.mstrTemplatePath.isEmpty() || !QFileInfo(objTarget.mstrTemplatePath).isFile())
        throw TKVLError(objLang.MessageText("ErrorExportScaleFileNotFound"));
    return objTarget;
}

// The CAD picture of the study on a print scale, in colour, as a PNG file.
void WriteCadPicture(TStudyEnvironment& aobjEnvironment, const TKVLDataObject& aobjDocument, const QString& astrKey,
                     const QString& astrStudy, const QString& astrPng, bool ablnLabels, bool ablnLegend,
                     const QStringList& aarrInputs)
{
    const QString strFolder = ScaleFolder(aobjEnvironment);
    TKVLDataObject objList;
    objList.SetItemsText(ReadTextFile(QDir(strFolder).filePath(QStringLiteral("Scale.conf"))));
    objList.Parse();
    // An empty key means the list's default "Print" scale.
    const QString strKey = astrKey.isEmpty() ? GetDefaultScaleName(*objList.Data(), cstrScaleKindPrint) : astrKey;
    TKVLDataObject objScaleData;
    // objScaleData is filled by LoadPrintScale and kept in this scope until the picture is
    // written.
    const TPrintScale objScale = LoadPrintScale(strFolder, *objList.Data(), strKey, aobjEnvironment.Lang(), objScaleData);
    TKVLDataObjectArray objNoComponents;
    TCadPictureSource objSource;
    objSource.mobjComponents = aobjDocument.Data()->GetArray(QStringLiteral("Components"));
    // A study without components is drawn from an empty array, so the source never holds a null
    // component pointer.
    if (!objSource.mobjComponents)
        objSource.mobjComponents = &objNoComponents;
    objSource.mobjCoordinates = &aobjEnvironment.Host().Coordinates();
    objSource.mobjUserOptions = &aobjEnvironment.UserOptions();
    objSource.mobjLang = &aobjEnvironment.Lang();
    objSource.mblnCurveLabels = ablnLabels;
    // --no-labels alone still gives a legend; --legend adds one beside the labels.
    objSource.mblnLegend = ablnLegend || !ablnLabels;
    objSource.mstrFontName = aobjEnvironment.Lang().LabelText(QStringLiteral("Report.FontName"));
    const QStringList arrLabels = SheetTitleBlockLabels(aobjEnvironment.Lang());
    objSource.marrTitleBlock =
        StudyTitleBlockEntries(aobjDocument, aobjEnvironment.Lang(), QDateTime::currentDateTime());
    const TKVLDataObjectDictionary* objEntry = ScaleEntry(*objList.Data(), cstrScaleKindPrint, strKey);
    // Label rows 8 and 9 get the study's file name without extension and the scale's "Name", or
    // the key when the list has no such entry. value() yields an empty label if the list is
    // shorter.
    objSource.marrTitleBlock.push_back({arrLabels.value(8), QFileInfo(astrStudy).completeBaseName()});
    objSource.marrTitleBlock.push_back({arrLabels.value(9), objEntry ? objEntry->ReadAsString(QStringLiteral("Name")) : strKey});
    WriteImageSafely(astrPng, CreateBitmapForPrintCAD(objScale, objSource, true, true), "PNG", aarrInputs);
}

} // namespace

// Options may come in any order. Any of these is a usage error that ends the scan: a value option
// as the last word, an unknown "--" word, or a second bare word.
int CliExport(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strStudy;
    QString strDxf;
    QString strPng;
    QString strPrintScale;
    QString strScale;
    QString strVersion;
    bool blnTrim = true;
    bool blnLegend = false;
    bool blnLabels = true;
    bool blnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !blnUsage; ++i) {
        const QString& strArg = aarrArgs.at(i);
        // The "i + 1 <" test sends a trailing "--dxf" to the final else, so it becomes a usage
        // error rather than an empty path.
        if (strArg == QLatin1String("--dxf") && i + 1 < aarrArgs.size())
            strDxf = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--cad-png") && i + 1 < aarrArgs.size())
            strPng = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--print-scale") && i + 1 < aarrArgs.size())
            strPrintScale = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--scale") && i + 1 < aarrArgs.size())
            strScale = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--version") && i + 1 < aarrArgs.size())
            strVersion = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--no-trim"))
            blnTrim = false;
        else if (strArg == QLatin1String("--legend"))
            blnLegend = true;
        else if (strArg == QLatin1String("--no-labels"))
            blnLabels = false;
        else if (!strArg.startsWith(QLatin1String("--")) && strStudy.isEmpty())
            strStudy = strArg;
        else
            blnUsage = true;
    }
    // At least one of --dxf and --cad-png is needed, and both may be given in one run.
    if (blnUsage || strStudy.isEmpty() || (strDxf.isEmpty() && strPng.isEmpty())) {
        aobjStreams.mobjErr
            << "Usage: tessarine-cli export STUDY.tsnd --dxf OUT.dxf [--scale KEY] "
               "[--version R12|2000|2007] [--no-trim]\n"
               "       [--legend] [--no-labels]\n"
               "       tessarine-cli export STUDY.tsnd --cad-png OUT.png [--print-scale KEY]\n"
               "  KEY and the version name an \"Export\" entry and a \"Format\" of the scale list\n"
               "  (default: the list's defaults); curves are cut at the sheet's edges unless\n"
               "  --no-trim. --cad-png draws the report's CAD picture on a \"Print\" scale\n"
               "  (default: the list's default print scale). Both write the curve labels unless\n"
               "  --no-labels, and a legend box with --legend.\n";
        return cintCliUsage;
    }
    try {
        // Refused before any work: an output never replaces the study it is made from.
        const QStringList arrInputs{strStudy};
        for (const QString& strOutput : {strDxf, strPng})
            RefuseInputAsOutput(strOutput, arrInputs);
        // Built with no language, so it follows the start-up choice; its errors are TKVLError and
        // end in the catch below.
        TStudyEnvironment objEnvironment;
        TTSNDocumentHost& objHost = objEnvironment.Host();
        TKVLDataObject objDocument;
        // Load notices go to standard error as warnings and the export carries on.
        PrintNotices(objHost.LoadStudy(strStudy, objDocument), aobjStreams.mobjErr);
        // false: unreadable items are reported without their rows, unlike the report command.
        LeaveOutUnreadableItems(objEnvironment, objDocument, false, aobjStreams.mobjErr);

        // The PNG is written first. With only --cad-png the command ends here. With both, a later
        // DXF failure still leaves the PNG written while the command returns cintCliFailed.
        if (!strPng.isEmpty()) {
            WriteCadPicture(objEnvironment, objDocument, strPrintScale, strStudy, strPng, blnLabels, blnLegend, arrInputs);
            aobjStreams.mobjOut << "Wrote " << strPng << ".\n";
            if (strDxf.isEmpty())
                return cintCliOk;
        }
        // The export scale is resolved only now, so a run with only --cad-png never needs an
        // export scale or template.
        const ExportTarget objTarget = ResolveExportTarget(objEnvironment, strScale, strVersion);
        TDxfExportSource objSource;
        objSource.mobjComponents = objDocument.Data()->GetArray(QStringLiteral("Components"));
        objSource.mobjCoordinates = &objHost.Coordinates();
        objSource.mobjUserOptions = &objEnvironment.UserOptions();
        objSource.mobjLang = &objEnvironment.Lang();
        TKVLDataObjectArray objNoComponents;
        if (!objSource.mobjComponents)
            objSource.mobjComponents = &objNoComponents;
        objSource.mblnCurveLabels = blnLabels;
        objSource.mblnLegend = blnLegend;
        SetSheetAnnotations(objSource, objDocument, objTarget.mrecSheet,
                            QFileInfo(strStudy).completeBaseName(), QDateTime::currentDateTime());
        // blnTrim chooses cintTrimAll; --no-trim passes 0, and curves run past the sheet's edges.
        const TDxfExportResult objResult = ExportDXF(strDxf, objTarget.mstrTemplatePath, objSource,
                                                     objTarget.mobjGeometry, blnTrim ? cintTrimAll : 0);
        // For example: Wrote out.dxf on "KEY" (2000): 4 layers, 120 entities, 6 labels.
        aobjStreams.mobjOut << "Wrote " << strDxf << " on \"" << objTarget.mstrScaleKey << "\" ("
                            << objTarget.mstrVersion << "): " << objResult.mintLayers << " layers, "
                            << objResult.mintEntities << " entities, " << objResult.mintLabels
                            << " labels.\n";
    } catch (const TKVLError& objError) {
        // Any TKVLError from loading, resolving or writing becomes one line on standard error and
        // exit code cintCliFailed.
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}

// Takes exactly one argument, the scale folder. No study environment is built, only a
// default-constructed language object, so no study or user options are read.
int CliScaleTemplates(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    if (aarrArgs.size() != 1) {
        aobjStreams.mobjErr << "Usage: tessarine-cli scale-templates SCALE_FOLDER\n"
                               "  Writes the DXF template of every \"Export\" scale in every \"Format\" of the\n"
                               "  folder's Scale.conf.\n";
        return cintCliUsage;
    }
    try {
        const TKVLFmxLang objLang;
        // The count returned by WriteScaleTemplates is what the summary reports.
        const int intWritten = WriteScaleTemplates(aarrArgs.at(0), objLang);
        aobjStreams.mobjOut << "Wrote " << intWritten << " templates.\n";
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}
