#pragma once
// The runs of a dictionary page that ask the model for descriptions:
// "Generate Missing Descriptions…" (every column that lacks one, then the
// frame's own) and "Generate Description…" of one column.
//
// - A run starts only when the model is there (unavailableReason() is none;
//   otherwise the page's controls are disabled with that reason) and
//   intelligence is enabled (the consent check runs first and, once the
//   user enables it, starts the run then). One run at a time: a request
//   while one is under way is dropped.
// - Each reply is written at once (source "llm"): a column's as an undo
//   step of the page ("Edit Column Description"), the frame's own without
//   one. A column reply that crosses a Cancel of a run of missing
//   descriptions is still written.
// - The run is a task of the document's activity centre ("Generating
//   Missing Descriptions…" counting the descriptions expected, or
//   "Generating Description…"), whose Cancel ends it like cancel() does; a
//   run whose every request failed leaves the task failed.
// - Every failure reaches the page that asked: problem() holds what the
//   last run could not do, why and what to do (the columns left without a
//   description named), said with problemChanged; a new run clears it.
//
// Main thread only. The page outlives the controller (its view owns both).

#include "VornTrevani/Intelligence/IntelligenceClient.h"
#include "VornTrevani/Platform/ActivityTask.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DictionaryDiscoveryService;
class DictionaryPage;
class DocumentActivityCenterManager;
class IntelligenceOrchestrator;

struct DescriptionGenerationServices {
    // Why the feature has no model now (IntelligenceProvider::unavailableReason).
    std::function<std::optional<QString>(IntelligenceFeature)> unavailableReason;
    std::function<std::shared_ptr<IntelligenceOrchestrator>(IntelligenceFeature)> makeClient;
    // The consent check: true to go on; false when the user is asked, and
    // `then` runs once they enabled intelligence. Empty: always enabled.
    std::function<bool(std::function<void()> then)> requireEnabled;
    // Where the run's task is listed; may be null.
    DocumentActivityCenterManager* activityCenter = nullptr;
};

class DescriptionGenerationController final : public QObject {
    Q_OBJECT

public:
    DescriptionGenerationController(DictionaryPage& page, DescriptionGenerationServices services, QObject* parent = nullptr);
    ~DescriptionGenerationController() override;

    [[nodiscard]] std::optional<QString> unavailableReason() const;
    // A run of missing descriptions is under way (the page's button reads "Cancel").
    [[nodiscard]] bool isGeneratingMissing() const noexcept { return m_service && m_missingRun; }
    [[nodiscard]] bool isGenerating() const noexcept { return m_service != nullptr; }
    [[nodiscard]] const ActivityTaskPtr& task() const noexcept { return m_task; }
    // What the last run could not do, and why; empty when it did all.
    [[nodiscard]] const QString& problem() const noexcept { return m_problem; }
    void clearProblem();

    void generateMissingDescriptions();
    void generateDescription(const std::string& column);
    void cancelGeneration();

signals:
    void generatingChanged();
    void problemChanged();

private:
    enum class RunKind { missing, column };
    void start(RunKind kind, const std::string& column);
    void end(bool failed);
    void advance();
    void followService();
    void trackActivity(RunKind kind, int64_t expected);
    void setProblem(QString problem);

    QPointer<DictionaryPage> m_page;
    DescriptionGenerationServices m_services;
    DictionaryDiscoveryService* m_service = nullptr;
    bool m_missingRun = false;
    ActivityTaskPtr m_task;
    QString m_problem;
    QStringList m_failedColumns;
    QString m_lastReason;
};

} // namespace vorn
