// The quick filter's request loop with a scripted model, its tools over a
// real frame, and the checks every answer passes before it becomes a query.

#include "FiltersTestSupport.h"

#include "VornTrevani/LightningFilter/LightningFilterService.h"

#include <VornTrevani/Platform/PerformanceTracker.h>
#include <VornTrevani/TestSupport/TestSupport.h>

#include <QRegularExpression>

#include <deque>
#include <mutex>

using namespace vorn;
using namespace vorn::test;

namespace {

// Answers each generate() with the next scripted response and keeps the requests.
class ScriptedClient final : public IntelligenceClient {
public:
    // Read through isReady(). With it false the service is expected to return an error before any
    // request is recorded.
    bool ready = true;
    bool prefillFails = false;
    // Taken from the front, one per generate(). Once empty, generate() returns a generation
    // failure, so clearing the queue is how a test scripts a model call that fails.
    std::deque<IntelligenceResponse> responses;
    // Calls to prefill() and generate() both land here, so a test that counts requests clears it
    // first if the fixture has already made some.
    std::vector<IntelligenceRequest> requests;
    // Runs inside generate(), after the request is recorded and before a response is taken, so a
    // test can act on the service while a model call is in progress.
    std::function<void()> duringCall;

    [[nodiscard]] bool isReady() const override { return ready; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest& request, const IntelligenceStop&) override
    {
        requests.push_back(request);
        if (prefillFails)
            return IntelligenceError::generationFailed("the runner went away");
        return IntelligenceDone{};
    }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request, const IntelligenceStop&) override
    {
        // Recorded before the check for an empty queue, so a call that fails still counts as a
        // request.
        requests.push_back(request);
        if (duringCall)
            duringCall();
        if (responses.empty())
            return IntelligenceError::generationFailed("no more answers");
        // A copy, not a reference: pop_front() destroys the front element, and a reference to it
        // would dangle on return.
        IntelligenceResponse next = responses.front();
        responses.pop_front();
        return next;
    }
};

// A plain text answer. Usage and times stay unset, which makes the service estimate the token
// counts it logs.
IntelligenceResponse answer(std::string content)
{
    IntelligenceResponse response;
    response.content = std::move(content);
    return response;
}

// A turn with a single tool call. The arguments are raw JSON text, so a test can pass malformed
// input, and the call id is the same in every turn.
IntelligenceResponse toolCall(std::string name, std::string arguments)
{
    IntelligenceResponse response;
    response.finishReason = IntelligenceFinishReason::toolCall();
    response.toolCalls = std::vector<IntelligenceToolCall>{{"call-1", std::move(name), std::move(arguments)}};
    return response;
}

constexpr const char* logCategory = "com.vorntrevani.LightningFilter";

// The captured lines with the wall times (which vary) written as "T".
QStringList withoutTimes(const QStringList& lines)
{
    QStringList out;
    // Needs exactly two decimals followed by "s wall": "1.23s wall" becomes "Ts wall", while
    // scripted figures such as "prefill 0.40s @" stay and can be compared exactly.
    static const QRegularExpression seconds(QStringLiteral("\\d+\\.\\d\\ds wall"));
    for (QString line : lines)
        out.push_back(line.replace(seconds, QStringLiteral("Ts wall")));
    return out;
}

class LightningFilter : public KindsFrame {
protected:
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor. The check before the dereference then leaves a default context if the
    // frame could not be described.
    LightningFilter() : client(std::make_shared<ScriptedClient>()), service(client)
    {
        auto made = makeFilterContext(*s_frame);
        EXPECT_TRUE(made);
        if (made)
            context = *made;
    }
    std::string prefix() const { return "SELECT * FROM frame_reference('" + s_frame->id().toString() + "') WHERE "; }

    // Must stay declared before service: members are built in declaration order, and service is
    // constructed from this pointer. Tests keep scripting the client through it after the service
    // has its own.
    std::shared_ptr<ScriptedClient> client;
    LightningFilterService service;
    FilterContext context;
};

} // namespace

