// The catalogue commands of tessarine-cli: what the database holds and what
// the component browser would list for given filters, as plain text.

#include "app/cli_commands.h"

#include "app/folders.h"
#include "foundation/lang.h"
#include "library/component_database.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace {

// The options every catalogue command accepts, and the arguments left over.
struct TCatalogueOptions
{
    // Empty until the caller fills in the program folders' database path.
    QString mstrDatabasePath;
    // Passed both to the database and to the label resource; English unless --lang gives another.
    QString mstrLanguage = QStringLiteral("English");
    // Every argument that is not --db or --lang, in order. For catalogue these are the subcommand,
    // then its own arguments.
    QStringList marrArgs;
};

// The commands only read: they must not create the configuration folder the program would.
TProgramFolders ProgramFolders()
{
    return ProbeProgramFolders(QCoreApplication::applicationFilePath());
}

// Takes "--db PATH" and "--lang NAME" out of the arguments. False (with a
// message) when one of them lacks its value.
bool TakeCommonOptions(const QStringList& aarrArgs, TCatalogueOptions& aobjOptions, TCliStreams& aobjStreams)
{
    // The two options may stand anywhere, and a later one overrides an earlier one. Example: "list
    // Breakers --db x.db --model A" leaves marrArgs "list", "Breakers", "--model", "A" and the
    // path x.db.
    for (qsizetype i = 0; i < aarrArgs.size(); ++i) {
        const QString& lstrArg = aarrArgs[i];
        if (lstrArg == QLatin1String("--db") || lstrArg == QLatin1String("--lang")) {
            // An empty string after the option counts as a missing value, the same as none at all.
            if (i + 1 >= aarrArgs.size() || aarrArgs[i + 1].isEmpty()) {
                aobjStreams.mobjErr << "tessarine-cli: " << lstrArg << " needs a value.\n";
                return false;
            }
            (lstrArg == QLatin1String("--db") ? aobjOptions.mstrDatabasePath : aobjOptions.mstrLanguage) =
                aarrArgs[++i];
        } else {
            aobjOptions.marrArgs.append(lstrArg);
        }
    }
    return true;
}

// The version row's fields, in the order GetDatabaseInfo fills them.
struct TDatabaseVersion
{
    double mdblFormatNo = -1;
    QString mstrVersion;
    QString mstrRevision;
    QString mstrRegion;
    QString mstrCaption;
    QString mstrCreated;
};

void ReportMissing(const QString& astrPath, TCliStreams& aobjStreams)
{
    aobjStreams.mobjErr << "tessarine-cli: the component database \"" << astrPath << "\" does not exist.\n";
}

void ReportRefused(const QString& astrPath, const TDatabaseVersion& aobjVersion, TCliStreams& aobjStreams)
{
    aobjStreams.mobjErr << "tessarine-cli: the component database \"" << astrPath << "\" has format "
                        << aobjVersion.mdblFormatNo << " and version \"" << aobjVersion.mstrVersion
                        << "\"; this program needs format " << TApplicationDataModule::RequiredFormatNo
                        << " and a version not before \"" << TApplicationDataModule::MinimumVersion
                        << "\".\n";
}

TDatabaseVersion ReadVersion(const TApplicationDataModule& aobjDatabase)
{
    TDatabaseVersion lobjVersion;
    aobjDatabase.GetDatabaseInfo(lobjVersion.mdblFormatNo, lobjVersion.mstrVersion, lobjVersion.mstrRevision,
                                 lobjVersion.mstrRegion, lobjVersion.mstrCaption, lobjVersion.mstrCreated);
    return lobjVersion;
}

bool IsSupported(const TDatabaseVersion& aobjVersion)
{
    return TApplicationDataModule::IsSupportedVersion(aobjVersion.mdblFormatNo, aobjVersion.mstrVersion);
}

