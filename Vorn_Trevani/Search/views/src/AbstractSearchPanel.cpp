/*
 * Runs a floating search window: typed text becomes a term, the term becomes rows, and a chosen
 * row goes to the delegate as the panel hides. performSearch() either asks the data source at once
 * on the calling thread or starts a timer, after which startDelayedSearch() asks it on a
 * one-thread worker and hands the answer back to the main thread. A request takes a fresh token
 * from m_searches, and a delayed answer whose token is stale is dropped. Both ways meet in
 * applyResults(), which fills the model, selects the first row and fits the height. hidePanel()
 * undoes what showPanel() set up.
 */
#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Platform/MainThread.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The search bar stands 10 below the panel's top; the rest of where the
// bar and the rows sit is the panel's layout.
constexpr int barTop = 10;
// Milliseconds, as is resizeMs; the scroller's width is in pixels.
constexpr int rowScrollMs = 50;
constexpr int resizeMs = 90;
constexpr int overlayScrollerWidth = 6;

// An alpha of 236 out of 255 lets about 7 % of what lies behind show through.
QColor backdropColor(SearchPanelMaterial material)
{
    switch (material) {
    case SearchPanelMaterial::hudWindow: return QColor(28, 28, 30, 236);
    case SearchPanelMaterial::popover: return QColor(246, 246, 246, 245);
    case SearchPanelMaterial::menu: return QColor(236, 236, 236, 245);
    }
    return QColor(28, 28, 30, 236);
}

// Decides the text, outline and scroller colours, so it must agree with backdropColor(): a new
// dark material has to be added in both.
bool isDark(SearchPanelMaterial material)
{
    return material == SearchPanelMaterial::hudWindow;
}

// The colours the rows are drawn in over the panel's backdrop.
QPalette panelPalette(const QPalette& base, SearchPanelMaterial material)
{
    QPalette palette = base;
    const bool dark = isDark(material);
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor secondary = dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128);
    // Active and Inactive get the same colours, so the rows keep their look when the panel is not
    // the active window. Disabled keeps the base palette's.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        // A see-through base lets the backdrop from paintEvent() show behind the list.
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Highlight, QColor(0, 100, 210));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

// The rows of a panel that draws none of its own: the text, as high as
// the configuration's rows.
class PlainRows : public QStyledItemDelegate {
public:
    PlainRows(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is fixed. It has to equal the itemHeight that contentHeight() counts
        // with, or the panel would be too short or too tall for its rows.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

// Builds the children first and connects the timer and the field last, so text a provider puts
// into the field during setup starts no search.
AbstractSearchPanel::AbstractSearchPanel(SearchPanelConfiguration configuration, QWidget* parent,
    SearchPanelViewProvider* viewProvider, SearchPanelLayout panelLayout)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_configuration(std::move(configuration))
    , m_layout(panelLayout)
    , m_viewProvider(viewProvider)
{
    // Leaves the corners outside the rounded backdrop see-through; paintEvent() has to draw
    // everything else of the background.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(m_configuration.panelTitle);
    setAccessibleName(m_configuration.panelTitle);
    // Must come before the children are made: the field's style sheet, the icon and the list read
    // their colours back through palette().
    setPalette(panelPalette(palette(), m_configuration.material));
    // One thread, so delayed searches run one after another and do not ask the data source at the
    // same time.
    m_worker.setMaxThreadCount(1);

    // The field: the provider's, else a borderless one.
    if (m_viewProvider)
        m_searchField = m_viewProvider->makeSearchField(*this);
    // A provider may return null and gets the plain field. It is called while the panel has no
    // list, icon or layout yet, so it can rely on little more than the configuration and the
    // palette.
    if (m_searchField) {
        m_searchField->setParent(this);
    } else {
        m_searchField = new QLineEdit(this);
        m_searchField->setFrame(false);
        QFont font = m_searchField->font();
        font.setPixelSize(18);
        font.setWeight(QFont::Light);
        m_searchField->setFont(font);
        m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                                         .arg(palette().color(QPalette::Text).name()));
    }
    m_searchField->setObjectName(QStringLiteral("SearchField"));
    m_searchField->setPlaceholderText(m_configuration.placeholderText);
    m_searchField->setAccessibleName(m_configuration.placeholderText);
    m_searchField->setFixedHeight(int(m_configuration.searchFieldHeight));
    // Lets eventFilter() see the arrows, Return and Escape before the field does.
    m_searchField->installEventFilter(this);
    // Comes after the defaults above, so the provider can override the placeholder, the name and
    // the height.
    if (m_viewProvider)
        m_viewProvider->configureSearchField(*this, *m_searchField);

    m_searchIcon = new QLabel(this);
    m_searchIcon->setObjectName(QStringLiteral("SearchIcon"));
    m_searchIcon->setAccessibleName(tr("Search"));
    m_searchIcon->setFixedSize(m_layout.iconSize, m_layout.iconSize);
    m_searchIcon->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), QSize(m_layout.iconSize, m_layout.iconSize),
        palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    m_loadingIndicator = new StatusSpinner(m_layout.spinnerSize, this);
    m_loadingIndicator->setObjectName(QStringLiteral("SearchSpinner"));
    m_loadingIndicator->setAccessibleName(tr("Searching"));
    m_loadingIndicator->hide();

