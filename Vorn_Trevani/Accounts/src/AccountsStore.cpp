/*
 * Wraps one SQLite database with the accounts, their kind rows, the cache of listed tables and the
 * local file findings. open checks the file's stamps, makes the schema in a new file and may
 * return a store that only reads; the writing methods refuse on such a store and do their work in
 * one transaction each. The table cache is updated by difference: stored rows and the new listing
 * are encoded as bytes and compared, and a plan of deletions, updates and insertions turns one
 * into the other. This expects each account's rows in a range of row numbers of their own.
 */
#include "VornTrevani/Accounts/AccountsStore.h"

#include "FlatJson.h"
#include "ListingChanges.h"

#include "VornTrevani/Platform/SqliteStatement.h"

#include <VornCore/Foundation/Json.h>

#include <CVornCore/Sql/SqlQuoting.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

namespace vorn {

namespace {

using sqlite::Statement;

QString quoted(const QString& identifier)
{
    return QString::fromStdString(cvorn::quoteIdentifier(identifier.toStdString()));
}

QString quoted(const char* identifier)
{
    return quoted(QString::fromLatin1(identifier));
}

// The value of one attribute of a row; an invalid QVariant for NULL. A value
// that cannot be read adds a problem and is left out.
QVariant readValue(const Statement& statement, int column, AttributeType type, QString* problem)
{
    const int stored = statement.columnType(column);
    if (stored == SQLITE_NULL)
        return {};
    switch (type) {
    case AttributeType::text:
        return statement.text(column);
    case AttributeType::integer:
    case AttributeType::boolean:
        // SQLite can hold a text in an INTEGER column, so the stored type is tested and a mismatch
        // reported, instead of reading the text as 0.
        if (stored != SQLITE_INTEGER) {
            *problem = QStringLiteral("it is not a whole number");
            return {};
        }
        if (type == AttributeType::boolean)
            return statement.integer(column) != 0;
        return statement.integer(column);
    case AttributeType::real:
        // A whole number is accepted as well: 3 reads as 3.0.
        if (stored != SQLITE_INTEGER && stored != SQLITE_FLOAT) {
            *problem = QStringLiteral("it is not a number");
            return {};
        }
        return statement.real(column);
    case AttributeType::textList: {
        // With exceptions off, a text that does not parse gives a discarded value, which is not an
        // array, so broken JSON ends in the same problem as JSON of another type.
        const Json json = Json::parse(statement.text(column).toStdString(), nullptr, false);
        if (!json.is_array()) {
            *problem = QStringLiteral("it is not a JSON list");
            return {};
        }
        // Elements that are not texts are dropped, as readers of the list expect.
        QStringList list;
        for (const Json& element : json)
            if (element.is_string())
                list.append(QString::fromStdString(element.get<std::string>()));
        return list;
    }
    case AttributeType::textMap: {
        const Json json = Json::parse(statement.text(column).toStdString(), nullptr, false);
        if (!json.is_object()) {
            *problem = QStringLiteral("it is not a JSON object");
            return {};
        }
        QVariantMap map;
        for (const auto& [key, value] : json.items())
            if (value.is_string())
                map.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        return map;
    }
    }
    return {};
}

// The counterpart of readValue: what is bound here has to read back as the same value. The caller
// gives the attribute's type, and the QVariant is converted to it.
void bindValue(Statement& statement, int index, AttributeType type, const QVariant& value)
{
    // An attribute without a value becomes NULL, which fetchRows leaves out of the row's values
    // again.
    if (!value.isValid() || value.isNull()) {
        statement.bindNull(index);
        return;
    }
    switch (type) {
    case AttributeType::text:
        statement.bindText(index, value.toString());
        return;
    case AttributeType::integer:
        statement.bindInteger(index, value.toLongLong());
        return;
    case AttributeType::boolean:
        statement.bindInteger(index, value.toBool() ? 1 : 0);
        return;
    case AttributeType::real:
        statement.bindReal(index, value.toDouble());
        return;
    case AttributeType::textList: {
        // The list a, b is stored as the text ["a","b"].
        Json json = Json::array();
        for (const QString& element : value.toStringList())
            json.push_back(element.toStdString());
        statement.bindText(index, QString::fromStdString(json.dump()));
        return;
    }
    case AttributeType::textMap: {
        Json json = Json::object();
        const QVariantMap map = value.toMap();
        for (auto each = map.begin(); each != map.end(); ++each)
            json[each.key().toStdString()] = each.value().toString().toStdString();
        statement.bindText(index, QString::fromStdString(json.dump()));
        return;
    }
    }
}

// The entries whose key and value are both texts (a row written by another
// program may hold anything).
TableFields decodedData(const QString& text)
{
    // What the flat reader declines goes through the full parser below. A text that is no JSON
    // object gives no fields, not an error.
    if (std::optional<TableFields> flat = flatjson::read(text))
        return std::move(*flat);
    TableFields data;
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object())
        return data;
    for (const auto& [key, value] : json.items())
        if (value.is_string())
            data.append({QString::fromStdString(key), QString::fromStdString(value.get<std::string>())});
    return data;
}

// A cached row's cells are encoded one after another, each as its byte
// count (four bytes; all ones for NULL) and its UTF-8, so that two rows are
// equal exactly when their encodings are.
constexpr uint32_t nullCell = 0xFFFFFFFF;

void appendLength(std::string& out, uint32_t length)
{
    char bytes[4];
    // The count is in the machine's own byte order. That is enough, as encodings are only compared
    // and taken apart in memory; bindCells passes the cells' text to the database without the
    // counts.
    std::memcpy(bytes, &length, 4);
    out.append(bytes, 4);
}

// Writes a cell whose size is not known beforehand: four bytes are reserved, write appends the
// text to out, and the count is then put over the reserved bytes. For "abc" written at offset 10,
// out ends at 17, so 17 - 10 - 4 = 3 goes into bytes 10 to 13. The place is kept as an offset
// because out may move its memory while it grows.
template <typename Write>
void appendCell(std::string& out, Write&& write)
{
    const size_t at = out.size();
    appendLength(out, 0);
    write();
    const auto length = uint32_t(out.size() - at - 4);
    std::memcpy(out.data() + at, &length, 4);
}

void appendStoredCell(std::string& out, const Statement& statement, int column)
{
    if (statement.columnType(column) == SQLITE_NULL) {
        appendLength(out, nullCell);
        return;
    }
    // The text is asked for before the size, since the size then counts the bytes of the UTF-8
    // form just made.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
    const auto size = uint32_t(sqlite3_column_bytes(statement.get(), column));
    appendLength(out, size);
    out.append(bytes ? bytes : "", size);
}

// Binds the encoded row's cells to the parameters from `first` on; the row
// must live until the statement has stepped.
void bindCells(Statement& statement, int first, std::string_view row)
{
    // Each pass takes one cell off the front and fills one parameter, so four cells from parameter
    // 2 on fill 2 to 5.
    for (int index = first; !row.empty(); ++index) {
        uint32_t length = 0;
        std::memcpy(&length, row.data(), 4);
        row.remove_prefix(4);
        // The NULL mark has no bytes after it, so only the count is skipped.
        if (length == nullCell) {
            statement.bindNull(index);
            continue;
        }
        // SQLITE_STATIC makes SQLite read the bytes in place without a copy, hence the demand on
        // the row's lifetime.
        sqlite3_bind_text(statement.get(), index, row.data(), int(length), SQLITE_STATIC);
        row.remove_prefix(length);
    }
}

// Whether the columns from `first` on hold the encoded row's cells.
bool sameCells(const Statement& statement, int first, std::string_view row)
{
    for (int column = first; !row.empty(); ++column) {
        uint32_t length = 0;
        std::memcpy(&length, row.data(), 4);
        row.remove_prefix(4);
        // NULL agrees only with the NULL mark and an empty text only with the count 0, so the two
        // stay distinct.
        if (statement.columnType(column) == SQLITE_NULL) {
            if (length != nullCell)
                return false;
            continue;
        }
        if (length == nullCell)
            return false;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
        // The sizes are compared first. With none there is nothing to compare, and the column's
        // pointer may be null.
        if (size_t(sqlite3_column_bytes(statement.get(), column)) != length
            || (length != 0 && std::memcmp(bytes, row.data(), length) != 0))
            return false;
        row.remove_prefix(length);
    }
    return true;
}

// The bytes are not copied: the array must stay alive and unchanged while the statement uses them.
void bindCell(Statement& statement, int index, const QByteArray& utf8)
{
    sqlite3_bind_text(statement.get(), index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

std::optional<qint64> highestRowNumber(sqlite3* database)
{
    // An empty table gives 0 through coalesce, so a missing result means a failed read and nothing
    // else.
    Statement statement(database, QStringLiteral("SELECT coalesce(max(rowNumber), 0) FROM ExternalTableResult"));
    if (!statement.isValid() || statement.step() != SQLITE_ROW)
        return std::nullopt;
    return statement.integer(0);
}

// The account's rows in row order, `columns` of each. An account's rows lie
// in a range of row numbers of their own (replaceTables keeps them so): read
// through that range, SQLite walks the table once instead of looking each
// row up from the account's index. A statement that is not valid on failure.
Statement accountRows(sqlite3* database, const QString& columns, const QByteArray& account)
{
    Statement range(database, QStringLiteral("SELECT (SELECT min(rowNumber) FROM ExternalTableResult WHERE account = ?1), "
                                             "(SELECT max(rowNumber) FROM ExternalTableResult WHERE account = ?1)"));
    if (!range.isValid())
        return range;
    bindCell(range, 1, account);
    if (range.step() != SQLITE_ROW)
        return Statement(database, QString());
    const qint64 first = range.integer(0);
    // An account without rows has NULL at both ends. The last number is then put one below the
    // first, an empty range, so the query is still valid and yields no row.
    const qint64 last = range.columnType(1) == SQLITE_NULL ? first - 1 : range.integer(1);
    // "+account": the account's index must not be used for these rows.
    Statement rows(database, QStringLiteral("SELECT %1 FROM ExternalTableResult WHERE rowNumber BETWEEN ?2 AND ?3 "
                                            "AND +account = ?1 ORDER BY rowNumber")
                                 .arg(columns));
    if (!rows.isValid())
        return rows;
    // The account's text is copied: the statement outlives the caller's.
    rows.bindText(1, QString::fromUtf8(account));
    rows.bindInteger(2, first);
    rows.bindInteger(3, last);
    return rows;
}

// Rows of every account, read by row number, grouped account by account in
// the order of each one's first row (each keeps its order).
void groupByAccount(std::vector<ExternalTableResult>& rows)
{
    // An empty list passes this test without front() being called and returns at once, as does a
    // list from one account.
    const bool oneAccount = std::all_of(rows.begin(), rows.end(),
        [&](const ExternalTableResult& row) { return row.accountId == rows.front().accountId; });
    if (oneAccount)
        return;
    QHash<QString, size_t> groupOf;
    std::vector<std::vector<ExternalTableResult>> groups;
    for (ExternalTableResult& row : rows) {
        // Rows A1, B1, A2 give the groups A1, A2 and B1, in this order. The hash holds positions
        // in groups, not pointers, because adding a group may move the others.
        auto at = groupOf.constFind(row.accountId);
        if (at == groupOf.constEnd()) {
            at = groupOf.insert(row.accountId, groups.size());
            groups.emplace_back();
        }
        groups[*at].push_back(std::move(row));
    }
    rows.clear();
    for (std::vector<ExternalTableResult>& group : groups)
        std::move(group.begin(), group.end(), std::back_inserter(rows));
}

// A column's UTF-8, valid until the statement steps again.
std::string_view utf8Of(const Statement& statement, int column)
{
    // NULL and an empty text both come out as an empty view, so this suits only columns where the
    // difference does not matter.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
    return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(statement.get(), column))) : std::string_view();
}

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The text of a column that mostly repeats the row before: made once per run.
class RepeatedText {
public:
    const QString& operator()(std::string_view utf8)
    {
        // The null test makes the first call build a text even for an empty cell, which equals the
        // empty m_utf8. The reference returned changes with the next call; callers keep a copy,
        // and copies of a QString share its memory.
        if (m_text.isNull() || utf8 != m_utf8) {
            m_utf8.assign(utf8);
            m_text = textOf(utf8);
        }
        return m_text;
    }

private:
    std::string m_utf8;
    QString m_text;
};

std::optional<qint64> pragmaNumber(sqlite3* database, const char* pragma, QString* problem)
{
    Statement statement(database, QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
    if (!statement.isValid() || statement.step() != SQLITE_ROW) {
        *problem = sqlite::errorOf(database);
        return std::nullopt;
    }
    return statement.integer(0);
}

} // namespace

QString AccountsStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vorn-trevani/AccountsAndSources.sqlite"));
}

