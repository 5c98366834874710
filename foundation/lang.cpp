/*
 * Loads one language resource file into the data object the manager inherits and answers keyed
 * text lookups from its "UI", "Label" and "Message" sections. It also reads and rewrites locale
 * texts, whose tab-separated entries carry one text per language. SetLanguage stores the name and
 * calls LoadLanguage, which unloads first, reads and parses the file, then gathers the "Languages"
 * section into the list; Unload is the shared reset of data, items and list. ChooseStartupLanguage
 * chains LocaleToLangID and LangIDToLanguage and probes each candidate with Exists. TranslateForm
 * walks a form for its texts, its edit context menus (through an event filter the form owns) and
 * its lock-control colours.
 */
#include "foundation/lang.h"

#include "foundation/string_helper.h"
#include "foundation/text_file.h"

#include <QAbstractItemView>
#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

namespace {

// These two texts are the only ones LoadLanguage raises, so a caller never sees the underlying
// read or parse error.
const QString cstrFileNotFound = QStringLiteral("Language resource file is not found.");
const QString cstrInvalidText = QStringLiteral("Invalid language resource text.");
// Starts and ends a quoted text; inside one it is written twice.
const QChar cchrQuote = QLatin1Char('`');

// ---------------------------------------------------------------------------------------------
// Locale texts

// Entries are separated by tabs; empty entries count, except one left by a trailing tab, so the
// empty text has no entries at all.
QStringList SplitLocaleEntries(const QString& astrText)
{
    // Splitting always yields at least one element, so last() is safe: "" gives [""] and ends
    // empty, "a\tb\t" gives ["a","b",""] and ends ["a","b"], and "a\t\t" keeps one empty entry.
    QStringList lobjEntries = astrText.split(QLatin1Char('\t'));
    if (lobjEntries.last().isEmpty())
        lobjEntries.removeLast();
    return lobjEntries;
}

bool IsQuotedEntry(const QString& astrEntry)
{
    // A quoted entry is recognised by its first character alone, even if it also contains "=".
    return astrEntry.startsWith(cchrQuote);
}

// The language part of a tagged entry: the text before the first "=", empty without one.
QString EntryLanguage(const QString& astrEntry)
{
    const qsizetype lintPos = astrEntry.indexOf(QLatin1Char('='));
    return lintPos < 0 ? QString() : astrEntry.left(lintPos);
}

QString QuoteLocale(const QString& astrText)
{
    // For example a`b becomes `a``b`.
    QString lstrText = astrText;
    lstrText.replace(cchrQuote, QStringLiteral("``"));
    return cchrQuote + lstrText + cchrQuote;
}

// A part surrounded by backquotes loses them and its doubled backquotes; anything else stays.
QString UnquoteLocale(const QString& astrText)
{
    // A lone backquote, or a part not both opened and closed by one, is returned unchanged, so an
    // unquoted tagged value such as de=Hallo reads back as Hallo.
    if (astrText.size() < 2 || !astrText.startsWith(cchrQuote) || !astrText.endsWith(cchrQuote))
        return astrText;
    // For example `a``b` becomes a``b, then a`b.
    QString lstrText = astrText.mid(1, astrText.size() - 2);
    lstrText.replace(QStringLiteral("``"), QString(cchrQuote));
    return lstrText;
}

// The text an entry stands for: a quoted entry is the text itself, a tagged entry the part after
// its first "=" (so an entry that is neither gives nothing).
QString EntryText(const QString& astrEntry)
{
    if (IsQuotedEntry(astrEntry))
        return UnquoteLocale(astrEntry);
    const qsizetype lintPos = astrEntry.indexOf(QLatin1Char('='));
    // Only the first "=" splits, so de=`x=y` gives x=y; an entry such as "plain" has no "=" and
    // gives "".
    return lintPos < 0 ? QString() : UnquoteLocale(astrEntry.mid(lintPos + 1));
}

bool EntryMatches(const QString& astrEntry, const QString& astrLang)
{
    // A tagged entry with nothing before "=" and an entry with no "=" at all both have the empty
    // language, so they also match an empty astrLang.
    if (IsQuotedEntry(astrEntry))
        return astrLang.isEmpty();
    return EntryLanguage(astrEntry) == astrLang;
}

// A language name becomes a folder and a file name: it must not lead out of the languages folder.
bool IsSafeLanguageName(const QString& astrLanguage)
{
    // Rejecting both separators and the dot names keeps ResourcePath inside mstrFolder on every
    // platform.
    return !astrLanguage.isEmpty() && astrLanguage != QLatin1String(".") &&
           astrLanguage != QLatin1String("..") && !astrLanguage.contains(QLatin1Char('/')) &&
           !astrLanguage.contains(QLatin1Char('\\')) && !astrLanguage.contains(QChar::Null);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// TKVLFmxLang

TKVLFmxLang::TKVLFmxLang(QObject* AOwner) : QObject(AOwner) {}

TKVLFmxLang::~TKVLFmxLang() = default;

void TKVLFmxLang::SetLanguage(const QString& astrLanguage)
{
    if (astrLanguage == mstrLanguage)
        return;
    // Stored before loading, so a throw from LoadLanguage skips only the emit below.
    mstrLanguage = astrLanguage;
    if (astrLanguage.isEmpty())
        Unload();
    else
        LoadLanguage(astrLanguage);
    // Emitted after loading, so connected slots already read the new texts; an empty name emits
    // after Unload.
    emit changed();
}

void TKVLFmxLang::Loaded()
{
    // Parse() runs only when Items holds text; an empty design leaves the data as it is.
    if (mstrFolder.isEmpty()) {
        if (!Items().isEmpty())
            Parse();
        return;
    }
    // Unlike SetLanguage, this reloads even when the name is unchanged, and a missing or invalid
    // file throws TKVLLangError from here.
    if (!mstrLanguage.isEmpty())
        LoadLanguage(mstrLanguage);
}

QString TKVLFmxLang::ResourcePath(const QString& astrLanguage) const
{
    if (mstrFolder.isEmpty() || !IsSafeLanguageName(astrLanguage))
        return QString();
    // For example folder "/app/lang" and "de" give "/app/lang/de/de.lang".
    return QDir(mstrFolder)
        .filePath(astrLanguage + QLatin1Char('/') + astrLanguage + QStringLiteral(".lang"));
}

bool TKVLFmxLang::Exists(const QString& astrLanguage) const
{
    const QString lstrPath = ResourcePath(astrLanguage);
    // isFile makes a directory standing at that path count as absent.
    return !lstrPath.isEmpty() && QFileInfo(lstrPath).isFile();
}

void TKVLFmxLang::Unload()
{
    Data()->Clear();
    SetItems(QStringList());
    mobjList.clear();
}

// Loads all or nothing: a resource that fails half-way would otherwise show a mix of texts.
void TKVLFmxLang::LoadLanguage(const QString& astrLanguage)
{
    // Unloading first means every failure below leaves the manager empty, even when the file is
    // missing.
    Unload();
    const QString lstrPath = ResourcePath(astrLanguage);
    if (lstrPath.isEmpty() || !QFileInfo(lstrPath).isFile())
        throw TKVLLangError(cstrFileNotFound);
    QString lstrText;
    try {
        // Any TKVLError from reading is reported as a missing file.
        lstrText = ReadTextFile(lstrPath);
    } catch (const TKVLError&) {
        throw TKVLLangError(cstrFileNotFound);
    }
    // An empty file counts as invalid text, not as an empty resource.
    if (lstrText.isEmpty())
        throw TKVLLangError(cstrInvalidText);
    try {
        // Items and the parsed data both come from the same text, and a parse failure clears
        // whatever was filled half-way.
        SetItems(TextToLines(lstrText));
        Parse(lstrText);
    } catch (const TKVLError&) {
        Unload();
        throw TKVLLangError(cstrInvalidText);
    }
    // The "Languages" section is required; a file that parses without one is still rejected and
    // unloaded.
    const TKVLDataObjectDictionary* lobjLanguages = Data()->GetDictionary(QStringLiteral("Languages"));
    if (!lobjLanguages) {
        Unload();
        throw TKVLLangError(cstrInvalidText);
    }
    for (int i = 0; i < lobjLanguages->GetCount(); ++i) {
        const QString& lstrKey = lobjLanguages->GetKey(i);
        // Keys starting with "#" are skipped; the key "de" with the value "Deutsch" becomes
        // "de=Deutsch".
        if (!lstrKey.startsWith(QLatin1Char('#')))
            mobjList.append(lstrKey + QLatin1Char('=') + lobjLanguages->GetValueFromIndex(i)->GetAsString());
    }
}

bool TKVLFmxLang::LangIDToLanguage(int aintPriLangID, int aintSubLangID, QString& astrPriLang,
                                   QString& astrSubLang, QString& astr2ndLang)
{
    // Defaults are set first so each case only overrides; the second language stays "English"
    // except for Vietnamese.
    astrPriLang = QStringLiteral("en");
    astrSubLang.clear();
    astr2ndLang = QStringLiteral("English");
    // The lambda fills astrPriLang with the code and astrSubLang with the language name.
    auto lfncSet = [&](const char* astrCode, const char* astrName) {
        astrPriLang = QString::fromLatin1(astrCode);
        astrSubLang = QString::fromLatin1(astrName);
    };
    switch (aintPriLangID) {
    case 4:
        // Primary 4 with any other sub-language calls nothing, so it keeps "en", "" and "English"
        // yet still returns true.
        if (aintSubLangID == 1)
            lfncSet("zh_Hant", "Chinese_Han");
        else if (aintSubLangID == 2)
            lfncSet("zh_Hans", "Chinese");
        break;
    case 7:
        lfncSet("de_DE", "German");
        break;
    case 9:
        // For example primary 9 with sub 6 gives "en_GB", "English", "English"; sub 16 gives "en".
        if (aintSubLangID == 1)
            lfncSet("en_US", "English");
        else if (aintSubLangID == 2 || aintSubLangID == 6)
            lfncSet("en_GB", "English");
        else
            lfncSet("en", "English");
        break;
    case 10:
        lfncSet("es_ES", "Spanish");
        break;
    case 12:
        lfncSet("fr_FR", "French");
        break;
    case 16:
        lfncSet("it_IT", "Italian");
        break;
    case 17:
        lfncSet("ja_JP", "Japanese");
        break;
    case 18:
        lfncSet("ko_KR", "Korean");
        break;
    case 22:
        if (aintSubLangID == 1)
            lfncSet("pt_BR", "Portuguese");
        else if (aintSubLangID == 2)
            lfncSet("pt_PT", "Portuguese");
        else
            lfncSet("", "Portuguese");
        break;
    case 25:
        lfncSet("ru_RU", "Russian");
        break;
    case 30:
        lfncSet("th_TH", "Thai");
        break;
    case 33:
        lfncSet("id_ID", "Indonesian");
        break;
    case 42:
        lfncSet("vi_VN", "Vietnamese");
        astr2ndLang = QStringLiteral("French");
        break;
    // An unknown primary gives an empty code, so Exists rejects that candidate and only the name
    // "English" can match.
    default:
        lfncSet("", "English");
        return false;
    }
    return true;
}

QString TKVLFmxLang::FindText(const QString& astrLangResType, const QString& astrLangResID,
                              const QString& astrPathDelimiter) const
{
    // Without a delimiter there is no path to follow: read the entry as it is named.
    if (astrPathDelimiter.isEmpty())
        return GetText(astrLangResType, astrLangResID);
    try {
        // For example "Message", "Save.Failed" and "." give the path "Message.Save.Failed", so
        // each dot in the id descends one level.
        return FindAndReadAsString(astrLangResType + astrPathDelimiter + astrLangResID, QString(),
                                   astrPathDelimiter);
    } catch (const TKVLError&) {
        // A key that is no valid path (an empty segment, a bad index) is simply not there.
        return QString();
    }
}

QString TKVLFmxLang::FormatFindText(const QString& astrLangResType, const QString& astrLangResID,
                                    const QVariantList& aarrArguments, const QString& astrPathDelimiter) const
{
    // A missing key hands "" to Format; errors from Format itself are not caught here.
    return TKVLStringHelper::Format(FindText(astrLangResType, astrLangResID, astrPathDelimiter),
                                    aarrArguments);
}

QString TKVLFmxLang::GetText(const QString& astrLangResType, const QString& astrLangResID) const
{
    // Each step that yields null ends in "", and the id is one key, so dots in it are not split.
    const TKVLDataObjectDictionary* lobjSection = Data()->GetDictionary(astrLangResType);
    const TKVLDataObjectItem* lobjItem = lobjSection ? lobjSection->GetValue(astrLangResID) : nullptr;
    return lobjItem ? lobjItem->GetAsString() : QString();
}

QString TKVLFmxLang::FormatText(const QString& astrLangResType, const QString& astrLangResID,
                                const QVariantList& aarrArguments) const
{
    return TKVLStringHelper::Format(GetText(astrLangResType, astrLangResID), aarrArguments);
}

QString TKVLFmxLang::UIText(const QString& astrLangResID, const QString& astrPathDelimiter) const
{
    // The section helpers fix the type to "UI", "Label" or "Message" and forward the delimiter
    // unchanged.
    return FindText(QStringLiteral("UI"), astrLangResID, astrPathDelimiter);
}

QString TKVLFmxLang::UIFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                              const QString& astrPathDelimiter) const
{
    return FormatFindText(QStringLiteral("UI"), astrLangResID, aarrArguments, astrPathDelimiter);
}

QString TKVLFmxLang::LabelText(const QString& astrLangResID, const QString& astrPathDelimiter) const
{
    return FindText(QStringLiteral("Label"), astrLangResID, astrPathDelimiter);
}

QString TKVLFmxLang::LabelFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                                 const QString& astrPathDelimiter) const
{
    return FormatFindText(QStringLiteral("Label"), astrLangResID, aarrArguments, astrPathDelimiter);
}