    m_results = new SearchResultsModel(this);
    m_resultsList = new QListView(this);
    m_resultsList->setObjectName(QStringLiteral("SearchResults"));
    m_resultsList->setAccessibleName(tr("Results"));
    m_resultsList->setModel(m_results);
    m_resultsList->setFrameShape(QFrame::NoFrame);
    // Keeps the keyboard in the search field while rows are clicked or scrolled.
    m_resultsList->setFocusPolicy(Qt::NoFocus);
    m_resultsList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list measures one row and takes that size for the others, so a row delegate must give
    // the same size for each.
    m_resultsList->setUniformItemSizes(true);
    // The view's spacing lies around every row: half the gap on each side.
    m_resultsList->setSpacing(m_layout.rowGap / 2);
    m_resultsList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_resultsList->viewport()->setAutoFillBackground(false);
    m_resultsList->setPalette(palette());
    m_resultsList->hide();
    addOverlayScroller();
    // Needs m_resultsList, so it cannot run earlier, although the provider was already stored
    // above.
    setViewProvider(m_viewProvider);
    connect(m_resultsList, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row(), true); });

    m_searchStack = new QHBoxLayout;
    m_searchStack->setContentsMargins(m_layout.barSide, barTop, m_layout.barSide, 0);
    m_searchStack->setSpacing(10);
    m_searchStack->addWidget(m_searchIcon);
    m_searchStack->addWidget(m_searchField, 1);
    // The rows' inset, less the half gap the view's spacing puts before the
    // first row and beside every row.
    const int inset = std::max(0, m_layout.listInset - m_layout.rowGap / 2);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(inset, inset, inset, inset);
    listRow->addWidget(m_resultsList);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_layout.listGap);
    layout->addLayout(m_searchStack);
    layout->setAlignment(m_searchStack, Qt::AlignTop);
    layout->addLayout(listRow, 1);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(int(m_configuration.searchDelay * 1000));
    // The timer fires once per start, and performSearch() stops it on each new term. With a delay
    // of 0.1 s, "a" followed 60 ms later by "ab" leads to one search, for "ab".
    connect(&m_searchTimer, &QTimer::timeout, this, &AbstractSearchPanel::startDelayedSearch);
    // textChanged also fires when code sets the text, so a setText() searches just as typing does.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { performSearch(text); });
    // With no rows yet this is the bar alone: 30 + 2 * 10 = 50 high with the default field height.
    setFixedSize(int(m_configuration.panelWidth), contentHeight());
}

AbstractSearchPanel::~AbstractSearchPanel()
{
    removeEventMonitor();
    // Stale from now on: an answer still under way is dropped.
    m_searches->beginProcess();
    // Blocks until a search already running has returned, so a slow data source delays the
    // destruction of the panel.
    m_worker.waitForDone();
}

