#pragma once
// One line of a distribution chart's context menu, as the menu views build
// it: a section header (disabled, bold), an item with its action, or a
// separator. An item without an action is shown disabled.

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

enum class DistributionChartMenuAction {
    keepOnly,
    exclude,
    convertToNull,
    mergeValues,
    hideGuideline,
    copyGuidelineValue,
    hidePercentile,
    copyPercentileValue,
    toggleNulls,
    imputeNulls, // the Impute Null Values sheet for the column
};

struct DistributionChartMenuEntry {
    enum class Kind { sectionHeader, item, separator };

    Kind kind = Kind::item;
    QString title;
    std::optional<DistributionChartMenuAction> action;

    static DistributionChartMenuEntry header(QString title) { return {Kind::sectionHeader, std::move(title), std::nullopt}; }
    static DistributionChartMenuEntry item(QString title, std::optional<DistributionChartMenuAction> action)
    {
        return {Kind::item, std::move(title), action};
    }
    static DistributionChartMenuEntry separator() { return {Kind::separator, {}, std::nullopt}; }

    friend bool operator==(const DistributionChartMenuEntry&, const DistributionChartMenuEntry&) = default;
};

// What choosing an entry did: nothing (the caller beeps), a change of the
// frame or the chart, or a text for the clipboard.
struct DistributionChartMenuOutcome {
    bool applied = false;
    std::optional<QString> copiedText;
};

} // namespace vorn
