/*
 * Composes the footer piece by piece: counts from the shape, then the limit note and the row
 * delta, each left empty when it doesn't apply. Numbers are grouped for the locale before they
 * enter the translated phrases, while the raw count picks singular or plural.
 */
#include "VornTrevani/FrameView/FooterText.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

namespace {

struct FooterTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::FooterText)
};

// A count with its noun, singular for exactly one ("1 row", "2 rows").
QString rowsText(uint64_t count, const QString& number)
{
    return count == 1 ? FooterTexts::tr("%1 row").arg(number) : FooterTexts::tr("%1 rows").arg(number);
}

QString columnsText(uint64_t count, const QString& number)
{
    return count == 1 ? FooterTexts::tr("%1 column").arg(number) : FooterTexts::tr("%1 columns").arg(number);
}

} // namespace

FooterText footerText(const std::optional<FrameShape>& shape, int64_t recordLimit, std::optional<int64_t> rowDelta,
    const std::string& locale, FrameLoadState state)
{
    FooterText text;
    if (!shape) {
        // A failed computation brings no shape: "Loading" would promise one.
        text.counts = state == FrameLoadState::failed ? FooterTexts::tr("Couldn't load frame") : FooterTexts::tr("Loading frame...");
        // A row delta passed along without a shape is ignored.
        return text;
    }
    const uint64_t rows = shape->nRows;
    // Both parts go in through one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    text.counts = FooterTexts::tr("%1, %2")
                      .arg(rowsText(rows, formatGroupedInteger(rows, locale)),
                          columnsText(shape->nColumns, formatGroupedInteger(shape->nColumns, locale)));
    // A negative limit adds no note, nor does one equal to the row count.
    if (recordLimit >= 0 && uint64_t(recordLimit) < rows) {
        const uint64_t shown = std::min(rows, uint64_t(recordLimit));
        text.limited = QStringLiteral(" \u2013 ")
            + FooterTexts::tr("showing %1").arg(rowsText(shown, formatGroupedInteger(shown, locale)));
    }
    if (rowDelta && *rowDelta != 0) {
        text.deltaIsPositive = *rowDelta > 0;
        // Negated as unsigned, so the smallest int64_t, which has no positive counterpart, doesn't
        // overflow; -3 becomes 3.
        const uint64_t magnitude = *rowDelta > 0 ? uint64_t(*rowDelta) : uint64_t(0) - uint64_t(*rowDelta);
        text.delta = QStringLiteral("  ")
            + rowsText(magnitude,
                (text.deltaIsPositive ? QStringLiteral("+") : QStringLiteral("\u2212")) + formatGroupedInteger(magnitude, locale));
    }
    return text;
}

std::vector<RowLimitEntry> rowLimitEntries(int64_t currentLimit, const std::string& locale)
{
    std::vector<RowLimitEntry> entries;
    // No entry is checked when the current limit is not among those offered.
    for (int64_t limit : rowLimits)
        entries.push_back({FooterTexts::tr("Show %1 rows").arg(formatGroupedInteger(limit, locale)), limit, limit == currentLimit});
    return entries;
}

} // namespace vorn