// Takes over the connection, which the destructor closes.
AccountsStore::AccountsStore(sqlite3* database, QString path, Access access)
    : m_database(database)
    , m_path(std::move(path))
    , m_access(access)
{
}

AccountsStore::~AccountsStore()
{
    // Unlike sqlite3_close, this also accepts a connection with statements still open and finishes
    // closing once they are gone.
    sqlite3_close_v2(m_database);
}

// Three results have to be told apart. Null with a reason is a failure; null without one means
// that a reader found no file; a store with a reason was opened, but only for reading, because a
// newer version wrote the file.
std::unique_ptr<AccountsStore> AccountsStore::open(const QString& path, Access access, QString* problem)
{
    QString ignored;
    QString& reason = problem ? *problem : ignored;
    reason.clear();
    const bool writer = access == Access::readWrite;
    if (!writer && !QFileInfo::exists(path))
        return nullptr;
    if (writer) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            reason = QStringLiteral("The folder %1 cannot be made.").arg(folder);
            return nullptr;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    sqlite3* database = nullptr;
    const int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so it may be used by
    // only one thread at a time.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        reason = QStringLiteral("The accounts store %1 cannot be opened: %2.")
                     .arg(path, database ? sqlite::errorOf(database) : QString::fromUtf8(sqlite3_errstr(opened)));
        // SQLite can hand out a connection even when opening fails; it holds the error text read
        // above and has to be closed as well. Null is allowed here.
        sqlite3_close_v2(database);
        return nullptr;
    }
    // Only the owner may read and write the file. A reader leaves the mode as it finds it.
    if (writer)
        ::chmod(QFile::encodeName(path).constData(), 0600);
    // From here on the store owns the connection, so the early returns below close it too.
    std::unique_ptr<AccountsStore> store(new AccountsStore(database, path, access));
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(database, 5000);
    sqlite3_extended_result_codes(database, 1);
    QString why;
    bool readOnlyFromNowOn = false;
    // A cache of listed tables holds tens of thousands of rows: pages enough
    // to keep one in memory (SQLite's default, 2 MiB, rereads it from the
    // file on every read), used only as the file grows.
    if (!sqlite::execute(database, QStringLiteral("PRAGMA foreign_keys = ON"), &why)
        || !sqlite::execute(database, QStringLiteral("PRAGMA cache_size = -32768"), &why)
        || !store->prepareSchema(&why, &readOnlyFromNowOn)) {
        reason = QStringLiteral("The accounts store %1 cannot be used: %2").arg(path, why);
        return nullptr;
    }
    if (readOnlyFromNowOn) {
        store->m_access = Access::readOnly;
        reason = why;
    }
    return store;
}

