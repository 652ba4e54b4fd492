#pragma once
// The engine's reading of user SQL and column expressions for the editors
// and the frame model: what a text refers to, whether it is valid, what the
// user is typing at the cursor — answered without running anything.
//
// Static and stateless; safe on any thread. These operations have no failure
// channel: a text that cannot be made sense of yields whatever they can find
// in it (see each operation for what a failure of DuckDB itself gives).
//
// Positions are byte offsets into the UTF-8 text, here and in every result.
// The core turns them into the UTF-16 code units the editors count
// (VornCore/Language/TextOffsets.h), in that one place.

#include "CVornCore/Records/CFrameReferenceLocation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// The columns an expression is read against, in order: (name, type text),
// the type text being DuckDB's SQL spelling ("INTEGER", "DECIMAL(18,3)",
// "VARCHAR[]", CCastableType::ToString).
using TableSchema = std::vector<std::pair<std::string, std::string>>;

struct CExpressionError {
    uint64_t position = 0; // byte offset into the expression
    std::string message;   // DuckDB's or the gate's text
};

struct CExpressionValidation {
    bool isValid = false;
    std::optional<CExpressionError> error; // present exactly when not valid
};

// What the user is typing at a cursor of an expression.
struct CValueContext {
    bool isInValuePosition = false; // a literal value of a column is expected there
    std::string targetColumn;       // the column compared with; empty when not a column of the schema
    std::string partialValue;       // the value typed so far (a string's text without its quote)
    std::string expectedTypeName;   // the type text of targetColumn; empty without one
    // The construct: 0 none (also < <= > >=), 1 =, 2 != or <>, 3 IN (…),
    // 4 NOT IN (…), 5 BETWEEN … AND …, 6 IS, 7 IS NOT, 8 CASE column WHEN,
    // 9 LIKE or ILIKE, 10 NOT LIKE or NOT ILIKE.
    int32_t operatorCode = 0;
};

class VornExpressionParser {
public:
    VornExpressionParser() = delete;

    // Every frame_reference('<frame id>') of `query` (also with the optional
    // second argument, the frame's display name: frame_reference('<id>',
    // '<name>')), in text order, duplicates kept: the id as written (the
    // string's value, its bytes as they stand) and the byte offset of the
    // word frame_reference. The query is read with the same lexical rules the
    // compiler uses, so a reference inside a string or a comment is none.
    // Where the text holds an unterminated string, quoted name or comment,
    // the references before it are reported.
    [[nodiscard]] static std::vector<CFrameReferenceLocation> ReferencedFrameIdsInQuery(std::string_view query);

    // Whether `expression` runs as a custom column over `schema`: the same
    // rules as the compiler (an expression that is exactly a column's name
    // reads that column; otherwise it must stay one expression), then
    // DuckDB's parser and binder over the schema's columns, aggregates taking
    // every row as in a custom column. The error's position is where DuckDB
    // or the gate places the problem, within the expression (a problem at its
    // end is at its length). When DuckDB itself cannot be asked, the result
    // is invalid with that failure's message at position 0.
    [[nodiscard]] static CExpressionValidation ValidateExpression(std::string_view expression, const TableSchema& schema);

    // The value context at byte offset `cursor` of `expression` (a cursor
    // past the end stands at the end), from the tokens before the cursor.
    [[nodiscard]] static CValueContext AnalyzeValueContext(
        std::string_view expression, uint64_t cursor, const TableSchema& schema);

    // Whether the expression calls an aggregate function outside a window and
    // outside a subquery (the text need not be complete). False when DuckDB
    // cannot be asked which functions aggregate.
    [[nodiscard]] static bool ColumnExpressionContainsAggregate(std::string_view expression);

    // The columns the expression reads, in text order, repeats kept: DuckDB's
    // parse tree's column references (the first part of a dotted name, which
    // may reach into a struct), leaving out lambda parameters and what a
    // subquery reads. Empty when the expression does not parse, or DuckDB
    // cannot be asked.
    [[nodiscard]] static std::vector<std::string> ReferencedColumnsInColumnExpression(std::string_view expression);

    // The expression with every reference to the column `oldName` (as the
    // references above find them; names compared without ASCII case, as
    // DuckDB binds them) written as a reference to `newName`: a quoted
    // identifier, its quotes doubled, so any name reads as that column.
    // Lambda parameters, subqueries, string literals and comments are left
    // alone. None when the expression does not parse (or DuckDB cannot be
    // asked); the text unchanged when it reads no such column.
    [[nodiscard]] static std::optional<std::string> ReplacingColumnReference(
        std::string_view expression, std::string_view oldName, std::string_view newName);
};

} // namespace cvorn
