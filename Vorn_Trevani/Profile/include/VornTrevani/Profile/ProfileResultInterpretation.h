#pragma once
// Turning the result tables of completed profile cases into what the
// profile tab shows: the figures of each column's ProfileColumnData, the
// three frame statistics, and the correlation table.
//
// Every cell is read as text and parsed strictly: an integer is an optional
// sign and decimal digits only ("12.0" is no integer), a real is a whole "C"
// locale number. A missing result column, a NULL or an unparsable cell gives
// an absent figure. Rows naming a column without an entry are dropped.
// Applying the same results again changes nothing, and the outcome does not
// depend on the order in which the cases are applied. Main thread.

#include "VornTrevani/Profile/ProfileColumnData.h"
#include "VornTrevani/Profile/ProfileStatistic.h"

#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/ProfileCase.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct ProfileCaseResult;

[[nodiscard]] std::optional<int64_t> integerValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row);
[[nodiscard]] std::optional<double> doubleValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row);
[[nodiscard]] std::optional<std::string> stringValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row);

// What the results of one frame amount to.
struct ProfileFigures {
    std::map<std::string, ProfileColumnData> columnData;
    std::map<ProfileStatistic, ProfileStatisticValue> statistics;
    // The correlation case's table, when it completed.
    std::shared_ptr<const AnyMaterializedFrame> correlationTable;

    // Applies one result (nothing for a failed, cancelled or empty one).
    void apply(const ProfileCaseResult& result);
    void apply(ProfileCaseType type, const AnyMaterializedFrame& table);
    // The three statistics in their order; absent ones without count or fraction.
    [[nodiscard]] std::vector<ProfileStatisticValue> statisticsList() const;
};

} // namespace vorn
