#pragma once
// The list of the accounts pane: rows of AccountRowDelegate, one selected at
// a time, reordered by dragging a row between two others. It takes drags
// only from itself (another list's or program's drags are refused), and only
// between rows, never onto one; the move itself is the model's request
// (ExternalAccountsModel::moveRequested). Rows that connect keep their
// spinners turning.
//
// Main thread only.

#include <QListView>
#include <QTimer>

namespace vorn {

class AccountRowDelegate;

class AccountsListView final : public QListView {
    Q_OBJECT

public:
    explicit AccountsListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    [[nodiscard]] AccountRowDelegate* rowDelegate() const noexcept { return m_delegate; }
    // The row under a point of the viewport; −1 off the rows.
    [[nodiscard]] int rowAt(const QPoint& point) const;
    // A row's spinner turns.
    [[nodiscard]] bool isSpinning() const { return m_spin.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateSpinning();

    AccountRowDelegate* m_delegate;
    QTimer m_spin;
    int m_angle = 0;
};

} // namespace vorn