// Decides by the file's two stamps and by whether it holds any tables. A file of another program
// is refused first, one of a newer version is accepted for reading, and only a writer gets as far
// as making tables. True can come with a problem text, in the case of the newer version. Both
// pointers must not be null.
bool AccountsStore::prepareSchema(QString* problem, bool* readOnlyFromNowOn)
{
    const std::optional<qint64> application = pragmaNumber(m_database, "application_id", problem);
    // Skipped when the first read failed, which keeps that problem's text.
    const std::optional<qint64> version = application ? pragmaNumber(m_database, "user_version", problem) : std::nullopt;
    if (!application || !version)
        return false;
    bool empty = false;
    {
        // The block ends the statement, so that its read is over before the journal mode and the
        // tables are changed below.
        Statement tables(m_database, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!tables.isValid() || tables.step() != SQLITE_ROW) {
            *problem = sqlite::errorOf(m_database);
            return false;
        }
        empty = tables.integer(0) == 0;
    }
    // A file without tables carries no stamp yet, so its application id is not held against it.
    if (!empty && *application != accountsApplicationId) {
        *problem = QStringLiteral("the file is not an accounts store of Vorn Trevani.");
        return false;
    }
    if (*version > accountsSchemaVersion) {
        *readOnlyFromNowOn = true;
        *problem = QStringLiteral("The accounts store %1 was written by a newer version of Vorn Trevani; "
                                  "this version only reads it.")
                       .arg(m_path);
        return true;
    }
    if (m_access == Access::readOnly) {
        // A reader can meet the file after it was created but before the tables were committed.
        if (empty) {
            *problem = QStringLiteral("the store has not been made yet.");
            return false;
        }
        return true;
    }
    if (!empty && *version == accountsSchemaVersion)
        return true;
    // A new file: WAL first (it cannot change inside a transaction), then the
    // tables and the stamps in one transaction.
    if (!sqlite::execute(m_database, QStringLiteral("PRAGMA journal_mode = WAL"), problem))
        return false;
    sqlite::Transaction transaction(m_database, problem);
    if (!transaction.isOpen())
        return false;
    // The stamps come after the tables in the same transaction, so a failure on the way leaves a
    // file that still counts as empty.
    for (const QString& statement : accountsSchemaStatements())
        if (!sqlite::execute(m_database, statement, problem))
            return false;
    if (!sqlite::execute(m_database, QStringLiteral("PRAGMA application_id = %1").arg(accountsApplicationId), problem)
        || !sqlite::execute(m_database, QStringLiteral("PRAGMA user_version = %1").arg(accountsSchemaVersion), problem))
        return false;
    return transaction.commit(problem);
}

