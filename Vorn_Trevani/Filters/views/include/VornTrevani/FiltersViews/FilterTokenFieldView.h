#pragma once
// A filter text field: a rounded box with a filter button and a token field.
// The button's menu offers a type filter per column type ("TYPE Decimal")
// and the last five filter texts ("Matching "…""), with "Clear Recents";
// every token has a menu of text-match modifiers (Contains first), whose
// choice the view keeps per token text for as long as it lives. The owner
// hears the field's text through the callbacks and nothing else: the view
// holds no link to the data being filtered.
//
// Main thread only.

#include <VornTrevani/Filters/FilterTokens.h>

#include <QHash>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;

namespace vorn {

class TokenLineEdit;

class FilterTokenFieldView : public QWidget {
    Q_OBJECT

public:
    explicit FilterTokenFieldView(QWidget* parent = nullptr);

    [[nodiscard]] TokenLineEdit* tokenField() const noexcept { return m_tokenField; }
    [[nodiscard]] QToolButton* filterButton() const noexcept { return m_filterButton; }
    [[nodiscard]] QMenu* filterMenu() const noexcept { return m_filterMenu; }
    [[nodiscard]] const QStringList& recentFilters() const noexcept { return m_recents.texts(); }
    [[nodiscard]] bool isFocusedAppearance() const noexcept { return m_focused; }

    // A token's menu of modifiers, made afresh (the caller owns it); opening
    // it records Contains for a token that has no choice yet.
    [[nodiscard]] QMenu* makeTokenMenu(const QString& token, QWidget* parent);
    [[nodiscard]] std::optional<TextSearchOptionModifier> modifierOf(const QString& token) const;

    // Told the field's text whenever it changes.
    std::function<void(const QString&)> onFilterChanged;
    // Told after the filter menu closed.
    std::function<void()> onFilterButtonClicked;
    // Told the text a menu item entered.
    std::function<void(const QString&)> onFilterSelected;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFilterMenu();
    void rebuildRecentFiltersSection();
    void addRecentFilter(const QString& text);
    void enterFromMenu(const QString& text);
    void textChanged();
    void updateFocusAppearance(bool focused);
    void updateFilterSymbol();

    TokenLineEdit* m_tokenField;
    QToolButton* m_filterButton;
    QMenu* m_filterMenu;
    QList<QAction*> m_recentSection;
    RecentFilters m_recents;
    QHash<QString, TextSearchOptionModifier> m_tokenModifiers;
    bool m_focused = false;
};

} // namespace vorn
