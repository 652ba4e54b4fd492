#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace vorn {

namespace {

constexpr ExplorationChartType chartTypes[] = {ExplorationChartType::automatic, ExplorationChartType::bar,
    ExplorationChartType::line, ExplorationChartType::area, ExplorationChartType::scatter, ExplorationChartType::cell};

QString typeTitle(ExplorationChartType type)
{
    return QCoreApplication::translate("ExplorationChartType", displayName(type));
}

} // namespace

ExplorationContentToolbar::ExplorationContentToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ExplorationContentToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* menu = new QMenu(this);
    m_types = new QActionGroup(this);
    for (const ExplorationChartType type : chartTypes) {
        QAction* action = menu->addAction(typeTitle(type));
        action->setCheckable(true);
        action->setData(static_cast<int>(type));
        m_types->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { emit chartTypeChosen(type); });
    }
    m_typeButton = new QToolButton(this);
    m_typeButton->setObjectName(QStringLiteral("ExplorationChartTypeButton"));
    m_typeButton->setAccessibleName(tr("Chart type"));
    m_typeButton->setToolTip(tr("Chart Type"));
    m_typeButton->setMenu(menu);
    m_typeButton->setPopupMode(QToolButton::InstantPopup);
    m_typeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addWidget(m_typeButton);
    addSeparator();

    m_swap = addAction(symbolIcon(QStringLiteral("arrow.left.arrow.right"), palette().color(QPalette::ButtonText)),
        tr("Swap Axes"));
    m_swap->setObjectName(QStringLiteral("ExplorationSwapAxes"));
    connect(m_swap, &QAction::triggered, this, &ExplorationContentToolbar::swapAxesRequested);

    m_biMode = addAction(tr("BI Mode"));
    m_biMode->setObjectName(QStringLiteral("ExplorationBIMode"));
    m_biMode->setCheckable(true);
    m_biMode->setToolTip(tr("Aggregate automatically: group text and dates, sum numbers beside them"));
    connect(m_biMode, &QAction::triggered, this, &ExplorationContentToolbar::biModeToggled);

    setChartType(ExplorationChartType::automatic);
    setSwapEnabled(false);
}

QAction* ExplorationContentToolbar::chartTypeAction(ExplorationChartType type) const
{
    for (QAction* action : m_types->actions())
        if (action->data().toInt() == static_cast<int>(type))
            return action;
    return nullptr;
}

void ExplorationContentToolbar::setChartType(ExplorationChartType type)
{
    if (QAction* action = chartTypeAction(type))
        action->setChecked(true);
    m_typeButton->setText(typeTitle(type));
}

void ExplorationContentToolbar::setBIModeEnabled(bool enabled)
{
    m_biMode->setChecked(enabled);
}

void ExplorationContentToolbar::setSwapEnabled(bool enabled)
{
    m_swap->setEnabled(enabled);
}

} // namespace vorn
