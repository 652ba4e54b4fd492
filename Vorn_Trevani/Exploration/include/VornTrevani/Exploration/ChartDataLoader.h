#pragma once
// Fetches an exploration chart's rows for one chart view, one load at a
// time: a newer request supersedes the one in flight (its outcome is
// dropped, its edit told false), a raw frame above the point limit is
// parked as the paused request until the user asks for all points, and
// every edit completion runs exactly once — also when its load is
// superseded or cancelled, its paused request replaced or discarded, or
// the loader destroyed.
//
// Main thread: load, cancel, the paused request and every signal. The
// engine work runs on the given thread pool over a frame snapshot.

#include "VornTrevani/Exploration/ChartDataLoad.h"
#include "VornTrevani/Exploration/ExplorationChartStates.h"

#include <ChartSpec/Chart/Chart.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QThreadPool;

namespace vorn {

// The one handler of an edit, shared by every copy of its request; the
// first to resolve the edit takes it, so it runs at most once.
class ChartEditCompletion {
public:
    explicit ChartEditCompletion(std::function<void(bool)> handler)
        : m_handler(std::move(handler))
    {
    }
    void resolve(bool applied)
    {
        if (auto handler = std::exchange(m_handler, nullptr))
            handler(applied);
    }
    [[nodiscard]] bool isPending() const noexcept { return static_cast<bool>(m_handler); }

private:
    std::function<void(bool)> m_handler;
};

struct ChartDataRequest {
    enum class Purpose { commitEdit, fillTable, rehydrate };

    chart::Chart chart;
    ChartDataLoadInput input;
    // The copy of the dataset's pipeline the input's frame was taken from,
    // when the request was built from one.
    FlowDataFramePtr flow;
    Purpose purpose = Purpose::fillTable;
    // The states the rows are read and the chart resolved for; a commitEdit
    // commits them with its chart.
    ExplorationChartStates states;
    // commitEdit only.
    std::string actionName;
    std::shared_ptr<ChartEditCompletion> completion;
    // Told the engine's text (empty when none) when the rows could not be
    // read, before the completion hears false; the loader does not call it.
    std::function<void(const QString& engineText)> onFailure;

    // Tells a commit edit's completion `applied` (once).
    void resolve(bool applied) const
    {
        if (completion)
            completion->resolve(applied);
    }
};

class ChartDataLoader final : public QObject {
    Q_OBJECT

public:
    // `pool` runs the engine work (the global pool when null).
    explicit ChartDataLoader(QThreadPool* pool = nullptr, QObject* parent = nullptr);
    // The load in flight and the paused request are told false.
    ~ChartDataLoader() override;

    void load(ChartDataRequest request);
    // Stops the load in flight without a result and drops what the engine
    // holds cached for its frame; the paused request stays.
    void cancel();
    [[nodiscard]] bool isLoading() const noexcept { return m_active.has_value(); }
    // The load in flight is an edit's (a reload must not supersede it).
    [[nodiscard]] bool isLoadingEdit() const noexcept
    {
        return m_active && m_active->request.purpose == ChartDataRequest::Purpose::commitEdit;
    }

    [[nodiscard]] const std::optional<ChartDataRequest>& pausedRequest() const noexcept { return m_paused; }
    // The paused request, taken out (to be loaded again with all points).
    [[nodiscard]] std::optional<ChartDataRequest> takePausedRequest();
    // Drops the paused request, its edit not applied.
    void discardPausedRequest();

signals:
    void willLoad();
    void didLoad(const vorn::ChartData& data, const vorn::ChartDataRequest& request);
    // The request is already the paused request.
    void didPause(qint64 rowCount, const vorn::ChartDataRequest& request);
    // `engineText`: the engine's message for the user, empty when none.
    void didFail(const vorn::ChartDataRequest& request, const QString& engineText);
    // After every didLoad, didPause or didFail, and after a cancel.
    void didFinish();

private:
    struct Active {
        uint64_t token = 0;
        ChartDataRequest request;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void handleOutcome(uint64_t token, ChartDataOutcome outcome);
    void stopActive();
    void replacePaused(std::optional<ChartDataRequest> request);

    QThreadPool* m_pool;
    uint64_t m_token = 0;
    std::optional<Active> m_active;
    std::optional<ChartDataRequest> m_paused;
};

} // namespace vorn
