#pragma once
// The controller of one exploration's chart tab: the live chart, its commit
// with undo, and how it reaches the chart view — with its pointer
// interactions and their readout in data mode, without them while the
// chart's elements are edited. Undo and redo put back an earlier chart; its
// data is loaded again.
//
// Every chart command has its home in one of the tab's roles, each made
// and owned here and wired by the page:
//
//   shelves()    ExplorationShelfEditor       what sits on the shelves, and its resolution
//   loading()    ExplorationChartLoading      the chart's source, its rows, the data notice
//   axes()       ExplorationAxisCommands      Swap Axes, Zoom to Fit, Sort, category paging
//   items()      ExplorationItemEdits         element and direct edits, the chart's settings
//   insertion()  ExplorationElementInsertion  new texts, legends, annotations and pictures
//
// A role never holds this controller: it is given, through its constructor,
// the objects it uses — the chart commit, the preview queue, the chart view
// core, the document, the sibling roles it calls (each made before it) —
// and, for what only the controller does (the commits that keep the page's
// rows or bring rows just loaded, a chart shown in the tab's mode, that
// mode, the theme), this controller as its ExplorationChartOutlet. So are
// the page's roles over the tab (the encoding controller, the assistant's
// chart tools, the inspector panels' delegate).
//
// It reaches the page only through the chart view core it is given (tests
// script that core's page).
//
// Main thread only. The document, the chart item and the chart view core
// must outlive this object.

#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QKeyEvent;
class QMenu;

namespace vorn::charts {
class ChartViewCore;
struct CachedSelection;
}

namespace vorn::chart {
struct ChartTheme;
struct InteractionEvent;
}

// The controller's header names its roles and values only: a source that
// uses one includes its header.
namespace vorn {

using charts::ChartViewCore;
class ChartPreviewQueue;
class DataChart;
class Document;
class ExplorationAxisCommands;
class ExplorationChartCommit;
class ExplorationChartLoading;
class ExplorationElementInsertion;
class ExplorationInteractionGutterView;
class ExplorationItemEdits;
class ExplorationShelfEditor;
struct ChartData;
struct ExplorationChartStates;
struct ExplorationInteractionState;
struct ZoomTarget;
enum class ExplorationChartInteraction;
enum class ExplorationInteractionOrientation;

class ExplorationContentController final : public ExplorationChartOutlet {
    Q_OBJECT

public:
    ExplorationContentController(Document& document, std::shared_ptr<DataChart> exploration, ChartViewCore& chartView,
        QObject* parent = nullptr);
    ~ExplorationContentController() override;

    [[nodiscard]] DataChart& exploration() const noexcept { return *m_exploration; }
    [[nodiscard]] ExplorationChartCommit& chartCommit() const noexcept { return *m_commit; }
    [[nodiscard]] chart::ChartTheme theme() const override;

    [[nodiscard]] ExplorationShelfEditor& shelves() const noexcept { return *m_shelves; }
    [[nodiscard]] ExplorationChartLoading& loading() const noexcept { return *m_loading; }
    [[nodiscard]] ExplorationAxisCommands& axes() const noexcept { return *m_axes; }
    [[nodiscard]] ExplorationItemEdits& items() const noexcept { return *m_items; }
    [[nodiscard]] ExplorationElementInsertion& insertion() const noexcept { return *m_insertion; }

    // The commits and the charts shown, as the outlet says; a chart shown
    // in data mode also places the gutter's strip.
    using ExplorationChartOutlet::commitChartKeepingRows;
    using ExplorationChartOutlet::showChart;
    bool commitChartKeepingRows(const chart::Chart& chart, const QString& actionName, PushOptions push,
        const ExplorationChartStates* states) override;
    void commitWithRows(const chart::Chart& chart, const ExplorationChartStates& states, const QString& actionName,
        std::shared_ptr<const ChartData> rows, Completion completion) override;
    void showChart(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation) override;
    void showChartAtOnce(const chart::Chart& chart) override;
    void showChart(const chart::Chart& chart, const ChartData& data) override;
    // A chart handed to the chart view before its page could take it (the
    // page still loading: the first chart of a session) waits for it; the
    // tab shows its loading card meanwhile, not what the page shows before.
    [[nodiscard]] bool isWaitingForPage() const noexcept { return m_waitingForPage; }
    // Where every live preview of this chart waits for the page's draw of
    // the one before (the inspector panels' and the gestures' alike).
    [[nodiscard]] ChartPreviewQueue& previews() const noexcept { return *m_previews; }

