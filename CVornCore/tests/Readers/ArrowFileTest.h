#pragma once
// Tests that read Arrow bytes as a local file through the preview engine, as
// the application reads them (its copy made by the reader), in UTC.

#include "Support/PreviewTestSupport.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cvorn::testing {

class ArrowFileTest : public DataFolderTest {
protected:
    CPreviewEngine engine{"", ""};

    void SetUp() override
    {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(path("Checkpoints"));
        engine = CPreviewEngine("", path("Checkpoints"));
        engine.SetTimeZone("UTC");
    }

    // The rows and column types of `bytes` written as the file `name`, or
    // its failure ("code: message") and nothing.
    std::pair<Table, std::vector<std::string>> read(const std::string& name, const std::string& bytes, std::string* failure)
    {
        const CFlowDataFrame frame(frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", writeText(name + ".arrows", bytes))));
        Table rows = previewTable(engine, frame, failure);
        if (!failure->empty())
            return {};
        return {rows, schemaTypes(engine, frame)};
    }
};

} // namespace cvorn::testing
