/*
 * Runs the catalogue compiler as a separate process on scratch folders and reads the database it
 * writes back through TApplicationDataModule. TCatalogueFolder creates a temporary folder that
 * already holds catalogue.conf, and each test adds its sources before calling Compile. One test
 * checks the columns, the version information and the merged data of a good build. A parameterised
 * suite writes one faulty file per case and expects exit code 1, an error starting "path:line: ",
 * and the earlier database left untouched. The last test reads the shipped database in the build
 * folder.
 */
#include "foundation/data_object.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path is joined at compile time from the TSN_BIN_DIR macro by string-literal concatenation.
const QString cstrCompiler = QStringLiteral(TSN_BIN_DIR "/tsn-catalogue-compiler");

// A manufacturer can be given as a dictionary of languages or as a plain text. The first test
// expects these to come out as tab-separated key=`text` pairs and as a single backticked text
// respectively.
const char* const cstrSettings = R"({
  "Version": {"FormatNo": 1.2, "Version": "20261213", "Revision": "4", "Region": "EU",
              "Caption": "Test catalogue", "Create": "20261201"},
  "Manufacturers": {
    "Korvane Electric": {"English": "Korvane Electric", "Japanese": "コルヴェイン電機"},
    "Other": "Other Co"
  }
}
)";

// A scratch catalogue folder; files are written as given (UTF-8).
class TCatalogueFolder
{
public:
    // Every folder starts with the settings file, so a test only has to write its sources.
    TCatalogueFolder() { Write("catalogue.conf", cstrSettings); }

    // Missing parent folders are created first. An ASSERT inside this void helper only returns
    // from the helper, so the calling test goes on after a failed open.
    void Write(const QString& astrRelative, const QByteArray& abytText) const
    {
        const QString lstrPath = Path(astrRelative);
        QDir().mkpath(QFileInfo(lstrPath).absolutePath());
        QFile lobjFile(lstrPath);
        ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lobjFile.write(abytText);
    }
    QString Path(const QString& astrRelative) const { return mobjDir.filePath(astrRelative); }
    // The database goes under out/Data, and the fault test checks that this folder holds nothing
    // else afterwards.
    QString Output() const { return Path("out/Data/Components.db"); }

    // Runs the compiler; returns its exit code and fills its error output.
    int Compile(QString* astrErrors = nullptr) const
    {
        QProcess lobjProcess;
        lobjProcess.start(cstrCompiler, {mobjDir.path(), Output()});
        EXPECT_TRUE(lobjProcess.waitForFinished(60000));
        if (astrErrors) {
            *astrErrors = QString::fromUtf8(lobjProcess.readAllStandardError()).trimmed();
        }
        return lobjProcess.exitStatus() == QProcess::NormalExit ? lobjProcess.exitCode() : -1;
    }

private:
    // QTemporaryDir deletes the folder and everything in it when the object is destroyed.
    QTemporaryDir mobjDir;
};

// The leading // line shows that comments are accepted. Defaults apply to every model unless the
// model sets the same key. The second model overrides Manufacturer, gives ModelType as plain text
// containing backticks, gives FrameCurrent as a single number and ReplacedTo as an array.
const char* const cstrSeries = R"(// a breaker series
{
  "Defaults": {
    "Category": "MCCB",
    "Manufacturer": "Korvane Electric",
    "SubCategory": "ThermalMagnetic",
    "Revision": 2,
    "Data": {"Offset": "0,0", "Plot": {"Center": "1,2 3,4"}}
  },
  "Models": [
    {
      "ModelNo": "KV-100",
      "ModelType": {"English": "KV 100", "Japanese": "KV 100型"},
      "FrameCurrent": [100, 125],
      "RatedCurrent": "15-100A",
      "Data": {"Offset": "1.5,-2"}
    },
    {
      "ModelNo": "KV-63",
      "ModelType": "KV `63`",
      "FrameCurrent": 63.5,
      "Discontinued": true,
      "Deprecated": 1,
      "ReplacedTo": ["KV-100", "KV-125"],
      "Manufacturer": "Other"
    }
  ]
}
)";

