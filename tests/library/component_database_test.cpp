/*
 * Tests TApplicationDataModule against SQLite catalogues: version info and the supported-version
 * rule, errors for missing or broken files, the category, manufacturer and frame lists, filtered
 * and sorted component queries, per-row info with inflated data, locale-text parsing in C++ and in
 * the SQL function, and the zlib helpers. The suite fixture writes one temporary catalogue from
 * carrRows, and OrderedPath makes a copy with the precomputed browser order so the parameterised
 * queries can check that both files answer alike. Module builds a new module for every call.
 * EveryOperationOpensTheDatabaseAfresh shows the module reopens the file on every operation, so
 * holding one module across file replacements is expected to work.
 */
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Empty translations are left out, so Locale("X") yields only the English entry, which the
// fallback tests rely on.
QString Locale(const QString& astrEnglish, const QString& astrJapanese = {}, const QString& astrChinese = {})
{
    QString lstrText = QStringLiteral("English=`%1`").arg(astrEnglish);
    if (!astrJapanese.isEmpty()) {
        lstrText += QStringLiteral("\tJapanese=`%1`").arg(astrJapanese);
    }
    if (!astrChinese.isEmpty()) {
        lstrText += QStringLiteral("\tChinese=`%1`").arg(astrChinese);
    }
    return lstrText;
}

// Korvane has three languages, Aldmark and Brightline two, and Zeta only English, so each language
// exercises the first-entry fallback for some maker.
const QString cstrKorvane = Locale(QStringLiteral("Korvane Electric"), QStringLiteral("コルヴェイン電機"),
                                   QStringLiteral("科尔万电机"));
const QString cstrAldmark = Locale(QStringLiteral("Aldmark"), QStringLiteral("アルドマーク"));
const QString cstrZeta = Locale(QStringLiteral("Zeta Power"));
const QString cstrBright = Locale(QStringLiteral("Brightline"), QStringLiteral("ブライトライン"));

// Discontinued and deprecated default to 0, so most rows only give the first six fields.
struct TFixtureRow
{
    qint64 mintID;
    QString mstrCategory;
    QString mstrManufacturer;
    QString mstrModelNo;
    QString mstrModelType;
    QString mstrFrame;
    int mintDiscontinued = 0;
    int mintDeprecated = 0;
};

// Model types are chosen so that every filter has a near miss: "123" for
// "12*A", "500" for "50%", "AXB" for "A_", "|1000|" for frame 100.
const TFixtureRow carrRows[] = {
    {1, "MCCB", cstrKorvane, "K-12A", Locale("12A", "12A-J"), "|100|125|"},
    {2, "MCCB", cstrAldmark, "A-12XXA", Locale("12xxA"), "|63|100|"},
    {3, "MCCB", cstrZeta, "Z-123", Locale("123"), "|1000|"},
    {4, "MCCB", cstrKorvane, "K-50P", Locale("50%OFF"), "|50|"},
    {5, "MCCB", cstrKorvane, "K-500", Locale("500"), "|500|"},
    {6, "MCCB", cstrZeta, "Z-AUB", Locale("A_B"), "|225|"},
    {7, "MCCB", cstrZeta, "Z-AXB", Locale("AXB"), "|225|"},
    {8, "MCCB", cstrBright, "B-ON", Locale("O'Neil"), "|30|"},
    {9, "MCCB", cstrZeta, "Z-CD", Locale("C\\D"), "|30|"},
    {10, "MCCB", cstrZeta, "NOTYPE", "", "|30|"},
    {11, "MCCB", cstrKorvane, "K-ZK30", Locale("ZK30"), "|30|"},
    {12, "MCCB", cstrKorvane, "K-12DEP", Locale("12DEP"), "|100|", 0, 1},
    {13, "MCCB", cstrAldmark, "A-12OLD", Locale("12OLD"), "|100|", 1, 0},
    {14, "ELCB", cstrKorvane, "K-12E", Locale("12E"), "|100|"},
    {15, "OLR", cstrKorvane, "K-OLR", Locale("OLR1"), "", 0, 1},
};

