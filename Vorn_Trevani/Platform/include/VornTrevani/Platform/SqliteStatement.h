#pragma once
// A prepared SQLite statement that finalises itself, with the few binding and
// reading helpers the application's stores need (the accounts, the remembered
// descriptions, the source usage). Move-only; the thread of its connection. Header only: a
// feature that includes it links SQLite itself.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <utility>

namespace vorn::sqlite {

// The connection's last error, as a text to show.
inline QString errorOf(sqlite3* database)
{
    return QString::fromUtf8(sqlite3_errmsg(database));
}

class Statement {
public:
    Statement(sqlite3* database, const QString& sql)
        : m_database(database)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(database, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept
        : m_database(other.m_database)
        , m_statement(std::exchange(other.m_statement, nullptr))
    {
    }

    [[nodiscard]] bool isValid() const noexcept { return m_statement != nullptr; }
    [[nodiscard]] sqlite3_stmt* get() const noexcept { return m_statement; }

    void bindText(int index, const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // Binds the text as it is in memory (UTF-16, no conversion here); the
    // text must live until the statement has stepped.
    void bindTextInPlace(int index, const QString& text)
    {
        sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
    }
    void bindNull(int index) { sqlite3_bind_null(m_statement, index); }
    void bindInteger(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
    void bindReal(int index, double value) { sqlite3_bind_double(m_statement, index, value); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    [[nodiscard]] int columnType(int column) const { return sqlite3_column_type(m_statement, column); }
    [[nodiscard]] QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
    }
    // The column as UTF-16, converted by SQLite.
    [[nodiscard]] QString text16(int column) const
    {
        const auto* units = static_cast<const QChar*>(sqlite3_column_text16(m_statement, column));
        return units ? QString(units, sqlite3_column_bytes16(m_statement, column) / 2) : QString();
    }
    [[nodiscard]] qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    [[nodiscard]] double real(int column) const { return sqlite3_column_double(m_statement, column); }

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

// Runs one statement without results; false with the reason on failure.
inline bool execute(sqlite3* database, const QString& sql, QString* problem)
{
    char* message = nullptr;
    if (sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (problem)
        *problem = message ? QString::fromUtf8(message) : errorOf(database);
    sqlite3_free(message);
    return false;
}

// BEGIN IMMEDIATE … COMMIT, rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* database, QString* problem)
        : m_database(database)
        , m_open(execute(database, QStringLiteral("BEGIN IMMEDIATE"), problem))
    {
    }
    ~Transaction()
    {
        if (m_open)
            execute(m_database, QStringLiteral("ROLLBACK"), nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    [[nodiscard]] bool isOpen() const noexcept { return m_open; }
    bool commit(QString* problem)
    {
        if (!m_open || !execute(m_database, QStringLiteral("COMMIT"), problem))
            return false;
        m_open = false;
        return true;
    }

private:
    sqlite3* m_database;
    bool m_open;
};

} // namespace vorn::sqlite