TEST(CatalogueCompiler, WritesRowsVersionAndCompressedDataFromTheSources)
{
    TCatalogueFolder lobjFolder;
    lobjFolder.Write("sources/MCCB/kv.cat", cstrSeries);
    // This file sits under sources/A, so the sorted path order puts it before sources/MCCB and its
    // row gets identifier 1.
    lobjFolder.Write("sources/A/tools.cat", R"({"Models": [{"Category": "TOOLS", "Manufacturer": "Other",
        "SubCategory": "Line", "ModelNo": "Line"}]})");
    QString lstrErrors;
    ASSERT_EQ(lobjFolder.Compile(&lstrErrors), 0) << lstrErrors.toStdString();

    TApplicationDataModule lobjModule(lobjFolder.Output());
    double ldblFormat = 0;
    QString lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated;
    lobjModule.GetDatabaseInfo(ldblFormat, lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated);
    EXPECT_EQ(ldblFormat, 1.2);
    EXPECT_EQ(QStringList({lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated}),
              QStringList({"20261213", "4", "EU", "Test catalogue", "20261201"}));

    // Row identifiers follow the sorted file paths: sources/A before sources/MCCB.
    const auto lobjTool = lobjModule.GetComponentInfo(1);
    ASSERT_TRUE(lobjTool);
    EXPECT_EQ(lobjTool->ModelNo(), "Line");
    // A manufacturer given as plain text is stored as its display text wrapped in backticks.
    EXPECT_EQ(lobjTool->Manufacturer(), "`Other Co`");

    const auto lobjFirst = lobjModule.GetComponentInfo(2);
    ASSERT_TRUE(lobjFirst);
    EXPECT_EQ(lobjFirst->Category(), "MCCB");
    EXPECT_EQ(lobjFirst->SubCategory(), "ThermalMagnetic");
    // A dictionary manufacturer becomes key=`text` pairs joined by tabs, in the order the settings
    // list them.
    EXPECT_EQ(lobjFirst->Manufacturer(), "English=`Korvane Electric`\tJapanese=`コルヴェイン電機`");
    EXPECT_EQ(lobjFirst->ModelType(), "English=`KV 100`\tJapanese=`KV 100型`");
    // Frame currents are joined with | and have a | at each end: [100, 125] becomes "|100|125|".
    EXPECT_EQ(lobjFirst->FrameCurrent(), "|100|125|");
    EXPECT_EQ(lobjFirst->RatedCurrent(), "15-100A");
    EXPECT_EQ(lobjFirst->Revision(), 2);
    // A model that does not set Discontinued gets 0.
    EXPECT_EQ(lobjFirst->Discontinued(), 0);

    // The data text carries the row's columns and the family data, the
    // model's own entries replacing the series defaults in place.
    TKVLDataObject lobjData;
    lobjData.Parse(lobjFirst->Data());
    EXPECT_EQ(lobjData.ReadAsString("ModelNo"), "KV-100");
    EXPECT_EQ(lobjData.ReadAsString("Manufacturer"), lobjFirst->Manufacturer());
    EXPECT_EQ(lobjData.ReadAsString("FrameCurrent"), "|100|125|");
    EXPECT_EQ(lobjData.ReadAsInteger("Revision"), 2);
    // The model's own Offset "1.5,-2" replaces the default "0,0".
    EXPECT_EQ(lobjData.ReadAsString("Offset"), "1.5,-2");
    EXPECT_EQ(lobjData.FindAndReadAsString("Plot.Center"), "1,2 3,4");
    const TKVLDataObjectDictionary* lobjRoot = lobjData.Data();
    // The defaults' Data lists Offset before Plot. Replacing the value in place leaves Offset
    // second to last and Plot last, whereas appending the model's entry would put Offset last.
    EXPECT_EQ(lobjRoot->GetKey(lobjRoot->GetCount() - 2), "Offset");
    EXPECT_TRUE(lobjFirst->Data().endsWith("}\r\n"));

    // This lookup takes the category, the stored manufacturer text and the model number. KV-63 is
    // the second model of the later file, so its identifier is 3.
    const auto lobjSecond = lobjModule.GetComponentInfo("MCCB", "`Other Co`", "KV-63");
    ASSERT_TRUE(lobjSecond);
    EXPECT_EQ(lobjSecond->ID(), 3);
    // Backticks inside a plain text are doubled within the wrapping backticks, so "KV `63`"
    // becomes "`KV ``63```". LocalText removes that escaping and, with no language keys present,
    // returns the same text for Japanese.
    EXPECT_EQ(lobjSecond->ModelType(), "`KV ``63```");
    EXPECT_EQ(TApplicationDataModule::LocalText(lobjSecond->ModelType(), "Japanese", "x"), "KV `63`");
    // A single number becomes a one-element list, "|63.5|".
    EXPECT_EQ(lobjSecond->FrameCurrent(), "|63.5|");
    EXPECT_EQ(lobjSecond->Discontinued(), 1);
    // The boolean true and the number 1 are both stored as 1.
    EXPECT_EQ(lobjSecond->Deprecated(), 1);
    // ReplacedTo is joined with | but, unlike FrameCurrent, has no bars at either end.
    EXPECT_EQ(lobjSecond->ReplacedTo(), "KV-100|KV-125");
    lobjData.Parse(lobjSecond->Data());
    // KV-63 has no Data of its own, so it keeps the series' default Offset.
    EXPECT_EQ(lobjData.ReadAsString("Offset"), "0,0");

    // F_Data is stored compressed.
    EXPECT_NE(lobjModule.GetComponentInfo(2, false)->Data(), lobjFirst->Data());
}

