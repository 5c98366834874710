/*
 * Reads the component catalogue, an SQLite file opened read-only, for the rest of the program: its
 * version row, the category, manufacturer and frame-current lists, filtered and sorted model
 * listings, and one model's full record with its zlib-compressed data. Every query method opens
 * its own connection through Open, which also registers the SQL function LocalText, and the
 * connection closes when the method returns. Model listings come from the table M_BrowserOrder
 * when BuildBrowserOrder has written it, and otherwise from M_Components, with each row translated
 * and sorted during the query. Localized texts are tab-separated "Language=`text`" entries, and
 * LocalTextUtf8 picks the requested language's entry or else the first one.
 */
#include "library/component_database.h"

#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "foundation/zlib_stream.h"
#include "library/sqlite_db.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <zlib.h>

namespace {

// The maker's name in its three language forms, in the order they lead the manufacturer list.
const QString cstrMakerNames[] = {QStringLiteral("Korvane Electric"), QStringLiteral("コルヴェイン電機"),
                                  QStringLiteral("科尔万电机")};

// Integer columns may hold NULL in a hand-made database; treat that as 0 like the record's initial value.
int IntegerOf(const TSQLiteStatement& aobjQuery, const QString& astrName)
{
    // The 64-bit column value is narrowed to int for the record's int fields.
    return int(aobjQuery.Integer(astrName));
}

// Escapes the LIKE metacharacters so the text matches itself (escape character "\").
QString EscapeLike(const QString& astrText)
{
    // Each "\", "%" and "_" gets a "\" in front, so "50%_A" becomes "50\%\_A"; every other
    // character is copied unchanged, and an empty text gives an empty result.
    QString lstrResult;
    lstrResult.reserve(astrText.size() + 4);
    for (const QChar lchrChar : astrText) {
        if (lchrChar == u'\\' || lchrChar == u'%' || lchrChar == u'_') {
            lstrResult += u'\\';
        }
        lstrResult += lchrChar;
    }
    return lstrResult;
}

bool IsDecimalNumber(const QString& astrText)
{
    // Accepts digits with an optional fraction ("125", "12.", "12.5", ".5"); a sign, an exponent,
    // spaces or an empty text do not match.
    static const QRegularExpression cobjNumber(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    return cobjNumber.match(astrText).hasMatch();
}

int MakerRank(const QString& astrName)
{
    // The three forms rank 0, 1 and 2 in their list order; every other name ranks 3, after all of
    // them.
    for (int i = 0; i < 3; ++i) {
        if (astrName == cstrMakerNames[i]) {
            return i;
        }
    }
    return 3;
}

// A merge sort that stays within its range whatever the comparison does. The
// frame-current order is not a strict weak order when numbers and other
// texts mix, which std::sort does not tolerate.
template <typename TLess> void SafeMergeSort(QStringList& aobjList, TLess aevtLess)
{
    // Bottom-up passes over runs of width 1, 2, 4 and so on; with 5 items the first pass merges
    // [0,1], [2,3] and copies [4] alone, because its lintMid is clamped to the count.
    const qsizetype lintCount = aobjList.size();
    // The buffer has the list's size, and every pass writes every index from 0 to the count, so
    // nothing stale from the previous pass remains.
    QStringList lobjBuffer(lintCount);
    for (qsizetype lintWidth = 1; lintWidth < lintCount; lintWidth *= 2) {
        for (qsizetype lintLeft = 0; lintLeft < lintCount; lintLeft += 2 * lintWidth) {
            const qsizetype lintMid = std::min(lintLeft + lintWidth, lintCount);
            const qsizetype lintEnd = std::min(lintLeft + 2 * lintWidth, lintCount);
            qsizetype i = lintLeft, j = lintMid, k = lintLeft;
            while (i < lintMid && j < lintEnd) {
                // The right element is taken only when it is strictly less, so equal elements keep
                // their order and the sort is stable.
                lobjBuffer[k++] = aevtLess(aobjList[j], aobjList[i]) ? aobjList[j++] : aobjList[i++];
            }
            while (i < lintMid) {
                lobjBuffer[k++] = aobjList[i++];
            }
            while (j < lintEnd) {
                lobjBuffer[k++] = aobjList[j++];
            }
        }
        // After the swap the merged pass becomes the list, and the old list becomes the buffer for
        // the next pass.
        aobjList.swap(lobjBuffer);
    }
}

// The locale-text reading of the language manager, done on the UTF-8 bytes
// SQLite hands over: the browser query calls LocalText for every row of a
// category, and conversions would dominate its time. The separators "\t", "="
// and "`" are ASCII, so byte positions are character boundaries.
std::string_view UnquoteUtf8(std::string_view astrText, std::string& astrBuffer)
{
    // Only a text wrapped in backquotes at both ends is unquoted; anything else, including a lone
    // "`", is returned as it is.
    if (astrText.size() < 2 || astrText.front() != '`' || astrText.back() != '`') {
        return astrText;
    }
    const std::string_view lstrInner = astrText.substr(1, astrText.size() - 2);
    // Without doubled backquotes the inner text is returned as a view into the input and the
    // buffer stays untouched.
    if (lstrInner.find("``") == std::string_view::npos) {
        return lstrInner;
    }
    astrBuffer.clear();
    for (size_t i = 0; i < lstrInner.size(); ++i) {
        astrBuffer += lstrInner[i];
        // A doubled backquote stands for one: "`a``b`" gives "a`b". The result then points into
        // astrBuffer, which must outlive it.
        if (lstrInner[i] == '`' && i + 1 < lstrInner.size() && lstrInner[i + 1] == '`') {
            ++i;
        }
    }
    return astrBuffer;
}

bool IsQuotedEntryUtf8(std::string_view astrEntry)
{
    // A quoted entry carries no language name.
    return !astrEntry.empty() && astrEntry.front() == '`';
}

std::string_view EntryTextUtf8(std::string_view astrEntry, std::string& astrBuffer)
{
    // "`text`" gives text, "en=`text`" gives the unquoted part after the first "=", and an
    // unquoted entry without "=" gives an empty text.
    if (IsQuotedEntryUtf8(astrEntry)) {
        return UnquoteUtf8(astrEntry, astrBuffer);
    }
    const size_t lintEqual = astrEntry.find('=');
    return lintEqual == std::string_view::npos ? std::string_view()
                                               : UnquoteUtf8(astrEntry.substr(lintEqual + 1), astrBuffer);
}

bool EntryMatchesUtf8(std::string_view astrEntry, std::string_view astrLanguage)
{
    // A quoted entry answers only the empty language; an entry without "=" also has the empty
    // name, so it too answers only the empty language.
    if (IsQuotedEntryUtf8(astrEntry)) {
        return astrLanguage.empty();
    }
    const size_t lintEqual = astrEntry.find('=');
    // The name is everything before the first "=", so a name never contains "=".
    return (lintEqual == std::string_view::npos ? std::string_view() : astrEntry.substr(0, lintEqual)) ==
           astrLanguage;
}

std::string_view LocalTextUtf8(std::string_view astrText, std::string_view astrLanguage,
                               std::string_view astrFallback, std::string& astrBuffer)
{
    // Only an empty text takes the fallback; a text whose entries all miss the language still
    // gives its first entry.
    if (astrText.empty()) {
        return astrFallback;
    }
    std::string_view lstrFirst;
    bool lblnHasFirst = false;
    size_t lintStart = 0;
    for (;;) {
        // Each pass takes the entry up to the next tab, or the rest of the text when no tab
        // follows.
        const size_t lintTab = astrText.find('\t', lintStart);
        const bool lblnLast = lintTab == std::string_view::npos;
        const std::string_view lstrEntry =
            astrText.substr(lintStart, lblnLast ? std::string_view::npos : lintTab - lintStart);
        if (lblnLast && lstrEntry.empty()) {
            break; // a trailing empty entry does not count
        }
        if (!lblnHasFirst) {
            lstrFirst = lstrEntry;
            lblnHasFirst = true;
        }
        // The first entry whose name equals the language wins; with "en=`Breaker`\tja=`X`",
        // language "ja" gives "X" and language "de" gives "Breaker" from the first entry.
        if (EntryMatchesUtf8(lstrEntry, astrLanguage)) {
            return EntryTextUtf8(lstrEntry, astrBuffer);
        }
        if (lblnLast) {
            break;
        }
        lintStart = lintTab + 1;
    }
    // The first entry is only absent when the text holds just a tab-ended run of empty entries at
    // its end, for example "\t" alone yields the empty first entry, not this case.
    return lblnHasFirst ? EntryTextUtf8(lstrFirst, astrBuffer) : std::string_view();
}

QString RowName(const TTSNComponentInfo& aobjInfo)
{
    // Names a row in error messages, for example "F_ID 12 (MCCB NF63)".
    return QStringLiteral("F_ID %1 (%2 %3)")
        .arg(aobjInfo.mintID)
        .arg(aobjInfo.mstrCategory, aobjInfo.mstrModelNo);
}

void RegisterLocalText(TSQLiteConnection& aobjDb)
{
    // Three arguments, in SQL as LocalText(text, language, fallback); the callback gets the
    // arguments as UTF-8 views and a buffer for unquoted results.
    aobjDb.RegisterUtf8Function(QStringLiteral("LocalText"), 3,
                                [](std::span<const std::string_view> aarrArgs, std::string& astrBuffer) {
                                    return LocalTextUtf8(aarrArgs[0], aarrArgs[1], aarrArgs[2], astrBuffer);
                                });
}

} // namespace

// ------------------------------------------------------------------- zlib

QByteArray TSNDeflate(const QByteArray& abytData, int aintLevel)
{
    // compressBound gives the largest size compress2 can produce for this input, so the output
    // buffer is never too small.
    uLongf lintSize = compressBound(uLong(abytData.size()));
    QByteArray lbytResult(qsizetype(lintSize), Qt::Uninitialized);
    const int lintResult =
        compress2(reinterpret_cast<Bytef*>(lbytResult.data()), &lintSize,
                  reinterpret_cast<const Bytef*>(abytData.constData()), uLong(abytData.size()), aintLevel);
    // A failure, such as an invalid level, throws with zlib's error code in the message.
    if (lintResult != Z_OK) {
        throw TKVLError(QStringLiteral("Compression failed (zlib error %1).").arg(lintResult));
    }
    // lintSize now holds the bytes actually written, so the tail of the worst-case buffer is cut
    // off.
    lbytResult.truncate(qsizetype(lintSize));
    return lbytResult;
}

QByteArray TSNInflate(const QByteArray& abytData, qsizetype aintMaxSize)
{
    // aintMaxSize caps the inflated size; ReadInfo passes MaxDataSize and turns a TKVLError from
    // here into a TComponentDataError.
    return ZlibInflate(abytData, aintMaxSize);
}

// --------------------------------------------------------------- module

TApplicationDataModule::TApplicationDataModule(QString astrDatabasePath, QString astrLanguage)
    : mstrDatabasePath(std::move(astrDatabasePath)), mstrLanguage(std::move(astrLanguage))
{
}

TApplicationDataModule::~TApplicationDataModule() = default;

QString TApplicationDataModule::LocalText(const QString& astrText, const QString& astrLanguage,
                                          const QString& astrFallback)
{
    // An empty text gives the fallback; otherwise the language manager picks the entry, without
    // the fallback.
    if (astrText.isEmpty()) {
        return astrFallback;
    }
    return TKVLFmxLang::GetLocaleText(astrText, astrLanguage, false);
}

// Gives the same result as the SQL function LocalText, for callers holding QStrings.
QString TApplicationDataModule::SqlLocalText(const QString& astrText, const QString& astrLanguage,
                                             const QString& astrFallback)
{
    const QByteArray lbytText = astrText.toUtf8();
    const QByteArray lbytLanguage = astrLanguage.toUtf8();
    const QByteArray lbytFallback = astrFallback.toUtf8();
    std::string lstrBuffer;
    const std::string_view lstrResult =
        LocalTextUtf8(std::string_view(lbytText.constData(), size_t(lbytText.size())),
                      std::string_view(lbytLanguage.constData(), size_t(lbytLanguage.size())),
                      std::string_view(lbytFallback.constData(), size_t(lbytFallback.size())), lstrBuffer);
    // The view may point into lbytText or lstrBuffer, so it is copied into a QString here, before
    // either goes out of scope.
    return QString::fromUtf8(lstrResult.data(), qsizetype(lstrResult.size()));
}

std::unique_ptr<TSQLiteConnection> TApplicationDataModule::Open() const
{
    // Both checks throw TSQLiteError, so callers see a missing catalogue the same way as a failing
    // query.
    if (mstrDatabasePath.isEmpty()) {
        throw TSQLiteError(QStringLiteral("No component database is set."));
    }
    if (!QFileInfo(mstrDatabasePath).isFile()) {
        throw TSQLiteError(
            QStringLiteral("The component database \"%1\" does not exist.").arg(mstrDatabasePath));
    }
    auto lobjConnection =
        std::make_unique<TSQLiteConnection>(mstrDatabasePath, TSQLiteConnection::TOpenMode::ReadOnly);
    // Room for the browser's sort of a whole large category in memory; with
    // the default the sorter spills to a temporary file.
    lobjConnection->Execute(QStringLiteral("PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY"));
    // Every statement prepared on this connection may call LocalText, which cstrBrowserRows relies
    // on.
    RegisterLocalText(*lobjConnection);
    return lobjConnection;
}

double TApplicationDataModule::GetDatabaseInfo(double& adblFormatNo, QString& astrVersion,
                                               QString& astrRevision, QString& astrRegion,
                                               QString& astrCaption, QString& astrCreated) const
{
    // The outputs are reset first, so a catalogue with an empty M_Version leaves format -1 and
    // empty texts.
    adblFormatNo = -1;
    astrVersion.clear();
    astrRevision.clear();
    astrRegion.clear();
    astrCaption.clear();
    astrCreated.clear();
    const auto lobjConnection = Open();
    TSQLiteStatement lobjQuery = lobjConnection->Prepare(QStringLiteral("SELECT * FROM M_Version"));
    // Only the first row of M_Version is read.
    if (lobjQuery.Step()) {
        adblFormatNo = lobjQuery.Real(QStringLiteral("F_FormatNo"));
        astrVersion = lobjQuery.Text(QStringLiteral("F_Version"));
        astrRevision = lobjQuery.Text(QStringLiteral("F_Revision"));
        astrRegion = lobjQuery.Text(QStringLiteral("F_Region"));
        astrCaption = lobjQuery.Text(QStringLiteral("F_Caption"));
        astrCreated = lobjQuery.Text(QStringLiteral("F_Create"));
    }
    return adblFormatNo;
}

bool TApplicationDataModule::IsSupportedVersion(double adblFormatNo, const QString& astrVersion)
{
    // The format number must equal RequiredFormatNo exactly, while the version is compared as
    // plain text, character by character, not as numbers.
    return adblFormatNo == RequiredFormatNo && astrVersion.compare(MinimumVersion) >= 0;
}

int TApplicationDataModule::QueryCategories(QStringList& aobjList) const
{
    // Deprecated rows are left out, and GROUP BY lists each category once; the result is the
    // number of categories.
    aobjList.clear();
    const auto lobjConnection = Open();
    TSQLiteStatement lobjQuery = lobjConnection->Prepare(
        QStringLiteral("SELECT F_Category FROM M_Components WHERE F_Deprecated = 0 GROUP BY F_Category"));
    while (lobjQuery.Step()) {
        aobjList.append(lobjQuery.ColumnText(0));
    }
    return int(aobjList.size());
}

bool TApplicationDataModule::ManufacturerLess(const QString& astrLeft, const QString& astrRight)
{
    // Ranks decide first, so the maker's three forms lead in their fixed order, then every other
    // name follows.
    const int lintLeft = MakerRank(astrLeft);
    const int lintRight = MakerRank(astrRight);
    if (lintLeft != lintRight) {
        return lintLeft < lintRight;
    }
    // Names of equal rank below 3 are the same name, so only rank-3 names are compared by text;
    // this keeps the order strict for stable_sort.
    return lintLeft == 3 && astrLeft.compare(astrRight) < 0;
}

int TApplicationDataModule::QueryManufacturers(QStringList& aobjList, const QString& astrCategory,
                                               const QString& astrAnyLabel) const
{
    aobjList.clear();
    QStringList lobjNames;
    {
        // The braces close the connection before sorting.
        const auto lobjConnection = Open();
        TSQLiteStatement lobjQuery =
            lobjConnection->Prepare(QStringLiteral("SELECT F_Manufacturer FROM M_Components WHERE F_Category "
                                                   "= :P_Category GROUP BY F_Manufacturer"));
        lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
        while (lobjQuery.Step()) {
            // Names are translated into the module's language before they are sorted, so the order
            // follows the shown names.
            lobjNames.append(TKVLFmxLang::GetLocaleText(lobjQuery.ColumnText(0), mstrLanguage, false));
        }
    }
    std::stable_sort(lobjNames.begin(), lobjNames.end(), &ManufacturerLess);
    // The "Any" label always leads and counts in the returned size, so a category without models
    // still gives 1.
    aobjList.append(astrAnyLabel);
    aobjList.append(lobjNames);
    return int(aobjList.size());
}

bool TApplicationDataModule::FrameCurrentLess(const QString& astrLeft, const QString& astrRight)
{
    // Two decimal numbers compare by value ("63" before "125"); any other pair compares as text
    // ("125" before "63A").
    if (IsDecimalNumber(astrLeft) && IsDecimalNumber(astrRight)) {
        return astrLeft.toDouble() < astrRight.toDouble();
    }
    return astrLeft.compare(astrRight) < 0;
}

int TApplicationDataModule::QueryFrameCurrents(QStringList& aobjList, const QString& astrCategory) const
{
    aobjList.clear();
    {
        const auto lobjConnection = Open();
        TSQLiteStatement lobjQuery =
            lobjConnection->Prepare(QStringLiteral("SELECT F_FrameCurrent FROM M_Components WHERE F_Category "
                                                   "= :P_Category GROUP BY F_FrameCurrent"));
        lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
        while (lobjQuery.Step()) {
            // A stored value may list several currents between "|", such as "|63|125|"; empty
            // parts from the outer bars are skipped.
            const QStringList lobjParts = lobjQuery.ColumnText(0).split(u'|', Qt::SkipEmptyParts);
            for (const QString& lstrPart : lobjParts) {
                // contains keeps each current once across all rows, in order of first appearance,
                // before the sort.
                if (!aobjList.contains(lstrPart)) {
                    aobjList.append(lstrPart);
                }
            }
        }
    }
    // Mixing numeric and textual comparison is not a strict weak order, hence the merge sort
    // instead of std::sort.
    SafeMergeSort(aobjList, &FrameCurrentLess);
    return int(aobjList.size());
}

QString TApplicationDataModule::ModelFilterPattern(const QString& astrModelNo)
{
    // Escaping comes first so literal "%", "_" and "\" match themselves; "*" and "?" are then the
    // user's wildcards.
    QString lstrPattern = EscapeLike(astrModelNo);
    lstrPattern.replace(u'*', u'%');
    lstrPattern.replace(u'?', u'_');
    // The trailing "%" makes the filter a prefix match: "NF*5?" becomes "NF%5_%", and "NF_6"
    // becomes "NF\_6%".
    return lstrPattern + u'%';
}

namespace {

// The rows the browser lists with the columns it filters and sorts by: the maker's models first, the
// second named manufacturer next, all others last; C_ModelType is the model type in the language bound
// to :P_Language.
const QString cstrBrowserRows =
    QStringLiteral("SELECT F_ID, F_Category, F_ModelNo, F_FrameCurrent, F_Manufacturer, F_Discontinued, "
                   "LocalText(F_ModelType, :P_Language, F_ModelNo) AS C_ModelType, "
                   "CASE WHEN F_Manufacturer LIKE '%Korvane Electric%' THEN 1 "
                   "WHEN F_Manufacturer LIKE '%Aldmark%' THEN 2 ELSE 3 END AS C_Order, "
                   "CAST(TRIM(F_FrameCurrent, '|') AS REAL) AS F_Frame "
                   "FROM M_Components WHERE F_Deprecated = 0");

// The listing's language for every language that no model type names: a language name ends at the
// first "=" of its entry, so none is "=" and LocalText gives every text's fallback for it.
const QString cstrOtherLanguages = QStringLiteral("=");

// The browser's filters as SQL and their bound values. Every filter is a bound parameter; LIKE is
// case-insensitive like the browser's filter, and "\" escapes the metacharacters of texts that must
// match literally.
struct TBrowserFilter
{
    // An empty text leaves its filter out of the query.
    QString mstrModelNo;
    QString mstrFrameCurrent;
    QString mstrManufacturer;
    // False hides discontinued models; true lists them as well.
    bool mblnDiscontinued = false;

