#pragma once
// The find bar of a table grid: a search field with previous, next and done,
// shown above the grid. Typing searches the cells as the user types: the
// first match from the selected cell on is selected and scrolled into view,
// and every visible cell that matches is highlighted. Next and previous go
// on from the selection, wrapping around the table.
//
// The search reads the cells a bounded number at a time between turns of the
// event loop (TableGridFinder), so finding in a preview of millions of cells
// never blocks the window and never copies the table's text.
//
// The bar opens and closes by animating its height over 0.2 seconds; when it
// has closed it gives the keyboard back to the grid and says dismissed().
// It listens to the grid's find commands (Ctrl+F, Ctrl+G, Shift+Ctrl+G),
// and answers them itself while its field has the keyboard.
// Main thread only; the grid must outlive the bar.

#include "VornTrevani/TableGrid/TableGridFinder.h"

#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QTimer;

namespace vorn {

class TableGrid;

class TableGridFindBar : public QWidget, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    explicit TableGridFindBar(TableGrid& grid, QWidget* parent = nullptr);

    void showBar();
    void hideBar();
    // Open, or opening.
    [[nodiscard]] bool isBarVisible() const noexcept { return m_wantsVisible; }

    void findNext();
    void findPrevious();
    // The first chosen cell's text is what the bar looks for (shown, the
    // keyboard left where it was).
    void useSelectionForFind();

    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_field; }
    [[nodiscard]] bool isSearching() const noexcept { return m_finder.has_value(); }
    // Empty, or why nothing is selected ("Not found").
    [[nodiscard]] QString statusText() const;

    [[nodiscard]] QSize sizeHint() const override;

    // While its field has the keyboard the bar answers the Edit menu's find
    // commands (Find, Find Next, Find Previous, Hide Find Banner), as the
    // grid does while it has it.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    void perform(EditCommand command) override;

signals:
    void dismissed();
    // A search ended, with a match selected or with none.
    void searchFinished(bool found);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startSearch(TableGridFinder::Direction direction, bool includeStart);
    void searchStep();
    void animateHeight(int height);

    TableGrid& m_grid;
    QLineEdit* m_field;
    QLabel* m_status;
    QTimer* m_stepTimer;
    QPropertyAnimation* m_animation;
    std::optional<TableGridFinder> m_finder;
    bool m_wantsVisible = false;
};

} // namespace vorn
