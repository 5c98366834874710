/*
 * Tests TKVLFmxLang, which loads per-language resource files from a folder and answers text
 * lookups and formats. It also covers locale texts, language id mapping, the start-up language
 * choice and form translation. LangFolderTest writes each language as <folder>/<name>/<name>.lang
 * into a temporary folder, points the object at it and counts its changed signal, so tests can
 * check both loaded text and notification. TranslateFormTest adds two more languages and a dialog
 * whose child object names match the UI keys, then runs TranslateForm and reads the widgets back.
 * The static locale-text and language-id cases need no folder.
 */
#include "foundation/lang.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A languages folder with small resource files written by the test.
class LangFolderTest : public ::testing::Test
{
protected:
    // Alpha holds a nested DeviceCategory.MCCB and also a flat key with that very name, plus an ID
    // with dots inside one key, so lookups can tell the two delimiters apart. Its Languages list
    // also has a "#Hidden" entry that List leaves out.
    void SetUp() override
    {
        ASSERT_TRUE(mobjDir.isValid());
        WriteLang("Alpha", R"({
  "Languages": { "Alpha": "Alpha display", "#Hidden": "x", "Beta": "Beta display" },
  "Label": {
    "Title": "Alpha title",
    "DeviceCategory": { "MCCB": "Breaker" },
    "DeviceCategory.MCCB": "flat entry with a dot",
    "Report": { "Label": { "OperateCharacteristics": { "0.5s.DT": "half second" } } },
    "Count": "%d items of %s at %.2f"
  },
  "Message": { "ConfirmSave": "Save \"%s\"?" }
})");
        WriteLang("Beta",
                  R"({ "Languages": { "Beta": "Beta display" }, "Label": { "Title": "Beta title" } })");
        mobjLang.SetFolder(mobjDir.path());
        // The handler is connected after SetFolder, so the counter holds only notifications from
        // the test's own calls.
        QObject::connect(&mobjLang, &TKVLFmxLang::changed, [this] { ++mintChanged; });
    }

    // Opening with WriteOnly truncates, so a second call for the same name replaces that
    // language's file. With ablnBom false the body is written with no byte order mark.
    void WriteLang(const QString& astrName, const QByteArray& abytBody, bool ablnBom = true)
    {
        QDir(mobjDir.path()).mkpath(astrName);
        QFile lobjFile(mobjDir.filePath(astrName + "/" + astrName + ".lang"));
        ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly));
        if (ablnBom)
            lobjFile.write("\xEF\xBB\xBF");
        lobjFile.write(abytBody);
    }

    QTemporaryDir mobjDir;
    TKVLFmxLang mobjLang;
    // Number of changed signals received since SetUp.
    int mintChanged = 0;
};

// List turns the loaded file's Languages into name=display pairs. Switching to Beta replaces all
// data, and an empty name clears it and still notifies.
TEST_F(LangFolderTest, LoadsTheLanguageListsItsLanguagesAndNotifies)
{
    mobjLang.SetLanguage("Alpha");
    EXPECT_EQ(mobjLang.Language(), "Alpha");
    EXPECT_EQ(mintChanged, 1);
    EXPECT_EQ(mobjLang.List(), QStringList({"Alpha=Alpha display", "Beta=Beta display"}));
    EXPECT_EQ(mobjLang.LabelText("Title"), "Alpha title");

    mobjLang.SetLanguage("Beta");
    EXPECT_EQ(mintChanged, 2);
    EXPECT_EQ(mobjLang.LabelText("Title"), "Beta title");
    EXPECT_EQ(mobjLang.LabelText("DeviceCategory.MCCB"), "") << "nothing of the previous language is left";

    mobjLang.SetLanguage("");
    EXPECT_EQ(mintChanged, 3);
    EXPECT_TRUE(mobjLang.List().isEmpty());
    EXPECT_EQ(mobjLang.Data()->GetCount(), 0);
}

// A second SetLanguage with the current name keeps the loaded data, even though the file changed
// on disk, and emits nothing.
TEST_F(LangFolderTest, SettingTheSameLanguageNeitherReloadsNorNotifies)
{
    mobjLang.SetLanguage("Alpha");
    WriteLang("Alpha", R"({ "Languages": {}, "Label": { "Title": "changed on disk" } })");
    mobjLang.SetLanguage("Alpha");
    EXPECT_EQ(mintChanged, 1);
    EXPECT_EQ(mobjLang.LabelText("Title"), "Alpha title");
}