// The version row of a database the program would accept; otherwise
// nothing, after saying why (missing, or a refused format or version).
std::optional<TDatabaseVersion> CheckedVersion(const TApplicationDataModule& aobjDatabase,
                                               TCliStreams& aobjStreams)
{
    // Checked before the version row is read, so a missing file is reported by its path alone.
    if (!QFileInfo(aobjDatabase.DatabasePath()).isFile()) {
        ReportMissing(aobjDatabase.DatabasePath(), aobjStreams);
        return std::nullopt;
    }
    const TDatabaseVersion lobjVersion = ReadVersion(aobjDatabase);
    if (!IsSupported(lobjVersion)) {
        ReportRefused(aobjDatabase.DatabasePath(), lobjVersion, aobjStreams);
        return std::nullopt;
    }
    return lobjVersion;
}

// The language resource, when there is one for the language (for the labels
// the browser shows); LocalText itself needs only the name.
std::unique_ptr<TKVLFmxLang> LoadLanguage(const QString& astrFolder, const QString& astrLanguage)
{
    auto lobjLang = std::make_unique<TKVLFmxLang>();
    lobjLang->SetFolder(astrFolder);
    lobjLang->SetDefaultLanguage(QStringLiteral("English"));
    // Tries the requested language, then English. A candidate without a resource, or whose
    // resource throws a TKVLError, is passed over. When neither loads, the result is null and
    // LabelOr falls back to defaults.
    for (const QString& lstrCandidate : {astrLanguage, QStringLiteral("English")}) {
        if (lobjLang->Exists(lstrCandidate)) {
            try {
                lobjLang->SetLanguage(lstrCandidate);
                return lobjLang;
            } catch (const TKVLError&) {
                // A broken resource only costs the labels.
            }
        }
    }
    return nullptr;
}

QString LabelOr(const TKVLFmxLang* aobjLang, const QString& astrKey, const QString& astrDefault)
{
    // No resource or an empty label gives the default. Example: key "Any" with no resource yields
    // "(Any)".
    const QString lstrLabel = aobjLang ? aobjLang->LabelText(astrKey) : QString();
    return lstrLabel.isEmpty() ? astrDefault : lstrLabel;
}

const char* const cstrCatalogueUsage =
    "Usage: tessarine-cli catalogue categories [--db PATH] [--lang NAME]\n"
    "       tessarine-cli catalogue manufacturers CATEGORY [--db PATH] [--lang NAME]\n"
    "       tessarine-cli catalogue frames CATEGORY [--db PATH]\n"
    "       tessarine-cli catalogue list CATEGORY [--model TEXT] [--frame A] [--maker NAME]\n"
    "                     [--discontinued] [--sort model|frame] [--db PATH] [--lang NAME]\n";

int Usage(TCliStreams& aobjStreams, const QString& astrMessage)
{
    aobjStreams.mobjErr << "tessarine-cli: " << astrMessage << "\n" << cstrCatalogueUsage;
    // The message and the whole catalogue usage go to stderr, and the exit code is 2.
    return cintCliUsage;
}

int ListComponents(const TApplicationDataModule& aobjDatabase, const QStringList& aarrArgs,
                   TCliStreams& aobjStreams)
{
    QString lstrModel, lstrFrame, lstrMaker;
    bool lblnDiscontinued = false;
    TComponentsSortOrder lenmSort = tsqSortOrder_ModelNo;
    // Starts at 1 because aarrArgs[0] is the category. Each option but --discontinued takes the
    // next argument as its value, whatever it looks like. Example: "--model --frame 100" sets the
    // model to "--frame", then "100" has no value after it and ends in a usage error.
    for (qsizetype i = 1; i < aarrArgs.size(); ++i) {
        const QString& lstrArg = aarrArgs[i];
        if (lstrArg == QLatin1String("--discontinued")) {
            lblnDiscontinued = true;
            continue;
        }
        if (i + 1 >= aarrArgs.size()) {
            return Usage(aobjStreams,
                         QStringLiteral("unknown option or missing value: \"%1\".").arg(lstrArg));
        }
        const QString& lstrValue = aarrArgs[++i];
        if (lstrArg == QLatin1String("--model")) {
            lstrModel = lstrValue;
        } else if (lstrArg == QLatin1String("--frame")) {
            lstrFrame = lstrValue;
        } else if (lstrArg == QLatin1String("--maker")) {
            lstrMaker = lstrValue;
        } else if (lstrArg == QLatin1String("--sort") && (lstrValue == "model" || lstrValue == "frame")) {
            lenmSort = lstrValue == "frame" ? tsqSortOrder_Frame : tsqSortOrder_ModelNo;
        } else {
            return Usage(aobjStreams, QStringLiteral("unknown option \"%1 %2\".").arg(lstrArg, lstrValue));
        }
    }
    std::vector<TTSNComponentListItem> larrItems;
    // Filters not given stay empty strings.
    aobjDatabase.QueryComponents(larrItems, aarrArgs[0], lstrModel, lstrFrame, lstrMaker, lblnDiscontinued,
                                 lenmSort);
    for (const TTSNComponentListItem& lobjItem : larrItems) {
        // One tab-separated line per item: its text, model number and ID.
        aobjStreams.mobjOut << lobjItem.mstrText << '\t' << lobjItem.mstrModelNo << '\t' << lobjItem.mintID
                            << '\n';
    }
    return cintCliOk;
}

