#pragma once
// The two-column form of the account sheets: captions on the right of the
// first column, fields of fixed widths on the left of the second, 10 points
// between rows and columns, and separator rows across both columns. A
// caption names its field for screen readers (its buddy).
//
// Main thread only.

#include <QWidget>

class QGridLayout;
class QLabel;

namespace vorn {

class AccountFormView : public QWidget {
    Q_OBJECT

public:
    explicit AccountFormView(QWidget* parent = nullptr);

    // Appends a row of `caption` (may be empty) and `field` (which the form
    // takes) at `width` points; answers the row's number.
    int addRow(const QString& caption, QWidget* field, int width);
    // Appends a separator across both columns, 6 points of space above and below.
    void addSeparator();
    // Shows or hides a row (caption and field).
    void setRowVisible(int row, bool visible);
    [[nodiscard]] bool isRowVisible(int row) const;
    [[nodiscard]] QLabel* caption(int row) const;

private:
    QGridLayout* m_grid;
    int m_rows = 0;
};

} // namespace vorn
