#pragma once
// The controller of one exploration's chart tab: binds columns to shelves
// and carries every edit down the one road to the screen — the shelves
// resolved by the chart page, the resolution applied, the rows loaded off
// the main thread, the chart resolved against them, then committed with undo
// and drawn with its data. Undo and redo put back an earlier chart; its data
// is loaded again. Edits stand only with their chart: a resolution that is
// dropped, a load that fails or pauses and a refused commit put the shelf
// layout and the aggregate state back.
//
// It reaches the page only through the chart view core it is given (tests
// script that core's page). The data notice, the loading flag and the
// source's columns are published for the views.
//
// Main thread only. The document, the chart item and the chart view core
// must outlive this object.

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Assets/DocumentAsset.h"
#include "VornTrevani/Exploration/AxisSortMenu.h"
#include "VornTrevani/Exploration/ChartDataLoader.h"
#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartGeometryEdits.h"
#include "VornTrevani/Exploration/ElementInsertion.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/ExplorationDataNotice.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <VornCore/Preview/Schema.h>

#include "ChartSpec/Patches/PropertyPatch.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QKeyEvent;
class QMenu;

namespace vorn::charts {
class ChartViewCore;
class InlineTextSession;
struct CachedSelection;
}

namespace vorn {

using charts::ChartViewCore;
class ChartPreviewQueue;
class DataFrame;
class Document;
class ExplorationInteractionGutterView;
class ShelfLayoutResolver;

class ExplorationContentController final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    ExplorationContentController(Document& document, std::shared_ptr<DataChart> exploration, ChartViewCore& chartView,
        QObject* parent = nullptr);
    ~ExplorationContentController() override;

    [[nodiscard]] DataChart& exploration() const noexcept { return *m_exploration; }
    [[nodiscard]] ExplorationChartCommit& chartCommit() const noexcept { return *m_commit; }
    [[nodiscard]] ExplorationChartType chartType() const noexcept { return m_chartType; }

    // The source frame's columns as last computed (empty until then).
    [[nodiscard]] std::vector<SchemaItem> sourceColumns() const;
    [[nodiscard]] std::optional<chart::DataKind> kindOf(const std::string& column) const;

    // Binds `column` to the shelf (none clears it); the completion is called
    // once, true when the chart was committed.
    void bindColumn(ExplorationShelfKey shelf, std::optional<std::string> column,
        std::optional<QString> actionName = std::nullopt, Completion completion = {});
    // The column bound to an axis shelf, if any.
    [[nodiscard]] std::optional<std::string> boundColumn(ExplorationShelfKey shelf) const;

    // The chart's roles exchanged: shelves, aggregates, axes and marks, as
    // one undo step ("Swap Axes"). Nothing without a chart.
    void swapAxes();
    // Every fixed axis domain released to a nice one, as one undo step
    // ("Zoom to Fit"); with none fixed the chart is drawn again. Nothing
    // without a chart.
    void zoomToFit();
    // The sort menu of the live chart's category axis; none without a chart,
    // a mark or a category axis (the toolbar then says there is nothing to
    // sort).
    [[nodiscard]] std::optional<SortMenuDescriptor> sortMenu() const;
    // The axis sorted so (none: data order), one undo step ("Sort"); nothing
    // when it already is.
    void setAxisSort(const std::string& axisId, const std::optional<chart::AxisSort>& sort);
    // Pages the category axis by `delta` points of scrolling (positive:
    // later categories); stored with the chart, no undo step. False when the
    // chart has no categories to page (the scroll is someone else's).
    bool scrollCategoryWindow(double delta);
    // BI mode on or off, the chart resolved again under it ("Toggle BI Mode").
    void setBIModeEnabled(bool enabled);
    [[nodiscard]] bool isBIModeEnabled() const;
    // The mark the shelves are drawn with; the chart is resolved again
    // ("Change Chart Type", or the given name). The completion is called
    // once: true when a chart was committed in the type (false also when the
    // type is the current one or there is no chart).
    void setChartType(ExplorationChartType type) { changeChartType(type); }
    void changeChartType(ExplorationChartType type, std::optional<QString> actionName = std::nullopt,
        Completion completion = {});

    // One column swapped for another in the shelves, grouping, series,
    // filters and the marks' encodings ("Replace Column"); the chart is
    // resolved again.
    void replaceShelfColumn(const std::string& oldName, const std::string& newName);
    // The columns the chart reads that its source no longer has, as the
    // last load found them.
    [[nodiscard]] const std::set<std::string>& missingSourceColumns() const noexcept { return m_missingColumns; }

