/*
 * Runs the "points" command in-process through RunCli and checks what it writes: a curve's points
 * as a CSV file that Python's csv module reads as positive numbers in "." notation, the same text
 * on standard output when no file is named, and a file that, read back as a custom curve tool, is
 * drawn through the same points within 0.05 %. Further tests check the usage and failure exit
 * codes for missing or wrong item and curve names, and that a study's warnings stay on one line of
 * the error stream.
 */
#include "app/cli_commands.h"
#include "curves/chart_coordinates.h"
#include "curves/curve_points.h"
#include "devices/tools/tools.h"
#include "diagram/document.h"
#include "dialogs/property_test_host.h"
#include "foundation/data_object.h"
#include "foundation/text_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// TSN_SOURCE_DIR is a build definition, so the example study is read from the source tree.
const QString cstrExampleStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd");

int RunPoints(const QStringList& aarrArgs, QString& astrOut, QString& astrErr)
{
    QTextStream lobjOut(&astrOut);
    QTextStream lobjErr(&astrErr);
    TCliStreams lobjStreams{lobjOut, lobjErr};
    const int lintCode = RunCli(QStringList{u"points"_qs} + aarrArgs, lobjStreams);
    lobjOut.flush();
    lobjErr.flush();
    return lintCode;
}

} // namespace

// The CSV of a drawn curve reads back with Python's csv module as numbers in "." notation under the
// header "A at 400 V,s" (the study's base voltage), and importing it as a custom curve draws the same points.
TEST(CliPoints, CsvOfADrawnCurveReadsBackAndReproducesTheCurve)
{
    QTemporaryDir lobjDir;
    const QString lstrCsv = lobjDir.filePath(u"center.csv"_qs);
    QString lstrOut, lstrErr;
    // Item 2's "Curve.Center" is written to the file; the call below prints the same curve to
    // standard output for comparison.
    ASSERT_EQ(RunPoints({cstrExampleStudy, u"--item"_qs, u"2"_qs, u"--curve"_qs, u"Curve.Center"_qs,
                         u"--csv"_qs, lstrCsv},
                        lstrOut, lstrErr),
              cintCliOk)
        << lstrErr.toStdString();
    QString lstrPrinted, lstrIgnored;
    ASSERT_EQ(RunPoints({cstrExampleStudy, u"--item"_qs, u"2"_qs, u"--curve"_qs, u"Curve.Center"_qs},
                        lstrPrinted, lstrIgnored),
              cintCliOk);

    QProcess lobjPython;
    // The script fails on a wrong header, a row of other than two fields, a field with a comma or
    // without a point, or a non-positive number; otherwise it prints the number of data rows. The
    // test needs python3.
    lobjPython.start(u"python3"_qs,
                     {u"-c"_qs,
                      u"import csv,sys\n"
                      u"rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                      u"assert rows[0]==['A at 400 V','s'], rows[0]\n"
                      u"for r in rows[1:]:\n"
                      u"    assert len(r)==2 and all('.' in f and ',' not in f for f in r), r\n"
                      u"    a,s=float(r[0]),float(r[1]); assert a>0 and s>0\n"
                      u"print(len(rows)-1)\n"_qs,
                      lstrCsv});
    ASSERT_TRUE(lobjPython.waitForFinished(30000));
    EXPECT_EQ(lobjPython.exitCode(), 0) << lobjPython.readAllStandardError().toStdString();
    const int lintRows = QString::fromUtf8(lobjPython.readAllStandardOutput()).trimmed().toInt();
    EXPECT_GT(lintRows, 10);

    // The printed form is the file's.
    QFile lobjFile(lstrCsv);
    ASSERT_TRUE(lobjFile.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 and its CRLF line ends turned into LF before it is compared with
    // the printed text.
    EXPECT_EQ(QString::fromLatin1(lobjFile.readAll()).replace(u"\r\n"_qs, u"\n"_qs), lstrPrinted);

    // Imported as a custom curve, it is drawn through the same points.
    const QString lstrPoints = ReadCurvePointsCsv(lstrCsv);
    TPropertyTestHost lobjHost;
    TTSNComponentInfo lobjInfo;
    lobjInfo.mstrCategory = u"TOOLS"_qs;
    lobjInfo.mstrSubCategory = u"CustomCurve"_qs;
    lobjInfo.mstrData =
        u"{\"Category\": \"TOOLS\", \"SubCategory\": \"CustomCurve\", \"ModelNo\": \"Custom Curve\"}"_qs;
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjHost, lobjInfo);
    ASSERT_TRUE(lobjClass);
    TKVLDataObject lobjHolder;
    // The item is built as the study file holds one: its catalogue data plus the class's default
    // properties.
    lobjHolder.Parse(u"{\"Data\": "_qs + lobjInfo.mstrData + u", \"Properties\": "_qs +
                     lobjClass->DefaultProperty() + u"}"_qs);
    lobjHost.Components().Add(lobjHolder.Data()->Clone());
    TKVLDataObjectDictionary& lobjCurve = *lobjHost.Components().GetValue(0)->AsDictionary();
    // The default points are replaced by the ones read from the CSV before drawing.
    lobjCurve.GetDictionary(u"Properties"_qs)->WriteAsString(u"Points"_qs, lstrPoints);
    lobjClass->Draw(lobjCurve, false);
    const QList<TCurvePoints> larrDrawn = DrawnCurvesOf(lobjCurve);
    ASSERT_EQ(larrDrawn.size(), 1);
    const TPointFArray larrExpected = TKVLPointFHelper::XYArrayFromString(lstrPoints);
    const TPointFArray larrActual = TKVLPointFHelper::XYArrayFromString(larrDrawn[0].mstrPoints);
    ASSERT_EQ(larrActual.size(), larrExpected.size());
    for (qsizetype i = 0; i < larrActual.size(); ++i) {
        // Ratios rather than differences, because amperes and seconds span several decades; 0.0005
        // allows for the digits the CSV rounds off. The expected values are positive, as the
        // Python script checked.
        EXPECT_NEAR(larrActual[i].x() / larrExpected[i].x(), 1.0, 0.0005) << i;
        EXPECT_NEAR(larrActual[i].y() / larrExpected[i].y(), 1.0, 0.0005) << i;
    }
}