// Each case holds one faulty text, the file it is written to, the line the error must name, and a
// fragment that must appear in the reason.
struct TFaultCase
{
    const char* mstrName;
    const char* mstrFile; // relative to the catalogue folder
    QByteArray mbytText;
    int mintLine;
    const char* mstrReason;
};

class CatalogueCompilerFaultTest : public ::testing::TestWithParam<TFaultCase>
{
};

// A valid series is written next to the faulty file, so one good source cannot rescue the build:
// any fault must fail the whole compile.
TEST_P(CatalogueCompilerFaultTest, FailsWithFileLineAndReason)
{
    const TFaultCase& lobjCase = GetParam();
    TCatalogueFolder lobjFolder;
    lobjFolder.Write("sources/MCCB/good.cat", cstrSeries);
    lobjFolder.Write(lobjCase.mstrFile, lobjCase.mbytText);
    // A database from an earlier build must survive a failed one untouched.
    lobjFolder.Write("out/Data/Components.db", "earlier build");

    QString lstrErrors;
    EXPECT_EQ(lobjFolder.Compile(&lstrErrors), 1);
    // The expected prefix uses the path exactly as Path builds it, so the compiler must name the
    // file by that same path.
    const QString lstrPrefix =
        QStringLiteral("%1:%2: ").arg(lobjFolder.Path(lobjCase.mstrFile)).arg(lobjCase.mintLine);
    EXPECT_TRUE(lstrErrors.startsWith(lstrPrefix))
        << lstrErrors.toStdString() << "\nexpected prefix " << lstrPrefix.toStdString();
    EXPECT_TRUE(lstrErrors.contains(QString::fromUtf8(lobjCase.mstrReason))) << lstrErrors.toStdString();

    QFile lobjOld(lobjFolder.Output());
    ASSERT_TRUE(lobjOld.open(QIODevice::ReadOnly));
    EXPECT_EQ(lobjOld.readAll(), "earlier build");
    // Only the old database may be left in out/Data, with no temporary or partial file beside it.
    EXPECT_EQ(QDir(lobjFolder.Path("out/Data")).entryList(QDir::Files), QStringList{"Components.db"});
}

