#include "TrayAgent.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"
#include "VornTrevani/Platform/Logging.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>


namespace vorn::agent {

VORN_LOGGING_CATEGORY(lcMountMenuAgent, "MountMenuAgent")

namespace {

constexpr int flashMs = 2000;
constexpr int messageMs = 4000;

} // namespace

// The tray's picture: its title drawn on a rounded tile.
QIcon TrayAgent::titleIcon(const QString& title)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x23, 0x5a, 0x9e));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pixmap.rect().adjusted(2, 2, -2, -2), 12, 12);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(title.size() > 2 ? 22 : 30);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, title);
    return QIcon(pixmap);
}

TrayAgent::TrayAgent(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_links(m_services.links, this)
{
    connect(&m_links, &S3URLHandler::couldNotShow, this, &TrayAgent::sayNotShown);
    if (!m_services.runAction)
        m_services.runAction = [](const QString& name, const QString& path) -> std::pair<bool, QString> {
            QString error;
            const std::optional<nlohmann::json> answer = s3folder::requestFileSystem(
                {{"command", "action"}, {"name", name.toStdString()}, {"path", path.toStdString()}}, 120000, &error);
            if (!answer)
                return {false, error};
            if (!answer->value("ok", false))
                return {false, QString::fromStdString(answer->value("error", std::string()))};
            return {true, QString::fromStdString(answer->value("text", std::string()))};
        };
    if (!m_services.showMessage)
        m_services.showMessage = [this](const QString& title, const QString& body, QSystemTrayIcon::MessageIcon icon) {
            if (m_tray)
                m_tray->showMessage(title, body, icon, messageMs);
        };
    if (!m_services.chooseItems)
        m_services.chooseItems = [](const QString& title, bool folder) {
            const QString start = s3folder::homeLink();
            if (!folder)
                return QFileDialog::getOpenFileNames(nullptr, title, start);
            const QString chosen = QFileDialog::getExistingDirectory(nullptr, title, start);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        };
}

TrayAgent::~TrayAgent() = default;

void TrayAgent::start()
{
    // Its windows (the choosers, the alert) show where the keyboard is as
    // the application's do: the focus drawn from the first control on, a
    // focused default button visibly focused.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        installKeyboardHelp(*application);
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    QAction* active = m_menu->addAction(tr(activeEntry));
    active->setEnabled(false);
    m_menu->addSeparator();
    m_folderEntries = {
        m_menu->addAction(tr("Open S3 Folder"), this,
            [this] {
                if (m_services.links.reveal)
                    m_services.links.reveal(s3folder::homeLink(), true, [this] { sayNotShown(s3folder::homeLink()); });
            }),
        m_menu->addAction(tr("Refresh a Folder\u2026"), this, [this] { runAction(QStringLiteral("refresh"), tr("Refresh a Folder"), true); }),
        m_menu->addAction(tr("Cancel a Download\u2026"), this,
            [this] { runAction(QStringLiteral("cancel-download"), tr("Cancel a Download"), false); }),
        m_menu->addAction(tr("Copy ARN\u2026"), this, [this] { runAction(QStringLiteral("copy-arn"), tr("Copy ARN"), false); }),
        m_menu->addAction(tr("Copy S3 Path\u2026"), this, [this] { runAction(QStringLiteral("copy-s3-path"), tr("Copy S3 Path"), false); }),
    };
    enableFolderEntries();
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayAgent::enableFolderEntries);
    m_menu->addSeparator();
    m_menu->addAction(tr("Open s3:// Link from Clipboard"), this, &TrayAgent::handleClipboardURL);
    // Each entry shows its letter: with the menu open, the letter chooses.
    keepAcceleratorLetters(*m_menu);

    m_tray = std::make_unique<QSystemTrayIcon>(titleIcon(QString::fromUtf8(itemTitle)));
    m_tray->setToolTip(tr(toolTip));
    m_tray->setContextMenu(m_menu.get());
    // The tray opens the context menu on a right click by itself; a left
    // click opens it too.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            popUpMenu();
    });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCWarning(lcMountMenuAgent, "Failed to create status bar button");
    m_tray->show();
    qCInfo(lcMountMenuAgent, "MountMenuAgent launched successfully");
}

