#pragma once
// What every analysis shares: the frame request (FrameRun: checkpoints,
// task, restricted database, compiled query), the frame's columns with
// their types, and the text of the analysis' own SELECT over the frame with
// its parameters appended after the frame's.
//
// Column names enter the SQL only through quoteIdentifier, values only as
// parameters. Not shared between threads.

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Preview/CSchema.h"

#include "Preview/FrameRun.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// The kinds of column an analysis looks at, by engine type.
enum class ColumnKind { numeric, text, boolean, temporal, timeOfDay, other };
[[nodiscard]] ColumnKind columnKindOf(const CCastableType& type);
[[nodiscard]] bool isFloating(const CCastableType& type);

class AnalysisQuery {
public:
    // `credentials`: those of the remote tables the frame reads (none for local files).
    AnalysisQuery(CPreviewEngine::State& state, const CFlowDataFrame& frame, const CExternalCredentials& credentials,
        const FrameRunOptions& options = {});

    [[nodiscard]] const std::vector<CSchemaItem>& columns() const { return m_schema->items(); }
    // The frame's column named exactly `name`; throws EngineFailure
    // (error.query.column_not_found).
    [[nodiscard]] const CSchemaItem& column(const std::string& name) const;
    // Throws error.type.unsupported_column for `analysis` on `item`.
    [[noreturn]] static void unsupported(const CSchemaItem& item, std::string_view analysis);

    // "(<the frame's query>) AS vorn_frame", to put after FROM.
    [[nodiscard]] std::string frame() const;
    // A placeholder "$n" whose value is `value`, bound after the frame's own.
    [[nodiscard]] std::string bind(CAnyDBValue value);
    // `sql` with the frame's parameters and every bound value.
    [[nodiscard]] QueryText query(std::string sql) const;

    [[nodiscard]] Request& request() { return m_run.request; }

private:
    FrameRun m_run;
    std::shared_ptr<const CSchema> m_schema;
    std::vector<CAnyDBValue> m_parameters;
};

// "vorn_<n>": the name of an analysis' own column or CTE, never a frame's.
[[nodiscard]] std::string internalName(size_t n);

// A process-wide identifier for a new engine result.
[[nodiscard]] int64_t nextResultId();

} // namespace cvorn