int RunCatalogue(const TCatalogueOptions& aobjOptions, const TProgramFolders& aobjFolders,
                 TCliStreams& aobjStreams)
{
    const QStringList& larrArgs = aobjOptions.marrArgs;
    if (larrArgs.isEmpty()) {
        return Usage(aobjStreams, QStringLiteral("catalogue needs a subcommand."));
    }
    if (larrArgs[0] == QLatin1String("--help") || larrArgs[0] == QLatin1String("-h")) {
        aobjStreams.mobjOut << cstrCatalogueUsage;
        return cintCliOk;
    }
    const QString lstrCommand = larrArgs[0];
    const QStringList larrRest = larrArgs.mid(1);
    // Every subcommand but categories takes a CATEGORY first.
    const bool lblnNeedsCategory = lstrCommand != QLatin1String("categories");
    if (lstrCommand != "categories" && lstrCommand != "manufacturers" && lstrCommand != "frames" &&
        lstrCommand != "list") {
        return Usage(aobjStreams, QStringLiteral("unknown catalogue subcommand \"%1\".").arg(lstrCommand));
    }
    // A category may not start with '-'. Example: "manufacturers --x" asks for a CATEGORY, and
    // "categories foo" is refused. The --db and --lang options are already gone, so "categories
    // --db x" passes.
    if (lblnNeedsCategory ? larrRest.isEmpty() || larrRest[0].startsWith(u'-') : !larrRest.isEmpty()) {
        return Usage(aobjStreams, lblnNeedsCategory
                                      ? QStringLiteral("catalogue %1 needs a CATEGORY.").arg(lstrCommand)
                                      : QStringLiteral("catalogue categories takes no arguments."));
    }
    // Only list takes arguments after the category; ListComponents checks those.
    if (lstrCommand != "list" && larrRest.size() > 1) {
        return Usage(aobjStreams, QStringLiteral("unexpected argument \"%1\".").arg(larrRest[1]));
    }

    // Every command-line check above comes first, so a wrong command line is reported before the
    // database is opened.
    const TApplicationDataModule lobjDatabase(aobjOptions.mstrDatabasePath, aobjOptions.mstrLanguage);
    if (!CheckedVersion(lobjDatabase, aobjStreams)) {
        return cintCliFailed;
    }
    const auto lobjLang = LoadLanguage(aobjFolders.mstrLangFolder, aobjOptions.mstrLanguage);
    QStringList larrLines;
    if (lstrCommand == "categories") {
        lobjDatabase.QueryCategories(larrLines);
        for (QString& lstrCategory : larrLines) {
            // Each line becomes "name<TAB>label". The label is empty when there is no resource or
            // no "DeviceCategory.<name>" entry.
            lstrCategory +=
                u'\t' + LabelOr(lobjLang.get(), QStringLiteral("DeviceCategory.") + lstrCategory, {});
        }
    } else if (lstrCommand == "manufacturers") {
        // The browser's Any label, or "(Any)" when there is none, goes to the query along with the
        // category.
        lobjDatabase.QueryManufacturers(
            larrLines, larrRest[0], LabelOr(lobjLang.get(), QStringLiteral("Any"), QStringLiteral("(Any)")));
    } else if (lstrCommand == "frames") {
        lobjDatabase.QueryFrameCurrents(larrLines, larrRest[0]);
    } else {
        // list writes its own lines and returns its own exit code.
        return ListComponents(lobjDatabase, larrRest, aobjStreams);
    }
    for (const QString& lstrLine : larrLines) {
        aobjStreams.mobjOut << lstrLine << '\n';
    }
    return cintCliOk;
}

} // namespace

