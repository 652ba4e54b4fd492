#pragma once
// The table-name rules of the database destinations, and what the sheets
// know of the tables already on the destination server: the accounts'
// cached listings (ExternalTableResult rows), narrowed to the server the
// frame reads from (host and port equal; TLS and SSL modes are not compared);
// MotherDuck, a service rather than a server, offers the rows of every
// MotherDuck account (a DatabaseServer without host).
//
// The rules judge the name without its surrounding blanks: a valid name is
// ASCII letters, digits and "_", not beginning with a digit, no dot, at most
// 63 bytes for PostgreSQL and 255 for ClickHouse and MotherDuck. The export
// writes the trimmed name (the name the rules judged), which the engine
// quotes; a name already cached in the chosen place (compared lower-cased)
// is taken.
//
// Pure; any thread.

#include "VornTrevani/Accounts/MonitorTableResult.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

enum class TableNameError { empty, exceedsMaxLength, invalidFirstCharacter, invalidCharacters, containsDot };
enum class DatabaseDestination { postgres, clickHouse, motherDuck };

// The first rule the name breaks, none for a valid name.
[[nodiscard]] std::optional<TableNameError> tableNameError(DatabaseDestination destination, const QString& name);
// "Table name cannot be empty", "… exceeds maximum length of 63 bytes", …
[[nodiscard]] QString tableNameErrorMessage(DatabaseDestination destination, TableNameError error);

// A row's port text as a base-10 integer (an optional sign); none otherwise.
[[nodiscard]] std::optional<int64_t> parsePort(const QString& text);

// An empty host stands for every server (MotherDuck).
struct DatabaseServer {
    QString host;
    int64_t port = 0;
};

// Table names by place ("database" for ClickHouse, "schema" of `database`
// for PostgreSQL and MotherDuck), in the rows' order, of the rows of
// `server` with a table.
[[nodiscard]] std::map<QString, std::vector<QString>> cachedTablesByPlace(
    const std::vector<ExternalTableResult>& rows, const DatabaseServer& server, const std::optional<QString>& database);
// The distinct databases of the server's rows, in ascending order.
[[nodiscard]] std::vector<QString> cachedDatabases(const std::vector<ExternalTableResult>& rows, const DatabaseServer& server);
// "public" when present, else the first in ascending order; none when empty.
[[nodiscard]] std::optional<QString> defaultSchema(const std::map<QString, std::vector<QString>>& schemas);
[[nodiscard]] bool isTableNameTaken(const std::map<QString, std::vector<QString>>& tables, const QString& place,
    const QString& name);

// The footer's message, none when nothing is broken. `schema` is read for
// PostgreSQL and MotherDuck only.
[[nodiscard]] std::optional<QString> databaseExportProblem(DatabaseDestination destination,
    const std::optional<QString>& database, const std::optional<QString>& schema, const QString& tableName,
    const std::map<QString, std::vector<QString>>& tables);
// Whether Export is disabled. PostgreSQL and MotherDuck: exactly while a
// message shows. ClickHouse: without a database, with an empty field or a
// taken name; a name that only breaks a naming rule may be tried (the
// server has the last word).
[[nodiscard]] bool isDatabaseExportDisabled(DatabaseDestination destination, const std::optional<QString>& database,
    const std::optional<QString>& schema, const QString& tableName, const std::map<QString, std::vector<QString>>& tables);

} // namespace vorn