class ComponentDatabaseTest : public ::testing::Test
{
protected:
    // F_SubCategory, F_Revision and F_ReplacedTo are fixed for all rows; F_Data is a deflated JSON
    // text naming the row ID with LF line ends.
    static void SetUpTestSuite()
    {
        mobjDir = std::make_unique<QTemporaryDir>();
        mstrPath = mobjDir->filePath(QStringLiteral("Components.db"));
        TSQLiteConnection lobjDb(mstrPath, TSQLiteConnection::TOpenMode::Create);
        lobjDb.Execute(TApplicationDataModule::SchemaSql());
        lobjDb.Execute(QStringLiteral("INSERT INTO M_Version VALUES (1.2, '20261213', '7', 'Global', "
                                      "'Fixture catalogue', '20261201')"));
        TSQLiteStatement lobjInsert = lobjDb.Prepare(
            QStringLiteral("INSERT INTO M_Components (F_ID, F_Category, F_SubCategory, F_Manufacturer, "
                           "F_ModelNo, F_ModelType, "
                           "F_FrameCurrent, F_Discontinued, F_Deprecated, F_Revision, F_ReplacedTo, F_Data) "
                           "VALUES (:id, :cat, "
                           "'Sub', :maker, :model, :type, :frame, :disc, :dep, 3, 'X|Y', :data)"));
        for (const TFixtureRow& lobjRow : carrRows) {
            lobjInsert.Reset();
            lobjInsert.BindInteger(":id", lobjRow.mintID)
                .BindText(":cat", lobjRow.mstrCategory)
                .BindText(":maker", lobjRow.mstrManufacturer)
                .BindText(":model", lobjRow.mstrModelNo)
                .BindText(":type", lobjRow.mstrModelType)
                .BindText(":frame", lobjRow.mstrFrame)
                .BindInteger(":disc", lobjRow.mintDiscontinued)
                .BindInteger(":dep", lobjRow.mintDeprecated)
                .BindBlob(":data", TSNDeflate(QByteArray("{\n\"Row\": ") +
                                              QByteArray::number(lobjRow.mintID) + "\n}"));
            lobjInsert.Step();
        }
    }
    static void TearDownTestSuite() { mobjDir.reset(); }
    // The same catalogue with the browser's listing written in, as the catalogue compiler leaves it.
    static QString OrderedPath()
    {
        const QString lstrPath = mobjDir->filePath(QStringLiteral("Ordered.db"));
        if (!QFile::exists(lstrPath)) {
            QFile::copy(mstrPath, lstrPath);
            TSQLiteConnection lobjDb(lstrPath, TSQLiteConnection::TOpenMode::ReadWrite);
            // Writes the browser listing into the copy only, so mstrPath stays a catalogue without
            // it.
            TApplicationDataModule::BuildBrowserOrder(lobjDb);
        }
        return lstrPath;
    }

    // A fresh module for every call; tests do not share module state.
    static TApplicationDataModule Module(const QString& astrLanguage = QStringLiteral("English"))
    {
        return TApplicationDataModule(mstrPath, astrLanguage);
    }

    static inline std::unique_ptr<QTemporaryDir> mobjDir;
    static inline QString mstrPath;
};

TEST_F(ComponentDatabaseTest, DatabaseInfoReadsTheFirstVersionRow)
{
    double ldblFormat = 0;
    QString lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated;
    // GetDatabaseInfo returns the format and fills the other out-parameters from the single
    // M_Version row.
    EXPECT_EQ(
        Module().GetDatabaseInfo(ldblFormat, lstrVersion, lstrRevision, lstrRegion, lstrCaption, lstrCreated),
        1.2);
    EXPECT_EQ(ldblFormat, 1.2);
    EXPECT_EQ(lstrVersion, "20261213");
    EXPECT_EQ(lstrRevision, "7");
    EXPECT_EQ(lstrRegion, "Global");
    EXPECT_EQ(lstrCaption, "Fixture catalogue");
    EXPECT_EQ(lstrCreated, "20261201");
}

