#pragma once
// A chart's tab: the Columns side (search and the source's columns) beside
// the chart container (the chart view, its loading indicator and its data
// notice), with the shelves for the window's inspector pane. The page makes
// the tab's controller and connects the views' intents to it: a column
// dropped on a shelf or activated in the list is bound, a pill's clear
// button clears its shelf, "Load All Points" loads the paused request.
//
// Main thread only. The document and the chart item outlive the page (the
// window discards the page when the tab closes or the item goes).

#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <VornCore/Preview/Schema.h>

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSplitter;

namespace vorn::charts {
class ChartView;
}

namespace vorn {

class ChartLinkSectionView;
class DataChart;
class Document;
class CollapsibleSplitView;
class ExplorationChartContainerView;
class ExplorationChartLoadingIndicator;
class ExplorationContentDivider;
class ExplorationFilterPopover;
class ExplorationQueryPanel;
class ExplorationQueryPreviewOverlay;
class ExplorationChartDropOverlay;
class ExplorationElementDropOverlay;
class ExplorationChartWarningPill;
class ExplorationColumnsView;
class ExplorationContentController;
class ExplorationContentToolbar;
class ExplorationDataNoticeOverlay;
class ExplorationEmptyChartHint;
class ExplorationCanvasHeader;
class ExplorationElementCommands;
class ExplorationElementSelection;
class ExplorationInspectorView;
class ExplorationInteractionGutterView;
class ExplorationShelvesView;
class ExplorationSidebar;
class ExplorationStructureView;
enum class StructureItemKeyAction;
class ExplorationEncodingController;
class EncodingChannelPopover;
class ExplorationShelvesView;
struct EncodingChannelChoice;


// While the chart's elements are edited (Structure), the Edit menu's Copy,
// Paste, Duplicate and Delete act on the selected element.
class ExplorationPage final : public QWidget, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    ExplorationPage(Document& document, std::shared_ptr<DataChart> exploration, QWidget* parent = nullptr);
    ~ExplorationPage() override;

    [[nodiscard]] ExplorationContentController* controller() const noexcept { return m_controller; }
    [[nodiscard]] charts::ChartView* chartView() const noexcept { return m_chartView; }
    [[nodiscard]] ExplorationColumnsView* columnsView() const noexcept { return m_columns; }
    [[nodiscard]] ExplorationSidebar* sidebar() const noexcept { return m_sidebar; }
    [[nodiscard]] ExplorationStructureView* structureView() const noexcept { return m_structure; }
    [[nodiscard]] ExplorationElementSelection& selection() const noexcept { return *m_selection; }
    [[nodiscard]] ExplorationChartContainerView* chartContainer() const noexcept { return m_container; }
    [[nodiscard]] ExplorationDataNoticeOverlay* noticeOverlay() const noexcept { return m_notice; }
    [[nodiscard]] ExplorationChartDropOverlay* dropOverlay() const noexcept { return m_dropOverlay; }
    [[nodiscard]] ExplorationElementDropOverlay* elementOverlay() const noexcept { return m_elementOverlay; }
    [[nodiscard]] ExplorationChartWarningPill* warningPill() const noexcept { return m_warningPill; }
    // The readout of the chart's interactions, over the chart.
    [[nodiscard]] ExplorationInteractionGutterView* interactionGutter() const noexcept { return m_gutter; }
    // The card that says the chart's rows are loading (after 0.6 s).
    [[nodiscard]] ExplorationChartLoadingIndicator* loadingIndicator() const noexcept { return m_loading; }
    // Shown in the chart's place until the chart has its first column.
    [[nodiscard]] ExplorationEmptyChartHint* emptyChartHint() const noexcept { return m_emptyHint; }
    [[nodiscard]] ExplorationContentToolbar* toolbar() const noexcept { return m_toolbar; }
    // The bottom pane: the chart's query, the bar above it and the preview
    // laid over the chart.
    [[nodiscard]] ExplorationQueryPanel* queryPanel() const noexcept { return m_queryPanel; }
    [[nodiscard]] ExplorationContentDivider* contentDivider() const noexcept { return m_divider; }
    [[nodiscard]] CollapsibleSplitView* bottomSplit() const noexcept { return m_bottomSplit; }
    [[nodiscard]] ExplorationQueryPreviewOverlay* queryPreviewOverlay() const noexcept { return m_queryOverlay; }
    // The filter popover opened last, while it edits.
    [[nodiscard]] ExplorationFilterPopover* filterPopover() const;
    // The inspector header's "Add Chart" (while the chart is not on the canvas).
    [[nodiscard]] QPushButton* addChartButton() const;
    [[nodiscard]] ChartLinkSectionView* chartLinkSection() const;
    // For the inspector pane while this page shows; owned by the page. It
    // holds the shelves in the Columns scope.
    [[nodiscard]] ExplorationInspectorView* inspectorView() const;
    [[nodiscard]] ExplorationShelvesView* shelvesView() const noexcept { return m_shelves.data(); }
    [[nodiscard]] ExplorationEncodingController* encodings() const noexcept { return m_encodings; }
    // The channel choice while it shows.
    [[nodiscard]] EncodingChannelPopover* channelPopover() const;

