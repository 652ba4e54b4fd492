#pragma once
// The S3 folder's tray agent: an icon in the desktop's tray ("S3") whose
// menu (opened by a click of either button) says the agent takes s3://
// links, opens the folder, and runs the folder's custom actions (refresh,
// cancel download, copy ARN, copy S3 path) on items the user chooses
// (these while ~/s3 leads to a folder: the menu is checked each time it
// opens); a copy is confirmed by a message at the icon naming what went to
// the clipboard and by the icon itself ("S3 ✓" for two seconds, its tool tip
// naming the copy), a failure says why. Every entry shows its letter. Every s3:// link it is given goes to
// the link handler, with a short flash of the icon ("S3 ⚡" for two seconds);
// an item no file manager could show is said so at the icon.
//
// It writes its few messages to its log category ("MountMenuAgent launched
// successfully", "Received S3 URL: …", "MountMenuAgent terminating").
//
// Main thread; an action's request to the folder runs on the global pool.

#include "S3URLHandler.h"

#include <QIcon>
#include <QLoggingCategory>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace vorn::agent {

// The agent's lines (launch, links received, its end) go to its log file.
Q_DECLARE_LOGGING_CATEGORY(lcMountMenuAgent)

class TrayAgent : public QObject {
    Q_OBJECT

public:
    // The item's title, drawn as its icon, and the title while a link is
    // taken in (a space and U+26A1 after "S3").
    static constexpr const char* itemTitle = "S3";
    static constexpr const char* flashingTitle = "S3 \u26A1";
    // The title for two seconds after a copy reached the clipboard.
    static constexpr const char* copiedTitle = "S3 \u2713";
    static constexpr const char* toolTip = "S3 URL Handler - Ready to intercept s3:// links";
    static constexpr const char* activeEntry = "S3 Handler \u2713 Active";

    struct Services {
        S3URLHandler::Services links;
        // Runs a custom action of the folder on a path; the text it gives
        // (copy actions), or the error (empty: the folder's control socket).
        std::function<std::pair<bool, QString>(const QString& name, const QString& path)> runAction;
        // Asks for items of the folder (one folder when `folder`, else one
        // or more files); none when the user cancels.
        std::function<QStringList(const QString& title, bool folder)> chooseItems;
        // A short message at the icon (empty: the tray's own, which the
        // desktop shows as a notification).
        std::function<void(const QString& title, const QString& body, QSystemTrayIcon::MessageIcon icon)> showMessage;
    };

    explicit TrayAgent(Services services, QObject* parent = nullptr);
    ~TrayAgent() override;

    void start();
    // An accepted link: printed, flashed, handled.
    void handleS3URL(const QUrl& url);
    // The link on the clipboard, or the "Invalid URL" alert.
    void handleClipboardURL();
    // The action runs on the chosen items in their order, off the main
    // thread (the folder answers a refresh once it has listed the folder
    // again): the tray stays usable meanwhile, and actionFinished() comes
    // when the folder has answered for all of them, or for the first that
    // failed. A copy puts one line per item on the clipboard.
    void runAction(const QString& name, const QString& title, bool folder);
    // The menu, beside the icon (or at the pointer where the tray does not
    // say where its icon is): what a left click does, as on KDE and GNOME.
    void popUpMenu();

    [[nodiscard]] QSystemTrayIcon* trayIcon() const noexcept { return m_tray.get(); }
    [[nodiscard]] QMenu* menu() const noexcept { return m_menu.get(); }
    [[nodiscard]] bool isFlashing() const noexcept { return m_flashes > 0; }
    [[nodiscard]] static QIcon titleIcon(const QString& title);

signals:
    void actionFinished(const QString& name, bool succeeded);

private:
    // The folder's answer to an action, on the main thread.
    void actionAnswered(const QString& name, const QString& title, bool succeeded, const QString& text);
    // `title` on the icon for two seconds, and `saying` (when given) as
    // its tool tip meanwhile.
    void flashStatusItem(const char* title, const QString& saying = {});
    // Nothing could show `path`: a message at the icon says so.
    void sayNotShown(const QString& path);
    // The entries that work on the folder are enabled while ~/s3 is a folder.
    void enableFolderEntries();

    Services m_services;
    S3URLHandler m_links;
    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_folderEntries; // owned by m_menu
    std::unique_ptr<QSystemTrayIcon> m_tray;
    int m_flashes = 0;
};

} // namespace vorn::agent
