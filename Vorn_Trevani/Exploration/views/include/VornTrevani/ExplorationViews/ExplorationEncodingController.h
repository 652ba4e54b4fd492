#pragma once
// Attaching columns to the encoding channels of the chart's marks (colour,
// size, opacity, shape, label) and taking them off again, for one chart tab.
//
// The chart page says which channels can take a column; this controller
// asks it, offers the channels (at once when only one fits, else through the
// channel choice the views show), has the page resolve the binding — by the
// column's name when the chart's rows carry it, else with its values, read
// on a worker from the filtered source — and commits the chart with the
// binding in its mark as one undo step ("Encode Column"). Removing an
// attribute puts the theme's constant back ("Remove Attribute").
//
// A category coloured on bars, lines or areas whose marks each stand for
// several of its values (a second category, or any column the aggregated
// rows do not group by) becomes the chart's series instead: the marks split
// into stacked or grouped bars, one line or area per value, each in its
// colour with the series legend ("Change Series").
//
// Refusals without a message (no mark, no channel that fits, a column the
// aggregated rows lack) beep. Every completion is called once.
//
// Main thread only. The document, the chart item, the chart view core and
// the tab's outlet (its controller), chart commit, loading and shelf editor
// must outlive this object.

#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <ChartSpec/Messages/EncodingMessages.h>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class DataChart;
class DataFrame;
class Document;
class ExplorationChartCommit;
class ExplorationChartLoading;
class ExplorationChartOutlet;
class ExplorationShelfEditor;

// A choice among several channels for one column on one mark, shown next to
// `anchor` (its rectangle in the anchor's coordinates).
struct EncodingChannelChoice {
    std::string column;
    chart::EncodingDropTarget mark;
    std::vector<EncodingChannelOption> options;
    QPointer<QWidget> anchor;
    QRect anchorRect;
};

class ExplorationEncodingController final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    // The outlet gives the theme bindings are styled with; the source's
    // columns come from `loading`; a category split into series goes
    // through `shelves`.
    ExplorationEncodingController(Document& document, std::shared_ptr<DataChart> exploration,
        charts::ChartViewCore& chartView, ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
        ExplorationChartLoading& loading, ExplorationShelfEditor& shelves, QObject* parent = nullptr);
    ~ExplorationEncodingController() override;

    // The encodings of the live chart's marks, for the attribute pills.
    [[nodiscard]] std::vector<ExplorationEncodingAttribute> encodingAttributes() const;

    // The column on that channel of the chart's first mark (the Columns
    // side's "Attach to Attribute").
    void attachColumn(const std::string& column, chart::EncodingChannel channel);
    // A column dropped on the Attributes zone: the channels that fit are
    // offered next to `anchor`.
    void offerEncodingChannels(const std::string& column, QWidget* anchor);
    // The pointer over the plot during a column drag (overlay coordinates):
    // the page is asked for the mark there.
    void hoverPlot(QPointF point);
    // The drag left the plot: the mark target is forgotten.
    void leavePlot();
    // A column dropped on the plot; false when no mark was under it.
    bool dropColumnOnChart(const std::string& column, QPointF point, QWidget* overlay);
    void storeEncodingDropTarget(const std::optional<chart::EncodingDropTarget>& target);
    [[nodiscard]] const std::optional<chart::EncodingDropTarget>& activeEncodingDropTarget() const noexcept
    {
        return m_activeTarget;
    }
    // The column on that channel of the mark, under the caller's action name
    // (the assistant's chart tool); the completion says whether it was
    // committed.
    void encodeColumn(const std::string& column, chart::EncodingChannel channel, const std::string& markId,
        const QString& actionName, Completion completion);
    // The user's pick in a channel choice.
    void chooseChannel(const EncodingChannelChoice& choice, const chart::EncodingPlan& plan);
    // The channel choice closed (picked or not).
    void channelChoiceClosed();
    // The channel of that mark back to the theme's constant, one undo step.
    void removeEncoding(const std::string& markId, chart::EncodingChannel channel, const QString& actionName);

    // Whether the chart's first mark takes the column as an encoding, as the
    // page last answered (none until it has): asked when a drag begins.
    void prefetchAttributeAcceptance(const std::string& column);
    [[nodiscard]] std::optional<bool> attributeAcceptance(const std::string& column) const;
    // The source changed: cached answers and column reads are dropped.
    void resetChartDataCaches();

signals:
    // Several channels fit: the views show the choice and report back with
    // chooseChannel and channelChoiceClosed.
    void channelChoiceRequested(const vorn::EncodingChannelChoice& choice);

private:
    [[nodiscard]] std::shared_ptr<DataFrame> sourceFrame() const;
    [[nodiscard]] std::optional<EncodingQuestion> question(const std::string& column, const std::string& markId) const;
    [[nodiscard]] bool chartDataHoldsColumn(const std::string& column) const;
    void present(const chart::EncodingCapabilities& capabilities, const std::string& column,
        const chart::EncodingDropTarget& mark, QWidget* anchor, QRect anchorRect);
    void applyPlan(const chart::EncodingPlan& plan, const std::string& column, const chart::EncodingDropTarget& mark,
        const QString& actionName, Completion completion);
    void resolveBinding(const chart::EncodingBindingQuery& query, const std::string& column,
        const std::string& markId, const QString& actionName, Completion completion);
    void commitBinding(const std::optional<chart::ResolvedEncodingBinding>& binding, const std::string& markId,
        const QString& actionName, Completion completion);
    void clearDropTarget();
    void beep() const;
    [[nodiscard]] bool colourSplitsIntoSeries(const std::string& column, const std::string& markId) const;
    void splitIntoSeries(const std::string& column, Completion completion);

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_exploration;
    QPointer<charts::ChartViewCore> m_chartView;
    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    ExplorationChartLoading& m_loading;
    ExplorationShelfEditor& m_shelves;
    std::optional<chart::EncodingDropTarget> m_activeTarget;
    // Raised by every hover: an older page answer is not stored.
    uint64_t m_hoverToken = 0;
    // Raised by every column read: only the newest one's values are used.
    uint64_t m_readToken = 0;
    std::shared_ptr<std::atomic<bool>> m_readCancelled;
    std::map<std::string, bool> m_acceptance;
    std::set<std::string> m_acceptanceInFlight;
    uint64_t m_acceptanceGeneration = 0;
};

} // namespace vorn
