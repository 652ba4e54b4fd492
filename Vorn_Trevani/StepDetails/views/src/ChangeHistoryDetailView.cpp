/*
 * Puts a form view inside a scroll area, feeds it from the model the view owns, and picks the view
 * and model that suit a step or source kind. Control runs through the model: configure hands it
 * the frame, step index and document, its changed signal calls refresh, and refresh copies its
 * form into the form view.
 */
#include "VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h"

#include "VornTrevani/StepDetails/DetailViewModelFactory.h"
#include "VornTrevani/StepDetailsViews/CustomColumnDetailView.h"
#include "VornTrevani/StepDetailsViews/DetailFormView.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vorn {

ChangeHistoryDetailView::ChangeHistoryDetailView(std::unique_ptr<StepDetailViewModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("ChangeHistoryDetailView"));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAccessibleName(tr("Details of the selected step"));
    // A Tab stop (its arrows scroll a long form): ringed while it has the
    // keyboard, in the edge it always keeps for that.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { border: 2px solid transparent; border-radius: 3px; }"
                                           " QScrollArea:focus { border-color: palette(highlight); }"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    // Must stay a QVBoxLayout: the subclasses cast content()->layout() to that type and insert
    // their own boxes above the form.
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_form = new DetailFormView(m_content);
    column->addWidget(m_form, 1);
    m_scroll->setWidget(m_content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // The call is virtual, so once a subclass is built its override runs. During this constructor
    // only the base version could run, which is why a subclass fills its own controls itself.
    connect(m_model.get(), &StepDetailViewModel::changed, this, [this] { refresh(); });
    // The empty state of a fresh view.
    m_form->setForm(m_model->form());
}

ChangeHistoryDetailView::~ChangeHistoryDetailView() = default;

std::unique_ptr<ChangeHistoryDetailView> ChangeHistoryDetailView::make(TransformType kind, QWidget* parent)
{
    switch (kind) {
    case TransformType::renameColumn: return std::make_unique<RenameColumnDetailView>(parent);
    case TransformType::customColumn: return std::make_unique<CustomColumnDetailView>(parent);
    // The two subclasses above create their own models; the other kinds get the plain form view
    // over a model from the factory.
    default: return std::make_unique<ChangeHistoryDetailView>(makeStepDetailViewModel(kind), parent);
    }
}

std::unique_ptr<ChangeHistoryDetailView> ChangeHistoryDetailView::makeForSource(FlowSourceType kind, QWidget* parent)
{
    return std::make_unique<ChangeHistoryDetailView>(makeSourceDetailViewModel(kind), parent);
}

void ChangeHistoryDetailView::configure(const FlowDataFramePtr& dataFrame, std::optional<long> transformIndex,
    Document* document)
{
    m_model->configure(dataFrame, transformIndex, document);
}

void ChangeHistoryDetailView::refresh()
{
    m_form->setForm(m_model->form());
}

} // namespace vorn
