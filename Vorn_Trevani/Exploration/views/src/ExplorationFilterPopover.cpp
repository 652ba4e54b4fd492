/*
 * Edits one column's filter in a popover that can be torn off into its own window. Each time the
 * popover asks for content, makePanel builds a new panel, and m_read and m_write connect it to the
 * rules. When the popover closes without a window, or its window is destroyed, finishEditing
 * writes the closing state of the rules once and then calls m_onClose. Deleting the object skips
 * that last write.
 */
#include "VornTrevani/ExplorationViews/ExplorationFilterPopover.h"

#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/ExplorationFilterRuleStore.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"

#include <QTimer>

namespace vorn {

ExplorationFilterPopover::ExplorationFilterPopover(ExplorationFilterRuleStore::Read read,
    ExplorationFilterRuleStore::Write write, std::shared_ptr<DataFrame> sourceFrame, std::string column, QWidget* host,
    std::function<void()> onClose)
    : QObject(host)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_frame(std::move(sourceFrame))
    , m_column(std::move(column))
    , m_onClose(std::move(onClose))
{
    m_popover = new Popover(QStringLiteral("line.3.horizontal.decrease.circle"),
        PopoverDetachOptions {tr("Filter: %1").arg(QString::fromStdString(m_column))},
        [this](bool detached) {
            // The popover's panel and the window's panel are kept in separate pointers, so
            // building one does not lose track of the other.
            QWidget* panel = makePanel();
            (detached ? m_detachedPanel : m_panel) = qobject_cast<FilterPanelMainView*>(panel);
            return panel;
        },
        host);
    m_popover->setObjectName(QStringLiteral("ExplorationFilterPopover"));
    m_popover->hide();
    connect(m_popover, &Popover::detached, this, [this](QWidget* window) {
        connect(window, &QObject::destroyed, this, [this] { finishEditing(); });
    });
    // A popover torn off goes on editing in its window; closed any other way
    // editing ends.
    connect(m_popover, &Popover::popoverClosed, this, [this] {
        if (!m_popover->detachedWindow())
            QTimer::singleShot(0, this, [this] {
                // The check waits for the next turn of the event loop and looks again, because by
                // then the popover may be gone, torn off or open once more.
                if (m_popover && !m_popover->detachedWindow() && !m_popover->isPopoverShown())
                    finishEditing();
            });
    });
}

ExplorationFilterPopover::~ExplorationFilterPopover()
{
    // A replaced popover takes its window with it.
    m_finished = true;
    // m_finished is set first, so a window destroyed by this delete finds finishEditing already
    // spent. Deleting here in the body also happens before the members, m_frame among them, are
    // released.
    delete m_popover.data();
}

QWidget* ExplorationFilterPopover::makePanel()
{
    // The store gets the frame as a raw pointer and the view as a reference, so m_frame must not
    // be null.
    auto store = std::make_unique<ExplorationFilterRuleStore>(m_read, m_write, m_frame.get());
    auto* panel = new FilterPanelMainView(std::move(store), *m_frame, m_column, FilterPanelStyle::popover);
    // The panel's own size: room for a value list under the condition.
    panel->setMinimumSize(320, 480);
    return panel;
}

void ExplorationFilterPopover::show(QWidget* anchor)
{
    if (anchor && m_popover->parentWidget()) {
        // The popover opens to the right of the pill: its button stands at
        // the pill's right end.
        const QPoint at = anchor->mapTo(m_popover->parentWidget(), QPoint(anchor->width() - 16, 0));
        // A pill 200 wide and 28 high gives a strip 16 by 28 that starts 184 into the pill. mapTo
        // needs the popover's parent to be an ancestor of the anchor.
        m_popover->setGeometry(QRect(at, QSize(16, anchor->height())));
        m_popover->setPreferredEdge(Popover::Edge::right, anchor);
    }
    // Toggling an open popover would close it, so a second call only moves it.
    if (!m_popover->isPopoverShown())
        m_popover->togglePopover();
}

FilterPanelMainView* ExplorationFilterPopover::panel() const
{
    // The window's panel wins while it exists, even if the popover's own is still there.
    return m_detachedPanel ? m_detachedPanel.data() : m_panel.data();
}

QWidget* ExplorationFilterPopover::detachedWindow() const
{
    return m_popover ? m_popover->detachedWindow() : nullptr;
}

void ExplorationFilterPopover::finishEditing()
{
    if (m_finished)
        return;
    // Set before the calls below, so a close signal that arrives during them does not write twice.
    m_finished = true;
    m_write(finishingFilterEdit(m_read(), m_column));
    if (m_onClose)
        m_onClose();
}

} // namespace vorn
