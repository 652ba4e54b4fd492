#include "VornTrevani/App/ApplicationStartup.h"

#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Dictionary/DictionaryDefaultsStore.h"
#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/Platform/Logging.h"

#include <VornCore/Catalogs/AwsCatalog.h>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcStartup, "App")

} // namespace

ApplicationStartup::ApplicationStartup(
    AccountsServices& accounts, IntelligenceServices* intelligence, DictionaryDefaultsStore* dictionaryDefaults)
    : m_accounts(accounts)
    , m_intelligence(intelligence)
    , m_dictionaryDefaults(dictionaryDefaults)
{
}

std::vector<ApplicationStartup::Step> ApplicationStartup::initialisationSteps() const
{
    AccountsServices& accounts = m_accounts;
    IntelligenceServices* intelligence = m_intelligence;
    DictionaryDefaultsStore* dictionaryDefaults = m_dictionaryDefaults;
    const QString assistant = QStringLiteral("the on-device model comes with the assistant");
    return {
        {QStringLiteral("PersistenceController.shared"), [&accounts] { accounts.openStore(); }, {}},
        // The local file index and the search over it belong to Open Quickly
        // (QuickOpening), which the composition makes after the document
        // controller and starts at launch: the monitor's first walk and the
        // search's indexing run off the main thread from there.
        {QStringLiteral("FileSystemMonitor(persistentContainer:)"), {}, {}},
        // Made by the composition before the steps run.
        {QStringLiteral("AppController"), {}, {}},
        {QStringLiteral("FrameSourceSearch.shared"), {}, {}},
        {QStringLiteral("AWSConnection::InitAwsAPI"), [] { InitAWS(); }, {}},
        // The accounts context keeps this process's unsaved changes over the store's values.
        {QStringLiteral("viewContext.mergePolicy"), {}, {}},
        {QStringLiteral("ExternalAccountsManager.shared"), [&accounts] { (void)accounts.createManager(); }, {}},
        // From here on every frame's descriptions are remembered by content.
        {QStringLiteral("DictionaryDefaultsStore.startObserving"),
            dictionaryDefaults ? std::function<void()>([dictionaryDefaults] { dictionaryDefaults->startObserving(); }) : nullptr,
            dictionaryDefaults ? QString() : QStringLiteral("the remembered descriptions come with their store")},
        // QuickOpening::start() at launch.
        {QStringLiteral("FileSystemMonitor.startMonitoring"), {}, {}},
        {QStringLiteral("ExternalTableMonitor.startMonitoring"), [&accounts] { accounts.startTableMonitor(); }, {}},
        // The composition makes the usage-event client and, where the build
        // names the sign-in services, the sign-in (its stored session is read
        // off the main thread before the launch window is chosen).
        {QStringLiteral("PostHogAnalytics.shared"), {}, {}},
        {QStringLiteral("AuthController.configure"), {}, {}},
        // Made with the intelligence services: an installed model is loaded when intelligence is enabled.
        {QStringLiteral("ModelProvisioningCoordinator.onModelInstalled"), {}, intelligence ? QString() : assistant},
        // The composition lists the model's download in the documents' activity centres.
        {QStringLiteral("ModelDownloadActivityPresenter"), {}, intelligence ? QString() : assistant},
        {QStringLiteral("ModelProvisioningCoordinator.refreshState"),
            intelligence ? std::function<void()>([intelligence] { intelligence->models().start(); }) : nullptr, assistant},
        {QStringLiteral("warmUpLocalModel"),
            intelligence ? std::function<void()>([intelligence] {
                if (intelligence->provider().isEnabled())
                    intelligence->warmUpInBackground();
            })
                         : nullptr,
            assistant},
    };
}

std::vector<ApplicationStartup::Step> ApplicationStartup::terminationSteps() const
{
    AccountsServices& accounts = m_accounts;
    return {
        {QStringLiteral("crash reporting profiler stop"), {}, QStringLiteral("crash reporting comes with its service")},
        // QuickOpening stops its monitor when the composition ends it.
        {QStringLiteral("FileSystemMonitor.stop"), {}, {}},
        {QStringLiteral("ExternalTableMonitor stop"), [&accounts] { accounts.stop(); }, {}},
        {QStringLiteral("AWSConnection::ShutdownAwsAPI"), [] { ShutdownAWS(); }, {}},
    };
}

void ApplicationStartup::initialise()
{
    if (std::exchange(m_initialised, true))
        return;
    run(initialisationSteps());
}

void ApplicationStartup::terminate()
{
    if (!m_initialised || std::exchange(m_terminated, true))
        return;
    run(terminationSteps());
}

void ApplicationStartup::run(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.run) {
            step.run();
            m_performed.append(step.name);
        } else if (!step.pending.isEmpty()) {
            qCDebug(lcStartup).noquote() << "Start-up step" << step.name << "waits:" << step.pending;
        }
    }
}

} // namespace vorn
