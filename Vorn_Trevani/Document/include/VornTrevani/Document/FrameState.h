#pragma once
// What a frame's controller has computed for the frame's views, as one
// immutable snapshot (what a change touched: FrameChanges.h).
//
// The snapshot is shared (`FrameStatePtr`): a view may keep the one it was
// given for as long as it likes; the controller never changes a snapshot
// anyone else holds, it publishes a new one (FrameController::update). Big
// results are held by shared_ptr (the preview's rows, the schema, value
// counts, charts, custom-column pages) and the distribution maps sit behind a
// copy-on-write member, so that making the next snapshot copies a small
// struct, and publishing it is a pointer swap.
//
// What is stored in the project file (settings, view, filter panel, query
// text, dictionary, canvas rectangle) and what the user chose for the
// computation (row limit, time buckets, column priority) stays on the
// DataFrame; only what the computation produced lives here. Nothing here is
// written to a file or copied with a frame: a loaded or copied frame starts
// from an empty snapshot and recomputes it.
//
// Main thread only (a snapshot may be read on any thread once published).

#include "VornTrevani/Document/FrameChanges.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Language/VornParserOutcome.h>
#include <VornCore/Preview/FrameShape.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

// The results are held by pointer and named only: whoever reads into one
// includes its header.
class AnyMaterializedColumn;
class ArrowPreviewData;
class DistributionChartData;
class DistributionReader;
class MaterializedFrame;
class ValueCountsColumn;
struct Schema;
using AnyMaterializedColumnPtr = std::shared_ptr<const AnyMaterializedColumn>;
using DistributionChartDataPtr = std::shared_ptr<const DistributionChartData>;
using ValueCountsColumnPtr = std::shared_ptr<const ValueCountsColumn>;

// Which preview the frame view shows; Filters and Query are temporary
// previews put in place of the frame's own.
enum class PreviewType { DataFrame, Filters, Query };

// A member of a snapshot that later snapshots share until one of them
// changes it: reading never copies; edit() copies first when another
// snapshot still holds the value.
template <class T>
class CopyOnWrite {
public:
    CopyOnWrite()
        : m_value(std::make_shared<T>())
    {
    }
    [[nodiscard]] const T& operator*() const noexcept { return *m_value; }
    [[nodiscard]] const T* operator->() const noexcept { return m_value.get(); }
    // Main thread, inside FrameController::update only.
    T& edit()
    {
        if (m_value.use_count() != 1)
            m_value = std::make_shared<T>(*m_value);
        return *m_value;
    }

private:
    std::shared_ptr<T> m_value;
};

// The value counts and distribution charts of a frame.
struct FrameDistributions {
    // Value counts received so far in the current computation (arrival
    // order), absent before the first computation asked for them.
    std::optional<std::vector<ValueCountsColumnPtr>> columns;
    // One reader per column, kept across computations (only its data is
    // replaced): the readers are live objects that carry the user's filter
    // and sort, shared by every snapshot.
    std::map<std::string, std::shared_ptr<DistributionReader>> readers;
    // Distribution charts by column and whether one is being fetched.
    std::map<std::string, DistributionChartDataPtr> charts;
    std::map<std::string, bool> isLoadingChart;
};

struct FrameState {
    // The frame's last computed schema and shape; absent until computed.
    std::shared_ptr<const Schema> schema;
    std::optional<FrameShape> shape;
    // The materialized preview (the frame's own pipeline, filtered and query
    // previews) and the streamed one (the controller's pipeline).
    std::shared_ptr<MaterializedFrame> preview;
    std::shared_ptr<ArrowPreviewData> arrowPreview;
    PreviewType previewType = PreviewType::DataFrame;
    // The frame's own preview, Arrow preview, shape and schema, kept while a
    // Filters or Query preview is shown in their place.
    std::shared_ptr<const Schema> originalSchema;
    std::shared_ptr<MaterializedFrame> originalPreview;
    std::shared_ptr<ArrowPreviewData> originalArrowPreview;
    std::optional<FrameShape> originalShape;

    bool isLoadingPreview = false;
    bool isLoadingDistributions = false;

    CopyOnWrite<FrameDistributions> distributions;

    // The custom column being written: its place in the grid (none while no
    // column is edited), name and expression, the last validation of the
    // expression, the last page error, the pages received (by number) and
    // those requested and not yet answered.
    std::optional<int64_t> customColumnIndex;
    bool customColumnHasAggregates = false;
    std::string customColumnName;
    std::string customColumnExpression;
    std::optional<VornParserOutcome> customColumnOutcome;
    std::optional<VornError> customColumnError;
    std::map<int64_t, AnyMaterializedColumnPtr> customColumnResults;
    std::set<int64_t> customColumnPagesInProgress;

    // The error the frame's views show: the frame's first error advisory
    // when the advisory centre records one, none once one is removed.
    std::optional<VornError> error;
};

using FrameStatePtr = std::shared_ptr<const FrameState>;

} // namespace vorn
