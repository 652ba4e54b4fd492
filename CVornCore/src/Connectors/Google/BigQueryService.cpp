/*
 * Turns a table scan into one GoogleSQL query job and hands its answer on as pages of optional
 * text cells. A scan takes the table's described columns, lets the plan dialect write SQL while it
 * collects parameters, submits the query and wraps the answer in a job object. The row reader's
 * callback shares ownership of that job, pulls pages from it and so decides when it is destroyed,
 * which cancels a query that has not finished. Column descriptions drive the select list, the
 * reading of cells and the choice of which plans are accepted.
 */
#include "BigQueryService.h"
#include "Connectors/JsonText.h"

#include "Connectors/PlanSql.h"
#include "Connectors/TextPageReader.h"

#include <chrono>
#include <set>
#include <thread>

namespace cvorn {

namespace {

constexpr const char* service = "BigQuery";
constexpr int pageRows = 10000;

// How BigQuery's type names are read (the JSON answers carry text cells).
TextColumnType bigQueryColumnType(const std::string& type)
{
    // Both spellings are matched because a table's schema may use the older names (INTEGER, FLOAT,
    // BOOLEAN) or the GoogleSQL ones (INT64, FLOAT64, BOOL).
    if (type == "INTEGER" || type == "INT64")
        return {TextCellKind::integer, 64};
    if (type == "FLOAT" || type == "FLOAT64")
        return {TextCellKind::real, 64};
    // NUMERIC has 38 digits, 9 of them after the point, which still fits DuckDB's widest DECIMAL;
    // BIGNUMERIC does not and falls through to text.
    if (type == "NUMERIC")
        return {TextCellKind::decimal, 64, 38, 9};
    if (type == "BOOLEAN" || type == "BOOL")
        return {TextCellKind::boolean};
    // This reading holds only because every request sets useInt64Timestamp, both the first query
    // and each later page. Dropping it from either would change the text of the cells.
    if (type == "TIMESTAMP")
        return {TextCellKind::epochMicrosTz};
    if (type == "DATE")
        return {TextCellKind::date};
    if (type == "TIME")
        return {TextCellKind::time};
    if (type == "DATETIME")
        return {TextCellKind::timestamp};
    if (type == "BYTES")
        return {TextCellKind::base64Bytes};
    // STRING, BIGNUMERIC, GEOGRAPHY, JSON, INTERVAL, RANGE: as text.
    return {TextCellKind::text};
}

// How a plan compares a column, and the GoogleSQL type of its parameters.
BoundOperand operandOf(const BigQueryColumn& column)
{
    // Must come first: a REPEATED column of integers has sqlType "INTEGER" too, yet it is read as
    // JSON text such as [1,2] and cannot be compared as a number.
    if (column.asJson)
        return BoundOperand::none;
    if (column.sqlType == "INTEGER" || column.sqlType == "INT64")
        return BoundOperand::integer;
    if (column.sqlType == "STRING")
        return BoundOperand::text;
    if (column.sqlType == "DATE")
        return BoundOperand::date;
    if (column.sqlType == "BOOLEAN" || column.sqlType == "BOOL")
        return BoundOperand::boolean;
    // Floats, NUMERIC, TIMESTAMP, BYTES and the other types end here and have no parameter type.
    return BoundOperand::none;
}

const char* parameterType(BoundOperand kind)
{
    switch (kind) {
    case BoundOperand::integer: return "INT64";
    case BoundOperand::text: return "STRING";
    case BoundOperand::date: return "DATE";
    case BoundOperand::boolean: return "BOOL";
    case BoundOperand::none: break;
    }
    return "";
}

// A plan in GoogleSQL: names in back quotes, each value a named parameter.
class BigQueryPlanDialect : public BoundValueDialect {
public:
    // Keeps a reference to the columns, not a copy, so they must outlive the dialect.
    explicit BigQueryPlanDialect(const std::vector<BigQueryColumn>& columns)
        : m_columns(columns)
    {
    }
    std::string operand(size_t column) override { return bigQueryQuote(m_columns.at(column).name); }
    std::string datePart(RemoteCondition::DatePart part, size_t column) override
    {
        return "EXTRACT(" + std::string(datePartName(part, "YEAR", "MONTH", "DAY")) + " FROM " + operand(column) + ")";
    }

