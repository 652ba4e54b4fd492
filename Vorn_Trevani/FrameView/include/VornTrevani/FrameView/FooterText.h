#pragma once
// The texts of a frame view's footer: the row and column counts with the part
// the row limit hides, an optional row delta (set by the change history while
// it compares two steps), and the entries of the "Record Limit" menu.
// `locale` is an ICU locale name, empty for the default one.

#include <VornCore/Preview/FrameShape.h>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Where a frame without a shape stands: its first preview is still to come
// (or being computed), or its computation failed and nothing is coming.
enum class FrameLoadState { loading, failed };

struct FooterText {
    // "1,234,567 rows, 12 columns"; before the first shape "Loading frame...",
    // or "Couldn't load frame" once the computation failed.
    QString counts;
    // " – showing 50,000 rows" when the limit hides rows (shown in gray); else empty.
    QString limited;
    // "  +3 rows" / "  −3 rows" (shown green / red); empty without a delta or for 0.
    QString delta;
    bool deltaIsPositive = false;

    [[nodiscard]] QString plainText() const { return counts + limited + delta; }
};

[[nodiscard]] FooterText footerText(const std::optional<FrameShape>& shape, int64_t recordLimit,
    std::optional<int64_t> rowDelta, const std::string& locale = {}, FrameLoadState state = FrameLoadState::loading);

// The preview's row limits offered, in menu order.
inline constexpr std::array<int64_t, 8> rowLimits = {10000, 50000, 100000, 500000, 1000000, 10000000, 100000000, 500000000};

struct RowLimitEntry {
    QString title; // "Show 10,000 rows"
    int64_t limit = 0;
    bool checked = false; // the frame's current limit
};
// The menu is headed by the disabled title "Record Limit".
[[nodiscard]] std::vector<RowLimitEntry> rowLimitEntries(int64_t currentLimit, const std::string& locale = {});

} // namespace vorn
