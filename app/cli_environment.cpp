/*
 * Builds the context a study command runs in, and adds two helpers that print load problems as
 * warnings. The constructor works in a fixed order: folders, system parameters, user options,
 * language, the optional catalogue, and last the document host. Each step reads what the earlier
 * ones produced, and the host is given references to all of them. A language that cannot be used
 * throws TKVLError before the host exists. Both helpers write each notice as one "warning: " line,
 * flattened by CliOneLine.
 */
#include "app/cli_environment.h"

#include "app/cli_commands.h"

#include "app/startup.h"
#include "foundation/text_file.h"
#include "library/component_database.h"
#include "output/output_items.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

TStudyEnvironment::TStudyEnvironment(const QString& astrLanguage)
{
    const QString strExe = QCoreApplication::applicationFilePath();
    // Reading the study and the configuration creates no folder; a command writes only its output.
    mobjFolders = ProbeProgramFolders(strExe);
    // The built-in text is set first; a ".conf" file, when it is a file, replaces those items
    // before Parse, so Parse reads one source or the other.
    mobjSystemParameters.SetItemsText(SystemParametersText());
    if (QFileInfo(mobjFolders.mstrSysConfPath).isFile())
        mobjSystemParameters.SetItems(TextToLines(ReadTextFile(mobjFolders.mstrSysConfPath)));
    mobjSystemParameters.Parse();
    // User options are read against the parameters just parsed, so this call has to follow Parse.
    LoadUserOptions(mobjSystemParameters, mobjUserOptions, mobjFolders.mstrConfPath);

    mobjLang.SetFolder(mobjFolders.mstrLangFolder);
    mobjLang.SetDefaultLanguage(QStringLiteral("English"));
    QString strLanguage = astrLanguage;
    // An empty argument falls back to the saved "Language" option and the system locale. That path
    // throws only when it finds no resource at all. A named language throws when Exists rejects
    // it.
    if (strLanguage.isEmpty()) {
        strLanguage = ChooseStartupLanguage(
            mobjLang, mobjUserOptions.ReadAsString(QStringLiteral("Language")), QLocale::system());
        if (strLanguage.isEmpty())
            throw TKVLError(
                QStringLiteral("No language resource was found in \"%1\".").arg(mobjFolders.mstrLangFolder));
    } else if (!mobjLang.Exists(strLanguage)) {
        throw TKVLError(QStringLiteral("The language \"%1\" has no resource in \"%2\".")
                            .arg(strLanguage, mobjFolders.mstrLangFolder));
    }
    // The catalogue below is opened in mobjLang.Language(), so the language must be set before it.
    mobjLang.SetLanguage(strLanguage);

    // Without the catalogue a study still draws from its own data; only update checks need it.
    if (QFileInfo(mobjFolders.mstrDBPath).isFile())
        mobjDatabase = std::make_unique<TApplicationDataModule>(mobjFolders.mstrDBPath, mobjLang.Language());
    // mobjDatabase may still be null here. mobjHost is declared after it, so the host is destroyed
    // first and never outlives the pointer it holds.
    mobjHost = std::make_unique<TTSNDocumentHost>(mobjSystemParameters, mobjUserOptions, mobjLang,
                                                  mobjDatabase.get());
}

// Defined here, where TApplicationDataModule is a complete type, because the header only
// forward-declares it and unique_ptr needs the full type to delete it.
TStudyEnvironment::~TStudyEnvironment() = default;

void LeaveOutUnreadableItems(TStudyEnvironment& aobjEnvironment, TKVLDataObject& aobjDocument, bool ablnReportRows,
                             QTextStream& aobjErr)
{
    TKVLDataObjectArray* objComponents = aobjDocument.Data()->GetArray(QStringLiteral("Components"));
    // A study without a "Components" array has nothing to hide and prints nothing.
    if (objComponents == nullptr)
        return;
    const QString strNotice = UnreadableItemsNotice(HideUnreadableItems(
        aobjEnvironment.Host(), *objComponents, &aobjEnvironment.UserOptions(), ablnReportRows));
    // An empty notice means nothing was left out, so no line is written.
    if (!strNotice.isEmpty())
        aobjErr << "warning: " << CliOneLine(strNotice) << "\n";
}

void PrintNotices(const QStringList& aarrNotices, QTextStream& aobjErr)
{
    for (const QString& strNotice : aarrNotices)
        aobjErr << "warning: " << CliOneLine(strNotice) << "\n";
}