// Every case starts from a loaded Alpha, so the failure must visibly clear it. Names that climb
// out of the folder count as not found. Empty, BOM-only, unterminated, list-less and array-rooted
// files count as invalid text.
TEST_F(LangFolderTest, LoadFailuresKeepTheNameClearTheResourceAndStayQuiet)
{
    WriteLang("Empty", "", false);
    WriteLang("BomOnly", "");
    WriteLang("Broken", R"({ "Languages": { "Broken": "x" }, "Label": { "Title": "t" )");
    WriteLang("NoList", R"({ "Label": { "Title": "t" } })");
    WriteLang("Array", R"([ "Languages" ])");
    const struct
    {
        const char* mstrLanguage;
        const char* mstrMessage;
    } carrCases[] = {
        {"Missing", "Language resource file is not found."},
        {"../Alpha", "Language resource file is not found."},
        {"..", "Language resource file is not found."},
        {"Empty", "Invalid language resource text."},
        {"BomOnly", "Invalid language resource text."},
        {"Broken", "Invalid language resource text."},
        {"NoList", "Invalid language resource text."},
        {"Array", "Invalid language resource text."},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE(lrecCase.mstrLanguage);
        mobjLang.SetLanguage("Alpha");
        const int lintBefore = mintChanged;
        try {
            mobjLang.SetLanguage(lrecCase.mstrLanguage);
            ADD_FAILURE() << "no error raised";
        } catch (const TKVLLangError& e) {
            EXPECT_EQ(e.Message(), lrecCase.mstrMessage);
        }
        // A failed load still records the requested name, but it emits no changed signal and
        // leaves no text or list.
        EXPECT_EQ(mobjLang.Language(), lrecCase.mstrLanguage);
        EXPECT_EQ(mintChanged, lintBefore);
        EXPECT_EQ(mobjLang.LabelText("Title"), "");
        EXPECT_TRUE(mobjLang.List().isEmpty());
    }
}

TEST_F(LangFolderTest, ExistsNeedsAFolderANameAndTheFile)
{
    EXPECT_TRUE(mobjLang.Exists("Alpha"));
    EXPECT_FALSE(mobjLang.Exists("Missing"));
    EXPECT_FALSE(mobjLang.Exists(""));
    // This path leaves the folder and comes back to the real Alpha file, yet Exists refuses it.
    EXPECT_FALSE(mobjLang.Exists("../" + QDir(mobjDir.path()).dirName() + "/Alpha"));
    // No SetFolder call here, so no name exists.
    TKVLFmxLang lobjNoFolder;
    EXPECT_FALSE(lobjNoFolder.Exists("Alpha"));
}

// With no folder set, Loaded parses the lines given to SetItems. With a folder it rereads the
// current language's file, which SetLanguage with the same name would not, and it does not notify:
// the count stays at the 1 from SetLanguage.
TEST_F(LangFolderTest, LoadedParsesDesignedTextOrLoadsTheFileWithoutNotifying)
{
    TKVLFmxLang lobjDesigned;
    lobjDesigned.SetItems({"{", R"("Label": { "Title": "designed" })", "}"});
    lobjDesigned.Loaded();
    EXPECT_EQ(lobjDesigned.LabelText("Title"), "designed");

    mobjLang.SetLanguage("Beta");
    WriteLang("Beta", R"({ "Languages": { "Beta": "B" }, "Label": { "Title": "reloaded" } })");
    mobjLang.Loaded();
    EXPECT_EQ(mobjLang.LabelText("Title"), "reloaded");
    EXPECT_EQ(mintChanged, 1);
}

