#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// Thin owners of SQLite handles for the key-value store. Every failure becomes a SqliteError that
// carries SQLite's extended result code and message.
namespace Platform::Sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), _code(code) {}
    int Code() const { return _code; }
    // The primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...) without the extended bits.
    int PrimaryCode() const { return _code & 0xff; }

private:
    int _code;
};

class Statement;

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens the file; ReadWrite creates it when missing. The handle is used from one thread only.
    explicit Database(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that take no parameters and whose rows are not needed.
    void Execute(const char* sql);
    // Runs a statement and answers the first column of its first row as text ("" when no row).
    std::string QueryText(const char* sql);
    void SetBusyTimeout(int milliseconds);
    bool InTransaction() const;

    sqlite3* Handle() const { return _db; }
    [[noreturn]] void Fail(int code, std::string_view what) const;

private:
    sqlite3* _db = nullptr;
};

// A prepared statement, reset and cleared after each Step sequence by its user.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The text is bound without copying: it must stay alive until Reset().
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    // True when a row is ready, false when the statement is done.
    bool Step();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;

private:
    Database& _db;
    sqlite3_stmt* _stmt = nullptr;
};

} // namespace Platform::Sqlite
