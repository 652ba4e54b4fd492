/*
 * Keeps one runner per data frame and works out the order in which the frame's columns should be
 * handled. The runner is a QObject child of its frame, so it is found through the frame and
 * deleted with it. Names stored by prioritizeColumns are merged by updateColumnsPriority with the
 * selection, the visible distribution cards and the rest of the schema. A weak reference to the
 * preview task lets a newer task cancel the one before it.
 */
#include "VornTrevani/Pipeline/FrameRunner.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <algorithm>
#include <set>

namespace vorn {

FrameRunner::FrameRunner(DataFrame& frame)
    : QObject(&frame)
    , m_frame(frame)
{
}

FrameRunner::~FrameRunner() = default;

FrameRunner& frameRunner(DataFrame& frame)
{
    if (auto* made = frame.findChild<FrameRunner*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    // The frame, passed on as QObject parent, owns the new runner, so the reference is valid as
    // long as the frame lives.
    return *new FrameRunner(frame);
}

const FrameRunner* existingFrameRunner(const DataFrame& frame)
{
    return frame.findChild<FrameRunner*>(QString(), Qt::FindDirectChildrenOnly);
}

void FrameRunner::replaceActivePreviewTask(const std::shared_ptr<PreviewActivityTask>& task)
{
    // The weak pointer keeps no task alive: one already released is skipped here.
    if (const auto previous = m_activePreviewTask.lock())
        previous->progress()->cancel();
    m_activePreviewTask = task;
}

void FrameRunner::setVisibleDistributionColumns(VisibleColumns columns)
{
    m_visibleDistributionColumns = std::move(columns);
}

bool FrameRunner::showsDistributionGrid() const
{
    return m_frame.view == FrameView::distributions && m_visibleDistributionColumns;
}

void FrameRunner::prioritizeColumns(const std::vector<std::string>& columns)
{
    // The set drops duplicates and sorts by name, so b, a, b is stored as a, b.
    const std::set<std::string> unique(columns.begin(), columns.end());
    std::vector<std::string> priority(unique.begin(), unique.end());
    if (showsDistributionGrid()) {
        for (const std::string& name : m_visibleDistributionColumns())
            if (!unique.count(name) && std::find(priority.begin(), priority.end(), name) == priority.end())
                priority.push_back(name);
    }
    m_columnsPriority = std::move(priority);
}

// With columns a to h, e selected, h prioritized and no grid shown, the order is e, h, c, d, f, g,
// a, b.
std::vector<std::string> FrameRunner::updateColumnsPriority(const std::vector<std::string>& schemaColumns) const
{
    std::set<std::string> selected;
    if (Document* owner = m_frame.document()) {
        if (const auto* columns = std::get_if<ColumnsSelection>(&owner->selectionManager().selection))
            if (columns->frameId == m_frame.id())
                selected = columns->values;
    }
    const std::set<std::string> schema(schemaColumns.begin(), schemaColumns.end());
    std::vector<std::string> order(selected.begin(), selected.end());
    std::set<std::string> taken = selected;

    for (const std::string& name : m_columnsPriority)
        if (schema.count(name) && taken.insert(name).second)
            order.push_back(name);
    // The cards the user is looking at come next: opening a wide frame's
    // distributions shows them before the columns scrolled out of sight.
    if (showsDistributionGrid())
        for (const std::string& name : m_visibleDistributionColumns())
            if (schema.count(name) && taken.insert(name).second)
                order.push_back(name);

    // The neighbourhood runs from two columns before the first selected one to two after the last,
    // with those in between; first stays -1 when no selected name is in the schema.
    long first = -1, last = -1;
    for (size_t i = 0; i < schemaColumns.size(); ++i) {
        if (selected.count(schemaColumns[i])) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    }
    if (first >= 0) {
        const long from = std::max(first - 2, 0L);
        const long to = std::min(last + 2, long(schemaColumns.size()) - 1);
        for (long i = from; i <= to; ++i)
            if (taken.insert(schemaColumns[size_t(i)]).second)
                order.push_back(schemaColumns[size_t(i)]);
    }
    for (const std::string& name : schemaColumns)
        if (taken.insert(name).second)
            order.push_back(name);
    return order;
}

} // namespace vorn