// A null provider, or one that returns no delegate, gets the plain rows, which are made once and
// kept for later calls. The view does not take ownership of the delegate, so a provider's delegate
// must live as long as the list uses it.
void AbstractSearchPanel::setViewProvider(SearchPanelViewProvider* provider)
{
    m_viewProvider = provider;
    QAbstractItemDelegate* rows = provider ? provider->rowDelegate(*this) : nullptr;
    if (!rows) {
        if (!m_plainRows)
            m_plainRows = new PlainRows(int(m_configuration.itemHeight), this);
        rows = m_plainRows;
    }
    m_resultsList->setItemDelegate(rows);
    m_resultsList->viewport()->update();
}

// Asks for the explicit hidden flag rather than isVisible(), which would be false for the spinner
// whenever the panel itself is not on screen.
bool AbstractSearchPanel::showsSpinner() const
{
    return !m_loadingIndicator->isHidden();
}

// Tells the delegate before placing the panel, so rows or text it changes in that call already
// count in the height placePanel() uses. A call on a panel already shown places and activates it
// again.
void AbstractSearchPanel::showPanel()
{
    if (m_searchDelegate)
        m_searchDelegate->searchPanelWillShow(*this);
    placePanel();
    show();
    raise();
    activateWindow();
    // The flag keeps the application-wide filter to one installation and tells eventFilter() that
    // clicks elsewhere matter.
    if (!m_eventMonitorInstalled) {
        qApp->installEventFilter(this);
        m_eventMonitorInstalled = true;
    }
    // The window must be active before its field can take the keyboard.
    QTimer::singleShot(0, m_searchField, [field = m_searchField] { field->setFocus(Qt::ActiveWindowFocusReason); });
}

// A null `chosen` means the panel was dismissed without a choice, and searchPanelDidHide then gets
// a null item. The order is: will-hide, hide, activate the window below, did-hide, signal.
void AbstractSearchPanel::hidePanel(const SearchResultItem* chosen)
{
    // The chosen result outlives a list that changes meanwhile.
    const std::shared_ptr<const SearchableItem> item = chosen ? chosen->item : nullptr;
    // A second call finds the panel hidden and ends here, so the delegate and the signal are not
    // told twice.
    if (!isVisible()) {
        removeEventMonitor();
        return;
    }
    if (m_searchDelegate)
        m_searchDelegate->searchPanelWillHide(*this);
    // Hiding deactivates the panel; that is no second reason to hide.
    m_wasActive = false;
    hide();
    // The window it floated over takes the keyboard back, as it had it before.
    if (QWidget* over = parentWidget(); over && over->window()->isVisible())
        over->window()->activateWindow();
    removeEventMonitor();
    // Until the next placePanel(), height changes only resize the hidden panel and leave its
    // position alone.
    m_hasCalculatedIntendedPosition = false;
    if (m_searchDelegate)
        m_searchDelegate->searchPanelDidHide(*this, item.get());
    // Comes last, but callers such as eventFilter() still run code of this object afterwards. A
    // receiver that disposes of the panel has to use deleteLater().
    emit panelDidHide();
}

// Searches again for the text already in the field, for instance after the data behind it has
// changed.
void AbstractSearchPanel::performSearch()
{
    performSearch(m_searchField->text());
}

void AbstractSearchPanel::performSearch(const QString& term)
{
    m_currentSearchTerm = term;
    m_searchTimer.stop();
    // Whatever was asked before is stale now (a search not started yet is
    // cancelled, one running is not shown).
    const Uuid process = m_searches->beginProcess();
    // With the default minimum of 1, an empty field clears the list without asking the data
    // source. A minimum of 0 lets the empty term through to it.
    if (term.size() < m_configuration.minimumSearchLength) {
        m_isSearching = false;
        updateSearchingIndicator();
        applyResults({});
        return;
    }
    // The data source runs on the calling thread here, so typing waits for it. Without a data
    // source the result is an empty list.
    if (m_configuration.instantSearch) {
        m_isSearching = true;
        updateSearchingIndicator();
        std::vector<SearchResultItem> results = m_searchDataSource ? m_searchDataSource->searchResults(term)
                                                                 : std::vector<SearchResultItem>();
        // Runs before m_isSearching is cleared, so whoever hears resultsApplied still finds the
        // search marked as running.
        applyResults(std::move(results));
        m_isSearching = false;
        updateSearchingIndicator();
        return;
    }
    // The token waits here for the timer. A later performSearch() makes it stale, and
    // startDelayedSearch() then refuses it.
    m_pendingSearch = process;
    m_searchTimer.start();
}

