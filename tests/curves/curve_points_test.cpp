#include "curves/curve_points.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CurvePointsCsvTest : public ::testing::Test
{
protected:
    QString Write(const QByteArray& abytContent)
    {
        const QString lstrPath = mobjDir.filePath(QStringLiteral("points%1.csv").arg(++mintFiles));
        QFile lobjFile(lstrPath);
        EXPECT_TRUE(lobjFile.open(QIODevice::WriteOnly));
        lobjFile.write(abytContent);
        return lstrPath;
    }

    QTemporaryDir mobjDir;
    int mintFiles = 0;
};

} // namespace

TEST_F(CurvePointsCsvTest, ImportTakesTwoNumbersPerLineAfterAnyTwoFieldHeader)
{
    const struct
    {
        const char* mstrName;
        QByteArray mbytFile;
        QString mstrPoints; // expected
        int mintBadLine;    // -1: accepted
    } larrCases[] = {
        {"export header", "A,s\r\n2.000,0.01\r\n10,5\r\n", u"2.000,0.01 10,5"_qs, -1},
        {"named header, LF ends, no final end", "Current,Time\n1,2\n3,4", u"1,2 3,4"_qs, -1},
        {"blanks around the numbers", "A,s\r\n 2.5 , 10 \r\n", u"2.5,10"_qs, -1},
        {"header only", "A,s\r\n", QString(), -1},
        {"spreadsheet mark",
         "\xEF\xBB\xBF"
         "A,s\r\n1,2\r\n",
         u"1,2"_qs, -1},
        {"header of one field", "Current\r\n1,2\r\n", {}, 1},
        {"header of three fields", "A,s,x\r\n1,2\r\n", {}, 1},
        {"blank line between points", "A,s\r\n1,2\r\n\r\n3,4\r\n", {}, 3},
        {"three fields", "A,s\r\n1,2\r\n3,4,5\r\n", {}, 3},
        {"not a number", "A,s\r\n1,2\r\n3,abc\r\n", {}, 3},
        {"decimal comma", "A,s\r\n1;5,2\r\n", {}, 2},
        {"empty file", "", {}, 0},
    };
    for (const auto& c : larrCases) {
        const QString lstrPath = Write(c.mbytFile);
        QStringList larrLines{u"untouched"_qs};
        if (c.mintBadLine < 0) {
            EXPECT_EQ(ReadCurvePointsCsv(lstrPath, &larrLines), c.mstrPoints) << c.mstrName;
            EXPECT_FALSE(larrLines.isEmpty()) << c.mstrName;
            continue;
        }
        try {
            ReadCurvePointsCsv(lstrPath, &larrLines);
            ADD_FAILURE() << c.mstrName << ": accepted";
        } catch (const TCurvePointsCsvError& e) {
            EXPECT_EQ(e.Line(), c.mintBadLine) << c.mstrName;
            // Nothing is handed out half-way.
            EXPECT_EQ(larrLines, QStringList{u"untouched"_qs}) << c.mstrName;
        }
    }
    EXPECT_THROW(ReadCurvePointsCsv(mobjDir.filePath(u"missing.csv"_qs)), TCurvePointsCsvError);
}

TEST_F(CurvePointsCsvTest, ExportWritesTheHeaderAndOneLinePerPointAndReadsBack)
{
    const QList<TCurvePointRow> larrRows = CurvePointRows(u"2,0.01 12.34567,0.0125 1000,297.1"_qs);
    const QStringList larrLines = CurvePointsCsvLines(larrRows);
    EXPECT_EQ(larrLines,
              (QStringList{u"A,s"_qs, u"2.000,0.01"_qs, u"12.346,0.0125"_qs, u"1000.000,297.10"_qs}));

    const QString lstrPath = mobjDir.filePath(u"out.csv"_qs);
    Write("old content that is longer than the new one ....................................");
    QFile::rename(mobjDir.filePath(u"points1.csv"_qs), lstrPath);
    WriteCurvePointsCsv(lstrPath, larrLines);
    QFile lobjFile(lstrPath);
    ASSERT_TRUE(lobjFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(lobjFile.readAll(), QByteArray("A,s\r\n2.000,0.01\r\n12.346,0.0125\r\n1000.000,297.10\r\n"));
    EXPECT_EQ(ReadCurvePointsCsv(lstrPath), u"2.000,0.01 12.346,0.0125 1000.000,297.10"_qs);

    // A folder that does not exist: an error, and no file appears.
    const QString lstrBad = mobjDir.filePath(u"no/such/folder/out.csv"_qs);
    EXPECT_THROW(WriteCurvePointsCsv(lstrBad, larrLines), TKVLError);
    EXPECT_FALSE(QFile::exists(lstrBad));
}

TEST(CurvePointNumbers, KeepFourSignificantDigitsBeyondTheMinimumDecimals)
{
    const struct
    {
        double mdblValue;
        int mintMin;
        const char* mstrText;
    } larrCases[] = {
        {2, 3, "2.000"},       {0.01, 2, "0.01"},       {0.0125, 2, "0.0125"},   {0.013333, 2, "0.01333"},
        {0.4567, 2, "0.4567"}, {12.34567, 3, "12.346"}, {9997.88, 2, "9997.88"}, {0.001234, 3, "0.001234"},
    };
    for (const auto& c : larrCases)
        EXPECT_EQ(PointNumberText(c.mdblValue, c.mintMin), QLatin1String(c.mstrText)) << c.mdblValue;
}
