/*
 * Loads one exported file into a new BigQuery table by way of Cloud Storage. The constructor
 * settles the staging bucket, and the format methods say how the file is to be written and named.
 * prepare must run before any rows are written, as it refuses a table that exists. load then
 * uploads the file, inserts a load job and polls it to its end; a scope guard removes the staged
 * object on success, failure and cancel alike.
 */
#include "BigQueryTableLoad.h"

#include "Connectors/DuckTypes.h"
#include "Connectors/JsonText.h"
#include "CVornCore/Support/RandomText.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace cvorn {

namespace {

constexpr const char* service = "BigQuery";

// Returns the whole file as one string, so an export needs at least its own size in memory while
// it is uploaded.
std::string readWhole(const std::string& path)
{
    // Binary mode keeps line-end translation, where a platform does it, from altering Parquet or
    // gzip bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A path that does not open leaves the input stream failed. An empty file marks only the
    // output stream as failed, so it passes and gives an empty string.
    if (!in)
        throw EngineFailure(errorcode::exportFailed, "The export's file cannot be read back", {{"path", path}});
    return bytes.str();
}

} // namespace

// The client is built from m_account and takes the cancellation by move after m_cancellation has
// copied it. Both depend on the members' order in the class, so m_client must stay declared after
// them.
BigQueryTableLoad::BigQueryTableLoad(BigQueryAccount account, CBigQueryExportConfig destination, Cancellation cancellation)
    : m_account(std::move(account))
    , m_destination(std::move(destination))
    , m_cancellation(cancellation)
    , m_client(m_account.credentials, m_account.endpoints, std::move(cancellation))
{
    // The bucket is looked up by the destination's project, which need not be the account's own
    // projectId. A missing entry and an empty name both fail here, before any work is done.
    const auto found = m_account.credentials.project_bucket_map.find(m_destination.projectId);
    if (found == m_account.credentials.project_bucket_map.end() || found->second.empty())
        throw EngineFailure(errorcode::exportFailed,
            "The project " + m_destination.projectId + " has no Cloud Storage bucket to stage the export in",
            {{"project", m_destination.projectId}});
    m_bucket = found->second;
}

DuckLogicalType BigQueryTableLoad::writableType(duckdb_logical_type type) const { return scalarWritableType(type); }

std::string BigQueryTableLoad::copyOptions() const
{
    // One file: BigQuery loads it by name (partition folders are not kept).
    if (const auto* parquet = m_destination.format.as<ParquetFormatConfig>())
        return ParquetFormatConfig(parquet->compression, {}).copyOptions();
    return m_destination.format.copyOptions();
}

// Gives the last part of the staged object's name as well: a gzip CSV is "data.csv.gz", any other
// CSV "data.csv".
std::string BigQueryTableLoad::fileName() const
{
    if (m_destination.format.as<ParquetFormatConfig>())
        return "data.parquet";
    const auto* csv = m_destination.format.as<CommaSeparatedValuesFormatConfig>();
    return csv && csv->compression == CCompressionCode::gzip ? "data.csv.gz" : "data.csv";
}

// Here the lookup has to fail: "not found" is the good outcome and returns quietly, while a
// successful answer falls through to the tableExists error.
void BigQueryTableLoad::prepare(const std::vector<RemoteColumn>&)
{
    try {
        (void)m_client.call(service, m_account.endpoints.bigQuery,
            {"bigquery", "v2", "projects", m_destination.projectId, "datasets", m_destination.dataset, "tables",
                m_destination.destinationTableName});
    } catch (const EngineFailure& failure) {
        if (failure.code() == errorcode::connectionObjectNotFound)
            return;
        // A refused or broken request does not prove the table is absent, so it stops the export.
        throw;
    }
    throw remotefailure::tableExists(resolveEndpoint(service, m_account.endpoints.bigQuery).failureServer(),
        m_destination.projectId + "." + m_destination.dataset + "." + m_destination.destinationTableName);
}

