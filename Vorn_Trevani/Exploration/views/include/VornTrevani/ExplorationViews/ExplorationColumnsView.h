#pragma once
// The Columns side of an exploration tab: a search field (name tokens and
// "Type" tokens, as the inspector's column list takes them) over the
// source's columns. Rows drag onto the shelves and the chart; a double-click
// or Return adds the column to the first empty axis (x, then y). The
// current row's info button (or Space) opens the column's details.
//
// Main thread only.

#include "VornTrevani/Controls/FilterState.h"
#include "VornTrevani/ExplorationViews/ColumnDetailView.h"

#include <ChartSpec/Messages/EncodingMessages.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QWidget>

#include <functional>

#include <optional>
#include <string>
#include <vector>

class QListView;

namespace vorn {

class ExplorationColumnsModel;
class FilterField;
class Popover;

class ExplorationColumnsView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationColumnsView(QWidget* parent = nullptr);

    using DetailProvider = std::function<ColumnDetails(const SchemaItem& column)>;

    void setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId);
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

signals:
    void columnActivated(const std::string& column);
    // The row's "Attach to Attribute" menu.
    void attachRequested(const std::string& column, vorn::chart::EncodingChannel channel);
    void columnsDragged(const std::vector<std::string>& columns);
    // The details asked for the data dictionary at the column (their
    // popover is closed already).
    void openDictionaryRequested(const std::string& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void showRowMenu(const QPoint& position);
    // The info button moves to the current row, a new popover for its column.
    void showDetailButton();
    void placeDetailButton();

    std::vector<SchemaItem> m_all;
    std::optional<Uuid> m_frameId;
    FilterState m_filter;
    FilterField* m_search = nullptr;
    QListView* m_list = nullptr;
    ExplorationColumnsModel* m_model = nullptr;
    DetailProvider m_details;
    Popover* m_detail = nullptr;
    std::string m_detailColumn;
};

} // namespace vorn
