#pragma once
// Carries the chart page's editing events (a moved, resized or rotated item,
// dragged corners, a legend's sizes, an axis's range, committed text, an
// annotation's label and lines, data labels, an axis title) to the tab's
// item edits, and refreshes the inspector when an edit it just
// committed concerns the selected element, so the panel shows the new
// values.
//
// Events count only while the tab shows (`isActive`); others are dropped,
// nothing queued. The selection and its clearing are the page's own wiring;
// new annotations are routed elsewhere. A plot-margin drag refreshes the
// background's panel when that is selected.
//
// Main thread only. The chart view core, the edits and the selection
// must outlive this object (the page owns all four).

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ExplorationItemEdits;
class ExplorationElementSelection;

class ExplorationEditingEventRouter final : public QObject {
    Q_OBJECT

public:
    ExplorationEditingEventRouter(charts::ChartViewCore& chartView, ExplorationItemEdits& edits,
        ExplorationElementSelection& selection, std::function<bool()> isActive, QObject* parent = nullptr);

private:
    // The page's edit events by kind, each connected once.
    void routeItemStyles(charts::ChartViewCore& chartView);
    void routeItemGeometry(charts::ChartViewCore& chartView);
    void routeLabels(charts::ChartViewCore& chartView);
    // The inspector shows the selection again when `concerns` holds for the
    // selected id.
    void refreshIf(const std::function<bool(const std::string& selectedId)>& concerns);
    void refreshIfSelected(const std::string& id);
    void refreshIfItemOrPart(const std::string& id);
    [[nodiscard]] bool active() const { return !m_isActive || m_isActive(); }

    ExplorationItemEdits& m_edits;
    ExplorationElementSelection& m_selection;
    std::function<bool()> m_isActive;
};

} // namespace vorn
