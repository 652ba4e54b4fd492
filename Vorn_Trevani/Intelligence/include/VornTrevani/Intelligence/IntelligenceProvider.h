#pragma once
// The one place where assistant features obtain a model client.
//
// It owns the user's choices — whether intelligence is enabled at all
// ("Intelligence.Enabled", set by the consent sheet and the settings pane)
// and where generation runs ("Intelligence.Route": "local" On-Device,
// "remote" Cloud, read exactly; anything else is local) — and makes each
// feature an orchestrator over the application's one local client and the
// remote client of the configured endpoint.
//
// Routing, first rule that applies:
//   - the dictionary's descriptions with the model installed: local;
//   - the stored route (local or remote, hybrid).
// A local route without an installed model stays local and fails with
// `modelNotFound`: data leaves the machine only when the user chose Cloud.
// Without an endpoint the remote route fails before anything is sent.
//
// The remote client is cached per endpoint. Its credential is the
// signed-in identity's token when there is one, else the endpoint token
// kept in the keyring, else nothing is sent ("no_credential").
//
// Main thread for the settings and makeClient(); the clients themselves are
// used from worker threads.

#include "VornTrevani/Intelligence/IntelligenceClient.h"
#include "VornTrevani/Intelligence/IntelligenceOrchestrator.h"
#include "VornTrevani/Intelligence/IntelligenceSetupNeed.h"
#include "VornTrevani/Intelligence/LocalIntelligenceClient.h"
#include "VornTrevani/Intelligence/ModelStore.h"
#include "VornTrevani/Intelligence/RemoteIntelligenceClient.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace vorn {

class BuildEnvironment;
class KeyringBackend;
struct ModelInstallState;

inline constexpr const char* intelligenceEnabledKey = "Intelligence.Enabled";
inline constexpr const char* intelligenceRouteKey = "Intelligence.Route";
// The keyring item of the endpoint token: this service, the endpoint's host as account.
inline constexpr const char* intelligenceKeyringService = "vorn-trevani.intelligence-endpoint";

struct IntelligenceProviderServices {
    QSettings* settings = nullptr;
    const BuildEnvironment* environment = nullptr;
    ModelStore* store = nullptr;
    std::shared_ptr<LocalIntelligenceClient> local;
    // May be null (no keyring): then only a signed-in identity is a credential.
    KeyringBackend* keyring = nullptr;
    // The signed-in user's identity token; none when nobody is signed in.
    std::function<std::optional<std::string>()> identityToken;
};

class IntelligenceProvider final : public QObject {
    Q_OBJECT

public:
    explicit IntelligenceProvider(IntelligenceProviderServices services, QObject* parent = nullptr);

    [[nodiscard]] bool isEnabled() const;
    void setEnabled(bool enabled);
    [[nodiscard]] IntelligenceLocalityRoute storedRoute() const;
    // Stores the route and says routeDidChange (also when it is the same).
    void setStoredRoute(IntelligenceLocalityRoute route);

    [[nodiscard]] std::optional<ModelDescriptor> configuredModel() const;
    [[nodiscard]] bool isModelInstalled() const;
    [[nodiscard]] std::optional<QUrl> endpoint() const;
    // Whether the process environment names the endpoint: then it cannot be
    // set here.
    [[nodiscard]] static bool isEndpointSetByEnvironment();
    // What setEndpoint did: the problem (then nothing was stored), and
    // whether a stored token was removed because the endpoint's origin
    // (scheme, host and port) changed: a token is only ever sent to the
    // origin it was typed for.
    struct EndpointChange {
        QString problem;
        bool tokenRemoved = false;
    };
    // Stores the user's endpoint (trimmed) in the settings; an empty text
    // removes it. An address the endpoint rule refuses is not stored.
    [[nodiscard]] EndpointChange setEndpoint(const QString& text);

    [[nodiscard]] IntelligenceLocalityRoute routeFor(IntelligenceFeature feature) const;
    [[nodiscard]] std::shared_ptr<IntelligenceOrchestrator> makeClient(IntelligenceFeature feature);
    // What the feature's route lacks before a model can answer it, and
    // where it is set up; none when it has a model: On-Device without a
    // model in this build (then whether a Cloud endpoint would serve), not
    // downloaded or still downloading (`download`: the model's install
    // state, when the caller follows it; else the disk is asked), Cloud
    // without an endpoint. Consent is not asked here: the activation gate
    // asks for it on use.
    [[nodiscard]] std::optional<IntelligenceSetupNeed> setupNeed(IntelligenceFeature feature,
        const ModelInstallState* download = nullptr) const;
    // The need's sentence alone (a disabled control's tooltip).
    [[nodiscard]] std::optional<QString> unavailableReason(IntelligenceFeature feature) const;
    // The client of the current endpoint (the same object while it stays); none without one.
    [[nodiscard]] std::shared_ptr<RemoteIntelligenceClient> remoteClient();
    [[nodiscard]] const std::shared_ptr<LocalIntelligenceClient>& localClient() const noexcept { return m_services.local; }
    // The token a remote request is sent with, or why there is none.
    [[nodiscard]] IntelligenceResult<std::string> credentials(const QUrl& endpoint) const;

    // The endpoint's token, as the settings pane keeps it in the keyring (one
    // item per endpoint host). Read only to say whether there is one: the
    // token itself never leaves the keyring but for a request.
    struct TokenState {
        bool stored = false;
        QString problem; // the keyring could not be asked (then `stored` is false)
    };
    [[nodiscard]] TokenState endpointTokenState() const;
    // Stores (or replaces) the token of the configured endpoint; the problem,
    // or empty when it was kept. Nothing without an endpoint or a keyring.
    [[nodiscard]] QString setEndpointToken(const QString& token);
    [[nodiscard]] QString removeEndpointToken();

    // Loads the installed model in the runner (worker thread); logs a failure.
    void warmUpLocalModel();

signals:
    void routeDidChange();
    void endpointTokenChanged();
    void endpointChanged();
    void enabledDidChange(bool enabled);

private:
    IntelligenceProviderServices m_services;
    std::mutex m_remoteLock;
    std::optional<QUrl> m_remoteEndpoint;
    std::shared_ptr<RemoteIntelligenceClient> m_remote;
};

} // namespace vorn
