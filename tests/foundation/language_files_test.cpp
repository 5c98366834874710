// Checks of the shipped language resources: they parse, hold the same keys, hold every key the
// program looks up, and their format texts take the same arguments in every language.

#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The folder is built from the TSN_SOURCE_DIR macro by string-literal concatenation, so every test
// reads the language files in the source tree rather than an installed copy.
const QString cstrLanguagesFolder = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages");
// This list drives both the parameterised instantiation and the check that the language list
// offers each language with nothing extra, so a new language must be added here.
const char* const carrLanguages[] = {"English", "Japanese"};

// Label keys looked up with the "." delimiter.
const char* const carrLabelKeys[] = {
    "ApplicationTitle",
    "SplashFile",
    "HelpFile",
    "LogoFile",
    "NewDocumentName",
    "Time",
    "Current",
    "Voltage",
    "Steps",
    "Any",
    "Discontinued",
    "CTRatio",
    "ContextMenu.Undo",
    "ContextMenu.Cut",
    "ContextMenu.Copy",
    "ContextMenu.Paste",
    "ContextMenu.Delete",
    "ContextMenu.SelectAll",
    "MessageDialogType.Warning",
    "MessageDialogType.Error",
    "MessageDialogType.Information",
    "MessageDialogType.Confirmation",
    "LineType.Solid",
    "LineType.Dash",
    "LineType.Dot",
    "LineType.DashDot",
    "LineType.DashDotDot",
    "Update.Replacement",
    "Update.UpdateTypes.Modified",
    "Update.UpdateTypes.Updated",
    "Update.UpdateTypes.Deprecated",
    "Report.FontName",
    "Report.PageNoFormat",
    "Report.TimestampFormat",
    "Report.Zoom.PageWidth",
    "Report.Zoom.WholePage",
    "Report.Header.No",
    "Report.Header.Caption",
    "Report.Header.ModelNo",
    "Report.Header.Settings",
    "Report.Header.Diagram",
    "Report.Label.CTPrimaryCurrent",
    "Report.Label.CharacteristicsDial",
    "Report.Label.Current",
    "Report.Label.CurrentSetting",
    "Report.Label.CurrentSettingDial",
    "Report.Label.HeatElement",
    "Report.Label.InstantaneousTripValue",
    "Report.Label.Locked",
    "Report.Label.MinimumOperatingTime",
    "Report.Label.MultiplyingFactorDial",
    "Report.Label.NON",
    "Report.Label.Off",
    "Report.Label.On",
    "Report.Label.OperatingTime",
    "Report.Label.OperatingTimeSettingDial",
    "Report.Label.PrimaryCurrentSettingDial",
    "Report.Label.RatedCurrent",
    "Report.Label.RatedOperatingCurrent",
    "Report.Label.RatingPlug",
    "Report.Label.SettingDial",
    "Report.Label.Time",
    "Report.Label.TimeSettingDial",
    "Report.Label.TrippingCurrent",
    "HotStartColdStart.HotStart",
    "HotStartColdStart.ColdStart",
    "FileType.csv",
};

// Label keys looked up with the backslash delimiter.
const char* const carrBackslashLabelKeys[] = {
    "Report\\Label\\RatedPrimaryCurrent",
    "Report\\Label\\InrushFirstPeakCurrent",
    "Report\\Label\\InrushCurrentMultiplier",
    "Report\\Label\\DecayTimeConstant",
    "NumberOfPhases\\1",
    "NumberOfPhases\\3",
    "Report\\Label\\NumberOfPhases\\1",
    "Report\\Label\\NumberOfPhases\\3",
};

// Key families built at run time, with the members known to the program.
const struct
{
    // Includes the trailing "." so that prefix plus member is the full key, e.g. "Unit." + "kA"
    // gives "Unit.kA".
    const char* mstrPrefix;
    QStringList mobjMembers;
} carrLabelFamilies[] = {
    {"DeviceCategory.",
     {"OCR", "VCB", "MVPF", "LVPF", "ACB", "MCCB", "ELCB", "MCB", "OLR", "MMS", "CMC", "T", "TOOLS"}},
    {"SymbolName.",
     {"Line", "Cross", "Circle", "Point", "Heater", "Motor", "Lamp", "Transformer", "OCR", "CB", "CB+OCR",
      "ELCB", "PF", "OLR", "MMS", "CMC"}},
    {"Unit.", {"A", "kA", "s", "ms", "V", "kV", "kVA", "%"}},
};

