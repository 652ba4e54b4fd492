/*
 * Lets a caller use the asynchronous chart operations of the main thread as plain blocking calls
 * that return a value or throw. Each call copies its arguments, has the main thread look up the
 * chart's operations, and waits in awaitAnswer until the callback answers, the time runs out or
 * the user cancels. Edits go to whichever exploration is selected when the main thread takes the
 * call, not when it was made. Creating a chart takes two stages: the tab is opened first, and its
 * axes are bound once its content has registered.
 */
#include "VornTrevani/IntelligenceTools/FocusedIntelligenceChartTarget.h"

#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "MainThreadCall.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <set>

namespace vorn {

namespace {

// A start must hand its callback on to something that will answer. If nobody calls it, the wait
// ends only through the limit or a cancel.
template <class Value>
using Start = std::function<void(AssistantChartOperations::Done<Value>)>;

// Starts the operation on the main thread and waits for its one answer.
// A refusal becomes IntelligenceChartTargetError; an error the filter rule
// kept is thrown as it is. The posted start holds only shared state and
// what it was given by value: a wait that ended (time out, Stop) leaves it
// starting nothing when the main thread takes it late, after the caller
// and its target may be gone.
template <class Value>
Value awaitAnswer(Start<Value> start, const IntelligenceToolContext& context, std::chrono::milliseconds limit,
    const std::shared_ptr<std::exception_ptr>& kept = {})
{
    // Owned jointly by the waiting call, the callback and the posted start, so a late answer still
    // finds valid memory after the wait has ended. The mutex guards both outcome and abandoned.
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<AssistantChartOutcome<Value>> outcome;
        // Set by a wait on another thread when it gives up, and read by the posted start before it
        // begins.
        bool abandoned = false;
    };
    auto shared = std::make_shared<Shared>();
    AssistantChartOperations::Done<Value> done = [shared](AssistantChartOutcome<Value> outcome) {
        {
            std::lock_guard lock(shared->mutex);
            // The first answer wins. Later ones are dropped, so the result cannot change while the
            // waiter reads it.
            if (shared->outcome)
                return;
            shared->outcome = std::move(outcome);
        }
        // Notified after the lock is released, so the woken waiter does not run straight into a
        // mutex still held here.
        shared->answered.notify_all();
    };
    // Counted from before the start is posted, so time spent in the main thread's queue uses up
    // the limit too.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Blocking here would stop the event loop that has to deliver the answer, so this branch keeps
    // processing events instead. Other handlers can run in the meantime and change the document or
    // the selection.
    if (isMainThread()) {
        start(done);
        for (;;) {
            {
                // Tested before any events are processed, so an operation that answered inside
                // start returns at once.
                std::lock_guard lock(shared->mutex);
                if (shared->outcome)
                    break;
            }
            context.checkCancelled();
            if (std::chrono::steady_clock::now() > deadline)
                throw IntelligenceChartTargetError::unavailable();
            // Handles pending events for at most about 20 ms, then returns to look at the outcome,
            // the cancel and the deadline again.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    } else {
        postToMain([start, done, shared] {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->abandoned)
                    return;
            }
            // Called without the lock: an operation may answer at once, and the callback takes the
            // same mutex, which cannot be locked twice by one thread.
            start(done);
        });
        std::unique_lock lock(shared->mutex);
        while (!shared->outcome) {
            // A cancel does not notify the condition variable, so the wait wakes every 50 ms to
            // look for one. Spurious wake-ups do no harm, because the outcome is tested again.
            shared->answered.wait_for(lock, std::chrono::milliseconds(50));
            if (shared->outcome)
                break;
            if (context.isCancelled()) {
                // Set while the lock is held, so the posted start either sees it and does nothing,
                // or had already passed its test. In the second case the operation still runs, and
                // its answer goes unread.
                shared->abandoned = true;
                lock.unlock();
                context.checkCancelled();
            }
            if (std::chrono::steady_clock::now() > deadline) {
                shared->abandoned = true;
                throw IntelligenceChartTargetError::unavailable();
            }
        }
    }
    // The lock of the other branch ended with its block, so the mutex is free to be taken again
    // here.
    std::lock_guard lock(shared->mutex);
    if (auto* refusal = std::get_if<AssistantChartRefusal>(&*shared->outcome)) {
        // The first test asks whether the caller supplied a slot, the second whether an exception
        // was stored in it. Both are looked at only after a refusal; a successful answer ignores
        // the slot.
        if (kept && *kept)
            std::rethrow_exception(*kept);
        throw IntelligenceChartTargetError(*refusal);
    }
    // Moving the value out is fine, because the optional stays filled and the callback goes on
    // dropping later answers.
    return std::get<Value>(std::move(*shared->outcome));
}

} // namespace

