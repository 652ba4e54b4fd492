#pragma once
// The source picker's grid: the kinds as square tiles (100 × 100 points,
// 10 apart, an icon over a name) in a list view in icon mode that scrolls
// vertically only, and under it the message bar that says why the selected
// kind cannot be chosen, with "Connect Account..." when an account would
// help.
//
// Return in the grid and a double-click on a tile choose the tile when its
// kind may be chosen (without remembering it: that is Next's); arrows move
// the selection. The tile of the selection shows the accent look while the
// window is active and a grey one behind another window.
//
// The grid shows the picker's model; it decides nothing itself: it reports
// the selection to the picker and asks the picker what a tile may do.
//
// Main thread only.

#include <QListView>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vorn {

class SourcePicker;

// A list view whose Return chooses (and is swallowed) instead of reaching
// the dialog's default button.
class KeyHandlingCollectionView final : public QListView {
    Q_OBJECT

public:
    explicit KeyHandlingCollectionView(QWidget* parent = nullptr);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class SourceImportCollectionView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int tileSize = 100;
    static constexpr int tileSpacing = 10;

    explicit SourceImportCollectionView(SourcePicker& picker, QWidget* parent = nullptr);

    [[nodiscard]] KeyHandlingCollectionView* collectionView() const noexcept { return m_collection; }
    [[nodiscard]] QWidget* messageBar() const noexcept { return m_bar; }
    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_message; }
    [[nodiscard]] QPushButton* actionButton() const noexcept { return m_action; }

    // Selects the tile at `index` (none: clears) and scrolls it to the middle.
    void selectItem(int index);

signals:
    void connectAccountRequested();

private:
    void selectionDidChange();
    void updateMessageBar();
    void chooseTile(const QModelIndex& index);

    SourcePicker& m_picker;
    KeyHandlingCollectionView* m_collection = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_action = nullptr;
    bool m_selecting = false;
};

} // namespace vorn