void AbstractSearchPanel::startDelayedSearch()
{
    if (!m_pendingSearch || !m_searches->isCurrent(*m_pendingSearch))
        return;
    // Taking the token out of m_pendingSearch means it can start one search at most.
    const Uuid process = *std::exchange(m_pendingSearch, std::nullopt);
    m_isSearching = true;
    updateSearchingIndicator();
    QPointer<AbstractSearchPanel> self(this);
    // All the worker needs is captured by value, since the term and the data source may change on
    // the main thread meanwhile. `self` is for the main thread only: the worker passes it on
    // without looking at it.
    auto item = WorkItem::create([self, source = m_searchDataSource, term = m_currentSearchTerm,
                                     searches = m_searches, process](const WorkItem& work) {
        // Spares the data source a search that went stale while it waited for the single thread.
        if (work.isCancelled() || !searches->isCurrent(process))
            return;
        // Here the data source is called off the main thread, while the instant branch calls it
        // directly. A source used both ways must cope with either.
        std::vector<SearchResultItem> results = source ? source->searchResults(term) : std::vector<SearchResultItem>();
        // The model and widgets may be touched only on the main thread. A stale answer leaves
        // m_isSearching alone as well, because that flag belongs to the newer request by then.
        postToMain([self, searches, process, results = std::move(results)]() mutable {
            // A newer term may have been typed meanwhile.
            if (!self || !searches->isCurrent(process))
                return;
            self->applyResults(std::move(results));
            self->m_isSearching = false;
            self->updateSearchingIndicator();
        });
    });
    m_searches->run(item, &m_worker);
}

// Waits for the worker only. A delay still ticking is not waited for, and the rows change later,
// once the main thread runs what the worker handed to postToMain().
void AbstractSearchPanel::waitForSearches()
{
    m_worker.waitForDone();
}

void AbstractSearchPanel::applyResults(std::vector<SearchResultItem> results)
{
    // Keeps the first maxResults: 120 results with a limit of 50 leave rows 0 to 49. A negative
    // limit counts as 0.
    if (results.size() > size_t(std::max(0, m_configuration.maxResults)))
        results.resize(size_t(std::max(0, m_configuration.maxResults)));
    // The identifiers take in the term as well as the result, because the same result can need
    // redrawing when the term changes, as with a bold match. When nothing differs, the user's
    // selection and scroll position survive and resultsApplied is not emitted.
    std::vector<QString> identifiers;
    identifiers.reserve(results.size());
    for (const SearchResultItem& result : results)
        identifiers.push_back(searchResultRowIdentifier(result, m_currentSearchTerm));
    // The same rows for the same term: nothing to redraw, select or resize.
    if (identifiers == m_currentResultIdentifiers && m_results->rowCount() == int(results.size()))
        return;
    m_currentResultIdentifiers = std::move(identifiers);
    m_results->setResults(std::move(results));
    afterApply();
}

// Selects the first row, so Return opens it without an arrow key. The selection is settled before
// the resize and the signal, so listeners see the final state.
void AbstractSearchPanel::afterApply()
{
    // The old row number means nothing in the new list, and with no rows there must be no
    // selection at all.
    m_currentSelection.reset();
    if (m_results->rowCount() > 0) {
        const QModelIndex first = m_results->index(0);
        m_resultsList->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        m_resultsList->scrollToTop();
        m_currentSelection = 0;
    }
    postContentSize();
    emit resultsApplied();
}

// The bar, plus itemHeight and rowGap for each row, plus rowsPadding, capped at maxContentHeight.
// With the default sizes and no gap or padding, 3 rows give 50 + 3 * 56 = 218, while 8 rows would
// give 498 and are cut to 450, so the list scrolls.
int AbstractSearchPanel::contentHeight() const
{
    const int bar = int(m_configuration.searchFieldHeight) + 2 * barTop;
    const int n = m_results ? m_results->rowCount() : 0;
    if (n == 0)
        return bar;
    return int(std::min(m_configuration.maxContentHeight,
        bar + n * (m_configuration.itemHeight + m_layout.rowGap) + m_layout.rowsPadding));
}