TEST(ComponentDatabase, DatabaseWithoutVersionRowReportsMinusOneAndIsRefused)
{
    QTemporaryDir lobjDir;
    const QString lstrPath = lobjDir.filePath("Empty.db");
    TSQLiteConnection(lstrPath, TSQLiteConnection::TOpenMode::Create)
        .Execute(TApplicationDataModule::SchemaSql());
    double ldblFormat = 0;
    // Pre-filled with "x" to show the call clears the outputs instead of leaving them as they
    // were.
    QString lstrVersion = "x", lstrRevision = "x", lstrRegion = "x", lstrCaption = "x", lstrCreated = "x";
    TApplicationDataModule lobjModule(lstrPath);
    EXPECT_EQ(lobjModule.GetDatabaseInfo(ldblFormat, lstrVersion, lstrRevision, lstrRegion, lstrCaption,
                                         lstrCreated),
              -1);
    EXPECT_EQ(ldblFormat, -1);
    EXPECT_TRUE(lstrVersion.isEmpty() && lstrRevision.isEmpty() && lstrRegion.isEmpty() &&
                lstrCaption.isEmpty() && lstrCreated.isEmpty());
    EXPECT_FALSE(TApplicationDataModule::IsSupportedVersion(ldblFormat, lstrVersion));
}

// Format must equal 1.2, and the version string must not be below "20230501" in ordinal
// comparison: "2024" passes because at index 3 '4' is above '3', while "" and "20230430" fail.
TEST(ComponentDatabase, AcceptsExactlyFormat12FromVersion20230501)
{
    const struct
    {
        double mdblFormat;
        const char* mstrVersion;
        bool mblnAccepted;
    } carrCases[] =
        {
            {1.2, "20230501", true},  {1.2, "20261213", true},  {1.2, "20230430", false},
            {1.1, "20261213", false}, {1.3, "20261213", false}, {1.2, "", false},
            {1.2, "2024", true}, // ordinal comparison, as the start-up check does
        };
    for (const auto& lobjCase : carrCases) {
        EXPECT_EQ(TApplicationDataModule::IsSupportedVersion(lobjCase.mdblFormat, lobjCase.mstrVersion),
                  lobjCase.mblnAccepted)
            << lobjCase.mdblFormat << " " << lobjCase.mstrVersion;
    }
}

TEST(ComponentDatabase, MissingOrBrokenDatabasesRaiseErrors)
{
    QTemporaryDir lobjDir;
    QStringList larrCategories;
    // A missing file must not be created as an empty database.
    const QString lstrMissing = lobjDir.filePath("Missing.db");
    // A missing path raises TKVLError before SQLite runs, and the check below shows the file is
    // not created.
    EXPECT_THROW(TApplicationDataModule(lstrMissing).QueryCategories(larrCategories), TKVLError);
    EXPECT_FALSE(QFile::exists(lstrMissing));

    const QString lstrText = lobjDir.filePath("Text.db");
    QFile lobjFile(lstrText);
    ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly));
    lobjFile.write(QByteArray(4096, 'x'));
    lobjFile.close();
    // A file that is not an SQLite database is reported by the SQLite layer as TSQLiteError.
    EXPECT_THROW(TApplicationDataModule(lstrText).QueryCategories(larrCategories), TSQLiteError);

    const QString lstrNoTables = lobjDir.filePath("NoTables.db");
    TSQLiteConnection(lstrNoTables, TSQLiteConnection::TOpenMode::Create).Execute("CREATE TABLE T (A)");
    double ldblFormat = 0;
    QString lstrA, lstrB, lstrC, lstrD, lstrE;
    // The file opens, but M_Version is absent, so the statement fails with TSQLiteError rather
    // than returning -1.
    EXPECT_THROW(
        TApplicationDataModule(lstrNoTables).GetDatabaseInfo(ldblFormat, lstrA, lstrB, lstrC, lstrD, lstrE),
        TSQLiteError);
    // An empty path is refused like a missing file.
    EXPECT_THROW(TApplicationDataModule(QString()).QueryCategories(larrCategories), TKVLError);
}

TEST_F(ComponentDatabaseTest, CategoriesLeaveOutDeprecatedRows)
{
    // "stale" shows the list is cleared before filling; the deprecated OLR row leaves its category
    // out entirely.
    QStringList larrCategories{"stale"};
    EXPECT_EQ(Module().QueryCategories(larrCategories), 2);
    EXPECT_EQ(larrCategories, QStringList({"ELCB", "MCCB"}));
}

