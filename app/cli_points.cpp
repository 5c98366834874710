// tessarine-cli points: the points of every drawn curve of a study in amperes and seconds, in the
// curve-point window's CSV format, so that a curve can be checked in a spreadsheet or a script.

#include "app/cli_commands.h"
#include "app/cli_environment.h"
#include "curves/component_class.h"
#include "curves/curve_points.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct TSelectedCurve
{
    int mintItem; // 1-based position in the diagram
    QString mstrTitle;
    TCurvePoints mobjCurve;
};

QString TitleOf(ITSNComponentHost& aobjHost, const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(u"Data"_qs);
    QString lstrTitle;
    if (TTSNComponentClassPtr lobjClass =
            TTSNComponentFactory::GetInstanceOfComponent(aobjHost, aobjComponent))
        lstrTitle = lobjClass->ComponentTitle(aobjComponent);
    return lstrTitle.isEmpty() && lobjData ? lobjData->ReadAsString(u"ModelNo"_qs) : lstrTitle;
}

// OUT.csv for one curve; OUT_<item>_<curve>.csv beside it for each of several.
QString CsvPathFor(const QString& astrPath, const TSelectedCurve& aobjCurve, bool ablnSeveral)
{
    if (!ablnSeveral)
        return astrPath;
    const QFileInfo lobjInfo(astrPath);
    QString lstrName = aobjCurve.mobjCurve.mstrName;
    lstrName.replace(u'.', u'_');
    return lobjInfo.dir().filePath(QStringLiteral("%1_%2_%3.csv")
                                       .arg(lobjInfo.completeBaseName())
                                       .arg(aobjCurve.mintItem)
                                       .arg(lstrName));
}

} // namespace

int CliPoints(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString lstrStudy;
    QString lstrCsv;
    QString lstrCurve;
    int lintItem = 0;
    bool lblnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !lblnUsage; ++i) {
        const QString& lstrArg = aarrArgs.at(i);
        if (lstrArg == u"--item" && i + 1 < aarrArgs.size()) {
            bool lblnOk = false;
            lintItem = aarrArgs.at(++i).toInt(&lblnOk);
            lblnUsage = !lblnOk || lintItem < 1;
        } else if (lstrArg == u"--csv" && i + 1 < aarrArgs.size()) {
            lstrCsv = aarrArgs.at(++i);
        } else if (lstrArg == u"--curve" && i + 1 < aarrArgs.size()) {
            lstrCurve = aarrArgs.at(++i);
        } else if (!lstrArg.startsWith(u"--") && lstrStudy.isEmpty()) {
            lstrStudy = lstrArg;
        } else {
            lblnUsage = true;
        }
    }
    if (lblnUsage || lstrStudy.isEmpty()) {
        aobjStreams.mobjErr
            << "Usage: tessarine-cli points STUDY.tsnd [--item N] [--curve NAME] [--csv OUT.csv]\n"
               "  N counts the diagram's items from 1; NAME is a curve name such as Curve.Center.\n"
               "  With several curves --csv writes OUT_<item>_<curve>.csv for each.\n";
        return cintCliUsage;
    }
    try {
        TStudyEnvironment lobjEnvironment;
        TTSNDocumentHost& lobjHost = lobjEnvironment.Host();
        TKVLDataObject lobjDocument;
        // Every line break of a study's text, a lone CR too, is escaped as the other commands do.
        PrintNotices(lobjHost.LoadStudy(lstrStudy, lobjDocument), aobjStreams.mobjErr);
        const TKVLDataObjectArray* lobjComponents = lobjDocument.Data()->GetArray(u"Components"_qs);
        const int lintCount = lobjComponents ? lobjComponents->GetCount() : 0;
        if (lintItem > lintCount) {
            aobjStreams.mobjErr << "The study has " << lintCount << " items; there is no item " << lintItem
                                << ".\n";
            return cintCliFailed;
        }
        QList<TSelectedCurve> larrSelected;
        for (int i = 0; i < lintCount; ++i) {
            if (lintItem != 0 && i + 1 != lintItem)
                continue;
            const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
            if (lobjComponent == nullptr)
                continue;
            for (const TCurvePoints& lobjCurve : DrawnCurvesOf(*lobjComponent)) {
                if (lstrCurve.isEmpty() || lobjCurve.mstrName == lstrCurve)
                    larrSelected.append({i + 1, TitleOf(lobjHost, *lobjComponent), lobjCurve});
            }
        }
        if (larrSelected.isEmpty()) {
            aobjStreams.mobjErr << "No drawn curve matches.\n";
            return cintCliFailed;
        }
        const bool lblnSeveral = larrSelected.size() > 1;
        for (const TSelectedCurve& lobjSelected : larrSelected) {
            const QStringList larrLines =
                CurvePointsCsvLines(CurvePointRows(lobjSelected.mobjCurve.mstrPoints));
            if (!lstrCsv.isEmpty()) {
                const QString lstrPath = CsvPathFor(lstrCsv, lobjSelected, lblnSeveral);
                WriteCurvePointsCsv(lstrPath, larrLines);
                aobjStreams.mobjOut << lstrPath << "\n";
                continue;
            }
            if (lblnSeveral)
                aobjStreams.mobjOut << "# item " << lobjSelected.mintItem << ", " << CliOneLine(lobjSelected.mstrTitle)
                                    << ", " << CliOneLine(lobjSelected.mobjCurve.mstrName) << "\n";
            aobjStreams.mobjOut << larrLines.join(u'\n') << "\n";
            if (lblnSeveral)
                aobjStreams.mobjOut << "\n";
        }
    } catch (const TKVLError& lobjError) {
        aobjStreams.mobjErr << CliOneLine(lobjError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}
