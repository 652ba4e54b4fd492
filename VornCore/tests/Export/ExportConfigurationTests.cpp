/*
 * Checks how export settings become engine records, how refused exports read to a user, and how
 * the engine's CSV discovery records are read back. Format options go through toCAnyFormatConfig
 * and destinations through toCAnyExportConfig, and the tests compare the SQL pieces, field values
 * and type tags that come out. The refusal tests send queries through an ExportEngine built over a
 * PreviewEngine and look at the VornError it throws. The discovery tests first convert hand-filled
 * records, then step a session until it reports that it is done.
 */
#include "VornCore/Errors/VornError.h"
#include "VornCore/Export/ExportEngine.h"
#include "VornCore/Export/LocalExportConfig.h"
#include "VornCore/Export/RemoteExportConfigs.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/CSVDiscovery.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorn;

namespace {

// One row of the table: the options and the two texts expected from the same record. The Athena
// text is empty for Excel and Arrow, which have no table properties there.
struct TextCase {
    const char* name;
    ExportFormatOptions options;
    std::string copyOptions;
    std::string athenaProperties;
};

class FormatTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatTexts, AreExactlyTheEngineStatementsPieces)
{
    const cvorn::CAnyFormatConfig record = toCAnyFormatConfig(GetParam().options);
    EXPECT_EQ(record.copyOptions(), GetParam().copyOptions);
    EXPECT_EQ(record.athenaTableProperties(), GetParam().athenaProperties);
}

