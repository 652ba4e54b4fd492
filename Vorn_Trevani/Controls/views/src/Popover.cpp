#include "VornTrevani/ControlsViews/Popover.h"

#include "VornTrevani/ControlsViews/ClosingKeys.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vorn {

namespace {

constexpr int buttonSide = 20;
constexpr int symbolSide = 14;
// Between the button and the popover's edge.
constexpr int anchorGap = 4;

} // namespace

// The popover's window: a popup that closes on a click outside it, and whose
// background, dragged past the drag distance, tears it off.
class Popover::Frame final : public QFrame {
public:
    explicit Frame(Popover* owner)
        : QFrame(owner, Qt::Popup)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("PopoverWindow"));
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        // A click on the button while the popover is open only closes it:
        // the press is not replayed to the button, which would open it again.
        setAttribute(Qt::WA_NoMouseReplay);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_pressAt = event->globalPosition().toPoint();
        else
            QFrame::mousePressEvent(event); // outside: the popup closes
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
            return;
        const QPoint moved = event->globalPosition().toPoint() - *m_pressAt;
        if (moved.manhattanLength() < QApplication::startDragDistance() || !m_owner->popoverShouldDetach())
            return;
        m_pressAt.reset();
        const QPoint offset = moved;
        if (QWidget* window = m_owner->detach()) {
            window->move(window->pos() + offset);
            keepInsideAvailableArea(*window);
            // The drag goes on moving the new window, where the platform can.
            if (QWindow* handle = window->windowHandle())
                handle->startSystemMove();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_pressAt.reset();
        QFrame::mouseReleaseEvent(event);
    }

    void hideEvent(QHideEvent* event) override
    {
        m_pressAt.reset();
        QFrame::hideEvent(event);
        emit m_owner->popoverClosed();
    }

private:
    Popover* m_owner;
    std::optional<QPoint> m_pressAt;
};

Popover::Popover(QString symbol, std::optional<PopoverDetachOptions> detachOptions, ContentMaker makeContent,
    QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_detachOptions(std::move(detachOptions))
    , m_makeContent(std::move(makeContent))
{
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("PopoverButton"));
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setIconSize(QSize(symbolSide, symbolSide));
    // Its own size, at least the icon's square: an owner that gives the
    // button a text beside its icon gets the room the text needs.
    m_button->setMinimumSize(buttonSide, buttonSide);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->setCursor(Qt::ArrowCursor);
    // Borderless, with a ring while it has the keyboard (as the accessory
    // bars' buttons beside it).
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                           " QToolButton:focus { border: 1px solid palette(highlight); border-radius: 4px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, Qt::AlignCenter);
    updateIcon();
    connect(m_button, &QToolButton::clicked, this, &Popover::togglePopover);
}

Popover::~Popover()
{
    if (m_detachedWindow)
        delete m_detachedWindow.data();
}

QSize Popover::sizeHint() const
{
    return m_button->sizeHint().expandedTo(m_button->minimumSize());
}

bool Popover::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void Popover::togglePopover()
{
    if (m_detachedWindow && m_detachedWindow->isVisible()) {
        // Gone, and its deactivation handled, before the popover opens: a
        // window deactivated later would close the popover again.
        delete m_detachedWindow.data();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    preparePopover();
    if (isPopoverShown())
        m_popover->close();
    else
        showPopover();
}

void Popover::preparePopover()
{
    if (m_popover)
        return;
    m_popover = new Frame(this);
    m_content = m_makeContent(false);
    if (m_content)
        m_popover->layout()->addWidget(m_content);
}

void Popover::showPopover()
{
    m_popover->adjustSize();
    const QSize size = m_popover->sizeHint().expandedTo(m_popover->minimumSizeHint());
    const QScreen* screen = m_button->screen() ? m_button->screen() : QGuiApplication::primaryScreen();
    QRect frame;
    if (m_preferredEdge == Edge::right) {
        // Beside the anchor's right, centred on it; on its left where the
        // screen has no room to the right.
        const QWidget* anchor = m_anchor ? m_anchor.data() : m_button;
        const QPoint right = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() / 2));
        const QPoint left = anchor->mapToGlobal(QPoint(0, anchor->height() / 2));
        frame = QRect(QPoint(right.x() + anchorGap, right.y() - size.height() / 2), size);
        if (screen && frame.right() > screen->availableGeometry().right())
            frame.moveRight(left.x() - anchorGap);
    } else {
        const QPoint top = m_button->mapToGlobal(QPoint(m_button->width() / 2, 0));
        const QPoint bottom = m_button->mapToGlobal(QPoint(m_button->width() / 2, m_button->height()));
        frame = QRect(QPoint(top.x() - size.width() / 2, top.y() - anchorGap - size.height()), size);
        // Below the button where the screen has no room above it.
        if (screen && frame.top() < screen->availableGeometry().top())
            frame.moveTop(bottom.y() + anchorGap);
    }
    // Never past the screen's edges.
    if (screen)
        frame = fittedInside(frame, screen->availableGeometry());
    m_popover->setGeometry(frame);
    m_popover->show();
    emit popoverShown();
}

QWidget* Popover::detach()
{
    if (!popoverShouldDetach())
        return nullptr;
    const std::optional<QRect> shownAt = isPopoverShown() ? std::optional(m_popover->geometry()) : std::nullopt;
    QWidget* content = m_makeContent(true);
    // A tool window of the button's window: it floats over it and closes with it.
    auto* window = new QWidget(this, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("PopoverDetachedWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(m_detachOptions->title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    window->resize(content ? content->sizeHint().expandedTo(content->minimumSizeHint()) : QSize(200, 100));
    // Where the popover stood, its title bar and frame on the screen.
    if (shownAt)
        window->setGeometry(*shownAt);
    keepInsideAvailableArea(*window);
    // Escape closes it, as it closed the popover.
    closeOnEscape(*window);
    if (m_detachedWindow)
        m_detachedWindow->close();
    m_detachedWindow = window;
    if (isPopoverShown())
        m_popover->close();
    window->show();
    emit detached(window);
    return window;
}

void Popover::updateIcon()
{
    m_button->setIcon(symbolIcon(m_symbol, palette().color(QPalette::PlaceholderText)));
}

void Popover::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateIcon();
}

} // namespace vorn
