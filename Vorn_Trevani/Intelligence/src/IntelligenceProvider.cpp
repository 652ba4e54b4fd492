/*
 * Decides from the stored settings, the build environment and the installed model which route a
 * feature takes, and builds the orchestrator that serves it. The same routing decision drives
 * setupNeed(), so what the user is told matches where a request would go. The remote client is
 * cached under m_remoteLock and replaced when the endpoint changes, and it asks back here for its
 * token. Tokens live in the keyring under the endpoint's host, so changing the endpoint's origin
 * also removes tokens. Setters write the settings or the keyring first and signal afterwards, so a
 * listener that reads back sees the new state.
 */
#include "VornTrevani/Intelligence/IntelligenceProvider.h"

#include "IntelligenceLogging.h"

#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QSettings>

namespace vorn {

namespace {

// Where a token goes: the scheme, host and port, the port spelled out.
QString originOf(const std::optional<QUrl>& url)
{
    // No URL gives an empty text, which equals no real origin, so clearing the endpoint counts as
    // a change of origin.
    if (!url)
        return {};
    const QString scheme = url->scheme().toLower();
    // An https URL without a port and the same one with 443 written out give equal texts. The path
    // is left out, so editing only the path keeps the token.
    return QStringLiteral("%1://%2:%3").arg(scheme, url->host().toLower()).arg(url->port(scheme == u"https" ? 443 : 80));
}

QString endpointSettingsKey() { return QStringLiteral("BuildEnvironment/") + QLatin1String(intelligenceBaseURLKey); }

} // namespace

IntelligenceProvider::IntelligenceProvider(IntelligenceProviderServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

bool IntelligenceProvider::isEnabled() const
{
    return m_services.settings->value(QLatin1String(intelligenceEnabledKey), false).toBool();
}

void IntelligenceProvider::setEnabled(bool enabled)
{
    m_services.settings->setValue(QLatin1String(intelligenceEnabledKey), enabled);
    m_services.settings->sync();
    emit enabledDidChange(enabled);
}

IntelligenceLocalityRoute IntelligenceProvider::storedRoute() const
{
    const QVariant stored = m_services.settings->value(QLatin1String(intelligenceRouteKey));
    // A missing value, or one of another type, falls back to local, as does a text that names no
    // route. Nothing unreadable in the settings can therefore send requests off the machine.
    if (stored.typeId() != QMetaType::QString)
        return IntelligenceLocalityRoute::local;
    return localityRouteFromRawValue(stored.toString().toStdString()).value_or(IntelligenceLocalityRoute::local);
}

void IntelligenceProvider::setStoredRoute(IntelligenceLocalityRoute route)
{
    m_services.settings->setValue(QLatin1String(intelligenceRouteKey), QString::fromLatin1(rawValue(route)));
    m_services.settings->sync();
    emit routeDidChange();
}

std::optional<ModelDescriptor> IntelligenceProvider::configuredModel() const
{
    return ModelDescriptor::configured(*m_services.environment);
}

bool IntelligenceProvider::isModelInstalled() const
{
    const std::optional<ModelDescriptor> model = configuredModel();
    return model && m_services.store->isInstalled(*model);
}

std::optional<QUrl> IntelligenceProvider::endpoint() const { return m_services.environment->intelligenceBaseURL(); }

bool IntelligenceProvider::isEndpointSetByEnvironment()
{
    return BuildEnvironment::isSetInProcessEnvironment(QString::fromLatin1(intelligenceBaseURLKey));
}

IntelligenceProvider::EndpointChange IntelligenceProvider::setEndpoint(const QString& text)
{
    // Refused before any token or setting is touched.
    if (isEndpointSetByEnvironment())
        return {tr("The endpoint is set by the environment variable %1.").arg(QLatin1String(intelligenceBaseURLKey))};
    const QString trimmed = text.trimmed();
    const std::optional<QUrl> typed = BuildEnvironment::acceptableIntelligenceEndpoint(trimmed);
    // An empty text is accepted: it clears the endpoint. Only a text that is there but not
    // acceptable is an error.
    if (!trimmed.isEmpty() && !typed)
        return {tr("This address cannot carry the assistant's requests: use https://, or http:// only to this "
                   "machine (localhost, 127.0.0.1 or ::1), with no user name or password in it.")};
    // Has to be read before the setting is written, since the old host is needed to find the old
    // token.
    const std::optional<QUrl> before = endpoint();
    EndpointChange change;
    // Without a keyring or an earlier endpoint, or with the origin unchanged, no token is touched.
    if (m_services.keyring && before && originOf(before) != originOf(typed)) {
        // The tokens kept for the old host and for the new one were typed
        // for another origin: neither may follow the requests.
        QStringList hosts{before->host()};
        // Keyring items are named by host alone. When only the scheme or the port changes, both
        // endpoints share one item, and it is listed once.
        if (typed && typed->host() != before->host())
            hosts.append(typed->host());
        for (const QString& host : hosts) {
            const KeyringItem item{intelligenceKeyringService, host.toStdString(), KeyringPlace::current};
            const KeyringAnswer held = m_services.keyring->read(item);
            if (!held.value)
                continue;
            // Returning here leaves the setting unwritten, so the old endpoint stays in force when
            // a token cannot be removed.
            if (const std::string problem = m_services.keyring->remove(item); !problem.empty())
                return {tr("The endpoint was not changed: its token could not be removed: %1")
                            .arg(QString::fromStdString(problem))};
            change.tokenRemoved = true;
        }
    }
    if (trimmed.isEmpty())
        m_services.settings->remove(endpointSettingsKey());
    else
        m_services.settings->setValue(endpointSettingsKey(), trimmed);
    m_services.settings->sync();
    // Sent once the setting is stored and synced, and before the token's signal, so listeners
    // learn of the new endpoint first.
    emit endpointChanged();
    if (change.tokenRemoved)
        emit endpointTokenChanged();
    return change;
}

IntelligenceLocalityRoute IntelligenceProvider::routeFor(IntelligenceFeature feature) const
{
    const bool describing = feature == IntelligenceFeature::columnDescription || feature == IntelligenceFeature::missingDescriptions;
    // The two description features use an installed on-device model even when Cloud is stored.
    // With Cloud stored and no model installed, they go to the Cloud like the others.
    if (describing && isModelInstalled())
        return IntelligenceLocalityRoute::local;
    // A local route without its model stays local (and says so): requests
    // leave the machine only when the user chose Cloud.
    return storedRoute();
}

std::shared_ptr<IntelligenceOrchestrator> IntelligenceProvider::makeClient(IntelligenceFeature feature)
{
    const IntelligenceLocalityRoute route = routeFor(feature);
    std::shared_ptr<IntelligenceClient> local = m_services.local;
    // The remote client is made only for the remote route. It is null when no endpoint is set, and
    // the orchestrator then answers each call with its "no_endpoint" error. The route is fixed
    // here: a later change of the setting affects only orchestrators made after it.
    std::shared_ptr<IntelligenceClient> remote = route == IntelligenceLocalityRoute::remote ? remoteClient() : nullptr;
    return std::make_shared<IntelligenceOrchestrator>(route, std::move(local), std::move(remote));
}

std::optional<IntelligenceSetupNeed> IntelligenceProvider::setupNeed(IntelligenceFeature feature,
    const ModelInstallState* download) const
{
    using Place = IntelligenceSetupNeed::Place;
    // Asks about the route the feature would really take, not the stored one. With Cloud stored,
    // no endpoint and the model installed, a column description needs nothing, while other
    // features need an endpoint.
    switch (routeFor(feature)) {
    case IntelligenceLocalityRoute::local: {
        // Comes before the installation check because a build without a model has nothing to
        // download: the way out is the Cloud, either by choosing it or by setting its endpoint
        // first.
        if (!configuredModel()) {
            // Nothing on this computer can answer: say whether the Cloud would.
            if (const std::optional<QUrl> cloud = endpoint())
                return IntelligenceSetupNeed{tr("This build has no on-device model. Choose Cloud in Settings \u203a "
                                                "Intelligence to send requests to %1.")
                                                 .arg(cloud->host()),
                    Place::route};
            return IntelligenceSetupNeed{tr("This build has no on-device model, and no Cloud endpoint is set: nothing can "
                                            "answer yet. Set a Cloud endpoint in Settings \u203a Intelligence."),
                Place::cloudEndpoint};
        }
        if (isModelInstalled())
            return std::nullopt;
        // Without a download state from the caller, the model is reported as not downloaded yet.
        // An installed model has already returned above, whatever the download state says.
        const ModelInstallState::Kind kind = download ? download->kind : ModelInstallState::Kind::notInstalled;
        // The percentage is cut, not rounded: a fraction of 0.456 shows 45, and 0.999 shows 99, so
        // 100 does not appear early.
        if (kind == ModelInstallState::Kind::downloading)
            return IntelligenceSetupNeed{tr("The on-device model is downloading (%1 %). It answers once it is installed.")
                                             .arg(int(download->fraction * 100)),
                Place::modelDownload};
        if (kind == ModelInstallState::Kind::failed)
            return IntelligenceSetupNeed{tr("The on-device model's download failed. Download it again in Settings \u203a "
                                            "Intelligence."),
                Place::modelDownload};
        return IntelligenceSetupNeed{tr("The on-device model is not downloaded yet. Download it in Settings \u203a Intelligence."),
            Place::modelDownload};
    }
    case IntelligenceLocalityRoute::remote:
        if (endpoint())
            return std::nullopt;
        // On-Device is offered as a way out only when its model is installed, so that following
        // the advice does not lead to a second need.
        if (isModelInstalled())
            return IntelligenceSetupNeed{tr("Cloud is chosen, but no Cloud endpoint is set. Set one, or choose On-Device, in "
                                            "Settings \u203a Intelligence."),
                Place::cloudEndpoint};
        return IntelligenceSetupNeed{tr("Cloud is chosen, but no Cloud endpoint is set. Set one in Settings \u203a Intelligence."),
            Place::cloudEndpoint};
    case IntelligenceLocalityRoute::hybrid:
        // A stored "hybrid" is parsed as a valid route, so this case can be reached. It leaves the
        // switch for the answer below, in line with the orchestrator, which has no client for it.
        break;
    }
    return IntelligenceSetupNeed{tr("This route is not available. Choose On-Device or Cloud in Settings \u203a Intelligence."),
        Place::route};
}

std::optional<QString> IntelligenceProvider::unavailableReason(IntelligenceFeature feature) const
{
    // Called without a download state, so a model that is downloading or whose download failed is
    // described here as not downloaded yet.
    if (std::optional<IntelligenceSetupNeed> need = setupNeed(feature))
        return std::move(need->reason);
    return std::nullopt;
}

std::shared_ptr<RemoteIntelligenceClient> IntelligenceProvider::remoteClient()
{
    const std::optional<QUrl> url = endpoint();
    std::lock_guard lock(m_remoteLock);
    // Dropping the cached client does not end requests in progress: an orchestrator that holds it
    // keeps it alive through its own shared pointer.
    if (!url) {
        m_remoteEndpoint.reset();
        m_remote.reset();
        return nullptr;
    }
    // The whole URL is compared, not just the origin, because the client posts to exactly this
    // address. A new path therefore makes a new client even though the token stays.
    if (m_remote && m_remoteEndpoint == url)
        return m_remote;
    RemoteEndpointSettings settings;
    settings.endpoint = *url;
    settings.timeoutSeconds = 125;
    // The client carries its own copy of the URL, so one made for an earlier endpoint never picks
    // up the token of the present one's host. The captured `this` means the provider must outlive
    // the requests of the clients it made.
    settings.credentials = [this, endpoint = *url] { return credentials(endpoint); };
    m_remote = std::make_shared<RemoteIntelligenceClient>(std::move(settings));
    m_remoteEndpoint = url;
    return m_remote;
}

IntelligenceResult<std::string> IntelligenceProvider::credentials(const QUrl& endpoint) const
{
    // The signed-in identity wins over the token kept for the endpoint. An empty token counts as
    // none, so the search goes on to the keyring.
    if (m_services.identityToken) {
        if (std::optional<std::string> token = m_services.identityToken(); token && !token->empty())
            return *token;
    }
    if (m_services.keyring) {
        const KeyringAnswer answer = m_services.keyring->read(
            {intelligenceKeyringService, endpoint.host().toStdString(), KeyringPlace::current});
        if (answer.value && !answer.value->empty())
            return *answer.value;
        // A keyring that fails ends in the same answer as one without a token, so this warning is
        // what tells the two apart. It logs the problem and not the token.
        if (!answer.problem.empty())
            qCWarning(lcIntelligence).noquote() << "The endpoint token could not be read:" << QString::fromStdString(answer.problem);
    }
    return IntelligenceError::noCredential();
}

IntelligenceProvider::TokenState IntelligenceProvider::endpointTokenState() const
{
    const std::optional<QUrl> url = endpoint();
    if (!url || !m_services.keyring)
        return {};
    const KeyringAnswer answer
        = m_services.keyring->read({intelligenceKeyringService, url->host().toStdString(), KeyringPlace::current});
    // Reports whether a non-empty token is held and what went wrong in reading it; the token
    // itself is not handed out.
    return {answer.value && !answer.value->empty(), QString::fromStdString(answer.problem)};
}

QString IntelligenceProvider::setEndpointToken(const QString& token)
{
    const std::optional<QUrl> url = endpoint();
    if (!url)
        return tr("No Cloud endpoint is configured.");
    if (!m_services.keyring)
        return tr("No keyring is available: the token cannot be kept.");
    // Spaces or a line break copied along with the token are dropped before it is stored, and a
    // text of nothing else is refused below.
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty())
        return tr("The token is empty.");
    // Stored under the same service, host and place that credentials() reads; a difference in any
    // of them would leave the token unfound. The middle argument is a label that names the host.
    const std::string problem = m_services.keyring->write({intelligenceKeyringService, url->host().toStdString(),
        KeyringPlace::current}, tr("Vorn Trevani Cloud endpoint (%1)").arg(url->host()).toStdString(), trimmed.toStdString());
    if (problem.empty())
        emit endpointTokenChanged();
    // An empty text means the token was kept, as in removeEndpointToken().
    return QString::fromStdString(problem);
}

QString IntelligenceProvider::removeEndpointToken()
{
    const std::optional<QUrl> url = endpoint();
    // With no endpoint or no keyring there is nothing to remove: this counts as success, but no
    // change is signalled.
    if (!url || !m_services.keyring)
        return {};
    const std::string problem
        = m_services.keyring->remove({intelligenceKeyringService, url->host().toStdString(), KeyringPlace::current});
    if (problem.empty())
        emit endpointTokenChanged();
    return QString::fromStdString(problem);
}

void IntelligenceProvider::warmUpLocalModel()
{
    // Makes repeated calls cheap once the model is loaded, and comes before the installation
    // check, which looks at the disk.
    if (m_services.local->isReady())
        return;
    if (!isModelInstalled()) {
        qCInfo(lcIntelligence) << "On-device model not installed; skipping warmup.";
        return;
    }
    // Goes straight to the client with a stop nobody else holds, so cancelGeneration() on an
    // orchestrator does not reach it. The calling thread is held until the warm-up ends. A failure
    // is only logged, and the caller is not told.
    const IntelligenceStatus warmed = m_services.local->warmup(makeIntelligenceStop());
    if (!warmed)
        qCWarning(lcIntelligence).noquote() << "Local intelligence warmup failed:" << warmed.error().description();
}

} // namespace vorn
