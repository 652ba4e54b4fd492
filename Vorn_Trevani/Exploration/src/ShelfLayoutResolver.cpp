#include "VornTrevani/Exploration/ShelfLayoutResolver.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ChartDataLoader.h"

#include <QMetaObject>
#include <QPointer>

namespace vorn {

ShelfLayoutResolver::ShelfLayoutResolver(DataChart& exploration, Facts facts, AskPage askPage, Apply apply,
    QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_exploration(exploration)
    , m_facts(std::move(facts))
    , m_askPage(std::move(askPage))
    , m_apply(std::move(apply))
    , m_collector(pool)
{
}

ShelfLayoutResolver::~ShelfLayoutResolver()
{
    for (const auto& completion : std::exchange(m_pending, {}))
        completion->resolve(false);
}

void ShelfLayoutResolver::invalidate()
{
    m_requests.invalidate();
    for (const auto& completion : std::exchange(m_pending, {}))
        completion->resolve(false);
}

void ShelfLayoutResolver::resolveChart(const chart::Chart& chart, const QString& actionName, const Completion& completion)
{
    auto shared = std::make_shared<ChartEditCompletion>(completion ? completion : [](bool) { });
    m_pending.insert(shared);
    const ShelfLayout layout = m_exploration.shelfLayout();
    ShelfSourceFacts facts = m_facts();
    ShelfStatisticsMap statistics
        = collectShelfColumnStatistics(shelfStatisticsColumns(layout), facts.typeOf, facts.distinctCountOf);
    const bool missing = facts.sourceColumnsMissing;
    m_collector.collect(std::move(statistics), std::move(facts.rowCount),
        [this, layout, missing, chart, actionName, shared](std::optional<CollectedShelfStatistics> collected) {
            if (!collected) {
                // A newer edit's facts are being gathered: this one never applies.
                m_pending.erase(shared);
                shared->resolve(false);
                return;
            }
            ask(buildResolveShelvesQuery(collected->rowCount, collected->statistics, layout, missing), chart,
                actionName, shared);
        });
}

void ShelfLayoutResolver::ask(const chart::ResolveShelvesQuery& query, const chart::Chart& chart,
    const QString& actionName, std::shared_ptr<ChartEditCompletion> completion)
{
    const ShelfResolutionRequests::Ticket ticket = m_requests.begin();
    QPointer<ShelfLayoutResolver> self(this);
    m_askPage(query, [self, ticket, chart, actionName, completion](std::optional<chart::ResolvedLayout> answer) {
        if (!self)
            return; // the destructor told the completion false
        QMetaObject::invokeMethod(
            self.data(),
            [self, ticket, answer = std::move(answer), chart, actionName, completion]() mutable {
                if (self)
                    self->answered(ticket, std::move(answer), chart, actionName, completion);
            },
            Qt::QueuedConnection);
    });
}

void ShelfLayoutResolver::answered(uint64_t ticket, std::optional<chart::ResolvedLayout> answer,
    const chart::Chart& chart, const QString& actionName, const std::shared_ptr<ChartEditCompletion>& completion)
{
    m_pending.erase(completion);
    if (!completion->isPending())
        return;
    if (!m_requests.isNewest(ticket)) {
        completion->resolve(false);
        return;
    }
    m_apply(answer ? *answer : fallbackResolvedLayout(), chart, actionName,
        [completion](bool committed) { completion->resolve(committed); });
}

} // namespace vorn
