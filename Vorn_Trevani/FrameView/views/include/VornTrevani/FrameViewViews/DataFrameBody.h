#pragma once
// The upper pane of a frame view: the frame's content. It shows the frame's
// table or its distributions (by the frame's view), or a spinner while the
// frame has no preview yet; over the content lie the error card of a failed
// computation and, on the distributions, the pill that says the assistant
// paused them.
// It takes data files dropped onto it (each becomes a new frame), hands the
// change history's diff annotation to the table, passes the keyboard focus
// on to the content, and carries out the card's requests (retry, locate the
// missing file, find the settings that read a CSV file through the import
// discovery sheet) and the pill's (resume).
//
// Main thread only. The frame (owned by the document) must outlive it.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/FrameView.h"
#include "VornTrevani/FrameView/ContainerType.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Errors/VornError.h>

#include <QPointer>

#include <memory>
#include <optional>

class QFileDialog;

namespace vorn {

class AutoRefreshPausedPill;
class DataFrameDistributions;
class DataFrameTable;
class ErrorOverlayView;
class SpinnerView;
class TableDiffAnnotation;
class UndoManager;

class DataFrameBody : public DataFrameWidget {
    Q_OBJECT

public:
    // `undoScope` takes the steps of the frame's table and must outlive the body.
    DataFrameBody(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, bool autoFocus,
        UndoManager& undoScope, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FrameView> currentView() const noexcept { return m_currentView; }
    [[nodiscard]] bool hasPreview() const noexcept { return m_hasPreview; }
    [[nodiscard]] bool autoFocus() const noexcept { return m_autoFocus; }
    [[nodiscard]] SpinnerView* spinnerView() const noexcept { return m_spinner; }
    [[nodiscard]] DataFrameTable* table() const noexcept { return m_table; }
    // None until the frame first shows its distributions: most views of a
    // frame never do, and the strip costs more to make than the table.
    [[nodiscard]] DataFrameDistributions* distributions() const noexcept { return m_distributions; }
    [[nodiscard]] ErrorOverlayView* errorOverlay() const noexcept { return m_errorOverlay; }
    [[nodiscard]] AutoRefreshPausedPill* pausedPill() const noexcept { return m_pausedPill; }
    // The content shown now: the table, the distributions or the spinner.
    [[nodiscard]] QWidget* shownContent() const noexcept { return m_shown; }
    [[nodiscard]] QWidget* pendingFirstResponder() const noexcept { return m_pendingFirstResponder; }

    // The change history's comparison of two steps, drawn over the table.
    void showDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation);
    void updateContent();
    void updatePausedPill();
    // The window is active and its focus is `view` or inside it.
    [[nodiscard]] bool isFocusInside(const QWidget* view) const;
    // Gives the keyboard focus to the pending view, else to the content
    // shown; false without a window or while the spinner shows.
    bool becomeFirstResponder();

    // --- The error card's and the pill's requests.
    void retry();
    // A file dialog (window-modal) for the file of a frame that failed with
    // a file error; none unless the frame reads a local file and the body
    // has a window. Choosing a file points the frame's source at it.
    QFileDialog* locateFile();
    // Asks the window for the discovery sheet of the frame's file (when the
    // failure `error` is one discovery can retry).
    void autoDiscoverImport(const VornError& error);
    void resume();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The frame's controller announced `changes`.
    void frameDidChange(FrameChanges changes);
    void showContent(QWidget* content);
    // The distributions strip, made the first time it is asked for.
    DataFrameDistributions* madeDistributions();
    void showError(const VornError& error);
    void hideError();
    void placeOverlays();
    void windowDidBecomeKey();
    // The error of the frame's first error advisory (none when it has no
    // error advisory or that one carries no error).
    [[nodiscard]] std::optional<VornError> recordedError() const;
    void applyPendingFirstResponder();
    // Whether the card offers discovery for `error` (importDiscoveryCandidate).
    [[nodiscard]] bool canAutoDiscoverImport(const VornError& error) const;

    std::optional<FrameView> m_currentView;
    ContainerType m_containerType;
    bool m_hasPreview = false;
    bool m_autoFocus = false;
    SpinnerView* m_spinner = nullptr;
    DataFrameTable* m_table = nullptr;
    DataFrameDistributions* m_distributions = nullptr;
    ErrorOverlayView* m_errorOverlay = nullptr;
    AutoRefreshPausedPill* m_pausedPill = nullptr;
    QWidget* m_shown = nullptr;
    QPointer<QWidget> m_pendingFirstResponder;
    QPointer<QWidget> m_watchedWindow;
    bool m_pendingScheduled = false;
};

} // namespace vorn
