// The drawing output commands of tessarine-cli: a study exported into a scale template as DXF, and
// the templates themselves generated from the scale list.

#include "app/cli_commands.h"
#include "app/cli_study_environment.h"

#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"
#include "output/cad_export.h"
#include "output/scale_template_dxf.h"

#include <QDir>
#include <QFileInfo>

int CliExport(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strStudy;
    QString strDxf;
    QString strScale;
    QString strVersion;
    bool blnTrim = true;
    bool blnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !blnUsage; ++i) {
        const QString& strArg = aarrArgs.at(i);
        if (strArg == QLatin1String("--dxf") && i + 1 < aarrArgs.size())
            strDxf = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--scale") && i + 1 < aarrArgs.size())
            strScale = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--version") && i + 1 < aarrArgs.size())
            strVersion = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--no-trim"))
            blnTrim = false;
        else if (!strArg.startsWith(QLatin1String("--")) && strStudy.isEmpty())
            strStudy = strArg;
        else
            blnUsage = true;
    }
    if (blnUsage || strStudy.isEmpty() || strDxf.isEmpty()) {
        aobjStreams.mobjErr << "Usage: tessarine-cli export STUDY.tsnd --dxf OUT.dxf [--scale KEY] "
                               "[--version R12|2000|2007] [--no-trim]\n"
                               "  KEY and the version name an \"Export\" entry and a \"Format\" of the scale list\n"
                               "  (default: the list's defaults); curves are cut at the sheet's edges unless\n"
                               "  --no-trim.\n";
        return cintCliUsage;
    }
    try {
        TStudyEnvironment objEnvironment;
        TTSNDocumentHost& objHost = objEnvironment.Host();
        TKVLDataObject objDocument;
        PrintNotices(objHost.LoadStudy(strStudy, objDocument), aobjStreams.mobjErr);

        const QString strFolder = objEnvironment.ScaleFolder();
        TKVLDataObject objScaleList;
        objScaleList.SetItemsText(ReadTextFile(QDir(strFolder).filePath(QStringLiteral("Scale.conf"))));
        objScaleList.Parse();
        const TExportScaleChoice objChoice = ChooseExportScale(*objScaleList.Data(), strFolder, strScale, strVersion);
        if (!QFileInfo(objChoice.mstrTemplatePath).isFile())
            throw TKVLError(QStringLiteral("The export template \"%1\" does not exist.").arg(objChoice.mstrTemplatePath));

        TDxfExportSource objSource;
        objSource.mobjComponents = objDocument.Data()->GetArray(QStringLiteral("Components"));
        objSource.mobjCoordinates = &objHost.Coordinates();
        objSource.mobjUserOptions = &objEnvironment.UserOptions();
        objSource.mobjLang = &objEnvironment.Lang();
        TKVLDataObjectArray objNoComponents;
        if (!objSource.mobjComponents)
            objSource.mobjComponents = &objNoComponents;
        const TDxfExportResult objResult = ExportDXF(strDxf, objChoice.mstrTemplatePath, objSource,
                                                     objChoice.mobjGeometry, blnTrim ? ttsAll : 0);
        aobjStreams.mobjOut << "Wrote " << strDxf << " on \"" << objChoice.mstrScaleKey << "\" ("
                            << objChoice.mstrVersionTag << "): " << objResult.mintLayers << " layers, "
                            << objResult.mintEntities << " entities.\n";
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << objError.Message() << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}

int CliScaleTemplates(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    if (aarrArgs.size() != 1) {
        aobjStreams.mobjErr << "Usage: tessarine-cli scale-templates SCALE_FOLDER\n"
                               "  Writes the DXF template of every \"Export\" scale in every \"Format\" of the\n"
                               "  folder's Scale.conf.\n";
        return cintCliUsage;
    }
    try {
        const int intWritten = WriteScaleTemplates(aarrArgs.at(0));
        aobjStreams.mobjOut << "Wrote " << intWritten << " templates.\n";
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << objError.Message() << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}
