#pragma once
// One card of a frame's distributions: the column's name (double-click to
// rename; a right click on name or type opens the column's menu) and type,
// its chart, and the table of its values and counts,
// whose menu keeps only, excludes or converts to NULL the selected values
// — each one undoable step of the frame.
//
// The card is painted in the selection colour while its column is selected
// (grey while the strip of cards has no keyboard focus); its right edge
// drags its width. The value table's rows are the document's value
// selection both ways; its keys convert to NULL, search, merge, and — in a
// strip of cards — hand the focus to the column or its neighbours.
//
// Main thread only. The frame is held for the card's life.

#include <VornTrevani/Document/DocumentFwd.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Document/IndexSet.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include "VornTrevani/ControlsViews/PaintedItemAccessibility.h"

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QPointer>

#include <functional>

class QLabel;
class QItemSelection;
class QLineEdit;
class QMenu;
class QTableView;
class QVariantAnimation;
class QToolButton;
class QVBoxLayout;

namespace vorn {

class DistributionColumnChart;
class DistributionValueTableModel;
class Popover;

class DistributionColumnItem final : public QFrame, public AccessibleItem {
    Q_OBJECT

public:
    DistributionColumnItem(DataFramePtr frame, std::string column, CastableType type, QWidget* parent = nullptr);
    ~DistributionColumnItem() override;

    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    [[nodiscard]] const CastableType& type() const noexcept { return m_type; }
    // Takes the column's reader and chart from a snapshot of the frame. A
    // snapshot that changes nothing of this column changes nothing here.
    // `counted`: the snapshot's computation has counted this column (the
    // strip knows it for every card at once; alone, the card looks).
    void update(const FrameState& state, bool counted);
    void update(const FrameState& state);
    // How many snapshots the card was given, and how many of them changed
    // what it shows (its values or chart).
    [[nodiscard]] int updateCount() const noexcept { return m_updateCount; }
    [[nodiscard]] int refreshCount() const noexcept { return m_refreshCount; }
    // Offers the open-in-window button (hidden where the card is the window).
    void setOpenInWindowAvailable(bool available);
    // In a column's own window the card is its values alone: the window shows
    // the name, the type, the chart (which it takes) and the options itself.
    void showValuesOnly();

    [[nodiscard]] DistributionColumnChart* chart() const noexcept { return m_chart; }
    [[nodiscard]] QTableView* valueTable() const noexcept { return m_table; }
    [[nodiscard]] DistributionValueTableModel* valueModel() const noexcept { return m_valueModel; }
    [[nodiscard]] QLabel* nameLabel() const noexcept { return m_name; }
    // The line under the name: type and distinct values.
    [[nodiscard]] QLabel* descriptionLabel() const noexcept { return m_typeLabel; }
    // In the chart's footer bar (acts while the chart is expanded).
    [[nodiscard]] QToolButton* openInWindowButton() const noexcept;
    // The chart's options: a popover from the footer, torn off into a window
    // titled "<column> chart options".
    [[nodiscard]] Popover* optionsPopover() const noexcept;
    [[nodiscard]] QToolButton* optionsButton() const;

    // The value table's context menu for its selection (none without one);
    // popped up at `global` when given.
    QMenu* openValueMenu(std::optional<QPoint> global = std::nullopt);
    // The column's menu (casts, cleans, sorts, deletes, renames…), opened by
    // a right click on the card's header; popped up at `global` when given.
    // None while the frame is in no document or its schema lacks the column.
    QMenu* openColumnMenu(std::optional<QPoint> global = std::nullopt);
    // Starts renaming the column in place.
    void beginRename();
    [[nodiscard]] QLineEdit* renameField() const noexcept { return m_renameField; }

    // Painted as selected; `active` while the strip of cards has the focus.
    void setSelected(bool selected, bool active);
    [[nodiscard]] bool isSelected() const noexcept { return m_selected; }
    // The card where the strip's keyboard is (its first selected column,
    // while the strip has the focus): drawn with a dashed ring inside.
    void setKeyboardFocus(bool focused);
    [[nodiscard]] bool hasKeyboardFocus() const noexcept { return m_keyboardFocus; }
    // The header rings while a column menu acting on this column is open.
    [[nodiscard]] bool showsFocusRing() const noexcept { return m_focusRing; }
    [[nodiscard]] QColor cardColor() const;

