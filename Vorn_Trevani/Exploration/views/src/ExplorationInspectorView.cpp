#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vorn {

ExplorationInspectorView::ExplorationInspectorView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationInspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QVBoxLayout;
    m_header->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_header);
    auto* body = new QWidget(this);
    m_body = new QStackedLayout(body);
    m_panelArea = new QWidget(body);
    auto* panelLayout = new QVBoxLayout(m_panelArea);
    panelLayout->setContentsMargins(12, 24, 12, 12);
    m_emptyLabel = new QLabel(tr("No chart selected"), m_panelArea);
    m_emptyLabel->setObjectName(QStringLiteral("ExplorationInspectorEmptyState"));
    m_emptyLabel->setAlignment(Qt::AlignHCenter);
    m_emptyLabel->setForegroundRole(QPalette::PlaceholderText);
    panelLayout->addWidget(m_emptyLabel);
    panelLayout->addStretch(1);
    m_body->addWidget(m_panelArea);
    layout->addWidget(body, 1);
    updateEmptyState();
}

void ExplorationInspectorView::setOverrideWidget(QWidget* widget)
{
    if (m_override == widget)
        return;
    if (m_override) {
        m_body->removeWidget(m_override);
        m_override->hide();
        m_override->setParent(nullptr);
    }
    m_override = widget;
    if (widget) {
        m_body->addWidget(widget);
        m_body->setCurrentWidget(widget);
        widget->show();
    } else {
        m_body->setCurrentWidget(m_panelArea);
    }
    updateEmptyState();
}

bool ExplorationInspectorView::showItemPanel(const chart::ChartItem&)
{
    return false;
}

bool ExplorationInspectorView::showAxisTitlePanel(const chart::AxisItem&)
{
    return false;
}

bool ExplorationInspectorView::showElementPanel(const std::string&, const std::string&)
{
    return false;
}

void ExplorationInspectorView::clearPanels()
{
    m_hasSectionContent = false;
    updateEmptyState();
}

bool ExplorationInspectorView::showsEmptyState() const
{
    return !m_override && !m_hasSectionContent;
}

void ExplorationInspectorView::updateEmptyState()
{
    m_emptyLabel->setVisible(showsEmptyState());
}

} // namespace vorn
