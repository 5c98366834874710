/*
 * Compiles a catalogue folder of text sources into one SQLite database. Run first reads
 * catalogue.conf for the version fields and the manufacturer list, then compiles every *.cat file
 * under "sources" in sorted path order. Each model in a file is merged with that file's Defaults
 * and checked column by column into a TRow. Its category, manufacturer and model number must be
 * unique, and it gets a data dictionary from an optional named generator plus literal "Data"
 * entries. All rows stay in memory until the end, when they go into a temporary file that is
 * renamed over the output only after its transaction commits. A fault in any source throws
 * TCatalogueSourceError with the file and the line that the source locator finds.
 */
#include "catalogue/compiler/catalogue_compiler.h"

#include "catalogue/compiler/acb_trip_unit_generator.h"
#include "catalogue/compiler/acb_huv_generator.h"
#include "catalogue/compiler/control_unit_generator.h"
#include "catalogue/compiler/fuse_generator.h"
#include "catalogue/compiler/motor_starter_generator.h"
#include "catalogue/compiler/motor_relay_generator.h"
#include "catalogue/compiler/overcurrent_relay_generator.h"
#include "catalogue/compiler/solid_state_mccb_generator.h"
#include "catalogue/compiler/source_locator.h"
#include "catalogue/compiler/thermal_magnetic_generator.h"
#include "catalogue/compiler/yd40k_generator.h"
#include "foundation/data_object.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QVariant>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// The only accepted Category values; CheckIdentity refuses any other text and lists these, in this
// order, in its message.
const QStringList cobjCategories = {QStringLiteral("OCR"),  QStringLiteral("VCB"), QStringLiteral("MVPF"),
                                    QStringLiteral("LVPF"), QStringLiteral("ACB"), QStringLiteral("MCCB"),
                                    QStringLiteral("ELCB"), QStringLiteral("MCB"), QStringLiteral("OLR"),
                                    QStringLiteral("MMS"),  QStringLiteral("CMC"), QStringLiteral("T"),
                                    QStringLiteral("TOOLS")};

// Chooses how ColumnValue checks a source value and what it stores: Flag and Integer become
// qint64, and every other kind becomes text.
enum class TColumnKind
{
    Text,         // plain text
    LocaleText,   // a text or a dictionary language -> text
    Flag,         // true/false or 0/1
    Integer,      // a whole number >= 0
    Frames,       // a number or an array of numbers, stored as "|a|b|"
    ModelList,    // a text or an array of model numbers, stored joined by "|"
    Manufacturer, // a key of the manufacturer list
};

// The M_Components columns in table order. A source names them without the
// "F_" prefix; the data keys are the names the component classes read.
struct TColumn
{
    // The key as written in a model or in "Defaults", and the key that Lookup searches for.
    const char* mstrKey;
    // The M_Components column name, also used as the named SQL parameter in WriteDatabase.
    const char* mstrColumn;
    // The key in the row's data dictionary; it matches mstrKey except for Region, which is stored
    // as "Area".
    const char* mstrDataKey;
    TColumnKind menmKind;
};

// The order matters: WriteDatabase binds marrValues[i] to carrColumns[i], and CheckIdentity reads
// index 0 as Category, 3 as Manufacturer and 4 as ModelNo. Moving or inserting an entry before
// ModelNo breaks those indexes.
constexpr TColumn carrColumns[] = {
    {"Category", "F_Category", "Category", TColumnKind::Text},
    {"SubCategory", "F_SubCategory", "SubCategory", TColumnKind::Text},
    {"Symbol", "F_Symbol", "Symbol", TColumnKind::Text},
    {"Manufacturer", "F_Manufacturer", "Manufacturer", TColumnKind::Manufacturer},
    {"ModelNo", "F_ModelNo", "ModelNo", TColumnKind::Text},
    {"ModelType", "F_ModelType", "ModelType", TColumnKind::LocaleText},
    {"ModelName", "F_ModelName", "ModelName", TColumnKind::LocaleText},
    {"Specification", "F_Specification", "Specification", TColumnKind::LocaleText},
    {"Characteristics", "F_Characteristics", "Characteristics", TColumnKind::LocaleText},
    {"FrameCurrent", "F_FrameCurrent", "FrameCurrent", TColumnKind::Frames},
    {"RatedCurrent", "F_RatedCurrent", "RatedCurrent", TColumnKind::Text},
    {"Discontinued", "F_Discontinued", "Discontinued", TColumnKind::Flag},
    {"Region", "F_Region", "Area", TColumnKind::Text},
    {"Comment", "F_Comment", "Comment", TColumnKind::Text},
    {"Revision", "F_Revision", "Revision", TColumnKind::Integer},
    {"Create", "F_Create", "Create", TColumnKind::Text},
    {"Deprecated", "F_Deprecated", "Deprecated", TColumnKind::Flag},
    {"ReplacedTo", "F_ReplacedTo", "ReplacedTo", TColumnKind::ModelList},
    {"Notification", "F_Notification", "Notification", TColumnKind::LocaleText},
};

// Row keys that are not columns.
const QStringList cobjRowExtras = {QStringLiteral("Data"), QStringLiteral("Generator"),
                                   QStringLiteral("Parameters")};

// One parsed source file with the line numbers of its values.
struct TSource
{
    // The file path used in every error report and in each row's "file:line" place.
    QString mstrPath;
    TKVLDataObject mobjDocument;
    // Built from the same decoded text that the document parses, so paths and parse indexes map to
    // the lines the author sees.
    std::unique_ptr<TSourceLocator> mobjLocator;

    // Turns a value path such as "Models[2].ModelNo" into a line through the locator and throws.
    // Because it is noreturn, callers can go on to use a pointer right after a failed null check.
    [[noreturn]] void Fail(const QString& astrPath, const QString& astrReason) const
    {
        throw TCatalogueSourceError(mstrPath, mobjLocator->LineOf(astrPath), astrReason);
    }
};

