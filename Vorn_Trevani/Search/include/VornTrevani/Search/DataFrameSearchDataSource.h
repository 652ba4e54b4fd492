#pragma once
// The dataset search's view of one frame: its columns (name, the engine's
// type name, the data dictionary's description) and, per column, distinct
// sampled values with counts from what the frame has already computed. The
// engine is never asked for anything new.
//
// Samples come from the column's distribution reader when the frame has one
// (its answer is final, even empty; counts are the distribution's), else from
// the Arrow preview's first rows under a cell budget, else from the
// materialized preview (counts are occurrences among the rows read). Every
// source stops at `limit` distinct values.
//
// Main thread only: it reads the frame's state, and the Arrow preview may
// load further batches while it is read.

#include "VornTrevani/Search/DatasetSearch.h"

#include <memory>

namespace vorn {

class DataFrame;

class DataFrameSearchDataSource final : public DatasetSearchDataSource {
public:
    explicit DataFrameSearchDataSource(std::shared_ptr<DataFrame> dataFrame)
        : m_dataFrame(std::move(dataFrame))
    {
    }

    [[nodiscard]] std::vector<DatasetSearch::Column> columns() override;
    [[nodiscard]] std::vector<DatasetSearch::SampleValue> samples(const std::string& column, int64_t limit) override;

    // How many Arrow preview rows are read for a preview of `columnCount`
    // columns: about 200,000 cells in all, at least 1,000 rows a column.
    [[nodiscard]] static int64_t arrowRowBudget(int64_t columnCount);

private:
    std::shared_ptr<DataFrame> m_dataFrame;
};

} // namespace vorn
