#pragma once
// A list view that records which item a context-menu click landed on (none
// between items), for the owner building the menu.
//
// Main thread only.

#include <QListView>

#include <optional>

namespace vorn {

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

} // namespace vorn