void TrayAgent::sayNotShown(const QString& path)
{
    m_services.showMessage(tr("Cannot Show the Item"),
        tr("No file manager answered, and no application opens its folder. It is at %1.").arg(QDir::toNativeSeparators(path)),
        QSystemTrayIcon::Warning);
}

void TrayAgent::popUpMenu()
{
    if (!m_menu)
        return;
    const QRect icon = m_tray ? m_tray->geometry() : QRect();
    m_menu->popup(icon.isValid() ? icon.bottomLeft() : QCursor::pos());
}

void TrayAgent::enableFolderEntries()
{
    // Started for a link while the application (and so the folder) is not
    // running, the agent offers no door into a folder that is not there.
    const bool folderThere = QFileInfo(s3folder::homeLink()).isDir();
    for (QAction* entry : std::as_const(m_folderEntries))
        entry->setEnabled(folderThere);
}

void TrayAgent::handleS3URL(const QUrl& url)
{
    qCInfo(lcMountMenuAgent, "Received S3 URL: %s", url.toString(QUrl::FullyEncoded).toUtf8().constData());
    flashStatusItem(flashingTitle);
    m_links.handle(url);
}

void TrayAgent::flashStatusItem(const char* title, const QString& saying)
{
    if (!m_tray)
        return;
    // The icon is the item's title: "S3 ⚡" while a link is taken in, "S3 ✓"
    // once a copy is on the clipboard, when the tool tip says what it holds;
    // otherwise the tool tip keeps saying what the agent does.
    m_tray->setIcon(titleIcon(QString::fromUtf8(title)));
    m_tray->setToolTip(saying.isEmpty() ? tr(toolTip) : saying);
    const int flash = ++m_flashes;
    // Each flash sets its own return; only the last one's puts the icon back.
    QTimer::singleShot(flashMs, this, [this, flash] {
        if (flash == m_flashes)
            m_flashes = 0;
        if (m_flashes == 0 && m_tray) {
            m_tray->setIcon(titleIcon(QString::fromUtf8(itemTitle)));
            m_tray->setToolTip(tr(toolTip));
        }
    });
}

void TrayAgent::handleClipboardURL()
{
    const QString text = QGuiApplication::clipboard()->text();
    const QUrl url(text, QUrl::StrictMode);
    if (!text.isEmpty() && url.isValid() && url.scheme() == u"s3" && !text.startsWith(u' ')) {
        handleS3URL(url);
        return;
    }
    QMessageBox alert(QMessageBox::Information, tr("Invalid URL"), tr("Invalid URL"), QMessageBox::Ok);
    alert.setInformativeText(tr("No valid s3:// URL found in clipboard"));
    alert.exec();
}

void TrayAgent::runAction(const QString& name, const QString& title, bool folder)
{
    const QStringList paths = m_services.chooseItems(title, folder);
    if (paths.isEmpty())
        return;
    QPointer<TrayAgent> self(this);
    QThreadPool::globalInstance()->start([self, run = m_services.runAction, name, title, paths] {
        std::pair<bool, QString> answer{true, {}};
        QStringList lines;
        for (const QString& path : paths) {
            answer = run(name, path);
            if (!answer.first)
                break;
            lines.append(answer.second);
        }
        if (answer.first)
            answer.second = lines.join(u'\n');
        QMetaObject::invokeMethod(qApp, [self, name, title, answer] {
            if (self)
                self->actionAnswered(name, title, answer.first, answer.second);
        });
    });
}

void TrayAgent::actionAnswered(const QString& name, const QString& title, bool succeeded, const QString& text)
{
    if (!succeeded) {
        m_services.showMessage(title, text, QSystemTrayIcon::Warning);
    } else if (name == u"copy-arn" || name == u"copy-s3-path") {
        QGuiApplication::clipboard()->setText(text);
        // Nothing else shows that the copy happened: say what was copied,
        // in a message and at the icon itself (a desktop may show no
        // messages at all).
        const QString copied = name == u"copy-arn" ? tr("ARN Copied") : tr("S3 Path Copied");
        m_services.showMessage(copied, text, QSystemTrayIcon::Information);
        flashStatusItem(copiedTitle, QStringLiteral("%1: %2").arg(copied, text));
    }
    emit actionFinished(name, succeeded);
}

} // namespace vorn::agent
