#pragma once
// The application's windows that are neither document windows nor the
// settings window: the onboarding, welcome and account windows, one each for
// the life of the process (shown and closed, never destroyed), and the column
// distribution windows that documents open, one per document and column.
// Showing one of the three records its analytics screen.
//
// The windows themselves are views; the registry holds them through
// ManagedWindow. A window whose feature has not landed yet is absent: showing
// it does nothing.
//
// Main thread only. Owned by main(), which passes it to whoever shows windows.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// A window the registry shows and closes.
class ManagedWindow {
public:
    virtual ~ManagedWindow() = default;
    // Shows the window; `activate` also makes it the active window, in front.
    virtual void showWindow(bool activate) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
};

enum class AppWindowKind { onboarding, welcome, account };

// The key of a column distribution window: the document's id, and the frame's
// id (upper-case UUID text), "-" and the column's name. A renamed frame keeps
// its key.
struct WindowKey {
    Uuid documentId;
    QString string;

    static WindowKey column(const Uuid& documentId, const Uuid& frameId, const QString& columnName);

    friend bool operator==(const WindowKey& a, const WindowKey& b)
    {
        return a.documentId == b.documentId && a.string == b.string;
    }
};

size_t qHash(const WindowKey& key, size_t seed = 0) noexcept;

class WindowManager {
public:
    struct Windows {
        std::unique_ptr<ManagedWindow> onboarding;
        std::unique_ptr<ManagedWindow> welcome;
        std::unique_ptr<ManagedWindow> account;
    };
    using ColumnWindowMaker =
        std::function<std::unique_ptr<ManagedWindow>(Document& document, DataFrame& frame, const SchemaItem& column)>;

    // `isUserSignedIn`: whether someone is signed in (the account window only
    // shows while nobody is; empty: nobody). `trackScreen`: the analytics
    // screen view (empty: none).
    WindowManager(Windows windows, std::function<bool()> isUserSignedIn = {},
        std::function<void(const QString& screen)> trackScreen = {});
    ~WindowManager();

    // The column distribution windows come with the profiling views; until
    // then no maker is set and asking for one does nothing.
    void setColumnWindowMaker(ColumnWindowMaker maker) { m_columnWindowMaker = std::move(maker); }

    [[nodiscard]] ManagedWindow* window(AppWindowKind kind) const;

    // Onboarding closes the welcome window once it shows; the account window
    // shows only while nobody is signed in (and then closes the onboarding
    // window). The next window always shows before the last one closes.
    void showWindow(AppWindowKind kind, bool activate);
    void closeWindow(AppWindowKind kind);
    // The user closed the account window: signed in, the welcome window
    // (unless a project is open) without taking the focus; else onboarding again.
    void accountWindowClosedByUser(bool hasOpenDocuments);
    // A sign-in through the account window completed: the welcome window
    // (unless a project is open) shows, then the sign-in windows close.
    void userSignedIn(bool hasOpenDocuments);

    // The column's window, made on first request and brought forward after
    // (also after the user closed it).
    void showColumnDistributionWindow(Document& document, DataFrame& frame, const SchemaItem& column);
    // Closes and forgets every keyed window of the document.
    void removeWindows(const Uuid& documentId);
    [[nodiscard]] size_t keyedWindowCount() const noexcept { return m_keyedWindows.size(); }

private:
    Windows m_windows;
    std::function<bool()> m_isUserSignedIn;
    std::function<void(const QString&)> m_trackScreen;
    ColumnWindowMaker m_columnWindowMaker;
    // In the order they were first opened.
    std::vector<std::pair<WindowKey, std::unique_ptr<ManagedWindow>>> m_keyedWindows;
};

} // namespace vorn
