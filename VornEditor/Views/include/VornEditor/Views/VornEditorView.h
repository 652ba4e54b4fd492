#pragma once
// The editor a host embeds wherever an expression or a query is typed. It
// holds the pill text view with its line numbers, colours the text by token,
// pairs brackets and quotes as they are typed, offers completions (the
// language's names, the host's columns, frames and a column's values, dates
// read from typed text, the functions that fit after "expr.") in a panel
// that never takes the focus, and shows the diagnostics its host computes.
//
// Everything it tells its host is raw text (each pill written out);
// diagnostics come back in raw-text positions. The host hears, as signals:
// every change of the text (contentChanged), a request to validate 1.75
// seconds after the last change the user made (validationRequested), and
// the three key requests Ctrl+K, Ctrl+Return and Ctrl+Shift+Return. Changes
// it makes itself (setText, re-rendering pills) are reported but start no
// validation.
//
// Ctrl+Space asks for completions at the caret, as in the code editors of
// this desktop; Escape closes the panel while it shows and otherwise goes
// on to the host, whose pane, popover or sheet it closes. The panel also
// goes when the text loses the keyboard or the editor is hidden. Tab and
// Shift+Tab shift lines; Ctrl+Tab and Ctrl+Shift+Tab move the keyboard on
// to the host's next or previous control, as this desktop's multi-line
// text fields do (never to a window-wide command bound to those keys).
//
// Main thread only.

#include "VornEditor/Completion/AutocompletePanelVocabulary.h"
#include "VornEditor/Completion/CompletionEntities.h"
#include "VornEditor/Dates/GregorianCalendar.h"
#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"
#include "VornEditor/Language/VornEditorLanguage.h"
#include "VornEditor/Pills/PillDetectors.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn::editor {

class AutocompletePanel;
class LanguageTokenizer;
class PillTextView;
class QuickHelpProvider;
class SyntaxColouring;

class VornEditorView : public QWidget {
    Q_OBJECT

public:
    static constexpr int debounceMilliseconds = 1750;

    VornEditorView(const QString& initialText, VornEditorTheme theme, VornEditorLanguage language, QWidget* parent = nullptr);
    ~VornEditorView() override;

    [[nodiscard]] PillTextView* textView() const noexcept { return m_textView; }
    [[nodiscard]] const VornEditorTheme& theme() const noexcept { return m_theme; }
    [[nodiscard]] const VornEditorLanguage& language() const noexcept { return m_language; }
    [[nodiscard]] AutocompletePanel* autocompletePanel() const noexcept { return m_panel; }

    // Replaces the whole text on the next turn of the event loop (never at
    // once); its frame references show as pills.
    void setText(const QString& text);
    void setTheme(const VornEditorTheme& theme);
    // Frame id to display name; frame pills show the new names.
    void setFrameNameLookup(FrameNameLookup lookup);
    [[nodiscard]] const FrameNameLookup& frameNameLookup() const noexcept { return m_frameNameLookup; }
    // Sorted by severity (stable), shown as underlines, bands and badges.
    void updateDiagnostics(std::vector<VornEditorDiagnostic> diagnostics);

    void setColumnCompletions(std::vector<ColumnReferenceEntity> columns) { m_columnCompletions = std::move(columns); }
    void setFrameCompletions(std::vector<FrameReferenceEntity> frames) { m_frameCompletions = std::move(frames); }
    // A non-empty list is offered at once when the caret stands in a literal.
    void setValueCompletions(std::vector<ColumnValueEntity> values);
    [[nodiscard]] const std::vector<ColumnReferenceEntity>& columnCompletions() const noexcept { return m_columnCompletions; }
    [[nodiscard]] const std::vector<FrameReferenceEntity>& frameCompletions() const noexcept { return m_frameCompletions; }
    [[nodiscard]] const std::vector<ColumnValueEntity>& valueCompletions() const noexcept { return m_valueCompletions; }
    void setPreferredPanelPosition(std::optional<PanelPosition> position) { m_preferredPanelPosition = position; }
    [[nodiscard]] std::optional<PanelPosition> preferredPanelPosition() const noexcept { return m_preferredPanelPosition; }
    // The calendar and clock interpreted dates are read with (the user's and
    // the current time by default).
    void setDateContext(GregorianCalendar calendar, std::function<QDateTime()> now);

    // The caret in storage positions (a pill counts one) and in the raw text.
    [[nodiscard]] qsizetype cursorPosition() const;
    [[nodiscard]] qsizetype rawCursorPosition() const;
    [[nodiscard]] QString rawText() const;

    // Opens completion at the caret as Ctrl+Space does (a literal's values,
    // or the word before the caret).
    void showCompletionsAtCursor();
    [[nodiscard]] bool isCompletionPanelVisible() const;
    // What the panel would list at the caret (the candidates before the
    // typed text filters them), and whether with prefix search.
    struct Candidates {
        std::vector<CompletionItem> items;
        bool prefixSearch = false;
    };
    [[nodiscard]] Candidates completionCandidates() const;
    // Accepts a completion entry at the caret, as choosing it in the panel does.
    void panelItemSelected(const CompletionItem& item);

signals:
    void contentChanged(const QString& rawText);
    void validationRequested(const QString& rawText);
    void clearResultsRequested();
    void queryExecutionRequested();
    void queryApplyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupAutocompletePanel();
    // Writes the text (pills read from its frame references) without
    // undo history, then colours it and draws the underlines again.
    void replaceAllText(const QString& text);
    void rerenderFramePills();
    void charactersChanged(int position, int removed, int added);
    void textDidChange();
    void restartValidationTimer();
    void hidePanel();
    // False when nothing can be shown there (the end of the text, no window).
    bool showCompletions(qsizetype position, const QString& prefix);
    [[nodiscard]] std::optional<std::vector<CompletionItem>> dotChainCompletionItems() const;
    [[nodiscard]] std::vector<CompletionItem> dateCompletionItems(const QString& typed) const;
    bool handlePanelKey(int key, Qt::KeyboardModifiers modifiers);
    bool handleTypedCharacter(const QString& text);
    void showValueCompletionsIfInsideString();
    [[nodiscard]] const QString& storageText() const;

    VornEditorTheme m_theme;
    VornEditorLanguage m_language;
    std::shared_ptr<const LanguageTokenizer> m_tokenizer;
    std::shared_ptr<QuickHelpProvider> m_quickHelpProvider;
    PillTextView* m_textView = nullptr;
    std::unique_ptr<SyntaxColouring> m_colouring;
    AutocompletePanel* m_panel = nullptr;
    QTimer m_validationTimer;
    FrameNameLookup m_frameNameLookup;
    std::vector<ColumnReferenceEntity> m_columnCompletions;
    std::vector<FrameReferenceEntity> m_frameCompletions;
    std::vector<ColumnValueEntity> m_valueCompletions;
    std::optional<PanelPosition> m_preferredPanelPosition;
    GregorianCalendar m_calendar = GregorianCalendar::current();
    std::function<QDateTime()> m_now;
    // While the view changes its own text.
    int m_programmatic = 0;
};

} // namespace vorn::editor
