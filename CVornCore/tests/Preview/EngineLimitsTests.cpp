// The memory and spill limits given to an engine hold for every kind of
// work it does: a query that needs more than they allow fails with the
// out-of-memory error wherever it runs, instead of taking the machine's
// memory.

#include "CVornCore/Analyses/ProfileCaseKind.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace cvorn;
using namespace cvorn::testing;
namespace fs = std::filesystem;

namespace {

// One kind of the engine's work over a frame: the failure's code, or empty.
struct LimitedWork {
    const char* name;
    std::function<std::string(const CPreviewEngine&, const CFlowDataFrame&, const std::string& folder)> run;
};

template <class T>
std::string codeOf(const COutcome<T>& outcome)
{
    return outcome.isSuccess() ? std::string() : GetOutcomeError(outcome).code;
}

std::vector<LimitedWork> limitedWork()
{
    return {
        {"Preview",
            [](const CPreviewEngine& engine, const CFlowDataFrame& frame, const std::string&) {
                return codeOf(engine.previewFrame(frame, 10, CExternalCredentials{}));
            }},
        // A profile runs in the databases of the work the user does not wait on.
        {"Profile",
            [](const CPreviewEngine& engine, const CFlowDataFrame& frame, const std::string&) {
                CProfileCase duplicates;
                duplicates.type = uint8_t(ProfileCaseKind::duplicateRows);
                return codeOf(engine.executeProfileCase(frame, duplicates, CExternalCredentials{}));
            }},
        {"Export",
            [](const CPreviewEngine& engine, const CFlowDataFrame& frame, const std::string& folder) {
                const CExportEngine exporter(&engine);
                return codeOf(exporter.exportFrame(frame,
                    CLocalExportConfig(folder + "/out.parquet", CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {}))),
                    CExternalCredentials{}));
            }},
        // The database opened ahead of the export once the frame's rows
        // were read, which knows no limit until the export restricts it.
        {"ExportInTheDatabaseOpenedAhead",
            [](const CPreviewEngine& engine, const CFlowDataFrame& frame, const std::string& folder) {
                const CExportEngine exporter(&engine);
                (void)engine.previewFrame(frame, 10, CExternalCredentials{});
                if (!engine.HasExportDatabaseAhead())
                    return std::string("no database opened ahead");
                return codeOf(exporter.exportFrame(frame,
                    CLocalExportConfig(folder + "/out.parquet", CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::snappy, {}))),
                    CExternalCredentials{}));
            }},
    };
}

class EngineLimits : public DataFolderTest, public ::testing::WithParamInterface<LimitedWork> {};

} // namespace

TEST_P(EngineLimits, HoldForEveryKindOfWork)
{
    // Twenty million distinct rows: grouping them takes far more than 128 MiB.
    const std::string file = write("rows.parquet", "SELECT i, i % 7 AS k FROM range(20000000) t(i)", "FORMAT parquet");
    fs::create_directories(path("Checkpoints"));
    CPreviewEngine engine("", path("Checkpoints"));
    engine.SetDiskCaching(false);
    engine.SetQueryMemoryLimit(uint64_t(128) << 20);
    engine.SetQuerySpillLimit(uint64_t(1) << 20);
    const CFlowDataFrame frame("11111111-2222-3333-4444-555555555555", "Rows",
        CAnyFlowSource(CLocalFlowSource("SOURCE", file)),
        {CAnyTransform(CGroupByTransform({"i", "k"}, {{"i", CAggregateType::Count}}, {}))});
    EXPECT_EQ(GetParam().run(engine, frame, path("")), "error.query.out_of_memory");
}

INSTANTIATE_TEST_SUITE_P(Work, EngineLimits, ::testing::ValuesIn(limitedWork()),
    [](const ::testing::TestParamInfo<LimitedWork>& row) { return std::string(row.param.name); });