int CliInfo(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    TCatalogueOptions lobjOptions;
    if (!TakeCommonOptions(aarrArgs, lobjOptions, aobjStreams)) {
        return cintCliUsage;
    }
    // info takes no positional argument; only --db and --lang.
    if (!lobjOptions.marrArgs.isEmpty()) {
        aobjStreams.mobjErr << "tessarine-cli: unexpected argument \"" << lobjOptions.marrArgs[0]
                            << "\".\nUsage: tessarine-cli info [--db PATH] [--lang NAME]\n";
        return cintCliUsage;
    }
    try {
        const TProgramFolders lobjFolders = ProgramFolders();
        if (lobjOptions.mstrDatabasePath.isEmpty()) {
            lobjOptions.mstrDatabasePath = lobjFolders.mstrDBPath;
        }
        const TApplicationDataModule lobjDatabase(lobjOptions.mstrDatabasePath, lobjOptions.mstrLanguage);
        int lintResult = cintCliOk;
        // A missing database still lets the folder layout below be printed, with exit code 1.
        if (!QFileInfo(lobjDatabase.DatabasePath()).isFile()) {
            ReportMissing(lobjDatabase.DatabasePath(), aobjStreams);
            lintResult = cintCliFailed;
        } else {
            // Shown also for a refused database: that is when one wants to see it.
            const TDatabaseVersion lobjVersion = ReadVersion(lobjDatabase);
            aobjStreams.mobjOut << "Database: " << lobjDatabase.DatabasePath() << '\n'
                                << "Format: " << lobjVersion.mdblFormatNo << '\n'
                                << "Version: " << lobjVersion.mstrVersion << '\n'
                                << "Revision: " << lobjVersion.mstrRevision << '\n'
                                << "Caption: "
                                << TApplicationDataModule::LocalText(lobjVersion.mstrCaption,
                                                                     lobjOptions.mstrLanguage, QString())
                                << '\n'
                                << "Created: " << lobjVersion.mstrCreated << '\n';
            // The version is printed before the refusal goes to stderr. The exit code is 1, and
            // the layout is still printed.
            if (!IsSupported(lobjVersion)) {
                ReportRefused(lobjDatabase.DatabasePath(), lobjVersion, aobjStreams);
                lintResult = cintCliFailed;
            }
        }
        QString lstrLayout = FolderLayoutText(lobjFolders);
        // The streams pass text through unchanged, so the layout's CR LF line ends would otherwise
        // reach the output as they are.
        lstrLayout.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        aobjStreams.mobjOut << '\n' << lstrLayout;
        return lintResult;
    } catch (const TKVLError& e) {
        aobjStreams.mobjErr << "tessarine-cli: " << CliOneLine(e.Message()) << '\n';
        return cintCliFailed;
    }
}

int CliCatalogue(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    TCatalogueOptions lobjOptions;
    // The common options are taken before the subcommand is looked at. So "catalogue --help"
    // reaches RunCatalogue's own help, while "catalogue --help --db" fails first for the missing
    // value.
    if (!TakeCommonOptions(aarrArgs, lobjOptions, aobjStreams)) {
        return cintCliUsage;
    }
    try {
        const TProgramFolders lobjFolders = ProgramFolders();
        if (lobjOptions.mstrDatabasePath.isEmpty()) {
            lobjOptions.mstrDatabasePath = lobjFolders.mstrDBPath;
        }
        // The folder probe supplies the default database path and the language folder for the
        // labels.
        return RunCatalogue(lobjOptions, lobjFolders, aobjStreams);
    } catch (const TKVLError& e) {
        aobjStreams.mobjErr << "tessarine-cli: " << CliOneLine(e.Message()) << '\n';
        return cintCliFailed;
    }
}
