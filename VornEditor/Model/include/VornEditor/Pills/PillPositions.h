#pragma once
// The two position systems of editor text: storage positions, where each
// pill is one character, and raw-text positions, where each pill counts with
// the length of its textual form (what hosts receive and what their
// diagnostics are positioned in). Every pill counts, placeholders as well as
// frame references.
//
// Built from the pills' storage positions (ascending) and the lengths of
// their textual forms; answers in O(log pills). A value, rebuilt when the
// text changes.

#include "VornEditor/Pills/PillText.h"
#include "VornEditor/TextRange.h"

#include <vector>

namespace vorn::editor {

class PillPositionMap {
public:
    struct Entry {
        qsizetype storagePosition = 0;
        qsizetype rawLength = 0; // UTF-16 length of the pill's textual form
    };

    PillPositionMap() = default;
    // `pills` in ascending storage position; `storageLength` the text's length.
    PillPositionMap(std::vector<Entry> pills, qsizetype storageLength);
    [[nodiscard]] static PillPositionMap of(const PillText& text);

    // The storage position clamped to the text, plus for every pill before
    // it the length of its textual form minus one.
    [[nodiscard]] qsizetype rawPosition(qsizetype storagePosition) const;
    // The storage range of a raw range. A raw position inside a pill's
    // textual form maps to the pill: a range starting there starts at the
    // pill, one ending there ends after it. Positions past the raw text map
    // past the storage text by the same amount, so such ranges stay outside.
    [[nodiscard]] TextRange storageRange(TextRange rawRange) const;

    [[nodiscard]] qsizetype storageLength() const noexcept { return m_storageLength; }
    [[nodiscard]] qsizetype rawLength() const;

private:
    // The storage position of a raw position; `isEnd` rounds one inside a
    // pill up to after it.
    [[nodiscard]] qsizetype storagePosition(qsizetype rawPosition, bool isEnd) const;

    std::vector<Entry> m_pills;
    // m_rawStarts[i]: the raw position of pill i.
    std::vector<qsizetype> m_rawStarts;
    qsizetype m_storageLength = 0;
};

} // namespace vorn::editor