// Message keys and the number of arguments the program formats into them.
const struct
{
    const char* mstrKey;
    // Compared with the count from Conversions, which ignores "%%", so a message with a literal
    // percent and no argument still counts as 0.
    int mintArguments;
} carrMessages[] = {
    {"ConfirmExit", 0},
    {"ConfirmSaveAndExit", 1},
    {"ErrorDatabaseFileNotFound", 0},
    {"ErrorDatabaseOpenFailed", 0},
    {"ErrorDatabaseUnavailableVersion", 4},
    {"ConfirmSave", 1},
    {"ErrorDataFileNotFound", 0},
    {"ErrorInvalidDataFile", 0},
    {"ErrorDataFileUnavailableVersion", 0},
    {"ErrorInvlidComponent", 3},
    {"ConfirmRemoveComponent", 1},
    {"ConfirmRemoveComponents", 1},
    {"ErrorUndefinedComponent", 1},
    {"ConfirmUpdateComponent", 0},
    {"ErrorScaleFolderNotFound", 0},
    {"ErrorScaleListFileNotFound", 0},
    {"ErrorPrintScaleFileNotFound", 0},
    {"ErrorExportScaleFileNotFound", 0},
    {"InfoCompleted", 0},
    {"ErrorCSVFileSaveFailed", 0},
    {"ErrorInvalidCSVFile", 0},
    {"ConfirmClearData", 0},
    {"ErrorEmptyValue", 1},
    {"ErrorInvalidIntegerValue", 1},
    {"ErrorLessThanValue", 2},
    {"ErrorLessThanMinMax", 2},
    {"HintTransformerDecayCurve", 0},
    {"ErrorNVLR_OLwithI2tIsNotSelectable", 0},
};

// These are looked up as UI texts under "FormMessageDialog.", not as labels or messages.
const char* const carrMessageDialogButtons[] = {"ButtonOk",    "ButtonCancel", "ButtonYes",    "ButtonNo",
                                                "ButtonAbort", "ButtonRetry",  "ButtonIgnore", "ButtonClose"};

// For "English" this gives <folder>/English/English.lang, so each language lives in a subfolder of
// its own name.
QString ResourcePath(const QString& astrLanguage)
{
    return cstrLanguagesFolder + "/" + astrLanguage + "/" + astrLanguage + ".lang";
}

// Every path to a leaf, with its text ("Label.Report.Label.Time" -> "Time").
void CollectLeaves(const TKVLDataObjectDictionary* aobjDictionary, const QString& astrPrefix,
                   QMap<QString, QString>& aobjLeaves)
{
    // Recurses into nested dictionaries and joins levels with " > ", so key A holding B holding
    // leaf C yields the path "A > B > C" with C's text.
    for (int i = 0; i < aobjDictionary->GetCount(); ++i) {
        const QString lstrPath = astrPrefix + aobjDictionary->GetKey(i);
        const TKVLDataObjectItem* lobjValue = aobjDictionary->GetValueFromIndex(i);
        // Any item that is not a dictionary is recorded as a leaf through its string form.
        if (const TKVLDataObjectDictionary* lobjChild = lobjValue->AsDictionary())
            CollectLeaves(lobjChild, lstrPath + " > ", aobjLeaves);
        else
            aobjLeaves.insert(lstrPath, lobjValue->GetAsString());
    }
}

// Both languages are flattened the same way, so their leaf paths can be compared as plain strings.
QMap<QString, QString> Leaves(const QString& astrLanguage)
{
    TKVLDataObject lobjResource;
    lobjResource.Parse(ReadTextFile(ResourcePath(astrLanguage)));
    QMap<QString, QString> lobjLeaves;
    CollectLeaves(lobjResource.Data(), QString(), lobjLeaves);
    return lobjLeaves;
}

