/*
 * Settles when two column names count as one, ASCII case ignored, and builds the lookups,
 * duplicate checks and fresh names on that single comparison. The hash folds case the same way, so
 * hashed and linear lookups agree. Names that break a rule end in an EngineFailure carrying an
 * error code, while findColumn reports a miss by returning nothing.
 */
#include "CompileSupport.h"

#include "Support/AsciiCase.h"

#include <unordered_set>

namespace cvorn::sqlcompile {

bool sameColumnName(std::string_view a, std::string_view b) noexcept
{
    return ascii::equalIgnoringCase(a, b);
}

// Names equal under sameColumnName must hash alike, or a hashed lookup would miss them; a change
// to the folding there has to be made here too.
size_t ColumnNameHash::operator()(std::string_view name) const noexcept
{
    // FNV-1a over the folded bytes.
    size_t hash = 1469598103934665603ull;
    for (const char c : name) {
        // The cast keeps a byte above 127 from being sign-extended into the high bits of the hash.
        hash ^= static_cast<unsigned char>(ascii::lower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// The exact pass comes first so that among "A" and "a" the name "a" finds the second. With "Ab"
// and "aB", "ab" matches both only by folding and yields nothing.
std::optional<size_t> findColumn(const std::vector<std::string>& columns, std::string_view name)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name)
            return i;
    }
    std::optional<size_t> found;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (sameColumnName(columns[i], name)) {
            if (found)
                return std::nullopt; // ambiguous
            found = i;
        }
    }
    return found;
}

// An ambiguous name is reported as not found too. The result refers into `columns`, which must
// outlive it.
const std::string& requireColumn(const std::vector<std::string>& columns, std::string_view name)
{
    const auto index = findColumn(columns, name);
    if (!index)
        throw EngineFailure(errorcode::queryColumnNotFound, "There is no column named \"" + std::string(name) + "\"",
            {{"column", std::string(name)}});
    return columns[*index];
}

void requireDistinctColumns(const std::vector<std::string>& columns)
{
    // Checked at every step of a frame, whose columns can number in the
    // hundreds: one pass over them, and the pairwise search below only to
    // name the duplicate as it always has.
    std::unordered_set<std::string_view, ColumnNameHash, ColumnNameEqual> seen;
    seen.reserve(columns.size());
    bool duplicate = false;
    for (const std::string& column : columns) {
        if (!seen.insert(column).second) {
            duplicate = true;
            break;
        }
    }
    if (!duplicate)
        return;
    // The pair reported is the first by its earlier member: for a, b, B, A the set stops at "B",
    // but the error names "A".
    for (size_t i = 0; i < columns.size(); ++i) {
        for (size_t j = i + 1; j < columns.size(); ++j) {
            if (sameColumnName(columns[i], columns[j]))
                throw EngineFailure(errorcode::queryDuplicateColumn,
                    "The result would have two columns named \"" + columns[j] + "\"", {{"column", columns[j]}});
        }
    }
}

void requireNewName(const std::vector<std::string>& columns, std::string_view name, std::string_view except)
{
    for (const auto& column : columns) {
        // `except` is compared exactly, so renaming "a" to "A" passes when "a" is the exception.
        if (column != except && sameColumnName(column, name))
            throw EngineFailure(errorcode::queryDuplicateColumn,
                "The frame already has a column named \"" + column + "\"", {{"column", std::string(name)}});
    }
}

void requireNonEmptyName(std::string_view name, std::string_view what)
{
    if (name.empty())
        invalidStep(std::string(what) + " needs a name");
}

std::string freshName(std::string_view base, const std::vector<std::string>& taken)
{
    const auto isTaken = [&](std::string_view candidate) {
        for (const auto& name : taken) {
            if (sameColumnName(name, candidate))
                return true;
        }
        return false;
    };
    std::string candidate(base);
    // With "x" and "X_1" taken, base "x" gives "x_2".
    for (int n = 1; isTaken(candidate); ++n)
        candidate = std::string(base) + "_" + std::to_string(n);
    return candidate;
}

std::string quotedList(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names) {
        if (!out.empty())
            out += ", ";
        out += quoteIdentifier(name);
    }
    return out;
}

void invalidStep(std::string message) { throw EngineFailure(errorcode::queryInvalidStep, std::move(message)); }

bool operandBefore(const SqlScan& scan, std::string_view text, size_t index,
    const std::function<bool(std::string_view)>& wordIsOperand)
{
    if (index == 0)
        return false;
    const SqlToken& before = scan.tokens[index - 1];
    const std::string_view token = before.text(text);
    switch (before.kind) {
    case SqlTokenKind::number:
    case SqlTokenKind::string:
    case SqlTokenKind::parameter:
    case SqlTokenKind::quotedIdentifier: return true;
    case SqlTokenKind::symbol: return token == ")" || token == "]";
    // The tokenizer kind can't tell a column from a keyword, so the caller decides.
    case SqlTokenKind::word: return wordIsOperand(token);
    }
    return false;
}

} // namespace cvorn::sqlcompile
