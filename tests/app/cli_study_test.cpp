/*
 * Drives the study commands through RunCli in process, with output and error text captured in
 * strings instead of the console. Each test writes its inputs into a temporary folder owned by the
 * fixture, then checks the exit code, the error text and the bytes left on disk. The round-trip
 * test requires cat followed by pack to reproduce a study file byte for byte. The refusal cases
 * require a failing command to print nothing on standard output and to leave an existing target
 * untouched. Other tests cover control characters in study texts, whether the shipped example
 * matches its text, and the colours of a rendered picture.
 */
#include "app/cli_commands.h"

#include "diagram/document.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Readable failure output for texts.
static void PrintTo(const QString& astrText, std::ostream* aobjStream)
{
    *aobjStream << '"' << astrText.toStdString() << '"';
}

namespace {

// Both paths point into the source tree: TSN_SOURCE_DIR is pasted in as a string literal at
// compile time, so the example study and its readable text are found wherever the tests run from.
const QString cstrExampleStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd");
const QString cstrExampleText = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.txt");

// Result of one in-process run: the exit code plus everything the command wrote to its output and
// error streams.
struct TCliRun
{
    int mintCode;
    QString mstrOut;
    QString mstrErr;
};

// QTextStream buffers what is written to it, so both streams are flushed before the strings are
// copied into the result; without the flush the captured text could be cut short.
TCliRun RunStudyCli(const QStringList& aarrArgs)
{
    QString strOut;
    QString strErr;
    QTextStream objOut(&strOut);
    QTextStream objErr(&strErr);
    TCliStreams objStreams{objOut, objErr};
    const int intCode = RunCli(aarrArgs, objStreams);
    objOut.flush();
    objErr.flush();
    return {intCode, strOut, strErr};
}

// Returns an empty array if the file cannot be opened, so a missing file compares unequal to any
// non-empty expectation instead of aborting the test.
QByteArray ReadBytes(const QString& astrPath)
{
    QFile objFile(astrPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

class CliStudyTest : public ::testing::Test
{
protected:
    QString Path(const QString& astrName) const { return mobjDir.filePath(astrName); }
    // Replaces any file of that name and returns its full path. A failed open is only a non-fatal
    // expectation, so the test carries on and the later comparisons report the damage.
    QString WriteFile(const QString& astrName, const QByteArray& abytContent)
    {
        QFile objFile(Path(astrName));
        EXPECT_TRUE(objFile.open(QIODevice::WriteOnly));
        objFile.write(abytContent);
        return Path(astrName);
    }

    // Created fresh for each test and removed with the fixture, which lets names such as in.txt,
    // out.tsnd and study.txt be reused across cases and loop passes.
    QTemporaryDir mobjDir;
};

// The test runs on two studies: one written by the library and the shipped example. For each, cat
// must print CRLF-separated text that starts with FormatNo 1, and pack of that text must give back
// the original bytes exactly.
TEST_F(CliStudyTest, CatOfAStudyPackedAgainGivesTheSameFile)
{
    TKVLDataObject objNew;
    // The caption holds escaped quotes, a slash and a non-ASCII character, so the round trip
    // exercises escaping and UTF-8 handling and not only plain ASCII.
    objNew.Parse(
        R"({"FormatNo": 1, "Caption": "English=`Plant \"A\" / 東`", "Description": "", "Voltage": 6600,
                     "Components": []})");
    // The new study is written with DocumentLinesToFileBytes rather than by the command line, so
    // pack's output is compared against an independent writer.
    const QString arrStudies[] = {
        WriteFile("new.tsnd", DocumentLinesToFileBytes(TextToLines(objNew.ToString()))),
        cstrExampleStudy,
    };
    for (const QString& strStudy : arrStudies) {
        SCOPED_TRACE(strStudy.toStdString());
        const TCliRun objCat = RunStudyCli({"cat", strStudy});
        ASSERT_EQ(objCat.mintCode, cintCliOk) << objCat.mstrErr.toStdString();
        EXPECT_TRUE(objCat.mstrOut.startsWith("{\r\n\"FormatNo\": 1,\r\n"));
        // The text from cat is stored as UTF-8 before packing; study.txt and packed.tsnd are
        // overwritten on every pass of the loop.
        const QString strText = WriteFile("study.txt", objCat.mstrOut.toUtf8());
        const TCliRun objPack = RunStudyCli({"pack", strText, Path("packed.tsnd")});
        ASSERT_EQ(objPack.mintCode, cintCliOk) << objPack.mstrErr.toStdString();
        EXPECT_EQ(ReadBytes(Path("packed.tsnd")), ReadBytes(strStudy));
    }
}

// Every case writes its input to in.txt and fills out.tsnd with known bytes. The command must then
// return the expected code, name the problem on the error stream, print nothing on standard output
// and leave the target as it was.
TEST_F(CliStudyTest, StudyCommandsRefuseFilesThatAreNoStudiesAndLeaveTheTargetAlone)
{
    const QByteArray bytTarget = "the previous file";
    struct TCase
    {
        const char* mpszName;
        QStringList marrArgs; // "IN" and "OUT" stand for the input file and the target
        QByteArray mbytInput;
        int mintCode;
        const char* mpszError;
    };
    // The expected codes split the cases into two groups. Unreadable or invalid input gives
    // cintCliFailed. Bad arguments give cintCliUsage: a missing target, a missing --png, the sizes
    // 20x20 and 9000x9000, and the non-numeric size big.
    const TCase arrCases[] = {
        {"cat missing", {"cat", "MISSING"}, {}, cintCliFailed, "was not found"},
        {"cat plain text", {"cat", "IN"}, "{\"FormatNo\": 1}", cintCliFailed, "Not a diagram file"},
        {"pack parse error",
         {"pack", "IN", "OUT"},
         "{\"FormatNo\": 1, \"Caption\": }",
         cintCliFailed,
         "Parse error"},
        {"pack format 2",
         {"pack", "IN", "OUT"},
         "{\"FormatNo\": 2, \"Components\": []}",
         cintCliFailed,
         "format 2"},
        {"pack unknown model",
         {"pack", "--catalogue", "IN", "OUT"},
         "{\"FormatNo\": 1, \"Components\": [{\"Data\": {\"Category\": \"MCCB\", \"ModelNo\": \"NO-SUCH\"}, "
         "\"Properties\": {}}]}",
         cintCliFailed,
         "NO-SUCH"},
        {"render corrupt", {"render", "IN", "--png", "OUT"}, "not zlib", cintCliFailed, "Not a diagram file"},
        {"pack one argument", {"pack", "IN"}, "{}", cintCliUsage, "Usage"},
        {"render without png", {"render", "IN"}, "{}", cintCliUsage, "Usage"},
        {"render tiny size",
         {"render", "IN", "--png", "OUT", "--size", "20x20"},
         "{}",
         cintCliUsage,
         "Usage"},
        {"render huge size",
         {"render", "IN", "--png", "OUT", "--size", "9000x9000"},
         "{}",
         cintCliUsage,
         "Usage"},
        {"render bad size", {"render", "IN", "--png", "OUT", "--size", "big"}, "{}", cintCliUsage, "Usage"},
    };
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszName);
        // Both files are rewritten before every case, so no case sees what an earlier one left
        // behind.
        const QString strIn = WriteFile("in.txt", objCase.mbytInput);
        const QString strOut = WriteFile("out.tsnd", bytTarget);
        QStringList arrArgs;
        // The placeholders become real paths. MISSING becomes a name that is never written in the
        // temporary folder, so cat meets a file that does not exist.
        for (const QString& strArg : objCase.marrArgs)
            arrArgs << (strArg == "IN"        ? strIn
                        : strArg == "OUT"     ? strOut
                        : strArg == "MISSING" ? Path("none")
                                              : strArg);
        const TCliRun objRun = RunStudyCli(arrArgs);
        EXPECT_EQ(objRun.mintCode, objCase.mintCode);
        EXPECT_TRUE(objRun.mstrErr.contains(QString::fromUtf8(objCase.mpszError)))
            << objRun.mstrErr.toStdString();
        EXPECT_TRUE(objRun.mstrOut.isEmpty());
        // The target must still hold its old bytes, which shows the command failed before it
        // opened or truncated the target.
        EXPECT_EQ(ReadBytes(strOut), bytTarget);
    }
}

