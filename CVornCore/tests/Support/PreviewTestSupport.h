#pragma once
// Shared by the tests that read frames through the preview engine: a
// frame's rows as texts and its columns' DuckDB types.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Duck/DuckTypeText.h"

#include "Support/FrameQueryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvorn::testing {

// The frame's first `limit` rows as texts (DuckDB's VARCHAR of each cell,
// "NULL" for NULL). A failed preview fails the test, or, with `failure`,
// is reported there ("code: message") and gives an empty table.
inline Table previewTable(const CPreviewEngine& engine, const CFlowDataFrame& frame, std::string* failure = nullptr,
    int32_t limit = 1000)
{
    Table table;
    auto outcome = engine.previewFrame(frame, limit, CExternalCredentials{});
    if (!outcome.isSuccess()) {
        const CError error = GetOutcomeError(outcome);
        if (failure)
            *failure = error.code + ": " + error.message;
        else
            ADD_FAILURE() << error.code << ": " << error.message;
        return table;
    }
    CMaterializedFrame& rows = *outcome.getValue();
    table.columns = rows.columnNames();
    for (int64_t r = 0; r < rows.rowCount(); ++r) {
        Row row;
        for (int64_t c = 0; c < int64_t(table.columns.size()); ++c) {
            char* text = nullptr;
            size_t length = 0;
            row.push_back(rows.GetStringValueAt(c, r, &text, &length) && text ? std::string(text, length) : "NULL");
            CMaterializedFrame::ReleaseString(text);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The DuckDB type texts of the frame's columns.
inline std::vector<std::string> schemaTypes(const CPreviewEngine& engine, const CFlowDataFrame& frame)
{
    std::vector<std::string> types;
    auto schema = engine.getSchema(frame, CExternalCredentials{});
    EXPECT_TRUE(schema.isSuccess()) << GetOutcomeError(schema).message;
    if (schema.isSuccess()) {
        for (const CSchemaItem& item : schema.getValue()->items())
            types.push_back(duckTypeText(item.original_type.handle()));
    }
    return types;
}

} // namespace cvorn::testing
