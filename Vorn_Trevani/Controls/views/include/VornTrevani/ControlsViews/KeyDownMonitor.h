#pragma once
// Three small shared pieces.
//
// KeyDownMonitor runs an action whenever a given key is pressed anywhere in
// the application (whichever window or widget has the keyboard), at most once
// per throttle interval: the first press acts at once, and presses during
// the interval act once more when it ends. The action decides whether the
// key is meant for it (the filter field checks its own focus). It watches
// for as long as it lives.
//
// ClickedCollectionView is a list view that records which item a context
// menu click landed on (none between items), for the owner building the menu.
//
// StandardMenu is a menu with nothing of its own.
//
// Main thread only.

#include <QListView>
#include <QMenu>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace vorn {

class KeyDownMonitor : public QObject {
    Q_OBJECT

public:
    KeyDownMonitor(Qt::Key key, int throttleMs, std::function<void()> action, QObject* parent = nullptr);
    ~KeyDownMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act();

    Qt::Key m_key;
    std::function<void()> m_action;
    QTimer m_interval;
    bool m_pending = false;
};

class ClickedCollectionView : public QListView {
    Q_OBJECT

public:
    explicit ClickedCollectionView(QWidget* parent = nullptr);

    // The row under the last context-menu click; none when it hit no item.
    [[nodiscard]] std::optional<int> clickedIndex() const noexcept { return m_clickedIndex; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<int> m_clickedIndex;
};

class StandardMenu : public QMenu {
    Q_OBJECT

public:
    explicit StandardMenu(QWidget* parent = nullptr)
        : QMenu(parent)
    {
    }
};

} // namespace vorn