    // ---- the Filter shelf: each edit stores the filter on the chart item
    // and draws the chart again under it, one undo step ("Update Filter");
    // an edit whose chart is not committed is put back.
    [[nodiscard]] std::vector<FilterShelfEntry> filterShelfEntries() const;
    // Adds the column (once); none empties the filter.
    void addFilterColumn(const std::optional<std::string>& column);
    void removeFilter(const std::string& column);
    // The filter state on the item changed (the popover's panel wrote it).
    void applyFilterState();
    // The source frame the filter's values are read from.
    [[nodiscard]] std::shared_ptr<DataFrame> filterSourceFrame() const { return sourceFrame(); }

    // The chart reads `frameId` from now on (a lost dataset reconnected):
    // one step on the document's undo stack, the notice hidden, the paused
    // load dropped and the chart loaded again from that frame; undo and redo
    // load it from the frame they put back. The relink stands only with a
    // chart its frame could be read for: a failed load takes it back (no
    // step remains) and editRefused says why. The completion is called once
    // when the relinked chart's load ends: false when the relink was taken
    // back or `frameId` is no frame of the document. The chart's current
    // frame is reloaded the same way, without a step.
    void relinkDataset(const Uuid& frameId, Completion completion = {});

    // Loads the paused request with every point.
    void loadAllPoints();
    // Loads the live chart's data again (a reopened tab, a changed source).
    void reloadLiveChart();

    // ---- element edits (the structure outline, the item menu, the item
    // keys): each one undo step, the page keeping its rows; an id that names
    // nothing the edit acts on changes nothing.
    void setElementVisible(const std::string& id, bool visible);
    // Item ids front first ("Reorder" from the outline).
    void reorderElements(const std::vector<std::string>& frontFirst, const QString& actionName);
    // Step −1 brings the element forward, +1 sends it backward.
    void moveElementInStack(const std::string& id, int step, const QString& actionName);
    void deleteElement(const std::string& id);
    void duplicateElement(const std::string& id);
    void nudgeElement(const std::string& id, double dx, double dy);
    // A text's text, an axis's label, a legend's title.
    void renameElement(const std::string& id, const QString& text);
    // The element on the clipboard as "com.vorntrevani.chartItem".
    void copyElement(const std::string& id);
    // The clipboard's chart item, with a new id, 14 points from where it was
    // copied ("Paste"); its pictures join the document's.
    void pasteElement();
    [[nodiscard]] bool canPasteElement() const;
    // An inspector panel's edit: the item replaces the one with its id in the
    // live chart as one undo step under the name, the page keeping its rows.
    // False (nothing recorded) when no item has the id or nothing changes.
    bool commitItemChange(const chart::ChartItem& item, const QString& actionName);
    // ---- the chart's own settings: the plot area's margins, the background
    // and the theme. Margins that are not finite, negative or that leave no
    // plot area on the chart view are refused: nothing is stored, and a
    // drag's preview gives way to the live chart again.
    // A drag of the plot area's edges on the page: previews are drawn and
    // stored nowhere; the committed margins are one undo step ("Resize Plot
    // Area").
    void resizePlotArea(bool committed, const chart::EdgeInsets& insets);
    // One undo step ("Change Plot Margins"), also for the margins in use;
    // false when refused or without a chart.
    bool setPlotMargins(const chart::EdgeInsets& insets);
    // The default theme's margins again ("Reset Plot Area"); the background stays.
    void resetPlotArea();
    // One undo step under the name; the page gets the background patch, not
    // the whole chart. False without a chart.
    bool setChartBackground(const std::optional<chart::Color>& color, const QString& actionName);
    // The theme the chart was last styled with ("default" until one is
    // applied; undo and redo of a theme put theirs back).
    [[nodiscard]] const std::string& themeId() const noexcept { return m_themeId; }
    // Restyles the chart with a registered theme ("Apply Theme: <name>").
    // A chart with items asks first, unless the user said not to ask again;
    // false only when the user declined.
    bool applyTheme(const std::string& themeId);
    // Whether the chart's styles may be replaced; `dontAskAgain` set by the
    // user's answer. Without one the controller asks with a dialog.
    struct ReplaceStylesAnswer {
        bool replace = false;
        bool dontAskAgain = false;
    };
    void setReplaceStylesQuestion(std::function<ReplaceStylesAnswer()> question) { m_replaceStylesQuestion = std::move(question); }
    [[nodiscard]] Document* document() const;

