#pragma once
// The welcome window's list of recent projects: one row per project (its
// icon, its name, and below it its folder), newest first; "No Recent
// Projects" in the middle while there are none. A double-click or Return
// opens the row's project; the context menu of a row shows it in the file
// manager.
//
// Main thread only.

#include <QIcon>
#include <QListView>

class QLabel;

namespace vorn {

class RecentProjectsList final : public QListView {
    Q_OBJECT

public:
    // `projectIcon`: the icon of project files, the same on every row.
    explicit RecentProjectsList(const QIcon& projectIcon, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Selects the first row when there is one and takes the keyboard focus.
    void focusFirstProject();
    [[nodiscard]] QLabel* emptyText() const noexcept { return m_emptyText; }

signals:
    void projectActivated(const QString& path);
    void showInFileManagerRequested(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateEmptyText();

    QLabel* m_emptyText = nullptr;
};

} // namespace vorn
