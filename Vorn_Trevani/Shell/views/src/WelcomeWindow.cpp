/*
 * Shows the start window and turns what the user does there into calls on the application. The
 * widgets report rather than act: the drop view filters dragged files and emits filesDropped, and
 * the window lays out the buttons and the recent projects and passes their signals on. The
 * controller owns the window and its models, connects those signals, and calls AppController or
 * one of the optional services. Opening a recent project closes the window first and shows it
 * again if the opening fails.
 */
#include "VornTrevani/ShellViews/WelcomeWindow.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FileRevealer.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/Shell/RecentDocumentsViewModel.h"
#include "VornTrevani/Shell/RecentProjectsModel.h"
#include "VornTrevani/ShellViews/ApplicationIcon.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/RecentProjectsList.h"
#include "VornTrevani/ShellViews/WelcomeControls.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QScreen>
#include <QWindow>


namespace vorn {

namespace {
VORN_LOGGING_CATEGORY(lcWelcome, "Shell.Welcome")
} // namespace

// --- WelcomeDropView

WelcomeDropView::WelcomeDropView(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
}

// Keeps, in their order, the local files this window can open; a project dropped together with a
// web address yields the project alone. An empty result means the drag is refused. Connection
// files are a known kind but are left out here.
QList<QUrl> WelcomeDropView::openableURLs(const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        switch (openableFileKind(url.toLocalFile())) {
        case OpenableFileKind::project:
        case OpenableFileKind::dataFile:
        case OpenableFileKind::excel:
            kept.append(url);
            break;
        case OpenableFileKind::connectionFile:
        case OpenableFileKind::unsupported:
            break;
        }
    }
    return kept;
}

// Tells the drag source that the outcome is a copy, and returns false when the source allows none.
// With copy and move allowed and move proposed, the event ends as a copy; with move alone, it is
// ignored.
bool WelcomeDropView::acceptAsCopy(QDropEvent& event)
{
    // Opening reads the files and leaves them where they are: a drag the
    // file manager proposes as a move must not become one, or it would
    // delete what the user dropped.
    if (!(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void WelcomeDropView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events only to a widget that accepted the entry, so the
    // files are judged here already.
    if (event->mimeData()->hasUrls() && !openableURLs(event->mimeData()->urls()).isEmpty())
        acceptAsCopy(*event);
    else
        event->ignore();
}

void WelcomeDropView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && !openableURLs(event->mimeData()->urls()).isEmpty())
        acceptAsCopy(*event);
    else
        event->ignore();
}

void WelcomeDropView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> kept = event->mimeData()->hasUrls() ? openableURLs(event->mimeData()->urls()) : QList<QUrl>();
    if (kept.isEmpty()) {
        event->ignore();
        return;
    }
    // The emitted list is never empty, and the signal goes out only once the source has been
    // answered with a copy.
    if (!acceptAsCopy(*event))
        return;
    emit filesDropped(kept);
}