    [[nodiscard]] const nlohmann::json& parameters() const { return m_parameters; }

private:
    // The qualifier is needed: inside the class, the plain name finds this member and hides the
    // free function that takes a column.
    BoundOperand operandOf(size_t column) override { return cvorn::operandOf(m_columns.at(column)); }
    std::string placeholder(BoundOperand kind, const std::string& text) override
    {
        // The number is the count before the push, so the first value is p0 and the second p1. The
        // SQL gets only "@p0"; the value itself travels as text beside its type, so quotes inside
        // it cannot change the statement.
        const std::string name = "p" + std::to_string(m_parameters.size());
        m_parameters.push_back(
            {{"name", name}, {"parameterType", {{"type", parameterType(kind)}}}, {"parameterValue", {{"value", text}}}});
        return "@" + name;
    }

    const std::vector<BigQueryColumn>& m_columns;
    nlohmann::json m_parameters = nlohmann::json::array();
};

std::string userFacingName(const RemoteTableName& name) { return name.database + "." + name.schema + "." + name.table; }

// A running query job: its first answer's rows, then the next pages. An
// unfinished job is cancelled when the reader goes first.
class BigQueryJob {
public:
    // The answer to the submission doubles as the first page. It may say jobComplete false, in
    // which case it carries the job's reference but no rows yet. The client is held by reference
    // and must outlive this object.
    BigQueryJob(const GoogleClient& client, std::string projectId, const nlohmann::json& started, Cancellation cancellation)
        : m_client(client)
        , m_projectId(std::move(projectId))
        , m_cancellation(std::move(cancellation))
    {
        const nlohmann::json reference = started.value("jobReference", nlohmann::json::object());
        m_jobId = jsonText(reference, "jobId");
        m_location = jsonText(reference, "location");
        m_pending = started;
        m_complete = started.value("jobComplete", false);
    }
    ~BigQueryJob()
    {
        // A finished job has nothing to stop, and without an id there is nothing to address the
        // cancel to.
        if (m_complete || m_jobId.empty())
            return;
        // The call gets a fresh Cancellation, since the request's own may already have been raised
        // and would stop the cancel from being sent. EngineFailure is caught because an exception
        // that leaves a destructor ends the program.
        try {
            (void)m_client.withCancellation(Cancellation()).call(service, m_client.endpoints().bigQuery,
                {"bigquery", "v2", "projects", m_projectId, "jobs", m_jobId + ":cancel"}, locationQuery(),
                nlohmann::json::object());
        } catch (const EngineFailure&) {
            // The job ends on its own; the request is over either way.
        }
    }
    BigQueryJob(const BigQueryJob&) = delete;
    BigQueryJob& operator=(const BigQueryJob&) = delete;