TEST_F(ComponentDatabaseTest, ManufacturersStartWithAnyThenTheMakerInTheCurrentLanguage)
{
    const struct
    {
        const char* mstrLanguage;
        QStringList marrExpected;
    } carrCases[] = {
        {"English", {"Any", "Korvane Electric", "Aldmark", "Brightline", "Zeta Power"}},
        // Untranslated names fall back to their first entry and sort by code unit.
        {"Japanese", {"Any", "コルヴェイン電機", "Zeta Power", "アルドマーク", "ブライトライン"}},
        {"Chinese", {"Any", "科尔万电机", "Aldmark", "Brightline", "Zeta Power"}},
    };
    for (const auto& lobjCase : carrCases) {
        QStringList larrList;
        // The count includes the leading "Any" entry.
        EXPECT_EQ(Module(lobjCase.mstrLanguage).QueryManufacturers(larrList, "MCCB"),
                  lobjCase.marrExpected.size());
        EXPECT_EQ(larrList, lobjCase.marrExpected) << lobjCase.mstrLanguage;
    }
    QStringList larrList;
    // The third argument replaces the "Any" label; an unknown category yields only that label and
    // a count of 1.
    EXPECT_EQ(Module().QueryManufacturers(larrList, "NONE", "Alle"), 1);
    EXPECT_EQ(larrList, QStringList{"Alle"});
}

TEST(ComponentDatabase, ManufacturerOrderPutsTheMakerFormsFirst)
{
    const QStringList larrNames{"Abc", "科尔万电机",       "Korvane Electric",
                                "abc", "コルヴェイン電機", "Aldmark"};
    // Korvane's three forms come first in English, Japanese, Chinese order, then the rest by
    // ordinal code unit, so "Abc" < "Aldmark" < "abc".
    QStringList larrSorted = larrNames;
    std::sort(larrSorted.begin(), larrSorted.end(), &TApplicationDataModule::ManufacturerLess);
    EXPECT_EQ(larrSorted,
              QStringList({"Korvane Electric", "コルヴェイン電機", "科尔万电机", "Abc", "Aldmark", "abc"}));
    // Equal names are not less than each other, as std::sort needs from a strict weak order.
    EXPECT_FALSE(TApplicationDataModule::ManufacturerLess("Korvane Electric", "Korvane Electric"));
}

TEST_F(ComponentDatabaseTest, FrameCurrentsAreSplitDeduplicatedAndSortedByValue)
{
    QStringList larrFrames;
    // Row 1 contributes 100 and 125 and row 2 contributes 63 and 100; 100 appears once, and the
    // ELCB row is not counted.
    EXPECT_EQ(Module().QueryFrameCurrents(larrFrames, "MCCB"), 8);
    EXPECT_EQ(larrFrames, QStringList({"30", "50", "63", "100", "125", "225", "500", "1000"}));

    const struct
    {
        const char* mstrLeft;
        const char* mstrRight;
        bool mblnLess;
    } carrCases[] = {
        {"9", "10", true},   {"10", "9", false}, {"2.5", "10", true},
        {"10", "10", false}, {"10", "9A", true}, // not both numbers: ordinal text order
        {"9A", "10", false},
    };
    for (const auto& lobjCase : carrCases) {
        EXPECT_EQ(TApplicationDataModule::FrameCurrentLess(lobjCase.mstrLeft, lobjCase.mstrRight),
                  lobjCase.mblnLess)
            << lobjCase.mstrLeft << " < " << lobjCase.mstrRight;
    }
}

// One parameterised query: filters, sort order, language and the item texts expected in order.
struct TQueryCase
{
    const char* mstrName;
    const char* mstrCategory;
    QString mstrModel;
    const char* mstrFrame;
    QString mstrMaker;
    bool mblnDiscontinued;
    TComponentsSortOrder menmSort;
    const char* mstrLanguage;
    QStringList marrTexts;
};

class QueryComponentsTest : public ComponentDatabaseTest, public ::testing::WithParamInterface<TQueryCase>
{
};