// The printf conversions of a text, in order ("%%" is a literal percent and no conversion).
QStringList Conversions(const QString& astrText)
{
    // Static, so it is compiled once for all calls. Group 1 is either "%" (from "%%") or the
    // flags, width, precision and conversion letter. For "Saved %s at 100%%" the matches are "%s"
    // and "%%", and only "%s" is kept.
    static const QRegularExpression cobjPattern(
        QStringLiteral("%(%|[-+ 0#]*\\d*(?:\\.\\d+)?[diuxXfFeEgGsc])"));
    QStringList lobjConversions;
    for (const QRegularExpressionMatch& lobjMatch : cobjPattern.globalMatch(astrText)) {
        // Skips the "%%" escape, which takes no argument.
        if (lobjMatch.captured(1) != QLatin1String("%"))
            lobjConversions.append(lobjMatch.captured(0));
    }
    return lobjConversions;
}

class LanguageFileTest : public ::testing::TestWithParam<const char*>
{
protected:
    // Each test gets a fresh object pointed at the source folder and switched to the parameter's
    // language.
    void SetUp() override
    {
        mobjLang.SetFolder(cstrLanguagesFolder);
        mobjLang.SetLanguage(GetParam());
    }
    TKVLFmxLang mobjLang;
};

TEST_P(LanguageFileTest, IsUtf8WithByteOrderMarkAndCrLf)
{
    QFile lobjFile(ResourcePath(GetParam()));
    ASSERT_TRUE(lobjFile.open(QIODevice::ReadOnly));
    const QByteArray lbytText = lobjFile.readAll();
    // EF BB BF is the UTF-8 byte order mark.
    EXPECT_TRUE(lbytText.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean no bare LF: a file with three LFs of which only two follow a CR fails.
    EXPECT_EQ(lbytText.count('\n'), lbytText.count("\r\n")) << "every line ends in CR LF";
    // The last line must be terminated too.
    EXPECT_TRUE(lbytText.endsWith("\r\n"));
}

TEST_P(LanguageFileTest, OffersEveryShippedLanguage)
{
    for (const char* lstrLanguage : carrLanguages) {
        // List entries must look like "Name=text" with non-empty text, and each language must
        // appear exactly once.
        EXPECT_TRUE(mobjLang.List().filter(QRegularExpression(QString("^%1=.+$").arg(lstrLanguage))).size() ==
                    1)
            << lstrLanguage;
        EXPECT_TRUE(mobjLang.Exists(lstrLanguage));
    }
    // Together with the loop, this rules out extra or duplicate entries.
    EXPECT_EQ(mobjLang.List().size(), std::size(carrLanguages));
}

TEST_P(LanguageFileTest, HoldsEveryKeyOfTheCatalogue)
{
    // An empty text is treated as a missing key.
    for (const char* lstrKey : carrLabelKeys)
        EXPECT_FALSE(mobjLang.LabelText(lstrKey, ".").isEmpty()) << "Label " << lstrKey;
    // These keys use "\" as the level separator, including numeric last parts such as
    // "NumberOfPhases\1".
    for (const char* lstrKey : carrBackslashLabelKeys)
        EXPECT_FALSE(mobjLang.LabelText(lstrKey, "\\").isEmpty()) << "Label " << lstrKey;
    for (const auto& lrecFamily : carrLabelFamilies) {
        for (const QString& lstrMember : lrecFamily.mobjMembers) {
            const QString lstrKey = lrecFamily.mstrPrefix + lstrMember;
            EXPECT_FALSE(mobjLang.LabelText(lstrKey, ".").isEmpty()) << "Label " << lstrKey.toStdString();
        }
    }
    // Only presence is checked here; argument counts are checked by
    // MessagesTakeTheArgumentsTheProgramPasses.
    for (const auto& lrecMessage : carrMessages)
        EXPECT_FALSE(mobjLang.MessageText(lrecMessage.mstrKey).isEmpty())
            << "Message " << lrecMessage.mstrKey;
    for (const char* lstrButton : carrMessageDialogButtons)
        EXPECT_FALSE(mobjLang.UIText(QString("FormMessageDialog.") + lstrButton).isEmpty()) << lstrButton;
}

TEST_P(LanguageFileTest, MessagesTakeTheArgumentsTheProgramPasses)
{
    for (const auto& lrecMessage : carrMessages) {
        const QString lstrText = mobjLang.MessageText(lrecMessage.mstrKey);
        // For example, ConfirmSaveAndExit must contain exactly one conversion in every language.
        EXPECT_EQ(Conversions(lstrText).size(), lrecMessage.mintArguments)
            << lrecMessage.mstrKey << ": " << lstrText.toStdString();
    }
}

TEST_P(LanguageFileTest, NamesPicturesAndHelpThatExist)
{
    // Picture and help files are resolved inside the language's own folder, e.g.
    // <folder>/Japanese/<text of SplashFile>.
    const QString lstrFolder = cstrLanguagesFolder + "/" + GetParam();
    for (const char* lstrLabel : {"SplashFile", "HelpFile", "LogoFile"}) {
        const QString lstrFile = mobjLang.LabelText(lstrLabel);
        EXPECT_TRUE(QFileInfo(lstrFolder + "/" + lstrFile).isFile())
            << lstrLabel << " " << lstrFile.toStdString();
    }
}

// Creates one instance of each parameterised test per entry of carrLanguages.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(carrLanguages));

TEST(LanguageFilesTest, HoldTheSameKeysAndTheSameConversions)
{
    // English and Japanese are named directly here, so this check does not grow with
    // carrLanguages.
    const QMap<QString, QString> lobjEnglish = Leaves("English");
    const QMap<QString, QString> lobjJapanese = Leaves("Japanese");
    const QSet<QString> lobjEnglishKeys(lobjEnglish.keyBegin(), lobjEnglish.keyEnd());
    const QSet<QString> lobjJapaneseKeys(lobjJapanese.keyBegin(), lobjJapanese.keyEnd());
    // Each set difference reports every key present in one file but not the other.
    for (const QString& lstrKey : lobjEnglishKeys - lobjJapaneseKeys)
        ADD_FAILURE() << "only in English: " << lstrKey.toStdString();
    for (const QString& lstrKey : lobjJapaneseKeys - lobjEnglishKeys)
        ADD_FAILURE() << "only in Japanese: " << lstrKey.toStdString();

    for (auto it = lobjEnglish.cbegin(); it != lobjEnglish.cend(); ++it) {
        // Keys missing from Japanese were already reported above, so they are skipped here.
        if (!lobjJapanese.contains(it.key()))
            continue;
        // The lists are compared in order, so "%s %d" against "%d %s" fails even though the counts
        // match.
        EXPECT_EQ(Conversions(it.value()), Conversions(lobjJapanese.value(it.key())))
            << it.key().toStdString();
    }
}

TEST(LanguageFilesTest, FormatTextsFormatWithTheirArguments)
{
    // One object is reused and only its language is switched on each pass.
    TKVLFmxLang lobjLang;
    lobjLang.SetFolder(cstrLanguagesFolder);
    for (const char* lstrLanguage : carrLanguages) {
        lobjLang.SetLanguage(lstrLanguage);
        EXPECT_TRUE(lobjLang.MessageFormat("ConfirmSave", {"Plant.tsnd"}).contains("Plant.tsnd"));
        // The argument is an integer, so the formatted text must contain its decimal form "3".
        EXPECT_TRUE(lobjLang.MessageFormat("ConfirmRemoveComponents", {3}).contains("3"));
        const QString lstrVersion =
            lobjLang.MessageFormat("ErrorDatabaseUnavailableVersion", {"1.1", "20220101", "1.2", "20230501"});
        // Only the two longer date-like arguments are checked, because "1.1" and "1.2" could also
        // occur by chance in other text.
        EXPECT_TRUE(lstrVersion.contains("20220101") && lstrVersion.contains("20230501"));
        // Counts characters that are 2 or 5: "2 / 5" gives 2. A format that adds any other 2 or 5
        // digit, or drops an argument, fails.
        EXPECT_EQ(lobjLang.LabelFormat("Report.PageNoFormat", {2, 5}).count(QRegularExpression("[25]")), 2);
    }
}

} // namespace
