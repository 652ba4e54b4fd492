#include "VornTrevani/FrameViewViews/DataFrameContainer.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"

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

bool DataFrameContainer::respondsTo(EditCommand command) const
{
    return command == EditCommand::duplicate;
}

bool DataFrameContainer::canPerform(EditCommand command) const
{
    const Document* document = m_frame->document();
    return respondsTo(command) && document && !document->selectionManager().selectedItemIds().empty();
}

void DataFrameContainer::perform(EditCommand command)
{
    Document* document = m_frame->document();
    if (!respondsTo(command) || !document)
        return;
    const std::set<Uuid> ids = document->selectionManager().selectedItemIds();
    if (!ids.empty())
        document->duplicateItems(ids, true);
}

} // namespace vorn
