#include "VornTrevani/ExplorationViews/ExplorationChartWarningPill.h"

#include "VornTrevani/ControlsViews/Popover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

ExplorationChartWarningPill::ExplorationChartWarningPill(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationChartWarningPill"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popover = new Popover(QStringLiteral("exclamationmark.triangle.fill"), std::nullopt, [this](bool) {
        auto* content = new QWidget;
        auto* list = new QVBoxLayout(content);
        list->setContentsMargins(14, 12, 14, 12);
        list->setSpacing(8);
        m_list = content;
        fillList();
        return content;
    }, this);
    layout->addWidget(m_popover);
    QToolButton* button = m_popover->button();
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAccessibleName(tr("Chart Warnings"));
    button->setToolTip(tr("Chart Warnings"));
    QFont font = button->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setFixedHeight(22);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 11px; padding: 0 8px; background: palette(base); }"));
    hide();
}

void ExplorationChartWarningPill::setWarnings(std::vector<charts::ChartValidationWarning> warnings)
{
    if (warnings == m_warnings)
        return;
    m_warnings = std::move(warnings);
    m_popover->button()->setText(QString::number(m_warnings.size()));
    closePopover();
    fillList();
    updateVisibility();
}

void ExplorationChartWarningPill::setSuppressed(bool suppressed)
{
    if (m_isSuppressed == suppressed)
        return;
    m_isSuppressed = suppressed;
    closePopover();
    updateVisibility();
}

void ExplorationChartWarningPill::updateVisibility()
{
    setVisible(!m_warnings.empty() && !m_isSuppressed);
    if (isVisible()) {
        adjustSize();
        raise();
    }
}

void ExplorationChartWarningPill::closePopover()
{
    if (m_popover->isPopoverShown())
        m_popover->togglePopover();
}

void ExplorationChartWarningPill::fillList()
{
    if (!m_list)
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_list->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* title = new QLabel(tr("Chart Warnings"), m_list);
    QFont bold = title->font();
    bold.setPointSizeF(12);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    layout->addWidget(title);
    for (const charts::ChartValidationWarning& warning : m_warnings) {
        auto* message = new QLabel(QString::fromStdString(warning.message), m_list);
        message->setObjectName(QStringLiteral("ChartWarningMessage"));
        message->setWordWrap(true);
        message->setMaximumWidth(260);
        message->setForegroundRole(QPalette::PlaceholderText);
        QFont small = message->font();
        small.setPointSizeF(11);
        message->setFont(small);
        layout->addWidget(message);
    }
    m_list->adjustSize();
}

QStringList ExplorationChartWarningPill::listedMessages() const
{
    QStringList out;
    if (!m_list)
        return out;
    for (const QLabel* label : m_list->findChildren<QLabel*>(QStringLiteral("ChartWarningMessage")))
        out.append(label->text());
    return out;
}

} // namespace vorn