QString TKVLFmxLang::MessageText(const QString& astrLangResID, const QString& astrPathDelimiter) const
{
    return FindText(QStringLiteral("Message"), astrLangResID, astrPathDelimiter);
}

QString TKVLFmxLang::MessageFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                                   const QString& astrPathDelimiter) const
{
    return FormatFindText(QStringLiteral("Message"), astrLangResID, aarrArguments, astrPathDelimiter);
}

QString TKVLFmxLang::LocaleText(const QString& astrMultiLangText, bool ablnMustLang) const
{
    // Both instance forms read with the current language.
    return GetLocaleText(astrMultiLangText, mstrLanguage, ablnMustLang);
}

QString TKVLFmxLang::GetLocaleText(const QString& astrMultiLangText, bool ablnMustLang) const
{
    return GetLocaleText(astrMultiLangText, mstrLanguage, ablnMustLang);
}

QString TKVLFmxLang::LocaleText(const QString& astrMultiLangText, const QString& astrLang, bool ablnMustLang)
{
    return GetLocaleText(astrMultiLangText, astrLang, ablnMustLang);
}

QString TKVLFmxLang::GetLocaleText(const QString& astrMultiLangText, const QString& astrLang,
                                   bool ablnMustLang)
{
    const QStringList lobjEntries = SplitLocaleEntries(astrMultiLangText);
    // The first matching entry wins; later entries for the same language are never read.
    for (const QString& lstrEntry : lobjEntries) {
        if (EntryMatches(lstrEntry, astrLang))
            return EntryText(lstrEntry);
    }
    // For example "`Hello`\tde=`Hallo`" gives "Hallo" for "de", and "Hello" for "fr" unless
    // ablnMustLang is set, which gives "".
    if (!ablnMustLang && !lobjEntries.isEmpty())
        return EntryText(lobjEntries.first());
    return QString();
}