    // The next page's rows, or nothing after the last.
    std::optional<nlohmann::json> nextPage()
    {
        // Polls until a finished page is in hand. For a slow query of two pages, the calls give an
        // empty array (the unfinished first answer), then the rows with token "A", then the rows
        // without a token, then nullopt.
        while (!m_pending) {
            if (m_ended)
                return std::nullopt;
            // Checked on every round, so a cancel is noticed between polls even while the query is
            // still running.
            m_cancellation.throwIfRequested();
            auto query = locationQuery();
            query.emplace_back("maxResults", std::to_string(pageRows));
            query.emplace_back("timeoutMs", "2000");
            query.emplace_back("formatOptions.useInt64Timestamp", "true");
            if (!m_pageToken.empty())
                query.emplace_back("pageToken", m_pageToken);
            nlohmann::json page = m_client.call(service, m_client.endpoints().bigQuery,
                {"bigquery", "v2", "projects", m_projectId, "queries", m_jobId}, query);
            if (!page.value("jobComplete", false)) {
                // The server may answer before its timeoutMs is up, so this pause keeps the loop
                // from asking without a break.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            m_pending = std::move(page);
        }
        // The pending page is moved out and the optional cleared, so that the next call fetches
        // instead of returning the same rows again.
        nlohmann::json page = std::move(*m_pending);
        m_pending.reset();
        if (!page.value("jobComplete", false))
            return nlohmann::json::array(); // the first answer came before the job was done
        // From here on the destructor sends no cancel, even if the reader stops before the last
        // page.
        m_complete = true;
        const std::string token = jsonText(page, "pageToken");
        // An empty token marks the last page. A token met before (A, B, then A again) ends the
        // reading as well, since following it would loop over the same pages for ever.
        if (token.empty() || token == m_pageToken || !m_seen.insert(token).second)
            m_ended = true;
        m_pageToken = token;
        return page.contains("rows") && page["rows"].is_array() ? page["rows"] : nlohmann::json::array();
    }

private:
    std::vector<std::pair<std::string, std::string>> locationQuery() const
    {
        // A job is looked up in its location, so polling and cancelling both pass on the one the
        // server named, if it named one.
        if (m_location.empty())
            return {};
        return {{"location", m_location}};
    }

    const GoogleClient& m_client;
    std::string m_projectId;
    Cancellation m_cancellation;
    std::string m_jobId;
    std::string m_location;
    // Holds a page that has arrived but not been handed out: the submission's answer at first,
    // later each fetched page.
    std::optional<nlohmann::json> m_pending;
    std::string m_pageToken;
    std::set<std::string> m_seen;
    // Says the query has finished on the server, which spares the cancel. It turns true before
    // m_ended when there are more pages to fetch.
    bool m_complete = false;
    // Says the last page has been handed out, so the next call returns nullopt.
    bool m_ended = false;
};

// Unpacks BigQuery's row form: with width 2, {"f":[{"v":"7"},{"v":null}]} becomes "7" and nullopt.
TextPage pageOf(const nlohmann::json& rows, size_t width, const remotefailure::Server& server)
{
    TextPage page;
    for (const nlohmann::json& row : rows) {
        const nlohmann::json& cells = row.is_object() && row.contains("f") ? row["f"] : nlohmann::json();
        // A short row is refused as a whole, because filling it up would pass missing values off
        // as NULLs. Cells beyond width are ignored.
        if (!cells.is_array() || cells.size() < width)
            throw remotefailure::protocolError(server, "a result row has fewer values than columns");
        std::vector<std::optional<std::string>> values;
        for (size_t c = 0; c < width; ++c) {
            const nlohmann::json& cell = cells[c];
            // Only a string counts as a value; a JSON null, or a cell of another shape, becomes
            // NULL. Repeated and record columns still arrive as strings because the query wraps
            // them in TO_JSON_STRING.
            if (cell.is_object() && cell.contains("v") && cell["v"].is_string())
                values.emplace_back(cell["v"].get<std::string>());
            else
                values.emplace_back(std::nullopt);
        }
        page.push_back(std::move(values));
    }
    return page;
}

} // namespace

std::string bigQueryQuote(std::string_view name)
{
    std::string quoted = "`";
    for (const char c : name) {
        // The backslash is escaped as well as the back quote; otherwise a name ending in a
        // backslash would escape the closing quote and run on into the SQL after it.
        if (c == '`' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "`";
}

BigQueryService::BigQueryService(BigQueryAccount account, Cancellation cancellation)
    : m_account(std::move(account))
    , m_cancellation(std::move(cancellation))
{
}

// Makes the client on first use and keeps it, so the later calls of this service share one client.
const GoogleClient& BigQueryService::client()
{
    if (!m_client)
        m_client = std::make_shared<GoogleClient>(m_account.credentials, m_account.endpoints, m_cancellation);
    return *m_client;
}

void BigQueryService::testConnection()
{
    (void)client().call(service, m_account.endpoints.bigQuery,
        {"bigquery", "v2", "projects", m_account.projectId, "datasets"}, {{"maxResults", "1"}});
}

std::vector<BigQueryColumn> BigQueryService::describeColumns(const RemoteTableName& name)
{
    nlohmann::json table;
    try {
        table = client().call(service, m_account.endpoints.bigQuery,
            {"bigquery", "v2", "projects", name.database, "datasets", name.schema, "tables", name.table});
    } catch (const EngineFailure& failure) {
        // Only a missing object is reworded, to name the table the user asked for; every other
        // failure keeps its own code and details.
        if (failure.code() == errorcode::connectionObjectNotFound)
            throw remotefailure::tableNotFound(resolveEndpoint(service, m_account.endpoints.bigQuery).failureServer(),
                userFacingName(name), failure.detail("reason"));
        throw;
    }
    std::vector<BigQueryColumn> columns;
    // A table without a schema or without fields gives an empty list, not an error.
    const nlohmann::json fields = table.value("schema", nlohmann::json::object()).value("fields", nlohmann::json::array());
    for (const nlohmann::json& field : fields) {
        const std::string type = jsonText(field, "type");
        // The mode is tested apart from the type because REPEATED can go with a plain type such as
        // STRING.
        const bool asJson = jsonText(field, "mode") == "REPEATED" || type == "RECORD" || type == "STRUCT";
        columns.push_back({jsonText(field, "name"), asJson ? TextColumnType{TextCellKind::text} : bigQueryColumnType(type),
            asJson, type});
    }
    return columns;
}

std::unique_ptr<RemoteRowReader> BigQueryService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    // The dialect keeps this reference while the SQL is built.
    const std::vector<BigQueryColumn>& all = described(name);
    BigQueryPlanDialect dialect(all);
    TextScan scan = plan.grouping ? groupedTextScanOf(*plan.grouping, all, columns, dialect)
                                  : textScanOf(all, columns, [](const BigQueryColumn& column) {
                                        // The alias gives the JSON text its column's own name; an
                                        // expression without one would get a name made up by
                                        // BigQuery.
                                        const std::string quoted = bigQueryQuote(column.name);
                                        return column.asJson ? "TO_JSON_STRING(" + quoted + ") AS " + quoted : quoted;
                                    });
    std::string sql = "SELECT " + scan.select + " FROM " + bigQueryQuote(name.database) + "." + bigQueryQuote(name.schema)
        + "." + bigQueryQuote(name.table);
    // The two calls may run in either order, which would number the parameters differently. The
    // query stays right because each value is matched by name, not by position.
    if (!plan.empty())
        sql += planWhereSql(plan, dialect) + planOrderSql(plan, dialect);
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    // Back quotes and named parameters belong to GoogleSQL, and the API takes legacy SQL unless
    // told otherwise. The page size matches the one that later fetches ask for.
    nlohmann::json request = {{"query", sql}, {"useLegacySql", false}, {"maxResults", pageRows},
        {"timeoutMs", 2000}, {"formatOptions", {{"useInt64Timestamp", true}}}};
    // Read only now, when the whole statement is built, because writing the SQL is what fills the
    // list.
    if (!dialect.parameters().empty()) {
        request["parameterMode"] = "NAMED";
        request["queryParameters"] = dialect.parameters();
    }
    // The submission is not cut short: without its answer there would be no
    // job to cancel. It returns within its timeoutMs.
    m_cancellation.throwIfRequested();
    const nlohmann::json started = client().withCancellation(Cancellation()).call(service, m_account.endpoints.bigQuery,
        {"bigquery", "v2", "projects", m_account.projectId, "queries"}, {}, request);
    // Shared with the callback below, so the job lives as long as the reader keeps that callback,
    // and dropping the reader early runs the cancel.
    auto job = std::make_shared<BigQueryJob>(client(), m_account.projectId, started, m_cancellation);
    const size_t width = columns.size();
    const remotefailure::Server server = resolveEndpoint(service, m_account.endpoints.bigQuery).failureServer();
    return std::make_unique<TextPageReader>(std::move(scan.types), std::move(scan.names),
        [job, width, server]() -> std::optional<TextPage> {
            std::optional<nlohmann::json> rows = job->nextPage();
            if (!rows)
                return std::nullopt;
            return pageOf(*rows, width, server);
        },
        server);
}

bool BigQueryService::computes(const RemoteTableName& name, const RemotePlan& plan)
{
    // Uses the same column rule that the dialect applies when it binds values, so the two must
    // change together.
    const std::vector<BigQueryColumn>& all = described(name);
    return boundPlanFits(plan, all.size(), [&](size_t column) { return operandOf(all[column]); });
}

DuckLogicalType BigQueryService::writableType(duckdb_logical_type) const
{
    throw EngineFailure(errorcode::exportUnsupportedDestination, "Exporting to BigQuery is not available yet.");
}

std::unique_ptr<RemoteTableWriter> BigQueryService::createTable(const RemoteTableName&, const std::vector<RemoteColumn>&)
{
    throw EngineFailure(errorcode::exportUnsupportedDestination, "Exporting to BigQuery is not available yet.");
}

} // namespace cvorn
