/*
 * Makes the keyboard focus visible and lets Shift+F10 open context menus across a Qt application.
 * installKeyboardHelp sets up three parts: an event filter on the application, a tracker of the
 * widget a menu bar took the focus from, and a proxy style that draws stronger focus marks and an
 * accented default button. Views that paint themselves can use the free ring functions or
 * FocusRingOverlay. Much of the style depends on the keyboard-focus state, which the event filter
 * switches on for each window as it is shown.
 */
#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QWidget>

namespace vorn {

namespace {

const char* const installedProperty = "vornKeyboardHelpInstalled";

bool isShiftF10(const QKeyEvent& key)
{
    // The keypad flag is masked out before the comparison; any other extra modifier, such as Ctrl,
    // makes it fail.
    return key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

class KeyboardHelpFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget->isWindow()) {
            // Qt normally sets this once the user moves the focus by keyboard. Set at show, it
            // lets the focus be drawn from the start.
            widget->setAttribute(Qt::WA_KeyboardFocusChange);
            return false;
        }
        // The offered copy sent below passes through this same filter. m_offering lets it through,
        // or the filter would call itself without end.
        if (event->type() != QEvent::KeyPress || m_offering || !isShiftF10(*static_cast<QKeyEvent*>(event)))
            return false;
        // The control and those around it are offered the key first.
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent offered(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
        // Handling the key may delete the widget, so it is tested again before the menu event is
        // sent.
        const QPointer<QWidget> target(widget);
        m_offering = true;
        QCoreApplication::sendEvent(widget, &offered);
        m_offering = false;
        // The original press is swallowed in either case, since its copy has already been
        // delivered; passing it on would give the control the key twice.
        if (offered.isAccepted() || !target || !target->isEnabled())
            return true;
        // The menu opens at the text cursor where the control reports one, not at the mouse.
        const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(target, &menu);
        return true;
    }

private:
    bool m_offering = false;
};

// Whether `option` is of a control that has the keyboard, in a window whose
// focus is drawn (see installKeyboardHelp).
bool showsKeyboardFocus(const QStyleOption& option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

QColor focusColour(const QStyleOption& option)
{
    return option.palette.color(option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
}

class DistinctDefaultButtonStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        // The base style's focus frame of a tool button is a faint wash,
        // and none at all on a button drawn flat (a dialog's view-mode
        // buttons): every focused tool button gets the ring instead.
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (control == CC_ToolButton && button && showsKeyboardFocus(*button)) {
            // The base style gets a copy without focus, so its own faint mark does not appear
            // beneath the ring.
            QStyleOptionToolButton unfocused = *button;
            unfocused.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
            // The ring is 2 wide and centred on its path, so an inset of 1 keeps it within the
            // button.
            drawFocusRing(*painter, QRectF(button->rect).adjusted(1, 1, -1, -1), focusColour(*button), 2);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && element == CE_PushButton && isAccented(*button)) {
            // The base style draws the bevel and the label by calling back through the proxy, so
            // both return to this method and get their accented colours in the branch below.
            QProxyStyle::drawControl(element, option, painter, widget);
            // The style's focus frame is drawn in the selection colour,
            // which the accented fill hides: a focused default button gets
            // a ring of the selection's text colour inside its edge.
            if ((button->state & State_HasFocus) && (button->state & State_KeyboardFocusChange)) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                const QPalette::ColorGroup group = button->state & State_Active ? QPalette::Active : QPalette::Inactive;
                painter->setPen(QPen(button->palette.color(group, QPalette::HighlightedText), 1.5));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(QRectF(button->rect).adjusted(3.5, 3.5, -3.5, -3.5), 2, 2);
                painter->restore();
            }
            return;
        }
        if (button && (element == CE_PushButtonBevel || element == CE_PushButtonLabel) && isAccented(*button)) {
            // The colours are swapped in a copy of the option, which leaves the widget's own
            // palette untouched.
            QStyleOptionButton accented = *button;
            const QPalette::ColorGroup group = button->state & State_Active ? QPalette::Active : QPalette::Inactive;
            accented.palette.setColor(QPalette::Button, button->palette.color(group, QPalette::Highlight));
            accented.palette.setColor(QPalette::ButtonText, button->palette.color(group, QPalette::HighlightedText));
            QProxyStyle::drawControl(element, &accented, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // A focused list, table or text shows no focus of its own until a
        // row is current (and a faint one then): its frame, as a field's,
        // is drawn in the selection colour while it has the keyboard.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == CE_ShapedFrame && frame && showsKeyboardFocus(*frame) && frame->frameShape != QFrame::NoFrame
            && frame->lineWidth > 0)
            drawFocusRing(*painter, QRectF(frame->rect).adjusted(0.5, 0.5, -0.5, -0.5), focusColour(*frame), 1);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // The focus frame of a selected row (a list's current row) is drawn
        // in the selection colour on the selection, where it cannot show: it
        // is drawn in the selection's text colour instead.
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (element == PE_FrameFocusRect && focus && (focus->state & State_KeyboardFocusChange)) {
            const QPalette::ColorGroup group = focus->state & State_Active ? QPalette::Active : QPalette::Inactive;
            // Applies only when the row's background is exactly the selection colour; any other
            // focus frame is left to the base style.
            if (focus->backgroundColor.isValid() && focus->backgroundColor == focus->palette.color(group, QPalette::Highlight)) {
                painter->save();
                painter->setPen(QPen(focus->palette.color(group, QPalette::HighlightedText), 1, Qt::DotLine));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRectF(focus->rect).adjusted(1.5, 1.5, -1.5, -1.5));
                painter->restore();
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawFocusRing(QPainter& painter, const QRectF& around, const QColor& colour, qreal width)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, width));
        painter.drawRoundedRect(around, width > 1 ? 3 : 1, width > 1 ? 3 : 1);
        painter.restore();
    }