QString TKVLFmxLang::SetLocaleText(const QString& astrMultiLangText, const QString& astrText) const
{
    return SetLocaleText(astrMultiLangText, mstrLanguage, astrText);
}

QString TKVLFmxLang::SetLocaleText(const QString& astrMultiLangText, const QString& astrLang,
                                   const QString& astrText)
{
    QStringList lobjEntries = SplitLocaleEntries(astrMultiLangText);
    // Built once, before the scan, because it is used both to replace a match and to append.
    const QString lstrTagged = astrLang + QLatin1Char('=') + QuoteLocale(astrText);
    for (qsizetype i = 0; i < lobjEntries.size(); ++i) {
        const QString& lstrEntry = lobjEntries.at(i);
        // A quoted entry anywhere but first is neither replaced nor counted as a match.
        if (IsQuotedEntry(lstrEntry)) {
            // The language-neutral text stands only first and only answers to no language.
            if (i == 0 && astrLang.isEmpty()) {
                lobjEntries[i] = QuoteLocale(astrText);
                return lobjEntries.join(QLatin1Char('\t'));
            }
        } else if (EntryLanguage(lstrEntry) == astrLang) {
            lobjEntries[i] = lstrTagged;
            return lobjEntries.join(QLatin1Char('\t'));
        }
    }
    // A new language is appended after the existing entries.
    if (!astrLang.isEmpty())
        return astrMultiLangText.isEmpty() ? lstrTagged : astrMultiLangText + QLatin1Char('\t') + lstrTagged;
    // A new neutral text goes in front, because only a first quoted entry is treated as neutral:
    // "de=`Hallo`" with "" and "Hi" gives "`Hi`\tde=`Hallo`".
    return astrMultiLangText.isEmpty() ? QuoteLocale(astrText)
                                       : QuoteLocale(astrText) + QLatin1Char('\t') + astrMultiLangText;
}

