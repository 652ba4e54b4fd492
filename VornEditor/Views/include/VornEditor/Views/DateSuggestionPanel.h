#pragma once
// The small window under a date input field that lists what the typed text
// could mean: each reading's display text, and its canonical value at the
// right (cut at its start when long). It never takes the keyboard focus:
// the field keeps typing and drives it (moveSelectionDown, moveSelectionUp,
// confirmSelection, hide); a click on a row chooses it, also while the
// field's window is inactive. A press outside, or the window or application
// losing activation, closes it.
//
// 26 points a row, at most six rows in view, 4 points of padding above and
// below, at least 240 points wide, 4 points under its field — or, where it
// would cover a control the field's owner keeps clear (the "To" field under
// a "From" one) or leave the screen, 4 points above the field, else beside it.
// A rounded card (radius 8) in the colours of the desktop's menus; a thin
// edge stands for the shadow a compositing desktop would draw.
//
// Owned by its field (a child window of the field); while it shows it
// follows the field's window when that moves. Main thread only.

#include "VornEditor/Dates/DateInputParser.h"

#include <QFont>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class QListWidget;

namespace vorn::editor {

class PanelDismissal;

class DateSuggestionPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int rowHeight = 26;
    static constexpr int contentPadding = 4;
    static constexpr int minimumWidth = 240;
    static constexpr int maximumVisibleRows = 6;

    explicit DateSuggestionPanel(QWidget* field);
    ~DateSuggestionPanel() override;

    // Lists the suggestions (the first selected) under `field`; hides with an
    // empty list; nothing while the field is in no window. The list covers
    // none of `keepClear` where it can help it.
    void update(const std::vector<DateInputSuggestion>& suggestions, QWidget* field,
        const QList<QPointer<QWidget>>& keepClear = {});
    // Where the list goes for a field at `field` (global), of `size`: the
    // first of under, above and beside the field (right of it and of what is
    // kept clear) that stays on `screen` (none: any) and meets none of
    // `keepClear`; under it when none does.
    [[nodiscard]] static QRect placement(const QRect& field, const QSize& size, const QRect& screen,
        const QList<QRect>& keepClear);
    // What a row paints in its inner width: the value keeps its whole width
    // while it fits (the title gives way first, to nothing if need be, and
    // is cut at its end), and is cut at its start only when it alone is
    // wider than the row.
    struct RowTexts {
        QString title;
        QString value;
        int titleWidth = 0;
        int valueWidth = 0;
    };
    [[nodiscard]] static RowTexts rowTexts(const QString& title, const QString& value, int innerWidth);
    [[nodiscard]] static QFont titleFont();
    [[nodiscard]] static QFont valueFont();
    static constexpr int cornerRadius = 8;
    void hide();

    void moveSelectionDown();
    void moveSelectionUp();
    // Hands the selected row on (suggestionChosen) before hiding; nothing
    // without a selected row.
    void confirmSelection();

    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] const std::vector<DateInputSuggestion>& suggestions() const noexcept { return m_suggestions; }
    [[nodiscard]] QListWidget* list() const noexcept { return m_list; }
    // min(rows, 6) × 26 + 8: the rows and their padding, the panel's height.
    [[nodiscard]] static int panelHeight(size_t rows);

signals:
    void suggestionChosen(const vorn::editor::DateInputSuggestion& suggestion);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the panel by its field as it stands now.
    void place();
    void followWindow(QWidget* window);

    QWidget* m_field;
    QListWidget* m_list;
    std::vector<DateInputSuggestion> m_suggestions;
    QList<QPointer<QWidget>> m_keepClear;
    // The window whose moves the panel follows while it shows.
    QPointer<QWidget> m_followed;
    std::unique_ptr<PanelDismissal> m_dismissal;
};

} // namespace vorn::editor
