/*
 * Publishes locally written files as an Athena table: prepare checks the target and fixes the
 * column list, load uploads the files and declares the table, and takeBack undoes a load that
 * failed. prepare must come before load, because createStatement reads the m_columns it fills; an
 * empty type in that list marks a partition column. load notes the keys it has begun and whether
 * the table was made, and hands both to takeBack. The caller gets the original failure if the
 * cleanup was complete, and a cleanup failure otherwise.
 */
#include "AthenaTableLoad.h"

#include "AthenaTypes.h"

#include "Connectors/DuckTypes.h"

#include <algorithm>
#include <filesystem>

namespace cvorn {

namespace {

namespace fs = std::filesystem;

// A Hive identifier in back quotes, as Athena's DDL writes them.
std::string hiveQuote(std::string_view name)
{
    // A back quote inside the name is doubled so that it does not end the identifier: a`b becomes
    // `a``b`.
    std::string quoted = "`";
    for (const char c : name) {
        if (c == '`')
            quoted += '`';
        quoted += c;
    }
    return quoted + "`";
}

bool isTemporal(duckdb_type type)
{
    return type == DUCKDB_TYPE_DATE || type == DUCKDB_TYPE_TIMESTAMP || type == DUCKDB_TYPE_TIMESTAMP_TZ
        || type == DUCKDB_TYPE_TIMESTAMP_S || type == DUCKDB_TYPE_TIMESTAMP_MS || type == DUCKDB_TYPE_TIMESTAMP_NS;
}

std::string userFacingName(const RemoteTableName& name) { return name.schema + "." + name.table; }

} // namespace

// The later members are built from m_account and m_destination, since the parameters have been
// moved from by then; the order of declaration in the class has to keep those two first. Both
// clients get the same cancellation.
AthenaTableLoad::AthenaTableLoad(AthenaAccount account, CAthenaExportConfig destination, Cancellation cancellation)
    : m_account(std::move(account))
    , m_destination(std::move(destination))
    , m_athena(AwsClient(m_account.keys(), cancellation), m_account.endpoints.athena, m_account.region)
    , m_s3(AwsClient(m_account.keys(), cancellation), m_account.endpoints.s3)
    , m_table{m_destination.catalog, m_destination.database, m_destination.destinationTableName}
    , m_csv(m_destination.format.formatType() == CExportFormatType::csv)
{
    const std::optional<S3Location> location = parseS3Uri(m_destination.destinationS3Location);
    // The location is written into the DDL as a literal: it may hold no quote.
    if (!location || m_destination.destinationS3Location.find_first_of("'\\") != std::string::npos)
        throw EngineFailure(errorcode::exportFailed,
            "\"" + m_destination.destinationS3Location + "\" is not an S3 folder (s3://bucket/folder/)",
            {{"location", m_destination.destinationS3Location}});
    m_location = *location;
    // Keys are made by appending to this one, so it must end in a slash: "exports/run" becomes
    // "exports/run/" and a file "exports/run/data.csv". The slash also keeps the emptiness check
    // in prepare from matching a neighbour such as "exports/run2/". An empty key, the bucket's
    // root, stays empty.
    if (!m_location.key.empty() && m_location.key.back() != '/')
        m_location.key += '/';
}

DuckLogicalType AthenaTableLoad::writableType(duckdb_logical_type type) const
{
    // A timestamp column is thus written as text to CSV, while for Parquet athenaWritableType
    // decides.
    if (m_csv && isTemporal(duckdb_get_type_id(type)))
        return duckType(DUCKDB_TYPE_VARCHAR);
    return athenaWritableType(type);
}

std::string AthenaTableLoad::copyOptions() const { return m_destination.format.copyOptions(); }

std::string AthenaTableLoad::fileName() const
{
    // With partition columns the export is a folder of files, so the name has no extension; load
    // recognises the folder and walks it.
    if (const auto* parquet = m_destination.format.as<ParquetFormatConfig>())
        return parquet->partitionColumns.empty() ? "data.parquet" : "data";
    // Athena tells a compressed text file by its extension.
    const auto* csv = m_destination.format.as<CommaSeparatedValuesFormatConfig>();
    const CCompressionCode compression = csv ? csv->compression : CCompressionCode::none;
    return compression == CCompressionCode::gzip ? "data.csv.gz"
        : compression == CCompressionCode::zstd  ? "data.csv.zst"
                                                 : "data.csv";
}

void AthenaTableLoad::prepare(const std::vector<RemoteColumn>& columns)
{
    const auto* parquet = m_destination.format.as<ParquetFormatConfig>();
    const std::vector<std::string> partitions = parquet ? parquet->partitionColumns : std::vector<std::string>();
    for (const std::string& partition : partitions) {
        // The comparison is exact, including upper and lower case.
        if (std::none_of(columns.begin(), columns.end(), [&](const RemoteColumn& c) { return c.name == partition; }))
            throw EngineFailure(errorcode::queryColumnNotFound,
                "The partition column \"" + partition + "\" is not a column of the frame", {{"column", partition}});
    }
    // Partition columns go last and in their configured order, whatever their place in the frame:
    // columns a, b, c partitioned by b are stored as a, c, b, with b's type left empty for
    // createStatement.
    m_columns.clear();
    for (const RemoteColumn& column : columns) {
        if (std::find(partitions.begin(), partitions.end(), column.name) == partitions.end())
            m_columns.emplace_back(column.name, hiveTypeOf(column.type.handle()));
    }
    for (const std::string& partition : partitions)
        m_columns.emplace_back(partition, "");
    if (athenaTableColumns(m_athena, m_table, m_account.credentials.workgroup))
        throw remotefailure::tableExists(m_athena.failureServer(), userFacingName(m_table));
    // One key is enough to refuse the folder, so no more are asked for. Without this check, older
    // files there would be read as rows of the new table.
    if (!m_s3.listObjects(m_account.region, m_location.bucket, m_location.key, 1).empty())
        throw EngineFailure(errorcode::exportLocationNotEmpty,
            m_destination.destinationS3Location + " already holds files",
            {{"location", m_destination.destinationS3Location}});
}

// Only database and table are named here; the catalog comes from the query context that load
// passes. For the columns a and c partitioned by b, the text begins CREATE EXTERNAL TABLE `db`.`t`
// (`a` …, `c` …) PARTITIONED BY (`b` string).
std::string AthenaTableLoad::createStatement() const
{
    std::string columns;
    std::string partitions;
    for (const auto& [name, type] : m_columns) {
        // Partition values live in the folder names: text.
        if (type.empty())
            partitions += (partitions.empty() ? "" : ", ") + hiveQuote(name) + " string";
        else
            columns += (columns.empty() ? "" : ", ") + hiveQuote(name) + " " + type;
    }
    std::string sql = "CREATE EXTERNAL TABLE " + hiveQuote(m_table.schema) + "." + hiveQuote(m_table.table) + " ("
        + columns + ")";
    if (!partitions.empty())
        sql += " PARTITIONED BY (" + partitions + ")";
    if (const auto* csv = m_destination.format.as<CommaSeparatedValuesFormatConfig>()) {
        const char delimiter = delimiterCharacter(csv->delimiter);
        // A tab is written as the two characters \t, an escape inside the SQL literal; other
        // delimiters stand for themselves.
        const std::string separator = delimiter == '\t' ? "\\t" : std::string(1, delimiter);
        // The four backslashes of escapeChar are two in the SQL text, which its literal reads as
        // one.
        sql += " ROW FORMAT SERDE 'org.apache.hadoop.hive.serde2.OpenCSVSerde' WITH SERDEPROPERTIES ('separatorChar' = '"
            + separator + "', 'quoteChar' = '\"', 'escapeChar' = '\\\\') STORED AS TEXTFILE";
        sql += " LOCATION 's3://" + m_location.bucket + "/" + m_location.key + "'";
        // Keeps the line of column names from being read as a row. Hive's grammar wants
        // TBLPROPERTIES after LOCATION, so it is added last.
        if (csv->header)
            sql += " TBLPROPERTIES ('skip.header.line.count' = '1')";
    } else {
        sql += " STORED AS PARQUET LOCATION 's3://" + m_location.bucket + "/" + m_location.key + "'";
    }
    return sql;
}

void AthenaTableLoad::load(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> files; // local path, key
    std::error_code error;
    // With an error code, a path that does not exist gives false instead of throwing, and is then
    // handled as a single file.
    if (fs::is_directory(path, error)) {
        // The path below the folder becomes the end of the key, with forward slashes on every
        // platform: b=1/x.parquet under "exports/run/" goes to "exports/run/b=1/x.parquet". The
        // b=1 part must survive, as it holds the partition's value.
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file())
                files.emplace_back(entry.path().string(),
                    m_location.key + fs::relative(entry.path(), path).generic_string());
        }
        // Directory iteration has no fixed order; sorting makes the uploads run in the same order
        // each time.
        std::sort(files.begin(), files.end());
    } else {
        files.emplace_back(path, m_location.key + fileName());
    }
    std::vector<std::string> uploaded;
    bool tableMade = false;
    try {
        for (const auto& [local, key] : files) {
            // Counted before the upload: a part of it may be there when it fails.
            uploaded.push_back(key);
            m_s3.uploadFile(m_account.region, m_location.bucket, key, local);
        }
        const AthenaQueryContext context = m_account.queryContext(m_table.database, m_table.schema);
        { const AthenaQuery create(m_athena, createStatement(), context); }
        // Reached only after the statement succeeded, as AthenaQuery's constructor waits for it.
        // From here on, a failure must also drop the table.
        tableMade = true;
        const auto* parquet = m_destination.format.as<ParquetFormatConfig>();
        // A new partitioned table knows none of its partitions and would read as empty; this
        // statement finds the folders and registers them.
        if (parquet && !parquet->partitionColumns.empty()) {
            const AthenaQuery repair(
                m_athena, "MSCK REPAIR TABLE " + hiveQuote(m_table.schema) + "." + hiveQuote(m_table.table), context);
        }
    } catch (const EngineFailure& failure) {
        // If something could not be removed, takeBack throws its own failure and the rethrow below
        // is not reached.
        takeBack(uploaded, tableMade, failure);
        throw;
    }
}

