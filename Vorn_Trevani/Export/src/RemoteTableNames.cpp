/*
 * Checks table names for database exports and finds out, from rows of already known tables, which
 * names are taken. cachedDatabases and cachedTablesByPlace narrow the rows to one server, and the
 * map of the latter feeds defaultSchema and isTableNameTaken. databaseExportProblem joins these
 * checks into one message, and isDatabaseExportDisabled builds on it or on a shorter test for
 * ClickHouse. The map must be keyed to suit the destination: by schema where there are schemas, by
 * database for ClickHouse.
 */
#include "VornTrevani/Export/RemoteTableNames.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// The ASCII test is needed because isLetterOrNumber alone would accept "é" and digits of other
// scripts.
bool isAsciiNameCharacter(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

} // namespace

// The first broken rule is returned, so "a.b" is reported as containsDot and not as a general
// invalid character.
std::optional<TableNameError> tableNameError(DatabaseDestination destination, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return TableNameError::empty;
    if (trimmed.contains(QLatin1Char('.')))
        return TableNameError::containsDot;
    // The limits are in UTF-8 bytes, so letters outside ASCII use them up faster.
    const qsizetype maximumBytes = destination == DatabaseDestination::postgres ? 63 : 255;
    if (trimmed.toUtf8().size() > maximumBytes)
        return TableNameError::exceedsMaxLength;
    // Joins a surrogate pair into one code point before asking whether it is a letter. A name that
    // starts with a letter outside ASCII thus passes this check and is refused below as
    // invalidCharacters, which tells the user the real reason.
    const uint first = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1
        ? QChar::surrogateToUcs4(trimmed.at(0), trimmed.at(1))
        : trimmed.at(0).unicode();
    if (!QChar::isLetter(first) && first != '_')
        return TableNameError::invalidFirstCharacter;
    if (!std::all_of(trimmed.begin(), trimmed.end(), isAsciiNameCharacter))
        return TableNameError::invalidCharacters;
    return std::nullopt;
}

QString tableNameErrorMessage(DatabaseDestination destination, TableNameError error)
{
    switch (error) {
    case TableNameError::empty: return QCoreApplication::translate("RemoteTableNames", "Table name cannot be empty");
    case TableNameError::exceedsMaxLength:
        return destination == DatabaseDestination::postgres ? QCoreApplication::translate("RemoteTableNames", "Table name exceeds maximum length of 63 bytes")
                                                            : QCoreApplication::translate("RemoteTableNames", "Table name exceeds maximum length of 255 bytes");
    case TableNameError::invalidFirstCharacter: return QCoreApplication::translate("RemoteTableNames", "Table name must start with a letter or underscore");
    case TableNameError::invalidCharacters:
        return destination == DatabaseDestination::postgres
            ? QCoreApplication::translate("RemoteTableNames", "Table name can only contain letters, digits, and underscores")
            : QCoreApplication::translate("RemoteTableNames", "Table name can only contain ASCII letters, digits, and underscores");
    case TableNameError::containsDot: return QCoreApplication::translate("RemoteTableNames", "Table name cannot contain dots (use unqualified table name only)");
    }
    return {};
}