// -------------------------------------------------------------------------------------------------
// Start-up language

void LocaleToLangID(const QLocale& aobjLocale, int& aintPriLangID, int& aintSubLangID)
{
    // Sub-language 1 is the table's default region; only English, Chinese and Portuguese tell
    // their regions apart.
    aintSubLangID = 1;
    switch (aobjLocale.language()) {
    case QLocale::Chinese: {
        aintPriLangID = 4;
        bool lblnTraditional = aobjLocale.script() == QLocale::TraditionalChineseScript;
        // When the locale names no script, Taiwan, Hong Kong and Macao count as Traditional and
        // every other territory as Simplified.
        if (aobjLocale.script() == QLocale::AnyScript) {
            const QLocale::Territory lenmTerritory = aobjLocale.territory();
            lblnTraditional = lenmTerritory == QLocale::Taiwan || lenmTerritory == QLocale::HongKong ||
                              lenmTerritory == QLocale::Macao;
        }
        aintSubLangID = lblnTraditional ? 1 : 2;
        return;
    }
    case QLocale::German:
        aintPriLangID = 7;
        return;
    case QLocale::English: {
        aintPriLangID = 9;
        static const QHash<QLocale::Territory, int> cobjEnglishRegions = {
            {QLocale::UnitedStates, 1}, {QLocale::UnitedKingdom, 2},
            {QLocale::Australia, 3},    {QLocale::Canada, 4},
            {QLocale::NewZealand, 5},   {QLocale::Ireland, 6},
            {QLocale::SouthAfrica, 7},  {QLocale::Jamaica, 8},
            {QLocale::Belize, 10},      {QLocale::TrinidadAndTobago, 11},
            {QLocale::Zimbabwe, 12},    {QLocale::Philippines, 13},
            {QLocale::India, 16},       {QLocale::Malaysia, 17},
            {QLocale::Singapore, 18},
        };
        // A territory missing from the table gives 1; LangIDToLanguage only tells apart 1, 2 and
        // 6, so India's 16 ends as "en".
        aintSubLangID = cobjEnglishRegions.value(aobjLocale.territory(), 1);
        return;
    }
    case QLocale::Spanish:
        aintPriLangID = 10;
        return;
    case QLocale::French:
        aintPriLangID = 12;
        return;
    case QLocale::Italian:
        aintPriLangID = 16;
        return;
    case QLocale::Japanese:
        aintPriLangID = 17;
        return;
    case QLocale::Korean:
        aintPriLangID = 18;
        return;
    case QLocale::Portuguese:
        aintPriLangID = 22;
        // Every territory but Brazil gives 2, which LangIDToLanguage maps to "pt_PT".
        aintSubLangID = aobjLocale.territory() == QLocale::Brazil ? 1 : 2;
        return;
    case QLocale::Russian:
        aintPriLangID = 25;
        return;
    case QLocale::Thai:
        aintPriLangID = 30;
        return;
    case QLocale::Indonesian:
        aintPriLangID = 33;
        return;
    case QLocale::Vietnamese:
        aintPriLangID = 42;
        return;
    default:
        // Both zero, so LangIDToLanguage falls to its default case.
        aintPriLangID = 0;
        aintSubLangID = 0;
        return;
    }
}