    // Sql and Bind must test the same fields, so each parameter in the SQL is bound and no other
    // is.
    QString Sql(const QString& astrModelTextColumn) const
    {
        QString lstrSql;
        if (!mstrModelNo.isEmpty())
            lstrSql += QStringLiteral(" AND %1 LIKE :P_ModelNo ESCAPE '\\'").arg(astrModelTextColumn);
        if (!mstrFrameCurrent.isEmpty())
            lstrSql += QStringLiteral(" AND F_FrameCurrent LIKE :P_FrameCurrent ESCAPE '\\'");
        if (!mstrManufacturer.isEmpty())
            lstrSql += QStringLiteral(" AND F_Manufacturer LIKE :P_Manufacturer ESCAPE '\\'");
        if (!mblnDiscontinued)
            lstrSql += QStringLiteral(" AND F_Discontinued = 0");
        return lstrSql;
    }
    void Bind(TSQLiteStatement& aobjQuery) const
    {
        if (!mstrModelNo.isEmpty())
            aobjQuery.BindText(QStringLiteral("P_ModelNo"),
                               TApplicationDataModule::ModelFilterPattern(mstrModelNo));
        if (!mstrFrameCurrent.isEmpty())
            aobjQuery.BindText(QStringLiteral("P_FrameCurrent"),
                               QStringLiteral("%|") + EscapeLike(mstrFrameCurrent) + QStringLiteral("|%"));
        if (!mstrManufacturer.isEmpty())
            aobjQuery.BindText(QStringLiteral("P_Manufacturer"), u'%' + EscapeLike(mstrManufacturer) + u'%');
    }
};

// Reads the rows of a listing query (F_ID, F_ModelNo, model text) into list items.
int ReadListItems(TSQLiteStatement& aobjQuery, std::vector<TTSNComponentListItem>& aarrItems)
{
    while (aobjQuery.Step()) {
        TTSNComponentListItem lobjItem;
        // Column order is F_ID, model number, model text, as both listing queries select them.
        lobjItem.mintID = aobjQuery.ColumnInteger(0);
        lobjItem.mstrModelNo = aobjQuery.ColumnText(1);
        lobjItem.mstrText = aobjQuery.ColumnText(2);
        // An empty model text shows the model number instead.
        if (lobjItem.mstrText.isEmpty()) {
            lobjItem.mstrText = lobjItem.mstrModelNo;
        }
        aarrItems.push_back(std::move(lobjItem));
    }
    // Returns the vector's whole size; callers clear it first, so this is the number of rows read.
    return int(aarrItems.size());
}

} // namespace

int TApplicationDataModule::QueryComponents(std::vector<TTSNComponentListItem>& aarrItems,
                                            const QString& astrCategory, const QString& astrModelNo,
                                            const QString& astrFrameCurrent, const QString& astrManufacturer,
                                            bool ablnDiscontinued, TComponentsSortOrder aenmSortOrder) const
{
    // Cleared first, so a query that throws leaves no items from an earlier call.
    aarrItems.clear();
    const auto lobjConnection = Open();
    // Returns false only when the catalogue has no M_BrowserOrder table.
    if (QueryBrowserOrder(*lobjConnection, aarrItems, astrCategory, astrModelNo, astrFrameCurrent,
                          astrManufacturer, ablnDiscontinued, aenmSortOrder)) {
        return int(aarrItems.size());
    }
    // A catalogue without the listing: every row of the category is translated and sorted here.
    const TBrowserFilter lobjFilter{astrModelNo, astrFrameCurrent, astrManufacturer, ablnDiscontinued};
    // "WHERE 1" gives the filter's " AND ..." clauses a place to attach; the category compares
    // without regard to case.
    const QString lstrSql = QStringLiteral("SELECT F_ID, F_ModelNo, C_ModelType FROM (") + cstrBrowserRows +
                            QStringLiteral(" AND F_Category = :P_Category COLLATE NOCASE) WHERE 1") +
                            lobjFilter.Sql(QStringLiteral("C_ModelType")) +
                            (aenmSortOrder == tsqSortOrder_Frame
                                 ? QStringLiteral(" ORDER BY F_Category, F_Frame, C_Order, C_ModelType")
                                 : QStringLiteral(" ORDER BY F_Category, C_Order, C_ModelType"));
    TSQLiteStatement lobjQuery = lobjConnection->Prepare(lstrSql);
    // Binds the module's language for LocalText in cstrBrowserRows.
    lobjQuery.BindText(QStringLiteral("P_Language"), mstrLanguage);
    lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
    lobjFilter.Bind(lobjQuery);
    return ReadListItems(lobjQuery, aarrItems);
}

bool TApplicationDataModule::QueryBrowserOrder(TSQLiteConnection& aobjDb,
                                               std::vector<TTSNComponentListItem>& aarrItems,
                                               const QString& astrCategory, const QString& astrModelNo,
                                               const QString& astrFrameCurrent,
                                               const QString& astrManufacturer, bool ablnDiscontinued,
                                               TComponentsSortOrder aenmSortOrder) const
{
    // The table's existence decides which path QueryComponents takes.
    TSQLiteStatement lobjTable = aobjDb.Prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'M_BrowserOrder'"));
    if (!lobjTable.Step()) {
        return false;
    }
    TSQLiteStatement lobjLanguage =
        aobjDb.Prepare(QStringLiteral("SELECT 1 FROM M_BrowserOrder WHERE F_Language = :P_Language LIMIT 1"));
    lobjLanguage.BindText(QStringLiteral("P_Language"), mstrLanguage);
    // A language without rows of its own reads the "=" rows, where every model type shows its
    // first entry or, when empty, the model number.
    const QString lstrLanguage = lobjLanguage.Step() ? mstrLanguage : cstrOtherLanguages;

    const TBrowserFilter lobjFilter{astrModelNo, astrFrameCurrent, astrManufacturer, ablnDiscontinued};
    TSQLiteStatement lobjQuery =
        aobjDb.Prepare(QStringLiteral("SELECT F_ID, F_ModelNo, F_ModelText FROM M_BrowserOrder "
                                      "WHERE F_Language = :P_Language AND F_Category = :P_Category") +
                       lobjFilter.Sql(QStringLiteral("F_ModelText")) +
                       (aenmSortOrder == tsqSortOrder_Frame ? QStringLiteral(" ORDER BY F_FrameRank")
                                                            : QStringLiteral(" ORDER BY F_ModelRank")));
    lobjQuery.BindText(QStringLiteral("P_Language"), lstrLanguage);
    lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
    lobjFilter.Bind(lobjQuery);
    ReadListItems(lobjQuery, aarrItems);
    // True even when the filters leave no rows, so the caller does not fall back.
    return true;
}

void TApplicationDataModule::BuildBrowserOrder(TSQLiteConnection& aobjDb)
{
    // The inserts below call LocalText through cstrBrowserRows, so the given connection needs the
    // function too.
    RegisterLocalText(aobjDb);
    // Every language a model type names (an entry "Name=`text`"; a quoted entry or one without a name
    // answers the empty language), and all other languages at once.
    QStringList larrLanguages;
    TSQLiteStatement lobjTypes = aobjDb.Prepare(
        QStringLiteral("SELECT DISTINCT F_ModelType FROM M_Components WHERE F_Deprecated = 0"));
    while (lobjTypes.Step()) {
        const QString lstrText = lobjTypes.ColumnText(0);
        if (lstrText.isEmpty()) {
            continue;
        }
        for (const QString& lstrEntry : lstrText.split(u'\t')) {
            const qsizetype lintEqual = lstrEntry.indexOf(u'=');
            // A quoted entry or one without "=" answers the empty language, so its name is
            // recorded as empty.
            const QString lstrName =
                lstrEntry.startsWith(u'`') || lintEqual < 0 ? QString() : lstrEntry.left(lintEqual);
            if (!larrLanguages.contains(lstrName)) {
                larrLanguages.append(lstrName);
            }
        }
    }
    // The "=" rows serve every language that no model type names.
    larrLanguages.append(cstrOtherLanguages);

    // Without rowid the rows lie in listing order; the frame index covers every column the browser
    // reads, so neither order visits the table a second time.
    aobjDb.Execute(QStringLiteral(
        "DROP TABLE IF EXISTS M_BrowserOrder;\n"
        "CREATE TABLE M_BrowserOrder (F_Language TEXT NOT NULL, F_Category TEXT NOT NULL COLLATE NOCASE, "
        "F_ModelRank INTEGER NOT NULL, F_FrameRank INTEGER NOT NULL, F_ID INTEGER NOT NULL, "
        "F_ModelNo TEXT NOT NULL, F_ModelText TEXT NOT NULL, F_Manufacturer TEXT NOT NULL, "
        "F_FrameCurrent TEXT NOT NULL, F_Discontinued INTEGER NOT NULL, "
        "PRIMARY KEY (F_Language, F_Category, F_ModelRank)) WITHOUT ROWID;\n"));
    TSQLiteStatement lobjInsert = aobjDb.Prepare(
        QStringLiteral(
            "INSERT INTO M_BrowserOrder SELECT :P_Language, F_Category, "
            "ROW_NUMBER() OVER (ORDER BY F_Category, C_Order, C_ModelType, F_ID), "
            "ROW_NUMBER() OVER (ORDER BY F_Category, F_Frame, C_Order, C_ModelType, F_ID), "
            "F_ID, F_ModelNo, C_ModelType, F_Manufacturer, F_FrameCurrent, F_Discontinued FROM (") +
        cstrBrowserRows + u')');
    // One full copy of the listing is inserted per language, each with its own model texts; Reset
    // lets the one statement run again with the next binding.
    for (const QString& lstrLanguage : larrLanguages) {
        lobjInsert.Reset();
        lobjInsert.BindText(QStringLiteral("P_Language"), lstrLanguage);
        lobjInsert.Step();
    }
    // The index is created after the inserts, so it is built once over all rows rather than kept
    // up to date row by row.
    aobjDb.Execute(QStringLiteral(
        "CREATE INDEX I_BrowserOrder_Frame ON M_BrowserOrder (F_Language, F_Category, F_FrameRank, F_ID, "
        "F_ModelNo, F_ModelText, F_Manufacturer, F_FrameCurrent, F_Discontinued);"));
}

QString TApplicationDataModule::SchemaSql()
{
    // The base tables and their indexes; M_BrowserOrder is created by BuildBrowserOrder, not here.
    return QStringLiteral(
        "CREATE TABLE M_Version (F_FormatNo REAL, F_Version TEXT, F_Revision TEXT, F_Region TEXT, "
        "F_Caption TEXT, F_Create TEXT);\n"
        "CREATE TABLE M_Components (F_ID INTEGER PRIMARY KEY, F_Category TEXT NOT NULL, "
        "F_SubCategory TEXT NOT NULL DEFAULT '', F_Symbol TEXT NOT NULL DEFAULT '', "
        "F_Manufacturer TEXT NOT NULL, F_ModelNo TEXT NOT NULL, F_ModelType TEXT NOT NULL DEFAULT '', "
        "F_ModelName TEXT NOT NULL DEFAULT '', F_Specification TEXT NOT NULL DEFAULT '', "
        "F_Characteristics TEXT NOT NULL DEFAULT '', F_FrameCurrent TEXT NOT NULL DEFAULT '', "
        "F_RatedCurrent TEXT NOT NULL DEFAULT '', F_Discontinued INTEGER NOT NULL DEFAULT 0, "
        "F_Region TEXT NOT NULL DEFAULT '', F_Comment TEXT NOT NULL DEFAULT '', "
        "F_Revision INTEGER NOT NULL DEFAULT 0, F_Create TEXT NOT NULL DEFAULT '', "
        "F_Deprecated INTEGER NOT NULL DEFAULT 0, F_ReplacedTo TEXT NOT NULL DEFAULT '', "
        "F_Notification TEXT NOT NULL DEFAULT '', F_Data BLOB);\n"
        // Each index covers one query, so the table rows with their catalogue
        // data are never read while listing.
        "CREATE INDEX I_Components_Browser ON M_Components (F_Category COLLATE NOCASE, F_Deprecated, "
        "F_Discontinued, F_Manufacturer, F_ModelNo, F_ModelType, F_FrameCurrent);\n"
        "CREATE INDEX I_Components_Category ON M_Components (F_Category, F_Deprecated);\n"
        "CREATE INDEX I_Components_Frame ON M_Components (F_Category, F_FrameCurrent);\n"
        "CREATE UNIQUE INDEX I_Components_Model ON M_Components (F_Category, F_Manufacturer, F_ModelNo);\n");
}

std::unique_ptr<TTSNComponentInfo> TApplicationDataModule::GetComponentInfo(const QString& astrCategory,
                                                                            const QString& astrManufacturer,
                                                                            const QString& astrModelNo,
                                                                            bool ablnCompressed) const
{
    const auto lobjConnection = Open();
    // Exact comparisons; the unique index on category, manufacturer and model number allows at
    // most one row.
    TSQLiteStatement lobjQuery = lobjConnection->Prepare(
        QStringLiteral("SELECT * FROM M_Components WHERE F_Category = :P_Category AND "
                       "F_Manufacturer = :P_Manufacturer AND F_ModelNo = :P_ModelNo"));
    lobjQuery.BindText(QStringLiteral("P_Category"), astrCategory);
    lobjQuery.BindText(QStringLiteral("P_Manufacturer"), astrManufacturer);
    lobjQuery.BindText(QStringLiteral("P_ModelNo"), astrModelNo);
    // No matching row gives nullptr rather than an error.
    return lobjQuery.Step() ? ReadInfo(lobjQuery, ablnCompressed) : nullptr;
}

std::unique_ptr<TTSNComponentInfo> TApplicationDataModule::GetComponentInfo(qint64 aintID,
                                                                            bool ablnCompressed) const
{
    const auto lobjConnection = Open();
    TSQLiteStatement lobjQuery =
        lobjConnection->Prepare(QStringLiteral("SELECT * FROM M_Components WHERE F_ID = :P_ID"));
    lobjQuery.BindInteger(QStringLiteral("P_ID"), aintID);
    // No row with this F_ID gives nullptr.
    return lobjQuery.Step() ? ReadInfo(lobjQuery, ablnCompressed) : nullptr;
}

std::unique_ptr<TTSNComponentInfo> TApplicationDataModule::ReadInfo(TSQLiteStatement& aobjQuery,
                                                                    bool ablnCompressed) const
{
    auto lobjInfo = std::make_unique<TTSNComponentInfo>();
    // Columns are read by name, so the query may select them in any order but must select them
    // all.
    lobjInfo->mintID = aobjQuery.Integer(QStringLiteral("F_ID"));
    lobjInfo->mstrCategory = aobjQuery.Text(QStringLiteral("F_Category"));
    lobjInfo->mstrSubCategory = aobjQuery.Text(QStringLiteral("F_SubCategory"));
    lobjInfo->mstrSymbol = aobjQuery.Text(QStringLiteral("F_Symbol"));
    lobjInfo->mstrManufacturer = aobjQuery.Text(QStringLiteral("F_Manufacturer"));
    lobjInfo->mstrModelNo = aobjQuery.Text(QStringLiteral("F_ModelNo"));
    lobjInfo->mstrModelType = aobjQuery.Text(QStringLiteral("F_ModelType"));
    lobjInfo->mstrModelName = aobjQuery.Text(QStringLiteral("F_ModelName"));
    lobjInfo->mstrSpecification = aobjQuery.Text(QStringLiteral("F_Specification"));
    lobjInfo->mstrCharacteristics = aobjQuery.Text(QStringLiteral("F_Characteristics"));
    lobjInfo->mstrFrameCurrent = aobjQuery.Text(QStringLiteral("F_FrameCurrent"));
    lobjInfo->mstrRatedCurrent = aobjQuery.Text(QStringLiteral("F_RatedCurrent"));
    lobjInfo->mintDiscontinued = IntegerOf(aobjQuery, QStringLiteral("F_Discontinued"));
    lobjInfo->mstrRegion = aobjQuery.Text(QStringLiteral("F_Region"));
    lobjInfo->mstrComment = aobjQuery.Text(QStringLiteral("F_Comment"));
    lobjInfo->mintRevision = IntegerOf(aobjQuery, QStringLiteral("F_Revision"));
    lobjInfo->mstrCreated = aobjQuery.Text(QStringLiteral("F_Create"));
    lobjInfo->mintDeprecated = IntegerOf(aobjQuery, QStringLiteral("F_Deprecated"));
    lobjInfo->mstrReplacedTo = aobjQuery.Text(QStringLiteral("F_ReplacedTo"));
    lobjInfo->mstrNotification = aobjQuery.Text(QStringLiteral("F_Notification"));

    const int lintData = aobjQuery.ColumnIndex(QStringLiteral("F_Data"));
    // Without F_Data the record cannot be read at all, compressed or not.
    if (lintData < 0) {
        throw TSQLiteError(QStringLiteral("The query result has no column \"F_Data\"."));
    }
    // Uncompressed callers get the column as text, unchanged.
    if (!ablnCompressed) {
        lobjInfo->mstrData = aobjQuery.ColumnText(lintData);
        return lobjInfo;
    }
    // A NULL blob is no error: the record keeps an empty mstrData.
    if (aobjQuery.IsNull(lintData)) {
        return lobjInfo; // a row without catalogue data keeps the empty text
    }
    QByteArray lbytText;
    try {
        // The inflated size is capped by MaxDataSize; an over-large or broken blob fails here and
        // is reported with the row's name.
        lbytText = TSNInflate(aobjQuery.ColumnBlob(lintData), MaxDataSize);
    } catch (const TKVLError& e) {
        throw TComponentDataError(QStringLiteral("The catalogue data of row %1 cannot be read: %2")
                                      .arg(RowName(*lobjInfo), e.Message()));
    }
    // A stateless decoder converts the whole buffer at once, and any invalid UTF-8 sets its error
    // flag.
    QStringDecoder lobjDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString lstrText = lobjDecoder.decode(lbytText);
    if (lobjDecoder.hasError()) {
        throw TComponentDataError(
            QStringLiteral("The catalogue data of row %1 is not UTF-8 text.").arg(RowName(*lobjInfo)));
    }
    // A leading byte-order mark is dropped so it does not become part of the first line.
    if (lstrText.startsWith(QChar(0xFEFF))) {
        lstrText.remove(0, 1);
    }
    // The text is split into lines and joined again through TextToLines and LinesToText before it
    // is stored.
    lobjInfo->mstrData = LinesToText(TextToLines(lstrText));
    return lobjInfo;
}