    // The same with the page update: with a patch the page is sent only the
    // patch (it already shows the value, say from a drag's previews) and the
    // chart is noted as applied without a new mount; without one the chart
    // is pushed, with the animation.
    bool commitItemChange(const chart::ChartItem& item, const std::optional<chart::PropertyPatch>& patch,
        const QString& actionName, std::optional<chart::ChartAnimation> animation = std::nullopt);
    // A preview: the page shows the live chart with the item replaced (the
    // item alone is sent, through the preview queue); nothing is recorded or
    // stored.
    void applyItemLive(const chart::ChartItem& item);
    // The annotation replaces the one with its id in `chart`, committed as
    // one undo step under the name; nothing when the chart has no such id.
    void commitAnnotation(const chart::AnnotationItem& annotation, const chart::Chart& chart, const QString& actionName);

    // ---- direct edits on the chart page. While a gesture runs (`committed`
    // false) the page previews the value and nothing is recorded; the end
    // of the gesture is one undo step. Values from the page that are not
    // finite (or an empty axis range) change nothing.
    void moveElement(const std::string& id, const chart::ItemPosition& position, bool committed);
    void changeCornerRadius(const std::string& id, bool committed, const chart::CornerRadii& radii);
    // The frame in chart-view points.
    void resizeElement(const std::string& id, bool committed, double x, double y, double width, double height);
    void rotateElement(const std::string& id, bool committed, double angle);
    // The inspector's anchor grid: the item keeps its place in the plot as
    // drawn now (the live chart's margins) and is pinned.
    void setItemAnchor(const std::string& id, chart::Anchor anchor);
    void setItemAnchorPosition(const std::string& id, bool pinned);
    // The plot the live chart is drawn in, in the chart view's size.
    [[nodiscard]] PlotFrame livePlotFrame() const;
    // "Adjust Axis Range": the axis's domain fixed to min…max.
    void adjustAxisRange(const std::string& axisId, double min, double max, bool committed);
    // "Resize Legend": the sizes the page reports, each when given.
    void resizeLegend(const std::string& id, std::optional<double> symbolSize, std::optional<double> gradientLength,
        std::optional<double> gradientThickness, bool committed);
    // "Adjust Annotation": one line of an annotation dragged to the value.
    void adjustAnnotation(const std::string& id, const std::string& lineKey, double value, bool committed);
    // A text committed on the page: a text's text, an axis's label, a
    // legend's title.
    void commitElementText(const std::string& id, const QString& text) { renameElement(id, text); }
    void changeAnnotationLabel(const QString& text, const std::string& annotationId);
    // The annotation whose label the page's element id names in the live
    // chart; none for an item's own id or no annotation.
    [[nodiscard]] std::optional<std::string> annotationOfLabel(std::string_view elementId) const;
    void moveAnnotationLabel(const std::string& annotationId, double offsetX, double offsetY);
    void moveDataLabels(const std::string& markId, chart::Anchor anchor, bool inside, double offsetX, double offsetY);
    void moveAxisLabel(const std::string& axisId, double offsetX, double offsetY);
    // Element editing (the Structure scope): the page shows its selection
    // chrome and takes element clicks.
    void setEditingMode(bool editing);
    [[nodiscard]] bool isEditingMode() const noexcept { return m_editingMode; }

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
    // Where every live preview of this chart waits for the page's draw of
    // the one before (the inspector panels' and the gestures' alike).
    [[nodiscard]] ChartPreviewQueue& previews() const noexcept { return *m_previews; }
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
    static chart::ChartAnimation zoomAnimation();

    // ---- adding elements (the toolbar's element group, drops, the T key):
    // each insertion is one undo step; the new item goes to the page on its
    // own (the page keeps its rows) and is selected there.
    //
    // A text (the given one, else "Text"), a legend (what the chart can
    // explain; without that the "No Encoding to Show" alert and nothing
    // added) or an annotation (its default geometry; the position is not
    // used) at the position: the new item's id. An image asks for its file
    // (chooseImage) and answers none. None without a chart.
    std::optional<std::string> insertElement(ExplorationElementKind kind, const chart::ItemPosition& position,
        const std::optional<QString>& text = std::nullopt);
    // The page's finished annotation placement ("Add Annotation"); nothing
    // with too few or unusable values.
    void addAnnotation(chart::AnnotationKind kind, chart::AnnotationAxis axis, const std::vector<double>& values);
    // The toolbar's element buttons: annotations start their placement on
    // the page (ending the text tool), the others are inserted at once (a
    // legend 16 points in from the top right, text and images centred).
    void activateElementTool(ExplorationElementKind kind);
    // A dropped element: an annotation kind starts its placement (true);
    // any other kind does nothing (false).
    bool startAnnotationPlacement(ExplorationElementKind kind);
    // The text tool: while on, a click on the chart types a new text there.
    // It goes on only in editing mode; the toolbar's button toggles it (off
    // also outside editing mode), T switches it on.
    void toggleTextTool();
    bool activateTextTool();
    void deactivateTextTool();
    [[nodiscard]] bool isTextToolActive() const noexcept { return m_textToolActive; }
    // The in-place editor new texts are typed in (the chart view's); not owned.
    void setTextPlacementEditor(charts::InlineTextSession* editor) { m_textPlacementEditor = editor; }
    // A click with the text tool on: the text tool ends and an editor opens
    // at the point (the chart view's coordinates); typed text that is not
    // blank becomes a text item at the position.
    void beginTextPlacement(const chart::ItemPosition& position, QPointF point);
    void commitTextPlacement(const QString& text, const chart::ItemPosition& position);

