#pragma once
// The records every assistant feature exchanges with a language model,
// whichever transport carries them: the request with its conversation, tools
// and tool choice, and the response with its tool calls, finish reason and
// usage. The same JSON text crosses to the local model runner (inside its
// socket envelopes) and to the remote endpoint (as the HTTP body).
//
// JSON: members are written in declaration order; an absent optional member
// is left out (never null). Reading accepts any order, ignores unknown
// members and counts a missing or null optional member as absent; a missing,
// null or mistyped required member fails the whole record with DecodingError.
// Integers are 64-bit signed JSON integers, other numbers IEEE doubles.
// Writing refuses a non-finite number (EncodingError): JSON cannot hold it.
//
// Plain values; any thread.

#include <VornCore/Foundation/JsonFwd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The version of this format the application and its runner speak.
inline constexpr std::string_view intelligenceApiVersion = "2026-06-23";

// The speaker of a message: "system", "user", "assistant", "tool", or any
// other string (unknown), which reads and writes back unchanged. Two roles
// are equal when their strings are (letter case matters).
class IntelligenceRole {
public:
    enum class Kind { system, user, assistant, tool, unknown };

    explicit IntelligenceRole(std::string raw)
        : m_raw(std::move(raw))
    {
    }
    static IntelligenceRole system() { return IntelligenceRole("system"); }
    static IntelligenceRole user() { return IntelligenceRole("user"); }
    static IntelligenceRole assistant() { return IntelligenceRole("assistant"); }
    static IntelligenceRole tool() { return IntelligenceRole("tool"); }

    [[nodiscard]] Kind kind() const noexcept;
    [[nodiscard]] const std::string& rawValue() const noexcept { return m_raw; }
    friend bool operator==(const IntelligenceRole&, const IntelligenceRole&) = default;

private:
    std::string m_raw;
};

// Why generation stopped: "stop", "toolCall", "lengthLimit", "error", or any
// other string (unknown), kept as the role is.
class IntelligenceFinishReason {
public:
    enum class Kind { stop, toolCall, lengthLimit, error, unknown };

    explicit IntelligenceFinishReason(std::string raw)
        : m_raw(std::move(raw))
    {
    }
    static IntelligenceFinishReason stop() { return IntelligenceFinishReason("stop"); }
    static IntelligenceFinishReason toolCall() { return IntelligenceFinishReason("toolCall"); }
    static IntelligenceFinishReason lengthLimit() { return IntelligenceFinishReason("lengthLimit"); }
    static IntelligenceFinishReason error() { return IntelligenceFinishReason("error"); }

    [[nodiscard]] Kind kind() const noexcept;
    [[nodiscard]] const std::string& rawValue() const noexcept { return m_raw; }
    friend bool operator==(const IntelligenceFinishReason&, const IntelligenceFinishReason&) = default;

private:
    std::string m_raw;
};

// How the model may use the tools; its raw value goes into a request's
// toolChoice. Not itself JSON.
enum class IntelligenceToolChoice { automatic, required, disabled };
[[nodiscard]] std::string_view rawValue(IntelligenceToolChoice choice) noexcept;
// "auto", "required", "none"; anything else (also "disabled") is none.
[[nodiscard]] std::optional<IntelligenceToolChoice> toolChoiceFromRawValue(std::string_view raw) noexcept;

struct IntelligenceToolDefinition {
    std::string name;
    std::string description;
    std::string parametersSchema; // JSON Schema as JSON text
    friend bool operator==(const IntelligenceToolDefinition&, const IntelligenceToolDefinition&) = default;
};

struct IntelligenceToolCall {
    std::string id;
    std::string name;
    std::string arguments; // JSON text
    friend bool operator==(const IntelligenceToolCall&, const IntelligenceToolCall&) = default;
};

struct IntelligenceMessage {
    IntelligenceRole role = IntelligenceRole::user();
    std::optional<std::string> content;
    std::optional<std::vector<IntelligenceToolCall>> toolCalls;
    std::optional<std::string> toolCallId;
    friend bool operator==(const IntelligenceMessage&, const IntelligenceMessage&) = default;
};