FocusedIntelligenceChartTarget::FocusedIntelligenceChartTarget(Document* document)
    : m_document(document)
{
}

namespace {

// No document, no selected exploration and a chart without registered operations all give null,
// which the forwarding calls answer with an unavailable refusal.
AssistantChartOperations* focusedOperationsOf(Document* document)
{
    if (!document)
        return nullptr;
    const DataChartPtr chart = selectedExplorationChart(*document);
    return chart ? AssistantChartRegistry::of(*document).find(chart->id()) : nullptr;
}

} // namespace

AssistantChartOperations* FocusedIntelligenceChartTarget::focusedOperations() const
{
    return focusedOperationsOf(m_document);
}

// Each operation goes to the focused exploration as it is at the moment the
// main thread takes the call (the document held weakly, not the target).
#define VORN_FORWARD(ValueType, call)                                                                                         \
    awaitAnswer<ValueType>(                                                                                                   \
        [document = m_document, a = arguments](AssistantChartOperations::Done<ValueType> done) {                             \
            AssistantChartOperations* operations = focusedOperationsOf(document);                                            \
            if (!operations)                                                                                                 \
                return done(AssistantChartRefusal::unavailable());                                                           \
            call;                                                                                                            \
        },                                                                                                                   \
        context, m_maxWait)

IntelligenceChartSnapshot FocusedIntelligenceChartTarget::intelligenceChartOutline(const IntelligenceToolContext& context)
{
    // The macro captures a local called arguments, so a method without any needs a placeholder.
    const int arguments = 0;
    // The outer parentheses keep the comma from splitting the macro's argument in two, and the
    // cast marks the placeholder as used.
    return VORN_FORWARD(IntelligenceChartSnapshot, ((void)a, operations->intelligenceChartOutline(done)));
}

std::string FocusedIntelligenceChartTarget::intelligenceChartDetail(const std::string& itemId, const IntelligenceToolContext& context)
{
    // Copied because the posted start can run after a timed-out call has returned and the caller's
    // string is gone.
    const std::string arguments = itemId;
    return VORN_FORWARD(std::string, operations->intelligenceChartDetail(a, done));
}

IntelligenceChartMutation FocusedIntelligenceChartTarget::applyIntelligenceChartEdits(const std::string& editsJSON,
    int64_t expectedRevision, const std::string& actionName, const IntelligenceToolContext& context)
{
    // Packs the parameters into the single local the macro captures. The indexes below follow this
    // order, so a change here has to be repeated there.
    const auto arguments = std::make_tuple(editsJSON, expectedRevision, actionName);
    return VORN_FORWARD(IntelligenceChartMutation,
        operations->applyIntelligenceChartEdits(std::get<0>(a), std::get<1>(a), std::get<2>(a), done));
}