TEST_P(QueryComponentsTest, ListsTheFilteredRowsInOrder)
{
    const TQueryCase& lobjCase = GetParam();
    // Catalogues with and without the precomputed listing answer alike.
    for (const QString& lstrPath : {mstrPath, OrderedPath()}) {
        std::vector<TTSNComponentListItem> larrItems;
        const int lintCount = TApplicationDataModule(lstrPath, lobjCase.mstrLanguage)
                                  .QueryComponents(larrItems, lobjCase.mstrCategory, lobjCase.mstrModel,
                                                   lobjCase.mstrFrame, lobjCase.mstrMaker,
                                                   lobjCase.mblnDiscontinued, lobjCase.menmSort);
        QStringList larrTexts;
        for (const TTSNComponentListItem& lobjItem : larrItems) {
            larrTexts.append(lobjItem.mstrText);
        }
        // The return value must equal the number of items written, so callers can rely on either.
        EXPECT_EQ(lintCount, larrItems.size()) << lstrPath.toStdString();
        EXPECT_EQ(larrTexts, lobjCase.marrTexts) << lstrPath.toStdString();
    }
}

// Short aliases keep the case table below readable.
const auto ModelNo = tsqSortOrder_ModelNo;
const auto Frame = tsqSortOrder_Frame;

INSTANTIATE_TEST_SUITE_P(
    Filters, QueryComponentsTest,
    ::testing::Values(
        // The maker's models first, Aldmark next, the rest last; deprecated and discontinued rows hidden.
        TQueryCase{
            "all_by_model",
            "MCCB",
            "",
            "",
            "",
            false,
            ModelNo,
            "English",
            {"12A", "50%OFF", "500", "ZK30", "12xxA", "123", "AXB", "A_B", "C\\D", "NOTYPE", "O'Neil"}},
        TQueryCase{
            "all_by_frame",
            "MCCB",
            "",
            "",
            "",
            false,
            Frame,
            "English",
            {"ZK30", "C\\D", "NOTYPE", "O'Neil", "50%OFF", "12xxA", "12A", "AXB", "A_B", "500", "123"}},
        TQueryCase{
            "all_in_japanese",
            "MCCB",
            "",
            "",
            "",
            false,
            ModelNo,
            "Japanese",
            {"12A-J", "50%OFF", "500", "ZK30", "12xxA", "123", "AXB", "A_B", "C\\D", "NOTYPE", "O'Neil"}},
        // A language no model type names: every text falls back to its first entry.
        TQueryCase{
            "all_by_frame_in_another_language",
            "MCCB",
            "",
            "",
            "",
            false,
            Frame,
            "Chinese",
            {"ZK30", "C\\D", "NOTYPE", "O'Neil", "50%OFF", "12xxA", "12A", "AXB", "A_B", "500", "123"}},
        TQueryCase{"discontinued_shown",
                   "MCCB",
                   "12",
                   "",
                   "",
                   true,
                   ModelNo,
                   "English",
                   {"12A", "12OLD", "12xxA", "123"}},
        TQueryCase{"category_case_insensitive", "elcb", "", "", "", false, ModelNo, "English", {"12E"}},
        TQueryCase{"star_wildcard", "MCCB", "12*A", "", "", false, ModelNo, "English", {"12A", "12xxA"}},
        TQueryCase{
            "model_case_insensitive", "MCCB", "12*a", "", "", false, ModelNo, "English", {"12A", "12xxA"}},
        TQueryCase{"percent_is_literal", "MCCB", "50%", "", "", false, ModelNo, "English", {"50%OFF"}},
        TQueryCase{"underscore_is_literal", "MCCB", "A_", "", "", false, ModelNo, "English", {"A_B"}},
        TQueryCase{
            "question_mark_is_one_char", "MCCB", "A?B", "", "", false, ModelNo, "English", {"AXB", "A_B"}},
        TQueryCase{"single_quote", "MCCB", "O'", "", "", false, ModelNo, "English", {"O'Neil"}},
        TQueryCase{"backslash", "MCCB", "C\\", "", "", false, ModelNo, "English", {"C\\D"}},
        TQueryCase{"injection_text_is_data", "MCCB", "' OR 1=1 --", "", "", false, ModelNo, "English", {}},
        TQueryCase{
            "empty_model_type_shows_model_no", "MCCB", "NOT", "", "", false, ModelNo, "English", {"NOTYPE"}},
        TQueryCase{"frame_matches_one_of_the_frames",
                   "MCCB",
                   "",
                   "100",
                   "",
                   true,
                   ModelNo,
                   "English",
                   {"12A", "12OLD", "12xxA"}},
        TQueryCase{"frame_is_exact", "MCCB", "", "10", "", false, ModelNo, "English", {}},
        TQueryCase{"maker_inside_locale_text",
                   "MCCB",
                   "",
                   "",
                   "Aldmark",
                   true,
                   ModelNo,
                   "English",
                   {"12OLD", "12xxA"}},
        TQueryCase{"maker_in_japanese",
                   "MCCB",
                   "",
                   "",
                   "コルヴェイン電機",
                   false,
                   ModelNo,
                   "Japanese",
                   {"12A-J", "50%OFF", "500", "ZK30"}},
        TQueryCase{"maker_percent_is_literal", "MCCB", "", "", "%", false, ModelNo, "English", {}},
        TQueryCase{
            "all_filters_together", "MCCB", "1?A", "100", "Korvane", false, Frame, "English", {"12A"}}),
    [](const ::testing::TestParamInfo<TQueryCase>& aobjInfo) {
        // gtest builds test names from this string, so every mstrName must be unique and use only
        // letters, digits and underscores.
        return std::string(aobjInfo.param.mstrName);
    });

