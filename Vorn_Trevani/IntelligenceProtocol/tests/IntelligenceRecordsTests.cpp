// The records' JSON on both routes, the errors made from HTTP exchanges and
// the runner's envelopes.

#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceError.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;

namespace {

// Leaves the ID token and the tools unset, which the round-trip test relies on when it looks for
// their keys. The quotes inside the second message make the writer escape and the reader unescape.
IntelligenceRequest sampleRequest()
{
    IntelligenceRequest request;
    request.messages = {{IntelligenceRole::system(), "Be brief.", std::nullopt, std::nullopt},
        {IntelligenceRole::user(), "Describe \"city\"", std::nullopt, std::nullopt}};
    request.maxTokens = 1024;
    request.temperature = 0.2;
    request.reasoning = false;
    return request;
}

} // namespace

TEST(IntelligenceRecords, AMessageWithRoleAndContentWritesNoOtherKeys)
{
    const Json json = toJson(IntelligenceMessage{IntelligenceRole::user(), "hi", std::nullopt, std::nullopt});
    // Compares the dumped text and not the parsed value, so the key order is pinned as well: role
    // comes before content.
    EXPECT_EQ(json.dump(), R"({"role":"user","content":"hi"})");
}

TEST(IntelligenceRecords, NullMembersReadAsAbsent)
{
    // An explicit null has to give the same empty optional as a missing key. This holds for
    // optional members; a null in a required one is an error, as RequestWithNullTemperature below
    // shows.
    const IntelligenceMessage message = messageFromJson(Json::parse(R"({"role":"assistant","content":null,"toolCalls":null})"));
    EXPECT_EQ(message.role, IntelligenceRole::assistant());
    EXPECT_FALSE(message.content);
    EXPECT_FALSE(message.toolCalls);
}

TEST(IntelligenceRecords, UnknownRolesAndFinishReasonsSurviveReadingAndWriting)
{
    // "System" differs from the known role in its capital letter alone, so this also pins that
    // role names are matched with regard to case.
    for (const char* role : {"developer", "System"}) {
        const Json written = Json::parse(std::string(R"({"role":")") + role + R"(","content":"x"})");
        const IntelligenceMessage message = messageFromJson(written);
        EXPECT_EQ(message.role.kind(), IntelligenceRole::Kind::unknown) << role;
        // The message can equal its source again only if the unknown role's own text was kept next
        // to the kind.
        EXPECT_EQ(toJson(message), written) << role;
    }
    // These two members are enough for a response to decode, and the API version is taken as any
    // text. The BadRecords cases below drop one of them at a time and expect a failure.
    const IntelligenceResponse response = decodeResponse(R"({"apiVersion":"x","finishReason":"paused"})");
    EXPECT_EQ(response.finishReason.kind(), IntelligenceFinishReason::Kind::unknown);
    EXPECT_EQ(response.finishReason.rawValue(), "paused");
}

TEST(IntelligenceRecords, ARequestRoundTripsAndLeavesAbsentMembersOut)
{
    const IntelligenceRequest request = sampleRequest();
    const std::string text = encodeRequest(request);
    // A plain text search is enough because neither word occurs in the sample's messages. A
    // "toolCalls" key would not match "tools" either, since the two part after "tool".
    EXPECT_EQ(text.find("idToken"), std::string::npos);
    EXPECT_EQ(text.find("tools"), std::string::npos);
    EXPECT_EQ(decodeRequest(text), request);
}

// One text that must not decode. isRequest picks the decoder, and label becomes the last part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct BadRecord {
    const char* label;
    const char* text;
    bool isRequest;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecord. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.label; }

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, FailToDecode)
{
    // The type matters as much as the throw: a JSON library exception that escaped unconverted
    // would fail the case.
    if (GetParam().isRequest)
        EXPECT_THROW((void)decodeRequest(GetParam().text), DecodingError);
    else
        EXPECT_THROW((void)decodeResponse(GetParam().text), DecodingError);
}

// Most rows take a valid record and break one rule. Numbers are not coerced: the text "1" is not
// read as 1, and 1.5 is neither rounded nor cut to fit maxTokens. Required members are also
// checked inside nested records, as the message without a role and the tool call without arguments
// show.
INSTANTIATE_TEST_SUITE_P(IntelligenceRecords, BadRecords,
    ::testing::Values(BadRecord{"RequestWithoutMessages", R"({"maxTokens":1,"temperature":0})", true},
        BadRecord{"RequestWithoutMaxTokens", R"({"messages":[],"temperature":0})", true},
        BadRecord{"RequestWithNullTemperature", R"({"messages":[],"maxTokens":1,"temperature":null})", true},
        BadRecord{"RequestWithTextMaxTokens", R"({"messages":[],"maxTokens":"1","temperature":0})", true},
        BadRecord{"RequestWithFractionalMaxTokens", R"({"messages":[],"maxTokens":1.5,"temperature":0})", true},
        BadRecord{"MessageWithoutRole", R"({"messages":[{"content":"x"}],"maxTokens":1,"temperature":0})", true},
        BadRecord{"ToolCallWithoutArguments",
            R"({"messages":[{"role":"assistant","toolCalls":[{"id":"a","name":"b"}]}],"maxTokens":1,"temperature":0})", true},
        BadRecord{"NotJson", "{messages", true},
        BadRecord{"NestedTooDeep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", true},
        BadRecord{"ResponseWithoutFinishReason", R"({"apiVersion":"2026-06-23"})", false},
        BadRecord{"ResponseWithoutApiVersion", R"({"finishReason":"stop"})", false}),
    [](const ::testing::TestParamInfo<BadRecord>& testInfo) { return std::string(testInfo.param.label); });

