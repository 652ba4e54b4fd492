#pragma once
// Fuzzy matching of a typed query against a name, as Open Quickly ranks its
// hits: the query's characters must appear in the name in order; runs of
// consecutive matched characters weigh more (each next character of a run
// adds twice the previous one's bonus plus one: 1, 3, 7, 15, …), and the
// matched runs are kept as ranges so that rows can show them in bold.
//
// Characters are user-perceived characters (grapheme clusters, compared in
// composed form); lowering is the full Unicode mapping, independent of the
// locale. A name is tokenised once (FuzzySearchString: searchWords of
// Platform): the separators space, "_" and "-" read as one space, a run of
// them as its first, a trailing one is dropped, so "my file" finds
// "My_File". Range positions count those tokens.
//
// The match is greedy from the left: a character of the name is taken as
// soon as it fits the next unmatched part of the query and is never given
// back (the query "ab" against "a_ab" takes the first "a").
//
// Pure values; any thread.

#include "VornTrevani/Search/SearchPanelResults.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vorn {

struct FuzzySearchCharacter {
    QString content;           // as written
    QString normalizedContent; // lower case; " " for a separator
    friend bool operator==(const FuzzySearchCharacter&, const FuzzySearchCharacter&) = default;
};

// A run of matched characters: positions in the tokenised name.
struct FuzzyMatchedRange {
    int64_t location = 0;
    int64_t length = 0;
    friend bool operator==(const FuzzyMatchedRange&, const FuzzyMatchedRange&) = default;
};

struct FuzzySearchMatchResult {
    // 0: no match; every match weighs at least 1. Saturates at the largest
    // 64-bit value (a run of more than 62 characters would overflow it).
    int64_t weight = 0;
    // In increasing order, never adjacent; none for weight 0.
    std::vector<FuzzyMatchedRange> matchedParts;
    friend bool operator==(const FuzzySearchMatchResult&, const FuzzySearchMatchResult&) = default;
};

class FuzzySearchString {
public:
    FuzzySearchString() = default;
    explicit FuzzySearchString(std::vector<FuzzySearchCharacter> characters)
        : m_characters(std::move(characters))
    {
    }
    // The tokenised form of `name` (searchWords).
    [[nodiscard]] static FuzzySearchString of(const QString& name);

    [[nodiscard]] const std::vector<FuzzySearchCharacter>& characters() const noexcept { return m_characters; }

    // Weight 0 and no ranges when `query` does not match (also for an empty
    // list of characters).
    [[nodiscard]] FuzzySearchMatchResult fuzzyMatch(const QString& query) const;

private:
    std::vector<FuzzySearchCharacter> m_characters;
};

// The matched parts of a match against `name` as ranges of the name as
// written, in UTF-16 units of its composed form (what a row draws in bold):
// a part that spans a run of separators folded into one covers the whole
// run. Parts outside the name are cut to it.
[[nodiscard]] std::vector<SearchMatchRange> writtenRanges(const QString& name, const std::vector<FuzzyMatchedRange>& parts);

// The query as the matchers compare it: composed form, lower case.
[[nodiscard]] QString normalizedQuery(const QString& query);
// The number of user-perceived characters of `text`.
[[nodiscard]] qsizetype characterCount(const QString& text);

} // namespace vorn
