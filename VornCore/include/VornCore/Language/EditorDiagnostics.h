#pragma once
// Diagnostics of a query text for the SQL editors: the engine's diagnoser
// (CVornCore's VornDiagnoser) checks whether the text parses, holds exactly
// one statement and whether that statement is a query the application may
// run, and its findings come back as EditorDiagnostic values.
//
// Ranges count UTF-16 code units of the query text, as the editors do (the
// engine's byte offsets are converted in TextOffsets.h).
//
// fetchDiagnostics runs synchronously on the caller's thread and shares
// nothing between calls.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Preview/Schema.h"

#include "CVornCore/Language/VornDiagnoser.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// JSON: its raw text.
enum class DiagnosticSeverity {
    error,   // "error", engine value 1
    warning, // "warning", 2
    info,    // "info", 3
    hint,    // "hint", 4
};

[[nodiscard]] std::string_view rawValue(DiagnosticSeverity severity) noexcept;
[[nodiscard]] std::optional<DiagnosticSeverity> diagnosticSeverityFromRawValue(std::string_view text) noexcept;
[[nodiscard]] Json toJson(DiagnosticSeverity severity);
// A text other than the four raw values is a dataCorrupted DecodingError.
[[nodiscard]] DiagnosticSeverity diagnosticSeverityFromJson(const Json& value);

// What a finding is about; the raw value is the case's position, as the
// engine numbers its codes. 4 … 31 name the SQL engine's statement kinds
// other than a query.
enum class DiagnosticCode : int32_t {
    none = 0, // also every engine code outside 0 … 34
    syntaxError = 1,
    noStatementsError = 2,
    tooManyStatementsError = 3,
    insertStatementNotAllowedError = 4,
    updateStatementNotAllowedError = 5,
    createStatementNotAllowedError = 6,
    deleteStatementNotAllowedError = 7,
    prepareStatementNotAllowedError = 8,
    executeStatementNotAllowedError = 9,
    alterStatementNotAllowedError = 10,
    transactionStatementNotAllowedError = 11,
    copyStatementNotAllowedError = 12,
    analyzeStatementNotAllowedError = 13,
    variableSetStatementNotAllowedError = 14,
    createFuncStatementNotAllowedError = 15,
    explainStatementNotAllowedError = 16,
    dropStatementNotAllowedError = 17,
    exportStatementNotAllowedError = 18,
    pragmaStatementNotAllowedError = 19,
    vacuumStatementNotAllowedError = 20,
    callStatementNotAllowedError = 21,
    setStatementNotAllowedError = 22,
    loadStatementNotAllowedError = 23,
    relationStatementNotAllowedError = 24,
    extensionStatementNotAllowedError = 25,
    logicalPlanStatementNotAllowedError = 26,
    attachStatementNotAllowedError = 27,
    detachStatementNotAllowedError = 28,
    multiStatementNotAllowedError = 29,
    copyDatabaseStatementNotAllowedError = 30,
    updateExtensionsStatementNotAllowedError = 31,
    recursiveCTEsNotAllowedError = 32,
    functionNameInvalidError = 33,
    preparedStatementParametersNotAllowedError = 34,
};

// The case of an engine code; none outside 0 … 34 (negative codes included).
[[nodiscard]] DiagnosticCode diagnosticCodeFromEngineCode(int32_t code) noexcept;

// A closed range of positions: lower <= upper.
struct DiagnosticRange {
    int64_t lower = 0;
    int64_t upper = 0;
};

// One finding; its fields are set once and never change.
class EditorDiagnostic {
public:
    EditorDiagnostic(DiagnosticRange range, DiagnosticSeverity severity, DiagnosticCode diagnosticCode, std::string message);

    // The finding's start as lower bound and its end as upper bound, in
    // UTF-16 code units of the query text.
    [[nodiscard]] const DiagnosticRange& range() const noexcept { return m_range; }
    [[nodiscard]] DiagnosticSeverity severity() const noexcept { return m_severity; }
    [[nodiscard]] DiagnosticCode diagnosticCode() const noexcept { return m_diagnosticCode; }
    // The engine's message, shown to the user unchanged.
    [[nodiscard]] const std::string& message() const noexcept { return m_message; }

private:
    DiagnosticRange m_range;
    DiagnosticSeverity m_severity;
    DiagnosticCode m_diagnosticCode;
    std::string m_message;
};

// Whether at least one finding is an error; false for an empty list.
[[nodiscard]] bool containsError(const std::vector<EditorDiagnostic>& diagnostics);

class VornEditorDiagnostics {
public:
    VornEditorDiagnostics() = delete;

    // The findings about `query`, in the engine's order; empty when there
    // are none. `frameSchemaMap`: frame id (the UUID's text) to the schema of
    // each frame of the document whose schema is known; frames the query
    // reads are checked against them.
    //
    // When the engine cannot check the text, the failure is thrown as
    // VornError (its description, "Unknown exception" for one that is not a
    // standard exception): a check that did not happen is not reported as a
    // query without findings.
    [[nodiscard]] static std::vector<EditorDiagnostic> fetchDiagnostics(
        const std::string& query, const std::map<std::string, Schema>& frameSchemaMap);

    // The conversion fetchDiagnostics applies to the engine's answer about
    // `query`: ranges to UTF-16 units, severities and codes to their cases,
    // messages decoded as UTF-8 (U+FFFD for an invalid sequence). A finding
    // whose end lies before its start or whose severity is outside 1 … 4 has
    // no value here and is left out. Throws as fetchDiagnostics does.
    [[nodiscard]] static std::vector<EditorDiagnostic> converting(const cvorn::CDiagnosticsResult& result, const std::string& query);
};

} // namespace vorn
