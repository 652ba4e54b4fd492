#pragma once
// The welcome window: the application's icon, name and version with four
// actions on the left (create a project, open one, the documentation, the
// community), the recent projects on the right; files dropped anywhere on it
// open. It cannot be resized, minimised or maximised, and can be dragged by
// its background.
//
// The window only emits what the user asked for; WelcomeWindowController
// carries it out. One window for the life of the process: closing hides it.
//
// Main thread only.

#include "VornTrevani/Shell/WindowManager.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class QMenuBar;

#include <memory>

namespace vorn {

class AppController;
class FileRevealer;
class RecentDocumentsViewModel;
class RecentProjectsList;
class RecentProjectsModel;
class SlackLinkButton;
class WelcomeButton;

// The content of the welcome window, which is also its drop zone: it takes
// drags that hold at least one project, data file or workbook, and hands on
// only those.
class WelcomeDropView final : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeDropView(QWidget* parent = nullptr);

    // The local files of `urls` that may be opened (projects, data files,
    // workbooks), in order.
    [[nodiscard]] static QList<QUrl> openableURLs(const QList<QUrl>& urls);

signals:
    void filesDropped(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Dragging the background moves the window.
    void mousePressEvent(QMouseEvent* event) override;

private:
    static bool acceptAsCopy(QDropEvent& event);
};

class WelcomeWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int windowWidth = 740;
    static constexpr int windowHeight = 460;

    WelcomeWindow(RecentProjectsModel& recentProjects, QWidget* parent = nullptr);

    [[nodiscard]] WelcomeDropView* dropView() const noexcept { return m_dropView; }
    [[nodiscard]] RecentProjectsList* recentProjects() const noexcept { return m_recentProjects; }
    [[nodiscard]] WelcomeButton* createNewProjectButton() const noexcept { return m_createNewProject; }
    [[nodiscard]] WelcomeButton* openExistingProjectButton() const noexcept { return m_openExistingProject; }
    [[nodiscard]] WelcomeButton* documentationButton() const noexcept { return m_documentation; }
    [[nodiscard]] SlackLinkButton* slackLinkButton() const noexcept { return m_slack; }

    // Puts the window's menu bar above its content (the content keeps its size).
    void installMenuBar(QMenuBar* menuBar);

    // "Version <version>", or "Version Unknown" without one.
    [[nodiscard]] static QString versionText(const QString& version);

signals:
    void createNewProjectRequested();
    void openExistingProjectRequested();
    void documentationRequested();
    void slackCommunityRequested();
    void recentProjectActivated(const QString& path);
    void showInFileManagerRequested(const QString& path);
    void filesDropped(const QList<QUrl>& urls);
    // The user closed the window (it is only hidden).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WelcomeDropView* m_dropView = nullptr;
    RecentProjectsList* m_recentProjects = nullptr;
    WelcomeButton* m_createNewProject = nullptr;
    WelcomeButton* m_openExistingProject = nullptr;
    WelcomeButton* m_documentation = nullptr;
    SlackLinkButton* m_slack = nullptr;
};

// Carries out what the welcome window asks, and shows and closes it for the
// window registry.
class WelcomeWindowController final : public QObject, public ManagedWindow {
    Q_OBJECT

public:
    struct Services {
        AppController* appController = nullptr; // not owned
        FileRevealer* revealer = nullptr;        // not owned
        // Asks for the files to open (the open dialog).
        std::function<QStringList(QWidget* parent)> chooseFilesToOpen;
        // Opens a web address in the user's browser.
        std::function<void(const QUrl& url)> openURL;
        // The address of a page of the maker's website with the attribution
        // of the campaign added (the link as it is when empty).
        std::function<QUrl(const QUrl& url, const QString& campaign)> tagWebsiteLink;
    };

    explicit WelcomeWindowController(Services services, QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    [[nodiscard]] WelcomeWindow* window() const noexcept { return m_window.get(); }

signals:
    // The user closed the welcome window.
    void windowClosed();

public:

    // ManagedWindow
    void showWindow(bool activate) override;
    void close() override;
    [[nodiscard]] bool isVisible() const override;

private:
    void createNewProject();
    void openExistingProject();
    void openRecentProject(const QString& path);

    Services m_services;
    std::unique_ptr<RecentDocumentsViewModel> m_viewModel;
    std::unique_ptr<RecentProjectsModel> m_model;
    std::unique_ptr<WelcomeWindow> m_window;
};

} // namespace vorn