QString ChooseStartupLanguage(const TKVLFmxLang& aobjLang, const QString& astrUserLanguage,
                              const QLocale& aobjLocale)
{
    // The user option is returned without checking that its file exists.
    if (!astrUserLanguage.isEmpty())
        return astrUserLanguage;
    int lintPri = 0;
    int lintSub = 0;
    LocaleToLangID(aobjLocale, lintPri, lintSub);
    QString lstrCode;
    QString lstrName;
    QString lstr2nd;
    TKVLFmxLang::LangIDToLanguage(lintPri, lintSub, lstrCode, lstrName, lstr2nd);
    // For a German locale the candidates are "de_DE", "German", "English", "English"; without a
    // folder every Exists is false, so the result is "".
    for (const QString& lstrCandidate : {lstrCode, lstrName, lstr2nd, QStringLiteral("English")}) {
        if (aobjLang.Exists(lstrCandidate))
            return lstrCandidate;
    }
    return QString();
}

// -------------------------------------------------------------------------------------------------
// Form translation

namespace {

// Read as ARGB by QColor::fromRgba in the lock styling helpers.
constexpr QRgb cintLockCoverFill = 0xA0202020;
constexpr QRgb cintLockTextColor = 0xFFF0F0F0;
constexpr int cintLockTextPixelSize = 20;

// The standard edit-menu items: the objectName Qt gives them in text edits, the text line edits
// show instead (their items carry no objectName), and the label of each.
struct TStandardMenuLabel
{
    // Both the key of the label hash and the objectName Qt gives the text-edit action.
    const char* mstrActionName;
    // The untranslated source text, passed through QCoreApplication::translate before comparing.
    const char* mstrLineEditText;
    // The key looked up in the "Label" section.
    const char* mstrLabelKey;
};
constexpr TStandardMenuLabel carrStandardMenuLabels[] = {
    {"edit-undo", "&Undo", "ContextMenu.Undo"},
    {"edit-redo", "&Redo", "ContextMenu.Redo"},
    {"edit-cut", "Cu&t", "ContextMenu.Cut"},
    {"edit-copy", "&Copy", "ContextMenu.Copy"},
    {"edit-paste", "&Paste", "ContextMenu.Paste"},
    {"edit-delete", "Delete", "ContextMenu.Delete"},
    {"select-all", "Select All", "ContextMenu.SelectAll"},
};

} // namespace

