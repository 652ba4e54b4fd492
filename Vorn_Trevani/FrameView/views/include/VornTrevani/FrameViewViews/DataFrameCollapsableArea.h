#pragma once
// The collapsible area under a frame's table: the frame's query editor
// (DataFrameEditorBody) above its 28-pixel footer (DataFrameEditorFooter).
//
// The body hosts the code editor on the engine's SQL for the frame's query
// text (the frame keeps it: the project stores it). It offers the
// document's frames and columns, and a compared column's values, as
// completions; checks the text off the main thread after a pause in typing
// and before every run (the newest check wins, a run waits for its check);
// runs it as a query preview (the grid shows the query's rows in place of
// the frame's own); clears that preview; and applies it, replacing the
// frame by one whose source is the query, as one undoable step — unless
// the view hosting the frame takes the query instead (the change history's
// timeline edit puts it under the later steps of the frame it edits).
//
// Requests: Run Query or Ctrl+Return runs, Ctrl+Shift+Return (or the
// results bar's Apply) applies, Ctrl+K (or the results bar's Clear)
// clears. The footer holds the editor theme picker, a warning while filter
// results are previewed, and Run Query; it owns no query logic.
//
// Main thread only. The frame must outlive the area.

#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/Editor/VornEditorSchema.h"
#include "VornTrevani/Pipeline/FrameQueryPreview.h"

#include <VornEditor/Views/PillTextView.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace vorn::editor {
class VornEditorView;
}

namespace vorn {

class EditorThemePicker;
class FrameControllerFollower;
class VerticalDivider;

class DataFrameEditorFooter : public DataFrameWidget {
    Q_OBJECT

public:
    static constexpr int height = 28;
    explicit DataFrameEditorFooter(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] EditorThemePicker* themePicker() const noexcept { return m_picker; }
    [[nodiscard]] QLabel* warning() const noexcept { return m_warning; }
    [[nodiscard]] QPushButton* runButton() const noexcept { return m_run; }

    // Set by the query editor: its text is not blank; a run is under way.
    void setRunButtonEnabled(bool enabled) { m_isRunButtonEnabled = enabled; }
    void setRunningQuery(bool running) { m_isRunningQuery = running; }
    // Run Query and the filters warning read again from the frame and the
    // two flags.
    void refresh();

    // Installed by the query editor; the results bar of this frame reaches
    // them (its notifications name the frame).
    std::function<void()> onClear;
    std::function<void()> onRun;
    std::function<void()> onApply;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyAppearance();

    EditorThemePicker* m_picker = nullptr;
    QLabel* m_warning = nullptr;
    VerticalDivider* m_warningDivider = nullptr;
    QPushButton* m_run = nullptr;
    FrameControllerFollower* m_follower = nullptr;
    bool m_isRunButtonEnabled = false;
    bool m_isRunningQuery = false;
};

class DataFrameEditorBody : public DataFrameWidget, private editor::PillTextViewDelegate {
    Q_OBJECT

public:
    DataFrameEditorBody(DataFrame& frame, DataFrameEditorFooter& footer, QWidget* parent = nullptr);

    [[nodiscard]] editor::VornEditorView* editor() const noexcept { return m_editor; }
    // The whole message of the text's first error (a failed check or run)
    // under the editor, never over the text; gone with the next edit.
    [[nodiscard]] QLabel* runErrorLabel() const noexcept { return m_runError; }
    [[nodiscard]] editor::PillTextView* textView() const;
    [[nodiscard]] const QueryRunGate& gate() const noexcept { return m_gate; }
    [[nodiscard]] bool canRunQuery() const;
    [[nodiscard]] bool canApplyQuery() const;

    // The three requests, as the keys and the bars make them.
    void requestRun();
    void requestApply();
    void requestClear();
    // Shows the message under the editor (none: hides it).
    void showProblem(const std::optional<QString>& message);
    // Checks the frame's query text; `then` hears whether the check found an
    // error, unless a newer check replaced this one.
    void validateQuery(std::function<void(bool hasErrors)> then = {});
    void updateSchemas(const VornEditorSchemaList& schemas);
    void updateFooter();

    // Set by the view that hosts the frame. Frames the query reads under
    // another definition than the document's (frame id → flow to read); and
    // where Apply hands the run's flow instead of replacing the frame (true:
    // taken). Empty: the document's frames, the frame's own Apply.
    void setFrameResolutionOverrides(std::map<Uuid, FlowDataFramePtr> overrides) { m_overrides = std::move(overrides); }
    [[nodiscard]] const std::map<Uuid, FlowDataFramePtr>& frameResolutionOverrides() const noexcept { return m_overrides; }
    using QueryApplyHandler = std::function<bool(const FlowDataFramePtr& queryFlow)>;
    void setQueryApplyHandler(QueryApplyHandler handler) { m_applyHandler = std::move(handler); }

signals:
    // A run ended (its preview shown, or its failure marked).
    void queryRunFinished(bool succeeded);

private:
    editor::PillReplacementAction pillInteraction(
        editor::PillTextView& view, editor::PillUserInteraction interaction, const editor::Pill& pill) override;
    void runQuery();
    void clearQueryResults();
    void applyQuery();
    void updateValueCompletions(const QString& text);
    void jumpToFrame(const QString& frameId);
    void changeEvent(QEvent* event) override;
    void applyTheme();

    DataFrameEditorFooter& m_footer;
    editor::VornEditorView* m_editor = nullptr;
    QLabel* m_runError = nullptr;
    FrameControllerFollower* m_follower = nullptr;
    QueryRunGate m_gate;
    // The flow of the run whose rows are shown: what Apply installs.
    FlowDataFramePtr m_lastFlowDataFrameUsed;
    std::optional<std::string> m_lastValueCompletionsColumn;
    uint64_t m_validation = 0;
    std::map<Uuid, FlowDataFramePtr> m_overrides;
    QueryApplyHandler m_applyHandler;
};

class DataFrameCollapsableArea : public DataFrameWidget {
    Q_OBJECT

public:
    explicit DataFrameCollapsableArea(DataFrame& frame, QWidget* parent = nullptr);
    [[nodiscard]] DataFrameEditorBody* editorBody() const noexcept { return m_body; }
    [[nodiscard]] DataFrameEditorFooter* editorFooter() const noexcept { return m_footer; }

private:
    DataFrameEditorBody* m_body = nullptr;
    DataFrameEditorFooter* m_footer = nullptr;
};

} // namespace vorn
