#pragma once

#include "foundation/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSQLiteConnection;
class TSQLiteStatement;

// The catalogue data of a row could not be read: not a zlib stream, larger
// than the inflation cap, or not UTF-8 text. The message names the row.
class TComponentDataError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// One catalogue row in memory. The record is plain data owned by whoever
// received it (normally a component class).
class TTSNComponentInfo
{
public:
    qint64 mintID = -1;
    QString mstrCategory;
    QString mstrSubCategory;
    QString mstrSymbol;
    QString mstrManufacturer; // raw locale text
    QString mstrModelNo;
    QString mstrModelType; // raw locale text
    QString mstrModelName;
    QString mstrSpecification;
    QString mstrCharacteristics;
    QString mstrFrameCurrent;
    QString mstrRatedCurrent;
    int mintDiscontinued = 0;
    QString mstrRegion;
    QString mstrComment;
    int mintRevision = 0;
    QString mstrCreated;
    int mintDeprecated = 0;
    QString mstrReplacedTo;
    QString mstrNotification;
    QString mstrData; // decompressed data object text, every line followed by CR LF

    qint64 ID() const { return mintID; }
    const QString& Category() const { return mstrCategory; }
    const QString& SubCategory() const { return mstrSubCategory; }
    const QString& Symbol() const { return mstrSymbol; }
    const QString& Manufacturer() const { return mstrManufacturer; }
    const QString& ModelNo() const { return mstrModelNo; }
    const QString& ModelType() const { return mstrModelType; }
    const QString& ModelName() const { return mstrModelName; }
    const QString& Specification() const { return mstrSpecification; }
    const QString& Characteristics() const { return mstrCharacteristics; }
    const QString& FrameCurrent() const { return mstrFrameCurrent; }
    const QString& RatedCurrent() const { return mstrRatedCurrent; }
    int Discontinued() const { return mintDiscontinued; }
    const QString& Region() const { return mstrRegion; }
    const QString& Comment() const { return mstrComment; }
    int Revision() const { return mintRevision; }
    const QString& Created() const { return mstrCreated; }
    int Deprecated() const { return mintDeprecated; }
    const QString& ReplacedTo() const { return mstrReplacedTo; }
    const QString& Notification() const { return mstrNotification; }
    const QString& Data() const { return mstrData; }
};

enum TComponentsSortOrder
{
    tsqSortOrder_ModelNo,
    tsqSortOrder_Frame
};

// One entry of the browser's model list.
struct TTSNComponentListItem
{
    QString mstrText;    // localized model type, or the model number when that is empty
    QString mstrModelNo; // the item's tag text
    qint64 mintID = -1;  // F_ID, the item's data
};

// The database module: every operation opens the catalogue read-only,
// registers LocalText, does its work and closes again, so no connection is
// held between operations.
class TApplicationDataModule
{
public:
    // Databases accepted by this program.
    static constexpr double RequiredFormatNo = 1.2;
    static inline const QString MinimumVersion = QStringLiteral("20230501");
    // Ceiling for one inflated F_Data text: far above any real catalogue
    // entry, low enough that a hostile blob cannot exhaust memory.
    static constexpr qsizetype MaxDataSize = 64 * 1024 * 1024;

    explicit TApplicationDataModule(QString astrDatabasePath = {},
                                    QString astrLanguage = QStringLiteral("English"));
    ~TApplicationDataModule();

    const QString& DatabasePath() const { return mstrDatabasePath; }
    void SetDatabasePath(const QString& astrPath) { mstrDatabasePath = astrPath; }
    // The current language of the language manager; used to translate
    // manufacturers and model types. The caller keeps it in step.
    const QString& Language() const { return mstrLanguage; }
    void SetLanguage(const QString& astrLanguage) { mstrLanguage = astrLanguage; }

