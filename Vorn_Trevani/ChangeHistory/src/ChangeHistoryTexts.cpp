/*
 * Turns counts, node types and impact results into the sentences the change history shows, with
 * the fixed wording going through one translation context. Singular and plural are separate source
 * strings, picked by comparing the count with 1, and numbers or names enter through placeholders
 * after the lookup. Step names come from the ColumnOps table rather than from here. impactMessage
 * builds its sentences from impactNodeTypeText and quotedColumns, so a change to either shows up
 * in its text too.
 */
#include "VornTrevani/ChangeHistory/ChangeHistoryTexts.h"

#include <VornTrevani/ColumnOps/StepKindTexts.h>

#include <QCoreApplication>
#include <QStringList>

namespace vorn {

namespace {

// The change history's texts, under one translation context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ChangeHistory)
};

} // namespace

QString changeSummaryText(int sourceCount, int changeCount)
{
    // Zero takes the plural wording: 1 source and 0 changes read "1 Source and 0 Changes".
    const QString sources = sourceCount == 1 ? Texts::tr("1 Source") : Texts::tr("%1 Sources").arg(sourceCount);
    const QString changes = changeCount == 1 ? Texts::tr("1 Change") : Texts::tr("%1 Changes").arg(changeCount);
    return Texts::tr("%1 and %2").arg(sources, changes);
}

QString timelineEditTitle(int insertedCount)
{
    // Zero has a text of its own that prompts for a change instead of reporting a count.
    if (insertedCount == 0)
        return Texts::tr("Timeline Edit — add changes at this point");
    if (insertedCount == 1)
        return Texts::tr("Timeline Edit — 1 change added");
    return Texts::tr("Timeline Edit — %1 changes added").arg(insertedCount);
}

QString timelineEditQueryAppliedTitle() { return Texts::tr("Timeline Edit — query applied"); }

QString conflictCountText(int conflicts)
{
    return conflicts == 1 ? Texts::tr("1 conflict") : Texts::tr("%1 conflicts").arg(conflicts);
}

// With conflicts left the button leads on to them, so it reads "Next"; a count below 1 reads
// "Done".
QString timelineEditDoneTitle(int conflicts) { return conflicts < 1 ? Texts::tr("Done") : Texts::tr("Next"); }

QString conflictBarTitle(const QString& verb, const QString& nodeTitle, int remaining)
{
    // Zero or less means nothing is left, and then the verb and the node's title are not used.
    if (remaining <= 0)
        return Texts::tr("All issues resolved");
    if (remaining == 1)
        return Texts::tr("%1 \"%2\" affects 1 downstream node").arg(verb, nodeTitle);
    return Texts::tr("%1 \"%2\" affects %3 downstream nodes").arg(verb, nodeTitle).arg(remaining);
}

QString fixAllTitle(int fixable) { return Texts::tr("Fix All (%1)").arg(fixable); }

QString insertedStepsTitle(const std::vector<AnyTransform>& inserted)
{
    // Titles keep the order of the steps, as in "A, B"; no steps give an empty string.
    QStringList titles;
    for (const AnyTransform& step : inserted)
        titles << QString::fromStdString(step.displayTitle());
    return titles.join(QStringLiteral(", "));
}

QString impactNodeTypeText(ImpactNodeType type)
{
    // A step's node reads its kind's row (ColumnOps' StepKindTexts, whose
    // build check names every step node); the sources' nodes come after them.
    if (const StepKindTexts* step = stepKindTextsOfNode(type))
        return Texts::tr(step->nodeText);
    // Exactly one value may lie between compositeSource and unknown. A node type added there stops
    // the build at this point, as a reminder to give it a text below instead of letting it read
    // "Unknown".
    static_assert(static_cast<int>(ImpactNodeType::unknown) == static_cast<int>(ImpactNodeType::compositeSource) + 2,
        "the nodes after the steps' are compositeSource, userQuerySource and unknown");
    if (type == ImpactNodeType::compositeSource)
        return Texts::tr("Composite Source");
    if (type == ImpactNodeType::userQuerySource)
        return Texts::tr("User Query Source");
    return Texts::tr("Unknown");
}

QString impactErrorCategoryText(ImpactErrorCategory category)
{
    switch (category) {
    case ImpactErrorCategory::missingColumn: return Texts::tr("A required column is missing from the step's input");
    case ImpactErrorCategory::sourceRemoved: return Texts::tr("The data source was removed");
    case ImpactErrorCategory::columnTypeMismatch: return Texts::tr("A column's type no longer fits");
    case ImpactErrorCategory::schemaResolutionFailed: return Texts::tr("The columns could not be worked out");
    // internalError shares the text after the switch with a value outside the enum. Without a
    // default label, compilers can warn when a new category has no case.
    case ImpactErrorCategory::internalError: break;
    }
    return Texts::tr("The change could not be checked");
}

namespace {

// Two columns a and b become "a", "b", each in its own quotes; an empty list becomes an empty
// string.
QString quotedColumns(const std::vector<std::string>& columns)
{
    QStringList quoted;
    for (const std::string& column : columns)
        quoted << "\"" + QString::fromStdString(column) + "\"";
    return quoted.join(QStringLiteral(", "));
}

} // namespace

// With namingColumns the missing-column sentence carries the names itself. Without it the sentence
// says "below" and speaks of a deletion, so the caller has to list the columns under it. The other
// categories ignore the flag.
QString impactMessage(const NodeImpact& impact, bool namingColumns)
{
    const auto& columns = impact.affectedColumns();
    switch (impact.errorCategory()) {
    case ImpactErrorCategory::missingColumn: {
        // Without a column to speak of there is no sentence, so callers must expect an empty
        // string for this category.
        if (columns.empty())
            return {};
        const QString step = impactNodeTypeText(impact.nodeType());
        if (namingColumns) {
            return columns.size() == 1
                ? Texts::tr("This %1 step requires the column %2, but it will no longer exist after the change.").arg(step, quotedColumns(columns))
                : Texts::tr("This %1 step requires the columns %2, but they will no longer exist after the change.").arg(step, quotedColumns(columns));
        }
        return columns.size() == 1
            ? Texts::tr("This %1 step requires the column below, but it will no longer exist after the deletion.").arg(step)
            : Texts::tr("This %1 step requires the columns below, but they will no longer exist after the deletion.").arg(step);
    }
    case ImpactErrorCategory::sourceRemoved:
        return Texts::tr("The data source for this step has been removed. This node will have no input data.");
    case ImpactErrorCategory::columnTypeMismatch:
        // A type change is still reported when its columns are unknown, unlike a missing column.
        if (columns.empty())
            return Texts::tr("A column type has changed in a way that is incompatible with this step.");
        return Texts::tr("The type of %1 has changed and is no longer compatible with this step.").arg(quotedColumns(columns));
    case ImpactErrorCategory::schemaResolutionFailed:
        return Texts::tr("The schema for this step could not be resolved. This may be caused by conflicting column definitions from multiple sources.");
    case ImpactErrorCategory::internalError: break;
    }
    return Texts::tr("An unexpected error occurred while validating this step.");
}

} // namespace vorn
