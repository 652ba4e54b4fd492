#pragma once
// One run of description writing by the model: one column ("Generate
// Description…"), or every missing description of a frame ("Generate
// Missing Descriptions…": each column that lacks one, then the frame's own
// from the columns just described).
//
// The results arrive as signals on the main thread; the dictionary view
// stores each one (source "llm") and keeps the run's activity. The run
// never fails towards its caller: it ends with finished(), or with failed()
// when it could not start (the client is not ready) or when every request
// of it failed. A failure says why and what to do (the error's description
// and recovery suggestion); a request that failed in a run that goes on
// says so with requestFailed (the column, none for the frame's own).
//
// cancel() stops the run at its next step and asks the model to stop; the
// canceller ends the run on its side, and the service says nothing more of
// it, except that a column reply already on its way in a run of missing
// descriptions is still told (describedColumn: the model wrote it), and a
// frame request under way is told to its end as usual. The reply of a
// one-column run that crosses a Cancel is dropped. jobEnded() says when the
// run's thread is done, after its last notice.
//
// Main thread for the calls and the signals; requests run on a thread of
// the service's own.

#include "VornTrevani/DictionaryDiscovery/DiscoveryRequests.h"
#include "VornTrevani/Intelligence/IntelligenceOrchestrator.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace vorn {

class DictionaryDiscoveryService final : public QObject {
    Q_OBJECT

public:
    explicit DictionaryDiscoveryService(std::shared_ptr<IntelligenceOrchestrator> client, QObject* parent = nullptr);
    ~DictionaryDiscoveryService() override;

    void describeColumn(ColumnDiscoveryTask task);
    // No plan: the frame has no columns; an empty plan has nothing to do.
    void generateDescriptions(std::optional<DiscoveryPlan> plan);
    void cancel();

    [[nodiscard]] bool isRunning() const noexcept { return m_worker.has_value(); }

signals:
    void describedColumn(const QString& column, const QString& description);
    void describedDataset(const QString& description);
    void finished();
    void failed(const QString& reason);
    void requestFailed(const std::optional<QString>& column, const QString& reason);
    void jobEnded();

private:
    void run(std::function<void()> job);
    // A model request off the main thread; none when it failed or was cancelled.
    // `failure` receives why, for the user; the log line of a failure opens
    // with `logPrefix` ("Column discovery failed for <name>").
    std::optional<std::string> ask(const IntelligenceRequest& request, const std::string& logPrefix, QString* failure);
    void post(std::function<void()> notice);

    std::shared_ptr<IntelligenceOrchestrator> m_client;
    std::atomic<bool> m_cancelled{false};
    std::optional<std::thread> m_worker;
};

} // namespace vorn