// Item text is the model type in the current language, or the model number when the type is empty;
// mstrModelNo and mintID come straight from the row.
TEST_F(ComponentDatabaseTest, ListItemsCarryModelNumberAndRowId)
{
    std::vector<TTSNComponentListItem> larrItems;
    // "N" matches only NOTYPE, whose empty model type makes the text fall back to F_ModelNo.
    ASSERT_EQ(Module().QueryComponents(larrItems, "MCCB", "N", "", "", false, tsqSortOrder_ModelNo), 1);
    EXPECT_EQ(larrItems[0].mstrText, "NOTYPE");
    EXPECT_EQ(larrItems[0].mstrModelNo, "NOTYPE");
    EXPECT_EQ(larrItems[0].mintID, 10);
    // "12A" matches only row 1: 12xxA fails the prefix, and K-12DEP is deprecated.
    ASSERT_EQ(Module().QueryComponents(larrItems, "MCCB", "12A", "", "", false, tsqSortOrder_ModelNo), 1);
    EXPECT_EQ(larrItems[0].mstrModelNo, "K-12A");
    EXPECT_EQ(larrItems[0].mintID, 1);
}

TEST_F(ComponentDatabaseTest, ComponentInfoByModelAndByIdFindsDeprecatedRows)
{
    // Lookup by category, stored manufacturer text and model number finds the row although it is
    // deprecated, which the listings hide.
    const auto lobjByModel = Module().GetComponentInfo("MCCB", cstrKorvane, "K-12DEP");
    ASSERT_TRUE(lobjByModel);
    EXPECT_EQ(lobjByModel->ID(), 12);
    EXPECT_EQ(lobjByModel->Deprecated(), 1);
    EXPECT_EQ(lobjByModel->Manufacturer(), cstrKorvane);
    EXPECT_EQ(lobjByModel->ModelType(), Locale("12DEP"));
    EXPECT_EQ(lobjByModel->SubCategory(), "Sub");
    EXPECT_EQ(lobjByModel->Revision(), 3);
    EXPECT_EQ(lobjByModel->ReplacedTo(), "X|Y");
    EXPECT_EQ(lobjByModel->FrameCurrent(), "|100|");
    // Inflated, split into lines and joined with CR LF after every line.
    EXPECT_EQ(lobjByModel->Data(), "{\r\n\"Row\": 12\r\n}\r\n");

    // Lookup by ID returns the same row and the same converted data.
    const auto lobjById = Module().GetComponentInfo(12);
    ASSERT_TRUE(lobjById);
    EXPECT_EQ(lobjById->ModelNo(), "K-12DEP");
    EXPECT_EQ(lobjById->Data(), lobjByModel->Data());

    // The translated manufacturer name is not the stored text.
    EXPECT_FALSE(Module().GetComponentInfo("MCCB", "Korvane Electric", "K-12DEP"));
    EXPECT_FALSE(Module().GetComponentInfo("MCCB", cstrKorvane, "NOPE"));
    // An unknown ID gives an empty result rather than an exception.
    EXPECT_FALSE(Module().GetComponentInfo(4711));
}

