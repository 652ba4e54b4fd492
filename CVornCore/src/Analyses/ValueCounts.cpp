// Value counts of a column and time-bucketed counts: one GROUP BY over the
// frame's own query, kept in the engine as a CValueCountsColumn.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "AnalysisQuery.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace cvorn {

namespace {

// The layout CValueCountsColumn reads: value, count and the value's rank in
// ascending value order. `grouped` selects
// vorn_value and vorn_count over the frame and ends in its own ORDER BY and
// LIMIT, so DuckDB keeps only the rows asked for while it groups (a window
// or a sort over all groups would cost more than the grouping itself);
// `order` is the natural order of the kept rows.
std::string countsQuery(const std::string& grouped, const std::string& order)
{
    return "SELECT vorn_value, vorn_count, row_number() OVER (ORDER BY vorn_value ASC NULLS LAST) - 1 AS vorn_rank "
           "FROM ("
        + grouped + ") ORDER BY " + order;
}

std::shared_ptr<CValueCountsColumn> valueCountsOf(AnalysisQuery& analysis, const CSchemaItem& column, int32_t limit)
{
    // One row more than the limit tells whether the limit left values out.
    const std::string tail = limit < 0 ? std::string() : " LIMIT " + std::to_string(int64_t(limit) + 1);
    const std::string grouped = "SELECT " + quoteIdentifier(column.column)
        + " AS vorn_value, count(*) AS vorn_count FROM " + analysis.frame() + " GROUP BY ALL ORDER BY vorn_count DESC"
        + tail;
    const auto rows = analysis.request().fetch(
        analysis.query(countsQuery(grouped, "vorn_count DESC, vorn_value ASC NULLS LAST")), 3, FailureContext::data);
    return std::make_shared<CValueCountsColumn>(column.column, rows, limit < 0 ? UINT64_MAX : uint64_t(limit), false);
}

// The local zone's IANA name: TZ, else what /etc/localtime links to, else UTC.
std::string localTimeZone()
{
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink("/etc/localtime", target.data(), target.size() - 1);
    if (length > 0) {
        const std::string link(target.data(), size_t(length));
        const size_t at = link.find("zoneinfo/");
        if (at != std::string::npos)
            return link.substr(at + 9);
    }
    return "UTC";
}

constexpr std::array<std::string_view, 5> bucketUnits = {"year", "quarter", "month", "day", "hour"};

} // namespace

void CPreviewEngine::SetTimeZone(std::string zone)
{
    std::lock_guard lock(m_state->timeZoneMutex);
    m_state->timeZone = std::move(zone);
}

std::string CPreviewEngine::timeZone() const
{
    std::lock_guard lock(m_state->timeZoneMutex);
    return m_state->timeZone.empty() ? localTimeZone() : m_state->timeZone;
}

COutcome<std::shared_ptr<CValueCountsColumn>> CPreviewEngine::previewValueCounts(const CFlowDataFrame& frame,
    const std::string& column, int32_t limit, const CExternalCredentials& credentials) const
{
    return guarded<std::shared_ptr<CValueCountsColumn>>([&] {
        AnalysisQuery analysis(*m_state, frame, credentials);
        return valueCountsOf(analysis, analysis.column(column), limit);
    });
}

COutcome<std::vector<std::shared_ptr<CValueCountsColumn>>> CPreviewEngine::previewAllValueCounts(
    const CFlowDataFrame& frame, int32_t limit, const CExternalCredentials& credentials) const
{
    return guarded<std::vector<std::shared_ptr<CValueCountsColumn>>>([&] {
        AnalysisQuery analysis(*m_state, frame, credentials);
        std::vector<std::shared_ptr<CValueCountsColumn>> all;
        for (const CSchemaItem& column : analysis.columns())
            all.push_back(valueCountsOf(analysis, column, limit));
        return all;
    });
}

COutcome<std::shared_ptr<const CValueCountsColumn>> CPreviewEngine::getTimeBucketedDistribution(
    const CFlowDataFrame& frame, const std::string& column, int32_t granularity,
    const CExternalCredentials& credentials) const
{
    return guarded<std::shared_ptr<const CValueCountsColumn>>([&]() -> std::shared_ptr<const CValueCountsColumn> {
        if (granularity < 0 || size_t(granularity) >= bucketUnits.size())
            throw EngineFailure(errorcode::queryInvalidArgument, "The time bucket size must be 0 to 4.",
                {{"argument", "granularity"}, {"value", std::to_string(granularity)}});
        AnalysisQuery analysis(*m_state, frame, credentials);
        const CSchemaItem& item = analysis.column(column);
        if (columnKindOf(item.type) != ColumnKind::temporal)
            AnalysisQuery::unsupported(item, "a time distribution");

        const std::string zoneName = timeZone();
        try {
            (void)analysis.request().fetch({"SELECT timezone($1, TIMESTAMP '2000-01-01')", {CAnyDBValue(zoneName)}}, 1,
                FailureContext::data);
        } catch (const EngineFailure& failure) {
            if (failure.code() == errorcode::taskCancelled)
                throw;
            throw EngineFailure(errorcode::queryInvalidArgument, "Unknown time zone: " + zoneName,
                {{"argument", "timeZone"}, {"value", zoneName}});
        }
        const std::string zone = analysis.bind(CAnyDBValue(zoneName));
        // Buckets are cut on the wall clock of the zone: an instant is first
        // read in the zone, a zone-less value is taken as it stands; the
        // bucket's start is then the instant of that wall-clock time there.
        // The NULLs truncate to NULL and make one bucket of their own, last,
        // as a column's value counts count them: the charts draw it as their
        // null bar.
        const std::string quoted = quoteIdentifier(item.column);
        const std::string local = item.type.id() == CCastableTypeId::TIMESTAMP_TZ
            ? "timezone(" + zone + ", " + quoted + ")"
            : quoted + "::TIMESTAMP";
        const std::string unit(bucketUnits[size_t(granularity)]);
        const std::string grouped = "SELECT timezone(" + zone + ", date_trunc('" + unit + "', " + local
            + ")) AS vorn_value, count(*) AS vorn_count FROM " + analysis.frame() + " GROUP BY ALL";
        const auto rows = analysis.request().fetch(
            analysis.query(countsQuery(grouped, "vorn_value ASC NULLS LAST")), 3, FailureContext::data);
        return std::make_shared<const CValueCountsColumn>(item.column, rows, UINT64_MAX, true);
    });
}

} // namespace cvorn
