#pragma once
// The floating search panel the Go to Column, Open Quickly, Jump to Row and
// lightning filter commands open over the user's window: a frameless,
// rounded, shadowed panel with a search bar (a magnifying glass, or a
// spinner while a search is being answered, beside the field) above a list
// of results. The panel is the field's delegate: the keys that end or steer
// a search reach doCommand() before the field sees them.
//
// What differs between panels comes through the configuration and three
// interfaces, none owned (each must outlive the panel or be replaced
// first): the data source answers a term with typed results
// (SearchResultItem: the item found and how it matched), the delegate hears
// of showing, choosing and hiding, and the view provider draws the rows (an
// item delegate) and may make the field.
//
// Searching: a term shorter than minimumSearchLength clears the list without
// asking. With instantSearch the data source answers at once on the main
// thread; without it, the search waits searchDelay after the last edit and
// the data source answers on the panel's worker thread (it must be safe
// there), the spinner showing meanwhile; a newer term cancels a search that
// has not answered yet, and a cancelled answer is never shown. At most
// maxResults are kept. A list whose rows are the same as the one shown
// (searchResultRowIdentifier) changes nothing; a new list selects its first
// row and sizes the panel: the bar alone (searchFieldHeight + 20) or with
// the rows, up to maxContentHeight, its top edge kept; a shown panel gets
// there in a 90 ms ease-in unless its layout says at once.
//
// Showing it (showPanel) places it once per showing — centred on the screen
// of the window the user works in, its middle at a third of that screen's
// height — makes it the active window and focuses the field. Up and Down
// move the selection (a row less than 70 % in view scrolls to the top, or
// by as little as it takes where the layout says so),
// Return or a click chooses the selected result (the delegate may refuse a
// click), Escape hides. It hides (hidePanel) when the user chooses a result,
// presses Escape, clicks into another window, or when it stops being the
// active window; each hiding reports the same way (willHide, then didHide
// with the chosen item or none), and the window it floated over becomes the
// active window again.
//
// Main thread only, except the data source's answers to delayed searches. A
// panel that is its own data source calls waitForSearches() in its
// destructor, before its members go.

#include "VornTrevani/Platform/ProcessManager.h"
#include "VornTrevani/Search/SearchPanelResults.h"
#include "VornTrevani/SearchViews/SearchPanelConfiguration.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAbstractItemDelegate;
class QLabel;
class QLineEdit;
class QListView;
class QPropertyAnimation;
class QScrollBar;
class QVariantAnimation;
class QHBoxLayout;

namespace vorn {

class AbstractSearchPanel;
class StatusSpinner;

// What the panel lists for a term, best first. Called on the panel's worker
// thread for a delayed search (instantSearch off), on the main thread
// otherwise.
class SearchPanelDataSource {
public:
    virtual ~SearchPanelDataSource() = default;
    [[nodiscard]] virtual std::vector<SearchResultItem> searchResults(const QString& term) = 0;
};

// Told of the panel's life; every call has a default.
class SearchPanelDelegate {
public:
    virtual ~SearchPanelDelegate() = default;
    // A result was chosen (Return or an accepted click); the panel hides next.
    virtual void searchPanelDidSelect(AbstractSearchPanel&, const SearchableItem& /*item*/, int /*row*/) { }
    virtual void searchPanelWillShow(AbstractSearchPanel&) { }
    virtual void searchPanelWillHide(AbstractSearchPanel&) { }
    // `selectedItem`: the chosen item, none when the panel hid without a
    // choice; valid during the call.
    virtual void searchPanelDidHide(AbstractSearchPanel&, const SearchableItem* /*selectedItem*/) { }
    // Whether a click on a row chooses it.
    [[nodiscard]] virtual bool searchPanelShouldSelect(AbstractSearchPanel&, const SearchableItem&, int /*row*/)
    {
        return true;
    }
};

// Makes the panel's views.
class SearchPanelViewProvider {
public:
    virtual ~SearchPanelViewProvider() = default;
    // What draws the rows (the panel does not own it); none: the plain text.
    [[nodiscard]] virtual QAbstractItemDelegate* rowDelegate(AbstractSearchPanel&) { return nullptr; }
    // A field of its own; none: the panel's. Asked while the panel is built.
    [[nodiscard]] virtual QLineEdit* makeSearchField(AbstractSearchPanel&) { return nullptr; }
    virtual void configureSearchField(AbstractSearchPanel&, QLineEdit&) { }
};

// The commands the field's keys stand for.
enum class SearchFieldCommand { insertNewline, cancelOperation, moveUp, moveDown };

// Where the bar and the rows sit in a panel, in pixels. The type-to-find
// prompts share the defaults; Open Quickly has a layout of its own.
struct SearchPanelLayout {
    int barSide = 12; // the bar's room at either side
    int listGap = 6; // between the bar and the list
    int listInset = 8; // the rows' room inside the list, on all four sides
    int rowGap = 2; // between two rows
    int iconSize = 18; // the magnifying glass
    int spinnerSize = 16;
    // What a list of rows adds to the panel's height beside the bar and the
    // rows themselves.
    int rowsPadding = 16;
    // How a row the keys select comes into view: to the list's top when
    // less than 70 % of it shows, or scrolled by as little as it takes.
    enum class RowScroll { toTopWhenMostlyHidden, intoView };
    RowScroll rowScroll = RowScroll::toTopWhenMostlyHidden;
    // Whether a new height is reached in a short animation (else at once).
    bool animatesResize = true;
};

class AbstractSearchPanel : public QWidget {
    Q_OBJECT

public:
    // `parent` is the window the panel floats over (none: a panel of its own).
    // `viewProvider`, when given, is asked for the field while the panel is built.
    explicit AbstractSearchPanel(SearchPanelConfiguration configuration, QWidget* parent = nullptr,
        SearchPanelViewProvider* viewProvider = nullptr, SearchPanelLayout layout = {});
    ~AbstractSearchPanel() override;