TEST_F(CliStudyTest, TextsOfAStudyCannotForgeLinesOfOutput)
{
    // A raw CR and LF (escaped in the text, raw once parsed), an escape sequence and a line separator.
    const QByteArray bytForged = R"(A\rwarning: forged\nB)" "\x1B[31mC\xE2\x80\xA8" "D";
    // Two inputs carry the forged bytes. The unknown category ZZZ under --draw gives a notice and
    // a successful exit. The unknown MCCB model under --catalogue gives an error and a failed
    // exit. In both, the forged bytes sit in a field that the message repeats.
    const QByteArray bytUnknownClass = R"({"FormatNo": 1, "Components": [{"Data": {"Category": "ZZZ", "SubCategory": ")" +
                                       bytForged + R"(", "ModelNo": "M1"}, "Properties": {}}]})";
    const QByteArray bytUnknownModel = R"({"FormatNo": 1, "Components": [{"Data": {"Category": "MCCB", "ModelNo": ")" +
                                       bytForged + R"("}, "Properties": {}}]})";
    const struct
    {
        const char* mpszName;
        QByteArray mbytText;
        const char* mpszOption;
        int mintCode;
    } arrCases[] = {
        {"notice", bytUnknownClass, "--draw", cintCliOk},
        {"error", bytUnknownModel, "--catalogue", cintCliFailed},
    };
    for (const auto& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszName);
        const TCliRun objRun =
            RunStudyCli({"pack", objCase.mpszOption, WriteFile("in.txt", objCase.mbytText), Path("out.tsnd")});
        EXPECT_EQ(objRun.mintCode, objCase.mintCode);
        // Exactly one newline, and it ends the text, so none of the forged characters can start a
        // second line of output.
        EXPECT_EQ(objRun.mstrErr.count(u'\n'), 1) << objRun.mstrErr.toStdString();
        EXPECT_TRUE(objRun.mstrErr.endsWith(u'\n'));
        for (const char16_t chrRaw : {u'\r', u'\x1B', u'\u2028'})
            EXPECT_FALSE(objRun.mstrErr.contains(QChar(chrRaw))) << int(chrRaw);
        // The escaped spellings must be present, which shows the forged text was written out
        // visibly rather than dropped.
        EXPECT_TRUE(objRun.mstrErr.contains(QStringLiteral(R"(A\rwarning: forged)"))) << objRun.mstrErr.toStdString();
        EXPECT_TRUE(objRun.mstrErr.contains(QStringLiteral(R"(B\x1B[31mC\u2028D)"))) << objRun.mstrErr.toStdString();
    }
}