TEST_F(LightningFilter, ASuccessIsTheFramesRowsFilteredByTheClause)
{
    client->responses = {answer("```sql\nWHERE \"city\" = 'Rome'\n```")};
    const LightningFilterResult result = service.generate("only rome", context);
    ASSERT_EQ(result.kind, LightningFilterResult::Kind::success);
    // The code fence and the answer's own WHERE are gone, so the keyword appears once, from the
    // prefix.
    EXPECT_EQ(result.query, prefix() + "\"city\" = 'Rome'");
    EXPECT_EQ(s_frame->id().toString(), context.frameId);
    EXPECT_EQ(context.frameId, QString::fromStdString(context.frameId).toUpper().toStdString()) << "upper-case UUID";
    // Fatal, since the next line indexes the first request.
    ASSERT_EQ(client->requests.size(), 1u);
    const IntelligenceRequest& request = client->requests[0];
    EXPECT_EQ(request.messages.size(), 2u);
    EXPECT_EQ(request.messages[1].content, "only rome");
    EXPECT_EQ(request.toolChoice, "required");
    EXPECT_EQ(request.maxTokens, 512);
    ASSERT_TRUE(request.tools);
    EXPECT_EQ(request.tools->size(), 2u);
    // The system message describes the frame to the model: one entry for each column checked here,
    // and the row count.
    EXPECT_NE(request.messages[0].content->find("  - \"city\": "), std::string::npos);
    EXPECT_NE(request.messages[0].content->find("(5 rows)"), std::string::npos);
}

TEST_F(LightningFilter, FailingAnswersGetFeedbackUntilTheFifthThenShrug)
{
    for (int i = 0; i < 5; ++i)
        client->responses.push_back(answer("\"no such column\" = 1"));
    {
        const CapturedMessages log(logCategory);
        EXPECT_EQ(service.generate("x", context).kind, LightningFilterResult::Kind::shrug);
        const QStringList lines = withoutTimes(log.messages());
        // Four lines for five failures: the fifth writes the "Exceeded max validation retries"
        // line in place of an "attempt 5/5".
        EXPECT_EQ(lines.filter(QStringLiteral("Validation attempt")),
            QStringList({QStringLiteral("Validation attempt 1/5: 1 error(s)"), QStringLiteral("Validation attempt 2/5: 1 error(s)"),
                QStringLiteral("Validation attempt 3/5: 1 error(s)"), QStringLiteral("Validation attempt 4/5: 1 error(s)")}));
        EXPECT_TRUE(lines.contains(QStringLiteral("Exceeded max validation retries (5)."))) << lines.join(u'\n').toStdString();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.back().startsWith(
            QStringLiteral("Lightning Filter complete \u2014 shrug (max retries) | Ts wall | 5 LLM call(s), 0 tool call(s) | ")))
            << lines.back().toStdString();
    }
    ASSERT_EQ(client->requests.size(), 5u);
    // A request carries the whole conversation so far, so the fifth one holds the feedback to
    // answers one to four. The fifth failure ends the run and no request follows it.
    const auto& last = client->requests.back().messages;
    int feedback = 0;
    for (const IntelligenceMessage& message : last)
        if (message.role == IntelligenceRole::user() && message.content->rfind("The query failed validation", 0) == 0)
            ++feedback;
    EXPECT_EQ(feedback, 4) << "four feedback messages before the fifth answer";

    ScriptedClient& again = *client;
    again.requests.clear();
    // Three failures and then a valid clause, on the same service that has just used up its five.
    // Success shows that the failure count starts again with each generate().
    again.responses = {answer("\"nope\" = 1"), answer("\"nope\" = 2"), answer("\"nope\" = 3"), answer("\"id\" > 2")};
    const LightningFilterResult fixed = service.generate("x", context);
    EXPECT_EQ(fixed.kind, LightningFilterResult::Kind::success);
}