    [[nodiscard]] const SearchPanelConfiguration& configuration() const noexcept { return m_configuration; }
    [[nodiscard]] const SearchPanelLayout& panelLayout() const noexcept { return m_layout; }
    // What the panel searches and who hears its choices (neither owned; each
    // must outlive the panel's searches). A subclass usually names itself.
    void setSearchDataSource(SearchPanelDataSource* source) noexcept { m_searchDataSource = source; }
    [[nodiscard]] SearchPanelDataSource* searchDataSource() const noexcept { return m_searchDataSource; }
    void setSearchDelegate(SearchPanelDelegate* delegate) noexcept { m_searchDelegate = delegate; }
    [[nodiscard]] SearchPanelDelegate* searchDelegate() const noexcept { return m_searchDelegate; }
    // Replacing it redraws the rows with the new provider's delegate.
    void setViewProvider(SearchPanelViewProvider* provider);
    [[nodiscard]] SearchPanelViewProvider* viewProvider() const noexcept { return m_viewProvider; }

    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_searchField; }
    // The symbol before the field (the magnifying glass unless a panel
    // gives it another picture).
    [[nodiscard]] QLabel* searchIcon() const noexcept { return m_searchIcon; }
    [[nodiscard]] QListView* resultsList() const noexcept { return m_resultsList; }
    [[nodiscard]] SearchResultsModel& resultsModel() const noexcept { return *m_results; }
    [[nodiscard]] const std::vector<SearchResultItem>& currentResults() const noexcept { return m_results->results(); }
    [[nodiscard]] const QString& currentSearchTerm() const noexcept { return m_currentSearchTerm; }
    [[nodiscard]] std::optional<int> currentSelection() const noexcept { return m_currentSelection; }
    [[nodiscard]] bool isSearching() const noexcept { return m_isSearching; }
    // Whether the search bar shows the spinner (else the magnifying glass).
    [[nodiscard]] bool showsSpinner() const;
    // The height the panel takes for the results shown now.
    [[nodiscard]] int contentHeight() const;
    // Whether the panel is still on its way to that height.
    [[nodiscard]] bool isResizing() const;
    [[nodiscard]] bool hasCalculatedIntendedPosition() const noexcept { return m_hasCalculatedIntendedPosition; }

    void showPanel();
    // `chosen`: the result the user chose, or none.
    void hidePanel(const SearchResultItem* chosen = nullptr);
    // Runs the search flow for `term` (the field's edits call it with the
    // field's whole text).
    void performSearch(const QString& term);
    // Searches the field's text again.
    void performSearch();
    // Waits until the worker thread has answered the delayed searches
    // started so far (their results still arrive on a later turn).
    void waitForSearches();

    // Answers whether the command was handled; unhandled ones go to the field.
    // Up and down move the selection in the results, Return chooses the
    // selected result, Escape hides.
    virtual bool doCommand(SearchFieldCommand command);

signals:
    // After every hiding, whatever hid the panel.
    void panelDidHide();
    // A new list of results is shown (also an empty one).
    void resultsApplied();

protected:
    // The glass or the spinner, as showsSpinner() says. A panel that shows
    // the spinner for work of its own overrides wantsSpinner() and calls
    // this when that work starts or ends.
    void updateSearchingIndicator();
    [[nodiscard]] virtual bool wantsSpinner() const { return m_isSearching; }
    // The row of the symbol and the field, for a panel's own controls.
    [[nodiscard]] QHBoxLayout* searchBar() const noexcept { return m_searchStack; }
    // Selects `row` the way the keys do.
    void selectRow(int row);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchPanelDataSource* m_searchDataSource = nullptr;
    SearchPanelDelegate* m_searchDelegate = nullptr;
    void startDelayedSearch();
    void applyResults(std::vector<SearchResultItem> results);
    void afterApply();
    void choose(int row, bool byClick);
    void placePanel();
    void removeEventMonitor();
    void postContentSize();

    void resizeTo(int height, int top);
    void addOverlayScroller();
    void placeOverlayScroller();

    SearchPanelConfiguration m_configuration;
    SearchPanelLayout m_layout;
    SearchPanelViewProvider* m_viewProvider = nullptr;
    QAbstractItemDelegate* m_plainRows = nullptr;
    QHBoxLayout* m_searchStack = nullptr;
    QLabel* m_searchIcon = nullptr;
    StatusSpinner* m_loadingIndicator = nullptr;
    QLineEdit* m_searchField = nullptr;
    QListView* m_resultsList = nullptr;
    QScrollBar* m_overlayScroller = nullptr;
    SearchResultsModel* m_results = nullptr;
    QString m_currentSearchTerm;
    std::vector<QString> m_currentResultIdentifiers;
    std::optional<int> m_currentSelection;
    bool m_isSearching = false;
    // The delayed search: its timer, the newest term's process (a newer term
    // makes the older answers stale) and the worker it runs on.
    QTimer m_searchTimer;
    std::shared_ptr<ProcessManager> m_searches = std::make_shared<ProcessManager>();
    std::optional<Uuid> m_pendingSearch;
    QThreadPool m_worker;
    QVariantAnimation* m_resize = nullptr;
    QPointer<QPropertyAnimation> m_glide; // the list gliding to a row the keys chose
    QPoint m_intendedTopCenter;
    bool m_hasCalculatedIntendedPosition = false;
    bool m_eventMonitorInstalled = false;
    bool m_wasActive = false;
};

} // namespace vorn
