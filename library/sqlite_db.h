#pragma once

#include "foundation/errors.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A failure reported by SQLite: opening, preparing, binding, stepping or a
// user function. The message carries SQLite's own text.
class TSQLiteError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

class TSQLiteConnection;

// One prepared statement. Parameters are bound by name (":P_Category") so a
// query never has caller text spliced into its SQL.
class TSQLiteStatement
{
public:
    TSQLiteStatement(TSQLiteStatement&& aobjOther) noexcept;
    TSQLiteStatement& operator=(TSQLiteStatement&& aobjOther) noexcept;
    TSQLiteStatement(const TSQLiteStatement&) = delete;
    TSQLiteStatement& operator=(const TSQLiteStatement&) = delete;
    ~TSQLiteStatement();

    // Binding a name the statement does not have is an error: a typo in a
    // parameter name would otherwise silently run the query unfiltered.
    TSQLiteStatement& BindText(const QString& astrName, const QString& astrValue);
    TSQLiteStatement& BindInteger(const QString& astrName, qint64 aintValue);
    TSQLiteStatement& BindReal(const QString& astrName, double adblValue);
    TSQLiteStatement& BindBlob(const QString& astrName, const QByteArray& abytValue);
    TSQLiteStatement& BindNull(const QString& astrName);
    bool HasParameter(const QString& astrName) const;

    // Advances to the next row; false when the statement is done.
    bool Step();
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int aintIndex) const;
    // Index of a result column by its name (case-insensitive like SQL names), -1 when absent.
    int ColumnIndex(const QString& astrName) const;
    bool IsNull(int aintIndex) const;
    QString ColumnText(int aintIndex) const;
    qint64 ColumnInteger(int aintIndex) const;
    double ColumnReal(int aintIndex) const;
    QByteArray ColumnBlob(int aintIndex) const;

    // Named access for rows read once; throws when the column is absent.
    QString Text(const QString& astrName) const { return ColumnText(RequireColumn(astrName)); }
    qint64 Integer(const QString& astrName) const { return ColumnInteger(RequireColumn(astrName)); }
    double Real(const QString& astrName) const { return ColumnReal(RequireColumn(astrName)); }
    QByteArray Blob(const QString& astrName) const { return ColumnBlob(RequireColumn(astrName)); }

private:
    friend class TSQLiteConnection;
    TSQLiteStatement(sqlite3* aobjDb, sqlite3_stmt* aobjStmt);
    int ParameterIndex(const QString& astrName) const;
    int RequireColumn(const QString& astrName) const;
    void Check(int aintResult, const char* astrWhat) const;

    sqlite3* mobjDb = nullptr;        // not owned: the connection outlives its statements
    sqlite3_stmt* mobjStmt = nullptr; // owned, finalized by the destructor
};

// One SQLite connection, closed by the destructor.
class TSQLiteConnection
{
public:
    enum class TOpenMode
    {
        ReadOnly,  // an existing file; a missing file is an error, never created
        ReadWrite, // an existing file
        Create     // created when missing
    };

    // Scalar user function: arguments as QVariant (null, qint64, double,
    // QString or QByteArray), result likewise. A thrown TKVLError becomes an
    // SQL error carrying its message.
    using TScalarFunction = std::function<QVariant(const QVariantList&)>;
    // Scalar function on UTF-8 texts for queries that call it for every row:
    // no conversions on the way in or out. NULL arguments arrive as empty
    // texts; the result may point into the arguments or into astrBuffer (SQLite copies it).
    using TUtf8Function =
        std::function<std::string_view(std::span<const std::string_view> aarrArgs, std::string& astrBuffer)>;

    TSQLiteConnection(const QString& astrPath, TOpenMode aenmMode);
    TSQLiteConnection(const TSQLiteConnection&) = delete;
    TSQLiteConnection& operator=(const TSQLiteConnection&) = delete;
    ~TSQLiteConnection();

    TSQLiteStatement Prepare(const QString& astrSql);
    // Runs one or more statements without parameters (schema, pragmas, transactions).
    void Execute(const QString& astrSql);
    void RegisterFunction(const QString& astrName, int aintArgCount, TScalarFunction aevtFunction);
    void RegisterUtf8Function(const QString& astrName, int aintArgCount, TUtf8Function aevtFunction);
    qint64 LastInsertRowId() const;
    const QString& Path() const { return mstrPath; }
    sqlite3* Handle() const { return mobjDb; }

private:
    QString mstrPath;
    sqlite3* mobjDb = nullptr;
};

// Commits on Commit(); rolls back when left without committing (also on an exception).
class TSQLiteTransaction
{
public:
    explicit TSQLiteTransaction(TSQLiteConnection& aobjConnection);
    TSQLiteTransaction(const TSQLiteTransaction&) = delete;
    TSQLiteTransaction& operator=(const TSQLiteTransaction&) = delete;
    ~TSQLiteTransaction();
    void Commit();

private:
    TSQLiteConnection& mobjConnection;
    bool mblnDone = false;
};