// The texts are compared character for character, so spacing and the order of the pieces count.
// Compression none drops the COMPRESSION piece instead of naming it. Partition keys and the CSV
// header setting appear in the copy options only. A quote inside a partition key is doubled: a"b
// becomes "a""b". The tab row expects one real tab character between the quotes, and its text
// "ignored" must show up in neither result.
INSTANTIATE_TEST_SUITE_P(Options, FormatTexts,
    ::testing::Values(
        TextCase{"ParquetDefault", ParquetExportOptions{}, "(FORMAT PARQUET, COMPRESSION 'SNAPPY')", "format='PARQUET', write_compression='SNAPPY'"},
        TextCase{"ParquetNone", ParquetExportOptions{ParquetCompressionFormat::none, {}}, "(FORMAT PARQUET)", "format='PARQUET'"},
        TextCase{"ParquetPartitions", ParquetExportOptions{ParquetCompressionFormat::gzip, {"year", "a\"b"}},
            "(FORMAT PARQUET, COMPRESSION 'GZIP', PARTITION_BY (\"year\", \"a\"\"b\"))", "format='PARQUET', write_compression='GZIP'"},
        TextCase{"ParquetOnePartition", ParquetExportOptions{ParquetCompressionFormat::zstd, {"k"}},
            "(FORMAT PARQUET, COMPRESSION 'ZSTD', PARTITION_BY (\"k\"))", "format='PARQUET', write_compression='ZSTD'"},
        TextCase{"CsvDefault", CSVExportOptions{}, "(FORMAT CSV, DELIMITER ',', HEADER TRUE)", "format='TEXTFILE', field_delimiter=','"},
        TextCase{"CsvTabGzipNoHeader", CSVExportOptions{CSVDelimiterOption::tab, CSVCompressionFormat::gzip, "ignored", false},
            "(FORMAT CSV, DELIMITER '\t', HEADER FALSE, COMPRESSION 'GZIP')",
            "format='TEXTFILE', field_delimiter='\t', write_compression='GZIP'"},
        TextCase{"CsvSemicolonZstd", CSVExportOptions{CSVDelimiterOption::semicolon, CSVCompressionFormat::zstd, std::nullopt, true},
            "(FORMAT CSV, DELIMITER ';', HEADER TRUE, COMPRESSION 'ZSTD')", "format='TEXTFILE', field_delimiter=';', write_compression='ZSTD'"},
        TextCase{"Json", JsonExportOptions{}, "(FORMAT JSON)", "format='JSON'"},
        TextCase{"ExcelNoHeader", ExcelExportOptions{false}, "(FORMAT XLSX, HEADER FALSE)", ""},
        TextCase{"Arrow", ArrowIPCExportOptions{}, "(FORMAT 'arrow')", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ExportFormatOptions, JsonKeepsFieldOrderAndTheTwoCharacterTab)
{
    const CSVExportOptions csv{CSVDelimiterOption::tab, CSVCompressionFormat::none, std::nullopt, true};
    // Inside the raw string the two backslashes are JSON's escape for one, so the stored delimiter
    // is a backslash followed by t, not a tab character. The third field is nullopt here and its
    // key is left out instead of being written as null.
    EXPECT_EQ(csv.toJson().dump(), R"({"delimiter":"\\t","compression":"none","useHeader":true})");
    EXPECT_EQ(CSVExportOptions::fromJson(csv.toJson()), csv);
    const ParquetExportOptions parquet{ParquetCompressionFormat::zstd, {"a"}};
    EXPECT_EQ(parquet.toJson().dump(), R"({"compression":"zstd","partitionKeys":["a"]})");
    EXPECT_EQ(ParquetExportOptions::fromJson(parquet.toJson()), parquet);
    EXPECT_EQ(ExcelExportOptions::fromJson(Json::parse(R"({"useHeader":false})")).useHeader, false);
    EXPECT_EQ(JsonExportOptions{}.toJson().dump(), "{}");
}

TEST(ExportFormatOptions, DecodingRefusesMissingKeysAndUnknownTexts)
{
    // Each input has one fault: useHeader is absent, "TAB" is no delimiter text, and "Snappy"
    // differs from a stored name by its capital letter. Stored names are therefore matched with
    // their letter case, unlike the SSL mode names further down.
    EXPECT_THROW(CSVExportOptions::fromJson(Json::parse(R"({"delimiter":",","compression":"none"})")), DecodingError);
    EXPECT_THROW(CSVExportOptions::fromJson(Json::parse(R"({"delimiter":"TAB","compression":"none","useHeader":true})")), DecodingError);
    EXPECT_THROW(ParquetExportOptions::fromJson(Json::parse(R"({"compression":"Snappy","partitionKeys":[]})")), DecodingError);
    // The stored text and the character sent to the engine differ for tab: a real tab is not
    // accepted as a raw value, while the two characters \t are.
    EXPECT_FALSE(csvDelimiterOptionFromRawValue("\t"));
    EXPECT_EQ(csvDelimiterOptionFromRawValue("\\t"), CSVDelimiterOption::tab);
}

TEST(ExportConfigurations, LocalPathIsThePlainPath)
{
    // The record needs a file system path, so the scheme goes and %20 is decoded to a space.
    const LocalExportConfig config(*FileUrl::fromString("file:///tmp/My%20Data.parquet"), ParquetExportOptions{});
    const cvorn::CAnyExportConfig record = config.toCAnyExportConfig();
    // as<>() gives a pointer that is null when the record holds another type. ASSERT ends the test
    // here, before the next line would dereference it.
    ASSERT_NE(record.as<cvorn::CLocalExportConfig>(), nullptr);
    EXPECT_EQ(record.as<cvorn::CLocalExportConfig>()->path, "/tmp/My Data.parquet");
    EXPECT_EQ(record.exportType(), cvorn::CExportType::local);
}

TEST(ExportConfigurations, RemoteRecordsCarryTheirFields)
{
    const AthenaExportConfig athena(123, "eu-west-1", "cat", "db", "t", "s3://b/p",
        CSVExportOptions{CSVDelimiterOption::pipe, CSVCompressionFormat::gzip, "k", false});
    const auto athenaRecord = athena.toCAnyExportConfig();
    ASSERT_NE(athenaRecord.as<cvorn::CAthenaExportConfig>(), nullptr);
    // The options keep their meaning inside a destination record: pipe, no header and gzip each
    // reach the copy text, and the text "k" does not.
    EXPECT_EQ(athenaRecord.as<cvorn::CAthenaExportConfig>()->format.copyOptions(),
        "(FORMAT CSV, DELIMITER '|', HEADER FALSE, COMPRESSION 'GZIP')");
    EXPECT_EQ(athenaRecord.exportType(), cvorn::CExportType::athena);
    // BigQuery does not take Excel options. The refusal is a VornError, so no record comes out
    // that could be passed on.
    EXPECT_THROW((void)BigQueryExportConfig("p", "d", "t", ExcelExportOptions{}).toCAnyExportConfig(), VornError);

    const auto postgres = PostgresExportConfig("h", 65535, "verify-full", "d", "s", "t").toCAnyExportConfig();
    // 65535 is the largest port number. It would turn into -1 if the port were narrowed to a
    // signed 16-bit integer on its way into the record.
    EXPECT_EQ(postgres.as<cvorn::CPostgresExportConfig>()->port, 65535);
    EXPECT_EQ(postgres.as<cvorn::CPostgresExportConfig>()->sslMode, cvorn::PostgresSslMode::verifyFull);
    // The one mapping of mode names: letter case does not matter, an unknown name is refused.
    EXPECT_EQ(PostgresExportConfig("h", 0, "Require", "d", "s", "t").toCAnyExportConfig().as<cvorn::CPostgresExportConfig>()->sslMode,
        cvorn::PostgresSslMode::require);
    // A mode that names no mode converts; the connection made with it fails.
    EXPECT_EQ(PostgresExportConfig("h", 0, "secure", "d", "s", "t").toCAnyExportConfig().as<cvorn::CPostgresExportConfig>()->sslMode,
        cvorn::PostgresSslMode::unknown);
    EXPECT_EQ(MotherDuckExportConfig("d", "s", "tbl").toCAnyExportConfig().as<cvorn::CMotherDuckExportConfig>()->table, "tbl");
    EXPECT_EQ(ClickHouseExportConfig("h", 9440, true, "d", "t").toCAnyExportConfig().exportType(), cvorn::CExportType::clickHouse);
    EXPECT_EQ(SnowflakeExportConfig("a", "d", "s", "t").toCAnyExportConfig().exportType(), cvorn::CExportType::snowflake);
}

// A destination that adds nothing to its base class, and so has no engine record to convert to.
class NoRecordDestination final : public DestinationExportConfig {};

TEST(ExportEngine, ADestinationWithoutARecordIsRefusedBeforeTheEngine)
{
    const PreviewEngine preview(EngineCacheFolders{"", ""});
    const ExportEngine exporter(preview);
    // The test does not create this file. The error expected below speaks of the destination, so
    // the destination has to be refused before a problem with the source could be reported.
    const auto frame = FlowDataFrame::make(Uuid::random(), "F", AnyFlowSource(LocalFlowSource(FileUrl("/tmp/x.csv"))));
    // A try block instead of EXPECT_THROW, because the message, code and domain of the error are
    // all compared. FAIL records the failure and leaves the test if nothing is thrown.
    try {
        exporter.exportFrame(*frame, NoRecordDestination{}, ExternalCredentials{});
        FAIL() << "no error";
    } catch (const VornError& error) {
        EXPECT_EQ(error.message(), "Unsupported export destination configuration.");
        EXPECT_TRUE(error.errorCode().empty());
        EXPECT_TRUE(error.domain().empty());
    }
}

// What a user reads when an export is refused: the engine's failures in the
// core's texts, naming the destination and the column.
TEST(ExportEngine, RefusalsReadAsTheirTexts)
{
    const vorn::testing::TempFolder folder;
    const PreviewEngine preview(EngineCacheFolders{"", ""});
    const ExportEngine exporter(preview);
    // Exports the query's rows to a local path and returns the description of the VornError this
    // throws. "no error" is returned when the export succeeds, so the comparison then fails with a
    // readable text. An exception of another type is not caught here and fails the test by itself.
    const auto failureOf = [&](const std::string& sql, const std::string& path, ExportFormatOptions format) -> std::string {
        const auto frame = vorn::testing::frameOver(UserProvidedQueryFlowSource(sql, {}, {}));
        try {
            exporter.exportFrame(*frame, LocalExportConfig(FileUrl(path), std::move(format)), ExternalCredentials{});
        } catch (const VornError& error) {
            return error.errorDescription();
        }
        return "no error";
    };

    std::filesystem::create_directories(folder.file("parts"));
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the export looks at the folder. One unrelated file is enough for a partitioned export
    // to be refused.
    std::ofstream(folder.file("parts/notes.txt")) << "mine";
    EXPECT_EQ(failureOf("SELECT 1 AS n, 2 AS k", folder.file("parts"), ParquetExportOptions{ParquetCompressionFormat::none, {"k"}}),
        folder.file("parts") + " already holds files. Export into an empty folder.");

    // One sentence that names the column and says what to do.
    EXPECT_EQ(failureOf("SELECT TIMETZ '12:00:00+02' AS t", folder.file("t.arrow"), ArrowIPCExportOptions{}),
        "The column \"t\" can't be exported to this format: an Arrow file cannot hold TIME WITH TIME ZONE values "
        "exactly; cast it to TIME or VARCHAR before exporting it.");
    // This is 2^128 - 1, the largest UHUGEINT. It has 39 digits, one more than the 38 named in the
    // message.
    EXPECT_EQ(failureOf("SELECT 340282366920938463463374607431768211455::UHUGEINT AS big", folder.file("big.parquet"),
                  ParquetExportOptions{ParquetCompressionFormat::none, {}}),
        "The column \"big\" holds an integer of more than 38 digits, which a Parquet file cannot hold: cast the column "
        "to VARCHAR before exporting it.");

    // The folder "gone" is never created. The export must report that instead of creating it.
    EXPECT_EQ(failureOf("SELECT 1 AS n", folder.file("gone/n.csv"), CSVExportOptions{}),
        "The file can't be written. The folder of \"" + folder.file("gone/n.csv") + "\" does not exist");
}

TEST(CSVDiscoveryStep, ReadsTheEngineRecordAsItsFieldsSay)
{
    cvorn::CCSVDiscoveryStep record;
    // Phase codes 7 and, further down, -1 both read as finalizing.
    record.phaseCode = 7;
    record.outcomeKind = 1;
    EXPECT_EQ(CSVDiscoveryStep::fromRecord(record).phase, CSVDiscoveryPhase::finalizing);
    // The outcome kind is already 1, but done has not been set. A result exists only once done is
    // set, so callers must check it before they dereference the result.
    EXPECT_FALSE(CSVDiscoveryStep::fromRecord(record).result) << "not done: no result";
    record.phaseCode = -1;
    record.done = 1;
    // Three names but two types. Columns are paired by position up to the shorter list, so "c" is
    // dropped and a/BIGINT and b/VARCHAR remain.
    record.columnNames = {"a", "b", "c"};
    record.columnTypes = {"BIGINT", "VARCHAR"};
    record.option.delimiter = ";";
    const CSVDiscoveryStep success = CSVDiscoveryStep::fromRecord(record);
    EXPECT_EQ(success.phase, CSVDiscoveryPhase::finalizing);
    const auto* found = std::get_if<CSVDiscoveryResult::Success>(&success.result->value);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->columns, (std::vector<DiscoveredColumn>{{"a", "BIGINT"}, {"b", "VARCHAR"}}));
    // Only the delimiter was filled in above, yet the option comes back marked as discovered. The
    // lenient mark stays off for kind 1 and is set for kind 2.
    EXPECT_TRUE(found->option.discovered);
    EXPECT_FALSE(found->option.lenient);
    EXPECT_EQ(found->option.delimiter, ";");
    record.outcomeKind = 2;
    const CSVDiscoveryStep lenient = CSVDiscoveryStep::fromRecord(record);
    EXPECT_TRUE(std::get<CSVDiscoveryResult::Lenient>(lenient.result->value).option.lenient);
    // Kinds 0, 3 and 9 all read as a failure. The record still holds the column names and types
    // from above, which must not turn it into a success.
    for (const int32_t kind : {0, 3, 9}) {
        record.outcomeKind = kind;
        record.errorCode = "error.csv.discovery_failed";
        record.attemptSummaries = {"one", "two"};
        const CSVDiscoveryStep failed = CSVDiscoveryStep::fromRecord(record);
        const auto* failure = std::get_if<CSVDiscoveryResult::Failure>(&failed.result->value);
        ASSERT_NE(failure, nullptr) << kind;
        EXPECT_EQ(failure->errorCode, "error.csv.discovery_failed");
        EXPECT_EQ(failure->attemptSummaries.size(), 2u);
    }
    // The error code and summaries left by the loop are still in the record. The kind alone
    // decides that this is a cancellation.
    record.outcomeKind = 4;
    EXPECT_TRUE(std::holds_alternative<CSVDiscoveryResult::Cancelled>(CSVDiscoveryStep::fromRecord(record).result->value));
}

TEST(CSVDiscoverySession, FinishEndsTheRunOnce)
{
    auto engine = std::make_shared<CSVDiscoveryEngine>();
    // Nothing exists at this path, so the run is expected to end in a failure, reported as a
    // result of a step and not as an exception.
    auto session = engine->makeDiscoverySession(FileUrl("/no/such/file.csv"));
    CSVDiscoveryStep step = session->step();
    while (!step.done)
        step = session->step();
    EXPECT_TRUE(std::holds_alternative<CSVDiscoveryResult::Failure>(step.result->value));
    session->finish();
    // Ending a run that has already ended must be accepted: an exception here would fail the test.
    session->finish();
    // The engine no longer knows the run.
    const CSVDiscoveryStep after = session->step();
    // A step after the end still reports done, with an error result, so a loop like the one above
    // also stops on a finished session.
    EXPECT_TRUE(after.done);
    EXPECT_EQ(std::get<CSVDiscoveryResult::Failure>(after.result->value).errorCode, "error.internal.failed");
}

} // namespace
