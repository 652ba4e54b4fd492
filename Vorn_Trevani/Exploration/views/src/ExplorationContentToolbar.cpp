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

// A toolbar symbol tinted by its button's state: the selection colour
// while active (a toggle switched on), the secondary text colour while it
// can be used, the faint one while it cannot.
QIcon toolbarIcon(const QString& symbol, const QPalette& palette)
{
    QColor secondary = palette.color(QPalette::ButtonText);
    secondary.setAlphaF(0.75f);
    QIcon icon;
    const QSize size(16, 16);
    for (const qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(symbolPixmap(symbol, size, secondary, dpr), QIcon::Normal, QIcon::Off);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::Highlight), dpr), QIcon::Normal, QIcon::On);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::Highlight), dpr), QIcon::Active, QIcon::On);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::PlaceholderText), dpr), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::PlaceholderText), dpr), QIcon::Disabled, QIcon::On);
    }
    return icon;
}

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

    addChartTypeButton();
    addSeparator();
    addAxisCommands();
    addSeparator();
    addBIModeToggle();
    addSeparator();
    addInteractionToggles();
    addElementGroup();
    showEditingGroup(false);

    setChartType(ExplorationChartType::automatic);
    setSwapEnabled(false);
    setChartCommandsEnabled(false);
}

void ExplorationContentToolbar::addChartTypeButton()
{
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
}

void ExplorationContentToolbar::addAxisCommands()
{
    m_swap = addAction(toolbarIcon(QStringLiteral("arrow.left.arrow.right"), palette()),
        tr("Swap Axes"));
    m_swap->setObjectName(QStringLiteral("ExplorationSwapAxes"));
    connect(m_swap, &QAction::triggered, this, &ExplorationContentToolbar::swapAxesRequested);

    m_sortButton = new QToolButton(this);
    m_sortButton->setObjectName(QStringLiteral("ExplorationSortButton"));
    m_sortButton->setIcon(toolbarIcon(QStringLiteral("arrow.up.arrow.down"), palette()));
    m_sortButton->setText(tr("Sort"));
    m_sortButton->setAccessibleName(tr("Sort categories"));
    m_sortButton->setToolTip(tr("Sort the chart’s categories"));
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_sortButton, &QToolButton::clicked, this, &ExplorationContentToolbar::sortMenuRequested);
    addWidget(m_sortButton);

    m_zoom = addAction(toolbarIcon(QStringLiteral("arrow.up.left.and.arrow.down.right"), palette()),
        tr("Zoom to Fit"));
    m_zoom->setObjectName(QStringLiteral("ExplorationZoomToFit"));
    m_zoom->setToolTip(tr("Fit the axes to the data"));
    connect(m_zoom, &QAction::triggered, this, &ExplorationContentToolbar::zoomToFitRequested);
}

void ExplorationContentToolbar::addBIModeToggle()
{
    m_biMode = addAction(tr("BI Mode"));
    m_biMode->setObjectName(QStringLiteral("ExplorationBIMode"));
    m_biMode->setCheckable(true);
    m_biMode->setToolTip(tr("Aggregate automatically: group text and dates, sum numbers beside them"));
    connect(m_biMode, &QAction::triggered, this, &ExplorationContentToolbar::biModeToggled);
}

void ExplorationContentToolbar::addInteractionToggles()
{
    // The interactions, each with the key that also switches it (named in
    // full in the tool tip; the bar keeps short titles so it fits beside
    // the inspector).
    struct Toggle {
        ExplorationChartInteraction interaction;
        QString title;
        QString toolTip;
    };
    const Toggle interactions[] = {
        {ExplorationChartInteraction::line, tr("Line"), tr("Tracking Line (L)")},
        {ExplorationChartInteraction::rangeSelection, tr("Range"), tr("Range Selection (R)")},
        {ExplorationChartInteraction::boxSelection, tr("Box"), tr("Box Selection (B)")},
        {ExplorationChartInteraction::valueSelection, tr("Value"), tr("Value Selection (P)")},
    };
    m_interactionGroup.append(actions().constLast()); // the separator before them
    for (const Toggle& entry : interactions) {
        const ExplorationChartInteraction interaction = entry.interaction;
        QAction* action = addAction(entry.title);
        action->setObjectName(QString::fromLatin1(rawValue(interaction)));
        action->setCheckable(true);
        action->setToolTip(entry.toolTip);
        connect(action, &QAction::triggered, this,
            [this, interaction](bool checked) { emit interactionToggled(interaction, checked); });
        m_interactions[interaction] = action;
    }
    addSeparator();
    auto* orientations = new QActionGroup(this);
    orientations->setExclusive(true);
    const std::pair<ExplorationInteractionOrientation, QString> orientationTitles[] = {
        {ExplorationInteractionOrientation::vertical, tr("Vertical")},
        {ExplorationInteractionOrientation::horizontal, tr("Horizontal")},
    };
    for (const auto& entry : orientationTitles) {
        const ExplorationInteractionOrientation orientation = entry.first;
        QAction* action = addAction(entry.second);
        action->setObjectName(QString::fromLatin1(rawValue(orientation)));
        action->setCheckable(true);
        action->setToolTip(entry.second);
        orientations->addAction(action);
        // Clicking the chosen one again keeps it chosen and still tells.
        connect(action, &QAction::triggered, this, [this, orientation] {
            showOrientation(orientation);
            emit orientationChosen(orientation);
        });
        m_orientations[orientation] = action;
    }
    for (const auto& [interaction, action] : m_interactions)
        m_interactionGroup.append(action);
    for (const auto& [orientation, action] : m_orientations)
        m_interactionGroup.append(action);
    m_interactionGroup.append(actions().at(actions().indexOf(m_orientations.begin()->second) - 1)); // their separator
}

