/*
 * Moves the user between the onboarding, account and welcome windows according to the sign-in
 * state, and keeps the column distribution windows. The fixed windows are handed over at
 * construction and may be missing. Column windows are made on demand, stored under the document id
 * plus a string of frame id and column name, and reused while their entry is there.
 * removeWindows() drops those of one document.
 */
#include "VornTrevani/Shell/WindowManager.h"

#include "ShellLogging.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <QHashFunctions>

#include <algorithm>

namespace vorn {

WindowKey WindowKey::column(const Uuid& documentId, const Uuid& frameId, const QString& columnName)
{
    // Only the frame id is put in capitals; the column name keeps its case, so Price and price get
    // separate keys.
    return {documentId, QString::fromStdString(frameId.toString()).toUpper() + u'-' + columnName};
}

size_t qHash(const WindowKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, QString::fromStdString(key.documentId.toString()), key.string);
}

WindowManager::WindowManager(Windows windows, std::function<bool()> isUserSignedIn,
    std::function<void(const QString&)> trackScreen)
    : m_windows(std::move(windows))
    , m_isUserSignedIn(std::move(isUserSignedIn))
    , m_trackScreen(std::move(trackScreen))
{
}

WindowManager::~WindowManager() = default;

ManagedWindow* WindowManager::window(AppWindowKind kind) const
{
    switch (kind) {
    case AppWindowKind::onboarding: return m_windows.onboarding.get();
    case AppWindowKind::welcome: return m_windows.welcome.get();
    case AppWindowKind::account: return m_windows.account.get();
    }
    return nullptr;
}

void WindowManager::showWindow(AppWindowKind kind, bool activate)
{
    const auto show = [&](ManagedWindow* window, const char* screen) {
        // A window that is missing is neither shown nor tracked.
        if (!window)
            return;
        window->showWindow(activate);
        if (m_trackScreen)
            m_trackScreen(QString::fromUtf8(screen));
    };
    switch (kind) {
    // The next window shows before the last one closes: with no window
    // left in between, the shell would take the application for finished.
    case AppWindowKind::onboarding:
        show(window(kind), "Onboarding Screen");
        closeWindow(AppWindowKind::welcome);
        return;
    case AppWindowKind::welcome:
        show(window(kind), "Welcome Screen");
        return;
    case AppWindowKind::account:
        // Without a sign-in callback the user counts as signed out and the window shows.
        if (m_isUserSignedIn && m_isUserSignedIn())
            return;
        show(window(kind), "Account Screen");
        closeWindow(AppWindowKind::onboarding);
        return;
    }
}

void WindowManager::accountWindowClosedByUser(bool hasOpenDocuments)
{
    if (m_isUserSignedIn && m_isUserSignedIn()) {
        closeWindow(AppWindowKind::onboarding);
        if (!hasOpenDocuments)
            showWindow(AppWindowKind::welcome, false);
        return;
    }
    showWindow(AppWindowKind::onboarding, true);
}

void WindowManager::userSignedIn(bool hasOpenDocuments)
{
    // Here too the welcome window comes up before the others close.
    if (!hasOpenDocuments)
        showWindow(AppWindowKind::welcome, true);
    closeWindow(AppWindowKind::account);
    closeWindow(AppWindowKind::onboarding);
}

void WindowManager::closeWindow(AppWindowKind kind)
{
    if (ManagedWindow* window = this->window(kind))
        window->close();
}

void WindowManager::showColumnDistributionWindow(Document& document, DataFrame& frame, const SchemaItem& column)
{
    const WindowKey key = WindowKey::column(document.id(), frame.id(), QString::fromStdString(column.name));
    const auto open = std::find_if(m_keyedWindows.begin(), m_keyedWindows.end(), [&](const auto& entry) { return entry.first == key; });
    if (open != m_keyedWindows.end()) {
        // A second request for the same column brings up the window already stored.
        open->second->showWindow(true);
        return;
    }
    if (!m_columnWindowMaker) {
        qCInfo(lcShell) << "Column distribution windows are not available in this build.";
        return;
    }
    std::unique_ptr<ManagedWindow> made = m_columnWindowMaker(document, frame, column);
    // No entry is stored when the maker returns nothing, so a later call tries again.
    if (!made)
        return;
    // made is empty once moved into the list, so the raw pointer is taken first.
    ManagedWindow* shown = made.get();
    m_keyedWindows.emplace_back(key, std::move(made));
    shown->showWindow(true);
}

void WindowManager::removeWindows(const Uuid& documentId)
{
    // Matching windows leave the list before any is closed, so a close that calls back into the
    // manager does not disturb the loop over the list. They are destroyed when this vector goes
    // out of scope.
    std::vector<std::unique_ptr<ManagedWindow>> closing;
    for (auto it = m_keyedWindows.begin(); it != m_keyedWindows.end();) {
        if (it->first.documentId == documentId) {
            closing.push_back(std::move(it->second));
            it = m_keyedWindows.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& window : closing)
        window->close();
}

} // namespace vorn