    // Element editing (the Structure scope): the page shows its selection
    // chrome and takes element clicks.
    void setEditingMode(bool editing);
    [[nodiscard]] bool isEditingMode() const noexcept override { return m_editingMode; }

    // ---- the chart's pointer interactions (data mode only). Their state is
    // the chart item's and saved with it; every switch marks the document
    // edited, tells the chart's other views (chartChanged) and hands the
    // live chart to the chart view again. In editing mode the chart view
    // gets the chart without interactions and the gutter hides.
    void setInteraction(ExplorationChartInteraction interaction, bool enabled);
    void setInteractionOrientation(ExplorationInteractionOrientation orientation);
    // L, R, B and P toggle their interaction (by key, whatever the layout);
    // false for any other key, with Control, Alt or Meta held, or while
    // editing (the key goes on).
    bool handleInteractionShortcut(const QKeyEvent& event);
    // The gutter (edge) and the toolbar (interactionControlsChanged) follow the state.
    void updateInteractionControls();
    // The stored orientation, else the live chart's inferred one, else vertical.
    [[nodiscard]] ExplorationInteractionOrientation effectiveInteractionOrientation() const;
    [[nodiscard]] double interactionGutterInset() const;
    // The chart as the chart view shows it in data mode.
    [[nodiscard]] chart::Chart chartWithInteractions(const chart::Chart& chart) const;
    // The chart as the chart view shows it now: with its interactions in
    // data mode, without them while editing.
    [[nodiscard]] chart::Chart chartForView(const chart::Chart& chart) const;
    // Where the readouts go; not owned.
    void setInteractionGutter(ExplorationInteractionGutterView* gutter);
    // The axes fixed to the target's domains, one undo step ("Zoom",
    // animated); the page's selection is cleared once the zoom has run.
    void applyZoom(const ZoomTarget& target);
    // A committed selection zooms at once while Alt is held.
    void zoomIfOptionHeld(const chart::InteractionEvent& event);
    // The range menu of a committed selection with "Zoom to Selection" at its
    // top when the selection spans a domain.
    QMenu* selectionContextMenu(QMenu* menu, const charts::CachedSelection& selection);

signals:
    // A commit was refused; the message says why (the views show it).
    void editRefused(const QString& message);
    // The live chart changed (a commit, an undo or redo, a theme put on a
    // chart without items).
    void liveChartChanged();
    // The interaction state or its orientation changed (the toolbar shows it).
    void interactionControlsChanged();
    void pageWaitChanged(bool waiting);

private:
    void chartPushed(const chart::Chart& chart);
    void placeGutter(const chart::Chart& shown);
    // After a chart went to the view: waits for the page when it is not ready.
    void waitForPageIfNeeded();
    void wireInteractionEvents();
    void interactionStateEdited(const ExplorationInteractionState& state, bool clearReadout);

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_exploration;
    QPointer<ChartViewCore> m_chartView;
    ExplorationChartCommit* m_commit = nullptr;
    ChartPreviewQueue* m_previews = nullptr;
    ExplorationChartLoading* m_loading = nullptr;
    ExplorationShelfEditor* m_shelves = nullptr;
    ExplorationAxisCommands* m_axes = nullptr;
    ExplorationItemEdits* m_items = nullptr;
    ExplorationElementInsertion* m_insertion = nullptr;
    bool m_editingMode = false;
    bool m_waitingForPage = false;
    // The chart being committed reads the rows the page holds already, and
    // reaches the page so.
    std::optional<PushOptions> m_keptRowsPush;
    // The rows of the chart being committed, drawn when the commit pushes it.
    std::shared_ptr<const ChartData> m_pendingData;
    QPointer<ExplorationInteractionGutterView> m_gutter;
};

} // namespace vorn