IntelligenceChartMutation FocusedIntelligenceChartTarget::applyIntelligenceChartEncodingChange(
    const IntelligenceChartEncodingChange& change, int64_t expectedRevision, const std::string& actionName,
    const IntelligenceToolContext& context)
{
    // A chart filter's rule is made by the data store's own reading of a
    // filter request (column resolution, operator, values parsed in the
    // column's type); its refusal reaches the model unchanged.
    auto kept = std::make_shared<std::exception_ptr>();
    // The exception is not thrown through the chart operations. It is stored in kept and nullopt
    // is returned; once the operations answer with a refusal, awaitAnswer throws the stored
    // exception in place of the general one.
    AssistantChartOperations::FilterRuleMaker makeRule
        = [kept](const IntelligenceChartEncodingChange& filter, const Schema& schema) -> std::optional<FilterRule> {
        FilterRulePayload payload;
        // A missing column becomes an empty name, leaving the judgement to filterRule.
        payload.column = filter.column.value_or("");
        payload.comparison = filter.comparison;
        for (const std::string& value : filter.values)
            payload.values.emplace_back(value);
        try {
            return transformRequest::filterRule(payload, schema);
        } catch (...) {
            *kept = std::current_exception();
            return std::nullopt;
        }
    };
    // Written out because the macro has no place for the fourth argument, kept. The rule maker
    // travels by value and shares ownership of kept, so it stays usable after this method has
    // returned.
    return awaitAnswer<IntelligenceChartMutation>(
        [document = m_document, change, expectedRevision, actionName, makeRule](
            AssistantChartOperations::Done<IntelligenceChartMutation> done) {
            AssistantChartOperations* operations = focusedOperationsOf(document);
            if (!operations)
                return done(AssistantChartRefusal::unavailable());
            operations->applyIntelligenceChartEncodingChange(change, expectedRevision, actionName, makeRule, done);
        },
        context, m_maxWait, kept);
}

IntelligenceChartMutation FocusedIntelligenceChartTarget::addIntelligenceChartItem(const std::string& kind,
    const std::optional<std::string>& text, const std::optional<std::string>& propertiesJSON, int64_t expectedRevision,
    const std::string& actionName, const IntelligenceToolContext& context)
{
    // The optional text and properties stay optional inside the tuple, so absent remains distinct
    // from empty.
    const auto arguments = std::make_tuple(kind, text, propertiesJSON, expectedRevision, actionName);
    return VORN_FORWARD(IntelligenceChartMutation,
        operations->addIntelligenceChartItem(
            std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a), std::get<4>(a), done));
}

IntelligenceChartMutation FocusedIntelligenceChartTarget::removeIntelligenceChartItem(const std::string& itemId,
    int64_t expectedRevision, const IntelligenceToolContext& context)
{
    const auto arguments = std::make_tuple(itemId, expectedRevision);
    return VORN_FORWARD(IntelligenceChartMutation,
        operations->removeIntelligenceChartItem(std::get<0>(a), std::get<1>(a), done));
}

#undef VORN_FORWARD

// ---------------------------------------------------------------- create_chart

DocumentIntelligenceChartCreation::DocumentIntelligenceChartCreation(Document* document,
    std::shared_ptr<DocumentIntelligenceDataStore> store)
    : m_document(document)
    , m_store(std::move(store))
{
}

