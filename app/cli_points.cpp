// tessarine-cli points: the points of every drawn curve of a study in amperes and seconds, in the
// curve-point window's CSV format (one file a curve), or as one CSV file for the whole study, so that
// a curve can be checked in a spreadsheet or a script.

#include "app/cli_commands.h"
#include "app/cli_environment.h"
#include "curves/curve_points.h"
#include "curves/voltage_levels.h"
#include "foundation/safe_write.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr const char* cpszUsage =
    "Usage: tessarine-cli points STUDY.tsnd [--item N] [--curve NAME] [--csv OUT.csv | --study-csv OUT.csv]\n"
    "  N counts the diagram's items from 1; NAME is a curve name such as Curve.Center.\n"
    "  Currents are amperes at the study's base voltage, as the chart draws them; the header says which.\n"
    "  With several curves --csv writes OUT_<item>_<curve>.csv for each: all of them, or none.\n"
    "  --study-csv writes one file for all the chosen curves, one line per point: item, title, curve,\n"
    "  band, the item's voltage, the current at the item's voltage, at the base voltage, and the time.\n";

// The per-curve files: OUT.csv for one curve, OUT_<item>_<curve>.csv for each of several, made
// unique where two curve names come out the same once made safe.
QStringList CsvPaths(const QString& astrPath, const QList<TStudyCurve>& aarrCurves)
{
    // A single curve keeps the path exactly as given; several curves each get a derived name.
    if (aarrCurves.size() == 1)
        return {astrPath};
    QStringList larrPaths;
    QSet<QString> lsetTaken;
    for (const TStudyCurve& lrecCurve : aarrCurves) {
        const QString lstrPath = CurveCsvPath(astrPath, lrecCurve.mintItem, lrecCurve.mobjCurve.mstrName);
        QString lstrUnique = lstrPath;
        // A clash gets a number before ".csv": chopped(4) drops ".csv", so a second "out_1_A.csv"
        // becomes "out_1_A_2.csv", a third "out_1_A_3.csv".
        for (int n = 2; lsetTaken.contains(lstrUnique); ++n)
            lstrUnique = lstrPath.chopped(4) + u"_%1.csv"_qs.arg(n);
        lsetTaken.insert(lstrUnique);
        larrPaths.append(lstrUnique);
    }
    return larrPaths;
}

} // namespace

int CliPoints(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString lstrStudy;
    QString lstrCsv;
    QString lstrStudyCsv;
    QString lstrCurve;
    // 0 means no item filter; --item only accepts values from 1 up.
    int lintItem = 0;
    bool lblnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !lblnUsage; ++i) {
        const QString& lstrArg = aarrArgs.at(i);
        if (lstrArg == u"--item" && i + 1 < aarrArgs.size()) {
            bool lblnOk = false;
            lintItem = aarrArgs.at(++i).toInt(&lblnOk);
            // A non-number such as "x", or 0 or less, makes the command line a usage error.
            lblnUsage = !lblnOk || lintItem < 1;
        } else if (lstrArg == u"--csv" && i + 1 < aarrArgs.size()) {
            lstrCsv = aarrArgs.at(++i);
        } else if (lstrArg == u"--study-csv" && i + 1 < aarrArgs.size()) {
            lstrStudyCsv = aarrArgs.at(++i);
        } else if (lstrArg == u"--curve" && i + 1 < aarrArgs.size()) {
            lstrCurve = aarrArgs.at(++i);
        } else if (!lstrArg.startsWith(u"--") && lstrStudy.isEmpty()) {
            lstrStudy = lstrArg;
        } else {
            lblnUsage = true;
        }
    }
    // --csv and --study-csv exclude each other.
    if (lblnUsage || lstrStudy.isEmpty() || (!lstrCsv.isEmpty() && !lstrStudyCsv.isEmpty())) {
        aobjStreams.mobjErr << cpszUsage;
        return cintCliUsage;
    }
    try {
        const QStringList larrInputs{lstrStudy};
        for (const QString& lstrOutput : {lstrCsv, lstrStudyCsv})
            RefuseInputAsOutput(lstrOutput, larrInputs);
        TStudyEnvironment lobjEnvironment;
        TTSNDocumentHost& lobjHost = lobjEnvironment.Host();
        TKVLDataObject lobjDocument;
        // Every line break of a study's text, a lone CR too, is escaped as the other commands do.
        PrintNotices(lobjHost.LoadStudy(lstrStudy, lobjDocument), aobjStreams.mobjErr);
        const TKVLDataObjectArray* lobjComponents = lobjDocument.Data()->GetArray(u"Components"_qs);
        // A study without components counts as 0 items, so any --item then fails the check below.
        const int lintCount = lobjComponents ? lobjComponents->GetCount() : 0;
        // Only the upper bound is checked here; the lower bound was enforced while parsing.
        if (lintItem > lintCount) {
            aobjStreams.mobjErr << "The study has " << lintCount << " items; there is no item " << lintItem
                                << ".\n";
            return cintCliFailed;
        }
        // The base voltage is read once and used both for listing the curves and for converting
        // their points.
        const int lintBaseVoltage = DocumentBaseVoltage(lobjDocument.Data());
        QList<TStudyCurve> larrSelected;
        for (const TStudyCurve& lrecCurve : StudyCurvesOf(lobjHost, lobjComponents, lintBaseVoltage)) {
            // The filters combine: --item 2 --curve Curve.Center keeps only that curve of item 2;
            // no filter keeps every drawn curve.
            if ((lintItem == 0 || lrecCurve.mintItem == lintItem) &&
                (lstrCurve.isEmpty() || lrecCurve.mobjCurve.mstrName == lstrCurve))
                larrSelected.append(lrecCurve);
        }
        if (larrSelected.isEmpty()) {
            aobjStreams.mobjErr << "No drawn curve matches.\n";
            return cintCliFailed;
        }
        if (!lstrStudyCsv.isEmpty()) {
            // Writes one file for all chosen curves and prints only its path on standard output.
            WriteStudyPointsCsv(lstrStudyCsv, larrSelected, lintBaseVoltage, larrInputs);
            aobjStreams.mobjOut << lstrStudyCsv << "\n";
            return cintCliOk;
        }
        const bool lblnSeveral = larrSelected.size() > 1;
        if (!lstrCsv.isEmpty()) {
            const QStringList larrPaths = CsvPaths(lstrCsv, larrSelected);
            // Each file is only added to the set in the loop; Commit writes them afterwards.
            TSafeFileSet lobjFiles(larrInputs);
            for (qsizetype i = 0; i < larrSelected.size(); ++i)
                lobjFiles.Add(larrPaths.at(i),
                              CurvePointsCsvBytes(CurvePointsCsvLines(
                                  CurvePointRows(larrSelected.at(i).mobjCurve.mstrPoints), lintBaseVoltage)));
            lobjFiles.Commit();
            for (const QString& lstrPath : larrPaths)
                aobjStreams.mobjOut << lstrPath << "\n";
            return cintCliOk;
        }
        // Without a CSV option the points go to standard output. With several curves, each block
        // gets a "# item" header line and is followed by a blank line.
        for (const TStudyCurve& lobjSelected : larrSelected) {
            const QStringList larrLines =
                CurvePointsCsvLines(CurvePointRows(lobjSelected.mobjCurve.mstrPoints), lintBaseVoltage);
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
