#include "VornTrevani/FrameView/FooterText.h"

#include "VornTrevani/FrameView/NumberDisplayFormatting.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

FooterText footerText(const std::optional<FrameShape>& shape, int64_t recordLimit, std::optional<int64_t> rowDelta,
    const std::string& locale, FrameLoadState state)
{
    FooterText text;
    if (!shape) {
        // A failed computation brings no shape: "Loading" would promise one.
        text.counts = state == FrameLoadState::failed ? QCoreApplication::translate("FooterText", "Couldn't load frame") : QStringLiteral("Loading frame...");
        return text;
    }
    const uint64_t rows = shape->nRows;
    // "rows" for every count, one included: the footer reads as a table
    // summary, not a sentence.
    text.counts = formatGroupedInteger(rows, locale) + QStringLiteral(" rows, ") + formatGroupedInteger(shape->nColumns, locale)
        + QStringLiteral(" columns");
    if (recordLimit >= 0 && uint64_t(recordLimit) < rows)
        text.limited = QStringLiteral(" \u2013 showing ") + formatGroupedInteger(std::min(rows, uint64_t(recordLimit)), locale)
            + QStringLiteral(" rows");
    if (rowDelta && *rowDelta != 0) {
        text.deltaIsPositive = *rowDelta > 0;
        const uint64_t magnitude = *rowDelta > 0 ? uint64_t(*rowDelta) : uint64_t(0) - uint64_t(*rowDelta);
        text.delta = QStringLiteral("  ") + (text.deltaIsPositive ? QStringLiteral("+") : QStringLiteral("\u2212"))
            + formatGroupedInteger(magnitude, locale) + QStringLiteral(" rows");
    }
    return text;
}

std::vector<RowLimitEntry> rowLimitEntries(int64_t currentLimit, const std::string& locale)
{
    std::vector<RowLimitEntry> entries;
    for (int64_t limit : rowLimits)
        entries.push_back({QStringLiteral("Show ") + formatGroupedInteger(limit, locale) + QStringLiteral(" rows"), limit,
            limit == currentLimit});
    return entries;
}

} // namespace vorn
