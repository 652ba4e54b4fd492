/*
 * Shows one frame as a page of its own and routes edit commands for it. Cut, copy, delete and
 * select all go to the grid on show, duplicate goes to the document's selected items, and paste
 * goes to the canvas if the clipboard holds canvas items and otherwise to the grid. canPerform()
 * and perform() decide in the same order, so a change to one belongs in the other.
 */
#include "VornTrevani/FrameViewViews/DataFrameContainer.h"

#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QVBoxLayout>

namespace vorn {

DataFrameContainer::DataFrameContainer(std::shared_ptr<DataFrame> frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* view = new DataFrameView(*m_frame, ContainerType::Tab, PreviewTableFeature::allFeatures(), true, this);
    view->observeActivity();
    m_view = view;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

QWidget* DataFrameContainer::dataFrameView() const noexcept
{
    return m_view;
}

namespace {

// The commands the page hands to the frame's grid.
bool isGridCommand(EditCommand command)
{
    switch (command) {
    case EditCommand::cut:
    case EditCommand::copy:
    case EditCommand::paste:
    case EditCommand::delete_:
    case EditCommand::selectAll: return true;
    default: return false;
    }
}

} // namespace

// Names the commands the page knows in any state; canPerform() tells whether one can act now.
bool DataFrameContainer::respondsTo(EditCommand command) const
{
    return command == EditCommand::duplicate || isGridCommand(command);
}

namespace {

// Canvas items on the clipboard paste before anything the grid takes.
bool clipboardHoldsCanvasItems()
{
    // The clipboard may offer no data object at all, which counts as holding no canvas items.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    return clipboard && clipboard->hasFormat(PasteboardTypes::canvasItems());
}

} // namespace

bool DataFrameContainer::canPerform(EditCommand command) const
{
    if (command == EditCommand::paste && clipboardHoldsCanvasItems())
        return m_frame->document() != nullptr;
    if (isGridCommand(command)) {
        // The grid is looked up for each command because there may be none on show.
        const TableGrid* grid = m_view->shownTableGrid();
        return grid && grid->canPerform(command);
    }
    const Document* document = m_frame->document();
    return respondsTo(command) && document && !document->selectionManager().selectedItemIds().empty();
}

void DataFrameContainer::perform(EditCommand command)
{
    if (command == EditCommand::paste && clipboardHoldsCanvasItems()) {
        if (Document* document = m_frame->document())
            if (pasteCanvasItems(*document, *QGuiApplication::clipboard()->mimeData(), std::nullopt)
                == CanvasItemsPaste::unreadable)
                (void)document->services().alert(unreadableCanvasItemsAlert());
        // A canvas paste ends here even without a document or with unreadable items, so it never
        // falls through to the grid.
        return;
    }
    if (isGridCommand(command)) {
        if (TableGrid* grid = m_view->shownTableGrid(); grid && grid->canPerform(command))
            grid->perform(command);
        return;
    }
    Document* document = m_frame->document();
    if (!respondsTo(command) || !document)
        return;
    // The ids are held in a local set, so duplicating may change the selection without disturbing
    // them.
    const std::set<Uuid> ids = document->selectionManager().selectedItemIds();
    if (!ids.empty())
        document->duplicateItems(ids, true);
}

} // namespace vorn