    static bool isAccented(const QStyleOptionButton& button)
    {
        // Disabled and flat buttons keep the base look, even when they are the default.
        return (button.features & QStyleOptionButton::DefaultButton) && (button.state & State_Enabled)
            && !(button.features & QStyleOptionButton::Flat);
    }
};

// The widget each menu bar last took the keyboard from.
class MenuBarKeyboard final : public QObject {
public:
    explicit MenuBarKeyboard(QApplication& application)
        : QObject(&application)
    {
        // Updated only when a menu bar gains the focus. A widget of another window is not kept, so
        // the bar then has no holder to name.
        connect(&application, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (qobject_cast<QMenuBar*>(now))
                m_takenFrom = old && old != now && old->window() == now->window() ? old : nullptr;
        });
    }
    [[nodiscard]] QWidget* takenFrom() const { return m_takenFrom; }

private:
    QPointer<QWidget> m_takenFrom;
};

MenuBarKeyboard* menuBarKeyboard()
{
    // The tracker belongs to the application and dies with it. The guarded pointer then turns
    // null, and a later application gets a new one.
    static QPointer<MenuBarKeyboard> tracker;
    if (!tracker)
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
            tracker = new MenuBarKeyboard(*application);
    return tracker;
}

} // namespace

// Returns the widget in `window` that has the keyboard, looking through a focused menu bar to the
// widget it took it from. The result is null when the focus is elsewhere or that widget is gone.
QWidget* keyboardHolder(const QWidget* window)
{
    MenuBarKeyboard* tracker = menuBarKeyboard();
    QWidget* focus = QApplication::focusWidget();
    if (!window || !focus || focus->window() != window)
        return nullptr;
    if (qobject_cast<QMenuBar*>(focus))
        return tracker ? tracker->takenFrom() : nullptr;
    return focus;
}

// To be called while `surface` is being painted, as Qt allows a painter on a widget only then. The
// colour comes from `owner`, so the two can be different widgets.
void paintFocusRing(QWidget& surface, const QWidget& owner)
{
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(owner.palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.drawRoundedRect(QRectF(surface.rect()).adjusted(1, 1, -1, -1), 3, 3);
}

// A child of the widget whose focus it shows, laid over it and hidden until the focus arrives.
// Without an `area` function it covers the whole owner. Mouse events pass through it, so the owner
// stays usable underneath.
FocusRingOverlay::FocusRingOverlay(QWidget* owner, std::function<QRect()> area)
    : QWidget(owner)
    , m_owner(owner)
    , m_area(std::move(area))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    owner->installEventFilter(this);
}

void FocusRingOverlay::place()
{
    setGeometry(m_area ? m_area() : m_owner->rect());
    // Raised each time, as children added to the owner later would otherwise lie on top of the
    // ring.
    raise();
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner) {
        if (event->type() == QEvent::FocusIn) {
            place();
            show();
        } else if (event->type() == QEvent::FocusOut) {
            hide();
        } else if (event->type() == QEvent::Resize && isVisible()) {
            // A hidden overlay need not follow a resize, because it is placed again before it is
            // next shown.
            place();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::paintEvent(QPaintEvent*) { paintFocusRing(*this, *m_owner); }

void paintFocusOfEmptyView(QAbstractItemView& view)
{
    // A current row with a place in the view can show the focus itself; the ring is for views that
    // have the focus but no such row.
    if (!view.hasFocus() || (view.currentIndex().isValid() && view.visualRect(view.currentIndex()).isValid()))
        return;
    paintFocusRing(*view.viewport(), view);
}

QStyle* makeDistinctDefaultButtonStyle(QStyle* base)
{
    // The proxy style takes ownership of `base`, so the caller must not delete it or share it with
    // another owner.
    return new DistinctDefaultButtonStyle(base);
}

void installKeyboardHelp(QApplication& application)
{
    // The mark on the application makes a second call do nothing; otherwise the filter would be
    // installed twice and the style wrapped again.
    if (application.property(installedProperty).toBool())
        return;
    application.setProperty(installedProperty, true);
    application.installEventFilter(new KeyboardHelpFilter(&application));
    (void)menuBarKeyboard();
    // A new style of the same name is made as the base, because setStyle deletes the application's
    // current style and the proxy would be left holding a dead one. If the factory does not know
    // the name, the style stays as it is.
    if (QStyle* current = QApplication::style())
        if (QStyle* base = QStyleFactory::create(current->name()))
            QApplication::setStyle(makeDistinctDefaultButtonStyle(base));
}

} // namespace vorn
