/*
 * Builds the objects behind the intelligence features, wires them together and warms the local
 * model up off the calling thread. Installing the model or enabling the provider leads to
 * warmUpInBackground, whose task runs in a pool of one thread; a failed model load is posted back
 * to the model coordinator. The destructor stops and awaits that task, because it uses members of
 * this object.
 */
#include "VornTrevani/Intelligence/IntelligenceServices.h"

#include "IntelligenceLogging.h"

#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"

#include <QSettings>
#include <QThreadPool>

namespace vorn {

// Later members are built from earlier ones, so their declaration order must hold. QSettings is
// made only when the caller gives none; given settings stay the caller's and must outlive this
// object.
IntelligenceServices::IntelligenceServices(Options options, QObject* parent)
    : QObject(parent)
    , m_ownSettings(options.settings ? nullptr : std::make_unique<QSettings>())
    , m_settings(options.settings ? options.settings : m_ownSettings.get())
    , m_environment(*m_settings)
    , m_store(options.modelsDirectory.isEmpty() ? ModelStore() : ModelStore(options.modelsDirectory))
    , m_models(std::make_unique<ModelProvisioningCoordinator>(ModelDescriptor::configured(m_environment), m_store))
{
    LocalRunnerSettings runner;
    QString problem;
    runner.socketPath = runner::socketPath(&problem).value_or(QString());
    // Without a socket path the client is still built, so m_local is never null and
    // warmUpInBackground can call it unchecked.
    if (runner.socketPath.isEmpty()) {
        qCWarning(lcIntelligence).noquote() << "The on-device model cannot run:" << problem;
    } else {
        runner.runnerProgram = options.runnerProgram;
        // A runner of an earlier run that ended without closing its socket.
        if (runner::removeStaleSocket(runner.socketPath))
            qCInfo(lcIntelligence) << "Removed the socket an ended model runner left behind.";
    }
    // Read at each warm-up: a download that finished meanwhile counts.
    const std::optional<ModelDescriptor> model = m_models->descriptor();
    runner.modelPath = [this, model]() -> std::optional<QString> {
        if (!model)
            return std::nullopt;
        // Before installation this still names a path, so nullopt means that no model is
        // configured; the embedding model below has no such fallback.
        return m_store.installedPath(*model).value_or(m_store.modelFilePath(*model));
    };
    const std::optional<ModelDescriptor> embedding = ModelDescriptor::configuredEmbedding(m_environment);
    runner.embeddingModelPath = [this, embedding]() -> std::optional<QString> {
        return embedding ? m_store.installedPath(*embedding) : std::nullopt;
    };
    m_local = std::make_shared<LocalIntelligenceClient>(std::move(runner));
    m_pool.setMaxThreadCount(1);

    IntelligenceProviderServices services;
    services.settings = m_settings;
    // The provider is handed addresses of members, so they must outlive it.
    services.environment = &m_environment;
    services.store = &m_store;
    services.local = m_local;
    services.keyring = options.keyring;
    // Sign-in is not part of this version: no identity token yet.
    services.identityToken = [] { return std::optional<std::string>(); };
    m_provider = std::make_unique<IntelligenceProvider>(std::move(services));

    // Whichever comes last, the installation or the enabling, starts the warm-up: this handler
    // tests for enabled, and the other leads to the installed test in warmUpInBackground.
    connect(m_models.get(), &ModelProvisioningCoordinator::stateChanged, this, [this](const ModelInstallState& state) {
        if (state.kind == ModelInstallState::Kind::installed && m_provider->isEnabled())
            warmUpInBackground();
    });
    connect(m_provider.get(), &IntelligenceProvider::enabledDidChange, this, [this](bool enabled) {
        if (enabled)
            warmUpInBackground();
    });
}

IntelligenceServices::~IntelligenceServices()
{
    // A warm-up under way ends (within the client's grace) before the services go.
    m_stop->store(true);
    m_pool.waitForDone();
}

void IntelligenceServices::warmUpInBackground()
{
    if (!m_provider->isModelInstalled() || m_local->isReady())
        return;
    m_pool.start([this, local = m_local] {
        const IntelligenceStatus warmed = local->warmup(m_stop);
        // Stopped: the application is quitting.
        if (warmed || warmed.error().kind() == IntelligenceError::Kind::cancelled)
            return;
        qCWarning(lcIntelligence).noquote() << "Local intelligence warmup failed:" << warmed.error().description();
        // The task runs on a pool thread, so the call is queued to the thread m_models lives in.
        // Other failures are only logged.
        if (warmed.error().kind() == IntelligenceError::Kind::modelLoadFailed)
            QMetaObject::invokeMethod(m_models.get(), [this] { m_models->modelFailedToLoad(); }, Qt::QueuedConnection);
    });
}

} // namespace vorn