std::optional<std::vector<StoredRow>> AccountsStore::fetchRows(const EntityDescription& entity, QString* problem) const
{
    QString columns = QStringLiteral("id");
    // Entities without an account column select NULL in its place. So column 0 is the id and
    // column 1 the account for all of them, and the attributes begin at 2.
    columns += entity.kind ? QStringLiteral(", externalAccount") : QStringLiteral(", NULL");
    for (const AttributeDescription& attribute : entity.attributes)
        columns += QStringLiteral(", ") + quoted(attribute.name);
    Statement statement(m_database, QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(entity.name)));
    if (!statement.isValid()) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    std::vector<StoredRow> rows;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        StoredRow row;
        row.id = statement.text(0);
        row.externalAccount = statement.text(1);
        for (int i = 0; i < int(entity.attributes.size()); ++i) {
            const AttributeDescription& attribute = entity.attributes[size_t(i)];
            QString why;
            // A value that cannot be read costs only this attribute: it is noted in the row's
            // problems and the rest still loads. NULL leaves no entry and no problem.
            const QVariant value = readValue(statement, i + 2, attribute.type, &why);
            if (!why.isEmpty())
                row.problems.append(QStringLiteral("%1 cannot be read: %2").arg(QLatin1String(attribute.name), why));
            else if (value.isValid())
                row.values.insert(QLatin1String(attribute.name), value);
        }
        rows.push_back(std::move(row));
    }
    // Only SQLITE_DONE shows that all rows were read. A list cut short must not be returned, as
    // fetchAccounts would take the rows it lacks for removed ones.
    if (result != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    return rows;
}