    // The frames the chart can be reconnected to, as a menu under `anchor`
    // (the notice's "Choose Dataset…"); choosing one relinks the chart. No
    // menu when the document has no visible frame.
    void presentDatasetMenu(QWidget* anchor);
    // The dataset menu while it shows.
    [[nodiscard]] QMenu* datasetMenu() const { return m_datasetMenu.data(); }

    // EditCommandResponder
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

protected:
    // The first time the tab shows, the window's inspector opens: it holds
    // the shelves, where a new chart is built.
    void showEvent(QShowEvent* event) override;
    // The chart's single-letter keys (L, R, B and P in the data mode; T, B,
    // L, R and Escape while editing) act from any control of the tab that
    // leaves them unused (a button, a shelf's pill, the inspector's panels),
    // never while a text field has the keyboard; the arrows, Delete and
    // Ctrl+D act only from the chart itself.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleChartKey(const QKeyEvent& event);
    bool handleChartKeyFromElsewhere(const QKeyEvent& event);
    // The constructor's builders, run in this order: the widgets (sidebar,
    // toolbar, chart container and its layers, the bottom pane, the
    // inspector's shelves), the controller with the inspector's panel
    // delegate, then each group of intents wired to its role.
    void buildLayout(Document& document);
    void makeController(Document& document);
    // Rows, notices and the loading card; refused edits are told.
    void wireLoading();
    // Columns dropped on marks or attributes, and the assistant's access.
    void wireEncodings(Document& document);
    // The Columns list's row menu, drags, details and dictionary.
    void wireColumns(Document& document);
    // Chart type, Swap Axes, Zoom to Fit, Sort and BI Mode.
    void wireToolbar();
    // The pointer interactions, the selection's menu and category paging.
    void wireInteractions();
    // The draw warnings on the pill and the outline.
    void wireDrawWarnings();
    // The shelves' intents reach the shelf editor; a reveal shows the column.
    void wireShelves();
    void showShelves();
    // Hides the chart while the preview or a notice covers it.
    void showChartUnlessCovered();
    void showColumns();
    void bindActivatedColumn(const std::string& column);
    // The chart's elements: one selection for the page, the outline and the
    // inspector, with the commands the keys and the Edit menu give on it
    // (makeElementSelection), the outline's edits
    // (wireStructureOutline), the page's direct edits, and the editing mode
    // the sidebar's scope sets (wireEditingScope).
    void wireStructure();
    void makeElementSelection();
    void wireStructureOutline();
    void wireEditingScope();
    // Adding elements: the toolbar's element group, the element drop
    // overlay (wireElementDropOverlay), the text tool, drawn annotations and
    // picture files (wireInsertionDialogs: alerts, the image chooser).
    void wireElementInsertion();
    void wireElementDropOverlay();
    void wireInsertionDialogs();
    void wireQueryPane(Document& document);
    void wireFilters();
    void showFilterPopover(const std::string& column, QWidget* anchor);
    void wireCanvasHeader(Document& document);
    void reloadStructure();
    void performStructureKeyAction(StructureItemKeyAction action, const std::optional<std::string>& id);
    void showChannelChoice(const EncodingChannelChoice& choice);

    std::shared_ptr<DataChart> m_exploration;
    QPointer<Document> m_document;
    // The columns of the query preview waiting to be applied.
    std::optional<std::vector<SchemaItem>> m_previewColumns;
    QPointer<QMenu> m_datasetMenu;
    QSplitter* m_splitter = nullptr;
    ExplorationSidebar* m_sidebar = nullptr;
    ExplorationColumnsView* m_columns = nullptr;
    ExplorationStructureView* m_structure = nullptr;
    ExplorationContentToolbar* m_toolbar = nullptr;
    ExplorationChartContainerView* m_container = nullptr;
    charts::ChartView* m_chartView = nullptr;
    ExplorationChartLoadingIndicator* m_loading = nullptr;
    ExplorationDataNoticeOverlay* m_notice = nullptr;
    ExplorationEmptyChartHint* m_emptyHint = nullptr;
    ExplorationChartDropOverlay* m_dropOverlay = nullptr;
    ExplorationElementDropOverlay* m_elementOverlay = nullptr;
    ExplorationChartWarningPill* m_warningPill = nullptr;
    ExplorationInteractionGutterView* m_gutter = nullptr;
    ExplorationQueryPanel* m_queryPanel = nullptr;
    ExplorationContentDivider* m_divider = nullptr;
    CollapsibleSplitView* m_bottomSplit = nullptr;
    ExplorationQueryPreviewOverlay* m_queryOverlay = nullptr;
    QPointer<ExplorationFilterPopover> m_filterPopover;
    // In the inspector's header, which the inspector view owns.
    QPointer<ExplorationCanvasHeader> m_canvasHeader;
    // Shown in the inspector pane, which may outlive or predecease the page.
    QPointer<ExplorationShelvesView> m_shelves;
    QPointer<ExplorationInspectorView> m_inspector;
    std::unique_ptr<ExplorationElementSelection> m_selection;
    std::unique_ptr<ExplorationElementCommands> m_commands;
    ExplorationContentController* m_controller = nullptr;
    ExplorationEncodingController* m_encodings = nullptr;
    QPointer<EncodingChannelPopover> m_channelPopover;
    bool m_shownOnce = false;
};

} // namespace vorn
