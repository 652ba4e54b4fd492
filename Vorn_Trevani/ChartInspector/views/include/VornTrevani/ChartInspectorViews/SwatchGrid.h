#pragma once
// The grids of the colour and gradient popovers: swatches (one colour each)
// or gradient presets laid out row by row in a fixed number of equal columns
// (GridMetrics), scrolling when they are more than the grid's rows. The
// model is a table of the items in reading order; the view is a table view
// without headers or lines whose delegate paints each swatch inside its cell
// (the cell's spacing left bare) with a ring on the selected one. The arrows
// go along the swatches (the current one drawn with a dotted ring while the
// grid has the keyboard), Space or Return chooses, Tab goes on.
//
// Main thread only.

#include "VornTrevani/ChartInspector/GradientStops.h"
#include "VornTrevani/ChartInspector/GridGeometry.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace vorn::inspector {

struct SwatchItem {
    QString title;     // read by assistive technology: "#61AEF0", "Viridis"
    ColorStops stops;  // one stop for a plain colour
};

class SwatchGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int stopsRole = Qt::UserRole + 1;

    explicit SwatchGridModel(int columns, QObject* parent = nullptr);

    void setItems(std::vector<SwatchItem> items);
    [[nodiscard]] const std::vector<SwatchItem>& items() const { return m_items; }
    // The item of a cell, or −1 for a cell past the last item.
    [[nodiscard]] int itemIndex(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex indexOfItem(int item) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int m_columns;
    std::vector<SwatchItem> m_items;
};

class SwatchGridView : public QTableView {
    Q_OBJECT

public:
    SwatchGridView(const GridMetrics& metrics, QWidget* parent = nullptr);

    [[nodiscard]] SwatchGridModel* gridModel() const { return m_model; }
    [[nodiscard]] const GridMetrics& metrics() const { return m_metrics; }
    void setItems(std::vector<SwatchItem> items);

Q_SIGNALS:
    // A click (or Return/Space) on an item: its index in reading order.
    void itemChosen(int item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutCells();

    GridMetrics m_metrics;
    SwatchGridModel* m_model = nullptr;
};

// Paints a cell's swatch: a plain colour with a border 15 % darker, or a
// gradient with a separator-coloured border; the ring when selected, the
// dotted one when current with the keyboard.
class SwatchDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SwatchDelegate(const GridMetrics& metrics, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GridMetrics m_metrics;
};

} // namespace vorn::inspector
