#include "VornTrevani/Accounts/AccountsStore.h"

#include "FlatJson.h"
#include "VornTrevani/Platform/SqliteStatement.h"

#include <VornCore/Foundation/Json.h>

#include <CVornCore/Sql/SqlQuoting.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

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
        if (stored != SQLITE_INTEGER) {
            *problem = QStringLiteral("it is not a whole number");
            return {};
        }
        if (type == AttributeType::boolean)
            return statement.integer(column) != 0;
        return statement.integer(column);
    case AttributeType::real:
        if (stored != SQLITE_INTEGER && stored != SQLITE_FLOAT) {
            *problem = QStringLiteral("it is not a number");
            return {};
        }
        return statement.real(column);
    case AttributeType::textList: {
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

void bindValue(Statement& statement, int index, AttributeType type, const QVariant& value)
{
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

AccountsStore::AccountsStore(sqlite3* database, QString path, Access access)
    : m_database(database)
    , m_path(std::move(path))
    , m_access(access)
{
}

AccountsStore::~AccountsStore()
{
    sqlite3_close_v2(m_database);
}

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
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        reason = QStringLiteral("The accounts store %1 cannot be opened: %2.")
                     .arg(path, database ? sqlite::errorOf(database) : QString::fromUtf8(sqlite3_errstr(opened)));
        sqlite3_close_v2(database);
        return nullptr;
    }
    if (writer)
        ::chmod(QFile::encodeName(path).constData(), 0600);
    std::unique_ptr<AccountsStore> store(new AccountsStore(database, path, access));
    sqlite3_busy_timeout(database, 5000);
    sqlite3_extended_result_codes(database, 1);
    QString why;
    bool readOnlyFromNowOn = false;
    if (!sqlite::execute(database, QStringLiteral("PRAGMA foreign_keys = ON"), &why)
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

bool AccountsStore::prepareSchema(QString* problem, bool* readOnlyFromNowOn)
{
    const std::optional<qint64> application = pragmaNumber(m_database, "application_id", problem);
    const std::optional<qint64> version = application ? pragmaNumber(m_database, "user_version", problem) : std::nullopt;
    if (!application || !version)
        return false;
    bool empty = false;
    {
        Statement tables(m_database, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!tables.isValid() || tables.step() != SQLITE_ROW) {
            *problem = sqlite::errorOf(m_database);
            return false;
        }
        empty = tables.integer(0) == 0;
    }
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
            const QVariant value = readValue(statement, i + 2, attribute.type, &why);
            if (!why.isEmpty())
                row.problems.append(QStringLiteral("%1 cannot be read: %2").arg(QLatin1String(attribute.name), why));
            else if (value.isValid())
                row.values.insert(QLatin1String(attribute.name), value);
        }
        rows.push_back(std::move(row));
    }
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
        for (const AttributeDescription& attribute : entity.attributes)
            if (change.kind == RowChange::Kind::insert || change.values.contains(QLatin1String(attribute.name)))
                bound.push_back(&attribute);
        if (change.kind == RowChange::Kind::remove) {
            sql = QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(quoted(entity.name));
        } else if (change.kind == RowChange::Kind::insert) {
            QString names = QStringLiteral("id");
            QString places = QStringLiteral("?1");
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
            if (bound.empty())
                continue;
            QString assignments;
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
        int place = 2;
        if (change.kind == RowChange::Kind::insert && entity.kind)
            statement.bindText(place++, change.externalAccount);
        if (change.kind != RowChange::Kind::remove)
            for (const AttributeDescription* attribute : bound)
                bindValue(statement, place++, attribute->type, change.values.value(QLatin1String(attribute->name)));
        if (statement.step() != SQLITE_DONE) {
            if (problem)
                *problem = sqlite::errorOf(m_database);
            return false;
        }
    }
    return transaction.commit(problem);
}

bool AccountsStore::replaceTables(const QString& accountId, const QString& rawAccountType,
    const std::vector<MonitorTableResult>& rows, QString* problem)
{
    if (!isWritable(problem))
        return false;
    sqlite::Transaction transaction(m_database, problem);
    if (!transaction.isOpen())
        return false;
    Statement remove(m_database, QStringLiteral("DELETE FROM ExternalTableResult WHERE account = ?1"));
    Statement insert(m_database, QStringLiteral("INSERT INTO ExternalTableResult (account, id, rawAccountType, \"table\", "
                                                "rawData) VALUES (?1, ?2, ?3, ?4, ?5)"));
    if (!remove.isValid() || !insert.isValid()) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return false;
    }
    remove.bindText(1, accountId);
    if (remove.step() != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return false;
    }
    for (const MonitorTableResult& row : rows) {
        const QString data = flatjson::write(row.data);
        insert.bindTextInPlace(1, accountId);
        insert.bindTextInPlace(2, row.id);
        insert.bindTextInPlace(3, rawAccountType);
        insert.bindTextInPlace(4, row.table);
        insert.bindTextInPlace(5, data);
        if (insert.step() != SQLITE_DONE) {
            if (problem)
                *problem = sqlite::errorOf(m_database);
            return false;
        }
        insert.reset();
    }
    return transaction.commit(problem);
}

bool AccountsStore::deleteTables(const QString& accountId, QString* problem)
{
    return replaceTables(accountId, QString(), {}, problem);
}

std::optional<std::vector<ExternalTableResult>> AccountsStore::tables(const QString& accountId, QString* problem) const
{
    const QString select = QStringLiteral("SELECT account, id, rawAccountType, \"table\", rawData FROM ExternalTableResult");
    Statement statement(m_database,
        accountId.isEmpty() ? select + QStringLiteral(" ORDER BY rowNumber")
                            : select + QStringLiteral(" WHERE account = ?1 ORDER BY rowNumber"));
    if (!statement.isValid()) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    if (!accountId.isEmpty())
        statement.bindText(1, accountId);
    std::vector<ExternalTableResult> rows;
    int result = SQLITE_ROW;
    // Account and kind repeat on every row: one shared text each.
    QString account;
    QString kind;
    while ((result = statement.step()) == SQLITE_ROW) {
        if (QString each = statement.text16(0); each != account)
            account = std::move(each);
        if (QString each = statement.text16(2); each != kind)
            kind = std::move(each);
        rows.push_back(
            {account, kind, MonitorTableResult{statement.text16(1), statement.text16(3), decodedData(statement.text16(4))}});
    }
    if (result != SQLITE_DONE) {
        if (problem)
            *problem = sqlite::errorOf(m_database);
        return std::nullopt;
    }
    return rows;
}

std::optional<QSet<QString>> AccountsStore::secretKeysInUse(QString* problem) const
{
    QSet<QString> keys;
    for (const EntityDescription* entity : accountEntities()) {
        for (const QString& attribute : secretKeyAttributes(*entity)) {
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
