/*
 * Connects the chart view's editing signals to ExplorationItemEdits, one lambda per signal, all
 * set up once by the constructor. Each handler first asks active() and drops the signal when the
 * answer is no, then converts the Qt strings and passes the change on. Signals with a committed
 * flag arrive both during a drag and at its end: most handlers forward the steps in between, while
 * moved labels wait for the end. After a finished edit the inspector is refreshed if the current
 * selection is what changed, which the refreshIf helpers decide.
 */
#include "VornTrevani/ExplorationViews/ExplorationEditingEventRouter.h"

#include "VornTrevani/Exploration/ChartGeometryEdits.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"

#include "VornCharts/ChartViewCore.h"

namespace vorn {

using charts::ChartViewCore;

// The activity test is a callback rather than a flag, so its answer can change while the
// connections stay in place. The three route methods need the members set, which the initialiser
// list has done by then.
ExplorationEditingEventRouter::ExplorationEditingEventRouter(ChartViewCore& chartView,
    ExplorationItemEdits& edits, ExplorationElementSelection& selection, std::function<bool()> isActive,
    QObject* parent)
    : QObject(parent)
    , m_edits(edits)
    , m_selection(selection)
    , m_isActive(std::move(isActive))
{
    routeItemStyles(chartView);
    routeItemGeometry(chartView);
    routeLabels(chartView);
}

// Corners, legend metrics, an axis's range and a text typed in place.
void ExplorationEditingEventRouter::routeItemStyles(ChartViewCore& chartView)
{
    // Passing this as the context object makes Qt drop the connection when the router is
    // destroyed. That is what allows the lambdas here and below to capture this bare.
    connect(&chartView, &ChartViewCore::didChangeCornerRadius, this,
        [this](const QString& itemId, double topLeft, double topRight, double bottomRight, double bottomLeft,
            bool committed) {
            if (!active())
                return;
            const std::string id = itemId.toStdString();
            // Steps before the end are forwarded too, with the flag, so that the receiver can tell
            // a drag in progress from its result. The radii run clockwise from the top left, the
            // order in which the signal delivers them.
            m_edits.changeCornerRadius(id, committed,
                chart::CornerRadii::unclamped(topLeft, topRight, bottomRight, bottomLeft));
            // Waiting for the end keeps the inspector from being rebuilt at every step of the
            // drag.
            if (committed)
                refreshIfItemOrPart(id);
        });
    connect(&chartView, &ChartViewCore::didChangeLegendMetric, this,
        [this](const QString& itemId, std::optional<double> symbolSize, std::optional<double> gradientLength,
            std::optional<double> gradientThickness, bool committed) {
            if (!active())
                return;
            const std::string id = itemId.toStdString();
            // A metric the drag did not touch can arrive as an empty optional and is handed on
            // empty, not replaced with a number.
            m_edits.resizeLegend(id, symbolSize, gradientLength, gradientThickness, committed);
            if (committed)
                refreshIfItemOrPart(id);
        });
    connect(&chartView, &ChartViewCore::didChangeAxisDomain, this,
        [this](const QString& axisId, double min, double max, bool committed) {
            if (!active())
                return;
            const std::string id = axisId.toStdString();
            m_edits.adjustAxisRange(id, min, max, committed);
            if (committed)
                refreshIfSelected(id);
        });
    connect(&chartView, &ChartViewCore::didCommitText, this, [this](const QString& text, const QString& itemId) {
        if (!active())
            return;
        const std::string id = itemId.toStdString();
        // The id may belong to the label of an annotation. The text then goes to the annotation
        // that owns the label, otherwise to the element with that id.
        if (const auto annotation = m_edits.annotationOfLabel(id))
            m_edits.changeAnnotationLabel(text, *annotation);
        else
            m_edits.commitElementText(id, text);
        // This signal has no committed flag: it reports text that is already final, so the refresh
        // depends on the selection alone.
        refreshIfSelected(id);
    });
}

// An element moved, resized or rotated, and the plot area's margins.
void ExplorationEditingEventRouter::routeItemGeometry(ChartViewCore& chartView)
{
    connect(&chartView, &ChartViewCore::didMoveItem, this,
        [this](const QString& itemId, const chart::ItemPosition& position, bool committed) {
            if (!active())
                return;
            const std::string id = itemId.toStdString();
            m_edits.moveElement(id, position, committed);
            if (committed)
                refreshIfSelected(id);
        });
    connect(&chartView, &ChartViewCore::didResizeItem, this,
        [this](const QString& itemId, const QRectF& frame, bool committed) {
            if (!active())
                return;
            const std::string id = itemId.toStdString();
            // The frame is taken apart into x, y, width and height: QRectF(10, 20, 200, 80) is
            // passed as 10, 20, 200, 80, not as two corners.
            m_edits.resizeElement(id, committed, frame.x(), frame.y(), frame.width(), frame.height());
            if (committed)
                refreshIfSelected(id);
        });
    connect(&chartView, &ChartViewCore::didRotateItem, this,
        [this](const QString& itemId, double degrees, bool committed) {
            if (!active())
                return;
            const std::string id = itemId.toStdString();
            m_edits.rotateElement(id, committed, degrees);
            if (committed)
                refreshIfSelected(id);
        });
    connect(&chartView, &ChartViewCore::didChangePlotMargin, this,
        [this](const chart::EdgeInsets& margin, bool committed) {
            if (!active())
                return;
            // There is no item id here because the margins belong to the chart as a whole.
            m_edits.resizePlotArea(committed, margin);
            // With no id to compare, the background stands for the plot area: its inspector is
            // refreshed when the selection has that type or that id. The test of current comes
            // before the dereferences, since nothing may be selected.
            const auto& current = m_selection.current();
            if (committed && current && (current->type == "background" || current->id == "__background__"))
                m_selection.refreshInspector(current->id, current->type);
        });
}

// Labels of annotations, axes and marks moved, and annotation lines dragged.
void ExplorationEditingEventRouter::routeLabels(ChartViewCore& chartView)
{
    // Drags of labels are shown by the page alone until they end.
    connect(&chartView, &ChartViewCore::didMoveAnnotationLabel, this,
        [this](const QString& labelId, double offsetX, double offsetY, bool committed) {
            if (!active() || !committed)
                return;
            // A label id that leads to no annotation is ignored.
            if (const auto annotation = m_edits.annotationOfLabel(labelId.toStdString()))
                m_edits.moveAnnotationLabel(*annotation, offsetX, offsetY);
        });
    connect(&chartView, &ChartViewCore::didMoveAxisLabel, this,
        [this](const QString& axisId, double offsetX, double offsetY, bool committed) {
            if (active() && committed)
                m_edits.moveAxisLabel(axisId.toStdString(), offsetX, offsetY);
        });
    connect(&chartView, &ChartViewCore::didChangeAnnotationLine, this,
        [this](const QString& annotationId, const QString& lineKey, double value, bool committed) {
            if (!active())
                return;
            const std::string id = annotationId.toStdString();
            // Unlike the labels, a dragged line is forwarded at each step. The key tells which of
            // the annotation's values changed, so one signal serves them all.
            m_edits.adjustAnnotation(id, lineKey.toStdString(), value, committed);
            // Plain equality of ids would be too narrow here, so the selection class decides what
            // concerns the annotation. Capturing id by reference is fine because refreshIf calls
            // the function before it returns.
            if (committed)
                refreshIf([&id](const std::string& selected) {
                    return ExplorationElementSelection::selectionConcernsAnnotation(selected, id);
                });
        });
    connect(&chartView, &ChartViewCore::didChangeMarkLabelPlacement, this,
        [this](const QString& itemId, chart::Anchor anchor, bool inside, double offsetX, double offsetY,
            bool committed) {
            if (active() && committed)
                m_edits.moveDataLabels(itemId.toStdString(), anchor, inside, offsetX, offsetY);
        });
}

// Calls the test at once and does not keep it, so callers may capture locals by reference. Without
// a selection the test is not called and nothing is refreshed.
void ExplorationEditingEventRouter::refreshIf(const std::function<bool(const std::string&)>& concerns)
{
    const auto& current = m_selection.current();
    if (current && concerns(current->id))
        m_selection.refreshInspector(current->id, current->type);
}

// Exact match: with "text-1" selected, an edit of "text-1" refreshes and an edit of "text-12" does
// not.
void ExplorationEditingEventRouter::refreshIfSelected(const std::string& id)
{
    refreshIf([&id](const std::string& selected) { return selected == id; });
}

// Wider than refreshIfSelected, for edits whose values also show while a part of the item is
// selected.
void ExplorationEditingEventRouter::refreshIfItemOrPart(const std::string& id)
{
    refreshIf([&id](const std::string& selected) { return selectionIsItemOrPart(selected, id); });
}

} // namespace vorn
