// tessarine-cli report: the study's report as a PDF, in the language asked for, with its scale checked.

#include "app/cli_commands.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Standard output is collected and thrown away; only the error stream is flushed and handed back.
int RunReport(const QStringList& aarrArgs, QString& astrErr)
{
    QString strOut;
    QTextStream objOut(&strOut);
    QTextStream objErr(&astrErr);
    TCliStreams objStreams{objOut, objErr};
    const int intCode = RunCli(QStringList{"report"} + aarrArgs, objStreams);
    objErr.flush();
    return intCode;
}

TEST(CliReport, WritesThePdfAndRefusesBadArgumentsWithoutWriting)
{
    QTemporaryDir objDir;
    const QString strStudy = TSN_SOURCE_DIR "/examples/radial-feeder.tsnd";
    // An upper-case extension, which the command must still accept.
    const QString strPdf = objDir.filePath("Feeder.PDF");
    QString strErr;
    ASSERT_EQ(RunReport({strStudy, "--pdf", strPdf, "--lang", "Japanese"}, strErr), cintCliOk)
        << strErr.toStdString();
    QFile objFile(strPdf);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes "%PDF-".
    EXPECT_TRUE(objFile.read(5) == "%PDF-");

    // Each case gives its arguments, the exit code expected and a text the error stream must
    // contain; an empty text matches any error output.
    const struct
    {
        QStringList marrArgs;
        int mintCode;
        const char* mstrMessage;
    } arrCases[] = {
        {{strStudy}, cintCliUsage, "Usage"},
        {{strStudy, "--pdf"}, cintCliUsage, "Usage"},
        {{strStudy, "--pdf", objDir.filePath("b.pdf"), "--scale", "../English/Scale/A4L30_0.5A-100kA_1000s"},
         cintCliFailed,
         "names no print scale"},
        {{strStudy, "--pdf", objDir.filePath("b.pdf"), "--lang", "Klingon"}, cintCliFailed, "Klingon"},
        {{objDir.filePath("missing.tsnd"), "--pdf", objDir.filePath("b.pdf")}, cintCliFailed, ""},
    };
    for (const auto& objCase : arrCases) {
        SCOPED_TRACE(objCase.marrArgs.join(' ').toStdString());
        strErr.clear();
        EXPECT_EQ(RunReport(objCase.marrArgs, strErr), objCase.mintCode);
        EXPECT_TRUE(strErr.contains(objCase.mstrMessage)) << strErr.toStdString();
    }
    // None of the refused cases leaves a file behind.
    EXPECT_FALSE(QFile::exists(objDir.filePath("b.pdf")));
}

} // namespace