bool AccountsStore::isWritable(QString* problem) const
{
    if (m_access == Access::readWrite)
        return true;
    if (problem)
        *problem = QStringLiteral("The accounts store is open for reading only.");
    return false;
}

// Applies the changes in the order given, in one transaction, so that all are stored or none. In
// each statement parameter 1 is the row's id; an inserted kind row has its account next, and the
// attributes follow in the order of bound.
bool AccountsStore::write(const std::vector<RowChange>& changes, QString* problem)
{
    if (!isWritable(problem))
        return false;
    sqlite::Transaction transaction(m_database, problem);
    if (!transaction.isOpen())
        return false;
    for (const RowChange& change : changes) {
        const EntityDescription& entity = *change.entity;
        QString sql;
        std::vector<const AttributeDescription*> bound;
        // An insertion binds all attributes, those without a value as NULL. An update binds only
        // the ones in its values, so the other columns keep what they hold.
        for (const AttributeDescription& attribute : entity.attributes)
            if (change.kind == RowChange::Kind::insert || change.values.contains(QLatin1String(attribute.name)))
                bound.push_back(&attribute);
        if (change.kind == RowChange::Kind::remove) {
            sql = QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(quoted(entity.name));
        } else if (change.kind == RowChange::Kind::insert) {
            QString names = QStringLiteral("id");
            QString places = QStringLiteral("?1");
            // For a ClickHouseAccount the id is ?1, externalAccount ?2, and host to password_ are
            // ?3 to ?7.
            int place = 2;
            if (entity.kind) {
                names += QStringLiteral(", externalAccount");
                places += QStringLiteral(", ?%1").arg(place++);
            }
            for (const AttributeDescription* attribute : bound) {
                names += QStringLiteral(", ") + quoted(attribute->name);
                places += QStringLiteral(", ?%1").arg(place++);
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(entity.name), names, places);
        } else {
            // An UPDATE without assignments is not valid SQL, and there is nothing to change.
            if (bound.empty())
                continue;
            QString assignments;
            // Place 1 is the id in the WHERE part; an update of port alone becomes port = ?2.
            int place = 2;
            for (const AttributeDescription* attribute : bound)
                assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", "))
                    + QStringLiteral("%1 = ?%2").arg(quoted(attribute->name)).arg(place++);
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?1").arg(quoted(entity.name), assignments);
        }
        Statement statement(m_database, sql);
        if (!statement.isValid()) {
            if (problem)
                *problem = sqlite::errorOf(m_database);
            return false;
        }
        statement.bindText(1, change.id);
        // Counts through the places just as the SQL above did. The two must change together, or
        // values land in the wrong columns.
        int place = 2;
        if (change.kind == RowChange::Kind::insert && entity.kind)
            statement.bindText(place++, change.externalAccount);
        if (change.kind != RowChange::Kind::remove)
            for (const AttributeDescription* attribute : bound)
                bindValue(statement, place++, attribute->type, change.values.value(QLatin1String(attribute->name)));
        // Broken constraints show up here, such as a second row of one kind for an account. The
        // error text is read at once, since it is the connection's latest and another statement
        // would replace it.
        if (statement.step() != SQLITE_DONE) {
            if (problem)
                *problem = sqlite::errorOf(m_database);
            return false;
        }
    }
    return transaction.commit(problem);
}

namespace {

// A new row encoded as the stored ones are, to compare them whole.
class ListingEncoder {
public:
    // The account type is the same in all rows of a listing, so it is converted once.
    explicit ListingEncoder(const QString& rawAccountType) { flatjson::appendUtf8(m_kind, rawAccountType); }

    // The cells come in the order id, rawAccountType, table, rawData. The SELECT in
    // readStoredListing and the parameters in writeListingChanges follow the same order, and a
    // change in one place has to be made in all three.
    void operator()(std::string& encoded, const MonitorTableResult& row) const
    {
        encoded.clear();
        // An estimate that saves regrowing the buffer; if it is off, that costs memory or another
        // allocation, not correctness. An id of 20 characters, a table name of 10, three fields
        // and a kind of 3 reserve 30 + 120 + 3 + 32 = 185 bytes.
        encoded.reserve(size_t(row.id.size() + row.table.size()) + 40 * size_t(row.data.size()) + m_kind.size() + 32);
        appendCell(encoded, [&] { flatjson::appendUtf8(encoded, row.id); });
        appendCell(encoded, [&] { encoded += m_kind; });
        appendCell(encoded, [&] { flatjson::appendUtf8(encoded, row.table); });
        appendCell(encoded, [&] { flatjson::appendUtf8(encoded, row.data); });
    }

private:
    std::string m_kind;
};

// An account's stored rows, compared with the listing as they are read:
// while they agree, only their numbers are kept (a refresh that found what
// is stored writes nothing and keeps no copy of either).
struct StoredListing {
    // Holds the number of each stored row, whether it agrees or not.
    std::vector<qint64> numbers;
    std::deque<std::string> differing; // the stored rows from the first that differs

