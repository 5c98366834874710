/*
 * Tests the general command-line machinery: the usage text, help for each command, and the check
 * and fmt commands for settings-style text files. Most tests call RunCli in process with streams
 * backed by strings. Two tests start the built executable with QProcess: one to see the real bytes
 * on standard output, one to confirm that read-only commands create nothing in the program folder.
 * The fmt test combines a fixed example, language files from the source tree and 300 seeded random
 * mutations. It requires that anything check accepts is turned by fmt into text that check accepts
 * again and that fmt leaves unchanged.
 */
#include "app/cli_commands.h"

#include "foundation/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include <gtest/gtest.h>

namespace {

// Exit code plus the captured output and error text of one in-process run.
struct TCliRun
{
    int mintCode;
    QString mstrOut;
    QString mstrErr;
};

// Both streams are flushed before the strings are copied, because QTextStream keeps written text
// in a buffer until then.
TCliRun RunCommand(const QStringList& aarrArgs)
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

class CliFiles : public ::testing::Test
{
protected:
    // Writes the file into the fixture's temporary folder, replacing any file of that name, and
    // returns the full path.
    QString Write(const QString& astrName, const QByteArray& abytContent)
    {
        const QString strPath = mobjDir.filePath(astrName);
        QFile objFile(strPath);
        EXPECT_TRUE(objFile.open(QIODevice::WriteOnly));
        objFile.write(abytContent);
        return strPath;
    }
    QTemporaryDir mobjDir;
};

} // namespace

// With no arguments or with --help, the usage goes to standard output with exit ok and names every
// registered command. An unknown word is a usage error that quotes the word, and so are check
// without a file and fmt with two files.
TEST(Cli, UsageAndUnknownCommands)
{
    for (const QStringList& arrArgs : {QStringList{}, QStringList{"--help"}}) {
        const TCliRun objRun = RunCommand(arrArgs);
        EXPECT_EQ(objRun.mintCode, cintCliOk);
        EXPECT_TRUE(objRun.mstrOut.contains(QStringLiteral("Usage: tessarine-cli COMMAND")));
        for (const TCliCommand& objCommand : CliCommands()) {
            EXPECT_TRUE(objRun.mstrOut.contains(QLatin1String(objCommand.mpszName)));
        }
    }
    const TCliRun objUnknown = RunCommand({QStringLiteral("frobnicate")});
    EXPECT_EQ(objUnknown.mintCode, cintCliUsage);
    EXPECT_TRUE(objUnknown.mstrErr.contains(QStringLiteral("unknown command \"frobnicate\"")));
    EXPECT_EQ(RunCommand({QStringLiteral("check")}).mintCode, cintCliUsage);
    EXPECT_EQ(RunCommand({QStringLiteral("fmt"), QStringLiteral("a"), QStringLiteral("b")}).mintCode,
              cintCliUsage);
}

// Every entry in CliCommands must answer all three help spellings with exit ok, mention itself
// after the program name and leave the error stream empty. No file is passed, so help has to be
// answered before any argument checking.
TEST(Cli, EveryCommandAnswersHelpWithoutReadingAnything)
{
    for (const TCliCommand& objCommand : CliCommands()) {
        const QString strName = QLatin1String(objCommand.mpszName);
        SCOPED_TRACE(strName.toStdString());
        for (const QStringList& arrArgs :
             {QStringList{strName, "--help"}, QStringList{strName, "-h"}, QStringList{"help", strName}}) {
            const TCliRun objRun = RunCommand(arrArgs);
            EXPECT_EQ(objRun.mintCode, cintCliOk) << objRun.mstrErr.toStdString();
            EXPECT_TRUE(objRun.mstrOut.contains(QStringLiteral("tessarine-cli ") + strName))
                << objRun.mstrOut.toStdString();
            EXPECT_TRUE(objRun.mstrErr.isEmpty());
        }
    }
}

