// Diagnostics of query texts for the SQL editors: the engine's findings in
// the editors' UTF-16 units, the conversion of the engine's codes and
// severities, and an engine failure reported as a failure.

#include "VornCore/Errors/VornError.h"
#include "VornCore/Language/EditorDiagnostics.h"

#include "CoreTestSupport.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::errorOf;

namespace {

// Used both as the key in `frames()` and inside the query texts; the two have to match for
// `frame_reference` to find the schema.
const std::string people = "A0000000-0000-4000-8000-00000000000A";

// The schema has just `id` and `name`. The tests rely on that: `name` resolves without a finding,
// while `zz` is unknown and produces one.
std::map<std::string, Schema> frames()
{
    return {{people, Schema(std::vector<SchemaItem>{SchemaItem("id", CastableType::Integer(), "INTEGER"),
                         SchemaItem("name", CastableType::String(), "VARCHAR")})}};
}

// Takes severity and code as plain integers so that tests can pass values outside the known cases,
// such as severity 9 or code -1.
cvorn::CEditorDiagnostic finding(int32_t start, int32_t end, int32_t severity, int32_t code, std::string message = "m")
{
    return {{start, end}, static_cast<cvorn::CDiagnosticSeverity>(severity), static_cast<cvorn::CDiagnosticCode>(code), std::move(message)};
}

// Runs the conversion alone, without the engine. The default query has eight characters, so the
// small ranges used by the tests lie within it.
std::vector<EditorDiagnostic> converted(std::vector<cvorn::CEditorDiagnostic> findings, const std::string& query = "SELECT 1")
{
    return VornEditorDiagnostics::converting(cvorn::CDiagnosticsResult(std::move(findings)), query);
}

} // namespace

TEST(EditorDiagnostics, FindingsOfTheEngineInUtf16Units)
{
    // The text before `zz` separates the units: "é" is two bytes but one UTF-16 unit, the emoji
    // four bytes but two units. So `zz` starts at byte 17 of the UTF-8 text and at unit 14.
    const std::string query = "SELECT 'é🙂', zz FROM frame_reference('" + people + "')";
    const auto diagnostics = VornEditorDiagnostics::fetchDiagnostics(query, frames());
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].range().lower, 14); // "SELECT 'é🙂', ": the emoji is two units
    EXPECT_EQ(diagnostics[0].range().upper, 16);
    EXPECT_EQ(diagnostics[0].severity(), DiagnosticSeverity::error);
    EXPECT_NE(diagnostics[0].message().find("zz"), std::string::npos);

    // The range 0 to 6 covers just the word INSERT, not the whole statement.
    const auto insert = VornEditorDiagnostics::fetchDiagnostics("INSERT INTO t VALUES (1)", {});
    ASSERT_EQ(insert.size(), 1u);
    EXPECT_EQ(insert[0].diagnosticCode(), DiagnosticCode::insertStatementNotAllowedError);
    EXPECT_EQ(insert[0].range().lower, 0);
    EXPECT_EQ(insert[0].range().upper, 6);
    EXPECT_TRUE(containsError(insert));

    const auto two = VornEditorDiagnostics::fetchDiagnostics("SELECT 1; SELECT 2", {});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].diagnosticCode(), DiagnosticCode::tooManyStatementsError);

    // The counterpart to the first query: a known column of the same frame gives no findings at
    // all.
    EXPECT_TRUE(VornEditorDiagnostics::fetchDiagnostics("SELECT name FROM frame_reference('" + people + "')", frames()).empty());
}