    // ---- pictures ("Add Image"): the bytes become a document asset when
    // they decode as an image (otherwise "Couldn't Add Image"), the item
    // shows it at its natural size up to 240 points, centred unless placed.
    std::optional<std::string> insertImage(const QByteArray& bytes, const std::optional<QString>& hint,
        const std::optional<chart::ItemPosition>& placement = std::nullopt,
        const std::optional<QString>& name = std::nullopt);
    // A picture already decoded (off the main thread, say) stored and placed
    // as a new image item; none when nothing was added.
    std::optional<std::string> insertImageAsset(const DocumentAsset& asset,
        const std::optional<chart::ItemPosition>& placement = std::nullopt);
    // The clipboard's picture: an image file, else PNG, else TIFF data,
    // decoded off the main thread. False when it holds none of them (or
    // data too large to be a picture); true once one is taken.
    bool pasteImage();
    // Asks for an image file (imageFileRequested); the owner answers with
    // insertImageFile.
    void chooseImage(const std::optional<chart::ItemPosition>& placement = std::nullopt);
    // A chosen or dropped file, read off the main thread (at most
    // maximumImageFileBytes), then inserted; one that cannot be read gets
    // the alert with its name.
    void insertImageFile(const QString& path, const std::optional<chart::ItemPosition>& placement);
    static Alert noEncodingAlert();

    // ---- for the assistant's chart operations
    // `chart` resolved under the item's current shelves, aggregates and
    // filters, its rows loaded and committed (one undo step).
    void resolveChart(const chart::Chart& chart, const QString& actionName, Completion completion);
    // An edited chart committed as it is (one undo step); the page keeps the
    // rows it has. False when the chart could not be stored.
    bool commitChartKeepingRows(const chart::Chart& chart, const QString& actionName);
    [[nodiscard]] ChartViewCore* chartView() const noexcept;
    [[nodiscard]] std::shared_ptr<DataFrame> sourceDataFrame() const { return sourceFrame(); }

    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }
    [[nodiscard]] const std::optional<ExplorationDataNotice>& notice() const noexcept { return m_notice; }

signals:
    void loadingChanged(bool loading);
    void noticeChanged();
    // The shelf layout the tab shows may have changed (a commit, an undo, a
    // put-back edit).
    void shelvesChanged();
    void sourceColumnsChanged();
    // A commit was refused; the message says why (the views show it).
    void editRefused(const QString& message);
    void chartTypeChanged(vorn::ExplorationChartType type);
    // The live chart changed (a commit, an undo or redo).
    void liveChartChanged();
    // The item menu's Rename: the outline should edit the element's title.
    void renameInOutlineRequested(const std::string& id);
    // A chart went to the chart view together with new rows (the page
    // reports them mounted through its data summary).
    void chartDataHandedToView();
    // The interaction state or its orientation changed (the toolbar shows it).
    void interactionControlsChanged();
    // The text tool went on or off (the toolbar's button, the overlay).
    void textToolChanged(bool active);
    // An alert for the user (shown as a sheet of the tab's window).
    void alertRequested(const vorn::Alert& alert);
    // Image insertion asks for a file; insertImageFile answers.
    void imageFileRequested(const std::optional<vorn::chart::ItemPosition>& placement);