// With "." the ID is a path through nested dictionaries, with "\\" the dots stay inside one key,
// and an empty delimiter takes the ID whole. A missing key, a dictionary, an empty segment or a
// bracket gives empty text instead of an error.
TEST_F(LangFolderTest, LookupsFollowTheirDelimiterAndNeverFail)
{
    mobjLang.SetLanguage("Alpha");
    const struct
    {
        const char* mstrID;
        const char* mstrDelimiter;
        const char* mstrExpected;
    } carrCases[] = {
        {"DeviceCategory.MCCB", ".", "Breaker"},
        {"DeviceCategory.MCCB", "\\", "flat entry with a dot"},
        {"Report\\Label\\OperateCharacteristics\\0.5s.DT", "\\", "half second"},
        {"DeviceCategory.ACB", ".", ""},
        {"DeviceCategory", ".", ""}, // a dictionary has no text
        {"Nothing.At.All", ".", ""},
        {"DeviceCategory..MCCB", ".", ""}, // an empty path segment
        {"DeviceCategory[", ".", ""},
        {"Title", "", "Alpha title"},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE(lrecCase.mstrID);
        EXPECT_EQ(mobjLang.LabelText(lrecCase.mstrID, lrecCase.mstrDelimiter), lrecCase.mstrExpected);
    }
    // FindText takes a section and an ID, and an unknown UI key also gives empty text.
    EXPECT_EQ(mobjLang.FindText("Message", "ConfirmSave"), "Save \"%s\"?");
    EXPECT_EQ(mobjLang.UIText("FormMain.@"), "");
    // One level only: a dotted ID is an entry name, not a path.
    EXPECT_EQ(mobjLang.GetText("Label", "DeviceCategory.MCCB"), "flat entry with a dot");
    EXPECT_EQ(mobjLang.GetText("Label", "Title"), "Alpha title");
    EXPECT_EQ(mobjLang.GetText("Missing", "Title"), "");
}

TEST_F(LangFolderTest, FormatsSubstituteArgumentsWhateverTheLocale)
{
    mobjLang.SetLanguage("Alpha");
    const QLocale lobjSaved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(mobjLang.MessageFormat("ConfirmSave", {"Plant A.tsnd"}), "Save \"Plant A.tsnd\"?");
    EXPECT_EQ(mobjLang.LabelFormat("Count", {12345, "Bus 2", 1.5}), "12345 items of Bus 2 at 1.50");
    EXPECT_EQ(mobjLang.FormatText("Label", "Count", {1, "x", 0.126}), "1 items of x at 0.13");
    EXPECT_EQ(mobjLang.MessageFormat("Missing", {1}), "");
    // The saved default locale is restored so later tests do not run under German.
    QLocale::setDefault(lobjSaved);
    EXPECT_THROW(mobjLang.LabelFormat("Count", {1}), TKVLConvertError);
}

// -------------------------------------------------------------------------------------------------
// Locale texts

TEST(LocaleTextTest, GetLocaleTextPicksTheEntryOfTheLanguage)
{
    // Entries are tab-separated, each a language tag, "=" and a backquoted text in which a doubled
    // backquote stands for one. Tags match case-sensitively. Without mblnMustLang a missing
    // language falls back to the first entry, and an untagged or empty-tagged quoted entry answers
    // the empty language. For example, "German" on lstrEnJa gives "A", but gives "" with the must
    // flag. A leading empty entry makes the fallback empty, and plain text with neither tag nor
    // quotes gives nothing.
    const QString lstrEnJa = "English=`A`\tJapanese=`B`";
    const struct
    {
        QString mstrText;
        QString mstrLang;
        bool mblnMustLang;
        QString mstrExpected;
    } carrCases[] = {
        {lstrEnJa, "English", false, "A"},
        {lstrEnJa, "Japanese", false, "B"},
        {lstrEnJa, "German", false, "A"},
        {lstrEnJa, "German", true, ""},
        {lstrEnJa, "english", true, ""}, // case-sensitive
        {lstrEnJa, "", false, "A"},
        {"plain text", "English", false, ""},
        {"plain text", "", false, ""},
        {"plain text", "Japanese", true, ""},
        {"`neutral`\tJapanese=`B`", "", true, "neutral"},
        {"`neutral`\tJapanese=`B`", "German", false, "neutral"},
        {"`neutral`\tJapanese=`B`", "Japanese", false, "B"},
        {"Japanese=`B`\t`late quote`", "", true, "late quote"}, // a quoted entry answers no language
        {"English=`it``s`", "English", false, "it`s"},
        {"English=`a=b`", "English", false, "a=b"},
        {"English=unquoted", "English", false, "unquoted"},
        {"English=``", "English", false, ""},
        {"English=`", "English", false, "`"},
        {"English=`A`\t", "German", false, "A"},
        {"\tEnglish=`A`", "English", false, "A"},
        {"\tEnglish=`A`", "German", false, ""}, // the empty first entry stands in
        {"=`empty tag`", "", true, "empty tag"},
        {"", "English", false, ""},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE((lrecCase.mstrText + " / " + lrecCase.mstrLang).toStdString());
        EXPECT_EQ(TKVLFmxLang::GetLocaleText(lrecCase.mstrText, lrecCase.mstrLang, lrecCase.mblnMustLang),
                  lrecCase.mstrExpected);
    }
}