void ExplorationContentToolbar::addElementGroup()
{
    m_addText = addAction(toolbarIcon(QStringLiteral("text.character"), palette()), tr("Text"));
    m_addText->setObjectName(QStringLiteral("ExplorationAddText"));
    m_addText->setCheckable(true);
    m_addText->setToolTip(tr("Add Text (T)"));
    connect(m_addText, &QAction::triggered, this, [this] {
        // The controller says whether the tool is on.
        m_addText->setChecked(!m_addText->isChecked());
        emit addTextRequested();
    });
    m_annotationButton = new QToolButton(this);
    m_annotationButton->setObjectName(QStringLiteral("ExplorationAddAnnotation"));
    m_annotationButton->setText(tr("Annotation"));
    m_annotationButton->setIcon(toolbarIcon(QStringLiteral("tag"), palette()));
    m_annotationButton->setToolTip(tr("Add Annotation"));
    m_annotationButton->setAccessibleName(tr("Add Annotation"));
    m_annotationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_annotationButton->setPopupMode(QToolButton::InstantPopup);
    auto* annotations = new QMenu(m_annotationButton);
    const std::pair<ExplorationElementKind, QString> annotationEntries[] = {
        {ExplorationElementKind::annotationLine, tr("Line")},
        {ExplorationElementKind::annotationRange, tr("Range")},
        {ExplorationElementKind::annotationBox, tr("Box")},
    };
    for (const auto& entry : annotationEntries) {
        const ExplorationElementKind kind = entry.first;
        QAction* item = annotations->addAction(entry.second);
        item->setObjectName(QString::fromLatin1(rawValue(kind)));
        connect(item, &QAction::triggered, this, [this, kind] { emit elementRequested(kind); });
    }
    m_annotationButton->setMenu(annotations);
    m_annotationAction = addWidget(m_annotationButton);
    m_addLegend = addAction(toolbarIcon(QStringLiteral("list.bullet.rectangle"), palette()), tr("Legend"));
    m_addLegend->setObjectName(QStringLiteral("ExplorationAddLegend"));
    m_addLegend->setToolTip(tr("Add Legend"));
    connect(m_addLegend, &QAction::triggered, this, [this] { emit elementRequested(ExplorationElementKind::legend); });
    m_addImage = addAction(toolbarIcon(QStringLiteral("photo"), palette()), tr("Image"));
    m_addImage->setObjectName(QStringLiteral("ExplorationAddImage"));
    m_addImage->setToolTip(tr("Add Image"));
    connect(m_addImage, &QAction::triggered, this, [this] { emit elementRequested(ExplorationElementKind::image); });
}

void ExplorationContentToolbar::setChartCommandsEnabled(bool enabled)
{
    m_sortButton->setEnabled(enabled);
    m_zoom->setEnabled(enabled);
}

QMenu* ExplorationContentToolbar::sortMenu() const
{
    return m_sortMenu.data();
}

void ExplorationContentToolbar::popUpSortMenu(const std::optional<SortMenuDescriptor>& descriptor)
{
    if (m_sortMenu)
        m_sortMenu->deleteLater();
    m_sortMenu = new QMenu(this);
    m_sortMenu->setObjectName(QStringLiteral("ExplorationSortMenu"));
    m_sortMenu->setAttribute(Qt::WA_DeleteOnClose);
    if (!descriptor) {
        m_sortMenu->addAction(tr("Nothing to Sort"))->setEnabled(false);
    } else {
        for (const SortMenuEntry& entry : descriptor->entries) {
            if (!entry.isItem) {
                m_sortMenu->addSeparator();
                continue;
            }
            QAction* action = m_sortMenu->addAction(entry.title);
            action->setCheckable(true);
            action->setChecked(entry.sort == descriptor->currentSort);
            connect(action, &QAction::triggered, this,
                [this, axisId = descriptor->axisId, sort = entry.sort] { emit sortChosen(axisId, sort); });
        }
    }
    m_sortMenu->popup(m_sortButton->mapToGlobal(QPoint(0, m_sortButton->height() + 4)));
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

QAction* ExplorationContentToolbar::interactionAction(ExplorationChartInteraction interaction) const
{
    const auto found = m_interactions.find(interaction);
    return found == m_interactions.end() ? nullptr : found->second;
}

QAction* ExplorationContentToolbar::orientationAction(ExplorationInteractionOrientation orientation) const
{
    const auto found = m_orientations.find(orientation);
    return found == m_orientations.end() ? nullptr : found->second;
}

void ExplorationContentToolbar::showActiveInteractions(const std::set<ExplorationChartInteraction>& enabled)
{
    for (const auto& [interaction, action] : m_interactions)
        action->setChecked(enabled.count(interaction) > 0);
}

void ExplorationContentToolbar::showOrientation(ExplorationInteractionOrientation orientation)
{
    for (const auto& [value, action] : m_orientations)
        action->setChecked(value == orientation);
}

void ExplorationContentToolbar::setBIModeEnabled(bool enabled)
{
    m_biMode->setChecked(enabled);
}

void ExplorationContentToolbar::setSwapEnabled(bool enabled)
{
    m_swap->setEnabled(enabled);
}

void ExplorationContentToolbar::showEditingGroup(bool editing)
{
    for (QAction* action : m_interactionGroup)
        action->setVisible(!editing);
    for (QAction* action : {m_addText, m_annotationAction, m_addLegend, m_addImage})
        action->setVisible(editing);
}

void ExplorationContentToolbar::setTextToolActive(bool active)
{
    m_addText->setChecked(active);
}

} // namespace vorn