TEST_F(LightningFilter, AShrugAnywhereEndsTheRequestAndTheLoopIsBounded)
{
    // The word is found inside a sentence, with a dot in front of it; the answer need not consist
    // of it alone.
    client->responses = {answer("I think .SHRUG is best")};
    EXPECT_EQ(service.generate("hello", context).kind, LightningFilterResult::Kind::shrug);
    // A blank answer ends as a shrug at once. It is not sent back as a failed validation, or the
    // emptied queue would turn the result into an error.
    client->responses = {answer("   ")};
    EXPECT_EQ(service.generate("hello", context).kind, LightningFilterResult::Kind::shrug);

    client->requests.clear();
    // More tool turns than the limit of 12, so the run must stop by its own bound. With fewer, the
    // queue would run dry and the result would be an error instead of a shrug.
    for (int i = 0; i < 40; ++i)
        client->responses.push_back(toolCall("get_available_functions", "{}"));
    {
        const CapturedMessages log(logCategory);
        EXPECT_EQ(service.generate("loop", context).kind, LightningFilterResult::Kind::shrug);
        EXPECT_TRUE(log.messages().contains(QStringLiteral("Exceeded max model calls (12).")));
    }
    EXPECT_EQ(client->requests.size(), size_t(LightningFilterService::maxModelCalls));

    // An unknown tool does not end the run: the message goes back as the last entry of the second
    // request, and the model can still answer.
    client->responses = {toolCall("get_weather", "{}"), answer("\"id\" = 1")};
    client->requests.clear();
    EXPECT_EQ(service.generate("x", context).kind, LightningFilterResult::Kind::success);
    EXPECT_EQ(client->requests[1].messages.back().content, "Unknown tool: get_weather");
}

TEST_F(LightningFilter, NotReadyFailsAtOnceAndCancellingEndsInShrug)
{
    client->ready = false;
    const LightningFilterResult result = service.generate("x", context);
    ASSERT_EQ(result.kind, LightningFilterResult::Kind::error);
    EXPECT_EQ(result.error->kind(), IntelligenceError::Kind::serviceNotReady);
    EXPECT_TRUE(client->requests.empty());

    client->ready = true;
    client->responses = {answer("\"id\" = 1")};
    // The cancel arrives in the middle of the call. The scripted answer is a valid clause, so only
    // the cancel can explain the shrug.
    client->duringCall = [this] { service.cancel(); };
    EXPECT_EQ(service.generate("x", context).kind, LightningFilterResult::Kind::shrug) << "a late answer is dropped";
    // The call the cancel breaks off fails (no answer comes): no error, and no warning of a failed generation.
    client->responses.clear();
    // duringCall is still set, so the run is cancelled before the empty queue reports its failure.
    // Without the cancel the same failure gives an error result.
    EXPECT_EQ(service.generate("x", context).kind, LightningFilterResult::Kind::shrug) << "a broken-off call ends the run quietly";
}

TEST(LightningFilterClause, OnlyOneExpressionOverTheFrameIsAccepted)
{
    struct Case {
        const char* clause;
        bool accepted;
    };
    // The pairs matter: a semicolon or "--" inside a string literal is data and accepted, outside
    // it is refused. Likewise "select" in double quotes is a column name, while a real subquery is
    // refused even without a table.
    const std::vector<Case> cases{
        {"\"city\" = 'Rome'", true},
        {"lower(\"city\") LIKE '%par%' OR \"id\" IN (1, 2)", true},
        {"\"city\" = 'a; DROP TABLE t -- '", true},
        {"CAST(\"id\" AS VARCHAR) = '1'", true},
        {"\"select\" = 1", true},
        {"1=1; DROP TABLE t", false},
        {"EXISTS (SELECT 1 FROM read_text('notes.txt'))", false},
        {"\"id\" IN (SELECT 1)", false},
        {"read_csv('x.csv') IS NOT NULL", false},
        {"getenv('HOME') = ''", false},
        {"\"id\" = 1 -- and more", false},
        {"\"id\" = $1", false},
        {"'unclosed", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightningFilterService::clauseProblems(c.clause).empty(), c.accepted) << c.clause;
}

TEST(LightningFilterClause, AnswersAreReadAsTheirClause)
{
    // Trailing semicolons go when they end the text, but one before a closing fence stays in the
    // clause. WHERE is matched in either case, and SHRUG passes through unchanged.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"```sql\nWHERE \"a\" = 1\n```", "\"a\" = 1"},
        {"\"a\" = 1;;", "\"a\" = 1"},
        {"```\n\"a\" = 1;\n```", "\"a\" = 1;"},
        {"  where \"a\" > 2 ", "\"a\" > 2"},
        {"SHRUG", "SHRUG"},
    };
    for (const auto& [text, clause] : cases)
        EXPECT_EQ(LightningFilterService::extractWhereClause(text), clause) << text;
    // The way back from a stored query to its clause. It gives nothing when the query names
    // another frame or does not have the expected form.
    EXPECT_EQ(lightningFilterClause("SELECT * FROM frame_reference('A') WHERE x", "A"), "x");
    EXPECT_EQ(lightningFilterClause("SELECT * FROM frame_reference('B') WHERE x", "A"), std::nullopt);
    EXPECT_EQ(lightningFilterClause("DROP TABLE t", "A"), std::nullopt);
}

