/*
 * Shows a flat, link-like button that opens the local guide page for one kind of account. The page
 * is looked up once, in the constructor, and the result decides both whether the button is hidden
 * and what a click opens. The opener can be passed in; without one, the desktop's own handler gets
 * the page.
 */
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/SetupGuideButton.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace vorn {

QString SetupGuideButton::pageName(AccountType type)
{
    // With no default case, the compiler can warn when a new kind has no page name.
    switch (type) {
    case AccountType::aws: return QStringLiteral("connecting-to-aws");
    case AccountType::google: return QStringLiteral("connecting-to-gcp");
    case AccountType::clickHouse: return QStringLiteral("connecting-to-clickhouse");
    case AccountType::motherDuck: return QStringLiteral("connecting-to-motherduck");
    case AccountType::postgres: return QStringLiteral("connecting-to-postgres");
    }
    return {};
}

std::optional<QUrl> SetupGuideButton::guideUrl(AccountType type)
{
    const QString file = pageName(type) + QStringLiteral(".md");
    const QStringList folders{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/doc/vorn-trevani/accounts")),
#ifdef VORN_ACCOUNTS_GUIDES
        QStringLiteral(VORN_ACCOUNTS_GUIDES),
#endif
    };
    // The folders are tried in order, so a page installed next to the program wins over the one
    // from the build setting.
    for (const QString& folder : folders) {
        const QFileInfo page(QDir(folder).filePath(file));
        // A folder of that name does not count. The canonical path drops the ".." and resolves
        // links.
        if (page.isFile())
            return QUrl::fromLocalFile(page.canonicalFilePath());
    }
    return std::nullopt;
}

SetupGuideButton::SetupGuideButton(AccountType type, Opener open, QWidget* parent)
    : QPushButton(tr("Setup Guide"), parent)
    , m_guide(guideUrl(type))
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
    setObjectName(QStringLiteral("setupGuide"));
    setFlat(true);
    // Tab reaches the link; it is underlined while it has the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    useSmallFont(*this);
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: palette(link); }"
                                 " QPushButton:focus { text-decoration: underline; border: 1px solid palette(highlight);"
                                 " border-radius: 2px; }"));
    setToolTip(tr("How to connect a %1 account").arg(rawValue(type)));
    // An explicit hide, so showing the parent later does not bring the button back.
    setHidden(!m_guide);
    connect(this, &QPushButton::clicked, this, [this] {
        // click() also works on a hidden button, so the page is checked again before it is used.
        if (m_guide)
            m_open(*m_guide);
    });
}

} // namespace vorn
