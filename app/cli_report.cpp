// tessarine-cli report: the printed report of a study written as a PDF without a display, for batch
// use and review. It prints the chart page, the diagram pages and, with a print scale, the CAD page.

#include "app/cli_commands.h"
#include "app/cli_environment.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/safe_write.h"
#include "foundation/text_file.h"
#include "output/report_job.h"
#include "output/scale.h"

#include <QDir>
#include <QFileInfo>

// Options may come in any order. --pdf and the study are required, --lang picks the language, and
// a trailing value option is a usage error.
int CliReport(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strStudy, strPdf, strScale, strLanguage;
    bool blnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !blnUsage; ++i) {
        const QString& strArg = aarrArgs.at(i);
        const bool blnHasValue = i + 1 < aarrArgs.size();
        if (strArg == QLatin1String("--pdf") && blnHasValue)
            strPdf = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--scale") && blnHasValue)
            strScale = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--lang") && blnHasValue)
            strLanguage = aarrArgs.at(++i);
        else if (!strArg.startsWith(QLatin1String("--")) && strStudy.isEmpty())
            strStudy = strArg;
        else
            blnUsage = true;
    }
    if (blnUsage || strStudy.isEmpty() || strPdf.isEmpty()) {
        aobjStreams.mobjErr
            << "Usage: tessarine-cli report STUDY.tsnd --pdf OUT.pdf [--scale KEY] [--lang NAME]\n"
               "  KEY names a print scale of the language's scale list (default: its default "
               "scale).\n";
        return cintCliUsage;
    }
    try {
        const QStringList arrInputs{strStudy};
        RefuseInputAsOutput(strPdf, arrInputs);
        // An explicit language that has no resource throws here, before the study is loaded.
        TStudyEnvironment objEnvironment(strLanguage);
        TTSNDocumentHost& objHost = objEnvironment.Host();
        TKVLFmxLang& objLang = objEnvironment.Lang();
        TKVLDataObject objDocument;
        PrintNotices(objHost.LoadStudy(strStudy, objDocument), aobjStreams.mobjErr);
        // true: the warning for unreadable items also reports their rows.
        LeaveOutUnreadableItems(objEnvironment, objDocument, true, aobjStreams.mobjErr);
        // The chart is set up before the job is given ChartScene below.
        objHost.SetupChart();

        // The scale list of the language, when it has one: without it the report has no CAD page.
        const QString strScaleFolder =
            QDir(QDir(objEnvironment.Folders().mstrLangFolder).filePath(objLang.Language()))
                .filePath("Scale");
        TKVLDataObject objScaleList;
        const QString strListPath = QDir(strScaleFolder).filePath("Scale.conf");
        // Without the file objScaleList stays empty but is still used, both for the default name
        // and for the check below.
        if (QFileInfo(strListPath).isFile())
            objScaleList.Parse(ReadTextFile(strListPath));
        // An explicit --scale must name a "Print" entry of the list. With no list, any --scale
        // fails.
        if (strScale.isEmpty())
            strScale = GetDefaultScaleName(*objScaleList.Data(), cstrScaleKindPrint);
        else if (ScaleEntry(*objScaleList.Data(), cstrScaleKindPrint, strScale) == nullptr)
            throw TKVLError(QStringLiteral("The scale list of %1 names no print scale \"%2\".")
                                .arg(objLang.Language(), strScale));

        TReportSource objSource;
        objSource.mobjHost = &objHost;
        objSource.mobjDocument = &objDocument;
        objSource.mobjChart = &objHost.ChartScene();
        objSource.mobjLang = &objLang;
        objSource.mobjScaleList = objScaleList.Data();
        objSource.mstrScaleFolder = strScaleFolder;
        // The choices stay in this run: the user's options file is not written.
        objSource.mobjUserOptions = &objEnvironment.UserOptions();
        objSource.mstrDocumentPath = strStudy;
        TReportJob objJob(objSource);
        const TPreviewOptions objCurrent =
            GetPreviewOptions(objEnvironment.UserOptions(), objLang.Language());
        // The third value turns the CAD page on only when a scale name is known. The two colour
        // choices come from the user's saved preview options for this language.
        objJob.ApplyOptions({true, true, !strScale.isEmpty(), strScale, objCurrent.mblnScaleColor,
                             objCurrent.mblnCurveColor});
        objJob.Prepare();
        objJob.Document().WritePdf(strPdf, objJob.DocumentBaseName(), arrInputs);
        // For example: out.pdf: 3 pages.
        aobjStreams.mobjOut << strPdf << ": " << objJob.Document().PageCount() << " pages\n";
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}
