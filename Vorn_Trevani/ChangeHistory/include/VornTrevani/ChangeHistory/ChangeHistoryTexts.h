#pragma once
// The texts of the change history's bars that depend on a count, in one
// place so the views and the tests agree.

#include <VornCore/Analyses/NodeImpact.h>
#include <VornCore/Transforms/AnyTransform.h>

#include <vector>

#include <QString>

namespace vorn {

// "1 Source and 3 Changes".
[[nodiscard]] QString changeSummaryText(int sourceCount, int changeCount);
// "Timeline Edit — 2 changes added" ("… add changes at this point" for 0).
[[nodiscard]] QString timelineEditTitle(int insertedCount);
[[nodiscard]] QString timelineEditQueryAppliedTitle();
// "1 conflict", "3 conflicts".
[[nodiscard]] QString conflictCountText(int conflicts);
// "Done", or "Next" while conflicts exist.
[[nodiscard]] QString timelineEditDoneTitle(int conflicts);
// `Deleting "Filter" affects 1 downstream node`, or "All issues resolved".
[[nodiscard]] QString conflictBarTitle(const QString& verb, const QString& nodeTitle, int remaining);
[[nodiscard]] QString fixAllTitle(int fixable);
// What an insertion's conflict bar names: the inserted steps' titles, as
// their nodes read ("Rename Column", "Rename Column, Sort").
[[nodiscard]] QString insertedStepsTitle(const std::vector<AnyTransform>& inserted);
// What the impacted node's popover and the affected list say.
[[nodiscard]] QString impactNodeTypeText(ImpactNodeType type);
[[nodiscard]] QString impactErrorCategoryText(ImpactErrorCategory category);
// Why the node breaks, as the impact popover says it under its title
// (empty for a missing column with no column named; the popover lists the
// columns below it). With `namingColumns` the columns are named in the
// sentence, as the node's tool tip and the conflict bar's list say it.
[[nodiscard]] QString impactMessage(const NodeImpact& impact, bool namingColumns = false);

} // namespace vorn