TEST_F(LightningFilter, RefusedQueriesNeverPass)
{
    // The same kinds of clause that clauseProblems() refuses, here wrapped into the full query
    // first, so the check on the finished query is covered too.
    for (const char* clause : {"1=1; DROP TABLE t", "EXISTS (SELECT 1 FROM read_text('notes.txt'))"})
        EXPECT_FALSE(LightningFilterService::queryErrors(context, LightningFilterService::filterQuery(context, clause)).empty())
            << clause;
    EXPECT_TRUE(LightningFilterService::queryErrors(context, LightningFilterService::filterQuery(context, "\"id\" > 1")).empty());
}

TEST_F(LightningFilter, UniqueValuesListTheColumnsValuesAndExplainWhatIsWrong)
{
    // Column names are matched with their case, and the reply lists the real names so that the
    // model can correct itself.
    EXPECT_EQ(LightningFilterService::runUniqueValuesTool("{\"column\":\"City\"}", context),
        "Error: column \"City\" not found. Available columns: id, city, amount, day, at, clock, flag");
    // A missing key, a value of the wrong type, text that is not JSON and JSON that is not an
    // object all get the same reply.
    for (const char* bad : {"{}", "{\"column\":3}", "not json", "[1]"})
        EXPECT_EQ(LightningFilterService::runUniqueValuesTool(bad, context), "Error: invalid arguments. Provide a 'column' name.")
            << bad;
    const std::string cities = LightningFilterService::runUniqueValuesTool("{\"column\":\"city\"}", context);
    // Rome must come first because the list is ordered by frequency. Paris and Oslo tie at one, so
    // they are only searched for, without relying on their order.
    EXPECT_EQ(cities.rfind("Unique values for \"city\":\nRome (2)\n", 0), 0u) << cities;
    EXPECT_NE(cities.find("Paris (1)"), std::string::npos);
    EXPECT_NE(cities.find("Oslo (1)"), std::string::npos);
    EXPECT_EQ(cities.find("NULL"), std::string::npos) << "NULL is never listed";
    EXPECT_EQ(LightningFilterService::runUniqueValuesTool("{\"column\":\"city\",\"pattern\":\"(\"}", context),
        LightningFilterService::runUniqueValuesTool("{\"column\":\"city\"}", context))
        << "a pattern that does not compile is ignored";
    // The lower-case "^p" finds "Paris", so patterns ignore case.
    EXPECT_EQ(LightningFilterService::runUniqueValuesTool("{\"column\":\"city\",\"pattern\":\"^p\"}", context),
        "Unique values for \"city\":\nParis (1)");
    EXPECT_EQ(LightningFilterService::runUniqueValuesTool("{\"column\":\"city\",\"pattern\":\"zz\"}", context),
        "No values found for column \"city\" matching pattern \"zz\".");
}

