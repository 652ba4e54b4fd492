#pragma once
// A stretch of editor text. Positions and lengths count UTF-16 code units,
// as QString does: the unit of every position the editor framework takes or
// gives (selections, tokens, diagnostics, dot-chains).

#include <QtGlobal>

namespace vorn::editor {

struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    [[nodiscard]] constexpr qsizetype end() const noexcept { return location + length; }

    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

} // namespace vorn::editor
