#pragma once
// One chart tab over 100,000 generated rows in a real chart page (offscreen
// Qt WebEngine), beside its inspector, for the benchmarks of the chart
// inspector's panels: the page's reports are emitted as the page emits
// them, the panels are driven through their own controls, and every step is
// timed until the page reported its draw. Shared by the mark panels' and
// the element panels' benchmarks.
//
// Main thread only; the application object must outlive the scene.

#include "DocumentScene.h"
#include "Paired.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"

#include "VornCharts/Views/ChartView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace vorn {
class DataChart;
}

namespace vornbench {

// The rows every panel benchmark charts: id, category (200 values c000 to
// c199), price; written with DuckDB on first use into bench-data.
constexpr int64_t panelRows = 100'000;
constexpr int panelCategories = 200;
[[nodiscard]] std::string panelDataPath();

// A PNG of noise (so it stays about as large as its pixels) of about
// `megabytes`, written once into bench-data; its path.
[[nodiscard]] std::string noisePicturePath(int megabytes);

// The chart tab, 1280 × 800, and its inspector (300 × 800, as the pane
// shows it). The document keeps pictures and offers them to the chart page,
// as the application's does.
class ChartPanelScene {
public:
    ChartPanelScene();
    ~ChartPanelScene();

    [[nodiscard]] vorn::ExplorationContentController& controller() const { return *m_page->controller(); }
    [[nodiscard]] vorn::ExplorationPage& page() const { return *m_page; }
    [[nodiscard]] vorn::charts::ChartViewCore& core() const { return m_page->chartView()->core(); }
    [[nodiscard]] vorn::ExplorationInspectorView* inspector() const { return m_page->inspectorView(); }
    [[nodiscard]] const DocumentScene& scene() const { return m_scene; }
    [[nodiscard]] int renders() const { return m_renders; }
    [[nodiscard]] const vorn::chart::Chart& live() const;
    // The id of the chart's first mark, axis, legend (throws when none).
    [[nodiscard]] std::string markId() const;
    [[nodiscard]] std::string firstItemId(vorn::chart::ChartItemKind kind) const;

    [[nodiscard]] bool settled() const;
    // Runs the loop until nothing is computed or sent and the page drew
    // after `before` renders.
    void waitForDraw(int before, const char* what) const;
    void waitUntilSettled() const;
    // How long after the last wait began a chart was first seen on its way
    // to the page (polled every millisecond; none when none was seen).
    [[nodiscard]] std::optional<double> sentAfterMs() const { return m_sentAfterMs; }
    // How long the last step's own call took (the keystrokes and what they
    // ran at once), before its wait for the draw.
    [[nodiscard]] double lastStepCallMs() const { return m_stepMs; }

    // The page's report of a click on the element (after a cleared
    // selection) until `shown` holds and the inspector painted (ms).
    double select(const std::string& id, const std::string& type, const std::function<bool()>& shown);
    double clickMark();

    // The live chart sent again (its rows kept) until the page drew it (ms).
    double redraw();
    // Typed into the field (replacing its text), then until the page drew (ms).
    double typeStep(QLineEdit* field, const QString& text, bool commit);
    // `step` (a control's report, say) run, then until the page drew (ms).
    double stepUntilDrawn(const std::function<void()>& step);
    double patchStraight(const vorn::chart::PropertyPatch& patch);
    double remountStraight(const vorn::chart::Chart& chart);

private:
    DocumentScene m_scene;
    std::shared_ptr<vorn::DataChart> m_exploration;
    std::unique_ptr<vorn::ExplorationPage> m_page;
    int m_renders = 0;
    mutable std::optional<double> m_sentAfterMs;
    double m_stepMs = 0;
};

// What a user's picture import did to the main thread: its longest stall
// from `start` until `done` held and the page drew, and how long that took.
struct PictureImport {
    double longestStallMs = 0;
    double untilDrawnMs = 0;
};
[[nodiscard]] PictureImport importPicture(ChartPanelScene& scene, const std::function<void()>& start,
    const std::function<bool()>& done);

// "name: median … ms (lowest …, highest …, n runs)goal".
void printTimes(const char* what, std::vector<double> times, const char* goal);
// Per-pair ratios ours[i] / theirs[i]: median, lowest, highest.
void printRatios(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs, double goal);

} // namespace vornbench
