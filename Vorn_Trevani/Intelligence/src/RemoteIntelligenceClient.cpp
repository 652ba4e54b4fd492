/*
 * Sends one request to the configured endpoint as an HTTP POST, blocking the calling thread, and
 * turns the outcome into a response or an IntelligenceError. The steps run from cheap to costly:
 * endpoint, stop flag, credentials, encoding, then the network. Of a reply, the status is judged
 * first, then its length, and only a complete 2xx body is decoded.
 */
#include "VornTrevani/Intelligence/RemoteIntelligenceClient.h"

#include "IntelligenceLogging.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <CVornCore/Connectors/WebRequest.h>
#include <CVornCore/Sql/EngineFailure.h>

#include <QUrlQuery>

namespace vorn {

RemoteIntelligenceClient::RemoteIntelligenceClient(RemoteEndpointSettings settings)
    : m_settings(std::move(settings))
{
}

IntelligenceResult<IntelligenceResponse> RemoteIntelligenceClient::generate(const IntelligenceRequest& request,
    const IntelligenceStop& stop)
{
    const QUrl& url = m_settings.endpoint;
    if (!BuildEnvironment::isAcceptableIntelligenceEndpoint(url))
        return IntelligenceError::serverFailure(IntelligenceError::Kind::notFound, IntelligenceServerError{"no_endpoint", {}, {}, {}, {}});
    if (stop && stop->load())
        return IntelligenceError::of(IntelligenceError::Kind::cancelled);
    // Asked for only once the endpoint and the stop flag have passed, so no token is fetched for a
    // request that will not be sent.
    IntelligenceResult<std::string> token = m_settings.credentials ? m_settings.credentials() : IntelligenceError::noCredential();
    if (!token)
        return token.error();

    // The token travels once, as the header's bearer (the endpoint's
    // authentication); a copy in the body would only be one more place for
    // a server's request log to keep it.
    IntelligenceRequest sent = request;
    sent.idToken.reset();
    // A version set by the caller is kept; only an absent one is filled in.
    if (!sent.apiVersion)
        sent.apiVersion = std::string(intelligenceApiVersion);
    std::string body;
    try {
        body = encodeRequest(sent);
    } catch (const std::exception& error) {
        return IntelligenceError::generationFailed(error.what());
    }

    cvorn::WebRequest web;
    web.method = "POST";
    web.service = "Intelligence";
    web.useTls = url.scheme() == QLatin1String("https");
    web.host = url.host(QUrl::FullyEncoded).toStdString();
    web.port = uint16_t(url.port(web.useTls ? 443 : 80));
    web.path = url.path(QUrl::FullyDecoded).isEmpty() ? std::string("/") : url.path(QUrl::FullyDecoded).toStdString();
    // Items keep their order and repeats: "?a=1&a=2" becomes two pairs.
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        web.query.emplace_back(name.toStdString(), value.toStdString());
    web.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"Authorization", "Bearer " + token.value()}};
    web.body = std::move(body);
    web.timeoutSeconds = m_settings.timeoutSeconds;

    long status = 0;
    std::string reply;
    std::vector<std::pair<std::string, std::string>> headers;
    bool truncated = false;
    try {
        cvorn::WebResponse response(web, stop);
        // Copied out because the response object ends with this try block, while status, headers
        // and body are needed after it.
        status = response.status();
        headers = response.headers();
        reply = response.readAll(m_settings.replyLimitBytes, &truncated);
    } catch (const cvorn::EngineFailure& failure) {
        // A stop can surface as some other transport failure, so the flag is looked at as well as
        // the code; the caller then gets cancelled instead of generationFailed.
        if (failure.code() == cvorn::errorcode::taskCancelled || (stop && stop->load()))
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        return IntelligenceError::generationFailed(failure.what());
    }
    // Tested before truncation, so an overlong error page is still reported with its HTTP status.
    if (status < 200 || status > 299) {
        IntelligenceError error = IntelligenceError::httpFailure(status, reply, headers);
        // What the user reads; a server that echoes the token does not put it in the log.
        QString said = error.description();
        said.replace(QString::fromStdString(token.value()), QStringLiteral("\u2026"));
        qCWarning(lcIntelligence).noquote() << QStringLiteral("Remote intelligence %1: %2").arg(status).arg(said);
        return error;
    }
    // A cut body is not passed to the decoder, so the log names the size limit rather than a parse
    // error.
    if (truncated) {
        qCWarning(lcIntelligence) << "Remote intelligence response over" << m_settings.replyLimitBytes << "bytes; not read.";
        return IntelligenceError::of(IntelligenceError::Kind::invalidResponse);
    }
    try {
        return decodeResponse(reply);
    } catch (const std::exception& error) {
        qCWarning(lcIntelligence).noquote() << "Remote intelligence response decode failed:" << error.what();
        return IntelligenceError::of(IntelligenceError::Kind::invalidResponse);
    }
}

} // namespace vorn
