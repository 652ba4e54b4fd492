#pragma once
// The engine's record of one finding about a query text, as the diagnoser
// hands it to the core.

#include <cstdint>
#include <string>

namespace cvorn {

enum class CDiagnosticSeverity : int32_t {
    error = 1,
    warning = 2,
    info = 3,
    hint = 4,
};

// What a finding is about. 4 … 31 are DuckDB's statement kinds other than a
// query, in DuckDB's order (its statement type + 2).
enum class CDiagnosticCode : int32_t {
    none = 0,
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

// Byte offsets into the query's UTF-8 text: [start_offset, end_offset], the
// end at or after the start (equal for a point, such as the end of input).
struct CEditorRange {
    int32_t start_offset = 0;
    int32_t end_offset = 0;
};

struct CEditorDiagnostic {
    CEditorRange range;
    CDiagnosticSeverity severity = CDiagnosticSeverity::error;
    CDiagnosticCode diagnostic_code = CDiagnosticCode::none;
    std::string message; // UTF-8, shown to the user as it stands
};

} // namespace cvorn