TEST(IntelligenceRecords, NonFiniteNumbersAreRefusedWhenWriting)
{
    // JSON has no notation for NaN or infinity, so the writer must refuse them instead of
    // producing text that no reader takes back. The rest of the sample is valid, which leaves the
    // temperature as the cause.
    IntelligenceRequest request = sampleRequest();
    request.temperature = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)encodeRequest(request), EncodingError);
    IntelligenceResponse response;
    response.generationTimeMs = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)encodeResponse(response), EncodingError);
}

TEST(IntelligenceRecords, ToolChoiceNoneIsDisabledAndDisabledIsNothing)
{
    // The enumerator's name is not its JSON text: disabled is written "none", and the word
    // "disabled" itself is unknown. Unlike an unknown role, an unknown choice gives nullopt and
    // its text is not kept.
    EXPECT_EQ(toolChoiceFromRawValue("none"), IntelligenceToolChoice::disabled);
    EXPECT_EQ(toolChoiceFromRawValue("disabled"), std::nullopt);
    EXPECT_EQ(rawValue(IntelligenceToolChoice::automatic), "auto");
}

// --- errors of HTTP exchanges

struct HttpCase {
    const char* label;
    int64_t status;
    const char* body;
    std::vector<std::pair<std::string, std::string>> headers;
    IntelligenceError::Kind kind;
    // The rows below fill this in as code, message, HTTP status and retry delay; the fifth member
    // stays empty in all of them.
    IntelligenceServerError record;
    const char* description; // nullptr: the case's fixed text
};

void PrintTo(const HttpCase& c, std::ostream* os) { *os << c.label; }

class HttpFailures : public ::testing::TestWithParam<HttpCase> {};

TEST_P(HttpFailures, ChooseTheCaseByStatusAndKeepTheRecord)
{
    const HttpCase& c = GetParam();
    const IntelligenceError error = IntelligenceError::httpFailure(c.status, c.body, c.headers);
    EXPECT_EQ(error.kind(), c.kind);
    // An assertion and not an expectation, because the next line dereferences the record.
    ASSERT_TRUE(error.serverError());
    EXPECT_EQ(*error.serverError(), c.record);
    // With nullptr the expected text comes from a failure of the same kind that has a code but no
    // message, which makes description() fall back to the fixed text. That spares the table a copy
    // of each one.
    if (c.description)
        EXPECT_EQ(error.description(), QString::fromUtf8(c.description));
    else
        EXPECT_EQ(error.description(), IntelligenceError::serverFailure(c.kind, {"x", {}, {}, {}, {}}).description());
}

using Kind = IntelligenceError::Kind;