// The example is packed from its readable text with the catalogue's data and curves, so opening it
// computes exactly the curves it holds: the program shows it unmodified.
TEST_F(CliStudyTest, ExampleStudyIsUpToDateWithItsTextAndOpensUnmodified)
{
    // Packing the example text with both --catalogue and --draw must succeed with no notice at
    // all, and must produce the checked-in study byte for byte.
    const TCliRun objPack =
        RunStudyCli({"pack", "--catalogue", "--draw", cstrExampleText, Path("feeder.tsnd")});
    ASSERT_EQ(objPack.mintCode, cintCliOk) << objPack.mstrErr.toStdString();
    EXPECT_TRUE(objPack.mstrErr.isEmpty()) << objPack.mstrErr.toStdString();
    EXPECT_EQ(ReadBytes(Path("feeder.tsnd")), ReadBytes(cstrExampleStudy))
        << "rebuild examples/radial-feeder.tsnd with: tessarine-cli pack --catalogue --draw "
           "examples/radial-feeder.txt examples/radial-feeder.tsnd";

    TKVLDataObject objStudy;
    // The study is read straight from disk instead of through the command line. Each of its five
    // components must hold a Properties.Curves.@.Center value, which shows the computed curves
    // really were stored in the file.
    ParseDocumentText(ReadDocumentFile(cstrExampleStudy), objStudy);
    const TKVLDataObjectArray* objComponents = objStudy.Data()->GetArray("Components");
    ASSERT_NE(objComponents, nullptr);
    EXPECT_EQ(objComponents->GetCount(), 5);
    for (int i = 0; i < objComponents->GetCount(); ++i)
        EXPECT_FALSE(objComponents->GetValue(i)
                         ->AsDictionary()
                         ->FindAndReadAsString("Properties.Curves.@.Center")
                         .isEmpty())
            << "component " << i + 1;
}

TEST_F(CliStudyTest, RenderDrawsTheStudysCurvesIntoAPictureOfTheAskedSize)
{
    // Renders the example at 800x600. For each of the three curve colours, more than 100 pixels
    // with exactly that RGB value must appear in the picture.
    const TCliRun objRun =
        RunStudyCli({"render", cstrExampleStudy, "--png", Path("feeder.png"), "--size", "800x600"});
    ASSERT_EQ(objRun.mintCode, cintCliOk) << objRun.mstrErr.toStdString();
    const QImage objImage(Path("feeder.png"));
    ASSERT_EQ(objImage.size(), QSize(800, 600));
    // Each breaker's own colour is on the chart.
    const QRgb arrColors[] = {qRgb(0x00, 0x40, 0x80), qRgb(0xC0, 0x00, 0x00), qRgb(0x40, 0x00, 0x80)};
    for (const QRgb clrCurve : arrColors) {
        int intPixels = 0;
        for (int y = 0; y < objImage.height(); ++y)
            for (int x = 0; x < objImage.width(); ++x)
                intPixels += (objImage.pixel(x, y) & 0xFFFFFF) == (clrCurve & 0xFFFFFF);
        EXPECT_GT(intPixels, 100) << std::hex << clrCurve;
    }
}

} // namespace
