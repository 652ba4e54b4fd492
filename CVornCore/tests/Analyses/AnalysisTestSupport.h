#pragma once
// Frames over generated rows (user-query sources, nothing on disk) and
// readers of analysis results, shared by the engine's analysis tests.

#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cvorn::testing {

inline CFlowDataFrame rowsFrame(const std::string& sql, std::vector<CAnyTransform> steps = {},
    const std::string& id = "A1A1A1A1-0000-4000-8000-000000000001")
{
    return CFlowDataFrame(id, "Rows", CAnyFlowSource(CUserProvidedQuerySource("Q-" + id, sql, {}, {})),
        std::move(steps));
}

// The value of a successful outcome; fails the test with the error otherwise.
template <class T>
T valueOrFail(const COutcome<T>& outcome)
{
    if (!outcome.isSuccess()) {
        ADD_FAILURE() << GetOutcomeError(outcome).code << ": " << GetOutcomeError(outcome).message;
        return T{};
    }
    return outcome.getValue();
}

// A result table as texts ("NULL" for NULL), row by row, by column name.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::map<std::string, std::string>> rows;
};

inline Table tableOf(const CMaterializedFrame& frame)
{
    Table table{frame.columnNames(), {}};
    for (int64_t row = 0; row < frame.rowCount(); ++row) {
        std::map<std::string, std::string> cells;
        for (size_t column = 0; column < table.columns.size(); ++column) {
            char* text = nullptr;
            EXPECT_TRUE(frame.GetStringValueAt(int64_t(column), row, &text));
            cells[table.columns[column]] = text ? text : "NULL";
            CMaterializedFrame::ReleaseString(text);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace cvorn::testing