// The response's status picks the kind, even when the body states another: 500 with httpStatus 418
// stays Kind::server while the record keeps 418. A body without a code is dropped whole, so the
// message "gone" is lost and the code becomes "not_found". A retry delay in the body wins over the
// header, 5 against 30, and a header holding a date gives no delay. An empty message is still a
// message and is shown as "", not replaced by the fixed text.
INSTANTIATE_TEST_SUITE_P(IntelligenceError, HttpFailures,
    ::testing::Values(
        HttpCase{"RateLimitedWithRetryHeader", 429, "", {{"Retry-After", "30"}}, Kind::rateLimited,
            {"rate_limited", {}, 429, 30.0, {}},
            "You've hit the rate limit or run out of available tokens. Please wait and try again."},
        HttpCase{"ServerRecordWithItsOwnCode", 503, R"({"code":"overloaded","message":"Busy, try later."})", {}, Kind::server,
            {"overloaded", "Busy, try later.", 503, {}, {}}, "Busy, try later."},
        HttpCase{"RecordStatingItsOwnStatus", 500, R"({"code":"teapot","httpStatus":418})", {}, Kind::server,
            {"teapot", {}, 418, {}, {}}, nullptr},
        HttpCase{"HtmlBody", 401, "<html>nope</html>", {}, Kind::unauthorized, {"unauthorized", {}, 401, {}, {}}, nullptr},
        HttpCase{"RetryHeaderAsDate", 429, "", {{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"}}, Kind::rateLimited,
            {"rate_limited", {}, 429, {}, {}}, nullptr},
        HttpCase{"BodyRetryWinsOverHeader", 429, R"({"code":"quota","retryAfter":5})", {{"RETRY-AFTER", "30"}},
            Kind::rateLimited, {"quota", {}, 429, 5.0, {}}, nullptr},
        HttpCase{"EmptyMessageIsShownEmpty", 403, R"({"code":"denied","message":""})", {}, Kind::forbidden,
            {"denied", "", 403, {}, {}}, ""},
        HttpCase{"RecordWithoutCodeFallsBack", 404, R"({"message":"gone"})", {}, Kind::notFound, {"not_found", {}, 404, {}, {}},
            nullptr},
        HttpCase{"BadRequest", 400, "", {}, Kind::badRequest, {"bad_request", {}, 400, {}, {}}, nullptr},
        HttpCase{"OtherStatus", 502, "", {}, Kind::server, {"server_error", {}, 502, {}, {}}, nullptr}),
    [](const ::testing::TestParamInfo<HttpCase>& testInfo) { return std::string(testInfo.param.label); });

TEST(IntelligenceError, FixedTextsHideWhatLayBeneath)
{
    // The path and the "socket closed" detail are passed in but must not turn up in the text the
    // user reads.
    EXPECT_EQ(IntelligenceError::modelNotFound("/secret/path.gguf").description(),
        QStringLiteral("The intelligence model was not found at the expected location."));
    EXPECT_EQ(IntelligenceError::generationFailed("socket closed").description(), QStringLiteral("Text generation failed."));
    EXPECT_EQ(IntelligenceError::noCredential().kind(), Kind::unauthorized);
    // A missing credential shares its kind with an HTTP 401, so the code is what tells them apart:
    // "no_credential" here, "unauthorized" there.
    EXPECT_EQ(IntelligenceError::noCredential().serverError()->code, "no_credential");
}

// --- the runner's envelopes

TEST(RunnerEnvelopes, ArriveWholeWhicheverWayTheBytesAreCut)
{
    Json first = Json::object();
    first["id"] = 1;
    first["kind"] = "ping";
    Json second = Json::object();
    second["id"] = 2;
    second["kind"] = "embed";
    // The "é" takes two bytes in UTF-8, so one of the cuts falls inside a character, and a length
    // counted in characters would come out one short.
    second["texts"] = Json::array({"é", "x"});
    const std::string bytes = runner::frame(first) + runner::frame(second);
    // The upper bound is inclusive: the first and last rounds pass one empty piece and one whole
    // one, and the rounds between split each length prefix and each body at every byte.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        // A reader keeps unread bytes between calls, so each cut needs a fresh one.
        runner::EnvelopeReader reader;
        std::vector<Json> read;
        Json envelope;
        reader.append(std::string_view(bytes).substr(0, cut));
        // Reading before the second piece arrives checks that an incomplete envelope ends the loop
        // without its bytes being lost.
        while (reader.next(envelope) == runner::EnvelopeReader::Outcome::envelope)
            read.push_back(envelope);
        reader.append(std::string_view(bytes).substr(cut));
        while (reader.next(envelope) == runner::EnvelopeReader::Outcome::envelope)
            read.push_back(envelope);
        ASSERT_EQ(read.size(), 2u) << cut;
        EXPECT_EQ(read[1], second);
        // Nothing may be left over, or a following envelope would be read from the wrong place.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(RunnerEnvelopes, AnOversizedOrMalformedEnvelopeEndsTheStream)
{
    runner::EnvelopeReader oversized;
    // The explicit length is needed because the bytes contain zeros, which would end a C string.
    // The prefix is big-endian: 0x04000001 is 67108865, one byte more than 64 MiB. No body
    // follows, so the verdict has to come from the prefix alone.
    oversized.append(std::string("\x04\x00\x00\x01", 4));
    Json out;
    EXPECT_EQ(oversized.next(out), runner::EnvelopeReader::Outcome::tooLong);

    runner::EnvelopeReader array;
    // The prefix 2 matches the two bytes of "[]", which is valid JSON; it is refused because an
    // envelope has to be an object.
    array.append(std::string("\x00\x00\x00\x02[]", 6));
    EXPECT_EQ(array.next(out), runner::EnvelopeReader::Outcome::malformed);

    runner::EnvelopeReader text;
    // Here the length is right and the braces are there, but the body does not parse. Both faults
    // give the same outcome.
    text.append(std::string("\x00\x00\x00\x03{x}", 7));
    EXPECT_EQ(text.next(out), runner::EnvelopeReader::Outcome::malformed);
}

TEST(RunnerEnvelopes, AFailureCarriesItsCodeAndMessage)
{
    const Json envelope = runner::failureEnvelope(7, {"LlamaEngine", "notLoaded", "No model is loaded."});
    ASSERT_TRUE(runner::headerOf(envelope));
    EXPECT_EQ(runner::headerOf(envelope)->kind, "failure");
    const runner::Failure failure = runner::failureOf(envelope);
    EXPECT_EQ(failure.code, "notLoaded");
    EXPECT_EQ(failure.message, "No model is loaded.");
    // A kind alone is not a header: without an id, headerOf gives nothing.
    Json noId = Json::object();
    noId["kind"] = "ping";
    EXPECT_FALSE(runner::headerOf(noId));
}