// One compiled row, ready for the INSERT.
struct TRow
{
    std::vector<QVariant> marrValues; // in carrColumns order
    // The row's data dictionary as UTF-8 text, passed through TSNDeflate, and bound to F_Data as a
    // blob.
    QByteArray mbytData;
    // Built from the source path and the model's line, and quoted when a later model repeats the
    // same identity.
    QString mstrPlace; // "file:line" of the model, for duplicate reports
};

QString ReadSourceText(const QString& astrPath)
{
    QFile lobjFile(astrPath);
    if (!lobjFile.open(QIODevice::ReadOnly)) {
        throw TCatalogueSourceError(astrPath, 1,
                                    QStringLiteral("cannot be read: %1").arg(lobjFile.errorString()));
    }
    QByteArray lbytData = lobjFile.readAll();
    // A UTF-8 byte order mark is dropped so that it does not become the first character of the
    // parsed text.
    if (lbytData.startsWith("\xEF\xBB\xBF")) {
        lbytData.remove(0, 3);
    }
    // A stateless decoder decodes the whole buffer at once, and hasError then tells whether any
    // byte sequence was invalid.
    QStringDecoder lobjDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString lstrText = lobjDecoder.decode(lbytData);
    if (lobjDecoder.hasError()) {
        // Find the line of the first bad byte sequence for the report.
        const QList<QByteArray> larrLines = lbytData.split('\n');
        for (qsizetype i = 0; i < larrLines.size(); ++i) {
            QStringDecoder lobjLineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString lstrLine = lobjLineDecoder.decode(larrLines[i]);
            if (lobjLineDecoder.hasError()) {
                throw TCatalogueSourceError(astrPath, int(i + 1), QStringLiteral("not UTF-8 text"));
            }
        }
        // Used when no single line reports the error.
        throw TCatalogueSourceError(astrPath, 1, QStringLiteral("not UTF-8 text"));
    }
    return lstrText;
}

// Reads, decodes and parses one source; the locator is attached first so that a parse error can
// already be mapped to a line.
std::unique_ptr<TSource> LoadSource(const QString& astrPath)
{
    auto lobjSource = std::make_unique<TSource>();
    lobjSource->mstrPath = astrPath;
    const QString lstrText = ReadSourceText(astrPath);
    lobjSource->mobjLocator = std::make_unique<TSourceLocator>(lstrText);
    try {
        lobjSource->mobjDocument.Parse(lstrText);
    } catch (const TKVLParseError& e) {
        static const QRegularExpression cobjIndex(QStringLiteral("index: (\\d+)"));
        const auto lobjMatch = cobjIndex.match(e.Message());
        const int lintLine = lobjMatch.hasMatch()
                                 ? lobjSource->mobjLocator->LineOfIndex(lobjMatch.captured(1).toLongLong())
                                 : 1;
        throw TCatalogueSourceError(astrPath, lintLine, e.Message());
    }
    return lobjSource;
}

// Wraps a text in backticks and doubles any backtick inside, so a`b becomes `a``b`.
QString QuoteLocale(const QString& astrText)
{
    QString lstrText = astrText;
    lstrText.replace(u'`', QStringLiteral("``"));
    return u'`' + lstrText + u'`';
}

// A locale text from its source form: a plain text becomes one
// language-neutral entry that every language shows; a dictionary gives one
// entry per language in its order. An empty text stays empty.
QString LocaleTextOf(const TSource& aobjSource, const QString& astrPath, const TKVLDataObjectItem& aobjValue)
{
    // A plain text such as Breaker becomes `Breaker`, but an empty text stays empty rather than
    // becoming ``.
    if (aobjValue.IsString()) {
        const QString lstrText = aobjValue.GetAsString();
        return lstrText.isEmpty() ? QString() : QuoteLocale(lstrText);
    }
    const TKVLDataObjectDictionary* lobjLanguages = aobjValue.AsDictionary();
    // A number, an array, or a dictionary with no entries is refused.
    if (!lobjLanguages || lobjLanguages->GetCount() == 0) {
        aobjSource.Fail(astrPath,
                        QStringLiteral("must be a text or a dictionary of language names and texts"));
    }
    // Example: {en: "A", de: "B"} becomes en=`A`, a tab, then de=`B`; an empty language text still
    // becomes `` here.
    QStringList larrEntries;
    for (int i = 0; i < lobjLanguages->GetCount(); ++i) {
        const QString lstrLanguage = lobjLanguages->GetKey(i);
        const TKVLDataObjectItem* lobjText = lobjLanguages->GetValueFromIndex(i);
        const QString lstrPath = astrPath + u'.' + lstrLanguage;
        // A language name starts with a letter, followed by letters, digits or underscores.
        static const QRegularExpression cobjLanguageName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        if (!cobjLanguageName.match(lstrLanguage).hasMatch()) {
            aobjSource.Fail(lstrPath, QStringLiteral("\"%1\" is not a language name").arg(lstrLanguage));
        }
        if (!lobjText->IsString()) {
            aobjSource.Fail(lstrPath, QStringLiteral("the text for %1 must be a text").arg(lstrLanguage));
        }
        larrEntries.append(lstrLanguage + u'=' + QuoteLocale(lobjText->GetAsString()));
    }
    return larrEntries.join(u'\t');
}

// Refuses non-text values and any tab, carriage return or line feed; an empty text is accepted.
QString RequireText(const TSource& aobjSource, const QString& astrPath, const TKVLDataObjectItem& aobjValue)
{
    if (!aobjValue.IsString()) {
        aobjSource.Fail(astrPath, QStringLiteral("must be a text"));
    }
    const QString lstrText = aobjValue.GetAsString();
    if (lstrText.contains(u'\t') || lstrText.contains(u'\r') || lstrText.contains(u'\n')) {
        aobjSource.Fail(astrPath, QStringLiteral("must not hold tabs or line breaks"));
    }
    return lstrText;
}

