#pragma once
// Where the expression of a new column is written: the code editor on the
// expression language, kept in step with the frame's custom-column state.
// What is typed becomes the frame's expression (previewed by its
// controller), the preview's error comes back as a diagnostic on the first
// character, the frame's columns are offered as completions and, inside a
// literal compared with a column, that column's values (with dates read from
// what is typed for a date column). Ctrl+Return moves to the name field,
// Ctrl+Shift+Return applies as the footer's Apply does; Escape the editor
// passes on (no completion panel open) ends the insert as Cancel does. Tab
// indents, Ctrl+Tab and Ctrl+Shift+Tab leave the expression (the editor's
// own keys). The placeholder names the pane's keys (its longest form that
// fits the width), the tool tip all of them. The colours follow the
// document's editor theme and the appearance.
//
// The pane lives as long as its frame's table; one insert is told from the
// next by the frame's custom-column index.
//
// Main thread only. The frame and the footer must outlive the editor.

#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Preview/Schema.h>

#include <QStringList>

#include <optional>
#include <string>

namespace vorn::editor {
class PillTextView;
class VornEditorView;
}

namespace vorn {

class FrameControllerFollower;
class InsertColumnFooter;
struct VornEditorSchema;

class InsertColumnEditor : public DataFrameWidget {
    Q_OBJECT

public:
    InsertColumnEditor(DataFrame& frame, InsertColumnFooter& footer, QWidget* parent = nullptr);

    [[nodiscard]] editor::VornEditorView* editor() const noexcept { return m_editor; }
    // The editor's text view (the table gives it the focus).
    [[nodiscard]] editor::PillTextView* firstPillTextView() const;

    // The editor's text and theme in step with the frame and the document.
    void syncEditorWithFrame();
    // The preview's error (or the engine's refusal of the expression) as the
    // one diagnostic, or none.
    void applyCustomColumnError();
    void updateColumnCompletions(const VornEditorSchema& schema);
    // The values offered for the caret's place in `text`.
    void updateValueCompletions(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The placeholder that fits the expression's width, keys first kept.
    void fitPlaceholder();

    void scheduleExpressionUpdate(const QString& text);
    void frameChanged(FrameChanges changes);

    InsertColumnFooter& m_footer;
    editor::VornEditorView* m_editor = nullptr;
    FrameControllerFollower* m_follower = nullptr;
    std::optional<int64_t> m_lastSeenCustomColumnIndex;
    std::optional<std::string> m_lastAppliedDiagnosticMessage;
    QStringList m_placeholders; // longest first
};

} // namespace vorn
