#pragma once

// Thin RAII over the SQLite C API. Statements are always prepared; values are always bound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace holdem::server {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1, as in SQL "?1".
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);

    enum class Step { Row, Done, Error };
    Step step();
    // Runs to completion; false on error.
    bool run();

    std::int64_t column_int(int column) const;
    double column_double(int column) const;
    std::string column_text(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

class Database {
public:
    // Opens (creating when missing) with WAL journalling and foreign keys on.
    static std::optional<Database> open(const std::string& path);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    Statement prepare(std::string_view sql) const { return Statement(m_db, sql); }
    // For fixed schema text only (migrations, pragmas, transaction control).
    bool execute_fixed(const char* sql);
    // A deterministic SQL function of one text, for the migrations to call.
    using TextFunction = std::string (*)(std::string_view);
    bool define_text_function(const char* name, TextFunction function);
    std::int64_t last_insert_id() const;
    int changes() const;
    std::string last_error() const;

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    sqlite3* m_db = nullptr;
};

// Commits on `commit()`, rolls back otherwise.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool commit();

private:
    Database& m_db;
    bool m_open = false;
};

} // namespace holdem::server
