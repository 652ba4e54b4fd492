#pragma once
// The list filter field: the one-line search-and-filter bar above a list of
// columns (the inspector's column list; later the group-by sheet and the
// exploration's column list). It edits a FilterState that belongs to the
// owner, who filters its own rows:
//
//   [FilterMenu] [FilterItem] [FilterItem] … [FilterTextField        ] [×]
//
// - FilterMenu: a small icon button whose menu adds a token per option
//   value ("Type: Integer" → an Is token) and clears the tokens ("Clear All
//   Filters", the typed text kept); a plain magnifying glass when the owner
//   offers no options.
// - FilterItem: one token as a two-part pill: a menu that switches its
//   operator (or its value, for a token with an option) and its label.
// - FilterTextField: Return turns the typed text into a Contains token; the
//   delete key (Backspace) on the empty field removes the newest token, at
//   most one per 0.1 s, and never the one the same press emptied the field
//   by.
// - The clear button, shown while there is text or a token, empties both.
//
// Every user change is one filterStateChanged with the whole new state;
// setFilterState in code never calls back. The texts and rules are
// FilterTokens.h's.
//
// Main thread only.

#include "VornTrevani/Controls/FilterState.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace vorn {

class KeyDownMonitor;

class FilterMenu : public QToolButton {
    Q_OBJECT

public:
    explicit FilterMenu(QWidget* parent = nullptr);

    void setFilterOptions(std::vector<FilterOption> options);
    void setFilterState(FilterState state);
    // The entries of the menu as it opens now (for tests and assistive
    // technology); empty without options.
    [[nodiscard]] QMenu* filterMenu() const { return m_menu; }
    // Whether the filled, accent-tinted symbol shows (a token exists).
    [[nodiscard]] bool showsActiveFilters() const noexcept { return m_showsActive; }

signals:
    void filterStateChanged(const vorn::FilterState& state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildMenu();
    void updateLook();

    std::vector<FilterOption> m_options;
    FilterState m_state;
    QMenu* m_menu = nullptr;
    bool m_showsActive = false;
};

class FilterItem : public QWidget {
    Q_OBJECT

public:
    explicit FilterItem(Filter filter, QWidget* parent = nullptr);

    void setFilter(Filter filter);
    [[nodiscard]] const Filter& filter() const noexcept { return m_filter; }
    [[nodiscard]] QToolButton* menuButton() const noexcept { return m_menuButton; }
    [[nodiscard]] QString labelText() const;
    // The token's menu, rebuilt for its current operator and value.
    [[nodiscard]] QMenu* tokenMenu() const { return m_menu; }

signals:
    void filterChanged(const vorn::Filter& filter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();

    Filter m_filter;
    QToolButton* m_menuButton = nullptr;
    QLabel* m_label = nullptr;
    QMenu* m_menu = nullptr;
};

class FilterTextField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int emptyDelayMs = 100;
    static constexpr int deleteThrottleMs = 50;

    explicit FilterTextField(QWidget* parent = nullptr);

    void setFilterState(const FilterState& state);
    // True while a delete key press may remove a token.
    [[nodiscard]] bool isTextFieldEmpty() const noexcept { return m_isTextFieldEmpty; }
    // Narrow: the tokens beside the text get the room they want first, and
    // the text takes what is left (it stretches).
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void filterStateChanged(const vorn::FilterState& state);

private:
    void submit();
    void valueDidChange(const QString& value);
    void deletePressed();
    void markEmptySoon();

    FilterState m_state;
    bool m_isTextFieldEmpty = false;
    KeyDownMonitor* m_deleteKey = nullptr;
};

class FilterField : public QWidget {
    Q_OBJECT

public:
    explicit FilterField(QWidget* parent = nullptr);

    void setFilterOptions(std::vector<FilterOption> options);
    void setFilterState(FilterState state);
    [[nodiscard]] const FilterState& filterState() const noexcept { return m_state; }

    [[nodiscard]] FilterMenu* filterMenu() const noexcept { return m_menu; }
    [[nodiscard]] FilterTextField* textField() const noexcept { return m_text; }
    [[nodiscard]] QToolButton* clearButton() const noexcept { return m_clear; }
    [[nodiscard]] QList<FilterItem*> tokenViews() const;

signals:
    void filterStateChanged(const vorn::FilterState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userChanged(FilterState state);
    void show(const FilterState& state);
    void rebuildTokens();

    FilterState m_state;
    FilterMenu* m_menu = nullptr;
    QScrollArea* m_tokenArea = nullptr;
    QWidget* m_tokens = nullptr;
    QHBoxLayout* m_tokenLayout = nullptr;
    FilterTextField* m_text = nullptr;
    QToolButton* m_clear = nullptr;
};

} // namespace vorn
