// What the output commands of tessarine-cli do when writing goes wrong or would do harm: a write
// error is reported and keeps the old file, an input is never replaced, a set of files is written
// all or none.

#include "app/cli_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString cstrExampleStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd");
const QString cstrProgram = QStringLiteral(TSN_BIN_DIR "/tessarine-cli");

struct TRun
{
    int mintCode;
    QString mstrOut;
    QString mstrErr;
};

TRun RunCommand(const QStringList& aarrArgs)
{
    QString lstrOut, lstrErr;
    QTextStream lobjOut(&lstrOut);
    QTextStream lobjErr(&lstrErr);
    TCliStreams lobjStreams{lobjOut, lobjErr};
    const int lintCode = RunCli(aarrArgs, lobjStreams);
    lobjOut.flush();
    lobjErr.flush();
    return {lintCode, lstrOut, lstrErr};
}

QByteArray ReadAll(const QString& astrPath)
{
    QFile lobjFile(astrPath);
    return lobjFile.open(QIODevice::ReadOnly) ? lobjFile.readAll() : QByteArray();
}

QStringList Entries(const QString& astrFolder)
{
    return QDir(astrFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// Under a file-size limit ("ulimit -f", as a full disk) the output is not written: the command says
// so and exits 1, and the file written before stays whole. Run as a program with the limit on it
// alone, the limit's signal either at its default (the process would be stopped) or ignored (the
// write fails, which once went unnoticed: "4 pages", exit 0 and a truncated PDF in place of the old).
TEST(CliSafeOutput, AWriteErrorIsReportedAndKeepsThePreviousFile)
{
    if (!QFileInfo(cstrProgram).isExecutable())
        GTEST_SKIP() << "tessarine-cli is not built";
    QTemporaryDir lobjDir;
    const QString lstrPdf = lobjDir.filePath(u"feeder.pdf"_qs);
    const QString lstrPng = lobjDir.filePath(u"feeder.png"_qs);
    const QString lstrCsv = lobjDir.filePath(u"feeder.csv"_qs);
    const QStringList larrCommands[] = {
        {u"report"_qs, cstrExampleStudy, u"--pdf"_qs, lstrPdf},
        {u"render"_qs, cstrExampleStudy, u"--png"_qs, lstrPng},
        {u"points"_qs, cstrExampleStudy, u"--study-csv"_qs, lstrCsv},
    };
    for (const bool lblnIgnored : {false, true}) {
        for (const QStringList& larrCommand : larrCommands) {
            SCOPED_TRACE(larrCommand.first().toStdString() + (lblnIgnored ? ", signal ignored" : ""));
            const QString lstrOutput = larrCommand.last();
            {
                QFile lobjOld(lstrOutput);
                ASSERT_TRUE(lobjOld.open(QIODevice::WriteOnly));
                lobjOld.write("the previous output");
            }
            QProcess lobjProcess;
            lobjProcess.setChildProcessModifier([lblnIgnored] {
                std::signal(SIGXFSZ, lblnIgnored ? SIG_IGN : SIG_DFL);
                const rlimit lrecLimit{8192, 8192};
                setrlimit(RLIMIT_FSIZE, &lrecLimit);
            });
            lobjProcess.start(cstrProgram, larrCommand);
            ASSERT_TRUE(lobjProcess.waitForFinished(120000));
            const QString lstrErr = QString::fromUtf8(lobjProcess.readAllStandardError());
            ASSERT_EQ(lobjProcess.exitStatus(), QProcess::NormalExit) << "stopped by the file-size limit";
            EXPECT_EQ(lobjProcess.exitCode(), cintCliFailed)
                << lobjProcess.readAllStandardOutput().toStdString();
            EXPECT_TRUE(lstrErr.contains(QFileInfo(lstrOutput).fileName() + u"\" could not be written"_qs))
                << lstrErr.toStdString();
            EXPECT_EQ(ReadAll(lstrOutput), "the previous output");
        }
    }
    EXPECT_EQ(Entries(lobjDir.path()), (QStringList{u"feeder.csv"_qs, u"feeder.pdf"_qs, u"feeder.png"_qs}));
}

// Every output command refuses to write over the study it reads, under the study's own name or
// through a link to it, and leaves it as it was.
TEST(CliSafeOutput, AnOutputThatIsTheStudyIsRefused)
{
    QTemporaryDir lobjDir;
    const QString lstrStudy = lobjDir.filePath(u"study.tsnd"_qs);
    ASSERT_TRUE(QFile::copy(cstrExampleStudy, lstrStudy));
    const QString lstrLink = lobjDir.filePath(u"link.dxf"_qs);
    ASSERT_TRUE(QFile::link(lstrStudy, lstrLink));
    const QString lstrHard = lobjDir.filePath(u"hard.pdf"_qs);
    ASSERT_EQ(link(QFile::encodeName(lstrStudy).constData(), QFile::encodeName(lstrHard).constData()), 0);
    const QByteArray lbytStudy = ReadAll(lstrStudy);
    const QString lstrText = lobjDir.filePath(u"study.txt"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.txt"), lstrText));
    const QByteArray lbytText = ReadAll(lstrText);

    const QStringList larrCommands[] = {
        {u"export"_qs, lstrStudy, u"--dxf"_qs, lstrStudy},
        {u"export"_qs, lstrStudy, u"--dxf"_qs, lstrLink},
        {u"export"_qs, lstrStudy, u"--cad-png"_qs, lstrStudy},
        {u"report"_qs, lstrStudy, u"--pdf"_qs, lstrHard},
        {u"points"_qs, lstrStudy, u"--csv"_qs, lstrStudy},
        {u"points"_qs, lstrStudy, u"--item"_qs, u"1"_qs, u"--curve"_qs, u"Curve.Center"_qs, u"--csv"_qs,
         lstrLink},
        {u"points"_qs, lstrStudy, u"--study-csv"_qs, lstrHard},
        {u"render"_qs, lstrStudy, u"--png"_qs, lstrStudy},
        {u"render"_qs, lstrStudy, u"--svg"_qs, lstrLink},
        {u"pack"_qs, lstrText, lstrText},
    };
    for (const QStringList& larrCommand : larrCommands) {
        SCOPED_TRACE(larrCommand.join(u' ').toStdString());
        const TRun lrecRun = RunCommand(larrCommand);
        EXPECT_EQ(lrecRun.mintCode, cintCliFailed) << lrecRun.mstrErr.toStdString();
        EXPECT_TRUE(lrecRun.mstrErr.contains(u"input"_qs)) << lrecRun.mstrErr.toStdString();
        EXPECT_EQ(ReadAll(lstrStudy), lbytStudy);
        EXPECT_EQ(ReadAll(lstrText), lbytText);
        EXPECT_TRUE(QFileInfo(lstrLink).isSymLink());
    }
}

// The file a curve writes: when one of them cannot be written none is left, neither before it nor
// after it.
TEST(CliSafeOutput, OneFileACurveIsWrittenAllOrNone)
{
    QTemporaryDir lobjDir;
    QDir(lobjDir.path()).mkdir(u"all"_qs);
    const TRun lrecAll =
        RunCommand({u"points"_qs, cstrExampleStudy, u"--csv"_qs, lobjDir.filePath(u"all/out.csv"_qs)});
    ASSERT_EQ(lrecAll.mintCode, cintCliOk) << lrecAll.mstrErr.toStdString();
    const QStringList larrNames = Entries(lobjDir.filePath(u"all"_qs));
    ASSERT_GE(larrNames.size(), 3);
    EXPECT_EQ(lrecAll.mstrOut.count(u'\n'), larrNames.size());

    // A folder where a middle one would go.
    QDir(lobjDir.path()).mkpath(u"some/"_qs + larrNames.at(larrNames.size() / 2));
    const TRun lrecSome =
        RunCommand({u"points"_qs, cstrExampleStudy, u"--csv"_qs, lobjDir.filePath(u"some/out.csv"_qs)});
    EXPECT_EQ(lrecSome.mintCode, cintCliFailed);
    EXPECT_TRUE(lrecSome.mstrErr.contains(larrNames.at(larrNames.size() / 2)))
        << lrecSome.mstrErr.toStdString();
    EXPECT_EQ(Entries(lobjDir.filePath(u"some"_qs)), QStringList{larrNames.at(larrNames.size() / 2)});
}

// One item an output cannot read (a text tool appended without a position, an item whose "Visible"
// is "NON", a setting its report row cannot read) does not refuse the report, the chart picture, the
// CAD picture or the DXF file: the item is left out and named in one warning, the rest is written.
TEST(CliSafeOutput, UnreadableItemsAreLeftOutAndNamedOnce)
{
    QTemporaryDir lobjDir;
    // The example's text with its drawn curves and catalogue data, as "cat" prints it.
    const TRun lrecCat = RunCommand({u"cat"_qs, cstrExampleStudy});
    ASSERT_EQ(lrecCat.mintCode, cintCliOk);
    QString lstrText = lrecCat.mstrOut;
    // Item 2 with "Visible": "NON", item 3 with a rating its report row cannot read, and a text tool
    // appended at the end (item 6) as the tool button appends it: with a text but no position yet.
    const qsizetype lintSecond = lstrText.indexOf(u"\"ModelNo\": \"KM-400\""_qs);
    ASSERT_GT(lintSecond, 0);
    lstrText.replace(lstrText.indexOf(u"\"Visible\": true"_qs, lintSecond), 15, u"\"Visible\": \"NON\""_qs);
    const qsizetype lintThird = lstrText.indexOf(u"\"ModelNo\": \"KM-125\""_qs);
    ASSERT_GT(lintThird, 0);
    const qsizetype lintRated = lstrText.indexOf(u"\"RatedCurrent\": \""_qs, lintThird);
    lstrText.replace(lintRated, lstrText.indexOf(u'\n', lintRated) - lintRated, u"\"RatedCurrent\": {},"_qs);
    const qsizetype lintEnd = lstrText.lastIndexOf(u']');
    lstrText.insert(
        lstrText.lastIndexOf(u'}', lintEnd) + 1,
        u",\r\n{\"Data\": {\"Category\": \"TOOLS\", \"SubCategory\": \"Text\", \"ModelNo\": \"Text\"},\r\n"
        u"\"Properties\": {\"Text\": \"English=`Note`\", \"Position\": \"\", \"Visible\": true}}"_qs);
    const QString lstrTextFile = lobjDir.filePath(u"bad.txt"_qs);
    {
        QFile lobjFile(lstrTextFile);
        ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly));
        lobjFile.write(lstrText.toUtf8());
    }
    const QString lstrStudy = lobjDir.filePath(u"bad.tsnd"_qs);
    const TRun lrecPack = RunCommand({u"pack"_qs, lstrTextFile, lstrStudy});
    ASSERT_EQ(lrecPack.mintCode, cintCliOk) << lrecPack.mstrErr.toStdString();

    const struct
    {
        QStringList marrArgs;
        const char* mpszItems; // the items the warning names
    } larrCases[] = {
        {{u"report"_qs, lstrStudy, u"--pdf"_qs, lobjDir.filePath(u"r.pdf"_qs)}, "2. 3. 6."},
        {{u"export"_qs, lstrStudy, u"--dxf"_qs, lobjDir.filePath(u"e.dxf"_qs)}, "2. 6."},
        {{u"export"_qs, lstrStudy, u"--cad-png"_qs, lobjDir.filePath(u"c.png"_qs)}, "2. 6."},
        {{u"render"_qs, lstrStudy, u"--png"_qs, lobjDir.filePath(u"p.png"_qs)}, "2. 6."},
    };
    for (const auto& c : larrCases) {
        SCOPED_TRACE(c.marrArgs.join(u' ').toStdString());
        const TRun lrecRun = RunCommand(c.marrArgs);
        EXPECT_EQ(lrecRun.mintCode, cintCliOk) << lrecRun.mstrErr.toStdString();
        EXPECT_GT(QFileInfo(c.marrArgs.last()).size(), 1000);
        const QStringList larrWarnings =
            lrecRun.mstrErr.split(u'\n', Qt::SkipEmptyParts).filter(u"Left out"_qs);
        const QStringList larrItems = QString::fromLatin1(c.mpszItems).split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(larrWarnings.size(), larrItems.isEmpty() ? 0 : 1) << lrecRun.mstrErr.toStdString();
        for (const QString& lstrItem : larrItems)
            EXPECT_TRUE(larrWarnings.first().contains(u' ' + lstrItem)) << lrecRun.mstrErr.toStdString();
    }
}