    [[nodiscard]] bool agreesWith(const std::vector<MonitorTableResult>& rows) const
    {
        // The sizes matter too: with three stored rows equal to the first three of five listed,
        // nothing differs, yet two rows are still to be added.
        return differing.empty() && numbers.size() == rows.size();
    }
    // The stored rows by number, those that agree read from the listing.
    [[nodiscard]] std::vector<listingchanges::StoredRow> rows(const std::vector<std::string>& listing) const
    {
        std::vector<listingchanges::StoredRow> stored;
        stored.reserve(numbers.size());
        // With five numbers and two differing rows, rows 0 to 2 are taken from the listing, and
        // rows 3 and 4 from differing[0] and differing[1]. The result holds views into both, so it
        // must not outlive either.
        const size_t agreeing = numbers.size() - differing.size();
        for (size_t i = 0; i < numbers.size(); ++i)
            stored.push_back({numbers[i], i < agreeing ? std::string_view(listing[i]) : differing[i - agreeing]});
        return stored;
    }
};

std::optional<StoredListing> readStoredListing(sqlite3* database, const QByteArray& account,
    const std::vector<MonitorTableResult>& rows, const ListingEncoder& encode)
{
    StoredListing stored;
    Statement select = accountRows(database, QStringLiteral("rowNumber, id, rawAccountType, \"table\", rawData"), account);
    if (!select.isValid())
        return std::nullopt;
    std::string encoded;
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW) {
        const size_t at = stored.numbers.size();
        stored.numbers.push_back(select.integer(0));
        // Comparing stops at the first difference. From there on, and for stored rows beyond the
        // end of the listing, the cells are kept, since the plan needs their content.
        if (stored.differing.empty() && at < rows.size()) {
            encode(encoded, rows[at]);
            if (sameCells(select, 1, encoded))
                continue;
        }
        std::string& row = stored.differing.emplace_back();
        // Column 0 is the row number, which is no part of the encoding.
        for (int column = 1; column <= 4; ++column)
            appendStoredCell(row, select, column);
    }
    if (result != SQLITE_DONE)
        return std::nullopt;
    return stored;
}

// The deletions, updates and insertions that turn the stored rows into the
// listing, numbered among the other accounts' rows.
std::optional<listingchanges::Plan> planListingChanges(sqlite3* database, const QByteArray& account,
    const std::vector<listingchanges::StoredRow>& stored, const std::vector<std::string>& listing)
{
    // The highest number in the whole table, not only this account's, so that the plan knows where
    // free numbers begin.
    const std::optional<qint64> highest = highestRowNumber(database);
    if (!highest)
        return std::nullopt;
    Statement othersIn(database, QStringLiteral("SELECT 1 FROM ExternalTableResult WHERE rowNumber > ?1 "
                                                "AND rowNumber < ?2 AND account <> ?3 LIMIT 1"));
    if (!othersIn.isValid())
        return std::nullopt;
    bool unreadable = false;
    // The callback tells the plan whether rows of another account lie strictly between two
    // numbers. It cannot report an error, so a failed read counts as occupied and is remembered,
    // and the finished plan is then thrown away.
    listingchanges::Plan plan = listingchanges::plan(stored, listing, *highest, [&](qint64 low, qint64 high) {
        // A statement that has stepped must be reset before it takes new values.
        othersIn.reset();
        othersIn.bindInteger(1, low);
        othersIn.bindInteger(2, high);
        bindCell(othersIn, 3, account);
        const int found = othersIn.step();
        unreadable = unreadable || (found != SQLITE_ROW && found != SQLITE_DONE);
        return found != SQLITE_DONE;
    });
    if (unreadable)
        return std::nullopt;
    return plan;
}

// A plan that rewrites: the account's rows all go, and the listing is
// inserted anew at numbers spread above every other row.
bool planRewrite(sqlite3* database, const QByteArray& account, size_t listed, listingchanges::Plan& plan, QString* problem)
{
    const auto failed = [&] {
        if (problem)
            *problem = sqlite::errorOf(database);
        return false;
    };
    // Runs at once and not as part of the plan, within the caller's transaction, so that the
    // highest number read next is that of the other accounts' rows.
    Statement removeAll(database, QStringLiteral("DELETE FROM ExternalTableResult WHERE account = ?1"));
    if (!removeAll.isValid())
        return failed();
    bindCell(removeAll, 1, account);
    if (removeAll.step() != SQLITE_DONE)
        return failed();
    const std::optional<qint64> after = highestRowNumber(database);
    if (!after)
        return failed();
    // Without a result the numbers have run out. That is no SQLite error, so it gets its own text
    // and not the connection's.
    const auto spread = listingchanges::rewriteNumbers(*after, listed);
    if (!spread) {
        if (problem)
            *problem = QStringLiteral("The cache of listed tables has no row numbers left.");
        return false;
    }
    // The pair is the first number and the step: 1000 and 10 would give three rows the numbers
    // 1000, 1010 and 1020. The second value of each insertion is the row's place in the listing.
    for (size_t i = 0; i < listed; ++i)
        plan.inserts.push_back({spread->first + qint64(i) * spread->second, i});
    return true;
}

