/*
 * Opens a SQLite connection, runs statements on it and turns failed opens, prepares, binds and
 * steps into SqliteError. A Statement keeps a reference to its Database for error messages, so the
 * Database has to outlive it. A reused statement goes round in one order: bind, step, read the
 * columns while a row is ready, then Reset.
 */
#include "platform/storage/Sqlite.h"

#include "platform/storage/SqliteMemory.h"

#include <sqlite3.h>

namespace Platform::Sqlite {

Database::Database(const std::filesystem::path& file, Mode mode) {
    // SQLite takes its memory from an arena of ours, so that flushes on the frame use no heap.
    static const bool ownMemory = Memory::Install();
    (void)ownMemory;
    const int flags =
        (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // Even a failed open may hand back a handle that carries the message.
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        // The destructor does not run when a constructor throws, so the handle is closed here,
        // after its message has been copied.
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw SqliteError(code, "cannot open " + file.string() + ": " + message);
    }
    // From here on codes carry their extended bits: SQLITE_BUSY_SNAPSHOT arrives as 517, and
    // PrimaryCode() masks it to 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(_db, 1);
}

Database::~Database() {
    sqlite3_close_v2(_db);
}

void Database::Fail(int code, std::string_view what) const {
    throw SqliteError(code, std::string(what) + ": " + sqlite3_errmsg(_db));
}

void Database::Execute(const char* sql) {
    const int code = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Fail(code, sql);
    }
}

std::string Database::QueryText(const char* sql) {
    Statement statement(*this, sql);
    if (!statement.Step()) {
        return {};
    }
    // Copied into a string because the column's memory goes away with the local statement.
    return std::string(statement.ColumnText(0));
}

void Database::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(_db, milliseconds);
}

bool Database::InTransaction() const {
    // SQLite leaves autocommit mode between BEGIN and the COMMIT or ROLLBACK that ends it.
    return sqlite3_get_autocommit(_db) == 0;
}

Statement::Statement(Database& db, const char* sql) : _db(db) {
    const int code = sqlite3_prepare_v2(db.Handle(), sql, -1, &_stmt, nullptr);
    if (code != SQLITE_OK) {
        _db.Fail(code, sql);
    }
}

Statement::~Statement() {
    sqlite3_finalize(_stmt);
}

void Statement::BindText(int index, std::string_view text) {
    const int code = sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        _db.Fail(code, "bind");
    }
}

void Statement::BindInt(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(_stmt, index, value);
    if (code != SQLITE_OK) {
        _db.Fail(code, "bind");
    }
}

bool Statement::Step() {
    const int code = sqlite3_step(_stmt);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    _db.Fail(code, sqlite3_sql(_stmt));
}

void Statement::Reset() {
    // The result only repeats the error of the last step, which Step() has already thrown.
    sqlite3_reset(_stmt);
    // A reset alone keeps the bindings, which would still point at the caller's text.
    sqlite3_clear_bindings(_stmt);
}

int Statement::ColumnType(int column) const {
    return sqlite3_column_type(_stmt, column);
}

std::int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(_stmt, column);
}

std::string_view Statement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(_stmt, column);
    if (text == nullptr) {
        return {};
    }
    // The byte count is asked for after the text, so it measures the UTF-8 form. The view is valid
    // only until the next Step() or Reset().
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(_stmt, column))};
}

} // namespace Platform::Sqlite
