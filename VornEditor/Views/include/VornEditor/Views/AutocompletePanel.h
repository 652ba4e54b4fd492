#pragma once
// The completion panel: a floating window with rounded corners (8 points)
// next to the caret that never takes the keyboard focus (the editor keeps
// typing and drives it: Up, Down, Return, Tab, Escape). It holds the list view (AutocompletePanelView), a
// list of at most ten visible rows with the detail of the selected entry on
// the side away from the caret, places itself above or below an anchor, and
// closes on a press or wheel turn outside it, when its window or the
// application is deactivated, and on Escape.
//
// The list view filters the candidates by the typed text (fuzzy, or by prefix
// for a column's values) and marks what matched; a chosen row leaves through
// itemSelected().
//
// Main thread only.

#include "VornEditor/Completion/AutocompletePanelVocabulary.h"
#include "VornEditor/Completion/CompletionItem.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QFrame>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class QListView;
class QVBoxLayout;

namespace vorn::editor {

class AutocompletePanelDetailView;
class CompletionListModel;
class PanelDismissal;

// A row's title as it is drawn in `width`: whole, or its longest head that
// fits followed by "…" (the marks' bold counted).
[[nodiscard]] QString elidedRowTitle(const QString& title, const QList<QTextLayout::FormatRange>& formats,
    const QFont& font, int width);

class AutocompletePanelView : public QWidget {
    Q_OBJECT

public:
    AutocompletePanelView(AutocompletePanelTheme theme, DetailPosition detailPosition, VornEditorTheme editorTheme,
        QWidget* parent = nullptr);
    ~AutocompletePanelView() override;

    bool usePrefixSearch = false;
    [[nodiscard]] DetailPosition detailPosition() const noexcept { return m_detailPosition; }
    void setDetailPosition(DetailPosition position) { m_detailPosition = position; }
    // Rebuilds the stack in the order of the detail position.
    void arrangeViews();

    // Keeps `items` unfiltered, filters them by `query` (none when empty),
    // selects the first row and sizes itself. False when nothing is left.
    bool updateSuggestions(std::vector<CompletionItem> items, const QString& query);
    bool filterSuggestions(const QString& query);

    void selectNextRow();
    void selectPreviousRow();
    // Hands the selected row's entry on (itemSelected); nothing without one.
    void confirmSelection();
    [[nodiscard]] int selectedRow() const;

    [[nodiscard]] const std::vector<CompletionItem>& suggestions() const;
    [[nodiscard]] CompletionListModel* model() const noexcept { return m_model; }
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] AutocompletePanelDetailView* detailView() const noexcept { return m_detail; }
    // min(25 × rows + 10, 250).
    [[nodiscard]] int tableHeight() const;
    [[nodiscard]] int totalHeight() const;

signals:
    void itemSelected(const vorn::editor::CompletionItem& item);
    // The filter left nothing to show.
    void emptied();

private:
    void showDetail(const CompletionItem& item);
    void selectRow(int row);
    void applySize();

    AutocompletePanelTheme m_theme;
    DetailPosition m_detailPosition;
    VornEditorTheme m_editorTheme;
    QVBoxLayout* m_stack = nullptr;
    QListView* m_list = nullptr;
    CompletionListModel* m_model = nullptr;
    AutocompletePanelDetailView* m_detail = nullptr;
    std::vector<CompletionItem> m_originalSuggestions;
    QString m_currentSearchQuery;
    // Counts updates, so an empty result's deferred hide is dropped once a
    // later update has shown something.
    quint64 m_updates = 0;
};

class AutocompletePanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;

    // `owner`: the editor whose window the panel belongs to.
    AutocompletePanel(VornEditorTheme theme, QWidget* owner);
    ~AutocompletePanel() override;

    [[nodiscard]] AutocompletePanelView* autocompleteView() const noexcept { return m_view; }
    [[nodiscard]] const VornEditorTheme& theme() const noexcept { return m_theme; }

    // Updates the list and places the panel at `anchor` (global): above it
    // with the detail position top (its bottom edge at the anchor), else 25
    // points under it. Shown when `items` is not empty; with an empty list
    // it keeps its visibility.
    void showSuggestions(std::vector<CompletionItem> items, const QString& query, QPoint anchor);
    void hidePanel();

signals:
    void itemSelected(const vorn::editor::CompletionItem& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VornEditorTheme m_theme;
    AutocompletePanelView* m_view = nullptr;
    QWidget* m_border = nullptr;
    QPointer<QWidget> m_owner;
    std::unique_ptr<PanelDismissal> m_dismissal;
};

} // namespace vorn::editor
