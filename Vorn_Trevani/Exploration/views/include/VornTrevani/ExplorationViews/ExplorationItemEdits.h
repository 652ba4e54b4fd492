#pragma once
// The edits of a chart tab that change the chart's items as they are, with
// no resolution and no new rows (the page keeps the rows it has): the
// structure outline's and the item menu's element edits, the clipboard, the
// inspector panels' item changes, the direct edits the chart page reports
// (moves, resizes, rotations, corners, a legend's sizes, an axis range, an
// annotation's lines and label, data labels, an axis title), and the
// chart's own settings (plot margins, background, theme). Each committed
// edit is one undo step; an id that names nothing the edit acts on, or a
// value from the page that is not finite, changes nothing.
//
// While a gesture runs (`committed` false) the page previews the value and
// nothing is recorded; the end of the gesture is one undo step.
//
// Main thread only. Made and owned by the tab's controller (its outlet),
// beside the roles it is given, none of which it touches as it goes; the
// document and the chart view core are held weakly.

#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartGeometryEdits.h"

#include "ChartSpec/Patches/PropertyPatch.h"

#include <ChartSpec/Chart/Chart.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ChartPreviewQueue;
class Document;
class ExplorationChartCommit;
class ExplorationChartOutlet;
class ExplorationElementInsertion;

class ExplorationItemEdits final : public QObject {
    Q_OBJECT

public:
    // A picture on the clipboard is pasted by `insertion`.
    ExplorationItemEdits(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit, ChartPreviewQueue& previews,
        ExplorationElementInsertion& insertion, Document& document, charts::ChartViewCore& chartView);

    // ---- element edits (the structure outline, the item menu, the item
    // keys): each one undo step, the page keeping its rows.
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
    // The item menu's Rename: the outline edits the element's title.
    void beginRenamingInOutline(const std::string& id) { emit renameInOutlineRequested(id); }
    // The element on the clipboard as "com.vorntrevani.chartItem".
    void copyElement(const std::string& id);
    // The clipboard's chart item, with a new id, 14 points from where it was
    // copied ("Paste"); its pictures join the document's. Without a chart
    // item the clipboard's picture is added (ExplorationElementInsertion).
    void pasteElement();
    [[nodiscard]] bool canPasteElement() const;

    // An inspector panel's edit: the item replaces the one with its id in the
    // live chart as one undo step under the name, the page keeping its rows.
    // False (nothing recorded) when no item has the id or nothing changes.
    bool commitItemChange(const chart::ChartItem& item, const QString& actionName);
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

    // ---- direct edits on the chart page.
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
    // The theme the chart is styled with, saved with the chart ("default"
    // until one is applied; undo and redo of a theme put theirs back).
    [[nodiscard]] const std::string& themeId() const;
    // Restyles the chart with a registered theme ("Apply Theme: <name>");
    // the theme is remembered as the one new charts start with. A chart with
    // items asks first, unless the user said not to ask again; false only
    // when the user declined.
    bool applyTheme(const std::string& themeId);
    // Whether the chart's styles may be replaced; `dontAskAgain` set by the
    // user's answer. Without one the controller asks with a dialog.
    struct ReplaceStylesAnswer {
        bool replace = false;
        bool dontAskAgain = false;
    };
    void setReplaceStylesQuestion(std::function<ReplaceStylesAnswer()> question) { m_replaceStylesQuestion = std::move(question); }

signals:
    // The item menu's Rename: the outline should edit the element's title.
    void renameInOutlineRequested(const std::string& id);
    // A theme applied to a chart with no items to restyle: the theme id
    // changed and nothing was committed (no push tells the chart's views).
    void themeChangedWithoutCommit();

private:
    void commitElementEdit(const std::optional<ChartElementEdit>& edit);
    // A direct edit: committed as one step, or previewed by its patch alone
    // when it has one, else by a chart copy.
    void commitOrPreview(const std::optional<ItemEdit>& edit, bool committed);
    // The theme id becomes `id`; undo puts `previous` back.
    void setThemeId(const std::string& id, const std::string& previous);

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    ChartPreviewQueue& m_previews;
    ExplorationElementInsertion& m_insertion;
    QPointer<Document> m_document;
    QPointer<charts::ChartViewCore> m_chartView;
    std::function<ReplaceStylesAnswer()> m_replaceStylesQuestion;
};

} // namespace vorn
