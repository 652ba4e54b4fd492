/*
 * Provides a swatch button whose click, key press or accessibility action ends in showPopover().
 * The swatch passed in fills the well but takes no mouse events, so the well itself handles them,
 * and a disc with a chevron above the swatch fades in while the pointer is over it. Pressed and
 * disabled states meet in updateAppearance(), which sets one opacity effect for the whole widget.
 * WellInterface offers the well's value and its press to assistive technology.
 */
#include "VornTrevani/ChartInspectorViews/WellButton.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/ValueAccessibleWidget.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorn::inspector {
namespace {

// A chooser whose value is the well's and whose press opens its popover.
class WellInterface : public ValueAccessibleWidget {
public:
    explicit WellInterface(WellButton* well)
        : ValueAccessibleWidget(well, QAccessible::ColorChooser, [well] { return well->accessibleValue(); })
        , m_well(well)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            m_well->pressFromAccessibility();
    }

private:
    WellButton* m_well;
};

// Returning null for other objects lets Qt go on to its remaining factories.
QAccessibleInterface* wellFactory(const QString&, QObject* object)
{
    if (auto* well = qobject_cast<WellButton*>(object))
        return new WellInterface(well);
    return nullptr;
}

} // namespace

CircleView::CircleView(QWidget* parent)
    : QWidget(parent)
{
    // Presses on the disc go through to the well beneath, which opens the popover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircleView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void CircleView::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.4f));
    painter.drawEllipse(QRectF(rect()));
    drawSymbol(painter, QStringLiteral("chevron.down"), QRectF(rect()).adjusted(3, 3, -3, -3), Qt::white);
}

WellButton::WellButton(QWidget* swatch, QWidget* parent)
    : QWidget(parent)
    , m_swatch(swatch)
    , m_disc(new CircleView(this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    // A static local is initialised once, so the factory is installed with the first well and not
    // again for later ones.
    static const bool factoryInstalled = (QAccessible::installFactory(wellFactory), true);
    (void)factoryInstalled;
    swatch->setParent(this);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The swatch became a child after the disc was created and would otherwise cover it.
    m_disc->raise();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fade->setOpacity(1);
    // At full opacity the effect stays off, so the well is drawn directly and not through an
    // offscreen picture.
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    m_hoverFade.setDuration(150);
    connect(&m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { m_disc->setOpacity(value.toReal()); });
}

// Returns whether the popover was asked to open. The check is needed here because this call does
// not pass through Qt's event delivery, which holds back input for disabled widgets.
bool WellButton::pressFromAccessibility()
{
    if (!isEnabled())
        return false;
    showPopover();
    return true;
}

void WellButton::valueChanged()
{
    // Builds and sends the event only while accessibility is in use.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::ValueChanged);
    QAccessible::updateAccessibility(&event);
}

double WellButton::opacity() const { return m_fade->isEnabled() ? m_fade->opacity() : 1.0; }

void WellButton::updateAppearance()
{
    // Disabled takes precedence over pressed: a well disabled while highlighted shows 0.6, not
    // 0.85.
    const double opacity = !isEnabled() ? 0.6 : (m_highlighted ? 0.85 : 1.0);
    m_fade->setOpacity(opacity);
    m_fade->setEnabled(opacity < 1);
    update();
}

void WellButton::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    updateAppearance();
}

void WellButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_hoverFade.stop();
    // Starting from the disc's present opacity lets a fade turn round midway: if the pointer
    // leaves at 0.4, the disc fades from 0.4 to 0 without a jump.
    m_hoverFade.setStartValue(m_disc->opacity());
    m_hoverFade.setEndValue(hovered ? 1.0 : 0.0);
    m_hoverFade.start();
}

void WellButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette().color(QPalette::Mid);
    if (!isEnabled())
        border.setAlphaF(border.alphaF() * 0.5f);
    painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void WellButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The inset of 2 leaves room for the border and focus outline that paintEvent() draws at the
    // edge.
    m_swatch->setGeometry(rect().adjusted(2, 2, -2, -2));
    // A 15-pixel disc, 4 pixels from the right edge and centred in height. For a well of 72 x 24
    // it stands at x = 72 - 4 - 15 = 53 and y = 9 / 2 = 4.
    m_disc->setGeometry(width() - 4 - 15, (height() - 15) / 2, 15, 15);
}

void WellButton::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
        setHighlighted(true);
}

void WellButton::mouseMoveEvent(QMouseEvent* event)
{
    // The well keeps receiving moves while the button is held. Dragging out of it drops the
    // highlight and dragging back restores it, which shows whether a release would open the
    // popover.
    if (isEnabled() && event->buttons().testFlag(Qt::LeftButton))
        setHighlighted(rect().contains(event->position().toPoint()));
}

void WellButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    setHighlighted(false);
    // A press dragged outside before the release is thereby cancelled.
    if (rect().contains(event->position().toPoint()))
        showPopover();
}

void WellButton::keyPressEvent(QKeyEvent* event)
{
    if (isEnabled() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        showPopover();
        return;
    }
    // Other keys go to the base class, which leaves them for the parent.
    QWidget::keyPressEvent(event);
}

void WellButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void WellButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void WellButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling and disabling can also come from a parent widget; this event covers both cases.
    if (event->type() == QEvent::EnabledChange)
        updateAppearance();
}

} // namespace vorn::inspector