void WelcomeDropView::mousePressEvent(QMouseEvent* event)
{
    // The drop view fills the window, so a press that no child takes lands here and drags the
    // window. windowHandle() is null until the native window exists, and startSystemMove() returns
    // false where the platform cannot do it; both fall back to the usual handling.
    if (event->button() == Qt::LeftButton && window()->windowHandle() && window()->windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// --- WelcomeWindow

WelcomeWindow::WelcomeWindow(RecentProjectsModel& recentProjects, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dropView(new WelcomeDropView(this))
{
    setObjectName(QStringLiteral("welcome"));
    setWindowTitle(QString());
    setFixedSize(windowWidth, windowHeight);
    // Closing this window must not count as closing the last one, or the application could quit
    // while a recent project is being opened and no other window shows yet.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_dropView);
    auto* columns = new QHBoxLayout(m_dropView);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    // Left: who we are and what to do.
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addStretch(1);
    auto* icon = new QLabel;
    // The icon is asked for at the screen's pixel ratio: at 2 that is 240 by 240 pixels, shown in
    // 120 by 120 logical ones.
    icon->setPixmap(applicationIcon().pixmap(QSize(120, 120), devicePixelRatioF()));
    icon->setFixedSize(120, 120);
    icon->setAlignment(Qt::AlignCenter);
    left->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("Vorn Trevani"));
    QFont titleFont = title->font();
    // The design's points are logical pixels.
    titleFont.setPixelSize(32);
    titleFont.setBold(true);
    title->setFont(titleFont);
    left->addSpacing(6);
    left->addWidget(title, 0, Qt::AlignHCenter);
    auto* version = new QLabel(versionText(QCoreApplication::applicationVersion()));
    version->setForegroundRole(QPalette::PlaceholderText);
    left->addWidget(version, 0, Qt::AlignHCenter);
    // Between the header and the actions: at least 12, at most 50, so a
    // short window keeps the actions in view.
    auto* gap = new QWidget;
    gap->setMinimumHeight(12);
    gap->setMaximumHeight(50);
    gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    left->addWidget(gap, 1);

    const QColor symbolColor = palette().color(QPalette::WindowText);
    m_createNewProject = new WelcomeButton(tr("Create New Project"), symbolIcon(QStringLiteral("plus.app"), symbolColor));
    m_createNewProject->setObjectName(QStringLiteral("WelcomeWindowCreateNewProjectButton"));
    m_openExistingProject =
        new WelcomeButton(tr("Open Existing Project..."), symbolIcon(QStringLiteral("folder"), symbolColor));
    m_openExistingProject->setObjectName(QStringLiteral("WelcomeWindowOpenExistingProjectButton"));
    m_documentation =
        new WelcomeButton(tr("Tutorials & Documentation..."), symbolIcon(QStringLiteral("book"), symbolColor));
    m_documentation->setObjectName(QStringLiteral("WelcomeWindowDocumentationListItemTitle"));
    m_slack = new SlackLinkButton;
    auto* actions = new QWidget;
    actions->setFixedWidth(300);
    auto* actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(10);
    actionsLayout->addWidget(m_createNewProject);
    actionsLayout->addWidget(m_openExistingProject);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    actionsLayout->addWidget(divider);
    actionsLayout->addWidget(m_documentation);
    actionsLayout->addWidget(m_slack, 0, Qt::AlignHCenter);
    left->addWidget(actions, 0, Qt::AlignHCenter);
    left->addStretch(1);
    // The labels, the gap and the actions box were made without a parent; installing the layout
    // hands them to leftColumn, which then deletes them.
    auto* leftColumn = new QWidget;
    leftColumn->setLayout(left);
    columns->addWidget(leftColumn, 1);

    // Right: the recent projects, on the sidebar's background.
    m_recentProjects = new RecentProjectsList(projectFileIcon());
    m_recentProjects->setModel(&recentProjects);
    m_recentProjects->setFixedWidth(280);
    // A changed copy of the list's palette, so the shade stays with the list: a window grey of 240
    // gives about 226.
    QPalette sidebar = m_recentProjects->palette();
    const QColor window = palette().color(QPalette::Window);
    sidebar.setColor(QPalette::Base, window.lightness() > 128 ? window.darker(106) : window.lighter(125));
    m_recentProjects->setPalette(sidebar);
    m_recentProjects->setAutoFillBackground(true);
    columns->addWidget(m_recentProjects);

    // Signals are joined to signals, so the window makes no decision of its own and the controller
    // can connect to the window alone.
    connect(m_createNewProject, &QAbstractButton::clicked, this, &WelcomeWindow::createNewProjectRequested);
    connect(m_openExistingProject, &QAbstractButton::clicked, this, &WelcomeWindow::openExistingProjectRequested);
    connect(m_documentation, &QAbstractButton::clicked, this, &WelcomeWindow::documentationRequested);
    connect(m_slack, &QAbstractButton::clicked, this, &WelcomeWindow::slackCommunityRequested);
    connect(m_recentProjects, &RecentProjectsList::projectActivated, this, &WelcomeWindow::recentProjectActivated);
    connect(m_recentProjects, &RecentProjectsList::showInFileManagerRequested, this, &WelcomeWindow::showInFileManagerRequested);
    connect(m_dropView, &WelcomeDropView::filesDropped, this, &WelcomeWindow::filesDropped);
}

QString WelcomeWindow::versionText(const QString& version)
{
    return tr("Version %1").arg(version.isEmpty() ? tr("Unknown") : version);
}

void WelcomeWindow::installMenuBar(QMenuBar* menuBar)
{
    layout()->setMenuBar(menuBar);
    // The menu bar takes its height from the layout, so the window grows by as much to leave the
    // columns their room. Counting from windowHeight rather than the current height keeps a second
    // call from adding up. menuBar must not be null.
    setFixedSize(windowWidth, windowHeight + menuBar->sizeHint().height());
}

void WelcomeWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Sent while the window is still visible, since Qt hides it only after this handler returns; a
    // slot that asks isVisible() still gets true.
    emit closed();
}

void WelcomeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the latest project, or on Create New Project
    // when there is none to open.
    m_recentProjects->focusFirstProject();
    if (!m_recentProjects->model() || m_recentProjects->model()->rowCount() == 0)
        m_createNewProject->setFocus(Qt::OtherFocusReason);
}

// --- WelcomeWindowController

