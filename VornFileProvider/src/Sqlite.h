#pragma once
// A prepared SQLite statement of the cache store, reset after each use, with
// the binding and reading helpers the store needs (texts as bytes: keys may
// hold any byte). The connection's thread rules apply: the store's lock is
// held while a statement is used.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::fp::sqlite {

class Statement {
public:
    Statement(sqlite3* database, std::string_view sql)
        : m_database(database)
    {
        if (sqlite3_prepare_v2(database, sql.data(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool isValid() const noexcept { return m_statement != nullptr; }

    Statement& bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::optional<std::string>& text)
    {
        if (text)
            bind(index, std::string_view(*text));
        else
            sqlite3_bind_null(m_statement, index);
        return *this;
    }
    Statement& bind(int index, int64_t value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement& bindOptional(int index, const std::optional<int64_t>& value)
    {
        if (value)
            sqlite3_bind_int64(m_statement, index, *value);
        else
            sqlite3_bind_null(m_statement, index);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }
    // Runs a statement that returns no row; false on failure.
    bool run()
    {
        const int result = step();
        reset();
        return result == SQLITE_DONE || result == SQLITE_ROW;
    }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    [[nodiscard]] std::string text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(m_statement, column))) : std::string();
    }
    [[nodiscard]] std::optional<std::string> optionalText(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        return text(column);
    }
    [[nodiscard]] int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    [[nodiscard]] std::optional<int64_t> optionalInteger(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        return integer(column);
    }

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

// Resets its statement however the scope ends.
class Use {
public:
    explicit Use(Statement& statement)
        : m_statement(statement)
    {
    }
    ~Use() { m_statement.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Statement* operator->() { return &m_statement; }
    Statement& operator*() { return m_statement; }

private:
    Statement& m_statement;
};

} // namespace vorn::fp::sqlite
