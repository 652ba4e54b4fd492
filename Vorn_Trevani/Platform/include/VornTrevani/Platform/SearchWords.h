#pragma once
// Search normalisation of names, shared by the search indexes: lower case,
// with runs of the separators space, "_" and "-" folded into one space and a
// trailing separator dropped. Each character (a grapheme cluster) keeps the
// text as written beside its normalised form, so a match in the normalised
// text maps back to the name as the user wrote it.
//
// Pure; safe on any thread.

#include <QString>

#include <vector>

namespace vorn {

struct SearchCharacter {
    QString written;
    QString normalised;

    friend bool operator==(const SearchCharacter&, const SearchCharacter&) = default;
};

[[nodiscard]] std::vector<SearchCharacter> searchWords(const QString& text);

// The normalised characters read in order: the lower-case search text.
[[nodiscard]] QString searchText(const std::vector<SearchCharacter>& characters);

} // namespace vorn
