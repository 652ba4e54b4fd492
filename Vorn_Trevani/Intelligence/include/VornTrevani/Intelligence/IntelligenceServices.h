#pragma once
// The assistant's model services of the application, made once at start:
// the model store, the provisioning coordinator of the configured model,
// the one local client (its runner started on demand) and the provider the
// features ask for clients.
//
// At start-up the application resumes an interrupted download
// (models().start()) and, when intelligence is enabled and the model
// installed, loads it in the runner off the main thread; a model that fails
// to load is offered for a new download. A model installed later, or
// intelligence enabled later, is loaded then.
//
// Main thread.

#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/LocalIntelligenceClient.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/Intelligence/ModelStore.h"
#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>

class QSettings;

namespace vorn {

class KeyringBackend;

class IntelligenceServices final : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The user's settings (the application's when null).
        QSettings* settings = nullptr;
        KeyringBackend* keyring = nullptr;
        // The runner's executable; empty: the runner is never started.
        QString runnerProgram;
        // Where models live; empty: $XDG_DATA_HOME/vorn-trevani/Models.
        QString modelsDirectory;
    };

    explicit IntelligenceServices(Options options, QObject* parent = nullptr);
    ~IntelligenceServices() override;

    // Loads the installed model in the runner, off the main thread.
    void warmUpInBackground();

    [[nodiscard]] IntelligenceProvider& provider() noexcept { return *m_provider; }
    [[nodiscard]] ModelProvisioningCoordinator& models() noexcept { return *m_models; }
    [[nodiscard]] ModelStore& store() noexcept { return m_store; }
    // The local runner's sentence vectors (none while it cannot answer).
    [[nodiscard]] SentenceVectors sentenceVectors() const { return sentenceVectorsOf(m_local); }

private:
    std::unique_ptr<QSettings> m_ownSettings;
    QSettings* m_settings;
    BuildEnvironment m_environment;
    ModelStore m_store;
    std::unique_ptr<ModelProvisioningCoordinator> m_models;
    std::shared_ptr<LocalIntelligenceClient> m_local;
    std::unique_ptr<IntelligenceProvider> m_provider;
    IntelligenceStop m_stop = makeIntelligenceStop();
    // The warm-up's thread (one at a time).
    QThreadPool m_pool;
};

} // namespace vorn
