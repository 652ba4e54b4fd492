#pragma once
// A BigQuery table made by a load job: the rows are written as one Parquet
// (or CSV) file, uploaded to the project's staging bucket in Cloud Storage
// (the bucket the account chose for the project), and loaded into the new
// table with WRITE_EMPTY: the job makes the table whole or not at all. The
// staged object is deleted afterwards, whatever happened; a cancelled
// request cancels the job first.
//
// The table must be new: checked before a row is written.

#include "BigQueryService.h"

#include "Remote/RemoteTableLoad.h"

#include "CVornCore/Export/CExportConfig.h"

namespace cvorn {

class BigQueryTableLoad : public RemoteTableLoad {
public:
    // Throws EngineFailure when the project has no staging bucket.
    BigQueryTableLoad(BigQueryAccount account, CBigQueryExportConfig destination, Cancellation cancellation);

    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type type) const override;
    [[nodiscard]] std::string copyOptions() const override;
    [[nodiscard]] std::string fileName() const override;
    void prepare(const std::vector<RemoteColumn>& columns) override;
    void load(const std::string& path) override;

private:
    void waitForJob(const std::string& jobId, const std::string& location);

    BigQueryAccount m_account;
    CBigQueryExportConfig m_destination;
    Cancellation m_cancellation;
    GoogleClient m_client;
    std::string m_bucket;
};

} // namespace cvorn