bool AbstractSearchPanel::isResizing() const
{
    return m_resize && m_resize->state() == QAbstractAnimation::Running;
}

// Fits the panel to its rows, at once or by animation. The list is hidden when empty, leaving just
// the bar.
void AbstractSearchPanel::postContentSize()
{
    const int height = contentHeight();
    m_resultsList->setVisible(m_results->rowCount() > 0);
    // During an animation the height is only a step on the way, so the new height is compared with
    // the one being headed for.
    if (height == (isResizing() ? m_resize->endValue().toInt() : this->height()))
        return;
    // The top edge stays where the panel was placed; the screen's bottom
    // cuts it short.
    int top = y();
    int cut = height;
    if (m_hasCalculatedIntendedPosition) {
        top = m_intendedTopCenter.y();
        // A top at 600 on a screen whose bottom is 899 cuts a height of 450 to 299. The result
        // does not go below the bar's own height, so the field stays usable.
        if (QScreen* screen = this->screen(); screen && top + height > screen->availableGeometry().bottom())
            cut = std::max(int(m_configuration.searchFieldHeight) + 2 * barTop, screen->availableGeometry().bottom() - top);
    }
    // Animation makes sense only for a panel on screen with a known top edge; otherwise the size
    // is set directly.
    if (!m_layout.animatesResize || !isVisible() || !m_hasCalculatedIntendedPosition) {
        resizeTo(cut, top);
        return;
    }
    // A short ease-in to the new height, the top edge kept; a newer height
    // takes over from wherever the last one had got to.
    if (m_resize)
        m_resize->stop();
    else {
        m_resize = new QVariantAnimation(this);
        m_resize->setDuration(resizeMs);
        m_resize->setEasingCurve(QEasingCurve::InQuad);
        connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { resizeTo(value.toInt(), m_intendedTopCenter.y()); });
    }
    m_resize->setStartValue(this->height());
    m_resize->setEndValue(cut);
    m_resize->start();
}

// Changes the size first, because the move centres the panel with the new width(). The fixed size
// also keeps the user and the layout from resizing it.
void AbstractSearchPanel::resizeTo(int height, int top)
{
    setFixedSize(int(m_configuration.panelWidth), height);
    if (m_hasCalculatedIntendedPosition)
        move(m_intendedTopCenter.x() - width() / 2, top);
}