// Opening comes first and binding second. A failure while loading or binding throws, but the tab
// opened in the first stage stays open.
IntelligenceChartCreation DocumentIntelligenceChartCreation::createChart(const CreateChartArguments& arguments,
    const std::string& actionName, const IntelligenceToolContext& context)
{
    // Plain strings only, so no chart or frame object is carried between the two stages.
    struct Opened {
        std::string chartId;
        std::string name;
        std::string dataset;
    };
    // On the main thread: resolve, check, open. Nothing is opened when a
    // column is missing.
    const Opened opened = onMainThread([document = m_document, store = m_store, arguments]() -> Opened {
        if (!document)
            throw IntelligenceDataStoreError::documentUnavailable();
        const std::shared_ptr<DataFrame> frame = store->resolveDataset(arguments.dataset);
        std::set<std::string> columns;
        // Without a state or schema the set stays empty, and the horizontal axis is then refused
        // as an unknown column.
        if (const auto state = frame->state(); state && state->schema)
            for (const SchemaItem& item : state->schema->columns)
                columns.insert(item.name);
        std::vector<std::string> wanted = {arguments.horizontalAxis, arguments.verticalAxis};
        if (arguments.series)
            wanted.push_back(*arguments.series);
        // Names must match exactly, including case. The first missing one is reported, in the
        // order horizontal, vertical, series.
        for (const std::string& column : wanted)
            if (!columns.count(column))
                throw IntelligenceChartTargetError::rejected(
                    "Dataset \"" + frame->name() + "\" has no column named \"" + column + "\".");
        // The dataset's chart is reused whatever it holds (the tool's promise).
        const DataChartPtr chart = openExploration(*document, *frame, ChartReuse::anyOfFrame);
        if (!chart)
            throw IntelligenceChartTargetError::unavailable();
        return {chart->id().toString(), chart->name(), frame->name()};
    });

    // The opened tab loads its exploration; its operations then bind the
    // axes (each binding its own undo step).
    const std::chrono::milliseconds wait = m_loadWait;
    (void)awaitAnswer<bool>(
        [document = m_document, opened, arguments, actionName, wait](AssistantChartOperations::Done<bool> done) {
            // The id travelled as text and is parsed back here; text that does not parse is
            // answered as unavailable.
            const auto id = Uuid::fromString(opened.chartId);
            if (!document || !id)
                return done(AssistantChartRefusal::unavailable());
            AssistantChartRegistry& registry = AssistantChartRegistry::of(*document);
            // Holds copies of everything it needs, because it may run long after this start has
            // returned, when the tab has loaded.
            auto bind = [arguments, actionName, done](AssistantChartOperations& operations) {
                operations.bindIntelligenceChartAxes(
                    arguments.horizontalAxis, arguments.verticalAxis, arguments.series, actionName, done);
            };
            // A reused chart may already be loaded. No signal would be needed then, so it is bound
            // straight away.
            if (AssistantChartOperations* operations = registry.find(*id))
                return bind(*operations);
            // Wait for the tab's content to load; a tab that never loads ends
            // the wait as unavailable.
            auto waiting = std::make_shared<QMetaObject::Connection>();
            // Shared by the signal handler and the timer, so whichever runs first shuts out the
            // other and only one of them goes on to bind or refuse.
            auto finished = std::make_shared<bool>(false);
            *waiting = QObject::connect(&registry, &AssistantChartRegistry::added, &registry,
                [&registry, id = *id, bind, waiting, finished](const QString&) {
                    // The signal can announce other charts as well, so its argument is ignored and
                    // the registry is asked for this chart's id.
                    AssistantChartOperations* operations = registry.find(id);
                    if (!operations || *finished)
                        return;
                    *finished = true;
                    // The flag is already set at this point, so a further signal raised while
                    // binding does nothing.
                    QObject::disconnect(*waiting);
                    bind(*operations);
                });
            // The registry is the context object: if it is destroyed, neither the timer nor the
            // handler runs, and the outer limit ends the wait. That limit is this wait plus
            // maxWait, so a tab that loads at the last moment still has maxWait left for binding.
            QTimer::singleShot(wait, &registry, [waiting, finished, done] {
                if (*finished)
                    return;
                *finished = true;
                QObject::disconnect(*waiting);
                done(AssistantChartRefusal::unavailable());
            });
        },
        context, std::chrono::duration_cast<std::chrono::milliseconds>(FocusedIntelligenceChartTarget::maxWait) + wait);
    // Reached only after the axes were bound, since awaitAnswer throws otherwise. The names are
    // those read when the tab was opened.
    return {opened.chartId, opened.name, opened.dataset};
}

} // namespace vorn
