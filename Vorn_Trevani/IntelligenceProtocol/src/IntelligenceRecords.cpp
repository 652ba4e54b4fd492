/*
 * Converts the intelligence records to JSON and back, and makes an error record out of a failed
 * HTTP answer. Writers leave out optional members that are not set; readers treat an absent member
 * and a null one alike when it is optional, and throw DecodingError when it is required. Each
 * reader first checks that it was given an object, then passes members through small typed helpers
 * that put the key into the error. Text is parsed with a nesting limit before a reader sees it.
 * Members unknown to a reader are ignored, so a peer may send more than is listed here.
 */
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include "VornCore/Foundation/Json.h"
#include <charconv>
#include <cctype>
#include <cmath>

namespace vorn {

namespace {

using Kind = DecodingError::Kind;

// Looks up an optional member and folds "absent" and "null" into nullptr. The pointer refers into
// `json`, so it is good only while that value lives unchanged.
const Json* member(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return nullptr;
    return &*found;
}

void requireObject(const Json& json, const char* record)
{
    if (!json.is_object())
        throw DecodingError(Kind::typeMismatch, std::string(record) + " is not a JSON object");
}

// Keeps the two failures apart, unlike member(): an absent key is keyNotFound and an explicit null
// is valueNotFound. The result refers into `json` and must not outlive it.
const Json& required(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end())
        throw DecodingError(Kind::keyNotFound, std::string("no member \"") + key + "\"", {CodingKey(key)});
    if (found->is_null())
        throw DecodingError(Kind::valueNotFound, std::string("\"") + key + "\" is null", {CodingKey(key)});
    return *found;
}

// Being [[noreturn]], it lets integerOf() end in a call to it without a return value.
[[noreturn]] void mistyped(const char* key, const char* expected)
{
    throw DecodingError(Kind::typeMismatch, std::string("\"") + key + "\" is not " + expected, {CodingKey(key)});
}

std::string stringOf(const Json& value, const char* key)
{
    if (!value.is_string())
        mistyped(key, "a string");
    return value.get<std::string>();
}

int64_t integerOf(const Json& value, const char* key)
{
    // The library's is_number_integer() is true for unsigned values too, so signed ones are picked
    // out here and unsigned ones get the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const uint64_t unsignedValue = value.get<uint64_t>();
        // Without this check 9223372036854775808, one above INT64_MAX, would turn negative in the
        // conversion. A fraction such as 5.0 is no integer either and reaches the last line.
        if (unsignedValue > uint64_t(INT64_MAX))
            mistyped(key, "a 64-bit integer");
        return int64_t(unsignedValue);
    }
    mistyped(key, "an integer");
}

// Accepts integers as well, so a temperature written as 1 reads as 1.0.
double numberOf(const Json& value, const char* key)
{
    if (!value.is_number())
        mistyped(key, "a number");
    return value.get<double>();
}

bool booleanOf(const Json& value, const char* key)
{
    if (!value.is_boolean())
        mistyped(key, "a Boolean");
    return value.get<bool>();
}

std::optional<std::string> optionalString(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    return value ? std::optional(stringOf(*value, key)) : std::nullopt;
}

std::optional<int64_t> optionalInteger(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    return value ? std::optional(integerOf(*value, key)) : std::nullopt;
}

std::optional<double> optionalNumber(const Json& json, const char* key)
{
    const Json* value = member(json, key);
    return value ? std::optional(numberOf(*value, key)) : std::nullopt;
}

// Reads the elements in order and stops at the first bad one; no partial array is returned. `key`
// names the array itself and serves for the error path.
template <class T, class Read>
std::vector<T> arrayOf(const Json& value, const char* key, Read read)
{
    if (!value.is_array())
        mistyped(key, "an array");
    std::vector<T> out;
    out.reserve(value.size());
    for (size_t index = 0; index < value.size(); ++index) {
        try {
            out.push_back(read(value[index]));
        } catch (DecodingError& error) {
            // Puts this array's key and index in front of the path found so far. If the second
            // tool call of the third message lacks its name, the path grows from name to
            // toolCalls, 1, name and then to messages, 2, toolCalls, 1, name.
            CodingPath path{CodingKey(key), CodingKey(index)};
            path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
            throw DecodingError(error.kind(), error.what(), std::move(path));
        }
    }
    return out;
}