// Accepts a number or a boolean, with true counting as 1 and false as 0, and returns it as qint64.
qint64 RequireWholeNumber(const TSource& aobjSource, const QString& astrPath,
                          const TKVLDataObjectItem& aobjValue, qint64 aintMax)
{
    const double ldblValue =
        aobjValue.IsBoolean() ? (aobjValue.GetAsBoolean() ? 1 : 0) : aobjValue.GetAsFloat();
    // The type test comes first, so a non-numeric value fails whatever its value is. NaN fails the
    // floor test because NaN equals nothing, and infinity fails the maximum. Examples: 2.5 fails,
    // -1 fails, and 2 fails as a Flag, whose maximum is 1.
    if ((!aobjValue.IsNumber() && !aobjValue.IsBoolean()) || ldblValue != std::floor(ldblValue) ||
        ldblValue < 0 || ldblValue > double(aintMax)) {
        aobjSource.Fail(astrPath, QStringLiteral("must be a whole number from 0 to %1").arg(aintMax));
    }
    return qint64(ldblValue);
}

// Takes one frame current or an array of them. Each is written by TKVLJSONHelper::NumberToText and
// joined between bars, so [a, b] becomes |a|b| and a single a becomes |a|.
QString FramesText(const TSource& aobjSource, const QString& astrPath, const TKVLDataObjectItem& aobjValue)
{
    QStringList larrFrames;
    auto lfnAdd = [&](const QString& astrItemPath, const TKVLDataObjectItem& aobjItem) {
        // The test is written as !(x > 0) so that NaN is refused along with zero and negative
        // numbers.
        if (!aobjItem.IsNumber() || !(aobjItem.GetAsFloat() > 0) || !std::isfinite(aobjItem.GetAsFloat())) {
            aobjSource.Fail(astrItemPath,
                            QStringLiteral("a frame current must be a positive number of amperes"));
        }
        larrFrames.append(TKVLJSONHelper::NumberToText(aobjItem.GetAsFloat()));
    };
    if (const TKVLDataObjectArray* lobjArray = aobjValue.AsArray()) {
        for (int i = 0; i < lobjArray->GetCount(); ++i) {
            lfnAdd(astrPath + QStringLiteral("[%1]").arg(i), *lobjArray->GetValue(i));
        }
    } else {
        lfnAdd(astrPath, aobjValue);
    }
    // An empty array gives an empty text, the same as an absent column.
    return larrFrames.isEmpty() ? QString() : u'|' + larrFrames.join(u'|') + u'|';
}

// An array becomes its model numbers joined by "|", so ["A", "B"] becomes A|B. A single text goes
// through RequireText only, so it may be empty or contain "|".
QString ModelListText(const TSource& aobjSource, const QString& astrPath, const TKVLDataObjectItem& aobjValue)
{
    if (const TKVLDataObjectArray* lobjArray = aobjValue.AsArray()) {
        QStringList larrModels;
        for (int i = 0; i < lobjArray->GetCount(); ++i) {
            const QString lstrItemPath = astrPath + QStringLiteral("[%1]").arg(i);
            const QString lstrModel = RequireText(aobjSource, lstrItemPath, *lobjArray->GetValue(i));
            if (lstrModel.isEmpty() || lstrModel.contains(u'|')) {
                aobjSource.Fail(lstrItemPath,
                                QStringLiteral("a model number must be a non-empty text without \"|\""));
            }
            larrModels.append(lstrModel);
        }
        return larrModels.join(u'|');
    }
    return RequireText(aobjSource, astrPath, aobjValue);
}

// Holds the settings, the manufacturer and identity tables and every compiled row across all
// sources until Run writes them out.
class TCompiler
{
public:
    explicit TCompiler(QString astrFolder) : mstrFolder(std::move(astrFolder)) {}

    // LoadSettings must run first, because Manufacturer columns are looked up in mobjManufacturers
    // and WriteDatabase writes the version fields. Any error throws before WriteDatabase, so
    // nothing is written. The return value is the number of rows written.
    int Run(const QString& astrOutputPath)
    {
        LoadSettings();
        for (const QString& lstrPath : SourceFiles()) {
            // The loaded source is a temporary that is freed after each file; rows keep only their
            // own converted values and place text.
            CompileSource(*LoadSource(lstrPath));
        }
        WriteDatabase(astrOutputPath);
        return int(marrRows.size());
    }

private:
    // Collects the *.cat files under "sources", including subfolders, and sorts them.
    QStringList SourceFiles() const
    {
        const QString lstrSources = mstrFolder + QStringLiteral("/sources");
        QStringList larrFiles;
        QDirIterator lobjIterator(lstrSources, {QStringLiteral("*.cat")}, QDir::Files,
                                  QDirIterator::Subdirectories);
        while (lobjIterator.hasNext()) {
            larrFiles.append(lobjIterator.next());
        }
        // Row identifiers follow this order, so it must not depend on the file system.
        larrFiles.sort();
        return larrFiles;
    }

