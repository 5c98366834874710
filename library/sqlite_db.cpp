/*
 * Wraps the SQLite C API in three RAII types: a connection that opens a file in one of three modes
 * and closes it on destruction, statements prepared from it that own their sqlite3_stmt and bind
 * parameters by name, and a transaction guard that issues BEGIN and rolls back unless Commit ran.
 * Every failing SQLite result becomes a TSQLiteError carrying SQLite's message. User SQL functions
 * are moved to the heap, handed to SQLite as user data, called through the helpers in the
 * anonymous namespace that convert values and catch exceptions, and deleted by SQLite through the
 * matching destroy callback. Statements keep the connection's raw handle, so the connection must
 * outlive them.
 */
#include "library/sqlite_db.h"

#include <memory>
#include <sqlite3.h>

namespace {

// With a handle, sqlite3_errmsg gives the connection's most recent message; without one, only the
// generic text for the result code is available.
QString ErrorText(sqlite3* aobjDb, int aintResult)
{
    if (aobjDb) {
        return QString::fromUtf8(sqlite3_errmsg(aobjDb));
    }
    return QString::fromUtf8(sqlite3_errstr(aintResult));
}

// sqlite3_bind_parameter_index matches the full name including its prefix character, so
// "P_Category" becomes ":P_Category", while "$P" and "@P" are kept as written.
QString NormalizedParameterName(const QString& astrName)
{
    if (astrName.startsWith(u':') || astrName.startsWith(u'@') || astrName.startsWith(u'$')) {
        return astrName;
    }
    return u':' + astrName;
}

// Integers are read as 64-bit so large row ids survive, and text is read with its byte length, so
// the text pointer is fetched before the size as SQLite requires.
QVariant ValueToVariant(sqlite3_value* aobjValue)
{
    switch (sqlite3_value_type(aobjValue)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_value_int64(aobjValue));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(aobjValue));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(aobjValue)),
                                          sqlite3_value_bytes(aobjValue)));
    case SQLITE_BLOB: {
        const auto* lptrData = static_cast<const char*>(sqlite3_value_blob(aobjValue));
        return QVariant(QByteArray(lptrData, sqlite3_value_bytes(aobjValue)));
    }
    default:
        return QVariant();
    }
}