// JSON has no spelling for NaN or infinity, so such a value stops the encoding with an
// EncodingError instead of reaching the reader as something else.
void putFinite(Json& json, const char* key, double value)
{
    if (!std::isfinite(value))
        throw EncodingError(std::string("\"") + key + "\" is not a finite number");
    json[key] = value;
}

// Outside text: nesting is bounded before anything walks the tree.
constexpr int maximumNesting = 64;

Json parseText(std::string_view text) { return json::parse(text, maximumNesting); }

// The whole text as a decimal number ("30", "1.5"); none otherwise.
std::optional<double> decimalNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Lets through plain decimals only: from_chars would also accept "1e3", "inf" and "nan". The
    // cast is needed because isdigit is undefined for negative char values.
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the end of the text, so "1.5.2" is refused although from_chars reads 1.5
    // from it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Used to compare header names, which HTTP treats without regard to case.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The kind is worked out from the raw text on each call, and the match is exact: "User" is
// unknown. An unlisted role is no error here or in messageFromJson().
IntelligenceRole::Kind IntelligenceRole::kind() const noexcept
{
    if (m_raw == "system")
        return Kind::system;
    if (m_raw == "user")
        return Kind::user;
    if (m_raw == "assistant")
        return Kind::assistant;
    if (m_raw == "tool")
        return Kind::tool;
    return Kind::unknown;
}

// Works like the role: a reason this code does not list becomes unknown instead of failing the
// whole response.
IntelligenceFinishReason::Kind IntelligenceFinishReason::kind() const noexcept
{
    if (m_raw == "stop")
        return Kind::stop;
    if (m_raw == "toolCall")
        return Kind::toolCall;
    if (m_raw == "lengthLimit")
        return Kind::lengthLimit;
    if (m_raw == "error")
        return Kind::error;
    return Kind::unknown;
}

// Two names differ from their wire text: automatic is "auto" and disabled is "none".
// toolChoiceFromRawValue() is the inverse, so both must change together.
std::string_view rawValue(IntelligenceToolChoice choice) noexcept
{
    switch (choice) {
    case IntelligenceToolChoice::automatic: return "auto";
    case IntelligenceToolChoice::required: return "required";
    case IntelligenceToolChoice::disabled: return "none";
    }
    // Reached only by a value outside the enumerators, which is then treated as automatic.
    return "auto";
}

std::optional<IntelligenceToolChoice> toolChoiceFromRawValue(std::string_view raw) noexcept
{
    if (raw == "auto")
        return IntelligenceToolChoice::automatic;
    if (raw == "required")
        return IntelligenceToolChoice::required;
    if (raw == "none")
        return IntelligenceToolChoice::disabled;
    return std::nullopt;
}

// --- writing

Json toJson(const IntelligenceToolDefinition& value)
{
    Json json = Json::object();
    json["name"] = value.name;
    json["description"] = value.description;
    json["parametersSchema"] = value.parametersSchema;
    return json;
}

Json toJson(const IntelligenceToolCall& value)
{
    Json json = Json::object();
    json["id"] = value.id;
    json["name"] = value.name;
    json["arguments"] = value.arguments;
    return json;
}

Json toJson(const IntelligenceMessage& value)
{
    Json json = Json::object();
    json["role"] = value.role.rawValue();
    if (value.content)
        json["content"] = *value.content;
    // An empty but set list is written as [] and reads back as a set, empty list; an unset one
    // leaves no member at all.
    if (value.toolCalls) {
        Json calls = Json::array();
        for (const auto& call : *value.toolCalls)
            calls.push_back(toJson(call));
        json["toolCalls"] = std::move(calls);
    }
    if (value.toolCallId)
        json["toolCallId"] = *value.toolCallId;
    return json;
}

Json toJson(const IntelligenceUsage& value)
{
    Json json = Json::object();
    if (value.promptTokens)
        json["promptTokens"] = *value.promptTokens;
    if (value.outputTokens)
        json["outputTokens"] = *value.outputTokens;
    if (value.cachedPromptTokens)
        json["cachedPromptTokens"] = *value.cachedPromptTokens;
    return json;
}