    // Loads catalogue.conf, reads its version block and fills mobjManufacturers with each key's
    // locale text.
    void LoadSettings()
    {
        const QString lstrPath = mstrFolder + QStringLiteral("/catalogue.conf");
        if (!QFileInfo::exists(lstrPath)) {
            throw TCatalogueSourceError(lstrPath, 1,
                                        QStringLiteral("the catalogue settings file is missing"));
        }
        mobjSettings = LoadSource(lstrPath);
        const TKVLDataObjectDictionary& lobjRoot = *mobjSettings->mobjDocument.Data();
        // Only "Version" and "Manufacturers" are allowed at the top level; their presence is
        // checked below.
        CheckKeys(*mobjSettings, QString(), lobjRoot,
                  {QStringLiteral("Version"), QStringLiteral("Manufacturers")});

        const TKVLDataObjectDictionary* lobjVersion = lobjRoot.GetDictionary(QStringLiteral("Version"));
        if (!lobjVersion) {
            mobjSettings->Fail(QStringLiteral("Version"),
                               QStringLiteral("a \"Version\" dictionary is required"));
        }
        ReadVersion(*lobjVersion);

        const TKVLDataObjectDictionary* lobjMakers = lobjRoot.GetDictionary(QStringLiteral("Manufacturers"));
        if (!lobjMakers || lobjMakers->GetCount() == 0) {
            mobjSettings->Fail(
                QStringLiteral("Manufacturers"),
                QStringLiteral("a \"Manufacturers\" dictionary with at least one entry is required"));
        }
        // Rows store each manufacturer's locale text, not the key, in F_Manufacturer.
        for (int i = 0; i < lobjMakers->GetCount(); ++i) {
            const QString lstrKey = lobjMakers->GetKey(i);
            const QString lstrPath = QStringLiteral("Manufacturers.") + lstrKey;
            const QString lstrText = LocaleTextOf(*mobjSettings, lstrPath, *lobjMakers->GetValueFromIndex(i));
            // An empty key, a text that comes out empty (for example ""), or a key listed twice
            // fails.
            if (lstrKey.isEmpty() || lstrText.isEmpty() || mobjManufacturers.contains(lstrKey)) {
                mobjSettings->Fail(
                    lstrPath, QStringLiteral("manufacturer \"%1\" is empty or listed twice").arg(lstrKey));
            }
            mobjManufacturers.insert(lstrKey, lstrText);
        }
    }

    // Fills the version fields that WriteDatabase puts into M_Version, checking FormatNo and
    // Version on the way.
    void ReadVersion(const TKVLDataObjectDictionary& aobjVersion)
    {
        const TSource& lobjSource = *mobjSettings;
        CheckKeys(lobjSource, QStringLiteral("Version"), aobjVersion,
                  {QStringLiteral("FormatNo"), QStringLiteral("Version"), QStringLiteral("Revision"),
                   QStringLiteral("Region"), QStringLiteral("Caption"), QStringLiteral("Create")});
        // FormatNo must be a number equal to RequiredFormatNo, compared as a double.
        const TKVLDataObjectItem* lobjFormat = aobjVersion.GetValue(QStringLiteral("FormatNo"));
        if (!lobjFormat || !lobjFormat->IsNumber() ||
            lobjFormat->GetAsFloat() != TApplicationDataModule::RequiredFormatNo) {
            lobjSource.Fail(QStringLiteral("Version.FormatNo"),
                            QStringLiteral("FormatNo must be the number %1")
                                .arg(TKVLJSONHelper::NumberToText(TApplicationDataModule::RequiredFormatNo)));
        }
        mdblFormatNo = lobjFormat->GetAsFloat();
        // A missing key gives an empty text; a key that is present must pass RequireText.
        auto lfnText = [&](const QString& astrKey) {
            const TKVLDataObjectItem* lobjValue = aobjVersion.GetValue(astrKey);
            return lobjValue ? RequireText(lobjSource, QStringLiteral("Version.") + astrKey, *lobjValue)
                             : QString();
        };
        // Version must be exactly eight digits. Comparing equal-length digit texts as strings
        // orders them like numbers, so the MinimumVersion check works.
        static const QRegularExpression cobjDate(QStringLiteral("^[0-9]{8}$"));
        mstrVersion = lfnText(QStringLiteral("Version"));
        if (!cobjDate.match(mstrVersion).hasMatch() ||
            mstrVersion.compare(TApplicationDataModule::MinimumVersion) < 0) {
            lobjSource.Fail(QStringLiteral("Version.Version"),
                            QStringLiteral("Version must be a date text YYYYMMDD not before %1")
                                .arg(TApplicationDataModule::MinimumVersion));
        }
        // The remaining fields are optional and are only checked as plain single-line texts.
        mstrRevision = lfnText(QStringLiteral("Revision"));
        mstrRegion = lfnText(QStringLiteral("Region"));
        mstrCaption = lfnText(QStringLiteral("Caption"));
        mstrCreated = lfnText(QStringLiteral("Create"));
    }

    // Only refuses unknown keys; it never requires one. At the root the reported path is the bare
    // key, with no leading dot.
    static void CheckKeys(const TSource& aobjSource, const QString& astrPath,
                          const TKVLDataObjectDictionary& aobjDict, const QStringList& aarrAllowed)
    {
        for (int i = 0; i < aobjDict.GetCount(); ++i) {
            const QString lstrKey = aobjDict.GetKey(i);
            if (!aarrAllowed.contains(lstrKey)) {
                aobjSource.Fail(astrPath.isEmpty() ? lstrKey : astrPath + u'.' + lstrKey,
                                QStringLiteral("unknown key \"%1\"").arg(lstrKey));
            }
        }
    }

    // The keys a model or "Defaults" may hold: Data, Generator and Parameters plus every column's
    // source key (Region, not F_Region or Area).
    static QStringList RowKeys()
    {
        QStringList larrKeys = cobjRowExtras;
        for (const TColumn& lobjColumn : carrColumns) {
            larrKeys.append(QString::fromLatin1(lobjColumn.mstrKey));
        }
        return larrKeys;
    }

    // Checks one source's layout and compiles its models in order, so row identifiers follow file
    // order and then model order.
    void CompileSource(const TSource& aobjSource)
    {
        const TKVLDataObjectDictionary& lobjRoot = *aobjSource.mobjDocument.Data();
        CheckKeys(aobjSource, QString(), lobjRoot, {QStringLiteral("Defaults"), QStringLiteral("Models")});
        const TKVLDataObjectItem* lobjDefaultsItem = lobjRoot.GetValue(QStringLiteral("Defaults"));
        const TKVLDataObjectDictionary* lobjDefaults =
            lobjDefaultsItem ? lobjDefaultsItem->AsDictionary() : nullptr;
        // "Defaults" is optional, but if it is present it must be a dictionary.
        if (lobjDefaultsItem && !lobjDefaults) {
            aobjSource.Fail(QStringLiteral("Defaults"), QStringLiteral("\"Defaults\" must be a dictionary"));
        }
        if (lobjDefaults) {
            CheckKeys(aobjSource, QStringLiteral("Defaults"), *lobjDefaults, RowKeys());
        }
        const TKVLDataObjectArray* lobjModels = lobjRoot.GetArray(QStringLiteral("Models"));
        // A missing or empty "Models" fails the whole file.
        if (!lobjModels || lobjModels->GetCount() == 0) {
            aobjSource.Fail(QStringLiteral("Models"),
                            QStringLiteral("a non-empty \"Models\" array is required"));
        }
        for (int i = 0; i < lobjModels->GetCount(); ++i) {
            const QString lstrPath = QStringLiteral("Models[%1]").arg(i);
            const TKVLDataObjectDictionary* lobjModel = lobjModels->GetValue(i)->AsDictionary();
            if (!lobjModel) {
                aobjSource.Fail(lstrPath, QStringLiteral("a model must be a dictionary"));
            }
            // Models accept the same keys as "Defaults", so a model can also override Data,
            // Generator and Parameters.
            CheckKeys(aobjSource, lstrPath, *lobjModel, RowKeys());
            CompileModel(aobjSource, lstrPath, *lobjModel, lobjDefaults);
        }
    }

