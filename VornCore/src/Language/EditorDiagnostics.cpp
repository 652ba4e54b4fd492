/*
 * Runs the engine's checks over a query and turns its findings into diagnostics an editor can
 * place in its text. fetchDiagnostics asks the engine, and converting either throws the engine's
 * failure as a VornError or maps each finding: severity and code to the core's enums, byte offsets
 * to UTF-16 offsets, and the message to valid UTF-8. The severity also has a text form for JSON,
 * with rawValue as the one source of the names.
 */
#include "VornCore/Language/EditorDiagnostics.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Language/TextOffsets.h"

#include "Support/Utf8.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// Switches on the number rather than the enum, so a value the engine may add later reaches the
// default. The empty result tells converting to leave that finding out.
std::optional<DiagnosticSeverity> severityOf(cvorn::CDiagnosticSeverity severity)
{
    switch (static_cast<int32_t>(severity)) {
    case 1: return DiagnosticSeverity::error;
    case 2: return DiagnosticSeverity::warning;
    case 3: return DiagnosticSeverity::info;
    case 4: return DiagnosticSeverity::hint;
    default: return std::nullopt;
    }
}

// The failure as the core's error: a standard exception's description, or
// "Unknown exception".
VornError failureOf(const std::exception_ptr& failure)
{
    // An exception_ptr can only be inspected by throwing it again, so it must hold an exception.
    // EngineFailure is tried first because it carries a complete error, where std::exception
    // offers only its text.
    try {
        std::rethrow_exception(failure);
    } catch (const cvorn::EngineFailure& engineFailure) {
        return VornError(engineFailure.error());
    } catch (const std::exception& exception) {
        return VornError(detail::validUtf8(exception.what()));
    } catch (...) {
        return VornError("Unknown exception");
    }
}

} // namespace

std::string_view rawValue(DiagnosticSeverity severity) noexcept
{
    switch (severity) {
    case DiagnosticSeverity::error: return "error";
    case DiagnosticSeverity::warning: return "warning";
    case DiagnosticSeverity::info: return "info";
    case DiagnosticSeverity::hint: return "hint";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "error";
}

// Searches through rawValue, so the two directions cannot disagree. The match is exact: "error" is
// found, "Error" is not. A new severity must be added to this list too.
std::optional<DiagnosticSeverity> diagnosticSeverityFromRawValue(std::string_view text) noexcept
{
    for (const DiagnosticSeverity severity :
        {DiagnosticSeverity::error, DiagnosticSeverity::warning, DiagnosticSeverity::info, DiagnosticSeverity::hint}) {
        if (rawValue(severity) == text)
            return severity;
    }
    return std::nullopt;
}

Json toJson(DiagnosticSeverity severity) { return std::string(rawValue(severity)); }

DiagnosticSeverity diagnosticSeverityFromJson(const Json& value)
{
    const std::string text = json::asString(value, "DiagnosticSeverity");
    if (const auto severity = diagnosticSeverityFromRawValue(text))
        return *severity;
    // Unknown text is an error here, while the raw-value lookup reports it as an empty optional.
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Cannot initialize DiagnosticSeverity from invalid String value " + text);
}

DiagnosticCode diagnosticCodeFromEngineCode(int32_t code) noexcept
{
    // The named enumerator serves as the highest known code. If a higher one is added to the enum,
    // this bound has to move, or the new code comes back as none.
    if (code < 0 || code > static_cast<int32_t>(DiagnosticCode::preparedStatementParametersNotAllowedError))
        return DiagnosticCode::none;
    return static_cast<DiagnosticCode>(code);
}

EditorDiagnostic::EditorDiagnostic(DiagnosticRange range, DiagnosticSeverity severity, DiagnosticCode diagnosticCode, std::string message)
    : m_range(range)
    , m_severity(severity)
    , m_diagnosticCode(diagnosticCode)
    , m_message(std::move(message))
{
}

// False for an empty list and for one that holds only warnings, infos or hints.
bool containsError(const std::vector<EditorDiagnostic>& diagnostics)
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
        [](const EditorDiagnostic& diagnostic) { return diagnostic.severity() == DiagnosticSeverity::error; });
}

// The query must be the exact text the engine was given, because the offsets are counted in it.
std::vector<EditorDiagnostic> VornEditorDiagnostics::converting(const cvorn::CDiagnosticsResult& result, const std::string& query)
{
    if (!result.hasValue()) {
        // The caller shows the failure where the findings would have been;
        // the core writes nothing to standard output.
        throw failureOf(result.exception());
    }
    std::vector<EditorDiagnostic> diagnostics;
    for (const cvorn::CEditorDiagnostic& finding : result.value()) {
        const auto severity = severityOf(finding.severity);
        // Together the two range tests also rule out a negative end, so the casts to size_t below
        // cannot wrap. A range of -1 to 4 is dropped; 3 to 3 is kept as an empty range.
        if (!severity || finding.range.end_offset < finding.range.start_offset || finding.range.start_offset < 0)
            continue;
        // The engine counts bytes, the editor UTF-16 units. In "é = x" the x spans bytes 5 to 6,
        // and as é takes two bytes but one unit, the range becomes 4 to 5.
        const DiagnosticRange range {utf16Offset(query, static_cast<size_t>(finding.range.start_offset)),
            utf16Offset(query, static_cast<size_t>(finding.range.end_offset))};
        diagnostics.emplace_back(range, *severity, diagnosticCodeFromEngineCode(static_cast<int32_t>(finding.diagnostic_code)),
            detail::validUtf8(finding.message));
    }
    return diagnostics;
}

std::vector<EditorDiagnostic> VornEditorDiagnostics::fetchDiagnostics(
    const std::string& query, const std::map<std::string, Schema>& frameSchemaMap)
{
    const cvorn::VornDiagnoser diagnoser(query);
    return converting(diagnoser.GetDiagnosticsForVornQuery(toCSchemaMap(frameSchemaMap)), query);
}

} // namespace vorn
