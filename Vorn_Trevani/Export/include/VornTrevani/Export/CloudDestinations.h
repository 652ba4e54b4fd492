#pragma once
// Where a frame goes in Amazon Athena (a catalog, a database, a table whose
// data lies in an S3 folder) or Google BigQuery (a project, a dataset, a
// table), as the export sheets choose it from the accounts' cached listings,
// and the rules a table name and an S3 path must keep.
//
// A cached row gives its place through its fields ("catalog", "database",
// "region", "accountId" for Athena; "projectId", "dataset" for BigQuery); a
// missing or empty field counts as absent. Nothing here talks to a service.
//
// The first broken rule is shown in the sheet's footer. A missing place, an
// empty name or a name already taken keeps Export disabled; a name that
// only breaks a naming rule is shown and may still be tried (the service
// has the last word). Athena stores table names in lower case, so taken
// names are compared lower-cased. The trimmed name is written: the name the
// rules judged.
//
// Pure; any thread.

#include "VornTrevani/Accounts/MonitorTableResult.h"

#include <VornCore/Export/RemoteExportConfigs.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

inline constexpr auto athenaAccountType = "Amazon Web Services";
inline constexpr auto bigQueryAccountType = "Google";

// --- Athena

struct AthenaDestination {
    int64_t accountId = 0; // 0 when the row gives no number
    std::optional<QString> region;
    std::optional<QString> catalog;
    std::optional<QString> database;
    QString tableName;  // as typed
    QString s3Location; // the table's data folder; empty without a base folder or a name
    bool isDuplicatedName = false;

    bool operator==(const AthenaDestination&) const = default;
};

// The distinct catalogs of the rows, ascending.
[[nodiscard]] std::vector<QString> athenaCatalogs(const std::vector<ExternalTableResult>& rows);
// The distinct databases, ascending: of every row, or of one catalog's rows.
[[nodiscard]] std::vector<QString> athenaDatabases(
    const std::vector<ExternalTableResult>& rows, const std::optional<QString>& catalog);
// base "/" name ".parquet/", both trimmed; empty when either is empty.
[[nodiscard]] QString athenaFullS3Path(const QString& base, const QString& tableName);
// The destination of the chosen place: the first row of that catalog and
// database gives the account, region, catalog and database.
[[nodiscard]] AthenaDestination athenaDestination(const std::vector<ExternalTableResult>& rows, const QString& catalog,
    const QString& database, const QString& tableName, const QString& s3Base);
// "s3://bucket/folder" of a folder inside the mounted S3 folder `root`; none
// for the root itself or a folder outside it.
[[nodiscard]] std::optional<QString> s3URLOfFolder(const QString& folder, const QString& root);

enum class AthenaTableNameError { exceedsMaxLength, invalidCharacters, invalidStart, empty };
enum class S3PathError { emptyPath, invalidPrefix, missingBucket, missingSubPath, emptyFolders };

[[nodiscard]] std::optional<AthenaTableNameError> athenaTableNameError(const QString& name);
[[nodiscard]] std::optional<S3PathError> s3PathError(const QString& path);
// The footer's first message; none when nothing is broken.
[[nodiscard]] std::optional<QString> athenaExportProblem(const std::optional<AthenaDestination>& destination);
// Whether Export is disabled: no destination, catalog or database, an
// empty name (as typed) or a taken one.
[[nodiscard]] bool isAthenaExportDisabled(const std::optional<AthenaDestination>& destination);

// What the engine is asked to write for a destination without a problem:
// the trimmed name, its data in `destination.s3Location`, as `format`.
[[nodiscard]] AthenaExportConfig athenaExportConfig(const AthenaDestination& destination, ExportFormatOptions format);

// --- BigQuery

struct BigQueryDestination {
    std::optional<QString> projectId;
    std::optional<QString> dataset;
    QString tableName; // as typed
    bool isDuplicatedName = false;

    bool operator==(const BigQueryDestination&) const = default;
};

[[nodiscard]] std::vector<QString> bigQueryProjects(const std::vector<ExternalTableResult>& rows);
// The distinct datasets, ascending: of every row, or of one project's rows.
[[nodiscard]] std::vector<QString> bigQueryDatasets(
    const std::vector<ExternalTableResult>& rows, const std::optional<QString>& project);
[[nodiscard]] BigQueryDestination bigQueryDestination(const std::vector<ExternalTableResult>& rows,
    const QString& project, const QString& dataset, const QString& tableName);

enum class BigQueryTableNameError { exceedsMaxLength, invalidCharacters, empty };
[[nodiscard]] std::optional<BigQueryTableNameError> bigQueryTableNameError(const QString& name);
[[nodiscard]] std::optional<QString> bigQueryExportProblem(const std::optional<BigQueryDestination>& destination);
// Whether Export is disabled: no destination, project or dataset, an empty
// name (as typed) or a taken one.
[[nodiscard]] bool isBigQueryExportDisabled(const std::optional<BigQueryDestination>& destination);

// What the engine is asked to write for a destination without a problem:
// the trimmed name, loaded from a staged Snappy-compressed Parquet file.
[[nodiscard]] BigQueryExportConfig bigQueryExportConfig(const BigQueryDestination& destination);

} // namespace vorn
