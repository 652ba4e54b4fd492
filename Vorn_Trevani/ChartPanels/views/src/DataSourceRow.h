#pragma once
// The row that names the column a data-backed section is bound to: "Data",
// a table icon, the column's name (plain text: it is data) and a button that
// shows the column in the column list. The fill and range sections share it.
//
// Main thread only.

class QLabel;
class QToolButton;
class QWidget;

namespace vorn::panels {

struct DataSourceRow {
    QWidget* row = nullptr;
    QLabel* column = nullptr;
    QToolButton* reveal = nullptr;
};

[[nodiscard]] DataSourceRow makeDataSourceRow(QWidget* parent);

} // namespace vorn::panels
