#pragma once
// Exports into a new table of a remote service. Each configuration names
// where the table goes and carries no secret: the credentials travel with
// each export call, filed under the same account, project, host and port.
//
// Athena and BigQuery take CSV or Parquet options (any other format throws
// VornError when converted); ports are 0 to 65535 by type.

#include "VornCore/Export/DestinationExportConfig.h"
#include "VornCore/Export/ExportFormatOptions.h"

#include <cstdint>
#include <string>

namespace vorn {

class AthenaExportConfig final : public CExportConfigConvertible {
public:
    AthenaExportConfig(uint64_t accountId, std::string region, std::string catalog, std::string database,
        std::string destinationTableName, std::string destinationS3Location, ExportFormatOptions format);
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    uint64_t accountId;
    std::string region;
    std::string catalog;
    std::string database;
    std::string destinationTableName;
    std::string destinationS3Location;
    ExportFormatOptions format;
};

class BigQueryExportConfig final : public CExportConfigConvertible {
public:
    BigQueryExportConfig(std::string projectId, std::string dataset, std::string destinationTableName,
        ExportFormatOptions format);
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    std::string projectId;
    std::string dataset;
    std::string destinationTableName;
    ExportFormatOptions format;
};

class ClickHouseExportConfig final : public CExportConfigConvertible {
public:
    ClickHouseExportConfig(std::string host, uint16_t port, bool useSsl, std::string database,
        std::string destinationTableName);
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    std::string host;
    uint16_t port;
    bool useSsl;
    std::string database;
    std::string destinationTableName;
};

class PostgresExportConfig final : public CExportConfigConvertible {
public:
    PostgresExportConfig(std::string host, uint16_t port, std::string sslMode, std::string database,
        std::string schema, std::string destinationTableName);
    // The SSL mode goes through the one mapping of mode names
    // (toCPostgresSslMode): an unknown name throws VornError rather than
    // weaken the connection.
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    std::string host;
    uint16_t port;
    std::string sslMode;
    std::string database;
    std::string schema;
    std::string destinationTableName;
};

class MotherDuckExportConfig final : public CExportConfigConvertible {
public:
    MotherDuckExportConfig(std::string database, std::string schema, std::string table);
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    std::string database;
    std::string schema;
    std::string table;
};

class SnowflakeExportConfig final : public CExportConfigConvertible {
public:
    SnowflakeExportConfig(std::string account, std::string database, std::string schema,
        std::string destinationTableName);
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    std::string account;
    std::string database;
    std::string schema;
    std::string destinationTableName;
};

} // namespace vorn