// The first entry for the language is rewritten in place, so a later duplicate survives. A missing
// language is appended, and a backquote in the new text is doubled. The empty language writes an
// untagged entry at the front, replacing one only when it is already the first entry.
TEST(LocaleTextTest, SetLocaleTextReplacesOrAddsTheEntryOfTheLanguage)
{
    const struct
    {
        QString mstrText;
        QString mstrLang;
        QString mstrNew;
        QString mstrExpected;
    } carrCases[] = {
        {"", "Japanese", "X", "Japanese=`X`"},
        {"Japanese=`X`", "English", "Y", "Japanese=`X`\tEnglish=`Y`"},
        {"English=`A`\tJapanese=`B`", "Japanese", "C", "English=`A`\tJapanese=`C`"},
        {"English=`A`\tEnglish=`B`", "English", "C", "English=`C`\tEnglish=`B`"},
        {"English=`A`", "English", "it`s", "English=`it``s`"},
        {"", "", "X", "`X`"},
        {"`old`\tJapanese=`B`", "", "new", "`new`\tJapanese=`B`"},
        {"English=`A`", "", "N", "`N`\tEnglish=`A`"},
        {"Japanese=`B`\t`late`", "", "N", "`N`\tJapanese=`B`\t`late`"}, // only a first quoted entry counts
        {"`neutral`", "English", "E", "`neutral`\tEnglish=`E`"},
        {"English=`A`", "German", "", "English=`A`\tGerman=``"},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE((lrecCase.mstrText + " / " + lrecCase.mstrLang).toStdString());
        const QString lstrResult =
            TKVLFmxLang::SetLocaleText(lrecCase.mstrText, lrecCase.mstrLang, lrecCase.mstrNew);
        EXPECT_EQ(lstrResult, lrecCase.mstrExpected);
        // Every result must read back the new text with the must flag set, so the written form
        // round-trips.
        EXPECT_EQ(TKVLFmxLang::GetLocaleText(lstrResult, lrecCase.mstrLang, true), lrecCase.mstrNew);
    }
}

TEST_F(LangFolderTest, MemberLocaleTextsUseTheCurrentLanguage)
{
    // Members use the current language, here Beta. With the must flag, a string without Beta gives
    // empty text; the default falls back to the first entry; SetLocaleText appends a Beta entry.
    mobjLang.SetLanguage("Beta");
    const QString lstrText = "Alpha=`a`\tBeta=`b`";
    EXPECT_EQ(mobjLang.LocaleText(lstrText), "b");
    EXPECT_EQ(mobjLang.GetLocaleText("Alpha=`a`", true), "");
    EXPECT_EQ(mobjLang.GetLocaleText("Alpha=`a`"), "a");
    EXPECT_EQ(mobjLang.SetLocaleText("Alpha=`a`", "new"), "Alpha=`a`\tBeta=`new`");
    // A literal language name goes to the explicit-language overload, not to the bool flag.
    EXPECT_EQ(TKVLFmxLang::LocaleText(lstrText, "Alpha"), "a");
    EXPECT_EQ(mobjLang.GetLocaleText(lstrText, "Alpha"), "a");
}

// -------------------------------------------------------------------------------------------------
// Language ids and the start-up choice