// Relabels the standard context menus of edit fields. Qt builds those menus anew each time, as
// children of the edit (or of its viewport), and polishes them just before they are shown; the
// ChildPolished notification that the parent receives then is the moment every item exists.
class TKVLContextMenuTranslator : public QObject
{
    Q_OBJECT
public:
    // The parent is the form, which deletes it with itself.
    explicit TKVLContextMenuTranslator(QObject* AParent) : QObject(AParent) {}

    // Replaces the whole hash, so labels a new language lacks no longer apply.
    void SetLabels(const QHash<QString, QString>& aobjLabels) { mobjLabels = aobjLabels; }

    void Watch(QWidget* aobjWidget)
    {
        // Installing the same filter twice keeps one.
        aobjWidget->installEventFilter(this);
    }

    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override
    {
        // Only polished QMenu children are handled; any other event passes through.
        if (aobjEvent->type() == QEvent::ChildPolished) {
            if (QMenu* lobjMenu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(aobjEvent)->child()))
                Relabel(lobjMenu);
        }
        // The event is never consumed, so Qt still shows the menu.
        return QObject::eventFilter(aobjWatched, aobjEvent);
    }

private:
    void Relabel(QMenu* aobjMenu) const
    {
        for (QAction* lobjAction : aobjMenu->actions()) {
            const QString lstrOld = lobjAction->text();
            const qsizetype lintTab = lstrOld.indexOf(QLatin1Char('\t'));
            // Without a tab, left(-1) gives the whole text: "&Copy\tCtrl+C" has its tab at 5,
            // reads "&Copy" and becomes "Kopieren\tCtrl+C".
            const QString lstrLabel = mobjLabels.value(ActionName(lobjAction, lstrOld.left(lintTab)));
            // Separators, unknown actions and labels the language lacks keep their text.
            if (lstrLabel.isEmpty())
                continue;
            // Keep the shortcut hint that Qt appends after a tab.
            lobjAction->setText(lintTab < 0 ? lstrLabel : lstrLabel + lstrOld.mid(lintTab));
        }
    }

    static QString ActionName(const QAction* aobjAction, const QString& astrText)
    {
        // Text-edit actions carry names such as "edit-copy" that match the table directly.
        if (!aobjAction->objectName().isEmpty())
            return aobjAction->objectName();
        // Compared with Qt's own translation, so that a Qt translator does not hide the item.
        for (const TStandardMenuLabel& lrecLabel : carrStandardMenuLabels) {
            // Line-edit actions are matched by their shown text and mapped to the same name, so
            // both kinds share one label hash.
            if (astrText == QCoreApplication::translate("QLineEdit", lrecLabel.mstrLineEditText))
                return QString::fromLatin1(lrecLabel.mstrActionName);
        }
        return QString();
    }

    QHash<QString, QString> mobjLabels;
};