TEST(EditorDiagnostics, EngineCodesAndSeveritiesBecomeTheirCases)
{
    // Codes 35 and -1 have no case of their own and become `none`, but their findings are kept.
    // Severities 1 to 4 become error, warning, info and hint in that order.
    const auto diagnostics = converted({finding(0, 1, 1, 35), finding(0, 1, 2, -1), finding(0, 1, 3, 34), finding(2, 2, 4, 1),
        finding(0, 1, 1, 0)});
    ASSERT_EQ(diagnostics.size(), 5u);
    EXPECT_EQ(diagnostics[0].diagnosticCode(), DiagnosticCode::none);
    EXPECT_EQ(diagnostics[1].diagnosticCode(), DiagnosticCode::none);
    EXPECT_EQ(diagnostics[2].diagnosticCode(), DiagnosticCode::preparedStatementParametersNotAllowedError);
    EXPECT_EQ(diagnostics[3].diagnosticCode(), DiagnosticCode::syntaxError);
    const std::vector<DiagnosticSeverity> severities = {diagnostics[0].severity(), diagnostics[1].severity(),
        diagnostics[2].severity(), diagnostics[3].severity()};
    EXPECT_EQ(severities, (std::vector<DiagnosticSeverity>{DiagnosticSeverity::error, DiagnosticSeverity::warning,
                              DiagnosticSeverity::info, DiagnosticSeverity::hint}));
    // An empty range is valid and stays as it is; only its ends being reversed makes a finding
    // disappear, as the next test shows.
    EXPECT_EQ(diagnostics[3].range().lower, 2);
    EXPECT_EQ(diagnostics[3].range().upper, 2);

    EXPECT_TRUE(converted({}).empty());
    EXPECT_FALSE(containsError(converted({})));
    // Warnings and hints alone don't count as errors; in the next line one error is enough, even
    // behind an info.
    EXPECT_FALSE(containsError(converted({finding(0, 1, 2, 0), finding(0, 1, 4, 0)})));
    EXPECT_TRUE(containsError(converted({finding(0, 1, 3, 0), finding(0, 1, 1, 0)})));
}

TEST(EditorDiagnostics, FindingsWithoutAValueHereAreLeftOutAndMessagesDecoded)
{
    // Three findings are dropped: a range that ends before it starts (5 to 2), severity 0 and
    // severity 9. In the fourth, the byte FF is not valid UTF-8 and becomes U+FFFD, the bytes EF
    // BF BD. The blank after `\xFF` also ends the escape, since the "b" of "byte" would be read as
    // another hex digit.
    const auto diagnostics = converted({finding(5, 2, 1, 1), finding(0, 1, 0, 1), finding(0, 1, 9, 1), finding(0, 1, 1, 1, "bad \xFF byte")});
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].message(), "bad \xEF\xBF\xBD byte");
}

TEST(EditorDiagnostics, AnEngineFailureIsThrownNotReportedAsNoFindings)
{
    // Not derived from `std::exception`, so it has no `what()` to take a message from and the
    // fixed text is expected instead.
    struct NotAStandardException {};
    const std::vector<std::pair<std::exception_ptr, std::string>> failures = {
        {std::make_exception_ptr(NotAStandardException {}), "Unknown exception"},
        {std::make_exception_ptr(std::runtime_error("the database is gone")), "the database is gone"},
        {std::make_exception_ptr(cvorn::EngineFailure(cvorn::errorcode::internalError, "no reader")), "no reader"},
    };
    for (const auto& [failure, message] : failures) {
        ::testing::internal::CaptureStdout();
        const VornError error = errorOf<VornError>([&] { (void)VornEditorDiagnostics::converting(cvorn::CDiagnosticsResult(failure), "x"); });
        // Fetching the output also ends the capture, which must happen in each pass before the
        // next one starts a new capture.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing on standard output";
        EXPECT_EQ(error.message(), message);
    }
}

TEST(EditorDiagnostics, SeveritiesConvertToAndFromTheirRawText)
{
    for (const auto& [severity, text] : std::vector<std::pair<DiagnosticSeverity, std::string>>{{DiagnosticSeverity::error, "error"},
             {DiagnosticSeverity::warning, "warning"}, {DiagnosticSeverity::info, "info"}, {DiagnosticSeverity::hint, "hint"}}) {
        EXPECT_EQ(toJson(severity), text);
        EXPECT_EQ(diagnosticSeverityFromJson(text), severity);
    }
    // The raw text is case-sensitive. An unknown text gives `nullopt` here, whereas the JSON
    // function throws.
    EXPECT_EQ(diagnosticSeverityFromRawValue("Error"), std::nullopt);
    EXPECT_EQ(errorOf<DecodingError>([] { (void)diagnosticSeverityFromJson("fatal"); }).kind(), DecodingError::Kind::dataCorrupted);
}