// Returns when the job has succeeded, throws queryFailed when it has failed, and throws out of the
// loop on a cancel. It never cancels the job itself; load does that.
void BigQueryTableLoad::waitForJob(const std::string& jobId, const std::string& location)
{
    const std::vector<std::pair<std::string, std::string>> query
        = location.empty() ? std::vector<std::pair<std::string, std::string>>() : std::vector{std::pair<std::string, std::string>{"location", location}};
    for (;;) {
        const nlohmann::json job = m_client.call(service, m_account.endpoints.bigQuery,
            {"bigquery", "v2", "projects", m_destination.projectId, "jobs", jobId}, query);
        const nlohmann::json status = job.value("status", nlohmann::json::object());
        // DONE means only that the job is over. A failed job is DONE too, and errorResult is what
        // tells the two apart.
        if (jsonText(status, "state") == "DONE") {
            if (status.contains("errorResult"))
                throw remotefailure::queryFailed(resolveEndpoint(service, m_account.endpoints.bigQuery).failureServer(),
                    jsonText(status["errorResult"], "message"));
            return;
        }
        // Looked at after the state, so a job already seen as DONE is reported by its result and
        // not as cancelled.
        m_cancellation.throwIfRequested();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void BigQueryTableLoad::load(const std::string& path)
{
    // The random folder keeps exports that share a bucket from overwriting or deleting each
    // other's file.
    const std::string object = "vorn-export-" + randomHexDigits(16) + "/" + fileName();
    (void)m_client.send("Cloud Storage", m_account.endpoints.cloudStorage, "POST",
        {"upload", "storage", "v1", "b", m_bucket, "o"}, {{"uploadType", "media"}, {"name", object}},
        "application/octet-stream", readWhole(path));
    // Whatever happens next, the staged object goes again.
    struct StagedObject {
        // The guard is made only after the upload has succeeded, so a failed upload sends no
        // delete. It is a local of load and dies before the object it refers to.
        const BigQueryTableLoad& load;
        std::string name;
        ~StagedObject()
        {
            // This may run while another exception is unwinding, where a second one escaping would
            // end the program. The fresh Cancellation lets the delete go out after the request was
            // cancelled.
            try {
                (void)load.m_client.withCancellation(Cancellation()).send("Cloud Storage", load.m_account.endpoints.cloudStorage,
                    "DELETE", {"storage", "v1", "b", load.m_bucket, "o", name}, {}, "", "");
            } catch (const EngineFailure&) {
                // A staged copy left in the account's own bucket; the table is as the job left it.
            }
        }
    } staged{*this, object};

    // WRITE_EMPTY makes the job fail if the table has gained rows since prepare looked, so
    // existing data is neither replaced nor added to.
    nlohmann::json loadConfiguration = {{"sourceUris", {"gs://" + m_bucket + "/" + object}},
        {"destinationTable",
            {{"projectId", m_destination.projectId}, {"datasetId", m_destination.dataset},
                {"tableId", m_destination.destinationTableName}}},
        {"createDisposition", "CREATE_IF_NEEDED"}, {"writeDisposition", "WRITE_EMPTY"}};
    if (const auto* csv = m_destination.format.as<CommaSeparatedValuesFormatConfig>()) {
        loadConfiguration["sourceFormat"] = "CSV";
        loadConfiguration["fieldDelimiter"] = std::string(1, delimiterCharacter(csv->delimiter));
        // With a header, the first line holds column names and must not be loaded as a row.
        loadConfiguration["skipLeadingRows"] = csv->header ? 1 : 0;
        // CSV carries no types, so BigQuery infers the columns from the data; a Parquet file
        // brings its own schema.
        loadConfiguration["autodetect"] = true;
    } else {
        loadConfiguration["sourceFormat"] = "PARQUET";
    }
    // The insertion is not cut short by a cancel: a job the server made while
    // its answer was being read would keep loading with no id to cancel it by.
    // The cancel is honoured by the first wait, which then cancels the job.
    const nlohmann::json inserted = m_client.withCancellation(Cancellation()).call(service, m_account.endpoints.bigQuery,
        {"bigquery", "v2", "projects", m_destination.projectId, "jobs"}, {},
        nlohmann::json{{"configuration", {{"load", loadConfiguration}}}});
    const nlohmann::json reference = inserted.value("jobReference", nlohmann::json::object());
    const std::string jobId = jsonText(reference, "jobId");
    const std::string location = jsonText(reference, "location");
    try {
        // Runs while the staged object still exists, because the job reads it from the bucket; the
        // guard deletes it only when load is left.
        waitForJob(jobId, location);
    } catch (const EngineFailure& failure) {
        // The cancel stopped the waiting, not the job, which may still be loading on the server.
        if (failure.code() == errorcode::taskCancelled) {
            try {
                (void)m_client.withCancellation(Cancellation()).call(service, m_account.endpoints.bigQuery,
                    {"bigquery", "v2", "projects", m_destination.projectId, "jobs", jobId + ":cancel"},
                    location.empty() ? std::vector<std::pair<std::string, std::string>>()
                                     : std::vector{std::pair<std::string, std::string>{"location", location}},
                    nlohmann::json::object());
            } catch (const EngineFailure&) {
                // The job was over already.
            }
        }
        // Rethrows the failure of the wait. A failed cancel call was caught and finished inside,
        // so it does not take the place of taskCancelled.
        throw;
    }
}

} // namespace cvorn