struct IntelligenceUsage {
    std::optional<int64_t> promptTokens;
    std::optional<int64_t> outputTokens;
    std::optional<int64_t> cachedPromptTokens;
    friend bool operator==(const IntelligenceUsage&, const IntelligenceUsage&) = default;
};

struct IntelligenceRequest {
    // Part of the record's JSON form, read when a peer sends it; this
    // application leaves it absent on every route (the remote client's
    // token is the "Authorization" header's bearer).
    std::optional<std::string> idToken;
    std::optional<std::string> apiVersion;
    std::vector<IntelligenceMessage> messages;
    std::optional<std::vector<IntelligenceToolDefinition>> tools;
    int64_t maxTokens = 0;
    double temperature = 0;
    std::optional<bool> reasoning;
    std::optional<std::string> toolChoice;
    friend bool operator==(const IntelligenceRequest&, const IntelligenceRequest&) = default;
};

struct IntelligenceResponse {
    std::string apiVersion{intelligenceApiVersion};
    std::optional<std::string> content;
    std::optional<std::vector<IntelligenceToolCall>> toolCalls;
    IntelligenceFinishReason finishReason = IntelligenceFinishReason::stop();
    std::optional<IntelligenceUsage> usage;
    std::optional<double> prefillTimeMs;
    std::optional<double> generationTimeMs;
    friend bool operator==(const IntelligenceResponse&, const IntelligenceResponse&) = default;
};

// The remote endpoint's error record (an HTTP error body), also made
// locally from a bare status. Equal when all five members are.
struct IntelligenceServerError {
    std::string code;
    std::optional<std::string> message;
    std::optional<int64_t> httpStatus;
    std::optional<double> retryAfter;
    std::optional<std::string> apiVersion;
    friend bool operator==(const IntelligenceServerError&, const IntelligenceServerError&) = default;

    // The record of a failed HTTP exchange: the body's own record when it
    // reads as one (its missing status and retry hint filled from the
    // exchange), else one whose code follows the status ("bad_request",
    // "unauthorized", "forbidden", "not_found", "rate_limited",
    // "server_error"). The retry hint is the first "Retry-After" header
    // (any letter case) read whole as a decimal number; an HTTP date gives
    // none. Never fails.
    static IntelligenceServerError parse(int64_t status, std::string_view body,
        const std::vector<std::pair<std::string, std::string>>& headers);
};

[[nodiscard]] Json toJson(const IntelligenceToolDefinition& value);
[[nodiscard]] Json toJson(const IntelligenceToolCall& value);
[[nodiscard]] Json toJson(const IntelligenceMessage& value);
[[nodiscard]] Json toJson(const IntelligenceUsage& value);
[[nodiscard]] Json toJson(const IntelligenceRequest& value);
[[nodiscard]] Json toJson(const IntelligenceResponse& value);
[[nodiscard]] Json toJson(const IntelligenceServerError& value);

// Readers of one record (DecodingError on a bad one).
[[nodiscard]] IntelligenceToolDefinition toolDefinitionFromJson(const Json& json);
[[nodiscard]] IntelligenceToolCall toolCallFromJson(const Json& json);
[[nodiscard]] IntelligenceMessage messageFromJson(const Json& json);
[[nodiscard]] IntelligenceUsage usageFromJson(const Json& json);
[[nodiscard]] IntelligenceRequest requestFromJson(const Json& json);
[[nodiscard]] IntelligenceResponse responseFromJson(const Json& json);
[[nodiscard]] IntelligenceServerError serverErrorFromJson(const Json& json);

// The compact JSON text of a record (EncodingError for a non-finite number).
[[nodiscard]] std::string encodeRequest(const IntelligenceRequest& request);
[[nodiscard]] std::string encodeResponse(const IntelligenceResponse& response);
// Reads JSON text; DecodingError when it is not JSON or not the record.
[[nodiscard]] IntelligenceRequest decodeRequest(std::string_view text);
[[nodiscard]] IntelligenceResponse decodeResponse(std::string_view text);

} // namespace vorn
