/*
 * Takes a shelf edit through two asynchronous steps: gathering column statistics, then asking the
 * page for a layout. The answer goes to the apply callback with the chart and states captured when
 * the edit began. Completions wait in m_pending, so that invalidate and the destructor can answer
 * false for edits still under way. An edit overtaken by a newer one is also answered false.
 */
#include "VornTrevani/Exploration/ShelfLayoutResolver.h"

#include "VornTrevani/Exploration/ChartDataLoader.h"

#include <QMetaObject>
#include <QPointer>

namespace vorn {

ShelfLayoutResolver::ShelfLayoutResolver(Facts facts, AskPage askPage, Apply apply, QThreadPool* pool, QObject* parent)
    : QObject(parent)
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
    // The set is emptied before the completions run, so one that starts another edit does not
    // change the set being walked. An edit still gathering statistics goes on to ask, but answered
    // drops it.
    for (const auto& completion : std::exchange(m_pending, {}))
        completion->resolve(false);
}

void ShelfLayoutResolver::resolveChart(const chart::Chart& chart, const ExplorationChartStates& states,
    const QString& actionName, const Completion& completion)
{
    // Later steps call the completion without checking it, so an empty one is replaced by a
    // function that does nothing.
    auto shared = std::make_shared<ChartEditCompletion>(completion ? completion : [](bool) { });
    m_pending.insert(shared);
    ShelfSourceFacts facts = m_facts();
    ShelfStatisticsMap statistics
        = collectShelfColumnStatistics(shelfStatisticsColumns(states.shelfLayout), facts.typeOf, facts.distinctCountOf);
    const bool missing = facts.sourceColumnsMissing;
    m_collector.collect(std::move(statistics), std::move(facts.rowCount),
        [this, missing, edit = Edit {chart, states, actionName, shared}](
            std::optional<CollectedShelfStatistics> collected) {
            if (!collected) {
                // A newer edit's facts are being gathered: this one never applies.
                m_pending.erase(edit.completion);
                edit.completion->resolve(false);
                return;
            }
            ask(buildResolveShelvesQuery(collected->rowCount, collected->statistics, edit.states.shelfLayout, missing),
                edit);
        });
}

void ShelfLayoutResolver::ask(const chart::ResolveShelvesQuery& query, Edit edit)
{
    // Taken when the page is asked, so the latest question decides which answer is the newest.
    const ShelfResolutionRequests::Ticket ticket = m_requests.begin();
    QPointer<ShelfLayoutResolver> self(this);
    m_askPage(query, [self, ticket, edit = std::move(edit)](std::optional<chart::ResolvedLayout> answer) {
        if (!self)
            return; // the destructor told the completion false
        // Queued even if the page answers at once, so apply never runs inside the call to
        // m_askPage.
        QMetaObject::invokeMethod(
            self.data(),
            [self, ticket, answer = std::move(answer), edit]() mutable {
                if (self)
                    self->answered(ticket, std::move(answer), edit);
            },
            Qt::QueuedConnection);
    });
}

void ShelfLayoutResolver::answered(uint64_t ticket, std::optional<chart::ResolvedLayout> answer, const Edit& edit)
{
    m_pending.erase(edit.completion);
    // invalidate may already have told this completion false; applying now would commit an edit
    // reported as dropped.
    if (!edit.completion->isPending())
        return;
    if (!m_requests.isNewest(ticket)) {
        edit.completion->resolve(false);
        return;
    }
    // No answer does not cancel the edit: the fallback layout is applied in its place, and apply
    // then reports whether it was committed.
    m_apply(answer ? *answer : fallbackResolvedLayout(), edit.chart, edit.states, edit.actionName,
        [completion = edit.completion](bool committed) { completion->resolve(committed); });
}

} // namespace vorn
