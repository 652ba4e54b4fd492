#pragma once
// The Columns side of an exploration tab: a search field (name tokens and
// "Type" tokens, as the inspector's column list takes them) over the
// source's columns. Rows drag onto the shelves and the chart; a double-click
// or Return adds the column to the first empty axis (x, then y).
//
// Main thread only.

#include "VornTrevani/Controls/FilterState.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QListView;

namespace vorn {

class ExplorationColumnsModel;
class FilterField;

class ExplorationColumnsView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationColumnsView(QWidget* parent = nullptr);

    void setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId);
    [[nodiscard]] ExplorationColumnsModel* model() const noexcept { return m_model; }
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] FilterField* searchField() const noexcept { return m_search; }

signals:
    void columnActivated(const std::string& column);

private:
    void refilter();

    std::vector<SchemaItem> m_all;
    std::optional<Uuid> m_frameId;
    FilterState m_filter;
    FilterField* m_search = nullptr;
    QListView* m_list = nullptr;
    ExplorationColumnsModel* m_model = nullptr;
};

} // namespace vorn