TEST(ComponentDatabase, CatalogueDataThatCannotBeReadNamesTheRow)
{
    QTemporaryDir lobjDir;
    const QString lstrPath = lobjDir.filePath("Bad.db");
    {
        TSQLiteConnection lobjDb(lstrPath, TSQLiteConnection::TOpenMode::Create);
        lobjDb.Execute(TApplicationDataModule::SchemaSql());
        // Only the columns the reader needs are set; all six rows carry data the reader must
        // refuse.
        TSQLiteStatement lobjInsert =
            lobjDb.Prepare("INSERT INTO M_Components (F_ID, F_Category, F_Manufacturer, F_ModelNo, F_Data) "
                           "VALUES (:id, 'MCCB', "
                           "'M', :model, :data)");
        const QByteArray lbytValid = TSNDeflate("{\n}\n");
        const struct
        {
            qint64 mintID;
            const char* mstrModel;
            QByteArray mbytData;
        } carrRows[] = {
            {1, "NOTZLIB", QByteArray("plain text, not a zlib stream")},
            {2, "TRUNCATED", lbytValid.left(lbytValid.size() - 3)},
            {3, "TRAILING", lbytValid + "junk"},
            {4, "NOTUTF8", TSNDeflate(QByteArray("{\"A\": \"\xFF\xFE\"}"))},
            // 64 MiB of blanks and one more byte squeeze into a small blob.
            {5, "HUGE", TSNDeflate(QByteArray(TApplicationDataModule::MaxDataSize + 1, ' '), 1)},
            {6, "EMPTY", QByteArray("")},
        };
        for (const auto& lobjRow : carrRows) {
            lobjInsert.Reset();
            lobjInsert.BindInteger(":id", lobjRow.mintID)
                .BindText(":model", lobjRow.mstrModel)
                .BindBlob(":data", lobjRow.mbytData);
            lobjInsert.Step();
        }
    }
    TApplicationDataModule lobjModule(lstrPath);
    // The try and catch check that every row fails, and that the message names it as "F_ID n "
    // with a trailing space, so row 1 is not mistaken for row 10.
    for (qint64 lintID = 1; lintID <= 6; ++lintID) {
        try {
            lobjModule.GetComponentInfo(lintID);
            ADD_FAILURE() << "row " << lintID << " was accepted";
        } catch (const TComponentDataError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("F_ID %1 ").arg(lintID)))
                << e.Message().toStdString();
        }
    }
    // Read as text, the same rows raise nothing.
    EXPECT_EQ(lobjModule.GetComponentInfo(1, false)->Data(), "plain text, not a zlib stream");
}

TEST(ComponentDatabase, LocalTextTranslatesOrFallsBack)
{
    // Picks the entry for the language, falls back to the first entry for an absent language, and
    // uses the fallback only for an empty text.
    const QString lstrText = Locale("Breaker", "遮断器");
    const struct
    {
        QString mstrText;
        const char* mstrLanguage;
        const char* mstrFallback;
        QString mstrExpected;
    } carrCases[] = {
        {lstrText, "English", "M1", "Breaker"},
        {lstrText, "Japanese", "M1", "遮断器"},
        {lstrText, "German", "M1", "Breaker"}, // first entry
        {"", "English", "M1", "M1"},
        {"English=``", "English", "M1", ""}, // a present but empty translation is not replaced
    };
    for (const auto& lobjCase : carrCases) {
        EXPECT_EQ(TApplicationDataModule::LocalText(lobjCase.mstrText, lobjCase.mstrLanguage,
                                                    lobjCase.mstrFallback),
                  lobjCase.mstrExpected);
    }
}