    // The model's own value, else the series default; with the path it came from.
    static const TKVLDataObjectItem* Lookup(const QString& astrKey, const QString& astrModelPath,
                                            const TKVLDataObjectDictionary& aobjModel,
                                            const TKVLDataObjectDictionary* aobjDefaults, QString& astrPath)
    {
        // On a miss, astrPath is left as the model path, so an error about a required value that
        // is missing points at the model itself.
        if (const TKVLDataObjectItem* lobjValue = aobjModel.GetValue(astrKey)) {
            astrPath = astrModelPath + u'.' + astrKey;
            return lobjValue;
        }
        if (aobjDefaults) {
            if (const TKVLDataObjectItem* lobjValue = aobjDefaults->GetValue(astrKey)) {
                astrPath = QStringLiteral("Defaults.") + astrKey;
                return lobjValue;
            }
        }
        astrPath = astrModelPath;
        return nullptr;
    }

    // Converts one column's value by its kind. An absent value becomes an empty text, or 0 for
    // Flag and Integer, so an unset Discontinued is stored as 0.
    QVariant ColumnValue(const TSource& aobjSource, const TColumn& aobjColumn, const QString& astrPath,
                         const TKVLDataObjectItem* aobjValue) const
    {
        const bool lblnText =
            aobjColumn.menmKind != TColumnKind::Flag && aobjColumn.menmKind != TColumnKind::Integer;
        if (!aobjValue) {
            return lblnText ? QVariant(QString()) : QVariant(qint64(0));
        }
        switch (aobjColumn.menmKind) {
        case TColumnKind::Text:
            return RequireText(aobjSource, astrPath, *aobjValue);
        case TColumnKind::LocaleText:
            return LocaleTextOf(aobjSource, astrPath, *aobjValue);
        case TColumnKind::Flag:
            // Only 0 or 1 is accepted.
            return RequireWholeNumber(aobjSource, astrPath, *aobjValue, 1);
        case TColumnKind::Integer:
            // Up to the largest 32-bit signed integer.
            return RequireWholeNumber(aobjSource, astrPath, *aobjValue, 2147483647);
        case TColumnKind::Frames:
            return FramesText(aobjSource, astrPath, *aobjValue);
        case TColumnKind::ModelList:
            return ModelListText(aobjSource, astrPath, *aobjValue);
        // The key must be listed in catalogue.conf, and the column gets that manufacturer's locale
        // text.
        case TColumnKind::Manufacturer: {
            const QString lstrKey = RequireText(aobjSource, astrPath, *aobjValue);
            const auto lobjFound = mobjManufacturers.constFind(lstrKey);
            if (lobjFound == mobjManufacturers.constEnd()) {
                aobjSource.Fail(
                    astrPath,
                    QStringLiteral("manufacturer \"%1\" is not listed in catalogue.conf").arg(lstrKey));
            }
            return *lobjFound;
        }
        }
        // No listed kind reaches this line; it returns an invalid variant.
        return QVariant();
    }

    // Builds one TRow. Every column is converted, the identity is checked, the family data is
    // added, and the data is encoded.
    void CompileModel(const TSource& aobjSource, const QString& astrModelPath,
                      const TKVLDataObjectDictionary& aobjModel, const TKVLDataObjectDictionary* aobjDefaults)
    {
        TRow lobjRow;
        lobjRow.mstrPlace = QStringLiteral("%1:%2")
                                .arg(aobjSource.mstrPath)
                                .arg(aobjSource.mobjLocator->LineOf(astrModelPath));
        auto lobjData = std::make_unique<TKVLDataObjectDictionary>();
        // Columns are visited in carrColumns order, so marrValues lines up with the table for the
        // INSERT.
        for (const TColumn& lobjColumn : carrColumns) {
            QString lstrPath;
            const TKVLDataObjectItem* lobjValue = Lookup(QString::fromLatin1(lobjColumn.mstrKey),
                                                         astrModelPath, aobjModel, aobjDefaults, lstrPath);
            const QVariant lvarValue = ColumnValue(aobjSource, lobjColumn, lstrPath, lobjValue);
            lobjRow.marrValues.push_back(lvarValue);
            const QString lstrDataKey = QString::fromLatin1(lobjColumn.mstrDataKey);
            // Flag and Integer values go into the data as numbers and every other kind as strings;
            // F_ID is never part of the data.
            if (lvarValue.typeId() == QMetaType::LongLong) {
                lobjData->AddNumber(lstrDataKey, double(lvarValue.toLongLong()));
            } else {
                lobjData->AddString(lstrDataKey, lvarValue.toString());
            }
        }
        // The identity check comes before any generator runs, so a duplicate model fails without
        // expanding its parameters.
        CheckIdentity(aobjSource, astrModelPath, aobjModel, aobjDefaults, lobjRow);
        AddFamilyData(aobjSource, astrModelPath, aobjModel, aobjDefaults, *lobjData);
        lobjRow.mbytData = TSNDeflate(lobjData->ToString().toUtf8());
        marrRows.push_back(std::move(lobjRow));
    }

