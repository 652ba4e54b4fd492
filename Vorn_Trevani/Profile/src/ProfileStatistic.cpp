/*
 * Turns each profile statistic into its stable raw name, its translated title and its displayed
 * value. The parser compares its input with what the naming function returns, so the two
 * directions cannot drift apart.
 */
#include "VornTrevani/Profile/ProfileStatistic.h"

#include "VornTrevani/Profile/ProfileText.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QLocale>

namespace vorn {

std::string_view rawValue(ProfileStatistic statistic)
{
    switch (statistic) {
    case ProfileStatistic::missingCells: return "missingCells";
    case ProfileStatistic::duplicateRows: return "duplicateRows";
    // nullRows leaves the switch for the return below it, which therefore also answers a value
    // outside the enumeration.
    case ProfileStatistic::nullRows: break;
    }
    return "nullRows";
}

std::optional<ProfileStatistic> profileStatisticFromRawValue(std::string_view raw)
{
    for (const ProfileStatistic statistic : allProfileStatistics)
        if (rawValue(statistic) == raw)
            return statistic;
    return std::nullopt;
}

QString title(ProfileStatistic statistic)
{
    switch (statistic) {
    case ProfileStatistic::missingCells: return profileText("profile.stat.missing_cells", "Missing cells");
    case ProfileStatistic::duplicateRows: return profileText("profile.stat.duplicate_rows", "Duplicate rows");
    case ProfileStatistic::nullRows: break;
    }
    return profileText("profile.stat.null_rows", "Empty rows");
}

QString percentText(double fraction)
{
    return QLocale().toString(fraction * 100.0, 'f', 1) + QLocale().percent();
}

QString valueText(const ProfileStatisticValue& value)
{
    // Count and fraction are shown together or not at all: if either is missing, a dash stands for
    // both. A fraction of 0.125 reads 12.5 and the locale's percent sign.
    if (!value.count || !value.fraction)
        return QStringLiteral("\u2014");
    return formatGroupedInteger(int64_t(*value.count), applicationLocaleName()) + QStringLiteral("  (") + percentText(*value.fraction)
        + QStringLiteral(")");
}

} // namespace vorn
