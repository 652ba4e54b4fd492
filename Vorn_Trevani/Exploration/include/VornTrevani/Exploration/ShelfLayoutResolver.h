#pragma once
// The first half of every shelf edit: what the edit's shelf layout means,
// asked of the chart page's shelf resolver. Gathers the facts of the
// bound columns (the row count off the main thread), sends the query and
// hands the answer (or, when the page gives none, the layout unaggregated)
// to the second half, which applies and commits it.
//
// Only the newest resolution applies: an answer that arrives after a newer
// resolution began is dropped and its edit told false, so a slow early
// answer never overwrites a later layout. Every completion runs once: by
// the second half, with false when dropped, or with false for the pending
// ones when the resolver goes. The edit's states travel with it to the
// second half; the chart item is never read or written here.
//
// Main thread: resolveChart and every callback; the page's answer may come
// on any thread and is brought back to the main thread here.

#include "VornTrevani/Exploration/ExplorationChartStates.h"
#include "VornTrevani/Exploration/ShelfStatisticsCollector.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Messages/ShelfMessages.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vorn {

class ChartEditCompletion;

// What the resolver needs to know of the exploration's source.
struct ShelfSourceFacts {
    std::function<std::optional<CastableType>(const std::string&)> typeOf;
    std::function<std::optional<int64_t>(const std::string&)> distinctCountOf;
    ShelfRowCountSource rowCount;
    // Columns the chart uses that the source no longer has: BI mode is off
    // for the query (the layout keeps it).
    bool sourceColumnsMissing = false;
};

class ShelfLayoutResolver final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;
    using Answer = std::function<void(std::optional<chart::ResolvedLayout>)>;
    // The chart view's resolveShelves: calls back once, on any thread.
    using AskPage = std::function<void(const chart::ResolveShelvesQuery& query, Answer answer)>;
    // The second half (apply and commit); must call the completion once.
    using Apply = std::function<void(const chart::ResolvedLayout& answer, const chart::Chart& chart,
        const ExplorationChartStates& states, const QString& actionName, Completion completion)>;
    using Facts = std::function<ShelfSourceFacts()>;

    ShelfLayoutResolver(Facts facts, AskPage askPage, Apply apply,
        QThreadPool* pool = nullptr, QObject* parent = nullptr);
    ~ShelfLayoutResolver() override;

    // `chart` is the chart to rebuild (normally the live chart) under the
    // edit's `states`, both captured now.
    void resolveChart(const chart::Chart& chart, const ExplorationChartStates& states, const QString& actionName,
        const Completion& completion);
    // Every resolution in flight is dropped (a closed tab, a reload).
    void invalidate();

private:
    // What one resolution carries from the question to the answer.
    struct Edit {
        chart::Chart chart;
        ExplorationChartStates states;
        QString actionName;
        std::shared_ptr<ChartEditCompletion> completion;
    };
    void ask(const chart::ResolveShelvesQuery& query, Edit edit);
    void answered(uint64_t ticket, std::optional<chart::ResolvedLayout> answer, const Edit& edit);

    Facts m_facts;
    AskPage m_askPage;
    Apply m_apply;
    ShelfResolutionRequests m_requests;
    // Told false when the resolver goes.
    std::set<std::shared_ptr<ChartEditCompletion>> m_pending;
    // Last: destroyed first, its pending answer still finds m_pending.
    ShelfStatisticsCollector m_collector;
};

} // namespace vorn