TEST_F(LightningFilter, FiftyOneValuesListFiftyAndSayHowManyThereAre)
{
    // range(51) yields 0 to 50, one distinct value more than the list shows.
    auto frame = s_fixture->addQueryFrame("SELECT range AS n FROM range(51)", "many");
    ASSERT_TRUE(settleFrame(*s_fixture, *frame));
    const auto many = makeFilterContext(*frame);
    ASSERT_TRUE(many);
    const std::string text = LightningFilterService::runUniqueValuesTool("{\"column\":\"n\"}", *many);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51) << "heading, 50 values, the total line";
    EXPECT_NE(text.find("\n\u2026 51 unique values total, showing top 50 by frequency."), std::string::npos) << text;
}

TEST_F(LightningFilter, MoreValuesThanTheCountsHoldAreNotGivenAsTheTotal)
{
    // One distinct value past the limit, the smallest case in which the exact total is no longer
    // known.
    const int64_t beyond = LightningFilterService::valueCountLimit + 1;
    auto frame = s_fixture->addQueryFrame("SELECT range AS n FROM range(" + std::to_string(beyond) + ")", "more");
    ASSERT_TRUE(settleFrame(*s_fixture, *frame));
    const auto more = makeFilterContext(*frame);
    ASSERT_TRUE(more);
    const std::string text = LightningFilterService::runUniqueValuesTool("{\"column\":\"n\"}", *more);
    // On failure only the last 200 characters are printed. The size check keeps the unsigned
    // subtraction from wrapping on a shorter text.
    EXPECT_NE(text.find("\n\u2026 more than " + std::to_string(LightningFilterService::valueCountLimit)
                  + " unique values, showing top 50 by frequency."),
        std::string::npos)
        << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    EXPECT_EQ(text.find("unique values total"), std::string::npos);
}

TEST_F(LightningFilter, EveryCallAndTheOutcomeAreLoggedAndFailuresAreWarnings)
{
    // One tool turn with the transport's own figures, then an answer without them.
    IntelligenceResponse look = toolCall("get_unique_values", "{\"column\":\"city\"}");
    look.usage = IntelligenceUsage{1200, 30, std::nullopt};
    look.prefillTimeMs = 400;
    look.generationTimeMs = 600;
    client->responses = {look, answer("\"city\" = 'Rome'")};
    std::vector<std::string> signposts;
    // The request's own intervals (the engine opens its own inside the value counts).
    PerformanceTracker::setRecorder([&signposts](bool begin, PointOfInterest point, PerformanceTracker::SignpostId) {
        if (point == PointOfInterest::lightningFilterGenerate || point == PointOfInterest::lightningFilterLLMCall
            || point == PointOfInterest::lightningFilterToolCall || point == PointOfInterest::getValueCounts)
            signposts.push_back((begin ? "+" : "-") + std::string(signpostName(point)));
    });
    {
        const CapturedMessages log(logCategory);
        ASSERT_EQ(service.generate("rome", context).kind, LightningFilterResult::Kind::success);
        const QStringList lines = withoutTimes(log.messages());
        ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
        // The rates follow from the scripted figures: 1200 tokens in 0.4 s is 3000 per second, and
        // 30 in 0.6 s is 50.
        EXPECT_EQ(lines[0],
            QStringLiteral("LLM call #1: Ts wall | 1200 in \u2192 30 out | prefill 0.40s @ 3000 tok/s, gen 0.60s @ 50.0 tok/s"));
        // No figures from the transport: estimated, 15 characters of answer giving 4 tokens.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^LLM call #2: Ts wall \\| ~\\d+ in \u2192 ~4 out$")).match(lines[1]).hasMatch())
            << lines[1].toStdString();
        // The last call's input and all calls' output (30 + 4).
        const QString lastInput = lines[1].section(u'~', 1, 1).section(u' ', 0, 0);
        EXPECT_EQ(lines[2],
            QStringLiteral("Lightning Filter complete \u2014 success | Ts wall | 2 LLM call(s), 1 tool call(s) | %1 in \u2192 34 out")
                .arg(lastInput));
    }
    // The recorder holds a reference to the local signposts vector, so it has to be removed before
    // this test returns.
    PerformanceTracker::setRecorder({});
    // The order also proves the nesting: value counts run inside the tool call, and both model
    // calls and the tool call lie inside the one generate interval.
    EXPECT_EQ(signposts, (std::vector<std::string>{"+lightningFilterGenerate", "+lightningFilterLLMCall", "-lightningFilterLLMCall",
                             "+lightningFilterToolCall", "+getValueCounts", "-getValueCounts", "-lightningFilterToolCall",
                             "+lightningFilterLLMCall", "-lightningFilterLLMCall", "-lightningFilterGenerate"}));

    // A model call that fails, a prefill that fails and value counts that cannot be read are warnings.
    const CapturedMessages log(logCategory);
    client->responses.clear();
    EXPECT_EQ(service.generate("x", context).kind, LightningFilterResult::Kind::error);
    client->prefillFails = true;
    // Nothing is returned to the caller here, so the failure can only be seen in the log.
    service.prefill(context);
    FilterContext closed = context;
    // Resets the engine in a copy, leaving the fixture's context usable. The model gets a general
    // error text while the log names the cause.
    closed.engine.reset();
    EXPECT_EQ(LightningFilterService::runUniqueValuesTool("{\"column\":\"city\"}", closed),
        "Error: could not retrieve values for column \"city\".");
    const QStringList lines = log.messages();
    EXPECT_EQ(lines.filter(QStringLiteral("Generation failed:")).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("System prompt prefill failed:")).size(), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Failed to get value counts for city: the document is closed")));
}

