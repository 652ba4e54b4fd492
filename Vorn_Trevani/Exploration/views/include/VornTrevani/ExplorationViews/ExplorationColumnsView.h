#pragma once
// The Columns side of an exploration tab: the source's columns, each row
// with its type badge, over the "Composite Columns" card and a search field
// at the bottom (name tokens and "Type" tokens, as the inspector's column
// list takes them). One row is selected at a time. Rows drag onto the
// shelves and the chart (the pointer carries the column's pill); a
// double-click or Return adds the column to the first empty axis (x, then
// y). The current row's info button (or Space) opens the column's details,
// which follow the selected row while they show. A row's menu offers "Show Details", "Add to X Axis",
// "Add to Y Axis", "Split By" (a column that is no number or time) and
// "Attach to Attribute" (Color, Opacity, Size, Label).
// While a query result is pending (a preview waiting to be applied, or the
// applied query's columns still being computed) a dashed border runs round
// the list, which shows the pending result's columns (none while they are
// computed) instead of the source's.
//
// Main thread only.

#include "VornTrevani/Charts/ExplorationShelfKey.h"
#include "VornTrevani/Controls/FilterState.h"
#include "VornTrevani/ControlsViews/ColumnDetailView.h"

#include <ChartSpec/Messages/EncodingMessages.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QWidget>

#include <functional>

#include <optional>
#include <string>
#include <vector>

class QListView;
class QMenu;
class QModelIndex;

namespace vorn {

class DashedBorder;
class DynamicFrameContents;
class ExplorationCompositeNotice;
class ExplorationColumnsModel;
class FilterField;
class Popover;

// The pending result the list shows: the preview's columns while one waits
// to be applied, else an empty list while the chart's query frame
// (`boundFrame`) is being computed and has no content yet; none otherwise.
[[nodiscard]] std::optional<std::vector<SchemaItem>> pendingColumnsResult(
    const std::optional<std::vector<SchemaItem>>& preview, const DynamicFrameContents& contents,
    const std::optional<Uuid>& boundFrame);

class DataChart;
class Document;
class ExplorationColumnsView;

// Shows `chart`'s columns in `view`: the pending result while one is pending
// (asking for an applied query's columns that are not computed yet), else
// `sourceColumns`; the composite card while a query is applied.
void showExplorationColumns(ExplorationColumnsView& view, Document* document, const DataChart& chart,
    std::vector<SchemaItem> sourceColumns, const std::optional<std::vector<SchemaItem>>& preview);

// A column's details popover: its type as the engine names it and its
// description from the dictionary of `chart`'s source frame (none without
// one, or once the document is gone).
[[nodiscard]] ColumnDetails explorationColumnDetails(const Document* document, const DataChart& chart,
    const SchemaItem& column);

class ExplorationColumnsView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationColumnsView(QWidget* parent = nullptr);

    using DetailProvider = std::function<ColumnDetails(const SchemaItem& column)>;

    void setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId);
    // The pending result's columns, or none when nothing is pending.
    void setPendingResult(std::optional<std::vector<SchemaItem>> columns);
    [[nodiscard]] bool isShowingPendingResult() const noexcept { return m_pending.has_value(); }
    [[nodiscard]] DashedBorder* pendingBorder() const noexcept { return m_pendingBorder; }
    // The "Composite Columns" card under the list: shown while a query is
    // applied to the chart.
    void setCompositeNoticeShown(bool shown);
    [[nodiscard]] ExplorationCompositeNotice* compositeNotice() const noexcept { return m_notice; }
    // What the details popovers show (asked when one first opens).
    void setDetailProvider(DetailProvider provider) { m_details = std::move(provider); }
    // The current row's details popover (none without a current row).
    [[nodiscard]] Popover* detailPopover() const noexcept { return m_detail; }
    [[nodiscard]] ExplorationColumnsModel* model() const noexcept { return m_model; }
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] FilterField* searchField() const noexcept { return m_search; }

    // Shows the column's row as the current one (the search is cleared when
    // it hides the column).
    void revealColumn(const std::string& column);
    // The row's menu, as a right click opens it; none outside the rows.
    [[nodiscard]] QMenu* makeRowMenu(const QModelIndex& index, QWidget* parent);
    // Opens the row's details popover (a row that is none beeps).
    void showColumnDetails(const QModelIndex& index);
    // Space: the selected column's details open, or close when they show;
    // without exactly one selected column a beep.
    void toggleDetailsOfSelection();
    // How a refusal is told (the system's beep unless the owner says).
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

signals:
    void columnActivated(const std::string& column);
    // The row's "Attach to Attribute" menu.
    void attachRequested(const std::string& column, vorn::chart::EncodingChannel channel);
    // The row's "Add to X Axis" (bottom) and "Add to Y Axis" (left).
    void addToShelfRequested(vorn::ExplorationShelfKey shelf, const std::string& column);
    // The row's "Split By": the column becomes the chart's series.
    void splitByRequested(const std::string& column);
    // A drag of rows began, and ended (dropped, refused or cancelled).
    void columnsDragged(const std::vector<std::string>& columns);
    void columnsDragEnded();
    // The details asked for the data dictionary at the column (their
    // popover is closed already).
    void openDictionaryRequested(const std::string& column);
    // The composite card's Show and Remove.
    void showQueryRequested();
    void removeQueryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refilter();
    void showRowMenu(const QPoint& position);
    // The info button moves to the current row, a new popover for its column.
    void showDetailButton();
    void placeDetailButton();

    // What the list lists: the pending result's columns while one is pending.
    [[nodiscard]] const std::vector<SchemaItem>& listed() const { return m_pending ? *m_pending : m_all; }

    std::vector<SchemaItem> m_all;
    std::optional<std::vector<SchemaItem>> m_pending;
    DashedBorder* m_pendingBorder = nullptr;
    ExplorationCompositeNotice* m_notice = nullptr;
    std::optional<Uuid> m_frameId;
    FilterState m_filter;
    FilterField* m_search = nullptr;
    QListView* m_list = nullptr;
    ExplorationColumnsModel* m_model = nullptr;
    DetailProvider m_details;
    std::function<void()> m_beep;
    Popover* m_detail = nullptr;
    std::string m_detailColumn;
};

} // namespace vorn
