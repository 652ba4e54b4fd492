#pragma once
// What a chart tab's roles need of the tab itself, and only that: a chart
// committed so that the page keeps the rows it holds, a chart committed with
// rows just loaded for it, every chart shown as the tab's mode shows it
// (with its interactions in data mode, without them while the chart's
// elements are edited), that mode, and the theme new marks and bindings are
// styled with. The tab's controller is the one outlet.
//
// Each role is given this outlet together with the other objects it uses
// (the chart commit, the preview queue, the chart view core, the document,
// the sibling roles it calls) through its constructor, so a role depends on
// what it uses and not on the controller that made it.
//
// A QObject so that the roles can be its children (the outlet owns the
// roles it makes) and can hear when rows reach the chart view.
//
// Main thread only.

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Patches/PropertyPatch.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vorn::chart {
struct ChartTheme;
}

namespace vorn {

struct ChartData;
struct ExplorationChartStates;

class ExplorationChartOutlet : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    // How a chart committed with the rows the page holds reaches the page:
    // only a patch (the page shows the value already), only a new item, or
    // the whole chart with an animation.
    struct PushOptions {
        std::optional<chart::PropertyPatch> patch;
        std::optional<chart::ChartItem> insertedItem;
        std::optional<chart::ChartAnimation> animation;
    };

    explicit ExplorationChartOutlet(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // An edited chart committed as it is (one undo step), with the states it
    // was made for (the item's when none); the page keeps the rows it has.
    // False when the chart could not be stored. The shorter forms push the
    // whole chart and use the item's states.
    virtual bool commitChartKeepingRows(const chart::Chart& chart, const QString& actionName, PushOptions push,
        const ExplorationChartStates* states) = 0;
    bool commitChartKeepingRows(const chart::Chart& chart, const QString& actionName, PushOptions push = {})
    {
        return commitChartKeepingRows(chart, actionName, std::move(push), nullptr);
    }
    // A chart committed with the states and the rows just loaded for it (one
    // undo step).
    virtual void commitWithRows(const chart::Chart& chart, const ExplorationChartStates& states,
        const QString& actionName, std::shared_ptr<const ChartData> rows, Completion completion) = 0;

    // Every chart for the chart view goes through these: in data mode with
    // the interactions, in editing mode without. The first keeps the rows
    // the page holds (animated when given); the last hands it new rows.
    virtual void showChart(const chart::Chart& chart, std::optional<chart::ChartAnimation> animation) = 0;
    void showChart(const chart::Chart& chart) { showChart(chart, std::optional<chart::ChartAnimation>()); }
    virtual void showChartAtOnce(const chart::Chart& chart) = 0;
    virtual void showChart(const chart::Chart& chart, const ChartData& data) = 0;

    // Element editing (the Structure scope).
    [[nodiscard]] virtual bool isEditingMode() const noexcept = 0;
    // The theme the chart is styled with (its themeId), for new marks and
    // bindings.
    [[nodiscard]] virtual chart::ChartTheme theme() const = 0;

    // How a zoom's axes move (Zoom, Zoom to Fit).
    static chart::ChartAnimation zoomAnimation()
    {
        return chart::ChartAnimation::milliseconds(400, chart::ChartAnimation::Easing::easeInOut);
    }

signals:
    // A chart went to the chart view together with new rows (the page
    // reports them mounted through its data summary).
    void chartDataHandedToView();
};

} // namespace vorn
