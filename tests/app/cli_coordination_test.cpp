/*
 * Runs the "coordination" command of the command-line tool in-process through RunCli, with its
 * output and error streams collected into strings, and checks the tab-separated table it prints,
 * its exit code and that an unpaired study is left unchanged. Some tests first change a study:
 * they parse it, edit its "Components" array and write it back into a temporary folder. One test
 * also prints the report to a PDF and reads its text back with pdftotext.
 */
#include "app/cli_commands.h"
#include "curves/component_pairing.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"
#include "shell_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Puts "coordination" before the arguments and flushes both streams so that buffered text reaches
// the strings before the caller reads them.
int RunCoordination(const QStringList& aarrArgs, QString& astrOut, QString& astrErr)
{
    QTextStream lobjOut(&astrOut);
    QTextStream lobjErr(&astrErr);
    TCliStreams lobjStreams{lobjOut, lobjErr};
    const int lintCode = RunCli(QStringList{u"coordination"_qs} + aarrArgs, lobjStreams);
    lobjOut.flush();
    lobjErr.flush();
    return lintCode;
}

QByteArray FileBytes(const QString& astrPath)
{
    QFile lobjFile(astrPath);
    // A missing or unreadable file gives an empty array, so a comparison with it fails instead of
    // stopping the test.
    return lobjFile.open(QIODevice::ReadOnly) ? lobjFile.readAll() : QByteArray();
}

} // namespace

