#include "VornTrevani/ChangeHistory/ChangeHistoryTexts.h"

#include <QCoreApplication>

namespace vorn {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("ChangeHistory", text); }
} // namespace

QString changeSummaryText(int sourceCount, int changeCount)
{
    const QString sources = sourceCount == 1 ? tr("1 Source") : tr("%1 Sources").arg(sourceCount);
    const QString changes = changeCount == 1 ? tr("1 Change") : tr("%1 Changes").arg(changeCount);
    return tr("%1 and %2").arg(sources, changes);
}

QString timelineEditTitle(int insertedCount)
{
    if (insertedCount == 0)
        return tr("Timeline Edit — add changes at this point");
    if (insertedCount == 1)
        return tr("Timeline Edit — 1 change added");
    return tr("Timeline Edit — %1 changes added").arg(insertedCount);
}

QString timelineEditQueryAppliedTitle() { return tr("Timeline Edit — query applied"); }

QString conflictCountText(int conflicts)
{
    return conflicts == 1 ? tr("1 conflict") : tr("%1 conflicts").arg(conflicts);
}

QString timelineEditDoneTitle(int conflicts) { return conflicts < 1 ? tr("Done") : tr("Next"); }

QString conflictBarTitle(const QString& verb, const QString& nodeTitle, int remaining)
{
    if (remaining <= 0)
        return tr("All issues resolved");
    if (remaining == 1)
        return tr("%1 \"%2\" affects 1 downstream node").arg(verb, nodeTitle);
    return tr("%1 \"%2\" affects %3 downstream nodes").arg(verb, nodeTitle).arg(remaining);
}

QString fixAllTitle(int fixable) { return tr("Fix All (%1)").arg(fixable); }

QString impactNodeTypeText(ImpactNodeType type)
{
    switch (type) {
    case ImpactNodeType::cast: return tr("Cast");
    case ImpactNodeType::trim: return tr("Trim");
    case ImpactNodeType::uppercase: return tr("Uppercase");
    case ImpactNodeType::lowercase: return tr("Lowercase");
    case ImpactNodeType::capitalize: return tr("Capitalize");
    case ImpactNodeType::mergeValues: return tr("Merge Values");
    case ImpactNodeType::replaceValues: return tr("Replace Values");
    case ImpactNodeType::nullifyValues: return tr("Nullify Values");
    case ImpactNodeType::keepColumns: return tr("Keep Columns");
    case ImpactNodeType::columnOrder: return tr("Column Order");
    case ImpactNodeType::deleteColumns: return tr("Delete Columns");
    case ImpactNodeType::reorderColumns: return tr("Reorder Columns");
    case ImpactNodeType::renameColumn: return tr("Rename Column");
    case ImpactNodeType::groupBy: return tr("Group By");
    case ImpactNodeType::sort: return tr("Sort");
    case ImpactNodeType::filter: return tr("Filter");
    case ImpactNodeType::customColumn: return tr("Custom Column");
    case ImpactNodeType::dropDuplicates: return tr("Drop Duplicates");
    case ImpactNodeType::compositeSource: return tr("Composite Source");
    case ImpactNodeType::userQuerySource: return tr("User Query Source");
    case ImpactNodeType::unknown: break;
    }
    return tr("Unknown");
}

QString impactErrorCategoryText(ImpactErrorCategory category)
{
    switch (category) {
    case ImpactErrorCategory::missingColumn: return tr("A required column is missing from the step's input");
    case ImpactErrorCategory::sourceRemoved: return tr("The data source was removed");
    case ImpactErrorCategory::columnTypeMismatch: return tr("A column's type no longer fits");
    case ImpactErrorCategory::schemaResolutionFailed: return tr("The columns could not be worked out");
    case ImpactErrorCategory::internalError: break;
    }
    return tr("The change could not be checked");
}

} // namespace vorn