namespace {

// The page widget of a QTabWidget carries its text in the tab bar.
bool SetTabPageText(QObject* aobjTarget, const QString& astrText)
{
    // Page, then stacked widget, then tab widget; any missing link gives -1 and false, so the
    // caller tries properties instead.
    QWidget* lobjPage = qobject_cast<QWidget*>(aobjTarget);
    QStackedWidget* lobjStack = lobjPage ? qobject_cast<QStackedWidget*>(lobjPage->parentWidget()) : nullptr;
    QTabWidget* lobjTabs = lobjStack ? qobject_cast<QTabWidget*>(lobjStack->parentWidget()) : nullptr;
    const int lintIndex = lobjTabs ? lobjTabs->indexOf(lobjPage) : -1;
    if (lintIndex < 0)
        return false;
    lobjTabs->setTabText(lintIndex, astrText);
    return true;
}

bool SetTextProperty(QObject* aobjTarget, const QString& astrText)
{
    const QMetaObject* lobjMeta = aobjTarget->metaObject();
    // The first writable property in this order wins, so an object with both "text" and "title"
    // gets "text".
    for (const char* lstrProperty : {"text", "title", "plainText"}) {
        const int lintIndex = lobjMeta->indexOfProperty(lstrProperty);
        if (lintIndex >= 0 && lobjMeta->property(lintIndex).isWritable())
            return aobjTarget->setProperty(lstrProperty, astrText);
    }
    return false;
}

// "<view>.<column>": the column by 0-based index or by the name in the header's Qt::UserRole data.
void SetColumnHeader(QWidget* aobjForm, const QString& astrKey, const QString& astrText)
{
    // The last dot splits, so view names may contain dots; no dot or a leading dot does nothing.
    // "grid.Name" reads view "grid" and column "Name".
    const qsizetype lintDot = astrKey.lastIndexOf(QLatin1Char('.'));
    if (lintDot <= 0)
        return;
    auto* lobjView = aobjForm->findChild<QAbstractItemView*>(astrKey.left(lintDot));
    QAbstractItemModel* lobjModel = lobjView ? lobjView->model() : nullptr;
    if (!lobjModel)
        return;
    const QString lstrColumn = astrKey.mid(lintDot + 1);
    bool lblnIndex = false;
    // A column part that reads as an integer is always taken as an index, never as a name.
    int lintColumn = lstrColumn.toInt(&lblnIndex);
    if (!lblnIndex) {
        lintColumn = -1;
        // The first column whose Qt::UserRole header text equals the name is used.
        for (int c = 0; c < lobjModel->columnCount(); ++c) {
            if (lobjModel->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == lstrColumn) {
                lintColumn = c;
                break;
            }
        }
    }
    // An index outside the model, such as "grid.9" with three columns, or an unfound name is
    // skipped.
    if (lintColumn < 0 || lintColumn >= lobjModel->columnCount())
        return;
    // A table widget stores header texts only in header items, which a designed column may lack.
    auto* lobjTable = qobject_cast<QTableWidget*>(lobjView);
    if (lobjTable && !lobjTable->horizontalHeaderItem(lintColumn))
        lobjTable->setHorizontalHeaderItem(lintColumn, new QTableWidgetItem(astrText)); // owned by the table
    else
        lobjModel->setHeaderData(lintColumn, Qt::Horizontal, astrText, Qt::DisplayRole);
}

void ApplyUIEntry(QWidget* aobjForm, const QString& astrKey, const QString& astrText)
{
    // A direct objectName match takes precedence, so "grid.Name" reaches the column path only when
    // no object carries that exact name.
    QObject* lobjTarget = aobjForm->findChild<QObject*>(astrKey);
    if (!lobjTarget) {
        SetColumnHeader(aobjForm, astrKey, astrText);
        return;
    }
    // Tried before properties because a tab page's visible title lives in the tab bar.
    if (!SetTabPageText(lobjTarget, astrText))
        SetTextProperty(lobjTarget, astrText);
}

void ApplyUISection(QWidget* aobjForm, const TKVLFmxLang& aobjLang)
{
    // A form without a name would find the whole "UI" section.
    if (aobjForm->objectName().isEmpty())
        return;
    const TKVLDataObjectItem* lobjItem = nullptr;
    try {
        // Dots in the form's name split into further path levels; an invalid path means the form
        // is left untranslated.
        lobjItem = aobjLang.Find(QStringLiteral("UI.") + aobjForm->objectName(), QStringLiteral("."));
    } catch (const TKVLError&) {
        return;
    }
    // A plain value under the form's name gives no dictionary and nothing is applied.
    const TKVLDataObjectDictionary* lobjTexts = lobjItem ? lobjItem->AsDictionary() : nullptr;
    if (!lobjTexts)
        return;
    // dynamic_cast because the interface is no QObject; null when the form does not implement it.
    auto* lobjQuery = dynamic_cast<IKVLUITextQuery*>(aobjForm);
    for (int i = 0; i < lobjTexts->GetCount(); ++i) {
        const QString& lstrKey = lobjTexts->GetKey(i);
        QString lstrText = lobjTexts->GetValueFromIndex(i)->GetAsString();
        // The title bypasses QueryUIText.
        if (lstrKey == QLatin1String("@")) {
            aobjForm->setWindowTitle(lstrText);
            continue;
        }
        if (lstrKey.startsWith(QLatin1Char('#')))
            continue;
        if (lobjQuery)
            lstrText = lobjQuery->QueryUIText(lstrKey, lstrText);
        ApplyUIEntry(aobjForm, lstrKey, lstrText);
    }
}

void TranslateContextMenus(QWidget* aobjForm, const TKVLFmxLang& aobjLang)
{
    QHash<QString, QString> lobjLabels;
    for (const TStandardMenuLabel& lrecLabel : carrStandardMenuLabels) {
        // Built anew on each call; labels the language lacks are left out, so those items keep
        // Qt's text.
        const QString lstrLabel = aobjLang.LabelText(QString::fromLatin1(lrecLabel.mstrLabelKey));
        if (!lstrLabel.isEmpty())
            lobjLabels.insert(QString::fromLatin1(lrecLabel.mstrActionName), lstrLabel);
    }
    // Reusing the form's direct-child translator keeps repeated calls to one filter per edit;
    // FindDirectChildrenOnly avoids taking the translator of a nested form.
    auto* lobjTranslator =
        aobjForm->findChild<TKVLContextMenuTranslator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!lobjTranslator)
        lobjTranslator = new TKVLContextMenuTranslator(aobjForm); // owned by the form
    lobjTranslator->SetLabels(lobjLabels);
    // Line edits include those inside spin boxes and editable combo boxes, which own the menus.
    for (QLineEdit* lobjEdit : aobjForm->findChildren<QLineEdit*>())
        lobjTranslator->Watch(lobjEdit);
    for (QTextEdit* lobjEdit : aobjForm->findChildren<QTextEdit*>()) {
        lobjTranslator->Watch(lobjEdit);
        // Both the edit and its viewport are watched because the menu may be a child of either.
        lobjTranslator->Watch(lobjEdit->viewport());
    }
    for (QPlainTextEdit* lobjEdit : aobjForm->findChildren<QPlainTextEdit*>()) {
        lobjTranslator->Watch(lobjEdit);
        lobjTranslator->Watch(lobjEdit->viewport());
    }
}