private:
    struct PendingDraw {
        uint64_t token = 0;
        ChartData data;
    };

    [[nodiscard]] std::shared_ptr<DataFrame> sourceFrame() const;
    // The chart's dynamic frame when the document has it.
    [[nodiscard]] std::optional<Uuid> boundDynamicFrame() const;
    // Once per controller: an empty layout filled from the live chart.
    void hydrateShelfLayoutIfNeeded();
    void resolve(const chart::Chart& chart, const QString& actionName, Completion completion);
    // Runs decode on the background pool, then inserts its picture here, or
    // shows the "Couldn't Add Image" alert naming name.
    void insertDecodedImage(std::function<std::optional<DocumentAsset>()> decode,
        const std::optional<chart::ItemPosition>& placement, const std::optional<QString>& name);
    void applyResolution(const chart::ResolvedLayout& answer, const chart::Chart& chart, const QString& actionName,
        Completion completion);
    // Loads the chart's rows for the aggregate state; without a source the
    // chart is committed (commitEdit) or drawn (otherwise) without data.
    // `onFailure` hears the engine's text when the rows cannot be read.
    void loadChart(const chart::Chart& chart, const ExplorationAggregateState& aggregate,
        ChartDataRequest::Purpose purpose, const QString& actionName, Completion completion,
        std::function<void(const QString&)> onFailure = {});
    void dataDidLoad(const ChartData& data, const ChartDataRequest& request);
    void chartPushed(const chart::Chart& chart);
    void setNotice(std::optional<ExplorationDataNotice> notice);
    // Follows the source frame's columns; called again when the chart reads
    // another frame.
    void observeSourceFrame();
    // The chart reads another frame (a relink, its undo or redo): the notice
    // and the paused load go and the live chart is loaded from it.
    void sourceFrameDidChange(Completion completion = {}, std::function<void(const QString&)> onFailure = {});
    void setLoading(bool loading);
    void commitElementEdit(const std::optional<ChartElementEdit>& edit);
    // A direct edit: committed as one step, or previewed by its patch alone
    // when it has one, else by a chart copy.
    void commitOrPreview(const std::optional<ItemEdit>& edit, bool committed);
    // Every chart for the chart view goes through these: in data mode with
    // the interactions and the gutter's strip, in editing mode without.
    void showChartAtOnce(const chart::Chart& chart);
    void showChart(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation = std::nullopt);
    void showChart(const chart::Chart& chart, const ChartData& data);
    void placeGutter(const chart::Chart& shown);
    void wireInteractionEvents();
    void interactionStateEdited(const ExplorationInteractionState& state, bool clearReadout);
    void showReadout(const std::optional<ExplorationInteractionReadout::Content>& content);
    [[nodiscard]] ExplorationInteractionReadout::Sources readoutSources() const;

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_exploration;
    QPointer<ChartViewCore> m_chartView;
    ExplorationChartType m_chartType = ExplorationChartType::automatic;
    ExplorationChartCommit* m_commit = nullptr;
    ChartPreviewQueue* m_previews = nullptr;
    ChartDataLoader* m_loader = nullptr;
    ShelfLayoutResolver* m_resolver = nullptr;
    bool m_didHydrate = false;
    bool m_loading = false;
    bool m_plotsAllPoints = false;
    bool m_editingMode = false;
    // The chart being committed reads the rows the page holds already.
    bool m_pushKeepsRows = false;
    // Scrolling short of a whole category step; reset by every pushed chart.
    double m_scrollAccumulator = 0;
    std::optional<ExplorationDataNotice> m_notice;
    std::set<std::string> m_missingColumns;
    // The rows of the chart being committed, drawn when the commit pushes it.
    std::shared_ptr<const ChartData> m_pendingData;
    QObject m_frameConnection;
    std::vector<QMetaObject::Connection> m_frameConnections;
    std::optional<Uuid> m_lastBinding;
    // The dataset frame the controller last loaded from (a change of the
    // item's frame, by undo too, loads the chart again).
    std::optional<Uuid> m_observedDataset;
    // The filter the last committed chart was drawn under.
    std::optional<ExplorationFilterState> m_committedFilter;
    QPointer<ExplorationInteractionGutterView> m_gutter;
    // The animation the next pushed chart is drawn with (a zoom).
    std::optional<chart::ChartAnimation> m_pushAnimation;
    // The theme id and the last applied one become `id`; undo puts `previous` back.
    void setThemeId(const std::string& id, const std::string& previous);
    std::string m_themeId = "default";
    std::function<ReplaceStylesAnswer()> m_replaceStylesQuestion;
    // An insertion's commit sends only its item to the page.
    std::optional<chart::ChartItem> m_pushInsertedItem;
    bool m_textToolActive = false;
    charts::InlineTextSession* m_textPlacementEditor = nullptr;
    // Commits the chart with the new item as one step, the item pushed on
    // its own, then selects it; false when not committed.
    bool commitInsertion(const chart::Chart& chart, const chart::ChartItem& item, const QString& actionName);
    [[nodiscard]] std::optional<std::pair<double, double>> columnStatistics(const std::string& column) const;
    // The patch that shows the chart being committed (the page is not sent
    // the whole chart then).
    std::optional<chart::PropertyPatch> m_pushPatch;
};

} // namespace vorn