// Row by row: deletions first, so that every number written is free.
bool writeListingChanges(sqlite3* database, const QByteArray& account, const listingchanges::Plan& plan,
    const std::vector<std::string>& listing)
{
    // The three statements are prepared once and used again for each row.
    Statement remove(database, QStringLiteral("DELETE FROM ExternalTableResult WHERE rowNumber = ?1"));
    Statement update(database, QStringLiteral("UPDATE ExternalTableResult SET id = ?2, rawAccountType = ?3, "
                                              "\"table\" = ?4, rawData = ?5 WHERE rowNumber = ?1"));
    Statement insert(database, QStringLiteral("INSERT INTO ExternalTableResult (rowNumber, id, rawAccountType, "
                                              "\"table\", rawData, account) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    if (!remove.isValid() || !update.isValid() || !insert.isValid())
        return false;
    for (const qint64 number : plan.deletes) {
        remove.reset();
        remove.bindInteger(1, number);
        if (remove.step() != SQLITE_DONE)
            return false;
    }
    // The four cells fill parameters 2 to 5 in both statements, which is why the insertion has its
    // account last, at 6. The update does not touch the account. The cells are bound in place, so
    // the listing must live until the step is done.
    const auto writeRow = [&](Statement& statement, qint64 number, const std::string& row, bool withAccount) {
        statement.reset();
        statement.bindInteger(1, number);
        bindCells(statement, 2, row);
        if (withAccount)
            bindCell(statement, 6, account);
        return statement.step() == SQLITE_DONE;
    };
    for (const auto& [number, index] : plan.updates)
        if (!writeRow(update, number, listing[index], false))
            return false;
    for (const auto& [number, index] : plan.inserts)
        if (!writeRow(insert, number, listing[index], true))
            return false;
    return true;
}

} // namespace

// Makes the account's cached rows equal to the listing, in its order. It compares while reading,
// then plans, then writes, all in one transaction, so that other connections see either the old
// listing or the new one.
bool AccountsStore::replaceTables(const QString& accountId, const QString& rawAccountType,
    const std::vector<MonitorTableResult>& rows, QString* problem)
{
    if (!isWritable(problem))
        return false;
    const auto failed = [&] {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return false;
    };
    sqlite::Transaction transaction(m_database, problem);
    if (!transaction.isOpen())
        return false;
    // Bound in place by the statements in the helpers below, so it has to live as long as they do.
    const QByteArray account = accountId.toUtf8();
    const ListingEncoder encode(rawAccountType);
    const std::optional<StoredListing> stored = readStoredListing(m_database, account, rows, encode);
    if (!stored)
        return failed();
    // A refresh that found what is stored writes nothing.
    if (stored->agreesWith(rows))
        return transaction.commit(problem);
    // The comparison used one buffer for all rows, so now that a plan is needed, each row is
    // encoded again into a string of its own.
    std::vector<std::string> listing(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        encode(listing[i], rows[i]);
    std::optional<listingchanges::Plan> plan = planListingChanges(m_database, account, stored->rows(listing), listing);
    if (!plan)
        return failed();
    // planRewrite sets the problem itself; failed() would put the connection's error over the
    // message about row numbers.
    if (plan->rewrite && !planRewrite(m_database, account, listing.size(), *plan, problem))
        return false;
    if (!writeListingChanges(m_database, account, *plan, listing))
        return failed();
    return transaction.commit(problem);
}

// An empty listing leaves the account without rows. If it had none, the two agree and nothing is
// written.
bool AccountsStore::deleteTables(const QString& accountId, QString* problem)
{
    return replaceTables(accountId, QString(), {}, problem);
}

// An empty account id asks for the rows of all accounts. An account without cached rows gives an
// empty list, while nullopt means that reading failed.
std::optional<std::vector<ExternalTableResult>> AccountsStore::tables(const QString& accountId, QString* problem) const
{
    const QString columns = QStringLiteral("account, id, rawAccountType, \"table\", rawData");
    // Both queries give the same columns in the same order, which the loop below reads by
    // position. The temporary UTF-8 id may end with this statement, because accountRows binds a
    // copy of it.
    Statement statement = accountId.isEmpty()
        ? Statement(m_database, QStringLiteral("SELECT %1 FROM ExternalTableResult ORDER BY rowNumber").arg(columns))
        : accountRows(m_database, columns, accountId.toUtf8());
    if (!statement.isValid()) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    std::vector<ExternalTableResult> rows;
    int result = SQLITE_ROW;
    // Account and kind repeat on every row, and most fields from row to row:
    // one shared text each.
    RepeatedText account;
    RepeatedText kind;
    flatjson::SharingReader fields;
    while ((result = statement.step()) == SQLITE_ROW) {
        const std::string_view table = utf8Of(statement, 3);
        const QString name = textOf(table);
        fields.offer(table, name);
        const std::string_view data = utf8Of(statement, 4);
        std::optional<TableFields> flat = fields.read(data);
        // The views into the columns end with the next step, so what is kept is turned into texts
        // of its own here. Data that the sharing reader declines is read by decodedData.
        rows.push_back({account(utf8Of(statement, 0)), kind(utf8Of(statement, 2)),
            MonitorTableResult{textOf(utf8Of(statement, 1)), name,
                flat ? std::move(*flat) : decodedData(textOf(data))}});
    }
    if (result != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    // Rows of all accounts come by row number, where the accounts' ranges need not follow one
    // another neatly; rows of one account need no grouping.
    if (accountId.isEmpty())
        groupByAccount(rows);
    return rows;
}

// Replaces the whole table in one transaction, so a failure on the way keeps the old findings. No
// row number is given: in the emptied table SQLite counts up from 1, so localSources returns the
// rows in the order they came in.
bool AccountsStore::replaceLocalSources(const std::vector<LocalSourceResult>& rows, QString* problem)
{
    if (!isWritable(problem))
        return false;
    sqlite::Transaction transaction(m_database, problem);
    if (!transaction.isOpen())
        return false;
    Statement remove(m_database, QStringLiteral("DELETE FROM LocalSourceResult"));
    Statement insert(m_database, QStringLiteral("INSERT INTO LocalSourceResult (name, path, contentType, isFolder, size) "
                                                "VALUES (?1, ?2, ?3, ?4, ?5)"));
    // The deletion runs only when both statements could be prepared.
    if (!remove.isValid() || !insert.isValid() || remove.step() != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return false;
    }
    for (const LocalSourceResult& row : rows) {
        insert.bindTextInPlace(1, row.name);
        insert.bindTextInPlace(2, row.path);
        insert.bindTextInPlace(3, row.contentType);
        insert.bindInteger(4, row.isFolder ? 1 : 0);
        // An unknown size is stored as NULL and reads back as no size, which keeps it apart from a
        // size of 0.
        if (row.size)
            insert.bindReal(5, *row.size);
        else
            insert.bindNull(5);
        if (insert.step() != SQLITE_DONE) {
            if (problem)
                *problem = sqlite::errorOf(m_database);
            return false;
        }
        // Readies the statement for the next row's values.
        insert.reset();
    }
    return transaction.commit(problem);
}

std::optional<std::vector<LocalSourceResult>> AccountsStore::localSources(QString* problem) const
{
    Statement statement(m_database,
        QStringLiteral("SELECT name, path, contentType, isFolder, size FROM LocalSourceResult ORDER BY rowNumber"));
    if (!statement.isValid()) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    std::vector<LocalSourceResult> rows;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        LocalSourceResult row{statement.text16(0), statement.text16(1), statement.text16(2), statement.integer(3) != 0,
            std::nullopt};
        if (statement.columnType(4) != SQLITE_NULL)
            row.size = statement.real(4);
        rows.push_back(std::move(row));
    }
    // As in fetchRows, rows read before an error are not passed off as the whole list.
    if (result != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    return rows;
}

// Gathers the keys of all secret attributes with one query for each, such as user_ and password_
// of PostgresAccount. A failing query gives nullopt and not the keys found so far, because
// removeOrphanedSecrets treats any key missing here, and not held by a live object, as unused.
std::optional<QSet<QString>> AccountsStore::secretKeysInUse(QString* problem) const
{
    QSet<QString> keys;
    for (const EntityDescription* entity : accountEntities()) {
        for (const QString& attribute : secretKeyAttributes(*entity)) {
            // Names of columns and tables cannot be bound, so they are quoted and put into the
            // text; %1 stands for the column in both places.
            Statement statement(m_database, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                                .arg(quoted(attribute), quoted(entity->name)));
            if (!statement.isValid()) {
                if (problem)
                    *problem = sqlite::errorOf(m_database);
                return std::nullopt;
            }
            int result = SQLITE_ROW;
            while ((result = statement.step()) == SQLITE_ROW)
                keys.insert(statement.text(0));
            if (result != SQLITE_DONE) {
                if (problem)
                    *problem = sqlite::errorOf(m_database);
                return std::nullopt;
            }
        }
    }
    return keys;
}

} // namespace vorn