TEST(LangIDTest, MapsLanguageIdsByTheTable)
{
    // LangIDToLanguage fills the locale code, the language name and a second language from the
    // pair of ids, and returns whether the pair is mapped. Every output starts as "stale", so each
    // case shows that all three are overwritten. Even unmapped pairs give an empty code and
    // English for both names. A mapped pair may still leave the code or the name empty, as for
    // 22/3 and 4/3.
    const struct
    {
        int mintPri;
        int mintSub;
        bool mblnResult;
        const char* mstrCode;
        const char* mstrName;
        const char* mstr2nd;
    } carrCases[] = {
        {4, 1, true, "zh_Hant", "Chinese_Han", "English"},
        {4, 2, true, "zh_Hans", "Chinese", "English"},
        {4, 3, true, "en", "", "English"},
        {7, 3, true, "de_DE", "German", "English"},
        {9, 1, true, "en_US", "English", "English"},
        {9, 2, true, "en_GB", "English", "English"},
        {9, 6, true, "en_GB", "English", "English"},
        {9, 3, true, "en", "English", "English"},
        {10, 1, true, "es_ES", "Spanish", "English"},
        {12, 2, true, "fr_FR", "French", "English"},
        {16, 1, true, "it_IT", "Italian", "English"},
        {17, 1, true, "ja_JP", "Japanese", "English"},
        {18, 1, true, "ko_KR", "Korean", "English"},
        {22, 1, true, "pt_BR", "Portuguese", "English"},
        {22, 2, true, "pt_PT", "Portuguese", "English"},
        {22, 3, true, "", "Portuguese", "English"},
        {25, 1, true, "ru_RU", "Russian", "English"},
        {30, 1, true, "th_TH", "Thai", "English"},
        {33, 1, true, "id_ID", "Indonesian", "English"},
        {42, 1, true, "vi_VN", "Vietnamese", "French"},
        {19, 1, false, "", "English", "English"},
        {0, 0, false, "", "English", "English"},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE(testing::Message() << lrecCase.mintPri << "/" << lrecCase.mintSub);
        QString lstrCode = "stale", lstrName = "stale", lstr2nd = "stale";
        EXPECT_EQ(
            TKVLFmxLang::LangIDToLanguage(lrecCase.mintPri, lrecCase.mintSub, lstrCode, lstrName, lstr2nd),
            lrecCase.mblnResult);
        EXPECT_EQ(lstrCode, lrecCase.mstrCode);
        EXPECT_EQ(lstrName, lrecCase.mstrName);
        EXPECT_EQ(lstr2nd, lrecCase.mstr2nd);
    }
}

TEST(LangIDTest, MapsLocalesToLanguageIds)
{
    // LocaleToLangID writes the pair for a locale. The outputs start at -1, so an unmapped locale
    // such as C or nl_NL is seen to write 0 and 0. Neighbouring territories share a pair: zh_HK
    // with zh_TW, and zh_SG with zh_CN.
    const struct
    {
        const char* mstrLocale;
        int mintPri;
        int mintSub;
    } carrCases[] = {
        {"ja_JP", 17, 1}, {"en_US", 9, 1},  {"en_GB", 9, 2}, {"en_AU", 9, 3},  {"en_IE", 9, 6},
        {"en_IN", 9, 16}, {"zh_TW", 4, 1},  {"zh_HK", 4, 1}, {"zh_CN", 4, 2},  {"zh_SG", 4, 2},
        {"pt_BR", 22, 1}, {"pt_PT", 22, 2}, {"de_AT", 7, 1}, {"vi_VN", 42, 1}, {"id_ID", 33, 1},
        {"C", 0, 0},      {"nl_NL", 0, 0},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE(lrecCase.mstrLocale);
        int lintPri = -1, lintSub = -1;
        LocaleToLangID(QLocale(lrecCase.mstrLocale), lintPri, lintSub);
        EXPECT_EQ(lintPri, lrecCase.mintPri);
        EXPECT_EQ(lintSub, lrecCase.mintSub);
    }
    int lintPri = -1, lintSub = -1;
    LocaleToLangID(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::China), lintPri,
                   lintSub);
    EXPECT_EQ(lintSub, 1) << "the script decides over the territory";
}

// A given user option is chosen even if it is not installed. Otherwise the choice is the first
// installed folder among the locale's code, its language name and its second language, then
// English, else empty. fr_FR finds French by name and vi_VN reaches French as its second language,
// while de_DE finds nothing until an English folder exists.
TEST_F(LangFolderTest, StartupLanguageTriesUserOptionCodeNameSecondAndEnglish)
{
    WriteLang("ja_JP", R"({ "Languages": {} })");
    WriteLang("French", R"({ "Languages": {} })");
    const struct
    {
        const char* mstrUser;
        const char* mstrLocale;
        const char* mstrExpected;
    } carrCases[] = {
        {"Beta", "ja_JP", "Beta"},
        {"NotInstalled", "ja_JP", "NotInstalled"}, // loading it reports the failure
        {"", "ja_JP", "ja_JP"},
        {"", "fr_FR", "French"},
        {"", "vi_VN", "French"}, // the second language
        {"", "de_DE", ""},
    };
    for (const auto& lrecCase : carrCases) {
        SCOPED_TRACE(lrecCase.mstrLocale);
        EXPECT_EQ(ChooseStartupLanguage(mobjLang, lrecCase.mstrUser, QLocale(lrecCase.mstrLocale)),
                  lrecCase.mstrExpected);
    }
    WriteLang("English", R"({ "Languages": {} })");
    EXPECT_EQ(ChooseStartupLanguage(mobjLang, "", QLocale("de_DE")), "English");
    // en_US has no folder under its code, and both its name and the final fallback lead to
    // English.
    EXPECT_EQ(ChooseStartupLanguage(mobjLang, "", QLocale("en_US")), "English");
}

