/*
 * Wraps a frame's compiled query so that an analysis can select from it, and sorts engine types
 * into the kinds an analysis accepts. The constructor reads the frame's schema once, and column
 * looks names up in it. An analysis puts frame and the placeholders from bind into its SQL, then
 * passes that text to query, which attaches the values. A bind must come before the query call
 * whose text uses its placeholder.
 */
#include "AnalysisQuery.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <atomic>

namespace cvorn {

ColumnKind columnKindOf(const CCastableType& type)
{
    switch (type.id()) {
    case CCastableTypeId::TINYINT:
    case CCastableTypeId::SMALLINT:
    case CCastableTypeId::INTEGER:
    case CCastableTypeId::BIGINT:
    case CCastableTypeId::UTINYINT:
    case CCastableTypeId::USMALLINT:
    case CCastableTypeId::UINTEGER:
    case CCastableTypeId::UBIGINT:
    case CCastableTypeId::FLOAT:
    case CCastableTypeId::DOUBLE:
    case CCastableTypeId::DECIMAL: return ColumnKind::numeric;
    case CCastableTypeId::STRING: return ColumnKind::text;
    case CCastableTypeId::BOOL: return ColumnKind::boolean;
    case CCastableTypeId::DATE:
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_S:
    case CCastableTypeId::TIMESTAMP_MS:
    case CCastableTypeId::TIMESTAMP_NS:
    case CCastableTypeId::TIMESTAMP_TZ: return ColumnKind::temporal;
    case CCastableTypeId::TIME:
    case CCastableTypeId::TIME_TZ: return ColumnKind::timeOfDay;
    default: return ColumnKind::other;
    }
}

bool isFloating(const CCastableType& type)
{
    return type.id() == CCastableTypeId::FLOAT || type.id() == CCastableTypeId::DOUBLE;
}

AnalysisQuery::AnalysisQuery(CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const CExternalCredentials& credentials, const FrameRunOptions& options)
    : m_run(state, frame, credentials, options)
{
    m_schema = m_run.request.schemaOf({m_run.compiled.sql, m_run.compiled.parameters});
}

const CSchemaItem& AnalysisQuery::column(const std::string& name) const
{
    for (const CSchemaItem& item : m_schema->items()) {
        // Case counts here: "Id" does not find "id".
        if (item.column == name)
            return item;
    }
    throw EngineFailure(errorcode::queryColumnNotFound, "The frame has no column named \"" + name + "\".",
        {{"column", name}});
}

void AnalysisQuery::unsupported(const CSchemaItem& item, std::string_view analysis)
{
    throw EngineFailure(errorcode::typeUnsupportedColumn,
        "The column \"" + item.column + "\" of type " + item.originalTypeName() + " does not suit "
            + std::string(analysis) + ".",
        {{"column", item.column}, {"type", item.originalTypeName()}, {"analysis", std::string(analysis)}});
}

// The line break keeps a line comment at the end of the frame's SQL from swallowing the closing
// parenthesis.
std::string AnalysisQuery::frame() const { return "(" + m_run.compiled.sql + "\n) AS vorn_frame"; }

std::string AnalysisQuery::bind(CAnyDBValue value)
{
    m_parameters.push_back(std::move(value));
    // The value is already in m_parameters, so its size counts it: after two frame parameters, the
    // first bound value becomes $3.
    return "$" + std::to_string(m_run.compiled.parameters.size() + m_parameters.size());
}

QueryText AnalysisQuery::query(std::string sql) const
{
    QueryText text{std::move(sql), m_run.compiled.parameters};
    // Same order as bind numbered them; another order would give placeholders the wrong values.
    text.parameters.insert(text.parameters.end(), m_parameters.begin(), m_parameters.end());
    return text;
}

std::string internalName(size_t n) { return "vorn_" + std::to_string(n); }

int64_t nextResultId()
{
    static std::atomic<int64_t> next{1};
    // fetch_add returns the value before the addition, so the first id is 1, and concurrent
    // callers get different ids.
    return next.fetch_add(1);
}

} // namespace cvorn
