/*
 * Fills the body of a document window with one widget at a time in a stacked layout: the canvas,
 * the page of the selected tab, or the empty tab page. Signals of the tab bar manager lead to
 * showView, which looks the tab's id up in the page registry, makes the page on first use and
 * keeps it in m_cachedPages until its tab closes or its item is added anew. show then raises the
 * widget, tells the document which page work is in front and gives the inspector that page's pane.
 * Hooks are found through the cache, so a page has to be cached before it is shown.
 */
#include "VornTrevani/WindowViews/DocumentBodyContentView.h"

#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EmptyTabPageView.h"
#include "VornTrevani/Window/DocumentWindowHost.h"

#include <QPointer>
#include <QStackedLayout>


namespace vorn {

DocumentBodyContentView::DocumentBodyContentView(Document& document, DocumentWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_host(host)
{
    setObjectName(QStringLiteral("DocumentBodyContent"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_canvas = new CanvasViewController(document, this);
    m_stack->addWidget(m_canvas->canvasView());
    // Frames near the screen show their own live view on the canvas.
    QPointer<Document> guard(&document);
    m_canvas->canvasView()->setElementContentFactory([guard](const Uuid& itemId) -> ElementContent {
        // The factory may be asked after the document is gone, or for an item that is no frame;
        // both give an empty ElementContent instead of a view.
        auto frame = guard ? std::dynamic_pointer_cast<DataFrame>(guard->item(itemId)) : nullptr;
        if (!frame)
            return {};
        auto* view = new DataFrameView(*frame, ContainerType::Canvas, PreviewTableFeature::allFeatures(), false);
        return {view, double(DataFrameView::headerHeight(ContainerType::Canvas))};
    });
    // Charts' cards show pictures one hidden chart view draws.
    QPointer<ChartPictureRenderer> pictures = new ChartPictureRenderer(document, m_canvas->canvasView(), this);
    m_canvas->canvasView()->setChartPictureMaker(
        [pictures](const Uuid& chartId, QSizeF size, std::function<void(QImage)> done) {
            // `done` is called even when the renderer has been deleted, with a null image, so a
            // caller waiting for its picture still gets an answer.
            if (pictures)
                pictures->render(chartId, size, std::move(done));
            else
                done(QImage());
        });
    if (DocumentLayoutManager* layout = document.layoutManager()) {
        layout->documentBodyView = this;
        layout->canvasView = m_canvas->canvasView();
    }

    // An added item can carry the id of an earlier one; a page cached under that id was made for
    // the earlier object and must not be shown for the new one.
    connect(&document, &Document::itemChange, this, [this](const DocumentItemChange& change) {
        if (change.kind == DocumentItemChange::Kind::itemsAdded)
            removeCachedViews(change.ids);
    });
    connect(&document, &Document::managersReplaced, this, &DocumentBodyContentView::rebind);
    // Comes last because it shows a view at once, and showCanvas and focusContent use m_canvas
    // without a null check.
    rebind();
}

DocumentBodyContentView::~DocumentBodyContentView() = default;

DocumentTabBarManager* DocumentBodyContentView::manager() const
{
    return m_document ? tabBarManager(*m_document) : nullptr;
}

void DocumentBodyContentView::rebind()
{
    m_managerConnections.disconnect();
    QObject::disconnect(&m_managerConnections, nullptr, nullptr, nullptr);
    DocumentTabBarManager* tabs = manager();
    if (!tabs) {
        showView(std::nullopt);
        return;
    }
    // Every page kind has its view.
    tabs->setTypesWithoutPage({});
    // Delivered on a later turn, as the tab bar's own reactions are.
    connect(tabs, &DocumentTabBarManager::selectedTabChanged, &m_managerConnections,
            [this] { selectedTabDidChange(); }, Qt::QueuedConnection);
    connect(tabs, &DocumentTabBarManager::tabsChanged, &m_managerConnections, [this] { tabsDidChange(); },
            Qt::QueuedConnection);
    // Calls showView directly, past the id comparison of selectedTabDidChange: the empty page can
    // come or go while no tab is selected before and after, and that comparison would see no
    // change. The manager is asked again because the call is queued and the state may have moved
    // on.
    connect(tabs, &DocumentTabBarManager::showsEmptyTabPageChanged, &m_managerConnections, [this] {
        DocumentTabBarManager* current = manager();
        showView(current && current->selectedTab() ? std::optional<Uuid>(current->selectedTab()->id()) : std::nullopt);
    }, Qt::QueuedConnection);
    const DocumentTabBarItemPtr& selected = tabs->selectedTab();
    showView(selected ? std::optional<Uuid>(selected->id()) : std::nullopt);
    // Recorded so that a queued selectedTabChanged for this same tab finds an equal id and does
    // not show it, and take the focus, a second time.
    m_currentViewId = selected ? std::optional<Uuid>(selected->id()) : std::nullopt;
}

QWidget* DocumentBodyContentView::canvasView() const
{
    return m_canvas->canvasView();
}

QWidget* DocumentBodyContentView::cachedView(const Uuid& tabId) const
{
    const auto it = m_cachedPages.find(tabId);
    return it == m_cachedPages.end() ? nullptr : it->second.view;
}

QWidget* DocumentBodyContentView::visibleView() const
{
    return m_stack->currentWidget();
}

// Accepts the canvas, a cached page or the empty page and adds it to the stack the first time. It
// runs again for a view already in front, so each step has to bear repeating.
void DocumentBodyContentView::show(QWidget* view)
{
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    publishPageWork(view);
    // A page may put a view of its own in the inspector pane while it shows
    // (a chart's shelves or its selected element's panel).
    DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr;
    if (auto* inspector = layout ? qobject_cast<DocumentInspectorViewController*>(layout->inspectorContainer.data()) : nullptr) {
        const DocumentPageRegistry::Hooks* hooks = hooksOf(view);
        // Null for a view without an inspectorPane hook, such as the canvas; setting null below
        // takes away the pane the previous page had put there.
        QWidget* pane = hooks && hooks->inspectorPane ? hooks->inspectorPane(view) : nullptr;
        if (inspector->overrideViewController() != pane)
            inspector->setOverrideViewController(pane);
        // A page that brings its own inspector shows it, every time it shows;
        // going back to another page leaves the pane as the user has it.
        if (pane)
            layout->expandInspector(true);
    }
}

void DocumentBodyContentView::publishPageWork(QWidget* view)
{
    if (!m_document)
        return;
    // A page left keeps counting while it holds unsaved edits (closing the
    // project or its tab asks first, and Undo still reaches it); a page that
    // can hold them takes its place as it shows.
    if (const PageWork& held = m_document->heldPageWork(); held.page != view && !held.holdsUnsavedEdits())
        m_document->setHeldPageWork({});
    PageWork work = pageWorkOf(view);
    // Tests whether the page has such a callback, not its answer: a page without edits yet is held
    // too, since edits may begin while it shows.
    if (work.hasUnsavedEdits)
        m_document->setHeldPageWork(work);
    m_document->setShownPageWork(std::move(work));
}

PageWork DocumentBodyContentView::pageWorkOf(QWidget* view) const
{
    const DocumentPageRegistry::Hooks* hooks = hooksOf(view);
    if (!hooks || !(hooks->undoManager || hooks->hasUnsavedEdits || hooks->workingFrame))
        return {};
    // The document keeps these callbacks beyond this call, while the page may be deleted when its
    // tab closes. Each one checks the pointer first and then answers null or false; the hooks are
    // copied into the callbacks for the same reason.
    const QPointer<QWidget> page(view);
    PageWork work;
    work.page = view;
    if (hooks->undoManager)
        work.undoManager = [page, ask = hooks->undoManager]() -> ObservableUndoManager* {
            return page ? ask(page) : nullptr;
        };
    if (hooks->hasUnsavedEdits)
        work.hasUnsavedEdits = [page, ask = hooks->hasUnsavedEdits] { return page && ask(page); };
    if (hooks->workingFrame)
        work.workingFrame = [page, ask = hooks->workingFrame]() -> DataFramePtr {
            return page ? ask(page) : nullptr;
        };
    return work;
}

void DocumentBodyContentView::showCanvas()
{
    show(m_canvas->canvasView());
}

// With an id that matches an item, shows its page, cached or new. With no id, or one that matches
// no item, the manager's showsEmptyTabPage decides between the empty page and the canvas.
void DocumentBodyContentView::showView(const std::optional<Uuid>& tabId)
{
    DocumentTabBarManager* tabs = manager();
    if (tabId && m_document) {
        const DocumentPageRegistry::Lookup lookup = DocumentPageRegistry::application().lookUp(*m_document, *tabId);
        if (lookup.matchedItem) {
            if (QWidget* cached = cachedView(*tabId)) {
                show(cached);
                focusContent();
                return;
            }
            QWidget* page = lookup.page ? lookup.page->make(lookup.matchedItem, *m_document, this) : nullptr;
            if (page) {
                // Cached before show(), which reads the page's hooks through hooksOf(); the other
                // way round the page would show without its inspector pane and its page work.
                m_cachedPages[*tabId] = {page, lookup.page};
                show(page);
                focusContent();
                return;
            }
            // An item without a page of this body (a folder; a stored tab of a
            // page not built yet, which the project keeps): the canvas, no tab
            // selected.
            showCanvas();
            if (tabs)
                tabs->setSelectedTab(nullptr);
            return;
        }
    }
    if (tabs && tabs->showsEmptyTabPage()) {
        showEmptyTabPage();
    } else {
        showCanvas();
        focusContent();
    }
}

// A focusWidget hook decides alone, and one that returns null leaves the focus where it is. A page
// without the hook, and the empty tab page, do not take the focus either.
void DocumentBodyContentView::focusContent()
{
    QWidget* view = visibleView();
    if (const DocumentPageRegistry::Hooks* hooks = hooksOf(view); hooks && hooks->focusWidget) {
        if (QWidget* target = hooks->focusWidget(view))
            target->setFocus();
        return;
    }
    if (view == m_canvas->canvasView() || !view)
        m_canvas->canvasView()->setFocus();
}

// Null for the canvas and the empty tab page, which are never in m_cachedPages.
const DocumentPageRegistry::Hooks* DocumentBodyContentView::hooksOf(QWidget* view) const
{
    if (!view)
        return nullptr;
    for (const auto& [id, cached] : m_cachedPages)
        if (cached.view == view)
            return cached.page ? &cached.page->hooks : nullptr;
    return nullptr;
}

void DocumentBodyContentView::selectedTabDidChange()
{
    DocumentTabBarManager* tabs = manager();
    const std::optional<Uuid> id =
        tabs && tabs->selectedTab() ? std::optional<Uuid>(tabs->selectedTab()->id()) : std::nullopt;
    if (id == m_currentViewId)
        return;
    showView(id);
    m_currentViewId = id;
}

void DocumentBodyContentView::tabsDidChange()
{
    DocumentTabBarManager* tabs = manager();
    std::vector<Uuid> closed;
    // Ids are collected first, because erasing from the map inside this loop would invalidate its
    // iterator.
    for (const auto& [id, cached] : m_cachedPages) {
        if (!tabs || !tabs->isOpen(id))
            closed.push_back(id);
    }
    for (const Uuid& id : closed) {
        QWidget* view = m_cachedPages[id].view;
        m_cachedPages.erase(id);
        m_stack->removeWidget(view);
        // Deleted on a later turn of the event loop, so that a handler of the page still running
        // can return.
        view->deleteLater();
    }
    if (!closed.empty() && m_stack->currentWidget() == nullptr)
        showCanvas();
}

void DocumentBodyContentView::removeCachedViews(const std::vector<Uuid>& ids)
{
    bool current = false;
    for (const Uuid& id : ids) {
        const auto it = m_cachedPages.find(id);
        if (it == m_cachedPages.end())
            continue;
        current = current || (m_currentViewId && *m_currentViewId == id);
        m_stack->removeWidget(it->second.view);
        it->second.view->deleteLater();
        m_cachedPages.erase(it);
    }
    // The entry is already erased, so showView misses the cache and makes a page for the item that
    // now has this id. Pages not in front are made again when their tab is next selected.
    if (current && m_currentViewId)
        showView(m_currentViewId);
}

void DocumentBodyContentView::showEmptyTabPage()
{
    // Made on first need and then kept. It stays out of m_cachedPages, so tabsDidChange, which
    // drops pages without an open tab, leaves it alone.
    if (!m_emptyTabPage) {
        DocumentWindowHost* host = m_host;
        m_emptyTabPage = new EmptyTabPageView(*m_document, [host](Document& document, const QStringList& paths) {
            // Without a host the paths are ignored.
            if (host)
                host->addLocalFileSources(document, paths);
        }, this);
    }
    show(m_emptyTabPage);
}

} // namespace vorn