// The radial feeder: five breakers in a column. Unpaired it is left exactly as it was; paired by
// position it prints one row per pair; a 1600 A incomer made the downstream device of a 20 A breaker
// fails and turns the exit code to 1.
TEST(CliCoordination, TableOfPairsAndExitCodeOnFailure)
{
    QTemporaryDir lobjDir;
    const QString lstrStudy = lobjDir.filePath(u"feeder.tsnd"_qs);
    ASSERT_TRUE(shelltest::CopyUnpaired(QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd"), lstrStudy));
    // The bytes before any run, to show that the run without pairing writes nothing into the
    // study.
    const QByteArray lbytOriginal = FileBytes(lstrStudy);

    QString lstrOut, lstrErr;
    EXPECT_EQ(RunCoordination({lstrStudy, u"--lang"_qs, u"English"_qs}, lstrOut, lstrErr), cintCliOk)
        << lstrErr.toStdString();
    EXPECT_TRUE(lstrOut.contains(u"pairs no items"_qs)) << lstrOut.toStdString();
    EXPECT_EQ(FileBytes(lstrStudy), lbytOriginal);

    lstrOut.clear();
    const int lintPaired =
        RunCoordination({lstrStudy, u"--pair-by-position"_qs, u"--lang"_qs, u"English"_qs}, lstrOut, lstrErr);
    // SkipEmptyParts drops the empty piece after the final newline; five lines are the header and
    // the four pairs of five breakers paired by position.
    const QStringList larrLines = lstrOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(larrLines.size(), 5) << lstrOut.toStdString();
    EXPECT_TRUE(larrLines[0].startsWith(u"Downstream device\tUpstream device\tVerdict"_qs));
    EXPECT_TRUE(larrLines[1].startsWith(u"#2 "_qs) && larrLines[1].contains(u"\t#1 "_qs)) << larrLines[1].toStdString();
    // The exit code follows the verdicts: failed exactly when some row has a "Fails" cell.
    EXPECT_EQ(lintPaired, lstrOut.contains(u"\tFails\t"_qs) ? cintCliFailed : cintCliOk);

    TKVLDataObject lobjDocument;
    ParseDocumentText(ReadDocumentFile(lstrStudy), lobjDocument);
    TKVLDataObjectArray& lobjComponents = *lobjDocument.Data()->GetArray(u"Components"_qs);
    // Array indices count from 0 and item numbers from 1: GetValue(0) is item #1 and GetValue(4)
    // is item #5, which becomes its upstream device.
    SetUpstream(*lobjComponents.GetValue(0)->AsDictionary(), lobjComponents.GetValue(4)->AsDictionary());
    WriteDocumentFile(lstrStudy, TextToLines(lobjDocument.ToString()));
    lstrOut.clear();
    // No pairing option is given here; the pairing written into the file must be enough for the
    // check to fail.
    EXPECT_EQ(RunCoordination({lstrStudy, u"--lang"_qs, u"English"_qs}, lstrOut, lstrErr), cintCliFailed);
    const QStringList larrFailing = lstrOut.split(u'\n', Qt::SkipEmptyParts);
    // Six lines: the header and five pairs. Each row has six cells: downstream, upstream, verdict,
    // margin, current and note.
    ASSERT_EQ(larrFailing.size(), 6);
    const QStringList larrCells = larrFailing[1].split(u'\t');
    ASSERT_EQ(larrCells.size(), 6);
    EXPECT_TRUE(larrCells[0].startsWith(u"#1 "_qs));
    EXPECT_TRUE(larrCells[1].startsWith(u"#5 "_qs));
    EXPECT_EQ(larrCells[2], u"Fails");
    EXPECT_TRUE(larrCells[3].startsWith(u"-")) << "the bands cross: a negative margin";
    EXPECT_TRUE(larrCells[4].endsWith(u" A"_qs));

    // The printed report carries the same table after the diagram table.
    const QString lstrPdf = lobjDir.filePath(u"feeder.pdf"_qs);
    QString lstrReportOut, lstrReportErr;
    QTextStream lobjOut(&lstrReportOut), lobjErr(&lstrReportErr);
    TCliStreams lobjStreams{lobjOut, lobjErr};
    ASSERT_EQ(RunCli({u"report"_qs, lstrStudy, u"--pdf"_qs, lstrPdf, u"--lang"_qs, u"English"_qs}, lobjStreams),
              cintCliOk)
        << lstrReportErr.toStdString();
    QProcess lobjText;
    // "-layout" keeps the table's columns on one line and "-" sends the text to standard output;
    // the test needs pdftotext installed.
    lobjText.start(u"pdftotext"_qs, {u"-layout"_qs, lstrPdf, u"-"_qs});
    ASSERT_TRUE(lobjText.waitForFinished(30000));
    const QString lstrText = QString::fromUtf8(lobjText.readAllStandardOutput());
    EXPECT_TRUE(lstrText.contains(u"Worst margin"_qs)) << lstrText.toStdString();
    EXPECT_TRUE(lstrText.contains(u"Fails"_qs));
    // The margin printed by the command appears word for word in the PDF's text.
    EXPECT_TRUE(lstrText.contains(larrCells[3]));
}

// The motor feeder's overload relay and its contactor sit below the MCC feeder fuse: the two cross on
// purpose, so the pair is judged as a starter combination by its crossover current. Its currents are
// read at 400 V and on the 6600 V axis of the chart.
TEST(CliCoordination, MotorFeederReportsItsStarterCombination)
{
    QString lstrOut, lstrErr;
    RunCoordination({QStringLiteral(TSN_SOURCE_DIR "/examples/motor-feeder.tsnd"), u"--lang"_qs, u"English"_qs},
                    lstrOut, lstrErr);
    const QStringList larrLines = lstrOut.split(u'\n', Qt::SkipEmptyParts);
    // At least the header and one pair, or the loop below checks nothing.
    ASSERT_GE(larrLines.size(), 2) << lstrOut.toStdString() << lstrErr.toStdString();
    EXPECT_TRUE(larrLines[0].endsWith(u"\tNote"_qs)) << larrLines[0].toStdString();
    int lintStarters = 0;
    // mid(1) skips the header; rows whose note is not a starter combination are passed over.
    for (const QString& lstrLine : larrLines.mid(1)) {
        const QStringList larrCells = lstrLine.split(u'\t');
        ASSERT_EQ(larrCells.size(), 6) << lstrLine.toStdString();
        if (!larrCells[5].startsWith(u"Starter combination, crossover at "_qs))
            continue;
        ++lintStarters;
        EXPECT_TRUE(larrCells[0].startsWith(u"#7 "_qs)) << lstrLine.toStdString();
        EXPECT_TRUE(larrCells[5].contains(u"contactor's breaking capacity"_qs)) << lstrLine.toStdString();
        // The current is given at 400 V with the 6600 V value in brackets, e.g. "... at 400 V (...
        // at 6600 V)".
        EXPECT_TRUE(larrCells[4].contains(u" at 400 V ("_qs) && larrCells[4].endsWith(u" at 6600 V)"_qs))
            << larrCells[4].toStdString();
    }
    // Exactly one pair of the motor feeder is judged as a starter combination.
    EXPECT_EQ(lintStarters, 1) << lstrOut.toStdString();
}

// An item that cannot be drawn keeps its old curves in the file; its pair is not checked on them.
TEST(CliCoordination, PairOfAnUndrawableItemIsNotChecked)
{
    QTemporaryDir lobjDir;
    const QString lstrStudy = lobjDir.filePath(u"motor.tsnd"_qs);
    TKVLDataObject lobjDocument;
    ParseDocumentText(ReadDocumentFile(QStringLiteral(TSN_SOURCE_DIR "/examples/motor-feeder.tsnd")), lobjDocument);
    TKVLDataObjectArray& lobjComponents = *lobjDocument.Data()->GetArray(u"Components"_qs);
    // Index 6 is item #7; "abc" is not a number, so the item cannot be drawn from this setting.
    lobjComponents.GetValue(6)->AsDictionary()->GetDictionary(u"Properties"_qs)->WriteAsString(u"AmpereSetting"_qs,
                                                                                              u"abc"_qs);
    WriteDocumentFile(lstrStudy, TextToLines(lobjDocument.ToString()));
    QString lstrOut, lstrErr;
    RunCoordination({lstrStudy, u"--lang"_qs, u"English"_qs}, lstrOut, lstrErr);
    // The error stream names the value that stopped the item.
    EXPECT_TRUE(lstrErr.contains(u"abc"_qs)) << lstrErr.toStdString();
    bool lblnFound = false;
    for (const QString& lstrLine : lstrOut.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList larrCells = lstrLine.split(u'\t');
        // Only item #7's rows are checked; the header starts with "Downstream" and is skipped too.
        if (!larrCells[0].startsWith(u"#7 "_qs))
            continue;
        lblnFound = true;
        ASSERT_EQ(larrCells.size(), 6);
        EXPECT_EQ(larrCells[2], u"Not checked");
        // With no check made, the margin cell holds a dash instead of a number.
        EXPECT_EQ(larrCells[3], u"-");
        EXPECT_TRUE(larrCells[5].contains(u"abc"_qs)) << larrCells[5].toStdString();
    }
    EXPECT_TRUE(lblnFound) << lstrOut.toStdString();
}
