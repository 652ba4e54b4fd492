#pragma once
// The engine's check of a user's query text before it runs: whether it
// parses, holds exactly one statement, and whether that statement is a query
// the application may run — positioned findings for the query editors.
//
// What it finds, each an error:
// - the text does not parse (DuckDB's parser, at its position);
// - no statement, or more than one (counted with the engine's tokenizer, as
//   the query runner counts them);
// - a statement that is not a query (INSERT, CREATE, PRAGMA, …, by its
//   leading keywords as DuckDB's grammar reads them), or one the runner
//   refuses to start (DESCRIBE, SHOW, …);
// - WITH RECURSIVE, parameter placeholders, names of functions DuckDB does
//   not have, a malformed frame_reference;
// - what DuckDB's binder reports (a missing column, a function called with
//   the wrong types) when every frame the query reads is given with its
//   schema: the query is bound against those frames' columns, never run.
//
// Positions are byte offsets into the UTF-8 query text. Each diagnoser is
// used on one thread at a time; different diagnosers do not share state.

#include "CVornCore/Language/CEditorDiagnostic.h"
#include "CVornCore/Preview/CSchema.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace cvorn {

// The findings, or the failure that kept the engine from checking. A
// failure is never reported as findings (nor as none).
class CDiagnosticsResult {
public:
    explicit CDiagnosticsResult(std::vector<CEditorDiagnostic> diagnostics)
        : m_state(std::move(diagnostics))
    {
    }
    explicit CDiagnosticsResult(std::exception_ptr failure)
        : m_state(std::move(failure))
    {
    }

    [[nodiscard]] bool hasValue() const noexcept { return m_state.index() == 0; }
    // The findings; empty for a failure.
    [[nodiscard]] const std::vector<CEditorDiagnostic>& value() const
    {
        static const std::vector<CEditorDiagnostic> none;
        return hasValue() ? std::get<0>(m_state) : none;
    }
    // The failure; null when the check ran.
    [[nodiscard]] std::exception_ptr exception() const { return hasValue() ? nullptr : std::get<1>(m_state); }

private:
    std::variant<std::vector<CEditorDiagnostic>, std::exception_ptr> m_state;
};

class VornDiagnoser {
public:
    explicit VornDiagnoser(std::string query);

    // `frameSchemas`: the schema of each frame of the document whose schema
    // is known, by frame id. Frames the query reads that are missing here
    // are not bound (no finding is made up about them).
    [[nodiscard]] CDiagnosticsResult GetDiagnosticsForVornQuery(std::unordered_map<std::string, CSchema> frameSchemas) const;

private:
    std::string m_query;
};

} // namespace cvorn
