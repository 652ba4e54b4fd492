#pragma once
// The text one value has in each view of it: the grid (the Arrow preview a
// frame's table reads), the preview the engine writes (a materialized frame)
// and a tab-separated export. Each of a query of one row and one column.

#include "CoreTestSupport.h"

#include "VornCore/Preview/ArrowPreviewData.h"
#include "VornCore/Preview/MaterializedFrame.h"

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace vorn::testing {

class ValueInEveryView {
public:
    std::optional<std::string> gridText(const std::string& query)
    {
        auto stream = m_engine.previewQueryAsArrow({"", query, {}}, 0, 10);
        EXPECT_TRUE(stream.isSuccess()) << cvorn::GetOutcomeError(stream).message;
        ArrowPreviewData grid(std::make_shared<ArrowStreamResult>(stream.getValue()), 1, 10);
        return grid.stringValue(0, 0);
    }

    std::optional<std::string> previewText(const std::string& query)
    {
        auto rows = m_engine.previewQuery({"", query, {}}, 10);
        EXPECT_TRUE(rows.isSuccess()) << cvorn::GetOutcomeError(rows).message;
        return MaterializedFrame(*rows.getValue()).getStringAt(0, 0).second;
    }

    // The value's field in the second line of the file.
    std::string exportedText(const std::string& query)
    {
        std::filesystem::create_directories(m_folder.file("Checkpoints"));
        const std::string file = m_folder.file("out.tsv");
        const cvorn::CFlowDataFrame frame("A0000000-0000-4000-8000-00000000000A", "Values",
            cvorn::CAnyFlowSource(cvorn::CUserProvidedQuerySource("Q", query, {}, {})));
        const auto written = cvorn::CExportEngine(&m_engine).exportFrame(frame,
            cvorn::CLocalExportConfig(file,
                cvorn::CAnyFormatConfig(cvorn::CommaSeparatedValuesFormatConfig(
                    cvorn::CCSVDelimiterCode::tab, cvorn::CCompressionCode::none, true))),
            cvorn::CExternalCredentials());
        EXPECT_TRUE(written.isSuccess()) << cvorn::GetOutcomeError(written).message;
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        std::getline(in, line);
        return line;
    }

private:
    TempFolder m_folder{"vorn-value-texts"};
    cvorn::CPreviewEngine m_engine{m_folder.file("Prefetch"), m_folder.file("Checkpoints")};
};

} // namespace vorn::testing