// Makes `row` the current one and brings it into view. A row outside the list, such as -1 for an
// empty one, changes nothing.
void AbstractSearchPanel::selectRow(int row)
{
    const QModelIndex index = m_results->index(row);
    if (!index.isValid())
        return;
    m_resultsList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_currentSelection = row;
    QScrollBar* bar = m_resultsList->verticalScrollBar();
    // A key pressed while the list still glides starts from where it was going.
    if (m_glide) {
        // Jumps to the end of the running glide first: the rectangles read next are relative to
        // the viewport and would otherwise belong to a position halfway.
        bar->setValue(m_glide->endValue().toInt());
        m_glide->stop();
    }
    const QRect rect = m_resultsList->visualRect(index);
    const QRect visible = m_resultsList->viewport()->rect();
    if (m_layout.rowScroll == SearchPanelLayout::RowScroll::toTopWhenMostlyHidden) {
        // A row mostly out of view comes to the top; one mostly in view stays.
        const double shown = rect.height() > 0 ? double(rect.intersected(visible).height()) / rect.height() : 0;
        // Of a row 56 high, 30 visible is 0.54 and scrolls it to the top; 40 visible is 0.71 and
        // leaves the list still.
        if (shown < 0.7)
            m_resultsList->scrollTo(index, QAbstractItemView::PositionAtTop);
        return;
    }
    // As little as it takes: a row below the view ends at its bottom, one
    // above starts at its top; the list glides there.
    int by = 0;
    // In a view whose bottom is 299, a row ending at 335 gives by = 36, which moves it just into
    // view.
    if (rect.bottom() > visible.bottom())
        by = rect.bottom() - visible.bottom();
    else if (rect.top() < visible.top())
        by = rect.top() - visible.top();
    if (by == 0)
        return;
    m_glide = new QPropertyAnimation(bar, "value", this);
    m_glide->setDuration(rowScrollMs);
    m_glide->setStartValue(bar->value());
    m_glide->setEndValue(std::clamp(bar->value() + by, bar->minimum(), bar->maximum()));
    // The glide deletes itself when it stops, so m_glide has to read as null afterwards for the
    // test above to hold.
    m_glide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Returns true even when there was nothing to move to or choose, so the field does not act on the
// key itself. Moving stops at the first and last row and does not wrap around.
bool AbstractSearchPanel::doCommand(SearchFieldCommand command)
{
    const int count = m_results->rowCount();
    switch (command) {
    case SearchFieldCommand::moveUp:
        if (m_currentSelection)
            selectRow(std::max(*m_currentSelection - 1, 0));
        else if (count > 0)
            selectRow(0);
        return true;
    case SearchFieldCommand::moveDown:
        if (m_currentSelection)
            selectRow(std::min(count - 1, *m_currentSelection + 1));
        else if (count > 0)
            selectRow(0);
        return true;
    case SearchFieldCommand::insertNewline:
        if (m_currentSelection && *m_currentSelection < count)
            choose(*m_currentSelection, false);
        return true;
    case SearchFieldCommand::cancelOperation:
        hidePanel();
        return true;
    }
    return false;
}

// Hands the row to the delegate and hides the panel. Only a click asks searchPanelShouldSelect
// first; Return goes straight to searchPanelDidSelect.
void AbstractSearchPanel::choose(int row, bool byClick)
{
    const SearchResultItem* result = m_results->resultAt(row);
    if (!result || !result->item)
        return;
    // Copied: the delegate's answer may change the list.
    const SearchResultItem chosen = *result;
    // The view has already moved its selection to the clicked row by now, so a refusal must put it
    // back and an acceptance must bring m_currentSelection into step.
    if (byClick) {
        if (m_searchDelegate && !m_searchDelegate->searchPanelShouldSelect(*this, *chosen.item, row)) {
            // Refused: the selection stays where it was.
            if (m_currentSelection)
                m_resultsList->selectionModel()->setCurrentIndex(m_results->index(*m_currentSelection),
                    QItemSelectionModel::ClearAndSelect);
            return;
        }
        m_currentSelection = row;
    }
    if (m_searchDelegate)
        m_searchDelegate->searchPanelDidSelect(*this, *chosen.item, row);
    // If the delegate has already hidden the panel in the call above, this one finds it hidden and
    // tells nobody again.
    hidePanel(&chosen);
}

// The icon and the spinner share the first place in the bar, and only one of them is in the layout
// at a time. Without the early return, the one shown would be inserted again.
void AbstractSearchPanel::updateSearchingIndicator()
{
    const bool spinning = wantsSpinner();
    if (spinning == showsSpinner())
        return;
    QWidget* shown = spinning ? static_cast<QWidget*>(m_loadingIndicator) : m_searchIcon;
    QWidget* gone = spinning ? static_cast<QWidget*>(m_searchIcon) : m_loadingIndicator;
    m_searchStack->removeWidget(gone);
    gone->hide();
    m_searchStack->insertWidget(0, shown, 0, Qt::AlignVCenter);
    shown->show();
}

void AbstractSearchPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the middle of the 1-wide outline on pixel centres, so it stays
    // sharp and is not clipped at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_configuration.cornerRadius,
        m_configuration.cornerRadius);
    painter.fillPath(path, backdropColor(m_configuration.material));
    painter.setPen(QPen(isDark(m_configuration.material) ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);
}

void AbstractSearchPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The panel hides on losing activation only if it had it before; otherwise a change reported
    // while it is still being shown could close it at once.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive && isVisible())
        hidePanel();
}

