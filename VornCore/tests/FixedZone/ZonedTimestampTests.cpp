// A zoned timestamp reads alike in every view: the instant in the user's
// zone (here Asia/Tokyo) with the zone's offset, as the engine writes it.

#include "CoreTestSupport.h"

#include "VornCore/Preview/ArrowPreviewData.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Values/HighPrecisionDate.h"

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;

namespace {

struct ZonedCase {
    const char* name;
    const char* sql; // one value
    const char* text;
    std::optional<int64_t> micros; // the instant, for a zoned timestamp itself
};

void PrintTo(const ZonedCase& c, std::ostream* out) { *out << c.name; }

class ZonedTimestamps : public ::testing::TestWithParam<ZonedCase> {
protected:
    vorn::testing::TempFolder folder{"vorn-zoned"};
    cvorn::CPreviewEngine engine{folder.file("Prefetch"), folder.file("Checkpoints")};

    [[nodiscard]] std::string query() const { return std::string("SELECT ") + GetParam().sql + " AS v"; }

    std::optional<std::string> gridText()
    {
        auto stream = engine.previewQueryAsArrow({"", query(), {}}, 0, 10);
        EXPECT_TRUE(stream.isSuccess()) << cvorn::GetOutcomeError(stream).message;
        ArrowPreviewData grid(std::make_shared<ArrowStreamResult>(stream.getValue()), 1, 10);
        return grid.stringValue(0, 0);
    }

    std::optional<std::string> previewText()
    {
        auto rows = engine.previewQuery({"", query(), {}}, 10);
        EXPECT_TRUE(rows.isSuccess()) << cvorn::GetOutcomeError(rows).message;
        return MaterializedFrame(*rows.getValue()).getStringAt(0, 0).second;
    }

    std::string exportedText()
    {
        std::filesystem::create_directories(folder.file("Checkpoints"));
        const std::string file = folder.file("out.csv");
        const cvorn::CFlowDataFrame frame("B0000000-0000-4000-8000-00000000000B", "Zoned",
            cvorn::CAnyFlowSource(cvorn::CUserProvidedQuerySource("Q", query(), {}, {})));
        const cvorn::CExportEngine exporter(&engine);
        const auto written = exporter.exportFrame(frame,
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
};

} // namespace

TEST_P(ZonedTimestamps, EveryViewShowsTheInstantInTheUsersZoneWithItsOffset)
{
    const ZonedCase& c = GetParam();
    EXPECT_EQ(gridText(), c.text) << "the grid";
    EXPECT_EQ(previewText(), c.text) << "the preview";
    EXPECT_EQ(exportedText(), c.text) << "the export";
    // The distributions' value lists hold the instant, shown in the user's zone.
    if (c.micros)
        EXPECT_EQ(HighPrecisionDate(DatePrecision::microseconds, *c.micros).zonedDisplayText(), c.text) << "a value list";
}

INSTANTIATE_TEST_SUITE_P(Instants, ZonedTimestamps,
    ::testing::Values(
        ZonedCase{"Now", "TIMESTAMPTZ '2024-03-01 04:55:03+00'", "2024-03-01 13:55:03+09", 1709268903000000},
        ZonedCase{"Fraction", "TIMESTAMPTZ '2024-03-01 04:55:03.25+00'", "2024-03-01 13:55:03.25+09", 1709268903250000},
        ZonedCase{"BeforeTheEpoch", "TIMESTAMPTZ '1969-12-31 23:59:59.999999+00'", "1970-01-01 08:59:59.999999+09", -1},
        // Japan kept summer time from 1948 to 1951.
        ZonedCase{"SummerTime", "TIMESTAMPTZ '1949-06-01 00:00:00+00'", "1949-06-01 10:00:00+10", -649641600000000},
        // Before 1888 Tokyo kept its mean solar time: the offset in whole minutes.
        ZonedCase{"LocalMeanTime", "TIMESTAMPTZ '1880-01-01 00:00:00+00'", "1880-01-01 09:18:59+09:18", -2840140800000000},
        ZonedCase{"Infinity", "'infinity'::TIMESTAMPTZ", "infinity", std::nullopt},
        ZonedCase{"InAList", "[TIMESTAMPTZ '2024-03-01 04:55:03+00', NULL]", "['2024-03-01 13:55:03+09', NULL]",
            std::nullopt},
        ZonedCase{"InAStruct", "{'at': TIMESTAMPTZ '2024-03-01 04:55:03+00'}", "{'at': '2024-03-01 13:55:03+09'}",
            std::nullopt},
        // Timestamps without a zone show as they are stored.
        ZonedCase{"WithoutAZone", "TIMESTAMP '2024-03-01 04:55:03'", "2024-03-01 04:55:03", std::nullopt}),
    [](const ::testing::TestParamInfo<ZonedCase>& param) { return std::string(param.param.name); });
