#pragma once
// Frames over inline rows for the sheets' tests, and their computed cells,
// so that a sheet's result can be compared with a hand-written query's.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Preview/ArrowPreviewData.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn::test {

using Rows = std::vector<std::vector<std::string>>;

// The frame's computed rows as text ("NULL" for NULL), in order.
inline Rows computedRows(const DataFrame& frame)
{
    Rows rows;
    const auto preview = frame.state()->arrowPreview;
    if (!preview)
        return rows;
    const size_t columns = preview->columnNames().size();
    for (int64_t r = 0; r < preview->nRows(); ++r) {
        std::vector<std::string> row;
        for (size_t c = 0; c < columns; ++c)
            row.push_back(preview->isNull(int64_t(c), r) ? "NULL" : preview->stringValue(int64_t(c), r).value_or("?"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The frame's computation after a change of its steps has run: a new
// preview arrived and nothing is loading.
inline bool waitForRecomputation(PipelineDocument& fixture, DataFrame& frame, const void* previous)
{
    return processEventsUntil([&] { return frame.state()->arrowPreview.get() != previous && !frame.state()->isLoadingPreview; }, 30000)
        && settleFrame(fixture, frame);
}

inline Rows sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A document with the real engine and a frame over `query`, computed.
struct SheetFixture {
    explicit SheetFixture(const std::string& query)
        : frame(pipeline.addQueryFrame(query, "sales"))
    {
        EXPECT_TRUE(processEventsUntil([&] { return frame->state()->arrowPreview != nullptr; }, 30000));
        EXPECT_TRUE(settleFrame(pipeline, *frame));
        previous = frame->state()->arrowPreview.get();
    }

    // The rows of a hand-written query in the same engine.
    Rows expected(const std::string& query)
    {
        // Inserted without undo, so that the document's last undo action
        // stays the sheet's.
        auto reference = DataFrame::make(pipeline.document.get(),
            FlowDataFrame::make(Uuid::random(), "expected", AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))),
            QRectF(0, 0, 300, 200));
        pipeline.document->itemsManager()->insertItem({reference}, false);
        EXPECT_TRUE(processEventsUntil([&] { return reference->state()->arrowPreview != nullptr; }, 30000));
        EXPECT_TRUE(settleFrame(pipeline, *reference));
        return computedRows(*reference);
    }

    Rows recomputed()
    {
        EXPECT_TRUE(waitForRecomputation(pipeline, *frame, previous));
        previous = frame->state()->arrowPreview.get();
        return computedRows(*frame);
    }

    PipelineDocument pipeline;
    std::shared_ptr<DataFrame> frame;
    const void* previous = nullptr;
};

// The rows every test starts from.
inline const char* salesRows()
{
    return "SELECT * FROM (VALUES (1, 'north, east', 10.5, 3), (2, 'south,west', NULL, NULL), (3, 'north, east', 4.0, 7), "
           "(4, NULL, 2.5, NULL)) t(id, region, amount, qty)";
}

} // namespace vorn::test