TEST_F(CliFiles, CheckReportsOkOrTheParseError)
{
    struct Case
    {
        const char* mpszName;
        QByteArray mbytContent;
        int mintCode;
        const char* mpszOut;
    };
    // The accepted inputs show what check tolerates: a UTF-8 BOM, CRLF line ends, a // comment, a
    // trailing comma and an empty file. The rejected inputs show the error format: the missing
    // comma in broken.conf is reported at index 11, row 3, column 2, and a top-level array fails
    // at index 0.
    const Case arrCases[] = {
        {"plain.conf", "{\"a\": 1}", cintCliOk, "ok\n"},
        {"bom.conf", "\xEF\xBB\xBF{\r\n\"a\": \"\xC3\xBC\", // note\r\n}\r\n", cintCliOk, "ok\n"},
        {"empty.conf", "", cintCliOk, "ok\n"},
        {"broken.conf", "{\r\n\"a\": 1\r\n\"b\": 2}", cintCliFailed,
         "Parse error at index: 11, Row: 3, Column: 2.\n"},
        {"array.conf", "[1]", cintCliFailed, "Parse error at index: 0, Row: 1, Column: 2.\n"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszName);
        const TCliRun objRun =
            RunCommand({QStringLiteral("check"), Write(QString::fromLatin1(c.mpszName), c.mbytContent)});
        EXPECT_EQ(objRun.mintCode, c.mintCode);
        EXPECT_EQ(objRun.mstrOut, QString::fromLatin1(c.mpszOut));
    }
    // Both check and fmt must fail on a file that does not exist and name its path in the error
    // text.
    for (const char* pszCommand : {"check", "fmt"}) {
        const QString strMissing = mobjDir.filePath(QStringLiteral("missing.conf"));
        const TCliRun objRun = RunCommand({QString::fromLatin1(pszCommand), strMissing});
        EXPECT_EQ(objRun.mintCode, cintCliFailed);
        EXPECT_TRUE(objRun.mstrErr.contains(strMissing)) << objRun.mstrErr.toStdString();
    }
}

TEST_F(CliFiles, FmtWritesTheFixedLayoutAndIsStable)
{
    const TCliRun objRun =
        RunCommand({QStringLiteral("fmt"), Write(QStringLiteral("a.conf"), "{ \"a\" : [1.50,] , // c\n}")});
    EXPECT_EQ(objRun.mintCode, cintCliOk);
    // The expected output shows the fixed layout: CRLF line ends, one item per line, no
    // indentation, 1.50 reduced to 1.5, and the trailing comma and comment dropped.
    EXPECT_EQ(objRun.mstrOut, QStringLiteral("{\r\n\"a\": [\r\n1.5\r\n]\r\n}\r\n"));

    // Whatever check accepts, fmt writes in a form check accepts again, and formatting is idempotent.
    QStringList arrInputs;
    // The language files are added only if they exist in the source tree, so the test also runs
    // from a tree without them.
    for (const QString& strLang : {QStringLiteral("English"), QStringLiteral("Japanese")}) {
        const QString strPath = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/%1/%1.lang").arg(strLang);
        if (QFileInfo::exists(strPath)) {
            arrInputs << strPath;
        }
    }
    const QByteArray bytSeed = "{\"Info\": {\"Size\": 100, \"Note\": \"a\\nb\\u0041\\\\\"},\r\n"
                               "\"List\": [1, -2.5, 007, +3, true, null, {}, [], \"x\\/y\"], // tail\r\n"
                               "\"Text\": \"line\r\nraw\ttab\",}";
    // The fixed seed 99 gives the same 300 mutations on every run. Each mutation replaces one
    // random byte of the seed with one random character from a small alphabet of structural,
    // whitespace, digit and letter characters.
    std::mt19937 objRandom(99);
    const QByteArray bytAlphabet = "{}[]\",:/\\ \r\n\t.-+0123456789aetn";
    for (int i = 0; i < 300; ++i) {
        QByteArray bytMutated = bytSeed;
        bytMutated[int(objRandom() % bytMutated.size())] = bytAlphabet[int(objRandom() % bytAlphabet.size())];
        arrInputs << Write(QStringLiteral("m%1.conf").arg(i), bytMutated);
    }
    int intAccepted = 0;
    for (const QString& strInput : arrInputs) {
        // Inputs that check rejects are skipped; the round trip applies only to accepted ones.
        if (RunCommand({QStringLiteral("check"), strInput}).mintCode != cintCliOk) {
            continue;
        }
        ++intAccepted;
        const TCliRun objFirst = RunCommand({QStringLiteral("fmt"), strInput});
        ASSERT_EQ(objFirst.mintCode, cintCliOk) << strInput.toStdString();
        // formatted.conf is overwritten for each accepted input.
        const QString strFormatted = Write(QStringLiteral("formatted.conf"), objFirst.mstrOut.toUtf8());
        EXPECT_EQ(RunCommand({QStringLiteral("check"), strFormatted}).mstrOut, QStringLiteral("ok\n"));
        const TCliRun objSecond = RunCommand({QStringLiteral("fmt"), strFormatted});
        EXPECT_EQ(objSecond.mstrOut, objFirst.mstrOut) << strInput.toStdString();
    }
    // Makes sure the round trip was actually exercised: the test fails if almost every mutation
    // was rejected.
    EXPECT_GT(intAccepted, 10) << "the mutations should leave many inputs valid";
}

