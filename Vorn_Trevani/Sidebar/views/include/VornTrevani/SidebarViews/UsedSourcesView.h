#pragma once
// The sources the project used, one row each with its location's symbol: a
// double-click or Return on a row makes a new frame of that source (and
// moves the focus to the canvas), and its context menu offers "Create new
// Frame" and "Remove from list". What each does is UsedSourcesModel's.
//
// Main thread only.

#include <QListView>

namespace vorn {

class UsedSourcesModel;

class UsedSourcesView final : public QListView {
    Q_OBJECT

public:
    explicit UsedSourcesView(UsedSourcesModel& model, QWidget* parent = nullptr);

    // The context menu for the row at `position` (viewport coordinates), or
    // none below the last row; the caller owns it.
    [[nodiscard]] class QMenu* makeContextMenu(const QPoint& position);

signals:
    // A frame was made from a row (the navigator moves the focus on).
    void frameCreated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createFrame(int row);

    UsedSourcesModel* m_model = nullptr;
};

} // namespace vorn
