#pragma once
// The card under the Columns list while a query is applied to the chart:
// "Composite Columns" says the list's columns come from that query, with
// Show (the query pane) and Remove (the query) as intents. It collapses to
// its title line; the collapsed state is the user's preference for every
// chart ("ExplorationCompositeNoticeCollapsed"), read when a card is made
// and written by its collapse button.
//
// Main thread only.

#include <QFrame>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace vorn {

class ExplorationCompositeNotice final : public QFrame {
    Q_OBJECT

public:
    static constexpr const char* collapsedKey = "ExplorationCompositeNoticeCollapsed";

    explicit ExplorationCompositeNotice(QWidget* parent = nullptr);

    [[nodiscard]] bool isCollapsed() const noexcept { return m_collapsed; }
    [[nodiscard]] QToolButton* collapseButton() const noexcept { return m_collapse; }
    [[nodiscard]] QPushButton* showButton() const noexcept { return m_show; }
    [[nodiscard]] QPushButton* removeButton() const noexcept { return m_remove; }
    [[nodiscard]] QLabel* message() const noexcept { return m_message; }
    // The message, the divider and the button row: hidden while collapsed.
    [[nodiscard]] const std::vector<QWidget*>& detailViews() const noexcept { return m_details; }

    // Inverts the preference and applies it here.
    void toggleCollapsed();

signals:
    void showQueryRequested();
    void removeQueryRequested();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyCollapsed();

    bool m_collapsed = false;
    QToolButton* m_collapse = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_message = nullptr;
    std::vector<QWidget*> m_details;
};

} // namespace vorn
