#include "server/store/sqlite.h"

#include "common/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace holdem::server {

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    // After a failed prepare the null statement makes each bind a no-op and step() an Error, so a
    // caller can chain binds and check only the result of run() or step().
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        log_error(std::string("store: cannot prepare statement: ") + sqlite3_errmsg(db));
        m_stmt = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (m_stmt)
        sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text now, so a temporary may be bound.
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement::Step Statement::step() {
    if (!m_stmt)
        return Step::Error;
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        log_error(std::string("store: statement failed: ") + sqlite3_errmsg(m_db));
        return Step::Error;
    }
}

bool Statement::run() {
    Step result = step();
    while (result == Step::Row)
        result = step();
    return result == Step::Done;
}

std::int64_t Statement::column_int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::column_double(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

std::string Statement::column_text(int column) const {
    auto text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return {};
    // The length is asked for after the text, since fetching the text may convert the column;
    // using it also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

namespace {

// The database holds e-mail addresses and password hashes. SQLite gives its WAL and shared-memory
// files the main file's mode, so creating that one owner-only covers all three.
bool create_owner_only(const std::string& path) {
    if (path.empty() || path == ":memory:")
        return true;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // O_EXCL does not touch an existing file: it reports EEXIST, which counts as success here and
    // leaves that file's mode as it was.
    return errno == EEXIST;
}

} // namespace

std::optional<Database> Database::open(const std::string& path) {
    if (!create_owner_only(path)) {
        log_error(std::string("store: cannot create the database file: ") + std::strerror(errno));
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        log_error(std::string("store: cannot open database: ") + (db ? sqlite3_errmsg(db) : "out of memory"));
        // SQLite may hand back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 5000);
    Database database(db);
    if (!database.execute_fixed("PRAGMA journal_mode=WAL;") ||
        !database.execute_fixed("PRAGMA foreign_keys=ON;") ||
        !database.execute_fixed("PRAGMA synchronous=NORMAL;"))
        return std::nullopt;
    return database;
}

// The source is left with null, and closing null does nothing, so the connection is closed once.
Database::Database(Database&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        sqlite3_close(m_db);
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

Database::~Database() {
    sqlite3_close(m_db);
}

bool Database::execute_fixed(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        log_error(std::string("store: ") + (error ? error : "statement failed"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

namespace {

void call_text_function(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto function = reinterpret_cast<Database::TextFunction>(sqlite3_user_data(context));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    // SQL NULL stays NULL; the function is not called for it.
    if (!text)
        return sqlite3_result_null(context);
    const auto result =
        function(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]))));
    sqlite3_result_text(context, result.data(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

} // namespace

bool Database::define_text_function(const char* name, TextFunction function) {
    return sqlite3_create_function_v2(m_db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      reinterpret_cast<void*>(function), call_text_function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

std::int64_t Database::last_insert_id() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

std::string Database::last_error() const {
    return sqlite3_errmsg(m_db);
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, waiting up to the 5000 ms busy timeout, so a read
    // followed by a write inside the transaction acts on one state. SQLite refuses a BEGIN inside
    // a transaction, so these cannot be nested.
    m_open = m_db.execute_fixed("BEGIN IMMEDIATE;");
}

Transaction::~Transaction() {
    if (m_open)
        m_db.execute_fixed("ROLLBACK;");
}

bool Transaction::commit() {
    if (!m_open)
        return false;
    m_open = false;
    return m_db.execute_fixed("COMMIT;");
}

} // namespace holdem::server