    // Copies the first M_Version row; format number -1 and empty texts when
    // there is none. Returns the format number.
    double GetDatabaseInfo(double& adblFormatNo, QString& astrVersion, QString& astrRevision,
                           QString& astrRegion, QString& astrCaption, QString& astrCreated) const;
    // True when the format number and version are ones this program accepts.
    static bool IsSupportedVersion(double adblFormatNo, const QString& astrVersion);

    int QueryCategories(QStringList& aobjList) const;
    // aobjList becomes astrAnyLabel followed by the translated manufacturer names in manufacturer order.
    int QueryManufacturers(QStringList& aobjList, const QString& astrCategory,
                           const QString& astrAnyLabel = QStringLiteral("Any")) const;
    int QueryFrameCurrents(QStringList& aobjList, const QString& astrCategory) const;
    // The browser list. astrModelNo is a prefix with the wildcards "*" and
    // "?"; "%" and "_" match themselves. astrFrameCurrent matches one of the
    // frame currents exactly, astrManufacturer is found inside the stored
    // locale text. Empty filters are off.
    int QueryComponents(std::vector<TTSNComponentListItem>& aarrItems, const QString& astrCategory,
                        const QString& astrModelNo, const QString& astrFrameCurrent,
                        const QString& astrManufacturer, bool ablnDiscontinued,
                        TComponentsSortOrder aenmSortOrder) const;

    // The row, or null when there is none. With ablnCompressed F_Data is
    // inflated; otherwise it is read as text.
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                        const QString& astrManufacturer,
                                                        const QString& astrModelNo,
                                                        bool ablnCompressed = true) const;
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID, bool ablnCompressed = true) const;

    // The SQL function of the same name: the text for the language with the
    // first-entry fallback, or astrFallback when the text is empty.
    static QString LocalText(const QString& astrText, const QString& astrLanguage,
                             const QString& astrFallback);
    // The same as the SQL function computes it, on UTF-8 bytes for speed; it
    // must always agree with LocalText.
    static QString SqlLocalText(const QString& astrText, const QString& astrLanguage,
                                const QString& astrFallback);
    // Orderings of the manufacturer and frame current lists.
    static bool ManufacturerLess(const QString& astrLeft, const QString& astrRight);
    static bool FrameCurrentLess(const QString& astrLeft, const QString& astrRight);
    // The LIKE pattern (escape character "\") for a model filter text.
    static QString ModelFilterPattern(const QString& astrModelNo);
    // The tables and indexes of a catalogue as the catalogue compiler writes
    // them; the indexes keep the browser query fast on large catalogues.
    static QString SchemaSql();
    // Writes the browser's listing into the catalogue, ranked in both sort
    // orders for every language the model types name (and for all other
    // languages at once), so that listing a category reads it in order instead
    // of translating and sorting every row. The catalogue compiler calls it
    // once the rows are in; a catalogue without it is listed the slow way.
    static void BuildBrowserOrder(TSQLiteConnection& aobjDb);

private:
    std::unique_ptr<TSQLiteConnection> Open() const;
    // The browser query on the precomputed listing; false when the catalogue has none.
    bool QueryBrowserOrder(TSQLiteConnection& aobjDb, std::vector<TTSNComponentListItem>& aarrItems,
                           const QString& astrCategory, const QString& astrModelNo,
                           const QString& astrFrameCurrent, const QString& astrManufacturer,
                           bool ablnDiscontinued, TComponentsSortOrder aenmSortOrder) const;
    std::unique_ptr<TTSNComponentInfo> ReadInfo(TSQLiteStatement& aobjQuery, bool ablnCompressed) const;

    QString mstrDatabasePath;
    QString mstrLanguage;
};

// zlib streams with header (RFC 1950), as F_Data and diagram files use them.
// Inflate throws TKVLError when the data is not one complete stream or
// would exceed aintMaxSize bytes.
QByteArray TSNDeflate(const QByteArray& abytData, int aintLevel = 9);
QByteArray TSNInflate(const QByteArray& abytData, qsizetype aintMaxSize);