WelcomeWindowController::WelcomeWindowController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_viewModel(std::make_unique<RecentDocumentsViewModel>(*m_services.appController))
    , m_model(std::make_unique<RecentProjectsModel>(*m_viewModel))
    , m_window(std::make_unique<WelcomeWindow>(*m_model))
{
    // The members form a chain: the view model is built on the AppController, the list model on
    // the view model, the window on the list model, so each must be there before the next.
    // appController must not be null, and lambdas below hold it by reference.
    AppController& controller = *m_services.appController;
    WelcomeWindow* window = m_window.get();
    connect(window, &WelcomeWindow::createNewProjectRequested, this, &WelcomeWindowController::createNewProject);
    connect(window, &WelcomeWindow::openExistingProjectRequested, this, &WelcomeWindowController::openExistingProject);
    connect(window, &WelcomeWindow::recentProjectActivated, this, &WelcomeWindowController::openRecentProject);
    connect(window, &WelcomeWindow::documentationRequested, this, [this, &controller] {
        // Tracked before the check, so the choice counts even where no opener is set.
        controller.services().track(QStringLiteral("Open Documentation"));
        if (!m_services.openURL)
            return;
        const QUrl page = documentationURL();
        m_services.openURL(m_services.tagWebsiteLink ? m_services.tagWebsiteLink(page, QStringLiteral("welcome_window")) : page);
    });
    connect(window, &WelcomeWindow::slackCommunityRequested, this, [this] {
        if (const std::optional<QUrl> url = slackInviteURL(BuildEnvironment()); url && m_services.openURL)
            m_services.openURL(*url);
    });
    // Without an alert presenter the file is still revealed, but with an empty callback; without a
    // revealer the request is only tracked.
    connect(window, &WelcomeWindow::showInFileManagerRequested, this, [this, &controller](const QString& path) {
        controller.services().track(QStringLiteral("Show File In Finder"));
        // A desktop without a file manager gets an alert that says where the
        // project is, not a menu entry that does nothing.
        if (m_services.revealer && controller.services().alertPresenter)
            revealFileOrSaySo(*m_services.revealer, *controller.services().alertPresenter, path);
        else if (m_services.revealer)
            m_services.revealer->selectFile(path, {});
    });
    connect(window, &WelcomeWindow::closed, this, &WelcomeWindowController::windowClosed);
    connect(window, &WelcomeWindow::filesDropped, this,
        [&controller](const QList<QUrl>& urls) { openDroppedURLs(urls, nullptr, controller); });
}

WelcomeWindowController::~WelcomeWindowController() = default;

void WelcomeWindowController::showWindow(bool activate)
{
    // A build that names no community has no door to it.
    m_window->slackLinkButton()->setEnabled(slackInviteURL(BuildEnvironment()).has_value());
    // A window already on screen stays where the user put it. Otherwise its middle is laid on the
    // middle of the work area: for an area of 1920 by 1080 at the origin, a window of 800 by 500
    // would go to 560, 290.
    if (!m_window->isVisible()) {
        // Centred on the screen the user works on.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    }
    m_window->show();
    if (activate)
        bringToFront(*m_window);
}

void WelcomeWindowController::close()
{
    // Hides the window and keeps the object, so showWindow can bring it back. The close event also
    // runs, so windowClosed is emitted as when the user closes it.
    m_window->close();
}

bool WelcomeWindowController::isVisible() const
{
    return m_window->isVisible();
}

void WelcomeWindowController::createNewProject()
{
    m_services.appController->services().track(QStringLiteral("Create New Project"));
    m_services.appController->newDocument();
}

void WelcomeWindowController::openExistingProject()
{
    AppController& controller = *m_services.appController;
    controller.services().track(QStringLiteral("Open Existing Project"));
    if (!m_services.chooseFilesToOpen)
        return;
    // Each chosen path is opened on its own with its own callback, which presents that path's
    // error; an empty choice does nothing. The callback holds the controller and not this object.
    for (const QString& path : m_services.chooseFilesToOpen(m_window.get()))
        controller.openDocument(path, true, [&controller](Document*, bool, std::optional<OpenFailure> failure) {
            if (failure)
                controller.presentError(*failure);
        });
}

void WelcomeWindowController::openRecentProject(const QString& path)
{
    AppController& controller = *m_services.appController;
    controller.services().track(QStringLiteral("Open Recent Project"));
    // Closed before opening, so success leaves it closed and the failure branch has to show it
    // again. The callback uses this object, which therefore must live until openDocument answers.
    close();
    controller.openDocument(path, true, [this, &controller](Document*, bool, std::optional<OpenFailure> failure) {
        if (!failure)
            return;
        qCWarning(lcWelcome).noquote() << "Error opening document:" << failure->message;
        // Not a silent end: the user learns why, and is back where they were.
        controller.presentError(*failure);
        showWindow(true);
    });
}

} // namespace vorn
