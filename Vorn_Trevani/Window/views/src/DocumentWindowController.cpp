#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include "VornTrevani/ControlsViews/ReadingOrderFocus.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Window/DocumentWindowHost.h"
#include "VornTrevani/Window/UndoRouting.h"
#include "VornTrevani/Window/WindowPlacement.h"
#include "VornTrevani/WindowViews/DocumentBodyContentView.h"
#include "VornTrevani/WindowViews/DocumentBodyView.h"
#include "VornTrevani/WindowViews/DocumentViewController.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

// Where a window is placed on `screen`: its available area (panels left
// out), one point smaller at a fractional scale, where the frame's edges
// are rounded to whole device pixels and could land just outside.
QRect placementArea(const QScreen& screen)
{
    QRect area = screen.availableGeometry();
    const qreal ratio = screen.devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -1, -1);
    return area;
}

} // namespace

// The window; it tells its controller what happens to it.
class DocumentWindowController::Window : public QMainWindow {
public:
    explicit Window(DocumentWindowController& controller)
        : m_controller(controller)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMainWindow::event(event);
        // The window manager's frame arrives after the window shows, as a
        // move (reparented into the frame) or a resize.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && frameGeometry() != geometry())
            m_controller.frameBecameKnown();
        return handled;
    }

    void changeEvent(QEvent* event) override
    {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            m_controller.windowBecameActive();
    }

    // Pages and panes are made as they first show: Tab follows the screen,
    // not the order they were made in.
    bool focusNextPrevChild(bool next) override { return focusNextInReadingOrder(*this, next); }

    void closeEvent(QCloseEvent* event) override
    {
        if (!m_controller.windowShouldClose()) {
            event->ignore();
            return;
        }
        event->accept();
        m_controller.windowDidClose();
    }

private:
    DocumentWindowController& m_controller;
};

DocumentWindowController::DocumentWindowController(Document& document, DocumentWindowHost* host, QObject* parent)
    : DocumentWindow(parent)
    , m_document(document)
    , m_documentAlive(&document)
    , m_host(host)
{
    // The screen the user is working on: the active window's, else the primary.
    if (QWidget* active = QApplication::activeWindow())
        m_creationScreen = active->screen();
    if (!m_creationScreen)
        m_creationScreen = QGuiApplication::primaryScreen();

    m_window = std::make_unique<Window>(*this);
    document.setWindow(this);
    m_window->setObjectName(QStringLiteral("document"));
    updateTitle();
    connect(&document, &Document::displayNameChanged, this, &DocumentWindowController::updateTitle);
    connect(&document, &Document::editedChanged, this, [this] { m_window->setWindowModified(m_document.isEdited()); });
    m_viewController = new DocumentViewController(document, host, m_window.get());
    m_window->setCentralWidget(m_viewController);
    m_toolbar = new Toolbar(document, m_window.get());
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    fitToCreationScreen();

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusDidChange(now); });
    centerOnCreationScreen();
}

DocumentWindowController::~DocumentWindowController()
{
    // The document may have gone first (its owner deletes both later).
    if (m_documentAlive && m_document.window() == this)
        m_document.setWindow(nullptr);
}

QMainWindow* DocumentWindowController::window() const noexcept
{
    return m_window.get();
}

QWidget* DocumentWindowController::windowWidget() const
{
    return m_window.get();
}

void DocumentWindowController::showWindow()
{
    m_window->show();
    if (m_hasPlacedWindow)
        return;
    m_hasPlacedWindow = true;
    // The window manager's frame may be known once the window shows; if not,
    // the window is fitted again when it is (frameBecameKnown).
    fitToCreationScreen();
    centerOnCreationScreen();
    cascadeOffOtherWindows();
    m_placedWithoutFrame = m_window->frameGeometry() == m_window->geometry();
    if (DocumentBodyView* body = m_viewController->bodyView())
        body->contentView()->focusContent();
    else
        m_window->setFocus();
}

