/*
 * Keeps one compile-time table that ties each step kind to its node type and its texts, and serves
 * it whole, by kind or by node. Lookup by kind is a plain index, so it depends on the row order,
 * which a static_assert checks during the build. Lookup by node scans the rows, so nodes may stand
 * in any order.
 */
#include "VornTrevani/ColumnOps/StepKindTexts.h"

#include <QtGlobal>

#include <array>

namespace vorn {

namespace {

using Kind = TransformType;
using Node = ImpactNodeType;

// QT_TRANSLATE_NOOP marks a literal for translation but leaves it as it is, which lets the table
// be constexpr. The text is translated where it is shown, and the context given there has to be
// the same as here or the translation is not found.
#define VORN_ACTION(text) QT_TRANSLATE_NOOP("vorn::FrameEdits", text)
#define VORN_NODE(text) QT_TRANSLATE_NOOP("vorn::ChangeHistory", text)

// A row's position must equal the numeric value of its kind, so a new kind needs its row at the
// matching place, not simply at the end.
constexpr std::array table = {
    StepKindTexts {Kind::capitalize, Node::capitalize, VORN_ACTION("Capitalize"), VORN_NODE("Capitalize"),
        "textformat.alt"},
    StepKindTexts {Kind::lowercase, Node::lowercase, VORN_ACTION("Lowercase"), VORN_NODE("Lowercase"),
        "textformat.size.smaller"},
    StepKindTexts {Kind::uppercase, Node::uppercase, VORN_ACTION("Uppercase"), VORN_NODE("Uppercase"),
        "textformat.size.larger"},
    StepKindTexts {Kind::trim, Node::trim, VORN_ACTION("Trim"), VORN_NODE("Trim"), "scissors"},
    StepKindTexts {Kind::nullify, Node::nullifyValues, VORN_ACTION("Convert to NULL"), VORN_NODE("Nullify Values"),
        "delete.left.fill"},
    StepKindTexts {Kind::renameColumn, Node::renameColumn, VORN_ACTION("Rename Column"), VORN_NODE("Rename Column"),
        "pencil"},
    StepKindTexts {Kind::columnCast, Node::cast, VORN_ACTION("Cast Column"), VORN_NODE("Cast"),
        "guidepoint.vertical.numbers"},
    StepKindTexts {Kind::columnOrder, Node::columnOrder, VORN_ACTION("Reorder Columns"), VORN_NODE("Column Order"),
        "text.line.first.and.arrowtriangle.forward"},
    StepKindTexts {Kind::deleteColumns, Node::deleteColumns, VORN_ACTION("Delete Columns"),
        VORN_NODE("Delete Columns"), "delete.left.fill"},
    StepKindTexts {Kind::reorderColumns, Node::reorderColumns, VORN_ACTION("Reorder Columns"),
        VORN_NODE("Reorder Columns"), "arrow.up.and.down.text.horizontal"},
    StepKindTexts {Kind::keepColumns, Node::keepColumns, VORN_ACTION("Keep Columns"), VORN_NODE("Keep Columns"),
        "checklist"},
    StepKindTexts {Kind::mergeValues, Node::mergeValues, VORN_ACTION("Merge Values"), VORN_NODE("Merge Values"),
        "arrow.merge"},
    StepKindTexts {Kind::replaceValues, Node::replaceValues, VORN_ACTION("Replace Values"),
        VORN_NODE("Replace Values"), "character.cursor.ibeam"},
    StepKindTexts {Kind::groupBy, Node::groupBy, VORN_ACTION("Group By"), VORN_NODE("Group By"),
        "arrow.down.and.line.horizontal.and.arrow.up"},
    StepKindTexts {Kind::sort, Node::sort, VORN_ACTION("Sort"), VORN_NODE("Sort"), "arrow.up.arrow.down"},
    StepKindTexts {Kind::filter, Node::filter, VORN_ACTION("Filter"), VORN_NODE("Filter"),
        "line.3.horizontal.decrease.circle.fill"},
    StepKindTexts {Kind::customColumn, Node::customColumn, VORN_ACTION("Insert Column"), VORN_NODE("Custom Column"),
        "plus.diamond.fill"},
    StepKindTexts {Kind::dropDuplicates, Node::dropDuplicates, VORN_ACTION("Drop Duplicates"),
        VORN_NODE("Drop Duplicates"), "text.badge.minus"},
};

#undef VORN_ACTION
#undef VORN_NODE

// One row per kind in the order of TransformType, and one per step node: the
// step nodes are the cases before compositeSource, each named by one row.
constexpr bool rowsCoverEveryKindAndNode()
{
    // The value of compositeSource serves as the number of step nodes, since enumerators before it
    // count up from zero.
    if (table.size() != allTransformTypes.size() || table.size() != static_cast<size_t>(Node::compositeSource))
        return false;
    // With as many rows as step nodes, no node out of range and none named twice, every step node
    // must be named exactly once.
    std::array<bool, table.size()> named {};
    for (size_t i = 0; i < table.size(); ++i) {
        const auto node = static_cast<size_t>(table[i].impactNode);
        // The range test has to come before named[node], because || stops there and the array is
        // not read out of bounds.
        if (static_cast<size_t>(table[i].kind) != i || node >= named.size() || named[node])
            return false;
        named[node] = true;
    }
    return true;
}
// A kind added without its row, or a row moved out of order, stops the build here instead of
// giving a step another step's texts.
static_assert(rowsCoverEveryKindAndNode(),
    "stepKindTexts: one row per TransformType in its order, naming each step node of ImpactNodeType once");

} // namespace

std::span<const StepKindTexts> stepKindTextTable() noexcept { return table; }

// There is no range check: the kind must be a real TransformType value. The reference stays valid
// for the whole run, as the table is static.
const StepKindTexts& stepKindTexts(TransformType kind) noexcept { return table[static_cast<size_t>(kind)]; }

// Returns null for compositeSource and the nodes after it, which no row names, so callers must
// check the result.
const StepKindTexts* stepKindTextsOfNode(ImpactNodeType node) noexcept
{
    for (const StepKindTexts& row : table) {
        if (row.impactNode == node)
            return &row;
    }
    return nullptr;
}

} // namespace vorn
