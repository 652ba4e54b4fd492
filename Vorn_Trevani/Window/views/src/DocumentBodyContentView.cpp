#include "VornTrevani/WindowViews/DocumentBodyContentView.h"

#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/DataFrameContainer.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EmptyTabPageView.h"
#include "VornTrevani/Window/DocumentPages.h"
#include "VornTrevani/Window/DocumentWindowHost.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"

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
            if (pictures)
                pictures->render(chartId, size, std::move(done));
            else
                done(QImage());
        });
    if (DocumentLayoutManager* layout = document.layoutManager()) {
        layout->documentBodyView = this;
        layout->canvasView = m_canvas->canvasView();
    }

    connect(&document, &Document::itemChange, this, [this](const DocumentItemChange& change) {
        if (change.kind == DocumentItemChange::Kind::itemsAdded)
            removeCachedViews(change.ids);
    });
    connect(&document, &Document::managersReplaced, this, &DocumentBodyContentView::rebind);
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
    connect(tabs, &DocumentTabBarManager::showsEmptyTabPageChanged, &m_managerConnections, [this] {
        DocumentTabBarManager* current = manager();
        showView(current && current->selectedTab() ? std::optional<Uuid>(current->selectedTab()->id()) : std::nullopt);
    }, Qt::QueuedConnection);
    const DocumentTabBarItemPtr& selected = tabs->selectedTab();
    showView(selected ? std::optional<Uuid>(selected->id()) : std::nullopt);
    m_currentViewId = selected ? std::optional<Uuid>(selected->id()) : std::nullopt;
}

QWidget* DocumentBodyContentView::canvasView() const
{
    return m_canvas->canvasView();
}

QWidget* DocumentBodyContentView::cachedView(const Uuid& tabId) const
{
    const auto it = m_cachedViews.find(tabId);
    return it == m_cachedViews.end() ? nullptr : it->second;
}

QWidget* DocumentBodyContentView::visibleView() const
{
    return m_stack->currentWidget();
}

void DocumentBodyContentView::show(QWidget* view)
{
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    // A chart's page puts its inspector (the shelves or the selected
    // element's panel) in the inspector pane while it shows.
    DocumentLayoutManager* layout = m_document ? m_document->layoutManager() : nullptr;
    if (auto* inspector = layout ? qobject_cast<DocumentInspectorViewController*>(layout->inspectorContainer.data()) : nullptr) {
        auto* exploration = qobject_cast<ExplorationPage*>(view);
        QWidget* pane = exploration ? static_cast<QWidget*>(exploration->inspectorView()) : nullptr;
        if (inspector->overrideViewController() != pane)
            inspector->setOverrideViewController(pane);
    }
}

void DocumentBodyContentView::showCanvas()
{
    show(m_canvas->canvasView());
}

void DocumentBodyContentView::showView(const std::optional<Uuid>& tabId)
{
    DocumentTabBarManager* tabs = manager();
    if (tabId && m_document) {
        const DocumentPageLookup lookup = lookUpDocumentPage(*m_document, *tabId);
        if (lookup.matchedItem) {
            if (QWidget* cached = cachedView(*tabId)) {
                show(cached);
                return;
            }
            QWidget* page = nullptr;
            if (lookup.page && lookup.page->kind == DocumentPageKind::frame) {
                auto* container = new DataFrameContainer(std::static_pointer_cast<DataFrame>(lookup.page->item), this);
                // A tab's header has no name to edit: its menu's Rename asks in the window's prompt.
                if (auto* view = qobject_cast<DataFrameView*>(container->dataFrameView()); view && view->header())
                    view->header()->renameAction = [guard = QPointer<Document>(m_document), id = *tabId] {
                        if (guard)
                            promptRenameFrame(*guard, id);
                    };
                page = container;
            }
            else if (lookup.page && lookup.page->kind == DocumentPageKind::changeHistory)
                page = new ChangeHistoryView(std::static_pointer_cast<DataFrame>(lookup.page->item), this);
            else if (lookup.page && lookup.page->kind == DocumentPageKind::dictionary)
                page = new DictionaryPageView(*std::static_pointer_cast<DataFrame>(lookup.page->item), this);
            else if (lookup.page && lookup.page->kind == DocumentPageKind::profile && profileController(*m_document))
                page = new ProfilePageView(std::static_pointer_cast<DataFrame>(lookup.page->item),
                    *profileController(*m_document), this);
            else if (lookup.page && lookup.page->kind == DocumentPageKind::exploration)
                page = new ExplorationPage(*m_document, std::static_pointer_cast<DataChart>(lookup.page->item), this);
            if (page) {
                m_cachedViews[*tabId] = page;
                show(page);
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
    if (tabs && tabs->showsEmptyTabPage())
        showEmptyTabPage();
    else
        showCanvas();
}

void DocumentBodyContentView::focusContent()
{
    QWidget* view = visibleView();
    if (auto* frame = qobject_cast<DataFrameContainer*>(view)) {
        frame->dataFrameView()->setFocus();
        return;
    }
    if (auto* exploration = qobject_cast<ExplorationPage*>(view)) {
        exploration->chartContainer()->setFocus();
        return;
    }
    if (view == m_canvas->canvasView() || !view)
        m_canvas->canvasView()->setFocus();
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
    for (const auto& [id, view] : m_cachedViews) {
        if (!tabs || !tabs->isOpen(id))
            closed.push_back(id);
    }
    for (const Uuid& id : closed) {
        QWidget* view = m_cachedViews[id];
        m_cachedViews.erase(id);
        m_stack->removeWidget(view);
        view->deleteLater();
    }
    if (!closed.empty() && m_stack->currentWidget() == nullptr)
        showCanvas();
}

void DocumentBodyContentView::removeCachedViews(const std::vector<Uuid>& ids)
{
    bool current = false;
    for (const Uuid& id : ids) {
        const auto it = m_cachedViews.find(id);
        if (it == m_cachedViews.end())
            continue;
        current = current || (m_currentViewId && *m_currentViewId == id);
        m_stack->removeWidget(it->second);
        it->second->deleteLater();
        m_cachedViews.erase(it);
    }
    if (current && m_currentViewId)
        showView(m_currentViewId);
}

void DocumentBodyContentView::showEmptyTabPage()
{
    if (!m_emptyTabPage) {
        DocumentWindowHost* host = m_host;
        m_emptyTabPage = new EmptyTabPageView(*m_document, [host](Document& document, const QStringList& paths) {
            if (host)
                host->addLocalFileSources(document, paths);
        }, this);
    }
    show(m_emptyTabPage);
}

} // namespace vorn
