#pragma once
// An Athena table exported as files in S3: the rows are written as Parquet
// (partitioned by the chosen columns, if any) or CSV, uploaded below the
// destination's S3 folder, and only then declared to Athena with CREATE
// EXTERNAL TABLE (and MSCK REPAIR TABLE for the partitions). Until that
// statement succeeds Athena has no table; if anything fails, the uploaded
// objects are deleted again (and the table dropped if it was made).
//
// The S3 folder must be empty and the table new: both are checked before a
// row is written. In a CSV table, dates and times are text columns: Athena's
// CSV reader takes them only as day and millisecond numbers.

#include "AthenaService.h"
#include "S3Client.h"

#include "Remote/RemoteTableLoad.h"

#include "CVornCore/Export/CExportConfig.h"

namespace cvorn {

class AthenaTableLoad : public RemoteTableLoad {
public:
    // Throws EngineFailure when the destination's S3 location is not an
    // "s3://bucket/folder" URI.
    AthenaTableLoad(AthenaAccount account, CAthenaExportConfig destination, Cancellation cancellation);

    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    [[nodiscard]] std::string copyOptions() const override;
    [[nodiscard]] std::string fileName() const override;
    void prepare(const std::vector<RemoteColumn>& columns) override;
    void load(const std::string& path) override;

private:
    [[nodiscard]] std::string createStatement() const;
    void takeBack(const std::vector<std::string>& uploaded, bool tableMade, const EngineFailure& failure);

    AthenaAccount m_account;
    CAthenaExportConfig m_destination;
    AthenaClient m_athena;
    S3Client m_s3;
    S3Location m_location;
    RemoteTableName m_table;
    std::vector<std::pair<std::string, std::string>> m_columns; // name, Hive type
    bool m_csv = false;
};

} // namespace cvorn
