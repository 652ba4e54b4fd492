#pragma once
// What the shelves' pills share: a rounded pill in the selection colour
// (darker while it has the focus) standing for one column, whose context
// menu is its own, Delete or Backspace with the focus removes it, a click
// acts on it, and a drag carries its column out as a row of the columns list
// does. Subclasses say what those mean.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace vorn {

class ExplorationColumnPill : public QWidget {
public:
    // A new menu each time, as the context menu shows it.
    [[nodiscard]] virtual QMenu* makeContextMenu(QWidget* parent) = 0;

protected:
    ExplorationColumnPill(std::string draggedColumn, std::optional<Uuid> datasetFrameId, QWidget* parent);

    // The pill's name, white on its colour, shown as written.
    [[nodiscard]] QLabel* makeTitleLabel(const QString& text, const char* objectName);
    // The smaller line after the name (a channel, a rule count).
    [[nodiscard]] QLabel* makeDetailLabel(const QString& text, const char* objectName);
    // The pill's rounded shape filled in `fill` (darker with the focus).
    void paintPill(QPainter& painter, QColor fill) const;

    virtual void removeFromKeyboard() = 0;
    virtual void clicked(QPoint globalPosition) = 0;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string m_draggedColumn;
    std::optional<Uuid> m_frameId;
    std::optional<QPoint> m_pressAt;
};

} // namespace vorn
