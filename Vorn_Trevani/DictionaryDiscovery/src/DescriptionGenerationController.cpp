#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"

#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/DictionaryDiscovery/DictionaryDiscoveryService.h"
#include "VornTrevani/DictionaryDiscovery/FrameDiscoveryTasks.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>

namespace vorn {

// The service's category: a run refused here is told where its runs are.
Q_DECLARE_LOGGING_CATEGORY(lcDictionaryDiscovery)

namespace {

// Counts the descriptions a run expects, as the activity centre shows them.
class DiscoveryActivityTask final : public ActivityTask {
public:
    DiscoveryActivityTask(std::string title, int64_t expected)
        : ActivityTask(std::move(title), expected, true)
    {
    }
    [[nodiscard]] int64_t totalSubtaskCount() const override { return progress()->totalUnitCount(); }
    [[nodiscard]] int64_t completedSubtaskCount() const override { return progress()->completedUnitCount(); }
    [[nodiscard]] bool isDeterminate() const override { return true; }
};

} // namespace

DescriptionGenerationController::DescriptionGenerationController(DictionaryPage& page,
    DescriptionGenerationServices services, QObject* parent)
    : QObject(parent)
    , m_page(&page)
    , m_services(std::move(services))
{
    connect(&page, &DictionaryPage::generationRequested, this, &DescriptionGenerationController::generateMissingDescriptions);
    // The missing-descriptions sheet asked before the page was made.
    if (DataFrame* frame = page.frame(); frame && std::exchange(frame->pendingGenerateDescriptions, false))
        QMetaObject::invokeMethod(this, &DescriptionGenerationController::generateMissingDescriptions, Qt::QueuedConnection);
}

DescriptionGenerationController::~DescriptionGenerationController()
{
    if (m_service)
        cancelGeneration();
}

std::optional<QString> DescriptionGenerationController::unavailableReason() const
{
    if (!m_services.unavailableReason)
        return tr("Generating descriptions needs the assistant's model.");
    return m_services.unavailableReason(IntelligenceFeature::missingDescriptions);
}

void DescriptionGenerationController::generateMissingDescriptions()
{
    start(RunKind::missing, {});
}

void DescriptionGenerationController::generateDescription(const std::string& column)
{
    start(RunKind::column, column);
}

void DescriptionGenerationController::start(RunKind kind, const std::string& column)
{
    if (m_service || !m_page || !m_page->frame() || !m_services.makeClient)
        return;
    const IntelligenceFeature feature =
        kind == RunKind::missing ? IntelligenceFeature::missingDescriptions : IntelligenceFeature::columnDescription;
    if (m_services.unavailableReason && m_services.unavailableReason(feature))
        return;
    if (m_services.requireEnabled) {
        QPointer<DescriptionGenerationController> self(this);
        if (!m_services.requireEnabled([self, kind, column] {
                if (self)
                    self->start(kind, column);
            }))
            return;
    }
    const DataFrame& frame = *m_page->frame();
    std::optional<DiscoveryPlan> plan;
    std::optional<ColumnDiscoveryTask> columnTask;
    int64_t expected = 1;
    if (kind == RunKind::missing) {
        plan = discoveryPlan(frame);
        expected = plan ? int64_t(plan->columns.size()) + (plan->needsFrameDescription ? 1 : 0) : 0;
        if (expected == 0)
            return;
    } else {
        columnTask = columnDiscoveryTask(frame, column);
        if (!columnTask) {
            qCWarning(lcDictionaryDiscovery).noquote()
                << QStringLiteral("Column %1 not found in schema for discovery.").arg(QString::fromStdString(column));
            return;
        }
    }

    m_service = new DictionaryDiscoveryService(m_services.makeClient(feature), this);
    m_missingRun = kind == RunKind::missing;
    m_failedColumns.clear();
    m_lastReason.clear();
    setProblem(QString());
    followService();
    trackActivity(kind, expected);
    emit generatingChanged();

    if (kind == RunKind::missing)
        m_service->generateDescriptions(std::move(plan));
    else
        m_service->describeColumn(std::move(*columnTask));
}

// The service's descriptions go to the page, also those of a run that was
// cancelled while a reply was on its way; its progress, failures and end
// are the run's under way only (a cancelled run ended here at Cancel).
void DescriptionGenerationController::followService()
{
    DictionaryDiscoveryService* service = m_service;
    connect(service, &DictionaryDiscoveryService::describedColumn, this, [this, service](const QString& name, const QString& text) {
        if (m_page)
            m_page->writeGeneratedDescription(name.toStdString(), text.toStdString());
        if (service == m_service)
            advance();
    });
    connect(service, &DictionaryDiscoveryService::describedDataset, this, [this, service](const QString& text) {
        if (m_page)
            m_page->writeGeneratedDescription(std::nullopt, text.toStdString());
        if (service == m_service)
            advance();
    });
    connect(service, &DictionaryDiscoveryService::requestFailed, this,
        [this, service](const std::optional<QString>& failedColumn, const QString& reason) {
            if (service != m_service)
                return;
            m_failedColumns.append(failedColumn.value_or(tr("the frame")));
            m_lastReason = reason;
        });
    connect(service, &DictionaryDiscoveryService::finished, this, [this, service] {
        if (service != m_service)
            return;
        // Some requests failed in a run that went on: the page names them.
        if (!m_failedColumns.isEmpty())
            setProblem(tr("No description was generated for %1. %2")
                           .arg(QLocale().createSeparatedList(m_failedColumns), m_lastReason));
        end(false);
    });
    connect(service, &DictionaryDiscoveryService::failed, this, [this, service](const QString& reason) {
        if (service != m_service)
            return;
        setProblem(reason.isEmpty() ? tr("The model could not write the descriptions.")
                                    : tr("The model could not write the descriptions. %1").arg(reason));
        end(true);
    });
}

// The run's task in the activity centre, whose Cancel (any thread) ends the
// run on the main thread.
void DescriptionGenerationController::trackActivity(RunKind kind, int64_t expected)
{
    const char* title = kind == RunKind::missing ? QT_TR_NOOP("Generating Missing Descriptions\u2026")
                                                 : QT_TR_NOOP("Generating Description\u2026");
    m_task = std::make_shared<DiscoveryActivityTask>(tr(title).toStdString(), expected);
    std::weak_ptr<ActivityTask> weak = m_task;
    QPointer<DescriptionGenerationController> self(this);
    m_task->progress()->setCancellationHandler([self, weak] {
        QMetaObject::invokeMethod(qApp, [self, weak] {
            if (const auto task = weak.lock(); self && task && task == self->m_task)
                self->cancelGeneration();
        }, Qt::QueuedConnection);
    });
    if (m_services.activityCenter)
        m_services.activityCenter->addTask(m_task);
}

void DescriptionGenerationController::setProblem(QString problem)
{
    if (problem == m_problem)
        return;
    m_problem = std::move(problem);
    emit problemChanged();
}

void DescriptionGenerationController::clearProblem()
{
    setProblem(QString());
}

void DescriptionGenerationController::advance()
{
    if (m_task)
        m_task->progress()->addCompletedUnitCount(1);
}

void DescriptionGenerationController::cancelGeneration()
{
    if (!m_service)
        return;
    // The task shows as cancelled (its handler finds the run gone); the
    // service stops at its next step, and the run ends here now.
    if (m_task)
        m_task->progress()->cancel();
    m_service->cancel();
    end(false);
}

void DescriptionGenerationController::end(bool failed)
{
    if (!m_service)
        return;
    const ActivityTaskPtr task = std::exchange(m_task, nullptr);
    if (task && !task->progress()->isCancelled()) {
        task->setHasFailed(failed);
        task->complete();
    }
    // Deleted once its signal has returned (the service may be the sender),
    // and a cancelled one once its thread is done (its last reply is kept).
    DictionaryDiscoveryService* service = std::exchange(m_service, nullptr);
    if (service->isRunning())
        connect(service, &DictionaryDiscoveryService::jobEnded, service, &QObject::deleteLater);
    else
        service->deleteLater();
    m_missingRun = false;
    if (m_services.activityCenter)
        m_services.activityCenter->pruneFinishedTasks();
    emit generatingChanged();
}

} // namespace vorn