QByteArray Model(const QByteArray& abytFields)
{
    return "{\n\"Defaults\": {\"Category\": \"OCR\", \"Manufacturer\": \"Other\"},\n\"Models\": [\n{\n" +
           abytFields + "\n}\n]\n}\n";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CatalogueCompilerFaultTest,
    ::testing::Values(
        TFaultCase{"syntax", "sources/x.cat",
                   "{\n\"Models\": [\n{\"ModelNo\": \"A\"\n\"Category\": \"T\"}\n]\n}", 4, "Parse error"},
        TFaultCase{"not_utf8", "sources/x.cat", Model("\"ModelNo\": \"A\xFF\""), 5, "not UTF-8"},
        TFaultCase{"unknown_key", "sources/x.cat", Model("\"ModelNo\": \"A\",\n\"ModelNO\": \"B\""), 6,
                   "unknown key \"ModelNO\""},
        TFaultCase{"unknown_category", "sources/x.cat", Model("\"ModelNo\": \"A\",\n\"Category\": \"XYZ\""),
                   6, "\"XYZ\" is not a device category"},
        TFaultCase{"category_from_defaults", "sources/x.cat",
                   "{\n\"Defaults\": {\n\"Category\": \"ocr\",\n\"Manufacturer\": \"Other\"},\n"
                   "\"Models\": [{\"ModelNo\": \"A\"}]}",
                   3, "not a device category"},
        TFaultCase{"unknown_manufacturer", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Manufacturer\": \"Nobody\""), 6,
                   "manufacturer \"Nobody\" is not listed"},
        TFaultCase{"missing_model_no", "sources/x.cat", Model("\"SubCategory\": \"R\""), 4,
                   "a model number is required"},
        TFaultCase{"duplicate_model", "sources/MCCB/z.cat",
                   "{\"Models\": [\n{\"Category\": \"MCCB\", \"Manufacturer\": \"Korvane Electric\",\n"
                   "\"ModelNo\": \"KV-100\"}]}",
                   3, "already defined at "},
        TFaultCase{"text_expected", "sources/x.cat", Model("\"ModelNo\": 12"), 5, "must be a text"},
        TFaultCase{"bad_frame", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"FrameCurrent\": [100,\n\"x\"]"), 7,
                   "positive number of amperes"},
        TFaultCase{"bad_flag", "sources/x.cat", Model("\"ModelNo\": \"A\",\n\"Discontinued\": 2"), 6,
                   "whole number from 0 to 1"},
        TFaultCase{"data_repeats_a_column", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Data\": {\n\"Plot\": {},\n\"ModelNo\": \"B\"}"), 8,
                   "set the column instead"},
        TFaultCase{"unknown_generator", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Generator\": \"Magic\""), 6, "unknown generator \"Magic\""},
        TFaultCase{"parameters_without_generator", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Parameters\": {}"), 6, "needs a \"Generator\""},
        TFaultCase{"trip_unit_outside_the_standard", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Generator\": \"AcbHuv\",\n\"Parameters\": {\"Standard\": "
                         "\"IEC 60947-2\", \"Unit\": \"A\", \"In\": [800],\n\"Ir2\": [1, 10]}"),
                   8, "1 lies outside the 1.5 to 10"},
        TFaultCase{"trip_unit_locked_default_without_lock", "sources/x.cat",
                   Model("\"ModelNo\": \"A\",\n\"Generator\": \"AcbHuv\",\n\"Parameters\": {\"Standard\": "
                         "\"IEC 60947-2\", \"Unit\": \"B\", \"In\": [800],\n\"GroundFaultLock\": false,\n"
                         "\"Defaultt4\": \"OFF\"}"),
                   9, "\"OFF\" needs the element's lock"},
        TFaultCase{"no_models", "sources/x.cat", "// nothing yet\n{\n}\n", 2, "non-empty \"Models\" array"},
        TFaultCase{"old_version", "catalogue.conf",
                   "{\"Version\": {\"FormatNo\": 1.2,\n\"Version\": \"20230430\"},\n"
                   "\"Manufacturers\": {\"Other\": \"O\", \"Korvane Electric\": \"K\"}}",
                   2, "not before 20230501"},
        TFaultCase{"wrong_format", "catalogue.conf",
                   "{\"Version\": {\n\"FormatNo\": 1.1, \"Version\": \"20261213\"},\n"
                   "\"Manufacturers\": {\"Other\": \"O\", \"Korvane Electric\": \"K\"}}",
                   2, "FormatNo must be the number 1.2"}),
    [](const ::testing::TestParamInfo<TFaultCase>& aobjInfo) {
        // Each case's name becomes its test name, so the names must be unique and contain only
        // letters, digits and underscores.
        return std::string(aobjInfo.param.mstrName);
    });