// -------------------------------------------------------------------------------------------------
// Form translation

class TFormUnderTest : public QDialog, public IKVLUITextQuery
{
public:
    // Each child is named after a key in Gamma's UI.FormTest section. Header item 2 carries
    // "ColumnTime" as user-role data, while column 0 has no header item yet, so the test can see
    // lookup both by role data and by index.
    TFormUnderTest()
    {
        setObjectName("FormTest");
        setWindowTitle("design caption");
        Add<QLabel>("LabelName", "design");
        Add<QLabel>("LabelCommented", "design");
        Add<QPushButton>("ButtonOk", "design");
        Add<QCheckBox>("CheckBoxOff", "design");
        Add<QLineEdit>("EditCaption", "design");
        Add<QLabel>("LabelUnit", "design");
        mobjGroup = new QGroupBox("design", this);
        mobjGroup->setObjectName("GroupBoxMain");
        mobjAction = new QAction("design", this);
        mobjAction->setObjectName("ActionSave");
        mobjMenu = new QMenu("design", this);
        mobjMenu->setObjectName("MenuFile");
        mobjTable = new QTableWidget(1, 3, this);
        mobjTable->setObjectName("GridPoints");
        mobjTable->setHorizontalHeaderItem(2, new QTableWidgetItem("design"));
        mobjTable->horizontalHeaderItem(2)->setData(Qt::UserRole, "ColumnTime");
        mobjTabs = new QTabWidget(this);
        auto* lobjPage = new QWidget;
        lobjPage->setObjectName("TabItemColors");
        mobjTabs->addTab(lobjPage, "design");
        // The lock cover and the lock text are picked out by name for styling.
        mobjCover = Add<QWidget>("LockCoverOC");
        mobjLockText = Add<QLabel>("locktextOC", "Locked");
        // Add's result was dropped above, so the line edit is fetched back by name.
        mobjLineEdit = findChild<QLineEdit*>("EditCaption");
        mobjSpin = Add<QSpinBox>("NumberBoxTime");
        mobjTextEdit = Add<QTextEdit>("MemoDescription");
        mobjPlainEdit = Add<QPlainTextEdit>("MemoNotes");
    }

    // Records each key name offered and rewrites %s to kVA only for LabelUnit, so the test sees
    // both the offers and that the returned text is the one applied.
    QString QueryUIText(const QString& astrName, const QString& astrText) override
    {
        mobjQueried.append(astrName);
        return astrName == "LabelUnit" ? QString(astrText).replace("%s", "kVA") : astrText;
    }

    // setText is called only when T has one that takes the text, so for QWidget and QSpinBox the
    // text is dropped. Every widget is parented to the form, which owns it.
    template <typename T> T* Add(const QString& astrName, const QString& astrText = QString())
    {
        T* lobjWidget = new T(this);
        lobjWidget->setObjectName(astrName);
        if constexpr (requires { lobjWidget->setText(astrText); })
            lobjWidget->setText(astrText);
        return lobjWidget;
    }
    // Reads the child's "text" property through the meta-object, so labels, buttons and line edits
    // are all read the same way.
    QString Text(const char* astrName) const
    {
        return findChild<QObject*>(astrName)->property("text").toString();
    }

    QStringList mobjQueried;
    QGroupBox* mobjGroup;
    QAction* mobjAction;
    QMenu* mobjMenu;
    QTableWidget* mobjTable;
    QTabWidget* mobjTabs;
    QWidget* mobjCover;
    QLabel* mobjLockText;
    QLineEdit* mobjLineEdit;
    QSpinBox* mobjSpin;
    QTextEdit* mobjTextEdit;
    QPlainTextEdit* mobjPlainEdit;
};

