/*
 * Builds a strip of icon buttons for a chart and turns clicks into signals; the only state it
 * shows is check marks, enabled buttons and the chart type button's face. The constructor appends
 * the controls from left to right, then sets their first state. After that, state comes in through
 * the setters and the user's choices go out as signals. The two directions stay apart because
 * clicks are read from triggered, which setChecked() does not raise, so a setter does not echo
 * back as a choice. Interaction and element controls share one stretch of the bar, and
 * showEditingGroup swaps them through their actions.
 */
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QLayout>
#include <QResizeEvent>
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
    // The secondary colour is the palette's button text at 75 % opacity, so it follows whichever
    // palette is passed in.
    QColor secondary = palette.color(QPalette::ButtonText);
    secondary.setAlphaF(0.75f);
    QIcon icon;
    const QSize size(16, 16);
    // Both pixel ratios go into the one icon, and Qt picks the pixmap that suits the screen it
    // paints on.
    for (const qreal dpr : {1.0, 2.0}) {
        icon.addPixmap(symbolPixmap(symbol, size, secondary, dpr), QIcon::Normal, QIcon::Off);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::Highlight), dpr), QIcon::Normal, QIcon::On);
        // Active is the mode under the pointer: a switched-on button keeps the selection colour
        // while hovered.
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::Highlight), dpr), QIcon::Active, QIcon::On);
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::PlaceholderText), dpr), QIcon::Disabled, QIcon::Off);
        // A disabled button is faint even when it is checked, so On and Off share the colour here.
        icon.addPixmap(symbolPixmap(symbol, size, palette.color(QPalette::PlaceholderText), dpr), QIcon::Disabled, QIcon::On);
    }
    return icon;
}

QString chartTypeSymbol(ExplorationChartType type)
{
    switch (type) {
    case ExplorationChartType::automatic: return QStringLiteral("wand.and.stars");
    case ExplorationChartType::bar: return QStringLiteral("chart.bar.fill");
    case ExplorationChartType::line: return QStringLiteral("chart.xyaxis.line");
    case ExplorationChartType::area: return QStringLiteral("chart.line.uptrend.xyaxis");
    case ExplorationChartType::scatter: return QStringLiteral("chart.dots.scatter");
    case ExplorationChartType::cell: return QStringLiteral("square.grid.3x3.fill");
    }
    // Only a value outside the enumerators gets here. Without a default label, the compiler can
    // still warn when a new enumerator has no symbol.
    return {};
}

QString typeTitle(ExplorationChartType type)
{
    // The title is looked up at each call under the context "ExplorationChartType", so
    // translations must be registered under that name.
    return QCoreApplication::translate("ExplorationChartType", displayName(type));
}

} // namespace

ExplorationContentToolbar::ExplorationContentToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ExplorationContentToolbar"));
    setMovable(false);
    setFloatable(false);
    // Symbols only: every button names itself in its tool tip and to
    // assistive technology, so the bar fits beside the sidebar.
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setContentsMargins(4, 0, 4, 1);
    layout()->setSpacing(10);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Not part of the tool bar's layout: resizeEvent places it by hand in the bottom pixel row,
    // which the 1 px bottom margin leaves free.
    m_bottomLine = new HorizontalDivider(this);

    // Left: the chart's own commands.
    addSwapAxes();
    addDivider();
    addChartTypeButton();
    addDivider();
    addBIModeToggle();
    addDivider();
    addSortButton();

    // An empty expanding widget takes the spare width and pushes whatever is added after it to the
    // right edge.
    auto* spring = new QWidget(this);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spring);

    // Right: the interactions, or the element tools while editing, then
    // Zoom to Fit.
    addInteractionToggles();
    addElementGroup();
    addDivider();
    addZoomToFit();
    // Needs both groups to exist: it walks m_interactionGroup and the four element actions, which
    // the calls above fill in.
    showEditingGroup(false);

    // These setters use the button and action pointers without a null check, so they must follow
    // the add calls. Swap, sort and zoom start disabled.
    setChartType(ExplorationChartType::automatic);
    setSwapEnabled(false);
    setChartCommandsEnabled(false);
}

void ExplorationContentToolbar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    m_bottomLine->setGeometry(0, height() - 1, width(), 1);
    // The buttons are created after the line and would stack above it, so it is raised again after
    // each layout.
    m_bottomLine->raise();
}

void ExplorationContentToolbar::paintEvent(QPaintEvent*)
{
    // The strip takes the colour of the controls' ground (like the chart
    // area under it), not the style's tool bar panel.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
}