// Surrounding blanks are refused, so "5432" is a port and "5432 " is not.
std::optional<int64_t> parsePort(const QString& text)
{
    if (text.isEmpty() || text != text.trimmed())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

namespace {

// Rows without a database never match. A server without a host matches the remaining rows;
// otherwise host and port must both agree, and a row whose port cannot be read is left out.
bool onServer(const ExternalTableResult& row, const DatabaseServer& server)
{
    if (fieldValue(row.result.data, u"database").isEmpty())
        return false;
    if (server.host.isEmpty())
        return true;
    const QString host = fieldValue(row.result.data, u"host");
    const auto port = parsePort(fieldValue(row.result.data, u"port"));
    return !host.isEmpty() && port && host == server.host && *port == server.port;
}

} // namespace

std::map<QString, std::vector<QString>> cachedTablesByPlace(
    const std::vector<ExternalTableResult>& rows, const DatabaseServer& server, const std::optional<QString>& database)
{
    std::map<QString, std::vector<QString>> tables;
    for (const ExternalTableResult& row : rows) {
        if (!onServer(row, server) || row.result.table.isEmpty())
            continue;
        const QString rowDatabase = fieldValue(row.result.data, u"database");
        // Given a database, the keys are its schemas and rows without a schema are dropped; given
        // none, the keys are the databases themselves.
        if (database) {
            const QString schema = fieldValue(row.result.data, u"schema");
            if (rowDatabase != *database || schema.isEmpty())
                continue;
            tables[schema].push_back(row.result.table);
        } else {
            tables[rowDatabase].push_back(row.result.table);
        }
    }
    return tables;
}

std::vector<QString> cachedDatabases(const std::vector<ExternalTableResult>& rows, const DatabaseServer& server)
{
    // The set only remembers what was seen; the order of the result comes from the sort at the
    // end.
    QSet<QString> seen;
    std::vector<QString> databases;
    for (const ExternalTableResult& row : rows)
        if (onServer(row, server)) {
            const QString database = fieldValue(row.result.data, u"database");
            if (!seen.contains(database)) {
                seen.insert(database);
                databases.push_back(database);
            }
        }
    std::sort(databases.begin(), databases.end());
    return databases;
}

std::optional<QString> defaultSchema(const std::map<QString, std::vector<QString>>& schemas)
{
    if (schemas.empty())
        return std::nullopt;
    // "public" is preferred wherever it is among the schemas; otherwise the first in order is
    // chosen, so "audit" before "sales".
    if (schemas.count(QStringLiteral("public")))
        return QStringLiteral("public");
    return schemas.begin()->first; // the map's order is the ascending code-point order
}

// Names are compared without regard to case or to blanks around the typed one: " Sales" is taken
// if "sales" exists. A place not in the map has no taken names.
bool isTableNameTaken(const std::map<QString, std::vector<QString>>& tables, const QString& place, const QString& name)
{
    const auto found = tables.find(place);
    if (found == tables.end())
        return false;
    const QString wanted = name.trimmed().toLower();
    return std::any_of(found->second.begin(), found->second.end(),
        [&](const QString& table) { return table.toLower() == wanted; });
}

std::optional<QString> databaseExportProblem(DatabaseDestination destination, const std::optional<QString>& database,
    const std::optional<QString>& schema, const QString& tableName, const std::map<QString, std::vector<QString>>& tables)
{
    if (!database)
        return QCoreApplication::translate("RemoteTableNames", "A database must be selected");
    const bool hasSchemas = destination != DatabaseDestination::clickHouse;
    if (hasSchemas && !schema)
        return QCoreApplication::translate("RemoteTableNames", "A schema must be selected");
    if (tableName.isEmpty())
        return QCoreApplication::translate("RemoteTableNames", "The table name cannot be empty");
    // Reading `*schema` relies on the check above, which has returned if a destination with
    // schemas has none.
    if (isTableNameTaken(tables, hasSchemas ? *schema : *database, tableName))
        return QCoreApplication::translate("RemoteTableNames", "The table name \"%1\" is already taken. Please choose a different name.").arg(tableName);
    if (const auto error = tableNameError(destination, tableName))
        return tableNameErrorMessage(destination, *error);
    return std::nullopt;
}

// Where there are schemas, anything that databaseExportProblem reports disables the export. For
// ClickHouse a name that breaks the naming rules does not: only a missing database, an empty name
// or a taken one does.
bool isDatabaseExportDisabled(DatabaseDestination destination, const std::optional<QString>& database,
    const std::optional<QString>& schema, const QString& tableName, const std::map<QString, std::vector<QString>>& tables)
{
    if (destination != DatabaseDestination::clickHouse)
        return databaseExportProblem(destination, database, schema, tableName, tables).has_value();
    return !database || tableName.isEmpty() || isTableNameTaken(tables, *database, tableName);
}

} // namespace vorn
