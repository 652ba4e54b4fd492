#pragma once
// Narrowing and ranking completion candidates against the word being typed.
//
// Fuzzy matching (keywords, functions, variables, types, columns, frames):
// every character of the query must appear in the candidate in order; each
// hit of a run of consecutive hits weighs twice the one before plus one (1,
// 3, 7, 15…), so one long run beats several short ones. The scan is greedy
// and never backtracks. Survivors are ordered by weight, then by a chain of
// tie-breaks (compareFuzzyResults).
//
// Prefix search (a column's values): exact prefix 1000, prefix ignoring case
// 500, substring 100; at most `limit` results.
//
// A "character" here is an extended grapheme cluster: every count, offset
// and matched range counts those, not UTF-16 units. Lower-casing is Unicode's
// default (locale-independent) mapping; texts are compared under canonical
// equivalence; text order is by Unicode scalar values (capitals first).
// The matched text of a candidate is CompletionItem::searchText().
//
// Pure functions of their arguments; nothing is cached between keystrokes.

#include "VornEditor/Completion/CompletionItem.h"
#include "VornEditor/TextRange.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vorn::editor {

struct FuzzySearchCharacter {
    QString content;           // the character as written
    QString normalizedContent; // lower-cased; " " for a separator

    friend bool operator==(const FuzzySearchCharacter&, const FuzzySearchCharacter&) = default;
};

struct FuzzySearchMatchResult {
    // 0 means no match. Saturates at the largest 64-bit value instead of
    // overflowing: a run of 63 or more hits weighs that much.
    int64_t weight = 0;
    // Runs of matched characters, ascending and non-overlapping.
    std::vector<TextRange> matchedParts;

    friend bool operator==(const FuzzySearchMatchResult&, const FuzzySearchMatchResult&) = default;
};

// A candidate's text as characters, the separators " ", "_" and "-" folded:
// a run of separators becomes one element (normalised to " "), a trailing
// one is dropped, a leading one kept.
struct FuzzySearchString {
    std::vector<FuzzySearchCharacter> characters;

    [[nodiscard]] static FuzzySearchString tokenizing(const QString& text);

    // Matches the lower-cased query against the characters, trying each
    // character as written before its normalised form (so a space in the
    // query matches any separator). A failed match has weight 0 and no parts.
    [[nodiscard]] FuzzySearchMatchResult fuzzyMatch(const QString& query) const;

    friend bool operator==(const FuzzySearchString&, const FuzzySearchString&) = default;
};

// Where each character of FuzzySearchString::tokenizing(text) lies in `text`,
// in UTF-16 units (a folded run of separators: the whole run), so matched
// parts can be shown on the text itself.
[[nodiscard]] std::vector<TextRange> fuzzyCharacterRanges(const QString& text);

struct ScoredCompletion {
    FuzzySearchMatchResult result;
    CompletionItem item;
};

// The items that match `query` (separators in the query folded to single
// spaces), by weight, highest first; equal weights keep the input order.
[[nodiscard]] std::vector<ScoredCompletion> fuzzyFilter(const std::vector<CompletionItem>& items, const QString& query);

// The final fuzzy order, applied as a second stable sort to fuzzyFilter's
// output: prefix of the query first, then containing it, then the earlier
// occurrence, then the earlier first matched part, then for equal weights
// the search text in ascending order, else the higher weight.
[[nodiscard]] bool compareFuzzyResults(const ScoredCompletion& first, const ScoredCompletion& second, const QString& query);

// fuzzyFilter followed by that final order: what the completion list shows.
[[nodiscard]] std::vector<ScoredCompletion> fuzzyRanked(const std::vector<CompletionItem>& items, const QString& query);

// At most `limit` items in their final order: those starting with the query
// as typed (sorted by text), then those starting with it ignoring case, then
// those containing it ignoring case (both sorted by lower-cased text). The
// scan stops once 3 × limit items have matched. An empty query gives the
// first `limit` items with weight 1.
[[nodiscard]] std::vector<ScoredCompletion> prefixFilter(
    const std::vector<CompletionItem>& items, const QString& query, qsizetype limit);

} // namespace vorn::editor
