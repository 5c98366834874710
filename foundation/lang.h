#pragma once

// The language manager: loads one language resource file, answers text lookups by key, reads and
// writes locale texts (one text in several languages) and tells its owner when the language changes.
// Also the helpers that depend on it: the start-up language choice from the system locale and the
// translation of a form by the objectNames of its controls.

#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLocale;
class QWidget;

// Loading a language resource failed: "Language resource file is not found." or
// "Invalid language resource text.".
class TKVLLangError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// A data object holder whose data is the current language resource. The resource file of a language
// is <Folder>/<language>/<language>.lang with the sections "Languages", "UI", "Label" and "Message".
class TKVLFmxLang : public QObject, public TKVLDataObject
{
    Q_OBJECT
public:
    explicit TKVLFmxLang(QObject* AOwner = nullptr);
    ~TKVLFmxLang() override;

    const QString& Folder() const { return mstrFolder; }
    void SetFolder(const QString& astrFolder) { mstrFolder = astrFolder; }
    const QString& DefaultLanguage() const { return mstrDefaultLanguage; }
    void SetDefaultLanguage(const QString& astrLanguage) { mstrDefaultLanguage = astrLanguage; }
    const QString& Language() const { return mstrLanguage; }
    // A new name is stored and its file loaded (an empty name unloads), then changed() is emitted.
    // The name already set does nothing at all. A failed load raises TKVLLangError, keeps the new
    // name, leaves the resource empty and emits nothing.
    void SetLanguage(const QString& astrLanguage);
    // "name=display name" lines of the "Languages" section: the languages offered to the user.
    const QStringList& List() const { return mobjList; }

    // For owners that fill the manager before using it: without a folder the designed text (Items)
    // is parsed; with a folder and a language that language's file is loaded. Emits nothing.
    void Loaded();
    // Whether Folder and the name are set and the language's resource file exists.
    bool Exists(const QString& astrLanguage) const;
    // The resource file of a language, or an empty text when the name cannot name a folder.
    QString ResourcePath(const QString& astrLanguage) const;

    // Maps an operating-system language id (primary and sub-language numbers) to a locale code, a
    // language name and a second language. False only for an unknown primary language.
    static bool LangIDToLanguage(int aintPriLangID, int aintSubLangID, QString& astrPriLang,
                                 QString& astrSubLang, QString& astr2ndLang);

    // Lookups; a missing key gives "" and never fails. FindText reads the path
    // <type><delimiter><id>, so an id may itself be a path; the backslash delimiter serves ids whose
    // parts contain dots. The Format variants substitute the arguments printf-style (%s, %d, %f ...,
    // never the locale's separators); a directive without a matching argument is a TKVLConvertError.
    QString FindText(const QString& astrLangResType, const QString& astrLangResID,
                     const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString FormatFindText(const QString& astrLangResType, const QString& astrLangResID,
                           const QVariantList& aarrArguments,
                           const QString& astrPathDelimiter = QStringLiteral(".")) const;
    // One-level lookup of the entry named astrLangResID in the section, without path rules.
    QString GetText(const QString& astrLangResType, const QString& astrLangResID) const;
    QString FormatText(const QString& astrLangResType, const QString& astrLangResID,
                       const QVariantList& aarrArguments) const;
    QString UIText(const QString& astrLangResID,
                   const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString UIFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                     const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString LabelText(const QString& astrLangResID,
                      const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString LabelFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                        const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString MessageText(const QString& astrLangResID,
                        const QString& astrPathDelimiter = QStringLiteral(".")) const;
    QString MessageFormat(const QString& astrLangResID, const QVariantList& aarrArguments,
                          const QString& astrPathDelimiter = QStringLiteral(".")) const;

    // Locale texts: tab-separated entries, each language=`text` (backquotes doubled inside), or a
    // quoted language-neutral text as the first entry. Without a match the first entry stands in
    // unless ablnMustLang is set.
    QString LocaleText(const QString& astrMultiLangText, bool ablnMustLang = false) const;
    QString GetLocaleText(const QString& astrMultiLangText, bool ablnMustLang = false) const;
    static QString LocaleText(const QString& astrMultiLangText, const QString& astrLang,
                              bool ablnMustLang = false);
    static QString GetLocaleText(const QString& astrMultiLangText, const QString& astrLang,
                                 bool ablnMustLang = false);
    // Without these a string literal as language would silently bind to the bool overloads.
    static QString LocaleText(const QString& astrMultiLangText, const char* astrLang,
                              bool ablnMustLang = false)
    {
        return GetLocaleText(astrMultiLangText, QString::fromUtf8(astrLang), ablnMustLang);
    }
    static QString GetLocaleText(const QString& astrMultiLangText, const char* astrLang,
                                 bool ablnMustLang = false)
    {
        return GetLocaleText(astrMultiLangText, QString::fromUtf8(astrLang), ablnMustLang);
    }
    // The locale text with the entry of the current (or given) language set to astrText.
    QString SetLocaleText(const QString& astrMultiLangText, const QString& astrText) const;
    static QString SetLocaleText(const QString& astrMultiLangText, const QString& astrLang,
                                 const QString& astrText);

signals:
    // The language changed (the OnChanged notification); emitted after the new file is loaded.
    void changed();

private:
    void LoadLanguage(const QString& astrLanguage);
    void Unload();

    QString mstrFolder;
    QString mstrDefaultLanguage;
    QString mstrLanguage;
    QStringList mobjList;
};

// The primary and sub-language numbers the operating-system language table uses for a locale
// (Japanese 17; English 9 with US 1, UK 2, Ireland 6 ...; Chinese 4 with Traditional 1, Simplified 2;
// Portuguese 22 with Brazil 1, Portugal 2). Languages outside the table give primary 0.
void LocaleToLangID(const QLocale& aobjLocale, int& aintPriLangID, int& aintSubLangID);

// The language to load at start-up: the user option when set; otherwise the first of the locale's
// code, language name and second language, and "English", whose resource exists; "" when none does.
QString ChooseStartupLanguage(const TKVLFmxLang& aobjLang, const QString& astrUserLanguage,
                              const QLocale& aobjLocale);

// Implemented by forms that adjust texts while they are translated (for example to insert a unit).
class IKVLUITextQuery
{
public:
    virtual ~IKVLUITextQuery() = default;
    virtual QString QueryUIText(const QString& astrName, const QString& astrText) = 0;
};

// Translates a form from the dictionary "UI.<objectName of the form>":
// - "@" sets the window title; keys starting with "#" are skipped;
// - any other key names a descendant QObject by objectName and sets its text: "text" (buttons,
//   labels, actions, line edits), "title" (group boxes, menus), the tab text of a QTabWidget page,
//   or the plain text of a text edit. Unknown names and objects without a text are skipped.
// - Column headers: the key "<view>.<column>" where <view> names a QTableWidget, QTreeWidget or
//   any item view with a model, and <column> is a 0-based column index or the name stored in the
//   header's Qt::UserRole data.
// When the form implements IKVLUITextQuery, QueryUIText may rewrite each text first.
// Then the standard context menus of line edits (also inside spin boxes and editable combo boxes)
// and text edits get the labels "ContextMenu.Undo" ... "ContextMenu.SelectAll", and controls named
// "LockCover..." / "LockText..." (any case) get the look of the covers over switched-off settings.
void TranslateForm(QWidget* aobjForm, const TKVLFmxLang& aobjLang);
