/*
 * Small controls for a bar: three of them wrap a borderless tool button in a plain widget, and the
 * last is a push button in a smaller font. A click on a wrapped button reaches the outer widget,
 * which in the toggle and the switch flips its state, redraws the symbol and then calls the
 * owner's action with the new state. Symbols are drawn in a fixed colour, so a change of state or
 * colour has to build the icon again.
 */
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

constexpr int buttonSide = 20;
constexpr int symbolSide = 14;

// Borderless, with a ring in `focusColour` (a palette role) while it has
// the keyboard.
QString innerButtonStyle(const char* focusColour)
{
    return QStringLiteral("QToolButton { border: none; background: transparent; }"
                          " QToolButton:focus { border: 1px solid palette(%1); border-radius: 4px; }")
        .arg(QLatin1String(focusColour));
}

// The container gets a starting size only, while the button's size is fixed: a layout may stretch
// the container, and the button then has to be centred in it. The button is the container's child
// and is deleted with it.
QToolButton* makeInnerButton(QWidget* container)
{
    container->resize(buttonSide, buttonSide);
    container->setCursor(Qt::ArrowCursor);
    auto* button = new QToolButton(container);
    button->setAutoRaise(true);
    // Tab reaches every button a pointer can use.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(symbolSide, symbolSide));
    button->setFixedSize(buttonSide, buttonSide);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(innerButtonStyle("highlight"));
    return button;
}

// A button named by nothing else is heard by what its tool tip says.
void nameByToolTip(QToolButton& button, const QString& toolTip)
{
    // The property marks a name that was set here, so the next tool tip may replace it, while a
    // name given by anyone else stays. A switch named "Switch On" is thus renamed "Switch Off"
    // once it is on.
    if (button.accessibleName().isEmpty() || button.property("vornNamedByToolTip").toBool()) {
        button.setAccessibleName(toolTip);
        button.setProperty("vornNamedByToolTip", true);
    }
}

// Whole-pixel division: a container 31 wide puts the 20 wide button at 5, with 6 left over on its
// right.
void centre(QWidget* container, QWidget* button)
{
    button->move((container->width() - button->width()) / 2, (container->height() - button->height()) / 2);
}

QColor secondaryLabel(const QWidget* widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

// Keeps the inner button centred in its container.
class CentreOnResize : public QObject {
public:
    // Being the container's child, the filter needs no owner at the call site and lives as long as
    // the widget it watches.
    CentreOnResize(QWidget* container, QWidget* button)
        : QObject(container)
        , m_button(button)
    {
        container->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            centre(static_cast<QWidget*>(watched), m_button);
        // The event is only observed; returning true would keep the container from handling its
        // own resize.
        return false;
    }

private:
    QWidget* m_button;
};

} // namespace

AccessoryBarToggleButton::AccessoryBarToggleButton(QString symbol, std::function<void(bool)> action, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_action(std::move(action))
{
    // The button has to exist before updateAppearance(), which sets its icon and style sheet.
    m_button = makeInnerButton(this);
    new CentreOnResize(this, m_button);
    connect(m_button, &QToolButton::clicked, this, &AccessoryBarToggleButton::buttonClicked);
    updateAppearance();
}

void AccessoryBarToggleButton::buttonClicked()
{
    // The state flips before the action runs, so an action that asks this button for its state
    // gets the new one.
    m_isActive = !m_isActive;
    updateAppearance();
    if (m_action)
        m_action(m_isActive);
}

void AccessoryBarToggleButton::updateAppearance()
{
    const QColor tint = m_isActive ? QColor(Qt::white) : secondaryLabel(this);
    m_button->setIcon(symbolIcon(m_symbol, tint, QSize(symbolSide, symbolSide)));
    // On the accent fill the ring takes the fill's text colour.
    m_button->setStyleSheet(innerButtonStyle(m_isActive ? "highlighted-text" : "highlight"));
    update();
}

void AccessoryBarToggleButton::paintEvent(QPaintEvent*)
{
    // While off, nothing is painted and the bar behind shows through.
    if (!m_isActive)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    // The Active group is named outright, so the fill keeps its accent colour when the window is
    // not the active one.
    painter.fillPath(path, palette().color(QPalette::Active, QPalette::Highlight));
}

void AccessoryBarToggleButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}

// Each tool tip says what a click will do, not what the state is, so the on state carries "Switch
// Off". The default colours are taken from the palette at construction.
AccessoryBarSwitchButton::AccessoryBarSwitchButton(bool isActive, std::function<void(bool)> action, QWidget* parent)
    : QWidget(parent)
    , m_isActive(isActive)
    , m_stateOn{QStringLiteral("checkmark.square"), palette().color(QPalette::Active, QPalette::Highlight),
                tr("Switch Off")}
    , m_stateOff{QStringLiteral("square"), palette().color(QPalette::PlaceholderText), tr("Switch On")}
    , m_action(std::move(action))
{
    m_button = makeInnerButton(this);
    new CentreOnResize(this, m_button);
    connect(m_button, &QToolButton::clicked, this, &AccessoryBarSwitchButton::buttonClicked);
    updateState();
}

// Does not call the action, so an owner can pass its own state in without hearing it back.
void AccessoryBarSwitchButton::setActive(bool active)
{
    m_isActive = active;
    updateState();
}

void AccessoryBarSwitchButton::setStateOn(SwitchButtonState state)
{
    m_stateOn = std::move(state);
    updateState();
}

void AccessoryBarSwitchButton::setStateOff(SwitchButtonState state)
{
    m_stateOff = std::move(state);
    updateState();
}

void AccessoryBarSwitchButton::setButtonAccessibleName(const QString& name)
{
    m_button->setAccessibleName(name);
    // Clearing the mark keeps later tool tips from overwriting this name. An empty name hands the
    // naming back to the tool tip at the next update.
    m_button->setProperty("vornNamedByToolTip", false);
}

void AccessoryBarSwitchButton::buttonClicked()
{
    m_isActive = !m_isActive;
    updateState();
    if (m_action)
        m_action(m_isActive);
}

void AccessoryBarSwitchButton::updateState()
{
    const SwitchButtonState& state = currentState();
    m_button->setIcon(symbolIcon(state.symbol, state.color, QSize(symbolSide, symbolSide)));
    m_button->setToolTip(state.toolTip);
    nameByToolTip(*m_button, state.toolTip);
    update();
}

AccessoryBarIconButton::AccessoryBarIconButton(QString symbol, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_color(palette().color(QPalette::PlaceholderText))
    , m_action(std::move(action))
{
    m_button = makeInnerButton(this);
    new CentreOnResize(this, m_button);
    m_button->setIcon(symbolIcon(m_symbol, m_color, QSize(symbolSide, symbolSide)));
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void AccessoryBarIconButton::setColor(const QColor& color)
{
    // The owner's colour tints the symbol (it would do nothing otherwise).
    m_color = color;
    m_button->setIcon(symbolIcon(m_symbol, m_color, QSize(symbolSide, symbolSide)));
}

void AccessoryBarIconButton::setButtonToolTip(const QString& toolTip)
{
    // Set on both widgets, as the container can be larger than the button and its margin should
    // show the same tip.
    setToolTip(toolTip);
    m_button->setToolTip(toolTip);
    nameByToolTip(*m_button, toolTip);
}

AccessoryBarTextButton::AccessoryBarTextButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCursor(Qt::ArrowCursor);
    QFont small = font();
    // Relative to the inherited font: 10 points become 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
}

} // namespace vorn
