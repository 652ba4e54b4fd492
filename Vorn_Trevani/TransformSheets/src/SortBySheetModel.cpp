/*
 * Keeps the ordered list of sort levels being edited and turns it into a sort step.
 * loadSortBySheet fills the list from the request or from an existing final sort, the edit methods
 * change it in place, and applySortBySheet passes the resulting descriptors to addSort with the
 * undo manager. List order is sort priority, with the first level as the primary key. Edits with
 * an index outside the list are ignored.
 */
#include "VornTrevani/TransformSheets/SortBySheetModel.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::SortBySheet)
};
} // namespace

SortBySheetModel::SortBySheetModel(std::vector<std::string> columns, const std::vector<std::string>& initialColumns)
    : m_columns(std::move(columns))
{
    // Each level gets its own id, so two levels on the same column can still be told apart when
    // one is moved or removed.
    for (const std::string& column : initialColumns)
        m_levels.push_back(SortLevel {Uuid::random(), column, SortOrder::forward});
}

SortBySheetModel SortBySheetModel::withLevels(std::vector<std::string> columns, const std::vector<FrameSortDescriptor>& levels)
{
    SortBySheetModel model(std::move(columns), std::vector<std::string> {});
    for (const FrameSortDescriptor& level : levels)
        model.m_levels.push_back(SortLevel {Uuid::random(), level.column, level.order});
    return model;
}

QString SortBySheetModel::levelLabel(size_t index)
{
    return index == 0 ? Texts::tr("Sort by") : Texts::tr("Then by");
}

void SortBySheetModel::addLevel()
{
    // A new level needs a column to start with, so without columns the list stays as it is.
    if (!m_columns.empty())
        m_levels.push_back(SortLevel {Uuid::random(), m_columns.front(), SortOrder::forward});
}

void SortBySheetModel::removeLevels(const std::set<Uuid>& ids)
{
    std::erase_if(m_levels, [&](const SortLevel& level) { return ids.count(level.id) > 0; });
}

void SortBySheetModel::moveLevel(size_t from, size_t to)
{
    if (from >= m_levels.size())
        return;
    // The check above guarantees at least one level, so the subtraction cannot wrap around. A
    // target past the end means the last place.
    to = std::min(to, m_levels.size() - 1);
    SortLevel level = m_levels[from];
    m_levels.erase(m_levels.begin() + std::ptrdiff_t(from));
    // The target is the level's final position, counted after the removal: moving 0 to 2 in [a, b,
    // c] leaves [b, c, a].
    m_levels.insert(m_levels.begin() + std::ptrdiff_t(to), std::move(level));
}

void SortBySheetModel::setColumn(size_t index, std::string column)
{
    if (index < m_levels.size())
        m_levels[index].column = std::move(column);
}

void SortBySheetModel::setOrder(size_t index, SortOrder order)
{
    if (index < m_levels.size())
        m_levels[index].order = order;
}

std::vector<FrameSortDescriptor> SortBySheetModel::descriptors() const
{
    std::vector<FrameSortDescriptor> out;
    for (const SortLevel& level : m_levels)
        out.emplace_back(level.column, level.order);
    return out;
}

std::optional<SortBySheetModel> loadSortBySheet(const Document& document, const SortByItem& item)
{
    const std::shared_ptr<const Schema> schema = sheetSchema(document, item.frameId);
    if (!schema)
        return std::nullopt;
    std::vector<std::string> names;
    for (const SchemaItem& column : schema->columns)
        names.push_back(column.name);
    // With no requested columns and a sort as the last step, the sheet opens with that sort's
    // levels and directions. A sort followed by another step is not picked up, and requested
    // columns take precedence over an existing sort.
    if (item.columns.empty())
        if (const std::shared_ptr<DataFrame> frame = sheetFrame(document, item.frameId); frame && frame->flowDataFrame())
            if (const auto& steps = frame->flowDataFrame()->transforms(); !steps.empty())
                if (const auto* sort = steps.back().as<SortTransform>())
                    return SortBySheetModel::withLevels(std::move(names), sort->descriptors);
    return SortBySheetModel(std::move(names), item.columns);
}

bool applySortBySheet(Document& document, const SortByItem& item, const SortBySheetModel& model)
{
    const std::shared_ptr<DataFrame> frame = sheetFrame(document, item.frameId);
    // The frame is looked up again because it may have left the document since the sheet was
    // loaded.
    if (!frame || !model.canSort())
        return false;
    addSort(*frame, model.descriptors(), &document.undoManager());
    return true;
}

} // namespace vorn
