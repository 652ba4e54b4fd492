#pragma once
// The content area of a document window: exactly one of the canvas (always
// there), the empty tab page (made on first need) and the page of the
// selected tab. Pages are built on first use, by the factory their feature
// registered with the application's DocumentPageRegistry, and kept, hidden,
// while their tab is open, so switching tabs keeps each page's state; closing a tab discards its page, and an item added back (an
// undone delete) gets a new page. A tab whose item has no page shows the
// canvas and is deselected. The page shown takes the keyboard (the widget its
// registration names), and so does the canvas; a page that brings its own
// inspector opens the inspector pane each time it shows. The document is
// handed the work of the page shown (its undo manager, its unsaved edits, its
// working frame, from its registration's hooks), and keeps that of a page
// left while the page holds unsaved edits.
//
// Follows the tab bar manager's selected tab, tabs and empty-page wish on a
// later turn of the main loop; follows the document's item changes.
//
// Main thread only.

#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QStackedLayout;

namespace vorn {

class CanvasViewController;
class Document;
class DocumentTabBarManager;
class DocumentWindowHost;
class EmptyTabPageView;

class DocumentBodyContentView : public QWidget {
    Q_OBJECT

public:
    DocumentBodyContentView(Document& document, DocumentWindowHost* host, QWidget* parent = nullptr);
    ~DocumentBodyContentView() override;

    [[nodiscard]] CanvasViewController* canvasViewController() const noexcept { return m_canvas; }
    [[nodiscard]] QWidget* canvasView() const;
    [[nodiscard]] EmptyTabPageView* emptyTabPageView() const noexcept { return m_emptyTabPage; }
    // The page built for a tab id, if any.
    [[nodiscard]] QWidget* cachedView(const Uuid& tabId) const;
    [[nodiscard]] size_t cachedViewCount() const noexcept { return m_cachedPages.size(); }
    // What is shown now.
    [[nodiscard]] QWidget* visibleView() const;
    [[nodiscard]] const std::optional<Uuid>& currentViewId() const noexcept { return m_currentViewId; }

    void showView(const std::optional<Uuid>& tabId);
    // Gives the keyboard focus to what is shown (the page's own view, else
    // the canvas).
    void focusContent();

private:
    void rebind();
    void selectedTabDidChange();
    void tabsDidChange();
    void removeCachedViews(const std::vector<Uuid>& ids);
    void showEmptyTabPage();
    void showCanvas();
    void show(QWidget* view);
    // Hands the document the work of the page shown now (PageWork.h).
    void publishPageWork(QWidget* view);
    [[nodiscard]] PageWork pageWorkOf(QWidget* view) const;
    [[nodiscard]] DocumentTabBarManager* manager() const;
    // The hooks of the page `view` was built as; none for the canvas and the empty tab page.
    [[nodiscard]] const DocumentPageRegistry::Hooks* hooksOf(QWidget* view) const;

    QPointer<Document> m_document;
    DocumentWindowHost* m_host = nullptr;
    QStackedLayout* m_stack = nullptr;
    CanvasViewController* m_canvas = nullptr;
    EmptyTabPageView* m_emptyTabPage = nullptr;
    // The pages built for open tabs, each with the registration it was built from.
    struct CachedPage {
        QWidget* view = nullptr;
        DocumentPageRegistry::PagePtr page;
    };
    std::map<Uuid, CachedPage> m_cachedPages;
    std::optional<Uuid> m_currentViewId;
    QObject m_managerConnections;
};

} // namespace vorn