// Returns the action rather than the divider, because a tool bar shows and hides its widgets
// through their actions; addInteractionToggles keeps one for that purpose.
QAction* ExplorationContentToolbar::addDivider()
{
    auto* divider = new VerticalDivider(this);
    divider->setFixedSize(1, 18);
    return addWidget(divider);
}

QAction* ExplorationContentToolbar::addSymbolAction(const QString& symbol, const QString& name)
{
    // The name is the tool tip and the accessible name of the button.
    QAction* action = addAction(toolbarIcon(symbol, palette()), name);
    action->setToolTip(name);
    // The tool bar itself makes this button during addAction, so it can only be sized afterwards.
    // The 22 px square matches addSymbolButton.
    if (QWidget* button = widgetForAction(action))
        button->setFixedSize(22, 22);
    return action;
}

// The button is a child of the bar but not yet laid out in it: the caller must still pass it to
// addWidget. Sort and annotation use this form because they open a menu at the button's own
// position.
QToolButton* ExplorationContentToolbar::addSymbolButton(const QString& symbol, const QString& name)
{
    auto* button = new QToolButton(this);
    button->setIcon(toolbarIcon(symbol, palette()));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    return button;
}

// Choosing a type moves the check mark and emits chartTypeChosen, but the button's symbol and
// title change only when setChartType is called. The action group is exclusive by default, so
// checking one type clears the previous one.
void ExplorationContentToolbar::addChartTypeButton()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ExplorationChartTypeMenu"));
    m_types = new QActionGroup(this);
    for (const ExplorationChartType type : chartTypes) {
        QAction* action = menu->addAction(symbolIcon(chartTypeSymbol(type), palette().color(QPalette::Text), QSize(12, 12)),
            typeTitle(type));
        action->setCheckable(true);
        // chartTypeAction finds the entry again by this number.
        action->setData(static_cast<int>(type));
        m_types->addAction(action);
        connect(action, &QAction::triggered, this, [this, type] { emit chartTypeChosen(type); });
    }
    // Like a pop-up button: it shows the chosen type, its symbol and title.
    m_typeButton = new QToolButton(this);
    m_typeButton->setObjectName(QStringLiteral("ExplorationChartTypeButton"));
    m_typeButton->setAccessibleName(tr("Chart type"));
    m_typeButton->setToolTip(tr("Chart Type"));
    m_typeButton->setMenu(menu);
    m_typeButton->setPopupMode(QToolButton::InstantPopup);
    m_typeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_typeButton->setIconSize(QSize(12, 12));
    m_typeButton->setAutoRaise(true);
    QFont small = m_typeButton->font();
    // Scales in proportion to the inherited font: 13 pt becomes 11 pt.
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    m_typeButton->setFont(small);
    addWidget(m_typeButton);
}

void ExplorationContentToolbar::addSwapAxes()
{
    m_swap = addSymbolAction(QStringLiteral("rectangle.landscape.rotate"), tr("Swap Axes"));
    m_swap->setObjectName(QStringLiteral("ExplorationSwapAxes"));
    connect(m_swap, &QAction::triggered, this, &ExplorationContentToolbar::swapAxesRequested);
}

void ExplorationContentToolbar::addSortButton()
{
    m_sortButton = addSymbolButton(QStringLiteral("arrow.up.arrow.down.circle"), tr("Sort"));
    m_sortButton->setObjectName(QStringLiteral("ExplorationSortButton"));
    // The click only asks for a menu. It is built when popUpSortMenu is called with the entries to
    // show.
    connect(m_sortButton, &QToolButton::clicked, this, &ExplorationContentToolbar::sortMenuRequested);
    addWidget(m_sortButton);
}

void ExplorationContentToolbar::addZoomToFit()
{
    m_zoom = addSymbolAction(QStringLiteral("arrow.up.left.and.down.right.magnifyingglass"), tr("Zoom to Fit"));
    m_zoom->setObjectName(QStringLiteral("ExplorationZoomToFit"));
    connect(m_zoom, &QAction::triggered, this, &ExplorationContentToolbar::zoomToFitRequested);
}

void ExplorationContentToolbar::addBIModeToggle()
{
    m_biMode = addSymbolAction(QStringLiteral("sum"), tr("BI Mode — auto-aggregate on drop"));
    m_biMode->setObjectName(QStringLiteral("ExplorationBIMode"));
    m_biMode->setCheckable(true);
    // The click has already flipped the check when triggered fires, so the signal is passed the
    // new state.
    connect(m_biMode, &QAction::triggered, this, &ExplorationContentToolbar::biModeToggled);
}