Json toJson(const IntelligenceRequest& value)
{
    Json json = Json::object();
    if (value.idToken)
        json["idToken"] = *value.idToken;
    if (value.apiVersion)
        json["apiVersion"] = *value.apiVersion;
    Json messages = Json::array();
    for (const auto& message : value.messages)
        messages.push_back(toJson(message));
    json["messages"] = std::move(messages);
    if (value.tools) {
        Json tools = Json::array();
        for (const auto& tool : *value.tools)
            tools.push_back(toJson(tool));
        json["tools"] = std::move(tools);
    }
    json["maxTokens"] = value.maxTokens;
    // Temperature is a required member for the reader, so it is always written, and a value that
    // is not finite fails the whole request.
    putFinite(json, "temperature", value.temperature);
    if (value.reasoning)
        json["reasoning"] = *value.reasoning;
    if (value.toolChoice)
        json["toolChoice"] = *value.toolChoice;
    return json;
}

Json toJson(const IntelligenceResponse& value)
{
    Json json = Json::object();
    json["apiVersion"] = value.apiVersion;
    if (value.content)
        json["content"] = *value.content;
    if (value.toolCalls) {
        Json calls = Json::array();
        for (const auto& call : *value.toolCalls)
            calls.push_back(toJson(call));
        json["toolCalls"] = std::move(calls);
    }
    json["finishReason"] = value.finishReason.rawValue();
    if (value.usage)
        json["usage"] = toJson(*value.usage);
    // The times are optional, but one that is set must be finite or the response is not encoded.
    if (value.prefillTimeMs)
        putFinite(json, "prefillTimeMs", *value.prefillTimeMs);
    if (value.generationTimeMs)
        putFinite(json, "generationTimeMs", *value.generationTimeMs);
    return json;
}

Json toJson(const IntelligenceServerError& value)
{
    Json json = Json::object();
    json["code"] = value.code;
    if (value.message)
        json["message"] = *value.message;
    if (value.httpStatus)
        json["httpStatus"] = *value.httpStatus;
    if (value.retryAfter)
        putFinite(json, "retryAfter", *value.retryAfter);
    if (value.apiVersion)
        json["apiVersion"] = *value.apiVersion;
    return json;
}

// --- reading

IntelligenceToolDefinition toolDefinitionFromJson(const Json& json)
{
    requireObject(json, "a tool definition");
    // The values are matched to the fields by position. All three are strings, so a changed field
    // order would still compile and silently swap them. The schema must arrive as a JSON string; a
    // nested object is a typeMismatch.
    return {stringOf(required(json, "name"), "name"), stringOf(required(json, "description"), "description"),
        stringOf(required(json, "parametersSchema"), "parametersSchema")};
}

IntelligenceToolCall toolCallFromJson(const Json& json)
{
    requireObject(json, "a tool call");
    // The arguments are also a string holding text, not an object; what that text contains is not
    // parsed here.
    return {stringOf(required(json, "id"), "id"), stringOf(required(json, "name"), "name"),
        stringOf(required(json, "arguments"), "arguments")};
}

IntelligenceMessage messageFromJson(const Json& json)
{
    requireObject(json, "a message");
    IntelligenceMessage message;
    message.role = IntelligenceRole(stringOf(required(json, "role"), "role"));
    message.content = optionalString(json, "content");
    if (const Json* calls = member(json, "toolCalls"))
        message.toolCalls = arrayOf<IntelligenceToolCall>(*calls, "toolCalls", toolCallFromJson);
    message.toolCallId = optionalString(json, "toolCallId");
    return message;
}

IntelligenceUsage usageFromJson(const Json& json)
{
    requireObject(json, "usage");
    // Again filled by position, with three fields of one type: keep this order in step with the
    // struct. An empty object is valid and gives a usage with nothing set.
    return {optionalInteger(json, "promptTokens"), optionalInteger(json, "outputTokens"),
        optionalInteger(json, "cachedPromptTokens")};
}