void AthenaTableLoad::takeBack(const std::vector<std::string>& uploaded, bool tableMade, const EngineFailure& failure)
{
    // Cleaning up must not stop at the cancellation that may have ended the export.
    const AwsClient client(m_account.keys(), Cancellation());
    std::string left;
    // The table goes before its files, so that it does not stay visible over a half-emptied
    // folder. Dropping an external table leaves its objects in S3, which is why they are deleted
    // separately, even when the drop failed.
    if (tableMade) {
        try {
            const AthenaClient athena(client, m_account.endpoints.athena, m_account.region);
            const AthenaQuery drop(athena,
                "DROP TABLE IF EXISTS " + hiveQuote(m_table.schema) + "." + hiveQuote(m_table.table),
                m_account.queryContext(m_table.database, m_table.schema));
        } catch (const EngineFailure& dropFailure) {
            left = "the table " + userFacingName(m_table) + " (" + dropFailure.error().message + ")";
        }
    }
    S3Client s3(client, m_account.endpoints.s3);
    for (const std::string& key : uploaded) {
        try {
            s3.deleteObject(m_account.region, m_location.bucket, key);
        } catch (const EngineFailure& deleteFailure) {
            // A key is noted before its upload, so the object may never have come into being; that
            // it is not found means there is nothing left to remove.
            if (deleteFailure.code() != errorcode::connectionObjectNotFound)
                left += (left.empty() ? "" : "; ") + std::string("s3://") + m_location.bucket + "/" + key;
        }
    }
    if (!left.empty())
        throw remotefailure::cleanupFailed("Athena", m_destination.destinationS3Location,
            failure.error().message + " — left behind: " + left);
}

} // namespace cvorn