    // The Lookup calls here only recompute the path where each value came from, for error lines;
    // their results are not used.
    void CheckIdentity(const TSource& aobjSource, const QString& astrModelPath,
                       const TKVLDataObjectDictionary& aobjModel,
                       const TKVLDataObjectDictionary* aobjDefaults, const TRow& aobjRow)
    {
        QString lstrPath;
        const QString lstrCategory = aobjRow.marrValues[0].toString();
        Lookup(QStringLiteral("Category"), astrModelPath, aobjModel, aobjDefaults, lstrPath);
        if (!cobjCategories.contains(lstrCategory)) {
            aobjSource.Fail(lstrPath, QStringLiteral("\"%1\" is not a device category (one of %2)")
                                          .arg(lstrCategory, cobjCategories.join(QStringLiteral(", "))));
        }
        Lookup(QStringLiteral("Manufacturer"), astrModelPath, aobjModel, aobjDefaults, lstrPath);
        // An absent Manufacturer leaves an empty text here, while a listed one always has
        // non-empty locale text, so this catches only absence.
        if (aobjRow.marrValues[3].toString().isEmpty()) {
            aobjSource.Fail(lstrPath, QStringLiteral("a manufacturer is required"));
        }
        Lookup(QStringLiteral("ModelNo"), astrModelPath, aobjModel, aobjDefaults, lstrPath);
        const QString lstrModelNo = aobjRow.marrValues[4].toString();
        if (lstrModelNo.isEmpty()) {
            aobjSource.Fail(lstrPath, QStringLiteral("a model number is required"));
        }
        // The unit separator 0x1F keeps fields from running together, so "AB"+"C" and "A"+"BC"
        // stay distinct. Because the manufacturer part is the locale text, two keys with the same
        // text count as one manufacturer.
        const QString lstrIdentity =
            lstrCategory + u'\x1F' + aobjRow.marrValues[3].toString() + u'\x1F' + lstrModelNo;
        const auto lobjFirst = mobjIdentities.constFind(lstrIdentity);
        if (lobjFirst != mobjIdentities.constEnd()) {
            // The first definition is kept, and the error gives its place.
            aobjSource.Fail(lstrPath,
                            QStringLiteral("model \"%1\" of this category and manufacturer is already "
                                           "defined at %2")
                                .arg(lstrModelNo, *lobjFirst));
        }
        mobjIdentities.insert(lstrIdentity, aobjRow.mstrPlace);
    }

    // Appends the family data: the generator's expansion first, then the
    // literal "Data" entries (the series defaults, overridden key by key by
    // the model's own).
    void AddFamilyData(const TSource& aobjSource, const QString& astrModelPath,
                       const TKVLDataObjectDictionary& aobjModel,
                       const TKVLDataObjectDictionary* aobjDefaults, TKVLDataObjectDictionary& aobjData) const
    {
        // The column keys added by CompileModel occupy the first 19 entries, one for each
        // carrColumns entry; no merge may overwrite an index below this count.
        const int lintIdentityKeys = aobjData.GetCount();
        auto lfnMerge = [&](const TKVLDataObjectDictionary& aobjFrom, const QString& astrFromPath) {
            for (int i = 0; i < aobjFrom.GetCount(); ++i) {
                const QString lstrKey = aobjFrom.GetKey(i);
                // A linear search for an existing key, which returns the first match or -1.
                const int lintExisting = [&] {
                    for (int j = 0; j < aobjData.GetCount(); ++j) {
                        if (aobjData.GetKey(j) == lstrKey) {
                            return j;
                        }
                    }
                    return -1;
                }();
                // A generator or Data key that matches a column's data key fails; for example a
                // Data entry "Area" collides with the Region column.
                if (lintExisting >= 0 && lintExisting < lintIdentityKeys) {
                    aobjSource.Fail(
                        astrFromPath + u'.' + lstrKey,
                        QStringLiteral("\"%1\" is filled from the model's columns; set the column "
                                       "instead of a data key")
                            .arg(lstrKey));
                }
                auto lobjValue = aobjFrom.GetValueFromIndex(i)->Clone();
                // An existing key is replaced in place and keeps its position. Later merges win,
                // so model Data beats Defaults Data, which beats the generator output.
                if (lintExisting >= 0) {
                    aobjData.SetValueFromIndex(lintExisting, std::move(lobjValue));
                } else {
                    aobjData.Add(lstrKey, std::move(lobjValue));
                }
            }
        };

        QString lstrPath;
        // The generator name can come from the model or from "Defaults", and it is looked up by
        // exact name.
        if (const TKVLDataObjectItem* lobjGenerator =
                Lookup(QStringLiteral("Generator"), astrModelPath, aobjModel, aobjDefaults, lstrPath)) {
            const QString lstrName = RequireText(aobjSource, lstrPath, *lobjGenerator);
            const auto lobjFound = CatalogueDataGenerators().find(lstrName);
            if (lobjFound == CatalogueDataGenerators().end()) {
                aobjSource.Fail(lstrPath, QStringLiteral("unknown generator \"%1\"").arg(lstrName));
            }
            QHash<QString, QString> lobjOrigins;
            const std::unique_ptr<TKVLDataObjectDictionary> lobjParameters =
                MergedParameters(aobjSource, astrModelPath, aobjModel, aobjDefaults, lobjOrigins);
            std::unique_ptr<TKVLDataObjectDictionary> lobjGenerated;
            try {
                lobjGenerated = lobjFound->second(*lobjParameters);
            } catch (const TCatalogueParameterError& e) {
                // Point at the faulty value, in the model or in the series defaults.
                const QString lstrTopKey = e.Key().section(u'.', 0, 0).section(u'[', 0, 0);
                const QString lstrOrigin = lobjOrigins.value(lstrTopKey);
                aobjSource.Fail(lstrOrigin.isEmpty() ? lstrPath : lstrOrigin + e.Key().mid(lstrTopKey.size()),
                                e.Message());
            } catch (const TKVLError& e) {
                QString lstrParametersPath;
                const bool lblnParameters = Lookup(QStringLiteral("Parameters"), astrModelPath, aobjModel,
                                                   aobjDefaults, lstrParametersPath) != nullptr;
                aobjSource.Fail(lblnParameters ? lstrParametersPath : lstrPath, e.Message());
            }
            // Fail throws, so only a normal return reaches here; a null result adds nothing.
            if (lobjGenerated) {
                lfnMerge(*lobjGenerated, lstrPath);
            }
        } else if (Lookup(QStringLiteral("Parameters"), astrModelPath, aobjModel, aobjDefaults, lstrPath)) {
            aobjSource.Fail(lstrPath, QStringLiteral("\"Parameters\" needs a \"Generator\""));
        }

        // Literal Data from "Defaults" is merged before the model's own, so model keys override it
        // key by key.
        if (aobjDefaults) {
            if (const TKVLDataObjectItem* lobjData = aobjDefaults->GetValue(QStringLiteral("Data"))) {
                if (!lobjData->AsDictionary()) {
                    aobjSource.Fail(QStringLiteral("Defaults.Data"),
                                    QStringLiteral("\"Data\" must be a dictionary"));
                }
                lfnMerge(*lobjData->AsDictionary(), QStringLiteral("Defaults.Data"));
            }
        }
        if (const TKVLDataObjectItem* lobjData = aobjModel.GetValue(QStringLiteral("Data"))) {
            if (!lobjData->AsDictionary()) {
                aobjSource.Fail(astrModelPath + QStringLiteral(".Data"),
                                QStringLiteral("\"Data\" must be a dictionary"));
            }
            lfnMerge(*lobjData->AsDictionary(), astrModelPath + QStringLiteral(".Data"));
        }
    }