void StyleLockCover(QWidget* aobjWidget)
{
    QPalette lobjPalette = aobjWidget->palette();
    lobjPalette.setColor(QPalette::Window, QColor::fromRgba(cintLockCoverFill));
    aobjWidget->setPalette(lobjPalette);
    // Without autoFillBackground the Window colour of the palette is not painted.
    aobjWidget->setAutoFillBackground(true);
}

void StyleLockText(QWidget* aobjWidget)
{
    QPalette lobjPalette = aobjWidget->palette();
    lobjPalette.setColor(QPalette::WindowText, QColor::fromRgba(cintLockTextColor));
    // Both roles are set so labels and edit-like controls show the same colour.
    lobjPalette.setColor(QPalette::Text, QColor::fromRgba(cintLockTextColor));
    aobjWidget->setPalette(lobjPalette);
    QFont lobjFont = aobjWidget->font();
    lobjFont.setPixelSize(cintLockTextPixelSize);
    aobjWidget->setFont(lobjFont);
}

void StyleLockControls(QWidget* aobjForm)
{
    for (QWidget* lobjWidget : aobjForm->findChildren<QWidget*>()) {
        const QString& lstrName = lobjWidget->objectName();
        // The prefix test ignores case, so "lockcover1" counts; names matching neither prefix are
        // left alone.
        if (lstrName.startsWith(QLatin1String("LockCover"), Qt::CaseInsensitive))
            StyleLockCover(lobjWidget);
        else if (lstrName.startsWith(QLatin1String("LockText"), Qt::CaseInsensitive))
            StyleLockText(lobjWidget);
    }
}

} // namespace

void TranslateForm(QWidget* aobjForm, const TKVLFmxLang& aobjLang)
{
    // A null form does nothing; a second call reapplies texts and reuses the menu translator.
    if (!aobjForm)
        return;
    ApplyUISection(aobjForm, aobjLang);
    TranslateContextMenus(aobjForm, aobjLang);
    StyleLockControls(aobjForm);
}

#include "lang.moc"