QScreen* DocumentWindowController::placementScreen() const
{
    QScreen* screen = m_creationScreen ? m_creationScreen.data() : m_window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

void DocumentWindowController::fitToCreationScreen()
{
    QSize size(contentWidth, contentHeight);
    if (QScreen* screen = placementScreen()) {
        const QRect frame = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        const QMargins decorations(inner.left() - frame.left(), inner.top() - frame.top(),
                                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
        size = fittedWindowSize(placementArea(*screen), size, decorations);
    }
    m_firstSize = size;
    updateMinimumSize();
    m_window->resize(size);
}

void DocumentWindowController::frameBecameKnown()
{
    if (!m_placedWithoutFrame)
        return;
    m_placedWithoutFrame = false;
    QScreen* screen = placementScreen();
    if (!screen || m_window->isMaximized() || m_window->isFullScreen()
        || placementArea(*screen).contains(m_window->frameGeometry()))
        return;
    fitToCreationScreen();
    centerOnCreationScreen();
    cascadeOffOtherWindows();
}

void DocumentWindowController::updateMinimumSize()
{
    if (m_firstSize.isValid())
        m_window->setMinimumSize(minimumWindowSize(m_window->minimumSizeHint(), m_firstSize));
}

void DocumentWindowController::cascadeOffOtherWindows()
{
    QScreen* screen = placementScreen();
    if (!screen)
        return;
    QList<QPoint> taken;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != m_window.get() && other->isVisible() && other->objectName() == m_window->objectName()
            && qobject_cast<QMainWindow*>(other))
            taken.append(other->frameGeometry().topLeft());
    const QRect outer = m_window->frameGeometry();
    const QSize decorations = outer.size() - m_window->size();
    // One title bar down and to the right; a guess where no frame is drawn.
    const int titleBar = m_window->geometry().top() - outer.top();
    const QRect frame = cascadedWindowFrame(placementArea(*screen), outer, taken, titleBar >= 16 ? titleBar : 28,
        m_window->minimumSize() + decorations);
    m_window->move(frame.topLeft());
    m_window->resize(frame.size() - decorations);
}

void DocumentWindowController::updateTitle()
{
    // "[*]" is where Qt shows the modified mark (one in the name itself is
    // written twice to stay text); the application's name follows.
    QString name = m_document.displayName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    m_window->setWindowTitle(name + QStringLiteral("[*]"));
    m_window->setWindowModified(m_document.isEdited());
}

void DocumentWindowController::centerOnCreationScreen()
{
    QScreen* screen = placementScreen();
    if (!screen)
        return;
    const QRect frame = m_window->frameGeometry();
    const QRect placed = centeredWindowFrame(placementArea(*screen), frame);
    m_window->move(placed.topLeft());
}

void DocumentWindowController::installMenuBar(QMenuBar* menuBar)
{
    m_window->setMenuBar(menuBar);
    updateMinimumSize();
}

ObservableUndoManager* DocumentWindowController::undoManagerForCurrentContent() const
{
    return vorn::undoManagerForCurrentContent(m_document);
}

void DocumentWindowController::windowBecameActive()
{
    if (m_hasClosedWelcome)
        return;
    m_hasClosedWelcome = true;
    QPointer<DocumentWindowController> self(this);
    // A window closed within that second leaves the welcome window: it may
    // be the only window left.
    QTimer::singleShot(1000, this, [self] {
        if (self && self->m_host && self->m_window->isVisible())
            self->m_host->closeWelcomeWindow();
    });
}

void DocumentWindowController::focusDidChange(QWidget* now)
{
    if (!now || now->window() != m_window.get())
        return;
    if (m_firstResponder == now)
        return;
    m_firstResponder = now;
    if (DocumentLayoutManager* layout = m_document.layoutManager())
        layout->updateFirstResponder(now);
    if (m_host)
        m_host->updateMenus();
}

bool DocumentWindowController::windowShouldClose()
{
    return !m_host || m_host->windowShouldClose(m_document);
}

void DocumentWindowController::windowDidClose()
{
    if (m_host)
        m_host->removeWindows(m_document.id());
    emit windowClosed();
}

} // namespace vorn