// The SQL function works on UTF-8 bytes for speed; it must read every locale
// text exactly as the language manager does.
TEST(ComponentDatabase, SqlLocalTextAgreesWithTheLanguageManager)
{
    // Edge cases for the parser: missing or doubled tabs, unterminated or doubled backticks, an
    // empty language key, and a tab inside a value.
    const QStringList larrTexts{
        "English=`A`\tJapanese=`B`",
        "`neutral`\tJapanese=`J`",
        "plain",
        "\t",
        "English=`A`\t",
        "English=`A`\t\t",
        "=`empty language`",
        "English=A",
        "English=`a``b`",
        "English=```",
        "English=`",
        "Japanese=`日本`\tEnglish=``",
        "English==`x`",
        "`x`=y",
        "\tEnglish=`second`",
        "Eng=`short`\tEnglish=`long`",
        "English=`x\ty`",
    };
    // "Eng" checks the language matches whole names only, and "" checks the empty-language case.
    const QStringList larrLanguages{"", "English", "Japanese", "Eng", "German"};
    for (const QString& lstrText : larrTexts) {
        for (const QString& lstrLanguage : larrLanguages) {
            EXPECT_EQ(TApplicationDataModule::SqlLocalText(lstrText, lstrLanguage, "F"),
                      TApplicationDataModule::LocalText(lstrText, lstrLanguage, "F"))
                << lstrText.toStdString() << " / " << lstrLanguage.toStdString();
        }
    }
    // Random texts over the separator alphabet find what a table misses.
    const QString lstrAlphabet = QStringLiteral("`=\tEJé日 ");
    // A fixed seed keeps the 20000 random cases the same on every run.
    QRandomGenerator lobjRandom(7);
    for (int i = 0; i < 20000; ++i) {
        QString lstrText;
        const int lintLength = lobjRandom.bounded(12);
        for (int j = 0; j < lintLength; ++j) {
            lstrText += lstrAlphabet[lobjRandom.bounded(int(lstrAlphabet.size()))];
        }
        // Only the first letter is kept, so the language is "", "E", "J" or "G", and mostly names
        // nothing in the text.
        const QString lstrLanguage = larrLanguages[lobjRandom.bounded(int(larrLanguages.size()))].left(1);
        // ASSERT stops at the first disagreement instead of reporting thousands.
        ASSERT_EQ(TApplicationDataModule::SqlLocalText(lstrText, lstrLanguage, "F"),
                  TApplicationDataModule::LocalText(lstrText, lstrLanguage, "F"))
            << lstrText.toStdString() << " / " << lstrLanguage.toStdString();
    }
}

TEST(ComponentDatabase, EveryOperationOpensTheDatabaseAfresh)
{
    QTemporaryDir lobjDir;
    const QString lstrPath = lobjDir.filePath("Components.db");
    // Builds the new catalogue under another name and renames it over the old one, so the module
    // never sees a half-written file.
    auto lfnMake = [&](const QString& astrCategory) {
        const QString lstrTemporary = lobjDir.filePath("next.db");
        QFile::remove(lstrTemporary);
        {
            TSQLiteConnection lobjDb(lstrTemporary, TSQLiteConnection::TOpenMode::Create);
            lobjDb.Execute(TApplicationDataModule::SchemaSql());
            lobjDb.Execute(QStringLiteral("INSERT INTO M_Components (F_Category, F_Manufacturer, F_ModelNo) "
                                          "VALUES ('%1', 'M', 'X')")
                               .arg(astrCategory));
        }
        QFile::remove(lstrPath);
        ASSERT_TRUE(QFile::rename(lstrTemporary, lstrPath));
    };
    TApplicationDataModule lobjModule(lstrPath);
    QStringList larrCategories;
    lfnMake("OCR");
    // The same module object reads "OCR" and then "VCB", which works only if it holds no
    // connection to the replaced file.
    lobjModule.QueryCategories(larrCategories);
    EXPECT_EQ(larrCategories, QStringList{"OCR"});
    lfnMake("VCB");
    lobjModule.QueryCategories(larrCategories);
    EXPECT_EQ(larrCategories, QStringList{"VCB"});
}

TEST(ZlibStream, RoundTripsAndRefusesBrokenStreams)
{
    const QByteArray lbytText = QByteArray("line one\r\nline two\r\n").repeated(1000);
    // The second argument is the largest output allowed; 1 << 20 exceeds the 20000-byte text, and
    // empty input round-trips to empty.
    EXPECT_EQ(TSNInflate(TSNDeflate(lbytText), 1 << 20), lbytText);
    EXPECT_EQ(TSNInflate(TSNDeflate(QByteArray()), 16), QByteArray());
    // One byte short of the inflated size is refused rather than truncated.
    EXPECT_THROW(TSNInflate(TSNDeflate(lbytText), lbytText.size() - 1), TKVLError);
    // A short stream that does not inflate is refused with TKVLError.
    EXPECT_THROW(TSNInflate(QByteArray("\x78\x9c garbage"), 1 << 20), TKVLError);
}

} // namespace
