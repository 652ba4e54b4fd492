#pragma once
// What a column card's chart draws, chosen by the column's kind: a text
// column's value counts as bars (or, without them, its most frequent values
// from the profile), a numeric column's histogram, a temporal column's time
// histogram, a Boolean column's true/false split; nothing for the other
// kinds or while the data are missing. Pure; any thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <VornCore/Analyses/DistributionChartData.h>

#include <QString>

namespace vorn {

[[nodiscard]] DistributionChartDataPtr profileCardChartData(const ProfileColumnData& column);
// True when both records would draw the same chart data (the same engine
// objects, the same frequent values), so a card need not rebuild it.
[[nodiscard]] bool drawsSameChart(const ProfileColumnData& a, const ProfileColumnData& b);

// The name of the column's type shown under a card's column name: the
// type's one name (typeDisplayName: "BigInt", "Timestamp (time zone)").
[[nodiscard]] QString columnTypeName(const CastableType& type);

} // namespace vorn