    // The generator's parameters: the series' "Parameters" overridden key by
    // key by the model's own, so that a model states only what sets it apart.
    // aobjOrigins maps each key to the source path its value came from.
    static std::unique_ptr<TKVLDataObjectDictionary>
    MergedParameters(const TSource& aobjSource, const QString& astrModelPath,
                     const TKVLDataObjectDictionary& aobjModel, const TKVLDataObjectDictionary* aobjDefaults,
                     QHash<QString, QString>& aobjOrigins)
    {
        // Merges "Parameters" from "Defaults" and then from the model into one new dictionary,
        // recording where each key came from.
        auto lobjMerged = std::make_unique<TKVLDataObjectDictionary>();
        auto lfnMerge = [&](const TKVLDataObjectDictionary* aobjFrom, const QString& astrFromPath) {
            const TKVLDataObjectItem* lobjItem =
                aobjFrom ? aobjFrom->GetValue(QStringLiteral("Parameters")) : nullptr;
            if (!lobjItem) {
                return;
            }
            const QString lstrPath = astrFromPath + QStringLiteral("Parameters");
            const TKVLDataObjectDictionary* lobjParameters = lobjItem->AsDictionary();
            if (!lobjParameters) {
                aobjSource.Fail(lstrPath, QStringLiteral("\"Parameters\" must be a dictionary"));
            }
            // A dictionary can list a key twice; only its first value is used.
            QSet<QString> lobjSeen;
            for (int i = 0; i < lobjParameters->GetCount(); ++i) {
                const QString& lstrKey = lobjParameters->GetKey(i);
                if (lobjSeen.contains(lstrKey)) {
                    continue; // a repeated key: the first one wins, as in lookups
                }
                lobjSeen.insert(lstrKey);
                auto lobjValue = lobjParameters->GetValueFromIndex(i)->Clone();
                // A model key replaces the whole value from "Defaults", with no deep merge.
                // Defaults {Ratings: [...], Curve: "A"} with model {Ratings: [...]} gives the
                // model's Ratings and the default Curve.
                if (lobjMerged->Exists(lstrKey)) {
                    lobjMerged->SetValue(lstrKey, std::move(lobjValue));
                } else {
                    lobjMerged->Add(lstrKey, std::move(lobjValue));
                }
                // A later model entry overwrites the origin, so errors point at the value actually
                // used.
                aobjOrigins.insert(lstrKey, lstrPath + u'.' + lstrKey);
            }
        };
        // "Defaults" goes first and the model second, so the model wins.
        lfnMerge(aobjDefaults, QStringLiteral("Defaults."));
        lfnMerge(&aobjModel, astrModelPath + u'.');
        return lobjMerged;
    }

