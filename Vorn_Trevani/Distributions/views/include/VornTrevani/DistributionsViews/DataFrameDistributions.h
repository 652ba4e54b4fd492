#pragma once
// The distributions of one frame: a horizontal strip of cards, one per
// column of the frame's schema in its order, each with the column's chart
// and value table (DistributionColumnItem). Follows the distribution
// changes its frame's controller announces; without a schema or value
// counts yet it says they are being computed.
//
// The cards show the document's column selection of the frame; a click
// selects (Shift a run, Ctrl one more), the keyboard moves it (Left, Right,
// Alt for the ends, Shift to extend, Down into the value table, Up out of
// the strip, Delete, Return to rename, Ctrl+F to search the values). Up
// selects the frame itself and, by where the frame is shown, hands the
// keyboard to the project sidebar's outline (a tab; a collapsed sidebar
// opens) or to the canvas (a card), or the window when that view is gone; in a change-history detail
// or a timeline edit the keyboard stays. A
// card's right edge drags its width, kept per frame in the settings.
//
// Only the cards in view, plus one card's width either side, hold a chart
// view (a web page of the chart pool); the others give theirs back as the
// strip scrolls. While the view exists it answers the visible columns of
// the frame's runner (FrameRunner::visibleDistributionColumns: the pipeline
// computes the listed columns first).
//
// Main thread only. The frame (owned by the document) must outlive the view.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/FrameView/ContainerType.h"

#include <VornCore/Preview/ValueCountsColumn.h>
#include <VornCore/Types/CastableType.h>

#include <QPoint>

#include <functional>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QFrame;
class QHBoxLayout;
class QMimeData;
class QLabel;
class QScrollArea;

namespace vorn {

class DistributionColumnItem;
struct FrameState;

class DataFrameDistributions : public DataFrameWidget {
    Q_OBJECT

public:
    // A card's width unless the user gave it another.
    static constexpr int itemWidth = 300;

    // `container`: where the frame is shown, which decides where Up hands
    // the keyboard.
    DataFrameDistributions(DataFrame& frame, ContainerType container, QWidget* parent = nullptr);

    // What opens a column in its own window: the application sets it (its
    // window registry brings an open one forward). Without one the cards
    // offer no such button.
    using ColumnWindowOpener = std::function<void(DataFrame& frame, const std::string& column)>;
    static void setColumnWindowOpener(ColumnWindowOpener opener);
    ~DataFrameDistributions() override;

    // Reads the frame's schema, value counts and charts again. A snapshot
    // reaches only the cards whose column it changed (one column's counts or
    // chart arriving touches one card); a new schema or computation, all.
    void reload();
    [[nodiscard]] const std::vector<DistributionColumnItem*>& items() const noexcept { return m_items; }
    [[nodiscard]] DistributionColumnItem* item(const std::string& column) const;
    [[nodiscard]] QScrollArea* scrollArea() const noexcept { return m_scroll; }
    [[nodiscard]] QLabel* placeholder() const noexcept { return m_placeholder; }
    // The bar that shows where dragged cards will land (hidden otherwise).
    [[nodiscard]] QFrame* dropIndicator() const noexcept { return m_dropIndicator; }
    [[nodiscard]] QWidget* strip() const noexcept { return m_strip; }
    // The columns whose cards are in view, in strip order.
    [[nodiscard]] std::vector<std::string> visibleColumns() const;

    // Column > Split... while the strip has the keyboard: the split sheet
    // for columnToSplit(). False (nothing opens) when it names none.
    bool splitFirstSelectedColumn();
    // The selected column that stands first in the schema, when it is a
    // text column (only text splits); none otherwise or without a schema.
    [[nodiscard]] std::optional<std::string> columnToSplit() const;

    // Stores a card's width (clamped to 300…2000) in the settings and
    // resizes the card.
    void setColumnWidth(double width, const std::string& column);
    [[nodiscard]] double columnWidth(const std::string& column) const;

protected:
    // Drags of this frame's cards over the strip: the indicator, the drop.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings the named column of this frame into the middle and selects it.
    void goToColumn(const QVariantMap& userInfo);
    // The selected columns of this frame (none for any other selection).
    [[nodiscard]] std::set<std::string> selectedColumns() const;
    [[nodiscard]] std::vector<std::string> columnNames() const;
    void recordColumnSelection(std::set<std::string> columns);
    // Paints the cards of the selected columns.
    void syncSelection();
    void cardClicked(const std::string& column, Qt::KeyboardModifiers modifiers);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // The first selected column's menu under its card's title, as a right
    // click there opens it; false with no column selected.
    bool openSelectedColumnMenu();
    bool moveToNeighbour(const std::string& column, int step);
    void leaveGrid();
    void focusStrip();
    void scrollToFocusedCard();
    [[nodiscard]] bool stripHasFocus() const;

    void rebuildItems(const std::vector<std::pair<std::string, CastableType>>& columns);
    // Attaches chart views to the cards in view and the margin, detaches the rest.
    void updateAttachments();
    // Where a card dragged with `mime` lands at `inStrip`; none for a drag
    // of anything else (another frame's card included).
    [[nodiscard]] std::optional<int> dropIndexFor(const QMimeData* mime, QPoint inStrip) const;
    void showDropIndicator(std::optional<int> index);

    // What the cards were last given, to tell which columns a snapshot
    // changed without asking every card.
    struct Seen {
        std::shared_ptr<const void> schema;
        bool hasCounts = false;
        bool isLoading = false;
        // The counts of this computation given so far, in arrival order.
        size_t counted = 0;
        ValueCountsColumnPtr firstCounted;
        // By card: counted in this computation, the chart and its loading
        // flag (-1: none) last given. The charts are held, so a new one can
        // never take a freed one's address and pass as the same.
        std::vector<char> cardCounted;
        std::vector<std::shared_ptr<const void>> charts;
        std::vector<signed char> loadingCharts;
    };
    // Gives `state` to the cards whose column it changed since `m_seen` (to
    // every card after a new schema, computation or stage).
    void updateCards(const FrameState& state);
    [[nodiscard]] std::optional<size_t> indexOf(const std::string& column) const;

    ContainerType m_container;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
    QLabel* m_placeholder = nullptr;
    QFrame* m_dropIndicator = nullptr;
    std::vector<DistributionColumnItem*> m_items;
    std::unordered_map<std::string, size_t> m_index;
    std::optional<Seen> m_seen;
    std::map<std::string, double> m_columnWidths;
};

} // namespace vorn