// The in-process tests only ever see QStrings. This test reads the raw standard output of the
// executable, which must be UTF-8 with CRLF line ends exactly. It is skipped when no executable is
// found under TSN_BIN_DIR.
TEST_F(CliFiles, ExecutablePrintsCrLfBytes)
{
    const QString strProgram = QStringLiteral(TSN_BIN_DIR "/tessarine-cli");
    if (!QFileInfo(strProgram).isExecutable()) {
        GTEST_SKIP() << "tessarine-cli is not built";
    }
    QProcess objProcess;
    objProcess.start(strProgram,
                     {QStringLiteral("fmt"), Write(QStringLiteral("u.conf"), "{\"\xC3\xBC\": 1}")});
    ASSERT_TRUE(objProcess.waitForFinished(30000));
    EXPECT_EQ(objProcess.exitCode(), cintCliOk);
    EXPECT_EQ(objProcess.readAllStandardOutput(), QByteArray("{\r\n\"\xC3\xBC\": 1\r\n}\r\n"));

    // The same QProcess object is started again after the first run has finished; an unknown
    // command must exit with the usage code.
    objProcess.start(strProgram, {QStringLiteral("nope")});
    ASSERT_TRUE(objProcess.waitForFinished(30000));
    EXPECT_EQ(objProcess.exitCode(), cintCliUsage);
}

// Copies the built executable into a temporary folder of its own and links Data and Languages next
// to it, with no Conf folder. After each read-only command the folder's listing must be unchanged,
// so none of these commands may create settings beside the program.
TEST_F(CliFiles, CommandsThatOnlyReadWriteNothingBesideTheProgram)
{
    const QString strBuilt = QStringLiteral(TSN_BIN_DIR "/tessarine-cli");
    if (!QFileInfo(strBuilt).isExecutable()) {
        GTEST_SKIP() << "tessarine-cli is not built";
    }
    // A program folder of its own, laid out as the build tree is, without a "Conf" folder yet.
    QTemporaryDir objProgramDir;
    const QString strProgram = objProgramDir.filePath(QStringLiteral("tessarine-cli"));
    ASSERT_TRUE(QFile::copy(strBuilt, strProgram));
    for (const char* strFolder : {"Data", "Languages"}) {
        ASSERT_TRUE(QFile::link(QStringLiteral(TSN_BIN_DIR "/") + strFolder, objProgramDir.filePath(strFolder)));
    }
    // Joins the names of all entries except . and .. with spaces, giving one string that can be
    // compared before and after each command.
    auto Listing = [&] {
        return QDir(objProgramDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    };
    const std::string strBefore = Listing();
    const QString strStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd");

    const QStringList arrCommands[] = {
        {QStringLiteral("info")},
        {QStringLiteral("catalogue"), QStringLiteral("categories")},
        {QStringLiteral("cat"), strStudy},
        {QStringLiteral("render"), strStudy, QStringLiteral("--png"), mobjDir.filePath(QStringLiteral("s.png"))},
    };
    for (const QStringList& arrCommand : arrCommands) {
        SCOPED_TRACE(arrCommand.first().toStdString());
        QProcess objProcess;
        objProcess.start(strProgram, arrCommand);
        // Each command gets up to 60 seconds; a timeout ends the test before the listing is
        // compared.
        ASSERT_TRUE(objProcess.waitForFinished(60000));
        EXPECT_EQ(objProcess.exitCode(), cintCliOk) << objProcess.readAllStandardError().toStdString();
        EXPECT_EQ(Listing(), strBefore);
    }
    EXPECT_TRUE(QFileInfo::exists(mobjDir.filePath(QStringLiteral("s.png")))); // the one file asked for
}
