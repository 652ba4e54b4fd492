// The findings about one column: each check is one query over the frame's
// own query, and the affected values come back most frequent first.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "Preview/ResultChunks.h"
#include "AnalysisQuery.h"

#include <algorithm>

namespace cvorn {

namespace {

enum AdvisoryCategory : int32_t { suggestion = 0, warning = 1 };
enum AdvisoryKind : int32_t { trailingCharacters = 0, potentialNulls = 1, floatToInteger = 2, numberAsText = 3 };

// Texts that people and exporting programs write for a missing value.
constexpr const char* nullMarkers = "('', 'null', 'none', 'nil', 'nan', 'n/a', 'na', '#n/a', 'undefined', '-', '?')";

class ColumnChecks {
public:
    ColumnChecks(AnalysisQuery& analysis, const CSchemaItem& item, int64_t limit)
        : m_analysis(analysis)
        , m_item(item)
        , m_limit(limit)
        , m_values("(SELECT " + quoteIdentifier(item.column) + " AS v FROM " + analysis.frame() + ")")
    {
    }

    // The values meeting `condition` (over v), most frequent first, with
    // their row counts; nothing when no value does.
    std::optional<CAdvisory> affectedValues(const std::string& condition, int32_t category, int32_t kind)
    {
        const auto rows = m_analysis.request().fetch(
            m_analysis.query("SELECT v, count(*) AS c FROM " + m_values + " WHERE " + condition
                + " GROUP BY ALL ORDER BY c DESC, v LIMIT " + std::to_string(std::max<int64_t>(m_limit, 1))),
            std::nullopt, FailureContext::data);
        if (rows->rowCount() == 0)
            return std::nullopt;
        CAdvisory advisory = make(category, kind);
        for (uint64_t row = 0; row < std::min<uint64_t>(rows->rowCount(), uint64_t(m_limit)); ++row) {
            advisory.values.push_back(rows->value(0, row));
            advisory.counts.push_back(rows->value(1, row).getBigInt());
        }
        return advisory;
    }

    // Whether every value of `base` meets `condition` (and there is one):
    // then samples of them and, as the one count, how many rows they fill.
    std::optional<CAdvisory> everyValue(const std::string& base, const std::string& condition, int32_t category,
        int32_t kind)
    {
        const auto totals = m_analysis.request().fetch(
            m_analysis.query("SELECT count(*) FILTER (WHERE " + base + "), count(*) FILTER (WHERE " + base + " AND "
                + condition + ") FROM " + m_values),
            std::nullopt, FailureContext::data);
        const int64_t candidates = totals->value(0, 0).getBigInt();
        const int64_t meeting = totals->value(1, 0).getBigInt();
        if (candidates == 0 || meeting != candidates)
            return std::nullopt;
        CAdvisory advisory = make(category, kind);
        const auto samples = m_analysis.request().fetch(
            m_analysis.query("SELECT v, count(*) AS c FROM " + m_values + " WHERE " + base
                + " GROUP BY ALL ORDER BY c DESC, v LIMIT " + std::to_string(m_limit)),
            std::nullopt, FailureContext::data);
        for (uint64_t row = 0; row < samples->rowCount(); ++row)
            advisory.values.push_back(samples->value(0, row));
        advisory.counts.push_back(meeting);
        return advisory;
    }

private:
    CAdvisory make(int32_t category, int32_t kind) const
    {
        CAdvisory advisory;
        advisory.column_name = m_item.column;
        advisory.category = category;
        advisory.type = kind;
        advisory.values_type = m_item.type;
        return advisory;
    }

    AnalysisQuery& m_analysis;
    const CSchemaItem& m_item;
    int64_t m_limit;
    std::string m_values;
};

} // namespace

COutcome<CColumnAdvisoryResult> CPreviewEngine::getAdvisories(const CFlowDataFrame& frame, const std::string& column,
    int32_t limit) const
{
    return guarded<CColumnAdvisoryResult>([&] {
        // Advisories are asked of local frames only: no credentials.
        AnalysisQuery analysis(*m_state, frame, CExternalCredentials());
        const CSchemaItem& item = analysis.column(column);
        CColumnAdvisoryResult result;
        result.column = item.column;
        ColumnChecks checks(analysis, item, std::max<int32_t>(limit, 0));
        const auto add = [&](std::optional<CAdvisory> advisory) {
            if (advisory)
                result.advisories.push_back(std::move(*advisory));
        };
        if (columnKindOf(item.type) == ColumnKind::text) {
            add(checks.affectedValues("regexp_matches(v, '^\\s|\\s$')", warning, trailingCharacters));
            add(checks.affectedValues("lower(trim(v)) IN " + std::string(nullMarkers), warning, potentialNulls));
            add(checks.everyValue("lower(trim(v)) NOT IN " + std::string(nullMarkers),
                "TRY_CAST(trim(v) AS DOUBLE) IS NOT NULL", suggestion, numberAsText));
        } else if (isFloating(item.type)) {
            add(checks.everyValue("isfinite(v)", "v = round(v) AND abs(v) < 9.2e18", suggestion, floatToInteger));
        }
        return result;
    });
}

} // namespace cvorn
