#pragma once
// The one error of the model transports, and the result of their calls.
//
// Every case has a fixed user-facing text, looked up in the application's
// translations with the English text as its source; a server's own
// `message` is shown as it came, untranslated (its presence, not its
// content, decides: an empty message is shown empty). `underlying` keeps
// what a lower layer said, for the log; it never reaches the description.
// A local runner's own sentence written for the user (a prompt longer than
// the model's context: "The conversation needs 1929 tokens; the model's
// context holds 256.") follows the fixed text (shownDetail).
//
// recoverySuggestion() says what the user can do about it, in the
// application's words ("… in Settings › Intelligence").
//
// Plain values; any thread (description() translates in the caller's thread).

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorn {

class IntelligenceError {
public:
    enum class Kind {
        modelNotFound,
        modelLoadFailed,
        generationFailed,
        rateLimited,
        unauthorized,
        forbidden,
        notFound,
        badRequest,
        server,
        xpcConnectionFailed,
        xpcConnectionInterrupted,
        serviceNotReady,
        cancelled,
        invalidResponse,
        notImplemented,
    };

    static IntelligenceError modelNotFound(std::string path) { return {Kind::modelNotFound, std::move(path), {}, {}}; }
    static IntelligenceError modelLoadFailed(std::string underlying = {})
    {
        return {Kind::modelLoadFailed, {}, std::move(underlying), {}};
    }
    static IntelligenceError generationFailed(std::string underlying = {})
    {
        return {Kind::generationFailed, {}, std::move(underlying), {}};
    }
    // The runner's prompt did not fit the model's context; `sentence` is the
    // runner's own, shown to the user.
    static IntelligenceError contextTooSmall(std::string sentence)
    {
        IntelligenceError error{Kind::generationFailed, {}, sentence, {}};
        error.m_shownDetail = std::move(sentence);
        error.m_contextTooSmall = true;
        return error;
    }
    // rateLimited … server: by kind, carrying the server's record.
    static IntelligenceError serverFailure(Kind kind, IntelligenceServerError record)
    {
        return {kind, {}, {}, std::move(record)};
    }
    static IntelligenceError of(Kind kind) { return {kind, {}, {}, {}}; }

    // The case chosen by the HTTP status (400 badRequest, 401 unauthorized,
    // 403 forbidden, 404 notFound, 429 rateLimited, else server), carrying
    // IntelligenceServerError::parse of the exchange.
    static IntelligenceError httpFailure(int64_t status, std::string_view body,
        const std::vector<std::pair<std::string, std::string>>& headers);
    // unauthorized with the record {code "no_credential"}: no identity and
    // no endpoint token, nothing sent.
    static IntelligenceError noCredential();

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    [[nodiscard]] const std::string& underlying() const noexcept { return m_underlying; }
    [[nodiscard]] const std::optional<IntelligenceServerError>& serverError() const noexcept { return m_server; }

    [[nodiscard]] const std::string& shownDetail() const noexcept { return m_shownDetail; }
    [[nodiscard]] bool isContextTooSmall() const noexcept { return m_contextTooSmall; }

    // The user-facing text.
    [[nodiscard]] QString description() const;
    // What the user can do, or empty where nothing but waiting helps.
    [[nodiscard]] QString recoverySuggestion() const;
    // For the log: the case, the server's code and what lay beneath.
    [[nodiscard]] std::string debugDescription() const;

    friend bool operator==(const IntelligenceError&, const IntelligenceError&) = default;

private:
    IntelligenceError(Kind kind, std::string path, std::string underlying, std::optional<IntelligenceServerError> server)
        : m_kind(kind)
        , m_path(std::move(path))
        , m_underlying(std::move(underlying))
        , m_server(std::move(server))
    {
    }

    Kind m_kind;
    std::string m_path;
    std::string m_underlying;
    std::optional<IntelligenceServerError> m_server;
    std::string m_shownDetail;
    bool m_contextTooSmall = false;
};

// A transport call's value or its error.
template <class T>
class IntelligenceResult {
public:
    IntelligenceResult(T value)
        : m_value(std::move(value))
    {
    }
    IntelligenceResult(IntelligenceError error)
        : m_value(std::move(error))
    {
    }

    [[nodiscard]] bool ok() const noexcept { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const T& value() const { return std::get<T>(m_value); }
    [[nodiscard]] T& value() { return std::get<T>(m_value); }
    [[nodiscard]] const IntelligenceError& error() const { return std::get<IntelligenceError>(m_value); }

private:
    std::variant<T, IntelligenceError> m_value;
};

// The result of a call that answers nothing but success.
struct IntelligenceDone {
    friend bool operator==(const IntelligenceDone&, const IntelligenceDone&) = default;
};
using IntelligenceStatus = IntelligenceResult<IntelligenceDone>;

} // namespace vorn