TEST(LightningFilterLog, ToolAndCallLinesReadAsTheyShould)
{
    IntelligenceResponse bare;
    EXPECT_EQ(LightningFilterService::callLogLine(3, 1.234, bare, 10, 2), "LLM call #3: 1.23s wall | ~10 in \u2192 ~2 out");
    IntelligenceResponse timed;
    timed.prefillTimeMs = 0;
    timed.generationTimeMs = 250;
    // With times present the counts carry no tilde. Zero tokens in zero time prints a rate of 0
    // instead of dividing, and 5 tokens in 0.25 s gives 20.0.
    EXPECT_EQ(LightningFilterService::callLogLine(1, 0.5, timed, 0, 5),
        "LLM call #1: 0.50s wall | 0 in \u2192 5 out | prefill 0.00s @ 0 tok/s, gen 0.25s @ 20.0 tok/s")
        << "no rate for nothing in or no time";
    const IntelligenceToolCall tool{"c", "get_unique_values", "{\"column\":\"n\"}"};
    // The line break in the result becomes a space, which keeps the entry on one line, and 0.016 s
    // rounds to 0.02.
    EXPECT_EQ(LightningFilterService::toolLogLine(tool, 0.016, "Unique values:\na (1)"),
        "Tool get_unique_values({\"column\":\"n\"}): 0.02s \u2192 Unique values: a (1)");
    // "%3" looks like a QString::arg() placeholder. Filling the arguments in one after another
    // would replace it with a later value.
    const IntelligenceToolCall odd{"c", "get_unique_values", "{\"pattern\":\"%3\"}"};
    EXPECT_EQ(LightningFilterService::toolLogLine(odd, 1, "none"), "Tool get_unique_values({\"pattern\":\"%3\"}): 1.00s \u2192 none")
        << "the model's text is logged as it came";
    // 201 characters is the shortest result that gets cut: 200 are kept and an ellipsis marks the
    // rest.
    const std::string cut = LightningFilterService::toolLogLine(tool, 0, std::string(201, 'x'));
    EXPECT_TRUE(cut.ends_with(std::string(200, 'x') + "\u2026")) << cut;
    // About four characters to a token, without truncating: 7 / 4 is 1.75 and gives 2, where
    // integer division would give 1.
    EXPECT_EQ(LightningFilterService::estimatedTokens(7), 2);
}
