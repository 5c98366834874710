#include "curves/curve_points.h"
#include "curves/voltage_levels.h"
#include "foundation/data_object.h"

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

    // With the chart's base voltage set the header names it, and stays a two-field header the custom
    // curve's import reads.
    const QStringList larrAt6600 = CurvePointsCsvLines(larrRows, 6600);
    EXPECT_EQ(larrAt6600.first(), u"A at 6600 V,s"_qs);
    WriteCurvePointsCsv(lstrPath, larrAt6600);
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

// A curve's file name is made of the output name, the item and the curve: whatever the study calls a
// curve part, the file stays in the output's folder and keeps its ".csv".
TEST(CurveCsvPath, StaysInTheOutputFolderWhateverThePartIsCalled)
{
    const struct
    {
        const char* mpszCurve;
        const char* mpszName;
    } larrCases[] = {
        {"Curve.Center", "out_2_Curve_Center.csv"},
        {"sub/x.Min", "out_2_sub_x_Min.csv"},
        {"../../etc.Max", "out_2_______etc_Max.csv"},
        {"a\\b\nc", "out_2_a_b_c.csv"},
    };
    for (const auto& c : larrCases) {
        const QString lstrPath = CurveCsvPath(u"/data/run/out.csv"_qs, 2, QString::fromUtf8(c.mpszCurve));
        EXPECT_EQ(lstrPath, u"/data/run/"_qs + QString::fromUtf8(c.mpszName)) << c.mpszCurve;
    }
}

// The whole-study CSV: one line per point with the item, its title (quoted where it holds a comma),
// the curve part and band, the item's voltage, the current at that voltage and at the base voltage;
// the header names the base voltage.
TEST(StudyPointsCsv, GivesEachPointAtTheItemsVoltageAndAtTheBaseVoltage)
{
    TStudyCurve lrecFeeder{1, u"KM-1600"_qs, 6600, {u"Curve.Min"_qs, {}, u"@"_qs, u"Min"_qs, {{100, 10}}}};
    TStudyCurve lrecBreaker{3, u"KM-400, 4P"_qs, 400, {u"LTD.Max"_qs, {}, u"LTD"_qs, u"Max"_qs, {{26.67, 20}, {60.6, 0.02}}}};
    const QStringList larrLines = StudyPointsCsvLines({lrecFeeder, lrecBreaker}, 6600);
    EXPECT_EQ(larrLines, (QStringList{
                             u"Item,Title,Curve,Band,Voltage [V],Current [A] at item voltage,"
                             u"Current [A] at 6600 V (base),Time [s]"_qs,
                             u"1,KM-1600,Curve,Min,6600,100.000,100.000,10.00"_qs,
                             u"3,\"KM-400, 4P\",LTD,Max,400,440.055,26.670,20.00"_qs,
                             u"3,\"KM-400, 4P\",LTD,Max,400,999.900,60.600,0.02"_qs,
                         }));
    // Without a base voltage nothing is scaled and no voltage is claimed.
    lrecBreaker.mintVoltage = 0;
    EXPECT_EQ(StudyPointsCsvLines({lrecBreaker}, 0).at(1), u"3,\"KM-400, 4P\",LTD,Max,,26.670,26.670,20.00"_qs);
}

// The voltage an item's own amperes are at follows the shift of its curves: the secondary of the
// nearest transformer above, a transformer's own primary, the base voltage for drawing tools and
// above the first transformer, and nothing when the base voltage is unset.
TEST(ItemVoltage, FollowsTheTransformersAbove)
{
    TKVLDataObject lobjDocument;
    lobjDocument.Parse(uR"({"Components": [
        {"Data": {"Category": "MCCB"}, "Properties": {}},
        {"Data": {"Category": "T"}, "Properties": {"SecondaryVoltage": 400}},
        {"Data": {"Category": "MCCB"}, "Properties": {}},
        {"Data": {"Category": "TOOLS", "SubCategory": "Line"}, "Properties": {}},
        {"Data": {"Category": "T"}, "Properties": {"SecondaryVoltage": 200}},
        {"Data": {"Category": "ACB"}, "Properties": {}},
        {"Data": {"Category": "T"}, "Properties": {"SecondaryVoltage": 0}},
        {"Data": {"Category": "MCCB"}, "Properties": {}}]})"_qs);
    const TKVLDataObjectArray* lobjComponents = lobjDocument.Data()->GetArray(u"Components"_qs);
    const int larrExpected[] = {6600, 6600, 400, 6600, 400, 200, 200, 6600};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ItemVoltage(lobjComponents, 6600, i), larrExpected[i]) << i;
    EXPECT_EQ(ItemVoltage(lobjComponents, 0, 2), 0);
}