class TranslateFormTest : public LangFolderTest
{
protected:
    void SetUp() override
    {
        LangFolderTest::SetUp();
        // Gamma's UI section mixes keys that apply with a commented key, plus keys for a missing
        // column, a missing control and a spin box with no text property. Its ContextMenu labels
        // leave out Paste. Delta has only a Copy label.
        WriteLang("Gamma", R"({
  "Languages": { "Gamma": "G" },
  "UI": { "FormTest": {
    "@": "Translated caption",
    "#LabelCommented": "never applied",
    "LabelName": "Name",
    "ButtonOk": "OK!",
    "CheckBoxOff": "Off",
    "EditCaption": "caption text",
    "LabelUnit": "[%s]",
    "GroupBoxMain": "Main group",
    "ActionSave": "Save",
    "MenuFile": "File",
    "GridPoints.0": "Current",
    "GridPoints.ColumnTime": "Time",
    "GridPoints.7": "no such column",
    "TabItemColors": "Colours",
    "NumberBoxTime": "no text property",
    "NoSuchControl": "ignored"
  } },
  "Label": { "ContextMenu": { "Undo": "Rückgängig", "Copy": "Kopieren", "SelectAll": "Alles" } }
})");
        WriteLang("Delta", R"({ "Languages": {}, "Label": { "ContextMenu": { "Copy": "Copier" } } })");
    }

    // The standard items by role, taken before the menu is shown: text edits name their items,
    // line edits only carry Qt's texts.
    static QHash<QString, QAction*> StandardActions(QMenu* aobjMenu)
    {
        // These are Qt's untranslated texts, matched on the part before the tab that holds the
        // shortcut, for actions without an object name.
        const QHash<QString, QString> cobjRoles = {{"&Undo", "edit-undo"},
                                                   {"&Copy", "edit-copy"},
                                                   {"&Paste", "edit-paste"},
                                                   {"Select All", "select-all"}};
        QHash<QString, QAction*> lobjActions;
        for (QAction* lobjAction : aobjMenu->actions()) {
            // A set object name is taken as the role, and any other name or unknown text is
            // filtered out by the check below.
            const QString lstrRole = lobjAction->objectName().isEmpty()
                                         ? cobjRoles.value(lobjAction->text().section('\t', 0, 0))
                                         : lobjAction->objectName();
            if (cobjRoles.values().contains(lstrRole))
                lobjActions.insert(lstrRole, lobjAction);
        }
        return lobjActions;
    }
};

TEST_F(TranslateFormTest, SetsTextsByObjectName)
{
    mobjLang.SetLanguage("Gamma");
    TFormUnderTest lobjForm;
    TranslateForm(&lobjForm, mobjLang);

    EXPECT_EQ(lobjForm.windowTitle(), "Translated caption");
    EXPECT_EQ(lobjForm.Text("LabelName"), "Name");
    EXPECT_EQ(lobjForm.Text("LabelCommented"), "design");
    EXPECT_EQ(lobjForm.Text("ButtonOk"), "OK!");
    EXPECT_EQ(lobjForm.Text("CheckBoxOff"), "Off");
    EXPECT_EQ(lobjForm.Text("EditCaption"), "caption text");
    EXPECT_EQ(lobjForm.Text("LabelUnit"), "[kVA]");
    EXPECT_EQ(lobjForm.mobjGroup->title(), "Main group");
    EXPECT_EQ(lobjForm.mobjAction->text(), "Save");
    EXPECT_EQ(lobjForm.mobjMenu->title(), "File");
    ASSERT_NE(lobjForm.mobjTable->horizontalHeaderItem(0), nullptr);
    // TranslateForm creates the missing header item 0 to hold its text.
    EXPECT_EQ(lobjForm.mobjTable->horizontalHeaderItem(0)->text(), "Current");
    EXPECT_EQ(lobjForm.mobjTable->horizontalHeaderItem(2)->text(), "Time");
    EXPECT_EQ(lobjForm.mobjTabs->tabText(0), "Colours");
    // NumberBoxTime's text leaves the spin box value untouched.
    EXPECT_EQ(lobjForm.mobjSpin->value(), 0);
    // Every applied key is offered to the form first, commented keys and the caption are not.
    EXPECT_EQ(lobjForm.mobjQueried.size(), 14);
    EXPECT_FALSE(lobjForm.mobjQueried.contains("#LabelCommented"));
    EXPECT_FALSE(lobjForm.mobjQueried.contains("@"));
}

// Neither a form name without a UI entry nor an empty name reaches any key: the texts stay and
// nothing is offered.
TEST_F(TranslateFormTest, FormsWithoutAnEntryOrWithoutANameKeepTheirTexts)
{
    mobjLang.SetLanguage("Gamma");
    TFormUnderTest lobjForm;
    lobjForm.setObjectName("FormOther");
    TranslateForm(&lobjForm, mobjLang);
    lobjForm.setObjectName("");
    TranslateForm(&lobjForm, mobjLang);
    EXPECT_EQ(lobjForm.windowTitle(), "design caption");
    EXPECT_EQ(lobjForm.Text("LabelName"), "design");
    EXPECT_TRUE(lobjForm.mobjQueried.isEmpty());
}

