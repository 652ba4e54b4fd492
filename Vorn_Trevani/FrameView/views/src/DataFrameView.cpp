#include "VornTrevani/FrameViewViews/DataFrameView.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameAdvisories.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/PipelineViews/ActivityNotificationOverlay.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

namespace {

void recompute(DataFrame& frame, bool withDistributions)
{
    if (const Document* document = frame.document())
        if (const auto controller = DataFrameController::existing(*document, frame.id()))
            controller->computeFrame(withDistributions);
}

} // namespace

QString containerTypeName(ContainerType type)
{
    switch (type) {
    case ContainerType::Canvas: return QStringLiteral("Canvas");
    case ContainerType::Tab: return QStringLiteral("Tab");
    case ContainerType::ChangeHistoryDetail: return QStringLiteral("ChangeHistoryDetail");
    case ContainerType::TimelineEdit: return QStringLiteral("TimelineEdit");
    }
    return {};
}

DataFrameHeaderView::DataFrameHeaderView(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameHeaderView"));
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolPixmap(dataFrameIconSymbol(frame.flowDataFrame()->source().flowSourceLocation()), QSize(16, 16),
        palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    m_name = new EditableLabel(QString::fromStdString(frame.name()), this);
    m_name->setObjectName(QStringLiteral("DataFrameName"));
    QFont font = m_name->font();
    font.setBold(true);
    m_name->setFont(font);
    m_name->onCommit = [this](const QString& name) {
        const std::string trimmed = name.trimmed().toStdString();
        if (trimmed.empty() || trimmed == dataFrame().name()) {
            m_name->setText(QString::fromStdString(dataFrame().name()));
            return;
        }
        Document* document = dataFrame().document();
        dataFrame().flowDataFrame()->changeName(trimmed, document ? &document->undoManager() : nullptr);
    };
    connect(&frame, &DocumentItem::nameChanged, this, [this] {
        if (!m_name->isEditing())
            m_name->setText(QString::fromStdString(dataFrame().name()));
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(icon);
    layout->addWidget(m_name, 1);
    setFixedHeight(32);
}

DataFrameBody::DataFrameBody(DataFrame& frame, PreviewTableFeature features, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new DataFrameTable(frame, features, this);
    layout->addWidget(m_table);
    m_errorOverlay = new ErrorOverlayView(this);
    connect(m_errorOverlay, &ErrorOverlayView::retryRequested, this, &DataFrameBody::retry);
    if (Document* document = frame.document())
        m_activityOverlay = new ActivityNotificationOverlay(*document, this);

    // The advisory centre announces errors for every frame; this body shows
    // its own frame's only.
    NotificationCenter::shared().addObserver(FrameControllerNotifications::dataFrameErrorDidChange(), this,
        [this](const Notification& notification) {
            if (notification.userInfo.value(QStringLiteral("frameId")).toString().toStdString() != dataFrame().id().toString())
                return;
            const QVariant error = notification.userInfo.value(QStringLiteral("error"));
            if (error.typeId() == qMetaTypeId<VornError>())
                m_errorOverlay->show(*static_cast<const VornError*>(error.constData()), QString::fromStdString(dataFrame().name()), false);
            else if (error.typeId() == QMetaType::QString)
                m_errorOverlay->show(VornError(error.toString().toStdString()), QString::fromStdString(dataFrame().name()), false);
            else
                m_errorOverlay->clear();
            m_errorOverlay->setGeometry(rect());
        });
}

void DataFrameBody::retry()
{
    m_errorOverlay->clear();
    if (Document* document = dataFrame().document())
        if (auto* advisories = document->manager<FrameAdvisories>())
            advisories->removeAdvisories(dataFrame().id());
    recompute(dataFrame(), true);
}

void DataFrameBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_errorOverlay->setGeometry(rect());
}

DataFrameView::DataFrameView(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameView"));
    m_header = new DataFrameHeaderView(frame, this);
    m_body = new DataFrameBody(frame, features, this);
    const QString splitId = QString::fromStdString(frame.id().toString()) + QStringLiteral("-utilityArea-")
        + containerTypeName(containerType);
    m_footer = new DataFrameFooterView(frame, splitId, this);
    connect(m_footer, &DataFrameFooterView::rowLimitChanged, this, [&frame] { recompute(frame, true); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_footer);
    setFocusProxy(m_body->table());
}

} // namespace vorn