// An invalid or null variant becomes SQL NULL; integer and bool types become 64-bit integers; any
// type not listed goes through toString and is returned as UTF-8 text.
void SetResult(sqlite3_context* aobjContext, const QVariant& avarResult)
{
    if (!avarResult.isValid() || avarResult.isNull()) {
        sqlite3_result_null(aobjContext);
        return;
    }
    switch (avarResult.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_result_int64(aobjContext, avarResult.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_result_double(aobjContext, avarResult.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray lbytData = avarResult.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because lbytData is destroyed when this
        // case returns.
        sqlite3_result_blob64(aobjContext, lbytData.constData(), sqlite3_uint64(lbytData.size()),
                              SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray lbytText = avarResult.toString().toUtf8();
        sqlite3_result_text64(aobjContext, lbytText.constData(), sqlite3_uint64(lbytText.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

void CallScalarFunction(sqlite3_context* aobjContext, int aintArgCount, sqlite3_value** aarrArgs)
{
    // The user data is the TScalarFunction that RegisterFunction placed on the heap; it stays
    // alive until SQLite calls DestroyScalarFunction.
    const auto* lobjFunction =
        static_cast<TSQLiteConnection::TScalarFunction*>(sqlite3_user_data(aobjContext));
    QVariantList larrArgs;
    larrArgs.reserve(aintArgCount);
    for (int i = 0; i < aintArgCount; ++i) {
        larrArgs.append(ValueToVariant(aarrArgs[i]));
    }
    // Exceptions must not cross SQLite's C frames.
    try {
        SetResult(aobjContext, (*lobjFunction)(larrArgs));
    } catch (const TKVLError& e) {
        const QByteArray lbytMessage = e.Message().toUtf8();
        sqlite3_result_error(aobjContext, lbytMessage.constData(), int(lbytMessage.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(aobjContext, e.what(), -1);
    }
}

void DestroyScalarFunction(void* aptrFunction)
{
    delete static_cast<TSQLiteConnection::TScalarFunction*>(aptrFunction);
}

// Arguments are passed as views straight into SQLite's own text buffers, so no QString is built
// per call; a NULL argument leaves its view default-constructed, which is empty.
void CallUtf8Function(sqlite3_context* aobjContext, int aintArgCount, sqlite3_value** aarrArgs)
{
    const auto* lobjFunction = static_cast<TSQLiteConnection::TUtf8Function*>(sqlite3_user_data(aobjContext));
    constexpr int cintMaxArgs = 8;
    std::string_view larrArgs[cintMaxArgs];
    // RegisterUtf8Function refuses counts outside 0 to 8, so the fixed array of eight views always
    // holds every argument.
    const int lintCount = std::min(aintArgCount, cintMaxArgs);
    for (int i = 0; i < lintCount; ++i) {
        const auto* lptrText = reinterpret_cast<const char*>(sqlite3_value_text(aarrArgs[i]));
        if (lptrText) {
            larrArgs[i] = std::string_view(lptrText, size_t(sqlite3_value_bytes(aarrArgs[i])));
        }
    }
    try {
        std::string lstrBuffer;
        const std::string_view lstrResult =
            (*lobjFunction)(std::span<const std::string_view>(larrArgs, size_t(lintCount)), lstrBuffer);
        // The result may point into lstrBuffer or the argument texts, both of which are gone after
        // this block, so SQLite must copy it before returning.
        sqlite3_result_text64(aobjContext, lstrResult.data(), sqlite3_uint64(lstrResult.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const TKVLError& e) {
        const QByteArray lbytMessage = e.Message().toUtf8();
        sqlite3_result_error(aobjContext, lbytMessage.constData(), int(lbytMessage.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(aobjContext, e.what(), -1);
    }
}

void DestroyUtf8Function(void* aptrFunction)
{
    delete static_cast<TSQLiteConnection::TUtf8Function*>(aptrFunction);
}

} // namespace

// ---------------------------------------------------------------- statement

TSQLiteStatement::TSQLiteStatement(sqlite3* aobjDb, sqlite3_stmt* aobjStmt)
    : mobjDb(aobjDb), mobjStmt(aobjStmt)
{
}

TSQLiteStatement::TSQLiteStatement(TSQLiteStatement&& aobjOther) noexcept
    : mobjDb(std::exchange(aobjOther.mobjDb, nullptr)), mobjStmt(std::exchange(aobjOther.mobjStmt, nullptr))
{
}

// The self-move guard keeps the statement from finalizing the handle it is about to take; the
// moved-from object is left with null pointers, which the destructor's finalize ignores.
TSQLiteStatement& TSQLiteStatement::operator=(TSQLiteStatement&& aobjOther) noexcept
{
    if (this != &aobjOther) {
        sqlite3_finalize(mobjStmt);
        mobjDb = std::exchange(aobjOther.mobjDb, nullptr);
        mobjStmt = std::exchange(aobjOther.mobjStmt, nullptr);
    }
    return *this;
}

TSQLiteStatement::~TSQLiteStatement()
{
    sqlite3_finalize(mobjStmt);
}

// Only SQLITE_OK passes; astrWhat is a short Latin-1 label such as "bind" naming the step in the
// message.
void TSQLiteStatement::Check(int aintResult, const char* astrWhat) const
{
    if (aintResult != SQLITE_OK) {
        throw TSQLiteError(QStringLiteral("SQLite %1 failed: %2")
                               .arg(QString::fromLatin1(astrWhat), ErrorText(mobjDb, aintResult)));
    }
}

bool TSQLiteStatement::HasParameter(const QString& astrName) const
{
    const QByteArray lbytName = NormalizedParameterName(astrName).toUtf8();
    return sqlite3_bind_parameter_index(mobjStmt, lbytName.constData()) > 0;
}

// SQLite numbers parameters from 1 and returns 0 for an unknown name, so any index of 0 or below
// means the name is not in the SQL.
int TSQLiteStatement::ParameterIndex(const QString& astrName) const
{
    const QByteArray lbytName = NormalizedParameterName(astrName).toUtf8();
    const int lintIndex = sqlite3_bind_parameter_index(mobjStmt, lbytName.constData());
    if (lintIndex <= 0) {
        throw TSQLiteError(QStringLiteral("The query has no parameter \"%1\".").arg(astrName));
    }
    return lintIndex;
}

TSQLiteStatement& TSQLiteStatement::BindText(const QString& astrName, const QString& astrValue)
{
    const QByteArray lbytValue = astrValue.toUtf8();
    // ParameterIndex runs first and throws for an unknown name before anything is bound;
    // SQLITE_TRANSIENT copies the text because lbytValue dies on return.
    Check(sqlite3_bind_text64(mobjStmt, ParameterIndex(astrName), lbytValue.constData(),
                              sqlite3_uint64(lbytValue.size()), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
    return *this;
}

TSQLiteStatement& TSQLiteStatement::BindInteger(const QString& astrName, qint64 aintValue)
{
    Check(sqlite3_bind_int64(mobjStmt, ParameterIndex(astrName), aintValue), "bind");
    return *this;
}

TSQLiteStatement& TSQLiteStatement::BindReal(const QString& astrName, double adblValue)
{
    Check(sqlite3_bind_double(mobjStmt, ParameterIndex(astrName), adblValue), "bind");
    return *this;
}

TSQLiteStatement& TSQLiteStatement::BindBlob(const QString& astrName, const QByteArray& abytValue)
{
    Check(sqlite3_bind_blob64(mobjStmt, ParameterIndex(astrName), abytValue.constData(),
                              sqlite3_uint64(abytValue.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

TSQLiteStatement& TSQLiteStatement::BindNull(const QString& astrName)
{
    Check(sqlite3_bind_null(mobjStmt, ParameterIndex(astrName)), "bind");
    return *this;
}

// Any result other than a row or completion, including a busy or constraint error, is thrown with
// the connection's message.
bool TSQLiteStatement::Step()
{
    const int lintResult = sqlite3_step(mobjStmt);
    if (lintResult == SQLITE_ROW) {
        return true;
    }
    if (lintResult == SQLITE_DONE) {
        return false;
    }
    throw TSQLiteError(QStringLiteral("SQLite query failed: %1").arg(ErrorText(mobjDb, lintResult)));
}

void TSQLiteStatement::Reset()
{
    // A reset keeps earlier bindings, so they are cleared as well; a reused statement starts with
    // every parameter NULL and must be bound again.
    sqlite3_reset(mobjStmt);
    sqlite3_clear_bindings(mobjStmt);
}

int TSQLiteStatement::ColumnCount() const
{
    return sqlite3_column_count(mobjStmt);
}

QString TSQLiteStatement::ColumnName(int aintIndex) const
{
    return QString::fromUtf8(sqlite3_column_name(mobjStmt, aintIndex));
}

// A linear scan over the result column names; with duplicate names the first column wins.
int TSQLiteStatement::ColumnIndex(const QString& astrName) const
{
    const int lintCount = ColumnCount();
    for (int i = 0; i < lintCount; ++i) {
        if (ColumnName(i).compare(astrName, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int TSQLiteStatement::RequireColumn(const QString& astrName) const
{
    const int lintIndex = ColumnIndex(astrName);
    if (lintIndex < 0) {
        throw TSQLiteError(QStringLiteral("The query result has no column \"%1\".").arg(astrName));
    }
    return lintIndex;
}

bool TSQLiteStatement::IsNull(int aintIndex) const
{
    return sqlite3_column_type(mobjStmt, aintIndex) == SQLITE_NULL;
}

QString TSQLiteStatement::ColumnText(int aintIndex) const
{
    // A NULL column yields a null pointer and so a null QString; the byte count is read after the
    // text pointer, in the order SQLite requires.
    const auto* lptrText = reinterpret_cast<const char*>(sqlite3_column_text(mobjStmt, aintIndex));
    return lptrText ? QString::fromUtf8(lptrText, sqlite3_column_bytes(mobjStmt, aintIndex)) : QString();
}

qint64 TSQLiteStatement::ColumnInteger(int aintIndex) const
{
    return sqlite3_column_int64(mobjStmt, aintIndex);
}

double TSQLiteStatement::ColumnReal(int aintIndex) const
{
    return sqlite3_column_double(mobjStmt, aintIndex);
}

QByteArray TSQLiteStatement::ColumnBlob(int aintIndex) const
{
    // A NULL column and a zero-length blob both give a null pointer, so both come back as an empty
    // QByteArray.
    const auto* lptrData = static_cast<const char*>(sqlite3_column_blob(mobjStmt, aintIndex));
    return lptrData ? QByteArray(lptrData, sqlite3_column_bytes(mobjStmt, aintIndex)) : QByteArray();
}

// --------------------------------------------------------------- connection

TSQLiteConnection::TSQLiteConnection(const QString& astrPath, TOpenMode aenmMode) : mstrPath(astrPath)
{
    // ReadOnly is the default; only Create adds SQLITE_OPEN_CREATE, so the other two modes fail on
    // a missing file.
    int lintFlags = SQLITE_OPEN_READONLY;
    if (aenmMode == TOpenMode::ReadWrite) {
        lintFlags = SQLITE_OPEN_READWRITE;
    } else if (aenmMode == TOpenMode::Create) {
        lintFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    // No URI interpretation: a path is a path, whatever characters it holds.
    const QByteArray lbytPath = astrPath.toUtf8();
    const int lintResult = sqlite3_open_v2(lbytPath.constData(), &mobjDb, lintFlags, nullptr);
    if (lintResult != SQLITE_OK) {
        // The message is taken before closing, because SQLite may allocate a handle even when the
        // open fails and that handle must still be released.
        const QString lstrError = ErrorText(mobjDb, lintResult);
        sqlite3_close_v2(mobjDb);
        mobjDb = nullptr;
        throw TSQLiteError(QStringLiteral("Cannot open the database \"%1\": %2").arg(astrPath, lstrError));
    }
    // With extended codes on, results and messages report the specific failure rather than only
    // the primary code.
    sqlite3_extended_result_codes(mobjDb, 1);
}

TSQLiteConnection::~TSQLiteConnection()
{
    // v2 defers the close until stray statements are finalized instead of failing.
    sqlite3_close_v2(mobjDb);
}

TSQLiteStatement TSQLiteConnection::Prepare(const QString& astrSql)
{
    const QByteArray lbytSql = astrSql.toUtf8();
    sqlite3_stmt* lobjStmt = nullptr;
    // The byte length is passed, so SQLite need not search for a terminator; only the first
    // statement in the text is compiled, because the tail pointer is not requested.
    const int lintResult =
        sqlite3_prepare_v2(mobjDb, lbytSql.constData(), int(lbytSql.size()), &lobjStmt, nullptr);
    if (lintResult != SQLITE_OK) {
        sqlite3_finalize(lobjStmt);
        throw TSQLiteError(QStringLiteral("SQLite query failed: %1").arg(ErrorText(mobjDb, lintResult)));
    }
    return TSQLiteStatement(mobjDb, lobjStmt);
}

void TSQLiteConnection::Execute(const QString& astrSql)
{
    char* lptrError = nullptr;
    // sqlite3_exec runs every statement in the text in turn and stops at the first error, whose
    // message SQLite allocates.
    const int lintResult = sqlite3_exec(mobjDb, astrSql.toUtf8().constData(), nullptr, nullptr, &lptrError);
    if (lintResult != SQLITE_OK) {
        // The SQLite-allocated message is copied before sqlite3_free releases it.
        const QString lstrError = lptrError ? QString::fromUtf8(lptrError) : ErrorText(mobjDb, lintResult);
        sqlite3_free(lptrError);
        throw TSQLiteError(QStringLiteral("SQLite statement failed: %1").arg(lstrError));
    }
}

void TSQLiteConnection::RegisterFunction(const QString& astrName, int aintArgCount,
                                         TScalarFunction aevtFunction)
{
    auto lobjFunction = std::make_unique<TScalarFunction>(std::move(aevtFunction));
    // SQLITE_DETERMINISTIC lets SQLite treat two calls with equal arguments as giving equal
    // results, which it needs before the function may appear in indexes.
    const int lintResult = sqlite3_create_function_v2(
        mobjDb, astrName.toUtf8().constData(), aintArgCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        lobjFunction.get(), &CallScalarFunction, nullptr, nullptr, &DestroyScalarFunction);
    // On failure SQLite has already called the destructor on the user data.
    lobjFunction.release();
    if (lintResult != SQLITE_OK) {
        throw TSQLiteError(QStringLiteral("Cannot register the SQL function \"%1\": %2")
                               .arg(astrName, ErrorText(mobjDb, lintResult)));
    }
}

void TSQLiteConnection::RegisterUtf8Function(const QString& astrName, int aintArgCount,
                                             TUtf8Function aevtFunction)
{
    // The upper bound matches the eight-view array in CallUtf8Function, and the lower bound
    // excludes -1, so a variable argument count is not accepted.
    if (aintArgCount < 0 || aintArgCount > 8) {
        throw TSQLiteError(QStringLiteral("The SQL function \"%1\" takes too many arguments.").arg(astrName));
    }
    auto lobjFunction = std::make_unique<TUtf8Function>(std::move(aevtFunction));
    const int lintResult = sqlite3_create_function_v2(
        mobjDb, astrName.toUtf8().constData(), aintArgCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
        lobjFunction.get(), &CallUtf8Function, nullptr, nullptr, &DestroyUtf8Function);
    lobjFunction.release(); // owned by SQLite from here on, also on failure
    if (lintResult != SQLITE_OK) {
        throw TSQLiteError(QStringLiteral("Cannot register the SQL function \"%1\": %2")
                               .arg(astrName, ErrorText(mobjDb, lintResult)));
    }
}

// The row id of the most recent successful INSERT on this connection, from any statement.
qint64 TSQLiteConnection::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(mobjDb);
}

// -------------------------------------------------------------- transaction

TSQLiteTransaction::TSQLiteTransaction(TSQLiteConnection& aobjConnection) : mobjConnection(aobjConnection)
{
    // If BEGIN throws, the constructor never completes, so no destructor runs and no ROLLBACK is
    // attempted.
    mobjConnection.Execute(QStringLiteral("BEGIN"));
}

TSQLiteTransaction::~TSQLiteTransaction()
{
    if (!mblnDone) {
        try {
            mobjConnection.Execute(QStringLiteral("ROLLBACK"));
        } catch (const TKVLError&) {
            // Nothing more can be done while unwinding; the connection closes next.
        }
    }
}

void TSQLiteTransaction::Commit()
{
    // mblnDone is set only after COMMIT succeeds; if COMMIT throws, the destructor still attempts
    // a ROLLBACK.
    mobjConnection.Execute(QStringLiteral("COMMIT"));
    mblnDone = true;
}