// The line edit, the spin box's inner line edit, the text edit and the plain text edit each get a
// fresh standard menu. After polishing, Undo, Copy and Select All show the Gamma labels before the
// tab, and Paste keeps Qt's text.
TEST_F(TranslateFormTest, StandardEditMenusShowTheContextMenuLabels)
{
    mobjLang.SetLanguage("Gamma");
    TFormUnderTest lobjForm;
    TranslateForm(&lobjForm, mobjLang);

    auto lfncMenuOf = [&](QWidget* aobjEdit) -> std::unique_ptr<QMenu> {
        if (auto* lobjLine = qobject_cast<QLineEdit*>(aobjEdit))
            return std::unique_ptr<QMenu>(lobjLine->createStandardContextMenu());
        if (auto* lobjText = qobject_cast<QTextEdit*>(aobjEdit))
            return std::unique_ptr<QMenu>(lobjText->createStandardContextMenu());
        return std::unique_ptr<QMenu>(qobject_cast<QPlainTextEdit*>(aobjEdit)->createStandardContextMenu());
    };
    // findChild reaches the QLineEdit that the QSpinBox holds inside it.
    QWidget* const carrEdits[] = {lobjForm.mobjLineEdit, lobjForm.mobjSpin->findChild<QLineEdit*>(),
                                  lobjForm.mobjTextEdit, lobjForm.mobjPlainEdit};
    for (QWidget* lobjEdit : carrEdits) {
        SCOPED_TRACE(lobjEdit->metaObject()->className());
        std::unique_ptr<QMenu> lobjMenu = lfncMenuOf(lobjEdit);
        const QHash<QString, QAction*> lobjActions = StandardActions(lobjMenu.get());
        ASSERT_EQ(lobjActions.size(), 4);
        // The Paste text is taken before polishing, to compare with the text afterwards.
        const QString lstrPaste = lobjActions["edit-paste"]->text();
        lobjMenu->ensurePolished(); // Qt polishes the menu right before showing it
        EXPECT_TRUE(lobjActions["edit-undo"]->text().startsWith("Rückgängig\t"));
        EXPECT_TRUE(lobjActions["edit-copy"]->text().startsWith("Kopieren\t"));
        EXPECT_TRUE(lobjActions["select-all"]->text().startsWith("Alles\t"));
        EXPECT_EQ(lobjActions["edit-paste"]->text(), lstrPaste) << "without a label Qt's text stays";
    }

    // A later language change re-translates the form and its menus.
    mobjLang.SetLanguage("Delta");
    TranslateForm(&lobjForm, mobjLang);
    std::unique_ptr<QMenu> lobjMenu = lfncMenuOf(lobjForm.mobjLineEdit);
    const QHash<QString, QAction*> lobjActions = StandardActions(lobjMenu.get());
    lobjMenu->ensurePolished();
    EXPECT_TRUE(lobjActions["edit-copy"]->text().startsWith("Copier\t"));
    // Delta has no Undo label, so Undo shows Qt's text again rather than Gamma's.
    EXPECT_TRUE(lobjActions["edit-undo"]->text().startsWith("&Undo\t"));
}

// With no language loaded, TranslateForm still gives LockCoverOC a filled background and gives
// locktextOC its text colour and a 20 pixel font, while LabelCoverNot keeps its look.
TEST_F(TranslateFormTest, LockCoversAndLockTextsGetTheirLook)
{
    TFormUnderTest lobjForm;
    auto* lobjPlain = lobjForm.Add<QLabel>("LabelCoverNot", "x");
    const int lintPlainSize = lobjPlain->font().pixelSize();
    TranslateForm(&lobjForm, mobjLang); // no language loaded: only the styling applies

    EXPECT_TRUE(lobjForm.mobjCover->autoFillBackground());
    EXPECT_EQ(lobjForm.mobjCover->palette().color(QPalette::Window).rgba(), 0xA0202020u);
    EXPECT_EQ(lobjForm.mobjLockText->palette().color(QPalette::WindowText).rgba(), 0xFFF0F0F0u);
    EXPECT_EQ(lobjForm.mobjLockText->font().pixelSize(), 20);
    EXPECT_FALSE(lobjPlain->autoFillBackground());
    EXPECT_EQ(lobjPlain->font().pixelSize(), lintPlainSize);
}

} // namespace
