/*
 * Builds service errors from HTTP answers and turns an error's kind and details into text for
 * people and for debugging. An HTTP failure is parsed into a server record, while its kind comes
 * from the status code alone. Text for people is translated by Qt at the moment it is asked for,
 * so it follows the translators installed then. The server's own message outranks the fixed
 * sentence, and the recovery advice looks at a flag and the server's code before it falls back on
 * the kind. The underlying cause appears in the debug text and not in the translated ones.
 */
#include "VornTrevani/IntelligenceProtocol/IntelligenceError.h"

#include <QCoreApplication>

namespace vorn {

namespace {

// Returns the English source text, not a translation: QT_TRANSLATE_NOOP marks a literal for
// extraction and leaves it unchanged, and description() looks it up later. The context string must
// match the one given to translate(), or the lookup misses and the English text shows.
const char* fixedText(IntelligenceError::Kind kind)
{
    using Kind = IntelligenceError::Kind;
    // There is no default label, so a compiler that checks enum switches can warn about a kind
    // without a text. The empty string below is reached when no case matches.
    switch (kind) {
    case Kind::modelNotFound:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence model was not found at the expected location.");
    case Kind::modelLoadFailed: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence model could not be loaded.");
    case Kind::generationFailed: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "Text generation failed.");
    case Kind::rateLimited:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "You've hit the rate limit or run out of available tokens. Please wait and try again.");
    case Kind::unauthorized:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "Your session isn't authorized for intelligence. Please sign in again.");
    case Kind::forbidden:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "Access to the intelligence service was denied. You may be out of available tokens.");
    case Kind::notFound: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence service endpoint could not be found.");
    case Kind::badRequest: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence request was invalid.");
    case Kind::server:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence service is temporarily unavailable. Please try again.");
    case Kind::xpcConnectionFailed: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "Could not connect to the intelligence service.");
    case Kind::xpcConnectionInterrupted:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The connection to the intelligence service was interrupted.");
    case Kind::serviceNotReady: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence service is not ready yet.");
    case Kind::cancelled: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The generation was cancelled.");
    case Kind::invalidResponse:
        return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "The intelligence service returned an unreadable response.");
    case Kind::notImplemented: return QT_TRANSLATE_NOOP("vorn::IntelligenceError", "This intelligence mode is not available yet.");
    }
    return "";
}

// Untranslated on purpose of use: debugDescription() must read the same whatever language is
// installed.
const char* caseName(IntelligenceError::Kind kind)
{
    using Kind = IntelligenceError::Kind;
    switch (kind) {
    case Kind::modelNotFound: return "modelNotFound";
    case Kind::modelLoadFailed: return "modelLoadFailed";
    case Kind::generationFailed: return "generationFailed";
    case Kind::rateLimited: return "rateLimited";
    case Kind::unauthorized: return "unauthorized";
    case Kind::forbidden: return "forbidden";
    case Kind::notFound: return "notFound";
    case Kind::badRequest: return "badRequest";
    case Kind::server: return "server";
    case Kind::xpcConnectionFailed: return "xpcConnectionFailed";
    case Kind::xpcConnectionInterrupted: return "xpcConnectionInterrupted";
    case Kind::serviceNotReady: return "serviceNotReady";
    case Kind::cancelled: return "cancelled";
    case Kind::invalidResponse: return "invalidResponse";
    case Kind::notImplemented: return "notImplemented";
    }
    return "unknown";
}

} // namespace

IntelligenceError IntelligenceError::httpFailure(int64_t status, std::string_view body,
    const std::vector<std::pair<std::string, std::string>>& headers)
{
    IntelligenceServerError record = IntelligenceServerError::parse(status, body, headers);
    Kind kind = Kind::server;
    // The kind follows the status argument even if the body carries another httpStatus: a 500
    // answer whose body says 429 is still Kind::server. A status not listed, such as 422, also
    // ends as server. IntelligenceServerError::parse names the same five statuses, so a new one
    // belongs in both switches.
    switch (status) {
    case 400: kind = Kind::badRequest; break;
    case 401: kind = Kind::unauthorized; break;
    case 403: kind = Kind::forbidden; break;
    case 404: kind = Kind::notFound; break;
    case 429: kind = Kind::rateLimited; break;
    default: break;
    }
    return serverFailure(kind, std::move(record));
}

IntelligenceError IntelligenceError::noCredential()
{
    // The record has no message and no HTTP status, so description() falls back to the fixed
    // unauthorized text. recoverySuggestion() compares this exact code; changing it in one place
    // loses the advice about entering a token.
    return serverFailure(Kind::unauthorized, IntelligenceServerError{"no_credential", {}, {}, {}, {}});
}

QString IntelligenceError::description() const
{
    // A server message is shown as received, without translation, and m_shownDetail is then left
    // out.
    if (m_server && m_server->message)
        return QString::fromStdString(*m_server->message);
    const QString fixed = QCoreApplication::translate("vorn::IntelligenceError", fixedText(m_kind));
    return m_shownDetail.empty() ? fixed : fixed + QLatin1Char(' ') + QString::fromStdString(m_shownDetail);
}

QString IntelligenceError::recoverySuggestion() const
{
    // The lambda passes a variable to translate(), which the extraction tool cannot read, so each
    // literal handed to it needs its own QT_TRANSLATE_NOOP.
    const auto text = [](const char* source) { return QCoreApplication::translate("vorn::IntelligenceError", source); };
    // Tested before the kind, because the flag calls for more exact advice than the switch could
    // give.
    if (m_contextTooSmall)
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "The on-device model's context is too small for this request: choose Cloud in Settings \u203a "
            "Intelligence, or configure a model with a longer context."));
    // Must come before the switch: noCredential() has the kind unauthorized, which would otherwise
    // advise checking a token that was never entered.
    if (m_server && m_server->code == "no_credential")
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "Enter the Cloud endpoint's token in Settings \u203a Intelligence, or choose On-Device there."));
    switch (m_kind) {
    case Kind::modelNotFound:
    case Kind::modelLoadFailed:
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError", "Download the on-device model in Settings \u203a Intelligence."));
    case Kind::unauthorized:
    case Kind::forbidden:
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "Check the Cloud endpoint's token in Settings \u203a Intelligence."));
    case Kind::generationFailed:
    case Kind::invalidResponse:
    case Kind::xpcConnectionFailed:
    case Kind::xpcConnectionInterrupted:
    case Kind::serviceNotReady:
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "Try again; if it fails again, choose the other route in Settings \u203a Intelligence."));
    case Kind::notFound:
    case Kind::badRequest:
    case Kind::notImplemented:
        return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError",
            "Check the Cloud endpoint in Settings \u203a Intelligence, or choose On-Device there."));
    case Kind::server: return text(QT_TRANSLATE_NOOP("vorn::IntelligenceError", "Try again in a moment."));
    // These two kinds give an empty string, so a caller must be ready for an error without a
    // suggestion.
    case Kind::rateLimited:
    case Kind::cancelled: break;
    }
    return {};
}

std::string IntelligenceError::debugDescription() const
{
    std::string text = caseName(m_kind);
    // A 429 without a usable body gives "rateLimited (rate_limited, HTTP 429)", and noCredential()
    // gives "unauthorized (no_credential)", as it has no status to print.
    if (m_server)
        text += " (" + m_server->code + (m_server->httpStatus ? ", HTTP " + std::to_string(*m_server->httpStatus) : "") + ")";
    if (!m_underlying.empty())
        text += ": " + m_underlying;
    return text;
}

} // namespace vorn