IntelligenceRequest requestFromJson(const Json& json)
{
    requireObject(json, "a request");
    IntelligenceRequest request;
    request.idToken = optionalString(json, "idToken");
    request.apiVersion = optionalString(json, "apiVersion");
    // The member must be there, but an empty array is accepted.
    request.messages = arrayOf<IntelligenceMessage>(required(json, "messages"), "messages", messageFromJson);
    if (const Json* tools = member(json, "tools"))
        request.tools = arrayOf<IntelligenceToolDefinition>(*tools, "tools", toolDefinitionFromJson);
    request.maxTokens = integerOf(required(json, "maxTokens"), "maxTokens");
    request.temperature = numberOf(required(json, "temperature"), "temperature");
    if (const Json* reasoning = member(json, "reasoning"))
        request.reasoning = booleanOf(*reasoning, "reasoning");
    // Kept as raw text, so an unlisted choice does not fail the decoding; toolChoiceFromRawValue()
    // is the place where it is recognised or not.
    request.toolChoice = optionalString(json, "toolChoice");
    return request;
}

IntelligenceResponse responseFromJson(const Json& json)
{
    requireObject(json, "a response");
    IntelligenceResponse response;
    response.apiVersion = stringOf(required(json, "apiVersion"), "apiVersion");
    response.content = optionalString(json, "content");
    if (const Json* calls = member(json, "toolCalls"))
        response.toolCalls = arrayOf<IntelligenceToolCall>(*calls, "toolCalls", toolCallFromJson);
    // The text is required, its value is not restricted: an unlisted one gives the kind unknown.
    response.finishReason = IntelligenceFinishReason(stringOf(required(json, "finishReason"), "finishReason"));
    if (const Json* usage = member(json, "usage"))
        response.usage = usageFromJson(*usage);
    response.prefillTimeMs = optionalNumber(json, "prefillTimeMs");
    response.generationTimeMs = optionalNumber(json, "generationTimeMs");
    return response;
}

IntelligenceServerError serverErrorFromJson(const Json& json)
{
    requireObject(json, "an error record");
    // Only the code is required. An optional member of the wrong type still throws, which makes
    // parse() below discard the whole record.
    return {stringOf(required(json, "code"), "code"), optionalString(json, "message"),
        optionalInteger(json, "httpStatus"), optionalNumber(json, "retryAfter"), optionalString(json, "apiVersion")};
}

std::string encodeRequest(const IntelligenceRequest& request) { return toJson(request).dump(); }
std::string encodeResponse(const IntelligenceResponse& response) { return toJson(response).dump(); }
// Both decoders throw DecodingError, for text that does not parse as well as for a record that
// does not fit.
IntelligenceRequest decodeRequest(std::string_view text) { return requestFromJson(parseText(text)); }
IntelligenceResponse decodeResponse(std::string_view text) { return responseFromJson(parseText(text)); }

// Prefers the record in the body and fills its gaps from the HTTP answer. With status 429, the
// header Retry-After: 30 and the body {"code":"quota"}, the result is code quota, httpStatus 429
// and retryAfter 30; with an HTML body the code is rate_limited instead.
IntelligenceServerError IntelligenceServerError::parse(int64_t status, std::string_view body,
    const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::optional<double> hint;
    for (const auto& [name, value] : headers) {
        if (lowered(name) == "retry-after") {
            hint = decimalNumber(value);
            // The first such header decides, even when its value is no number. The date form that
            // HTTP also allows gives no hint.
            break;
        }
    }
    if (!body.empty()) {
        try {
            IntelligenceServerError record = serverErrorFromJson(parseText(body));
            // A status or delay stated in the body wins; the answer's own values only fill what is
            // missing.
            if (!record.httpStatus)
                record.httpStatus = status;
            if (!record.retryAfter)
                record.retryAfter = hint;
            return record;
        } catch (const DecodingError&) {
            // Not a record (HTML, a proxy's page, a record without a code):
            // the status decides.
        }
    }
    // Any status outside the five below, including the whole 5xx range, keeps this code.
    const char* code = "server_error";
    switch (status) {
    case 400: code = "bad_request"; break;
    case 401: code = "unauthorized"; break;
    case 403: code = "forbidden"; break;
    case 404: code = "not_found"; break;
    case 429: code = "rate_limited"; break;
    default: break;
    }
    return {code, std::nullopt, status, hint, std::nullopt};
}

} // namespace vorn