void AbstractSearchPanel::keyPressEvent(QKeyEvent* event)
{
    // For an Escape that does not go through the search field, whose own is taken in
    // eventFilter().
    if (event->key() == Qt::Key_Escape) {
        hidePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AbstractSearchPanel::addOverlayScroller()
{
    // The list's own bar stays hidden and keeps driving the scrolling (the
    // wheel, the keys); a thin one drawn over the rows' right edge shows and
    // moves it, taking no width from the rows.
    m_resultsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* inner = m_resultsList->verticalScrollBar();
    m_overlayScroller = new QScrollBar(Qt::Vertical, m_resultsList);
    m_overlayScroller->setObjectName(QStringLiteral("SearchResultsScroller"));
    m_overlayScroller->setAccessibleName(tr("Scroll results"));
    m_overlayScroller->setFocusPolicy(Qt::NoFocus);
    const QColor handle = isDark(m_configuration.material) ? QColor(255, 255, 255, 110) : QColor(0, 0, 0, 100);
    m_overlayScroller->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
                                                    "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 24px; }"
                                                    "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                                                    "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                                         .arg(overlayScrollerWidth)
                                         .arg(handle.name(QColor::HexArgb))
                                         .arg(overlayScrollerWidth / 2));
    m_overlayScroller->hide();
    // The overlay copies range and page step from the hidden bar and appears only when there is
    // something to scroll.
    connect(inner, &QScrollBar::rangeChanged, m_overlayScroller, [this, inner](int minimum, int maximum) {
        m_overlayScroller->setRange(minimum, maximum);
        m_overlayScroller->setPageStep(inner->pageStep());
        m_overlayScroller->setVisible(maximum > minimum);
        placeOverlayScroller();
    });
    // The two bars drive each other. This does not loop, because setValue() emits valueChanged
    // only when the value really changes.
    connect(inner, &QScrollBar::valueChanged, m_overlayScroller, &QScrollBar::setValue);
    connect(m_overlayScroller, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_resultsList->installEventFilter(this);
}

// For a list 480 wide and 300 high, the scroller sits at x = 473, one pixel off the right edge,
// from y = 2 and 296 high. raise() keeps it above the rows.
void AbstractSearchPanel::placeOverlayScroller()
{
    m_overlayScroller->setPageStep(m_resultsList->verticalScrollBar()->pageStep());
    m_overlayScroller->setGeometry(m_resultsList->width() - overlayScrollerWidth - 1, 2, overlayScrollerWidth,
        std::max(0, m_resultsList->height() - 4));
    m_overlayScroller->raise();
}

// Serves three watches at once: the list's resizes, the field's keys and, while the panel is
// shown, events of the whole application.
bool AbstractSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_resultsList && event->type() == QEvent::Resize)
        placeOverlayScroller();
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        std::optional<SearchFieldCommand> command;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = SearchFieldCommand::insertNewline; break;
        case Qt::Key_Escape: command = SearchFieldCommand::cancelOperation; break;
        case Qt::Key_Up: command = SearchFieldCommand::moveUp; break;
        case Qt::Key_Down: command = SearchFieldCommand::moveDown; break;
        default: break;
        }
        // True swallows the key. Other keys return false and reach the field as normal typing.
        return command && doCommand(*command);
    }
    // The event monitor: a click into another window of the application.
    if (m_eventMonitorInstalled && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) && widget->window() != this)
            hidePanel();
    }
    return QWidget::eventFilter(watched, event);
}

// On a screen 1440 by 900 at the origin, a panel 500 by 50 gets its centre at x = 720 and its top
// at 300 - 25 = 275, so its left edge is at 470. Later resizes keep this top and centre.
void AbstractSearchPanel::placePanel()
{
    QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // Without a parent the active window may be the panel itself, which says nothing about where
    // the user works.
    if (over == this)
        over = nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred across the screen, the panel's middle at a third of its height.
    const QRect visible = screen->availableGeometry();
    const int centerX = visible.left() + visible.width() / 2;
    const int top = visible.top() + visible.height() / 3 - height() / 2;
    m_intendedTopCenter = QPoint(centerX, top);
    move(centerX - width() / 2, top);
    m_hasCalculatedIntendedPosition = true;
}

// Harmless to call twice, which hidePanel() and the destructor rely on.
void AbstractSearchPanel::removeEventMonitor()
{
    if (!m_eventMonitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_eventMonitorInstalled = false;
}

} // namespace vorn