// Fills m_interactionGroup with the four toggles, a divider and the two orientations, so that
// showEditingGroup can hide them together. The toggles are in no exclusive group and several may
// be on at once; the orientations exclude each other.
void ExplorationContentToolbar::addInteractionToggles()
{
    // Each interaction with the key that also switches it.
    struct Toggle {
        ExplorationChartInteraction interaction;
        const char* symbol;
        QString name;
    };
    const Toggle interactions[] = {
        {ExplorationChartInteraction::line, "lines.measurement.vertical", tr("Tracking Line (L)")},
        {ExplorationChartInteraction::rangeSelection, "timeline.selection", tr("Range Selection (R)")},
        {ExplorationChartInteraction::boxSelection, "selection.pin.in.out", tr("Box Selection (B)")},
        {ExplorationChartInteraction::valueSelection, "smallcircle.filled.circle", tr("Value Selection (P)")},
    };
    for (const Toggle& entry : interactions) {
        // A copy for the lambda: the entries live in a local array, and a reference into it would
        // dangle once this method returns.
        const ExplorationChartInteraction interaction = entry.interaction;
        QAction* action = addSymbolAction(QString::fromLatin1(entry.symbol), entry.name);
        action->setObjectName(QString::fromLatin1(rawValue(interaction)));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
            [this, interaction](bool checked) { emit interactionToggled(interaction, checked); });
        m_interactions[interaction] = action;
        m_interactionGroup.append(action);
    }
    m_interactionGroup.append(addDivider());
    auto* orientations = new QActionGroup(this);
    orientations->setExclusive(true);
    struct Orientation {
        ExplorationInteractionOrientation orientation;
        const char* symbol;
        QString name;
    };
    const Orientation orientationEntries[] = {
        {ExplorationInteractionOrientation::vertical, "arrow.up.and.down", tr("Vertical")},
        {ExplorationInteractionOrientation::horizontal, "arrow.left.and.right", tr("Horizontal")},
    };
    for (const Orientation& entry : orientationEntries) {
        const ExplorationInteractionOrientation orientation = entry.orientation;
        QAction* action = addSymbolAction(QString::fromLatin1(entry.symbol), entry.name);
        action->setObjectName(QString::fromLatin1(rawValue(orientation)));
        action->setCheckable(true);
        orientations->addAction(action);
        // Clicking the chosen one again keeps it chosen and still tells.
        connect(action, &QAction::triggered, this, [this, orientation] {
            // Runs before the signal, so the check marks are already right when a listener reacts.
            showOrientation(orientation);
            emit orientationChosen(orientation);
        });
        m_orientations[orientation] = action;
        m_interactionGroup.append(action);
    }
}

// Creates the controls that take the place of the interactions while editing. The annotation
// entries, legend and image share elementRequested and differ only in the kind they send; text is
// the one checkable tool and has its own signal.
void ExplorationContentToolbar::addElementGroup()
{
    m_addText = addSymbolAction(QStringLiteral("text.character"), tr("Add Text (T)"));
    m_addText->setObjectName(QStringLiteral("ExplorationAddText"));
    m_addText->setCheckable(true);
    connect(m_addText, &QAction::triggered, this, [this] {
        // The controller says whether the tool is on.
        m_addText->setChecked(!m_addText->isChecked());
        emit addTextRequested();
    });
    m_annotationButton = addSymbolButton(QStringLiteral("tag"), tr("Add Annotation"));
    m_annotationButton->setObjectName(QStringLiteral("ExplorationAddAnnotation"));
    // The button owns the menu, so the two are deleted together. The menu is opened by the click
    // handler below instead of being set on the button.
    auto* annotations = new QMenu(m_annotationButton);
    struct Annotation {
        ExplorationElementKind kind;
        const char* symbol;
        QString title;
    };
    const Annotation annotationEntries[] = {
        {ExplorationElementKind::annotationLine, "minus", tr("Line")},
        {ExplorationElementKind::annotationRange, "equal", tr("Range")},
        {ExplorationElementKind::annotationBox, "rectangle.dashed", tr("Box")},
    };
    for (const Annotation& entry : annotationEntries) {
        const ExplorationElementKind kind = entry.kind;
        QAction* item = annotations->addAction(
            symbolIcon(QString::fromLatin1(entry.symbol), palette().color(QPalette::Text), QSize(12, 12)), entry.title);
        item->setObjectName(QString::fromLatin1(rawValue(kind)));
        connect(item, &QAction::triggered, this, [this, kind] { emit elementRequested(kind); });
    }
    // The menu opens 4 px under the button.
    connect(m_annotationButton, &QToolButton::clicked, this, [this, annotations] {
        annotations->popup(m_annotationButton->mapToGlobal(QPoint(0, m_annotationButton->height() + 4)));
    });
    m_annotationMenu = annotations;
    // Kept because the button has to be hidden through its tool bar action, not directly.
    m_annotationAction = addWidget(m_annotationButton);
    m_addLegend = addSymbolAction(QStringLiteral("list.bullet.rectangle"), tr("Add Legend"));
    m_addLegend->setObjectName(QStringLiteral("ExplorationAddLegend"));
    connect(m_addLegend, &QAction::triggered, this, [this] { emit elementRequested(ExplorationElementKind::legend); });
    m_addImage = addSymbolAction(QStringLiteral("photo"), tr("Add Image"));
    m_addImage->setObjectName(QStringLiteral("ExplorationAddImage"));
    connect(m_addImage, &QAction::triggered, this, [this] { emit elementRequested(ExplorationElementKind::image); });
}