TEST(CatalogueCompiler, ShippedCatalogueHoldsTheTransformerAndTheTools)
{
    // This reads the database the build put in TSN_BIN_DIR, so the test needs a completed
    // catalogue build.
    TApplicationDataModule lobjModule(QStringLiteral(TSN_BIN_DIR "/Data/Components.db"));
    double ldblFormat = 0;
    QString lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated;
    lobjModule.GetDatabaseInfo(ldblFormat, lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated);
    EXPECT_TRUE(TApplicationDataModule::IsSupportedVersion(ldblFormat, lstrVersion));

    QStringList larrCategories;
    lobjModule.QueryCategories(larrCategories);
    EXPECT_TRUE(larrCategories.contains("T"));
    EXPECT_TRUE(larrCategories.contains("TOOLS"));

    // The Transformer row is expected to have an empty sub-category, and each tool's sub-category
    // differs from its model number only by spaces.
    const struct
    {
        const char* mstrCategory;
        const char* mstrModelNo;
        const char* mstrSubCategory;
    } carrRows[] = {
        {"T", "Transformer", ""},
        {"TOOLS", "Line", "Line"},
        {"TOOLS", "Cross Mark", "CrossMark"},
        {"TOOLS", "Circle Mark", "CircleMark"},
        {"TOOLS", "Text", "Text"},
        {"TOOLS", "Custom Curve", "CustomCurve"},
    };
    for (const auto& lobjRow : carrRows) {
        std::vector<TTSNComponentListItem> larrItems;
        // Empty filters list the whole category, and the row is then found by model number before
        // it is read again by identifier.
        lobjModule.QueryComponents(larrItems, lobjRow.mstrCategory, "", "", "", false, tsqSortOrder_ModelNo);
        const auto lobjItem = std::find_if(larrItems.begin(), larrItems.end(), [&](const auto& aobjItem) {
            return aobjItem.mstrModelNo == lobjRow.mstrModelNo;
        });
        ASSERT_NE(lobjItem, larrItems.end()) << lobjRow.mstrModelNo;
        const auto lobjInfo = lobjModule.GetComponentInfo(lobjItem->mintID);
        ASSERT_TRUE(lobjInfo);
        EXPECT_EQ(lobjInfo->SubCategory(), lobjRow.mstrSubCategory);
        EXPECT_EQ(TApplicationDataModule::LocalText(lobjInfo->Manufacturer(), "English", ""),
                  "Korvane Electric");
        // The data text is what a component object takes as its "Data".
        TKVLDataObject lobjData;
        lobjData.Parse(lobjInfo->Data());
        EXPECT_EQ(lobjData.ReadAsString("Category"), lobjRow.mstrCategory);
        EXPECT_EQ(lobjData.ReadAsString("ModelNo"), lobjRow.mstrModelNo);
    }

    // The manufacturer is given as the full stored text with all three languages, not just its
    // English part.
    const auto lobjTransformer = lobjModule.GetComponentInfo(
        "T", "English=`Korvane Electric`\tJapanese=`コルヴェイン電機`\tChinese=`科尔万电机`", "Transformer");
    ASSERT_TRUE(lobjTransformer);
    TKVLDataObject lobjData;
    lobjData.Parse(lobjTransformer->Data());
    // Values are read back as text, so the multiplier is compared with "10".
    EXPECT_EQ(lobjData.FindAndReadAsString("Inrush.CurrentMultiplier"), "10");
    EXPECT_EQ(TApplicationDataModule::LocalText(lobjData.ReadAsString("ModelName"), "Japanese", ""),
              "変圧器");
}

} // namespace