    // Read by assistive technology as an item of the strip, named for its
    // column, described by its type, selectable; its parts are its children.
    [[nodiscard]] QString accessibleItemName() const override { return accessibleName(); }
    [[nodiscard]] QString accessibleItemDescription() const override;
    [[nodiscard]] QAccessible::Role accessibleItemRole() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State accessibleItemState() const override;
    // The strip at the card's right edge that drags its width.
    [[nodiscard]] QWidget* resizeHandle() const noexcept { return m_resizeHandle; }

    // The value search above the table: shown and focused, or hidden (the
    // filter cleared and the column selected again).
    void toggleSearch();
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_search; }
    [[nodiscard]] bool isSearchShown() const;
    // In a strip of cards the value table's Up (stripFocusRequested) and
    // Left and Right (`neighbour` with −1 or +1, answering whether it moved)
    // reach the strip; in a window of its own they are the table's.
    void setStripNavigation(std::function<bool(int step)> neighbour) { m_stripNeighbour = std::move(neighbour); }

signals:
    void menuShown(QMenu* menu);
    void openInWindowRequested(const std::string& column);
    // A press on the card (outside its chart and table), with its modifiers.
    void clicked(Qt::KeyboardModifiers modifiers);
    // The right edge dragged by `dx` pixels since the last report.
    void widthDragged(int dx);
    // The column itself was selected from the table or search; the strip takes the focus.
    void stripFocusRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a snapshot gives this card: when it equals the last, the card
    // stands as it is.
    struct Shown {
        std::shared_ptr<DistributionReader> reader;
        ValueCountsColumnPtr counts;
        DistributionChartDataPtr chart;
        bool isLoadingChart = false;
        bool operator==(const Shown&) const = default;
    };
    // The constructor's sections, in the order the card is made: the
    // header's layout goes into the card's own with the parts below it.
    [[nodiscard]] QVBoxLayout* buildHeader(const QString& name);
    void buildChart();
    void buildValueTable(const QString& name);
    void buildSearch(const QString& name);
    void buildLayout(QVBoxLayout* header);
    void setReader(std::shared_ptr<DistributionReader> reader);
    void setChartData(const DistributionChartDataPtr& data, bool isLoading);
    // The value table's keys; false for the table's own handling.
    bool handleTableKey(int key, Qt::KeyboardModifiers modifiers, bool inSearchField);
    void showSearch();
    void hideSearch();
    // Shows the reader's sort in the header again after a search.
    void restoreSortIndicator();
    void selectColumnItself();
    void convertSelectedToNull();
    void requestMerge();
    void tableSelectionChanged();
    void syncSelectionFromDocument();
    [[nodiscard]] IndexSet documentRows() const;
    [[nodiscard]] IndexSet tableRows() const;
    void selectTableRows(const IndexSet& rows);
    [[nodiscard]] std::vector<OptionalDatabaseValue> selectedValues() const;
    void updateDescription();
    void endRename(bool commit);
    // Drags the card (its column, or the frame's selected columns with it).
    void startDrag();

    DataFramePtr m_frame;
    std::string m_column;
    CastableType m_type;
    QLabel* m_name = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_renameField = nullptr;
    DistributionColumnChart* m_chart = nullptr;
    QTableView* m_table = nullptr;
    DistributionValueTableModel* m_valueModel = nullptr;
    QPointer<QVariantAnimation> m_chartAnimation;
    std::optional<QPoint> m_dragFrom;
    // The values selected before the table emptied for a recompute.
    std::vector<OptionalDatabaseValue> m_pendingSelection;
    // After Convert to NULL from the keyboard, the row selected once the
    // recomputed values arrive (the one that then stands there).
    std::optional<int64_t> m_rowAfterRecompute;
    QLineEdit* m_search = nullptr;
    QWidget* m_resizeHandle = nullptr;
    bool m_selected = false;
    bool m_active = false;
    bool m_focusRing = false;
    bool m_keyboardFocus = false;
    std::function<bool(int)> m_stripNeighbour;
    // Set while the table follows the document, so it writes nothing back.
    bool m_followingDocument = false;
    std::optional<Shown> m_shown;
    int m_updateCount = 0;
    int m_refreshCount = 0;
};

} // namespace vorn