// No arguments and item 0 are usage errors (items count from 1); an item or curve the study does
// not have is a failure.
TEST(CliPoints, RefusesWhatItCannotDo)
{
    QString lstrOut, lstrErr;
    EXPECT_EQ(RunPoints({}, lstrOut, lstrErr), cintCliUsage);
    EXPECT_EQ(RunPoints({cstrExampleStudy, u"--item"_qs, u"0"_qs}, lstrOut, lstrErr), cintCliUsage);
    lstrErr.clear();
    EXPECT_EQ(RunPoints({cstrExampleStudy, u"--item"_qs, u"99"_qs}, lstrOut, lstrErr), cintCliFailed);
    EXPECT_TRUE(lstrErr.contains(u"no item 99"_qs)) << lstrErr.toStdString();
    EXPECT_EQ(RunPoints({cstrExampleStudy, u"--curve"_qs, u"Nothing"_qs}, lstrOut, lstrErr), cintCliFailed);
}

// A setting that holds a lone carriage return goes into the notice of the item it stops: like every
// other command, points keeps the notice on one line of stderr.
TEST(CliPoints, NoticesOfAStudyStayOnOneLine)
{
    QTemporaryDir lobjDir;
    const QString lstrStudy = lobjDir.filePath(u"feeder.tsnd"_qs);
    TKVLDataObject lobjDocument;
    ParseDocumentText(ReadDocumentFile(cstrExampleStudy), lobjDocument);
    lobjDocument.Data()
        ->GetArray(u"Components"_qs)
        ->GetValue(0)
        ->AsDictionary()
        ->GetDictionary(u"Properties"_qs)
        ->WriteAsString(u"RatedCurrent"_qs, u"16\r00"_qs);
    WriteDocumentFile(lstrStudy, TextToLines(lobjDocument.ToString()));
    QString lstrOut, lstrErr;
    RunPoints({lstrStudy, u"--item"_qs, u"2"_qs}, lstrOut, lstrErr);
    EXPECT_TRUE(lstrErr.startsWith(u"warning: "_qs)) << lstrErr.toStdString();
    EXPECT_FALSE(lstrErr.contains(u'\r')) << lstrErr.toStdString();
    // One newline in all: the warning is a single line, with the carriage return taken out.
    EXPECT_EQ(lstrErr.count(u'\n'), 1) << lstrErr.toStdString();
}
