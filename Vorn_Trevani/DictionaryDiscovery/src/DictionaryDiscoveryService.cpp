/*
 * Runs description requests one after another on a worker thread and hands each outcome back to
 * the service's own thread as a signal. describeColumn and generateDescriptions check the client
 * and their input, then give run() a job that calls ask() for each request. What the job learns
 * goes out through post(), so descriptions, failures and the closing signal arrive in the order
 * the worker posted them. The job reads m_cancelled between requests to know when to stop.
 * m_worker holds one thread at a time, and jobEnded follows its join.
 */
#include "VornTrevani/DictionaryDiscovery/DictionaryDiscoveryService.h"

#include "VornTrevani/Platform/Logging.h"

#include <QCoreApplication>

namespace vorn {

VORN_LOGGING_CATEGORY(lcDictionaryDiscovery, "DictionaryDiscovery")

namespace {

// What the user reads of a failure: what went wrong, then what to do.
QString reasonOf(const IntelligenceError& error)
{
    const QString suggestion = error.recoverySuggestion();
    return suggestion.isEmpty() ? error.description() : error.description() + QLatin1Char(' ') + suggestion;
}

QString noClientReason()
{
    // Translated in the class's context, because a free function has no tr() of its own.
    return QCoreApplication::translate("vorn::DictionaryDiscoveryService",
        "No model can answer this request. Choose On-Device or Cloud in Settings \u203a Intelligence.");
}

} // namespace

// The client may be null: both kinds of request then answer with failed and start no worker.
DictionaryDiscoveryService::DictionaryDiscoveryService(std::shared_ptr<IntelligenceOrchestrator> client, QObject* parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

DictionaryDiscoveryService::~DictionaryDiscoveryService()
{
    // The flag is set first, so that the job finds it at its next check once the current request
    // returns. The join has to come before the members are destroyed, as the worker uses them
    // through its captured pointer.
    m_cancelled = true;
    if (m_client)
        m_client->cancelGeneration();
    if (m_worker)
        m_worker->join();
}

void DictionaryDiscoveryService::post(std::function<void()> notice)
{
    // Dropped with the service: a notice still queued then reaches nobody.
    QMetaObject::invokeMethod(this, std::move(notice), Qt::QueuedConnection);
}

// Needs a client, which both callers have checked. Blocks the calling thread until an earlier
// worker is done, its current request included.
void DictionaryDiscoveryService::run(std::function<void()> job)
{
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
    m_cancelled = false;
    m_worker.emplace([this, job = std::move(job)] {
        // The local model loads on the run's thread, not the user's.
        const IntelligenceStatus warmed = m_client->isReady() ? IntelligenceStatus(IntelligenceDone{}) : m_client->warmup(makeIntelligenceStop());
        // A model that fails to warm up means the job never runs. When the run was cancelled
        // meanwhile, neither failed nor finished is posted, and jobEnded alone tells that the
        // thread is gone.
        if (warmed) {
            job();
        } else if (!m_cancelled) {
            qCWarning(lcDictionaryDiscovery).noquote() << "The model is not ready:" << QString::fromStdString(warmed.error().debugDescription());
            post([this, reason = reasonOf(warmed.error())] { emit failed(reason); });
        }
        // The thread is joined on the main thread once its last notice went out.
        QMetaObject::invokeMethod(this, [this, self = std::this_thread::get_id()] {
            // Queued after the job's own notices, so jobEnded comes after the run's finished or
            // failed. The id is compared because run() may have joined this worker and started
            // another before this notice is delivered.
            if (m_worker && m_worker->get_id() == self) {
                m_worker->join();
                m_worker.reset();
                emit jobEnded();
            }
        }, Qt::QueuedConnection);
    });
}

// Waits for the reply on the worker thread. No value means that the request failed or was
// cancelled, and only a failure fills `failure`; an empty text means that the model answered but
// cleanedDescription kept nothing of it. The callers treat these cases differently.
std::optional<std::string> DictionaryDiscoveryService::ask(const IntelligenceRequest& request, const std::string& logPrefix,
    QString* failure)
{
    const IntelligenceResult<IntelligenceResponse> answer = m_client->generate(request);
    if (!answer) {
        if (answer.error().kind() != IntelligenceError::Kind::cancelled) {
            qCWarning(lcDictionaryDiscovery).noquote() << QStringLiteral("%1: %2")
                    .arg(QString::fromStdString(logPrefix), QString::fromStdString(answer.error().debugDescription()));
            if (failure)
                *failure = reasonOf(answer.error());
        }
        return std::nullopt;
    }
    return cleanedDescription(answer.value().content).value_or(std::string());
}

void DictionaryDiscoveryService::describeColumn(ColumnDiscoveryTask task)
{
    m_cancelled = false;
    if (!m_client || m_client->route() == IntelligenceLocalityRoute::hybrid) {
        // Posted rather than emitted, so that the caller has returned before failed arrives, just
        // as in a real run.
        post([this] { emit failed(noClientReason()); });
        return;
    }
    run([this, task = std::move(task)] {
        QString failure;
        const std::optional<std::string> text = ask(columnRequest(task), "Column discovery failed for " + task.columnName, &failure);
        // Cancelled: the one reply asked for is not wanted any more.
        if (m_cancelled)
            return;
        if (!text) {
            post([this, failure] { emit failed(failure); });
            return;
        }
        const QString column = QString::fromStdString(task.columnName);
        const QString description = QString::fromStdString(*text);
        // Both signals travel in one notice, the description first, because the receiver may let
        // go of the service at finished. An empty reply is no failure: finished then comes alone.
        post([this, column, description] {
            if (!description.isEmpty())
                emit describedColumn(column, description);
            emit finished();
        });
    });
}

void DictionaryDiscoveryService::generateDescriptions(std::optional<DiscoveryPlan> plan)
{
    m_cancelled = false;
    if (!m_client || m_client->route() == IntelligenceLocalityRoute::hybrid) {
        post([this] { emit failed(noClientReason()); });
        return;
    }
    if (!plan) {
        qCWarning(lcDictionaryDiscovery) << "No schema available for discovery.";
        post([this] { emit finished(); });
        return;
    }
    if (plan->columns.empty() && !plan->needsFrameDescription) {
        qCInfo(lcDictionaryDiscovery) << "All descriptions are already present — nothing to generate.";
        post([this] { emit finished(); });
        return;
    }
    run([this, plan = std::move(*plan)] {
        // Gathers the columns described in this run. The frame request shows them to the model, so
        // it has to follow the column requests.
        DatasetDiscoveryTask dataset{plan.dataFrameName, plan.rowCount, {}};
        int requests = 0;
        int answered = 0;
        QString lastFailure;
        for (const ColumnDiscoveryTask& task : plan.columns) {
            if (m_cancelled)
                return;
            ++requests;
            QString failure;
            const std::optional<std::string> text = ask(columnRequest(task), "Column discovery failed for " + task.columnName, &failure);
            if (!text) {
                // A cancelled request leaves `failure` empty and is passed over without a notice;
                // one failed column does not stop the others.
                if (!m_cancelled && !failure.isEmpty()) {
                    lastFailure = failure;
                    post([this, column = QString::fromStdString(task.columnName), failure] { emit requestFailed(column, failure); });
                }
                continue;
            }
            ++answered;
            if (text->empty())
                continue;
            // Told also when Cancel came while it was on its way: the model wrote it.
            dataset.columns.push_back({task.columnName, task.columnType, *text});
            post([this, column = QString::fromStdString(task.columnName), description = QString::fromStdString(*text)] {
                emit describedColumn(column, description);
            });
        }
        // Ends without finished or failed, while descriptions already posted still reach their
        // receivers.
        if (m_cancelled)
            return;
        // From here on the run goes to its end as usual, Cancel or not.
        if (plan.needsFrameDescription) {
            ++requests;
            QString failure;
            if (const std::optional<std::string> text = ask(datasetRequest(dataset), "Dataset discovery failed", &failure)) {
                ++answered;
                if (!text->empty())
                    post([this, description = QString::fromStdString(*text)] { emit describedDataset(description); });
            } else if (!failure.isEmpty()) {
                lastFailure = failure;
                post([this, failure] { emit requestFailed(std::nullopt, failure); });
            }
        }
        // Empty replies count as answered. With three columns and the frame there are four
        // requests: if all four fail, the run ends with failed and the last reason; if one is
        // answered, it ends with finished, and the other three were already told through
        // requestFailed. A cancel during the frame request also ends in finished.
        const bool everyRequestFailed = !m_cancelled && requests > 0 && answered == 0;
        post([this, everyRequestFailed, lastFailure] {
            if (everyRequestFailed)
                emit failed(lastFailure);
            else
                emit finished();
        });
    });
}

void DictionaryDiscoveryService::cancel()
{
    if (!m_worker)
        return;
    // Set before the client is told, so that a job woken by the cancelled request does not go on
    // to the next column. The thread is not waited for here; jobEnded reports its end.
    m_cancelled = true;
    if (m_client)
        m_client->cancelGeneration();
}

} // namespace vorn
