#pragma once
// The sources the project used, one row each with its location's symbol,
// its title on one line and an "info.circle" button at the row's end: the
// button (or Space on the row) opens a popover with the kind of source
// ("Local source", …) over its description (the path, the table), wrapped
// as long as it is. A double-click or Return on a row makes a new frame of
// that source (and moves the focus to the canvas), and its context menu
// offers "Create new Frame" and "Remove from list". What each does is
// UsedSourcesModel's.
//
// Main thread only.

#include <QListView>
#include <QPointer>

class QFrame;

namespace vorn {

class UsedSourcesModel;

class UsedSourcesView final : public QListView {
    Q_OBJECT

public:
    explicit UsedSourcesView(UsedSourcesModel& model, QWidget* parent = nullptr);

    // The context menu for the row at `position` (viewport coordinates), or
    // none below the last row; the caller owns it.
    [[nodiscard]] class QMenu* makeContextMenu(const QPoint& position);

    // Where a row's information button sits within the row's rectangle.
    [[nodiscard]] static QRect infoButtonRect(const QRect& row);
    // Opens the information popover of a row below its button; the popover
    // while it is open.
    QFrame* showInfo(int row);
    [[nodiscard]] QFrame* infoPopover() const { return m_info; }

signals:
    // A double-click made a frame from a row: the navigator moves the focus
    // to the canvas. Enter and the menu leave the focus in the list.
    void frameCreatedByDoubleClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // False when the row is none of the list's.
    bool createFrame(int row);

    UsedSourcesModel* m_model = nullptr;
    QPointer<QFrame> m_info;
};

} // namespace vorn
