#pragma once
// The chart's bottom pane: a SQL editor over the document's frames and a bar
// with the run's status, "Remove" (the applied query off the chart) and "Run
// Query", disabled while a run goes. A run reads the first 500
// rows of the result and the count of all its rows in one execution on the
// background pool, on the same sandboxed user-query path as a frame's own
// query editor; its preview waits to be applied (Apply, Ctrl+Shift+Return)
// or cleared (Ctrl+K). A blank query never runs; a run is cancelled when the
// panel goes (the tab closes) or the query is applied, and its result is
// then dropped. The query may name the document's frames by their names (FROM
// Sales): they are read as the frames' references, and what the check says
// points at the names as written.
//
// The panel edits nothing itself: applying and removing are intents the
// page carries out on the document (one undo step each, ChartTabQuery).
//
// Main thread only. The document outlives the panel.

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/Exploration/ChartTabQuery.h"
#include "VornTrevani/Exploration/DynamicFrameContent.h"
#include "VornTrevani/Exploration/QueryFrameNames.h"

#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/AnalysisFrame.h>

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPushButton;

namespace vorn::editor {
class VornEditorView;
}

namespace vorn {

class Document;
class PreviewEngine;

class ExplorationQueryPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int previewLimit = 500;

    ExplorationQueryPanel(Document& document, std::shared_ptr<DataChart> exploration, QWidget* parent = nullptr);
    ~ExplorationQueryPanel() override;

    [[nodiscard]] editor::VornEditorView* editor() const noexcept { return m_editor; }
    [[nodiscard]] QPushButton* runButton() const noexcept { return m_run; }
    [[nodiscard]] QPushButton* removeButton() const noexcept { return m_remove; }
    [[nodiscard]] ElidedLabel* statusLabel() const noexcept { return m_status; }
    [[nodiscard]] bool isRunningQuery() const noexcept { return m_running.has_value(); }
    [[nodiscard]] const QString& queryText() const noexcept { return m_queryText; }
    // The result of the last run not yet applied or cleared.
    [[nodiscard]] const std::shared_ptr<const DynamicFrameContent>& pendingContent() const noexcept { return m_pending; }

    // The preview an apply request came with and the query flow that made
    // it: taken by whoever carries out applyRequested, so the applied query
    // need not run again for content it already has. None when no preview
    // of that text was pending.
    using AppliedPreview = RanQueryPreview;
    [[nodiscard]] std::optional<AppliedPreview> takeAppliedPreview() { return std::exchange(m_applied, std::nullopt); }

    // Runs while the text is checked (nothing for a blank text, with errors
    // known, or while a run goes): the result shows once the check found no
    // error; an error found stops the run.
    void runQuery();
    // Ends the running query; its result is dropped.
    void stopQuery();
    // The trimmed text is asked to be applied, then the preview is cleared
    // (nothing for a blank text or one with errors). The text is checked
    // first unless the pending preview is of this text and the frames'
    // columns are as they were when it ran (its run checked it).
    void applyQuery();
    void removeQuery();
    // Discards the preview and the status (Ctrl+K, the divider's Clear).
    void clearResults();
    // The chart's binding changed (applied, removed, undone).
    void updateButtons();

signals:
    void previewProduced(std::shared_ptr<const vorn::DynamicFrameContent> content);
    void previewCleared();
    void applyRequested(const QString& query);
    void removeRequested();
    void runningChanged(bool running);

private:
    struct Run {
        uint64_t token = 0;
        std::shared_ptr<PreviewEngine> engine;
        std::shared_ptr<const AnalysisFrame> snapshot;
        FlowDataFramePtr flow; // the user's query, as run
        QString text;
        FrameNamedQuery read; // the text as the engine reads it
        // The frames' columns the text was checked against.
        std::map<std::string, Schema> schemas;
        bool checked = false; // the text's check found no error
        // The engine's answer while the check is still out.
        std::optional<std::pair<std::optional<DynamicFrameContent>, QString>> answer;
    };

    void validate(std::function<void(bool hasErrors)> then);
    // The text with the document's frame names read as their references.
    [[nodiscard]] FrameNamedQuery readQuery(const QString& text) const;
    // The findings about `read` shown at the places written.
    void showDiagnostics(const std::vector<EditorDiagnostic>& diagnostics, const FrameNamedQuery& read);
    void runChecked(uint64_t token, const std::vector<EditorDiagnostic>& diagnostics);
    void startRun();
    void applyChecked();
    void runFinished(uint64_t token, std::optional<DynamicFrameContent> content, const QString& error);
    void clearPreview();
    void reloadCompletions();
    void applyTheme();
    void jumpToFrame(const QString& frameId);
    void changeEvent(QEvent* event) override;

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_exploration;
    editor::VornEditorView* m_editor = nullptr;
    ElidedLabel* m_status = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_run = nullptr;
    QString m_queryText;
    bool m_hasErrors = false;
    uint64_t m_validation = 0;
    uint64_t m_nextToken = 0;
    std::optional<Run> m_running;
    std::shared_ptr<const DynamicFrameContent> m_pending;
    FlowDataFramePtr m_pendingFlow;
    QString m_pendingText;
    std::map<std::string, Schema> m_pendingSchemas;
    std::optional<AppliedPreview> m_applied;
};

} // namespace vorn
