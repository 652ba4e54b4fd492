#pragma once
// Shared by the frame query tests: a folder of data files the test writes
// with DuckDB, frames built by hand, and the run of a frame through the
// restricted database into a table of texts.

#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"
#include "CVornCore/Sql/FrameQueryRunner.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace cvorn::testing {

using Row = std::vector<std::string>;

// A result as texts; NULL reads "NULL".
struct Table {
    std::vector<std::string> columns;
    std::vector<Row> rows;

    friend bool operator==(const Table&, const Table&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Table& table)
    {
        out << "\n  columns:";
        for (const auto& column : table.columns)
            out << " [" << column << "]";
        for (const auto& row : table.rows) {
            out << "\n  row:";
            for (const auto& cell : row)
                out << " [" << cell << "]";
        }
        return out;
    }
};

inline Table tableOf(const DuckResult& result)
{
    Table table;
    for (uint64_t c = 0; c < result.columnCount(); ++c)
        table.columns.push_back(result.columnName(c));
    for (uint64_t r = 0; r < result.rowCount(); ++r) {
        Row row;
        for (uint64_t c = 0; c < result.columnCount(); ++c)
            row.push_back(result.text(c, r).value_or("NULL"));
        table.rows.push_back(std::move(row));
    }
    return table;
}

inline const std::string frameIdA = "A0000000-0000-4000-8000-00000000000A";
inline const std::string frameIdB = "B0000000-0000-4000-8000-00000000000B";
inline const std::string frameIdC = "C0000000-0000-4000-8000-00000000000C";

inline CFlowDataFramePtr frameOver(CAnyFlowSource source, std::vector<CAnyTransform> steps = {},
    const std::string& id = frameIdA, const std::string& name = "frame")
{
    return std::make_shared<const CFlowDataFrame>(id, name, std::move(source), std::move(steps));
}

inline CFlowDataFramePtr localFrame(const std::string& path, std::vector<CAnyTransform> steps = {},
    const std::string& id = frameIdA)
{
    return frameOver(CAnyFlowSource(CLocalFlowSource("SOURCE-" + id, path)), std::move(steps), id);
}

// Compiles and runs `frame` the way the application does: a restricted
// database allowing exactly the frame's files.
inline Table runFrame(const CFlowDataFrame& frame)
{
    const RestrictedDatabase database(frameSourcePaths(frame));
    const DuckConnection connection = database.connect();
    const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(frame);
    return tableOf(runFrameQuery(connection, query));
}

// The failure of running `frame`; a frame that runs fails the test.
inline EngineFailure failureOf(const CFlowDataFrame& frame)
{
    try {
        (void)runFrame(frame);
    } catch (const EngineFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the frame ran without the expected failure";
    return EngineFailure(std::string_view("none"), "no failure");
}

// A test that writes data files into a private folder of its own under the
// test temporary directory, removed with its content afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vorn-sql-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "the test folder cannot be made";
        m_folder = pattern;
    }

    void TearDown() override
    {
        if (m_folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    [[nodiscard]] std::string path(const std::string& name) const { return (m_folder / name).string(); }

    // COPY (`select`) TO the file `name` in the folder; DuckDB picks the
    // format by the extension (CSV with a header).
    std::string write(const std::string& name, const std::string& select, const std::string& copyOptions = {}) const
    {
        const std::string file = path(name);
        const DuckDatabase database;
        const DuckConnection connection(database);
        (void)connection.query("COPY (" + select + ") TO " + quoteLiteral(file) + (copyOptions.empty() ? "" : " (" + copyOptions + ")"));
        return file;
    }

    std::string writeText(const std::string& name, const std::string& content) const
    {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path m_folder;
};

} // namespace cvorn::testing