    // Writes the version row and all component rows into a temporary file beside the output and
    // then renames it over the output.
    void WriteDatabase(const QString& astrOutputPath) const
    {
        const QFileInfo lobjOutput(astrOutputPath);
        if (!QDir().mkpath(lobjOutput.absolutePath())) {
            throw TKVLError(
                QStringLiteral("Cannot create the folder \"%1\".").arg(lobjOutput.absolutePath()));
        }
        // Placing the file next to the output keeps the rename within one folder; the process id
        // keeps parallel runs apart.
        const QString lstrTemporary =
            astrOutputPath + QStringLiteral(".tmp-%1").arg(QCoreApplication::applicationPid());
        // Clears a leftover temporary file with the same name before creating the new one.
        QFile::remove(lstrTemporary);
        // Removes the half-written file on every way out but the rename.
        struct TCleanup
        {
            QString mstrPath;
            // Set only after the rename succeeds; until then, leaving this scope by an exception
            // deletes the temporary file.
            bool mblnKeep = false;
            ~TCleanup()
            {
                if (!mblnKeep) {
                    QFile::remove(mstrPath);
                }
            }
        } lobjCleanup{lstrTemporary};
        {
            // The inner block ends the connection, statements and transaction before the file is
            // renamed.
            TSQLiteConnection lobjDb(lstrTemporary, TSQLiteConnection::TOpenMode::Create);
            // Journaling and syncing are turned off. A failed run leaves only the temporary file,
            // which the cleanup removes, and never the output.
            lobjDb.Execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
            lobjDb.Execute(TApplicationDataModule::SchemaSql());
            // Every insert and BuildBrowserOrder happen inside this one transaction, committed at
            // the end of the block.
            TSQLiteTransaction lobjTransaction(lobjDb);
            TSQLiteStatement lobjVersion = lobjDb.Prepare(QStringLiteral(
                "INSERT INTO M_Version VALUES (:F_FormatNo, :F_Version, :F_Revision, :F_Region, "
                ":F_Caption, :F_Create)"));
            lobjVersion.BindReal(QStringLiteral("F_FormatNo"), mdblFormatNo)
                .BindText(QStringLiteral("F_Version"), mstrVersion)
                .BindText(QStringLiteral("F_Revision"), mstrRevision)
                .BindText(QStringLiteral("F_Region"), mstrRegion)
                .BindText(QStringLiteral("F_Caption"), mstrCaption)
                .BindText(QStringLiteral("F_Create"), mstrCreated);
            lobjVersion.Step();

            // The columns are F_ID, the carrColumns names and then F_Data. Joining with ", :"
            // after a leading ":" gives the matching parameters :F_ID, :F_Category and so on.
            QStringList larrColumns{QStringLiteral("F_ID")};
            for (const TColumn& lobjColumn : carrColumns) {
                larrColumns.append(QString::fromLatin1(lobjColumn.mstrColumn));
            }
            larrColumns.append(QStringLiteral("F_Data"));
            TSQLiteStatement lobjInsert = lobjDb.Prepare(
                QStringLiteral("INSERT INTO M_Components (%1) VALUES (:%2)")
                    .arg(larrColumns.join(QStringLiteral(", ")), larrColumns.join(QStringLiteral(", :"))));
            // Identifiers start at 1 and follow marrRows, which follows sorted file order and
            // model order within each file.
            qint64 lintID = 0;
            for (const TRow& lobjRow : marrRows) {
                // The statement is reset before each row's values are bound again.
                lobjInsert.Reset();
                lobjInsert.BindInteger(QStringLiteral("F_ID"), ++lintID);
                for (size_t i = 0; i < lobjRow.marrValues.size(); ++i) {
                    const QString lstrName = QString::fromLatin1(carrColumns[i].mstrColumn);
                    const QVariant& lvarValue = lobjRow.marrValues[i];
                    // Uses the same integer-or-text split as the data dictionary in CompileModel.
                    if (lvarValue.typeId() == QMetaType::LongLong) {
                        lobjInsert.BindInteger(lstrName, lvarValue.toLongLong());
                    } else {
                        lobjInsert.BindText(lstrName, lvarValue.toString());
                    }
                }
                lobjInsert.BindBlob(QStringLiteral("F_Data"), lobjRow.mbytData);
                lobjInsert.Step();
            }
            // Runs after every row has been inserted and before the commit, so its results land in
            // the same transaction.
            TApplicationDataModule::BuildBrowserOrder(lobjDb);
            lobjTransaction.Commit();
        }
        std::error_code lobjError;
        // Paths go through the file system encoding. The error_code form reports failure as a
        // TKVLError instead of a filesystem exception, and the cleanup then removes the temporary
        // file.
        std::filesystem::rename(QFile::encodeName(lstrTemporary).toStdString(),
                                QFile::encodeName(astrOutputPath).toStdString(), lobjError);
        if (lobjError) {
            throw TKVLError(QStringLiteral("Cannot replace \"%1\": %2")
                                .arg(astrOutputPath, QString::fromLocal8Bit(lobjError.message().c_str())));
        }
        // The temporary name no longer exists after the rename, so nothing is removed.
        lobjCleanup.mblnKeep = true;
    }

    QString mstrFolder;
    // Kept for the compiler's lifetime so that settings errors can be reported through its
    // locator.
    std::unique_ptr<TSource> mobjSettings;
    QHash<QString, QString> mobjManufacturers; // key -> locale text
    QHash<QString, QString> mobjIdentities;    // category, manufacturer, model -> "file:line"
    // The compiled rows in compile order, which is also the order of their identifiers.
    std::vector<TRow> marrRows;
    // Already checked to equal RequiredFormatNo, and written to M_Version as a real number.
    double mdblFormatNo = 0;
    QString mstrVersion;
    QString mstrRevision;
    QString mstrRegion;
    QString mstrCaption;
    QString mstrCreated;
};

} // namespace

// Maps each "Generator" name in the sources to its function. The map is built on the first call
// and returned by reference, so callers share and can extend it.
std::map<QString, TCatalogueDataGenerator>& CatalogueDataGenerators()
{
    static std::map<QString, TCatalogueDataGenerator> cobjGenerators{
        {QStringLiteral("ThermalMagnetic"), &GenerateThermalMagneticData},
        {QStringLiteral("OvercurrentRelay"), &GenerateOvercurrentRelayData},
        {QStringLiteral("ControlUnit"), &GenerateControlUnitData},
        {QStringLiteral("AcbTripUnit"), &GenerateAcbTripUnitData},
        {QStringLiteral("MultiElementRelay"), &GenerateMultiElementRelayData},
        {QStringLiteral("Fuse"), &GenerateFuseData},
        {QStringLiteral("OverloadRelay"), &GenerateOverloadRelayData},
        {QStringLiteral("MotorStarter"), &GenerateMotorStarterData},
        {QStringLiteral("MotorController"), &GenerateMotorControllerData},
        {QStringLiteral("AcbHuv"), &GenerateAcbHuvData},
        {QStringLiteral("SolidStateMCCB"), &GenerateSolidStateMCCBData},
        {QStringLiteral("MotorRelay"), &GenerateMotorRelayData},
    };
    return cobjGenerators;
}

// Compiles the folder into astrOutputPath and returns the number of rows written; every failure
// surfaces as an exception.
int CompileCatalogue(const QString& astrCatalogueFolder, const QString& astrOutputPath)
{
    return TCompiler(astrCatalogueFolder).Run(astrOutputPath);
}
