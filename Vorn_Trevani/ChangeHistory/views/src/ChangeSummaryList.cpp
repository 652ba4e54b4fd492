/*
 * Shows the transforms of one data frame as a flat list of icons and titles, under a heading that
 * counts them. showSteps() hands the frame to the model, then words the heading from the same
 * frame, so count and rows agree. The list reads each row back through data().
 */
#include "VornTrevani/ChangeHistoryViews/ChangeSummaryList.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"

#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace vorn {

namespace {

const QColor stepPurple(0xaf, 0x52, 0xde);

} // namespace

void ChangeSummaryListModel::setFrame(const FlowDataFramePtr& frame)
{
    // The swap stands between begin and end so that attached views drop their old indexes; a null
    // frame leaves no rows.
    beginResetModel();
    m_steps = frame ? frame->transforms() : std::vector<AnyTransform> {};
    endResetModel();
}

int ChangeSummaryListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a step, and steps have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_steps.size());
}

QVariant ChangeSummaryListModel::data(const QModelIndex& index, int role) const
{
    // Guards the unchecked indexing below: with three steps, row 3 gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AnyTransform& step = m_steps[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(step.displayTitle());
    case Qt::DecorationRole:
        return symbolIcon(stepSymbolName(step.transformType()), stepPurple, QSize(18, 18));
    default:
        return {};
    }
}

ChangeSummaryList::ChangeSummaryList(QWidget* parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_list(new QListView(this))
    , m_model(new ChangeSummaryListModel(this))
{
    setObjectName(QStringLiteral("ChangeSummaryList"));
    QFont heading = m_heading->font();
    // Scales with the inherited font: 13 points become 12.
    heading.setPointSizeF(heading.pointSizeF() * 12.0 / 13.0);
    heading.setWeight(QFont::DemiBold);
    m_heading->setFont(heading);
    m_heading->setForegroundRole(QPalette::PlaceholderText);
    m_list->setObjectName(QStringLiteral("ChangeSummaryTable"));
    m_list->setAccessibleName(tr("Changes"));
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    // The steps lie on the pane itself, as the heading does.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The same size data() asks of symbolIcon(); change both together.
    m_list->setIconSize(QSize(18, 18));
    // The view takes one row's size for all, so rows must stay equally tall.
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(4);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->setSpacing(8);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    // Needs the heading and model in place; starts the pane empty.
    showSteps(nullptr);
}

void ChangeSummaryList::showSteps(const FlowDataFramePtr& frame)
{
    m_model->setFrame(frame);
    // No frame reads "Changes"; a frame without steps reads "Changes (0)".
    m_heading->setText(frame ? tr("Changes (%1)").arg(frame->transforms().size()) : tr("Changes"));
}

} // namespace vorn
