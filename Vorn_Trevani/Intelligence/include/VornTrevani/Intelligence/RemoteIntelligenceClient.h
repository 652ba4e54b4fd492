#pragma once
// The client of the remote route: each generation is one HTTPS POST of the
// request's JSON to the configured endpoint (or plain HTTP to this machine,
// BuildEnvironment::isAcceptableIntelligenceEndpoint), answered by a
// response record or an error record. Through the connectors' HTTP client:
// no redirect is followed, the reply is capped, and the token goes once, as
// the bearer of the "Authorization" header (the body carries no idToken),
// never into the log.
//
// Without a credential nothing is sent (`unauthorized`, "no_credential").
// A stop ends its own request only. There is nothing to warm up.
//
// Any thread, concurrently.

#include "VornTrevani/Intelligence/IntelligenceClient.h"

#include <QUrl>

#include <functional>

namespace vorn {

struct RemoteEndpointSettings {
    QUrl endpoint;
    int timeoutSeconds = 125;
    // The bearer token for one request (the signed-in identity, else the
    // endpoint's token from the keyring), or the error that stops it.
    std::function<IntelligenceResult<std::string>()> credentials;
    size_t replyLimitBytes = 16u << 20;
};

class RemoteIntelligenceClient final : public IntelligenceClient {
public:
    explicit RemoteIntelligenceClient(RemoteEndpointSettings settings);

    [[nodiscard]] bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request,
        const IntelligenceStop& stop) override;

    [[nodiscard]] const QUrl& endpoint() const noexcept { return m_settings.endpoint; }

private:
    RemoteEndpointSettings m_settings;
};

} // namespace vorn