// Sort is a plain button, while zoom is an action whose button follows its enabled state. Swapping
// has its own switch, setSwapEnabled.
void ExplorationContentToolbar::setChartCommandsEnabled(bool enabled)
{
    m_sortButton->setEnabled(enabled);
    m_zoom->setEnabled(enabled);
}

QMenu* ExplorationContentToolbar::sortMenu() const
{
    // Meant for immediate use: popUpSortMenu makes a new menu for each showing, and the menu
    // deletes itself on closing.
    return m_sortMenu.data();
}

// Builds a fresh menu and returns at once, since popup() does not wait for a choice. Without a
// descriptor the menu holds one disabled line; otherwise each entry becomes a separator or a
// checkable item, and the item equal to the current sort is checked.
void ExplorationContentToolbar::popUpSortMenu(const std::optional<SortMenuDescriptor>& descriptor)
{
    // A menu left from an earlier call is replaced. deleteLater waits for the event loop, in case
    // the old menu is still handling an event.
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
            // The axis and the sort are copied into the lambda, because descriptor is a reference
            // that may be gone by the time the user picks an entry.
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
    // Reached when no entry carries the type; setChartType checks for this null.
    return nullptr;
}

// Checks the menu entry, which clears the old one through the exclusive group, and redraws the
// button's face. chartTypeChosen is not emitted, so this can be called in answer to that signal.
void ExplorationContentToolbar::setChartType(ExplorationChartType type)
{
    if (QAction* action = chartTypeAction(type))
        action->setChecked(true);
    m_typeButton->setText(typeTitle(type));
    m_typeButton->setIcon(toolbarIcon(chartTypeSymbol(type), palette()));
}

QAction* ExplorationContentToolbar::interactionAction(ExplorationChartInteraction interaction) const
{
    // find() is used because operator[] would insert a null action for an unknown key, and
    // showActiveInteractions calls every action in the map.
    const auto found = m_interactions.find(interaction);
    return found == m_interactions.end() ? nullptr : found->second;
}

QAction* ExplorationContentToolbar::orientationAction(ExplorationInteractionOrientation orientation) const
{
    const auto found = m_orientations.find(orientation);
    return found == m_orientations.end() ? nullptr : found->second;
}

// The set is the whole state: a toggle missing from it is switched off. With line and boxSelection
// in the set, those two are checked and the range and value toggles are cleared.
void ExplorationContentToolbar::showActiveInteractions(const std::set<ExplorationChartInteraction>& enabled)
{
    for (const auto& [interaction, action] : m_interactions)
        action->setChecked(enabled.count(interaction) > 0);
}

void ExplorationContentToolbar::showOrientation(ExplorationInteractionOrientation orientation)
{
    // The click handler of the orientations calls this too. That cannot loop, as setChecked does
    // not raise triggered.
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

// Exactly one of the two groups is visible at a time. Zoom to Fit and the divider before it are in
// neither list, so they stay in both modes.
void ExplorationContentToolbar::showEditingGroup(bool editing)
{
    for (QAction* action : m_interactionGroup)
        action->setVisible(!editing);
    for (QAction* action : {m_addText, m_annotationAction, m_addLegend, m_addImage})
        action->setVisible(editing);
}

void ExplorationContentToolbar::setTextToolActive(bool active)
{
    // This decides the button's mark, since a click by itself leaves the mark unchanged.
    m_addText->setChecked(active);
}

} // namespace vorn
