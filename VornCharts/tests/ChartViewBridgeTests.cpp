// The page's messages, the calls the view makes to it, the queries and
// their answers, and the routing of events to the owners and the chrome.

#include "FakePage.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "VornCharts/ChartDrawWarnings.h"
#include "VornCharts/JavaScriptText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn::charts::testing {
namespace {

// gtest builds a new fixture for each test, so no message or log carries over. core is constructed
// from store, which therefore has to be declared first. logs holds what the core passes on through
// rendererLog, while page.lines holds what it prints; the tests compare the two, because some
// messages reach just one of them.
struct Bridge : ::testing::Test {
    ChartDataStore store;
    ChartViewCore core {store};
    FakePage page;
    QStringList logs;
    void SetUp() override
    {
        page.attach(core);
        QObject::connect(&core, &ChartViewCore::rendererLog, [this](const QString& line) { logs.append(line); });
    }
};

TEST(JavaScriptText, EscapesExactlyWhatCanEndOrBreakALiteral)
{
    // The pairs begin with what has to be escaped: tab, line ends, double quote, backslash and the
    // two Unicode line separators. The last two pass unchanged: a single quote cannot end a
    // literal in double quotes, and neither can a control character or an emoji made of two UTF-16
    // units.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        {QStringLiteral("a\nb\r"), QStringLiteral("a\\nb\\r")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
        {QStringLiteral("C:\\x"), QStringLiteral("C:\\\\x")},
        {QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\\u2028b\\u2029")},
        {QStringLiteral("it's"), QStringLiteral("it's")},
        {QStringLiteral("\u0001\U0001F600"), QStringLiteral("\u0001\U0001F600")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeForJavaScriptString(c.in), c.out) << c.in.toStdString();
    // The byte 0xFF cannot occur in UTF-8, so it becomes the replacement character U+FFFD, and the
    // quote after it is still escaped.
    EXPECT_EQ(escapeForJavaScriptString(std::string_view("ok\xff\"")), QStringLiteral("ok\uFFFD\\\""));
    EXPECT_EQ(javaScriptNumber(10.5), QStringLiteral("10.5"));
    // A whole number keeps a decimal part, so the text shows it was a floating-point value.
    EXPECT_EQ(javaScriptNumber(20), QStringLiteral("20.0"));
}

TEST_F(Bridge, LogMessagesArePrintedAndPassedOnByTheirLevel)
{
    // A warning is printed with its level but not passed on, while info and bare text go both
    // ways; so three messages make three printed lines and two logs.
    core.receiveScriptMessage(QStringLiteral("log"), QStringLiteral(R"({"level":"warning","message":"careful"})"));
    core.receiveScriptMessage(QStringLiteral("log"), QStringLiteral(R"({"level":"info","message":"drawn"})"));
    core.receiveScriptMessage(QStringLiteral("log"), QStringLiteral(R"("plain text")"));
    EXPECT_EQ(page.lines, (QStringList {QStringLiteral("[ChartRenderer] warning: careful"), QStringLiteral("[ChartRenderer] drawn"),
                              QStringLiteral("[ChartRenderer] plain text")}));
    EXPECT_EQ(logs, (QStringList {QStringLiteral("drawn"), QStringLiteral("plain text")}));

    std::vector<std::vector<ChartValidationWarning>> heard;
    QObject::connect(&core, &ChartViewCore::validationWarnings, [&](const auto& w) { heard.push_back(w); });
    // One message gives one signal that carries both warnings. A null itemId reads as no item, and
    // the order of the keys does not matter, as the second entry shows.
    core.receiveScriptMessage(QStringLiteral("log"),
        QStringLiteral(R"({"level":"warning","warnings":[{"code":"a","message":"one","itemId":null},{"code":"b","itemId":"x","message":"two"}]})"));
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0].size(), 2u);
    EXPECT_FALSE(heard[0][0].itemId);
    EXPECT_EQ(heard[0][1].itemId, std::optional<std::string>("x"));
    EXPECT_TRUE(page.lines.contains(QStringLiteral("[ChartRenderer] warning: b: two")));

    // Warnings that are no list are malformed; a list of something else
    // does not decode. Neither reaches the owner as warnings.
    const struct {
        QString warnings;
        QString line;
        QString log;
    } broken[] = {
        {QStringLiteral("\"oops\""), QStringLiteral("[ChartView] malformed validation warnings payload: \"oops\""),
            QStringLiteral("validation warnings decode failed \u2014 malformed payload: \"oops\"")},
        {QStringLiteral("[{\"code\":1}]"), QStringLiteral("[ChartView] failed to decode validation warnings: "),
            QStringLiteral("validation warnings decode failed \u2014 ")},
    };
    for (const auto& c : broken) {
        // Cleared so that the size check below counts the log of this case alone.
        logs.clear();
        core.receiveScriptMessage(QStringLiteral("log"), QStringLiteral(R"({"level":"warning","warnings":%1})").arg(c.warnings));
        // Compared by the start, because in the second case the decoder's own error text follows.
        EXPECT_TRUE(page.lines.back().startsWith(c.line)) << page.lines.back().toStdString();
        ASSERT_EQ(logs.size(), 1);
        EXPECT_TRUE(logs.front().startsWith(c.log)) << logs.front().toStdString();
    }
    // Still the one signal from the well-formed list above.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Bridge, EachCompletedDrawReplacesTheLastDrawsWarnings)
{
    ChartDrawWarnings warnings(core);
    // Takes the number of warnings at each completed draw, so {1, 0} at the end means two draws:
    // the first with one warning, the second with none.
    std::vector<size_t> heard;
    QObject::connect(&warnings, &ChartDrawWarnings::drawCompleted, [&](const auto& w) { heard.push_back(w.size()); });
    const QString oneWarning = QStringLiteral(R"({"level":"warning","warnings":[{"code":"formulaRejected","itemId":"f","message":"no"}]})");
    core.receiveScriptMessage(QStringLiteral("log"), oneWarning);
    EXPECT_TRUE(warnings.warnings().empty()) << "a draw's warnings count once it completes";
    core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
    ASSERT_EQ(warnings.warnings().size(), 1u);
    EXPECT_EQ(warnings.warnings()[0].code, "formulaRejected");
    // The page says nothing for a draw without warnings: the mended chart clears them.
    core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
    EXPECT_TRUE(warnings.warnings().empty());
    EXPECT_EQ(heard, (std::vector<size_t>{1, 0}));
}

TEST_F(Bridge, MalformedMessagesReachOnlyTheLog)
{
    // The body is valid JSON but a string and not an object; the log repeats it as received, with
    // its quotes.
    core.receiveScriptMessage(QStringLiteral("interactionEvent"), QStringLiteral(R"("hello")"));
    EXPECT_EQ(logs.last(), QStringLiteral("interactionEvent decode failed \u2014 body is not an object: \"hello\""));
    // An object whose type is unknown is reported twice, once in logs and once as a printed line,
    // each with its own wording.
    core.receiveScriptMessage(QStringLiteral("editingEvent"), QStringLiteral(R"({"type":"Nope"})"));
    EXPECT_TRUE(logs.last().startsWith(QStringLiteral("editingEvent decode failed \u2014 ")));
    EXPECT_TRUE(page.lines.last().startsWith(QStringLiteral("[ChartView] failed to decode editingEvent: ")));
    // An object without the expected fields counts as malformed, and its text is given in the log.
    core.receiveScriptMessage(QStringLiteral("arrowData"), QStringLiteral(R"({"ok":true})"));
    EXPECT_EQ(logs.last(), QStringLiteral("arrowData decode failed \u2014 malformed message: {\"ok\":true}"));

    std::vector<chart::HapticPattern> haptics;
    QObject::connect(&core, &ChartViewCore::hapticRequested, [&](chart::HapticPattern p) { haptics.push_back(p); });
    // Four bodies give one signal: "none" and the unknown "buzz" raise nothing, and neither does a
    // bare string in place of an object.
    for (const char* body : {R"({"pattern":"levelChange"})", R"({"pattern":"none"})", R"({"pattern":"buzz"})", R"("levelChange")"})
        core.receiveScriptMessage(QStringLiteral("haptic"), QString::fromLatin1(body));
    EXPECT_EQ(haptics, std::vector<chart::HapticPattern> {chart::HapticPattern::levelChange});

    // Counts renderCompleted. The message with an unknown name must not add to it, so the known
    // one that follows brings it to exactly 1.
    int unknown = 0;
    QObject::connect(&core, &ChartViewCore::renderCompleted, [&] { ++unknown; });
    core.receiveScriptMessage(QStringLiteral("somethingElse"), QStringLiteral("{}"));
    core.receiveScriptMessage(QStringLiteral("renderCompleted"), QStringLiteral("null"));
    EXPECT_EQ(unknown, 1);
}

TEST_F(Bridge, DataSummariesAreKeptAndAnswerTheirQuestions)
{
    std::optional<ChartDataSummary> heard;
    QObject::connect(&core, &ChartViewCore::didReceiveDataSummary, [&](const ChartDataSummary& s) { heard = s; });
    // Two columns share the name "a", the numeric one first. Looking up "a" has to give the first,
    // so the second is reached by its index.
    core.receiveScriptMessage(QStringLiteral("dataSummary"),
        QStringLiteral(R"({"rowCount":3,"columns":[{"name":"a","kind":"numeric","extent":[0,10],"categoryCount":0},)"
                       R"({"name":"a","kind":"categorical","categories":["x"],"categoryCount":57}]})"));
    ASSERT_TRUE(heard && core.dataSummary());
    EXPECT_EQ(heard->column("a")->extentRange(), (std::pair {0.0, 10.0}));
    EXPECT_TRUE(heard->column("a")->listsAllCategories());
    // This column lists one category out of 57, so its list is not complete.
    EXPECT_FALSE(heard->columns[1].listsAllCategories());
    // Names are matched with their case, and a name that is not there gives a null pointer.
    EXPECT_EQ(heard->column("A"), nullptr);
    core.receiveScriptMessage(QStringLiteral("dataSummary"), QStringLiteral(R"({"rowCount":3,"columns":[{"name":"a","kind":"x","categoryCount":0}]})"));
    EXPECT_EQ(core.dataSummary()->rowCount, 3) << "a summary that does not read keeps the last";
}

TEST_F(Bridge, PageCallsEscapeTheirArgumentsAndWaitForThePage)
{
    core.selectItem(QStringLiteral("x"));
    EXPECT_TRUE(page.calls.empty()) << "dropped before the page is loaded";
    page.makeReady(core);
    core.selectItem(QStringLiteral("a\"b\\c\nd\u2028'"));
    // page.answer returns the script it answers, so one line both checks the call and finishes it.
    // The && keeps the script from failing on a page where the object does not exist yet.
    EXPECT_EQ(page.answer({}), QStringLiteral("window.__vornCharts && window.__vornCharts.selectItem(\"a\\\"b\\\\c\\nd\\u2028'\");"));
    core.setHoverChrome(std::nullopt);
    // The two ways of sending nothing differ: here the argument is the string "null", while
    // setToolCursor below gets a bare null.
    EXPECT_EQ(page.answer({}), QStringLiteral("window.__vornCharts && window.__vornCharts.setHoverChrome(\"null\");"));
    core.setToolCursor(std::nullopt);
    EXPECT_EQ(page.answer({}), QStringLiteral("window.__vornCharts && window.__vornCharts.setToolCursor(null);"));
    // An empty patch list has nothing to send, and neither has lifting a suppression that was not
    // on.
    core.applyPatches({});
    core.setSelectionChromeSuppressed(false);
    EXPECT_TRUE(page.calls.empty());
    core.setPinGuidesOn(true);
    EXPECT_TRUE(page.answer({}).endsWith(QLatin1String("setPinGuides(false);"))) << "true only while editing";
    // Entering editing sends three scripts, the mode first and the pin guides last. The guides now
    // go out as true, because the wish set before was kept although the page was told false.
    core.setEditing(true);
    EXPECT_EQ(page.scripts().size(), 3);
    EXPECT_TRUE(page.scripts()[0].endsWith(QLatin1String("setEditingMode(true);")));
    EXPECT_TRUE(page.scripts()[2].endsWith(QLatin1String("setPinGuides(true);")));
}

TEST_F(Bridge, APatchThatCannotBeWrittenIsReportedAndNothingIsSent)
{
    page.makeReady(core);
    // A rotation that is not a number has no form in JSON. The opacity patch beside it is good but
    // is not sent either, so the page does not get half of a change.
    core.applyPatches({chart::PropertyPatch::opacity("bars", 0.5), chart::PropertyPatch::rotation("title", std::nan(""))});
    EXPECT_TRUE(page.calls.empty()) << "the whole list fails";
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_TRUE(logs.last().startsWith(QStringLiteral("patch encoding failed \u2014 "))) << logs.last().toStdString();
    // A failed list does not block what comes after it: the next patch goes out as usual.
    core.applyPatch(chart::PropertyPatch::rotation("title", -30));
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("update(")));
    EXPECT_TRUE(page.calls.front().script.contains(QLatin1String("-30")));
}

TEST_F(Bridge, QueriesCompleteWithNothingUnlessThePageAnswersARecord)
{
    int completions = 0;
    // The callback runs even though the query cannot be sent, so a caller is not left waiting for
    // an answer.
    core.resolveChart({chart::Chart {}, {}}, [&](auto result) {
        ++completions;
        EXPECT_FALSE(result);
    });
    EXPECT_EQ(completions, 1) << "synchronously, before the page is loaded";
    EXPECT_TRUE(page.calls.empty());

    page.makeReady(core);
    std::optional<chart::ResolvedLayout> layout;
    core.resolveShelves({}, [&](auto result) { layout = result; });
    EXPECT_TRUE(page.calls.front().script.startsWith(QLatin1String("window.__vornCharts?.resolveShelves(\"")));
    EXPECT_TRUE(page.calls.front().script.endsWith(QLatin1String("\") ?? 'error: bridge unavailable'")));
    page.answer(QStringLiteral(R"({"grouping":[],"aggregates":[],"shouldAggregate":true,"diagnostics":[],"reason":"r"})"));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->shouldAggregate);

    core.resolveChart({chart::Chart {}, {}}, [&](auto result) { EXPECT_FALSE(result); });
    // An answer of error text completes the query with nothing and is printed under the query's
    // name.
    page.answer(QStringLiteral("error: bridge unavailable"));
    EXPECT_EQ(page.lines.last(), QStringLiteral("[ChartView] resolveChart: error: bridge unavailable"));
    // Taken after the error line above, so that the comparison below sees just what the next
    // answer adds.
    const auto printed = page.lines.size();
    core.classifyColumns({}, [&](auto result) { EXPECT_FALSE(result); });
    // Valid JSON, but a list where a record is expected.
    page.answer(QStringLiteral("[1,2]"));
    EXPECT_EQ(page.lines.size(), printed) << "an unreadable answer is silent";

    std::vector<bool> hits;
    core.selectAtPoint(10.5, 20.0, [&](bool hit) { hits.push_back(hit); });
    // The numbers are written as javaScriptNumber gives them, 10.5 and 20.0. The fallback is
    // 'null' and not an error text, and null means that nothing was hit, so a page without the
    // object reads as a miss. An empty record, as answered next, is a hit.
    EXPECT_EQ(page.answer(QStringLiteral("null")), QStringLiteral("window.__vornCharts?.selectAtPoint(10.5, 20.0) ?? 'null'"));
    core.selectAtPoint(1, 2, [&](bool hit) { hits.push_back(hit); });
    page.answer(QStringLiteral("{}"));
    EXPECT_EQ(hits, (std::vector<bool> {false, true}));
    core.setEncodingDropTarget(1, 2, [&](auto target) { EXPECT_FALSE(target); });
    // For a drop target, null completes the query with no target.
    page.answer(QStringLiteral("null"));
}

TEST_F(Bridge, AssistantQueriesFollowOneAnswerRule)
{
    std::optional<AgentChartEditOutcome> outcome;
    // Unlike the queries of the test above, this one has an error to return: before the page is
    // ready, the outcome holds a message and is not just empty.
    core.chartApplyEdits(chart::Chart {}, QStringLiteral("x"), [&](auto o) { outcome = std::move(o); });
    ASSERT_TRUE(outcome && std::holds_alternative<AgentChartAccessError>(*outcome));
    EXPECT_EQ(std::get<AgentChartAccessError>(*outcome).message, QStringLiteral("Chart renderer is not ready."));

    page.makeReady(core);
    // Given a value at first, so that the checks below depend on the callbacks having run.
    std::optional<QString> outline = QStringLiteral("unset");
    core.chartOutline([&](auto text) { outline = text; });
    // With a capital E the answer is taken as ordinary outline text; the failure further down
    // begins with a lower-case "error:".
    EXPECT_EQ(page.answer(QStringLiteral("Error: is the outline")), QStringLiteral("window.__vornCharts?.chartOutline() ?? 'error: bridge unavailable'"));
    EXPECT_EQ(outline, QStringLiteral("Error: is the outline"));
    core.chartOutline([&](auto text) { outline = text; });
    // A number where text is expected leaves the outline empty, while for an edit the same answer
    // gives an error with a message.
    page.answer(42.0);
    EXPECT_FALSE(outline);

    // Sends one edit, answers it and returns what came of it. The reset goes first, so that the
    // outcome of an earlier call cannot pass for this one.
    auto edits = [&](const QVariant& answer) {
        outcome.reset();
        core.chartApplyEdits(chart::Chart {}, QStringLiteral("set x"), [&](auto o) { outcome = std::move(o); });
        page.answer(answer);
        return outcome;
    };
    // The prefix is cut off, and so are the spaces and tabs on both sides of the message.
    EXPECT_EQ(std::get<AgentChartAccessError>(*edits(QStringLiteral("error:  \t no such item \t "))).message,
        QStringLiteral("no such item"));
    EXPECT_EQ(std::get<AgentChartAccessError>(*edits(42.0)).message,
        QStringLiteral("chartApplyEdits returned an invalid response."));
    // Written by the chart's own encoder, so that the fields around the chart decide whether an
    // answer decodes.
    const QString chartJson = QString::fromStdString(chart::Chart {}.jsonString());
    EXPECT_TRUE(std::get<AgentChartAccessError>(*edits(QStringLiteral(R"({"chart":%1,"outline":"o"})").arg(chartJson)))
                    .message.startsWith(QStringLiteral("Chart edit response decode failed: ")));
    // Here changes is present but null, which reads as empty text. The answer before it left out
    // changes and warnings altogether and did not decode.
    const auto ok = edits(QStringLiteral(R"({"chart":%1,"outline":"o","changes":null,"warnings":[]})").arg(chartJson));
    ASSERT_TRUE(std::holds_alternative<AgentChartEditResult>(*ok));
    EXPECT_EQ(std::get<AgentChartEditResult>(*ok).changes, "");

    core.chartDetail(QStringLiteral("a\"\n\u2029"), [](auto) { });
    EXPECT_EQ(page.answer({}), QStringLiteral("window.__vornCharts?.chartDetail(\"a\\\"\\n\\u2029\") ?? 'error: bridge unavailable'"));
}

TEST_F(Bridge, EditingEventsReachTheirSignalsWithTheViewsBookkeeping)
{
    QStringList heard;
    QObject::connect(&core, &ChartViewCore::didChangeCornerRadius,
        [&](const QString&, double a, double b, double c, double d, bool) { heard.append(QStringLiteral("%1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d)); });
    QObject::connect(&core, &ChartViewCore::didMoveItem, [&](const QString& id, const chart::ItemPosition& p, bool committed) {
        // The position is encoded again as JSON, so that one string comparison covers its type,
        // anchor and offsets; the ! marks a committed move.
        heard.append(id + QString::fromStdString(chart::encodeValue(p).dump()) + (committed ? "!" : ""));
    });
    core.receiveScriptMessage(QStringLiteral("editingEvent"),
        QStringLiteral(R"({"type":"cornerRadiusChanged","itemId":"b","topLeft":-2,"topRight":4,"bottomRight":0,"bottomLeft":-0.5,"committed":true})"));
    core.receiveScriptMessage(QStringLiteral("editingEvent"),
        QStringLiteral(R"({"type":"itemMoved","itemId":"t","anchor":"center","offsetX":10,"offsetY":-4,"committed":true})"));
    // Negative radii are raised to 0: -2, 4, 0 and -0.5 arrive as 0, 4, 0 and 0.
    EXPECT_EQ(heard, (QStringList {QStringLiteral("0 4 0 0"),
                         QStringLiteral(R"(t{"type":"relative","anchor":"center","offsetX":10,"offsetY":-4}!)")}));

    const QString selection = QStringLiteral(
        R"({"type":"selectionChanged","itemId":"y","itemType":"axis","zIndex":0,"bounds":{"x":0,"y":0,"width":10,"height":100}%1})");
    // One end of the range is not enough: nothing is recorded until a selection brings both
    // domainMin and domainMax.
    core.receiveScriptMessage(QStringLiteral("editingEvent"), selection.arg(QStringLiteral(R"(,"domainMin":1)")));
    EXPECT_FALSE(core.resolvedAxisDomain(QStringLiteral("y")));
    core.receiveScriptMessage(QStringLiteral("editingEvent"), selection.arg(QStringLiteral(R"(,"domainMin":1,"domainMax":9)")));
    EXPECT_EQ(core.resolvedAxisDomain(QStringLiteral("y")), (std::pair {1.0, 9.0}));

    // Only a committed, usable range replaces the one recorded.
    struct DomainCase {
        const char* fields;
        std::pair<double, double> recorded;
    };
    // The cases share one core, so their order matters. The range from 1 to 9 has to survive one
    // that is not committed, one without width and one that runs backwards, before 2 to 8 replaces
    // it.
    for (const DomainCase& c : std::vector<DomainCase> {{R"("min":2,"max":8,"committed":false)", {1, 9}},
             {R"("min":5,"max":5,"committed":true)", {1, 9}}, {R"("min":7,"max":3,"committed":true)", {1, 9}},
             {R"("min":2,"max":8,"committed":true)", {2, 8}}}) {
        core.receiveScriptMessage(QStringLiteral("editingEvent"),
            QStringLiteral(R"({"type":"axisDomainChanged","itemId":"y",%1})").arg(QLatin1String(c.fields)));
        EXPECT_EQ(core.resolvedAxisDomain(QStringLiteral("y")), c.recorded) << c.fields;
    }
    EXPECT_FALSE(core.overlay().configuration()) << "no chrome while not editing";
}

TEST_F(Bridge, SelectionsDriveTheNativeChromeWhileEditing)
{
    page.makeReady(core);
    core.setEditing(true);
    page.calls.clear();
    const QString text = QStringLiteral(
        R"({"type":"selectionChanged","itemId":"%1","itemType":"%2","zIndex":0,"bounds":{"x":10,"y":10,"width":100,"height":40},"capabilities":{"movable":true,"resizable":true,"resizeEdges":["right","bottom"]}})");
    core.receiveScriptMessage(QStringLiteral("editingEvent"), text.arg(QStringLiteral("t"), QStringLiteral("text")));
    const auto& config = core.overlay().configuration();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->rotatable);
    // The item's own minimum; SelectionOverlayModel::drag adds the chrome's padding to it.
    EXPECT_EQ(config->minimumSize, QSizeF(24, 1));
    EXPECT_EQ(config->resizeEdges, (SelectionEdges {SelectionEdge::right, SelectionEdge::bottom}));
    // The message claims the same capabilities as for the text, yet a background gets a chrome
    // that is neither interactive nor rotatable, so takesMouseAt refuses each point on it.
    core.receiveScriptMessage(QStringLiteral("editingEvent"), text.arg(QStringLiteral("bg"), QStringLiteral("background")));
    EXPECT_FALSE(core.overlay().configuration()->interactive);
    EXPECT_FALSE(core.overlay().configuration()->rotatable);

    const QString bounds = QStringLiteral(R"({"type":"selectionBoundsChanged","itemId":"%1","bounds":{"x":20,"y":10,"width":100,"height":40}%2})");
    // The two fields of this message are handled apart: dragging mutes the chrome even for another
    // item, while the bounds count just for the item selected, as updateItemFrame checks.
    core.receiveScriptMessage(QStringLiteral("editingEvent"), bounds.arg(QStringLiteral("other"), QStringLiteral(R"(,"dragging":true)")));
    EXPECT_TRUE(core.overlay().isMuted());
    EXPECT_EQ(core.overlay().configuration()->bounds.x(), 10) << "another item does not move the chrome";
    // Without a dragging field the drag counts as over, so the same message that moves the chrome
    // also unmutes it.
    core.receiveScriptMessage(QStringLiteral("editingEvent"), bounds.arg(QStringLiteral("bg"), QString()));
    EXPECT_FALSE(core.overlay().isMuted());
    EXPECT_EQ(core.overlay().configuration()->bounds.x(), 20);

    std::vector<QRectF> resized;
    QObject::connect(&core, &ChartViewCore::didResizeItem, [&](const QString&, const QRectF& r, bool) { resized.push_back(r); });
    core.overlayGesture({OverlayGestureReport::Kind::resize, QRectF(1, 2, 3, 4), 0, true});
    EXPECT_EQ(resized, std::vector<QRectF> {QRectF(1, 2, 3, 4)});
    core.receiveScriptMessage(QStringLiteral("editingEvent"), QStringLiteral(R"({"type":"selectionCleared"})"));
    // The same report as before, sent once the selection is gone; the count has to stay at 1.
    core.overlayGesture({OverlayGestureReport::Kind::resize, QRectF(1, 2, 3, 4), 0, true});
    EXPECT_EQ(resized.size(), 1u) << "without a configuration the report reaches no one";
}

// Where the overlay is not seen above the page (X11), the page is sent the
// chrome to draw: once per change, with the handles the overlay has, grey
// while the page drags, and none once the selection goes or the chrome is
// suppressed. Off, the page is sent nothing.
TEST_F(Bridge, ThePageDrawsTheChromeWhereTheOverlayIsNotSeen)
{
    page.makeReady(core);
    core.setEditing(true);
    // Collects the chrome calls from all the scripts the page holds, so size() counts each one
    // sent so far and back() is the latest.
    const auto chromeCalls = [&] {
        QStringList sent;
        for (const QString& script : page.scripts())
            if (script.contains(QStringLiteral("setChromeShape(")))
                sent.append(QString(script).replace(QStringLiteral("\\\""), QStringLiteral("\""))); // read as the page reads it
        return sent;
    };
    const QString selection = QStringLiteral(
        R"({"type":"selectionChanged","itemId":"r","itemType":"rect","zIndex":0,"bounds":{"x":10,"y":20,"width":100,"height":40},"capabilities":{"movable":true,"resizable":true,"resizeEdges":["right"]}})");
    core.receiveScriptMessage(QStringLiteral("editingEvent"), selection);
    EXPECT_TRUE(chromeCalls().isEmpty()) << "the overlay is seen: nothing for the page";

    // Switching it on sends the chrome of the present selection at once, without waiting for
    // another event.
    core.setSelectionChromeOnPage(true);
    ASSERT_EQ(chromeCalls().size(), 1);
    // The right edge is the one allowed, so there is a single handle, at x = 10 + 100 = 110 and y
    // = 20 + 40 / 2 = 40. The rectangle sent equals the item's bounds.
    EXPECT_TRUE(chromeCalls().back().contains(
        QStringLiteral(R"("x":10.0,"y":20.0,"width":100.0,"height":40.0,"rotation":0.0,"muted":false,"handles":[[110.0,40.0]])")))
        << chromeCalls().back().toStdString();
    core.receiveScriptMessage(QStringLiteral("editingEvent"), selection);
    EXPECT_EQ(chromeCalls().size(), 1) << "the same chrome is not sent again";
    core.receiveScriptMessage(QStringLiteral("editingEvent"),
        QStringLiteral(R"({"type":"selectionBoundsChanged","itemId":"r","bounds":{"x":30,"y":20,"width":100,"height":40},"dragging":true})"));
    // The new x and the muting come from one event and go out as one call, not two.
    ASSERT_EQ(chromeCalls().size(), 2);
    EXPECT_TRUE(chromeCalls().back().contains(QStringLiteral(R"("x":30.0)")) && chromeCalls().back().contains(QStringLiteral(R"("muted":true)")));
    core.setSelectionChromeSuppressed(true);
    EXPECT_TRUE(chromeCalls().back().contains(QStringLiteral(R"(setChromeShape("null"))"))) << chromeCalls().back().toStdString();
    core.setSelectionChromeSuppressed(false);
    core.receiveScriptMessage(QStringLiteral("editingEvent"), QStringLiteral(R"({"type":"selectionCleared"})"));
    EXPECT_TRUE(chromeCalls().back().contains(QStringLiteral(R"(setChromeShape("null"))")));
}

// Stands in for the editor on screen: begin stores what it is given and shows nothing, and commit
// answers with a fixed text, so a test decides when an edit ends.
struct FakeInlineEditor : InlineTextSession {
    std::optional<InlineTextEditorConfig> config;
    std::function<void()> dismissed;
    std::function<void(QString)> committed;
    void begin(const InlineTextEditorConfig& c, std::function<void(QRectF)>, std::function<void()> d, std::function<void(QString)> k) override
    {
        config = c;
        dismissed = std::move(d);
        committed = std::move(k);
    }
    bool isActive() const override { return config.has_value(); }
    void commit() override
    {
        // Emptied before the callback runs, so that isActive is already false if the core asks
        // from within it.
        config.reset();
        committed(QStringLiteral("typed"));
    }
};

TEST_F(Bridge, TextEditsOpenTheInlineEditorAndCloseTheLoopOnThePage)
{
    FakeInlineEditor editor;
    core.setInlineTextSession(&editor);
    page.makeReady(core);
    core.setEditing(true);
    page.calls.clear();
    QStringList commits;
    QObject::connect(&core, &ChartViewCore::didCommitText, [&](const QString& text, const QString& id) { commits.append(id + "=" + text); });
    core.receiveScriptMessage(QStringLiteral("editingEvent"),
        QStringLiteral(R"({"type":"textEditRequested","itemId":"t\"1","text":"Hi","bounds":{"x":1,"y":2,"width":30,"height":12},)"
                       R"("fontFamily":"sans-serif","fontSize":12,"fontWeight":599,"color":"#00ff00","textAlign":"justify"})"));
    ASSERT_TRUE(editor.config);
    // A weight of 599 does not count as bold yet, and justified text is edited left-aligned.
    EXPECT_FALSE(editor.config->bold);
    EXPECT_EQ(editor.config->textColor, QColor(0, 255, 0));
    EXPECT_EQ(editor.config->horizontalAlignment, Qt::AlignLeft);
    EXPECT_EQ(editor.config->widthSizing, InlineTextSizing::fit);
    // No selection was sent in this test, so the edit request itself set up the configuration.
    // While the editor is open, the chrome is both muted and not interactive, and either one is
    // enough for takesMouseAt to refuse the mouse.
    EXPECT_TRUE(core.overlay().isMuted());
    EXPECT_FALSE(core.overlay().configuration()->interactive);

    core.setEditing(false); // commits the open edit
    EXPECT_EQ(commits, QStringList {QStringLiteral("t\"1=typed")});
    // The edit is closed on both sides: the owner has received the text, and the page is told
    // which item is done. The quote inside the id has to be escaped again on its way back.
    EXPECT_TRUE(page.scripts().contains(QStringLiteral("window.__vornCharts && window.__vornCharts.endInlineEdit(\"t\\\"1\");")));
}

TEST_F(Bridge, InteractionEventsReachOnlyInteractionsOfTheirKindAndCacheCommittedSelections)
{
    chart::Chart chart;
    // One interaction of each kind, so that an event can carry a known id and still be of the
    // wrong kind, as the last one below does.
    chart.interactions = {chart::RangeInteraction {"r"}, chart::PointHoverInteraction {"h"}};
    page.makeReady(core);
    core.setSpec(chart);
    int commits = 0, hovers = 0;
    QObject::connect(&core, &ChartViewCore::didCommitRange, [&](auto&&...) { ++commits; });
    QObject::connect(&core, &ChartViewCore::didHoverPoint, [&](auto&&...) { ++hovers; });
    const QString range = QStringLiteral(
        R"({"type":"range","interactionId":"%1","phase":"%2","x0":3,"x1":7,"count":2,"pixelMinX":10,"pixelMaxX":50,"pixelMinY":0,"pixelMaxY":100})");
    core.receiveScriptMessage(QStringLiteral("interactionEvent"), range.arg(QStringLiteral("r"), QStringLiteral("commit")));
    EXPECT_EQ(commits, 1);
    ASSERT_TRUE(core.cachedSelection());
    // The cached area spans 10 to 50 by 0 to 100 in pixels, so (50, 100) is its far corner and x =
    // 51 is just outside. This differs from the half-open contains in SelectionGeometry.
    EXPECT_TRUE(core.cachedSelection()->contains({50, 100})) << "edges included";
    EXPECT_FALSE(core.cachedSelection()->contains({51, 100}));
    core.receiveScriptMessage(QStringLiteral("interactionEvent"),
        QStringLiteral(R"({"type":"pointHover","interactionId":"h","phase":"move","cursorPixelX":1,"cursorPixelY":2})"));
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(core.cachedSelection()) << "a hover leaves the cache";
    // A range event under the id of the hover interaction, so no listener is called. Its phase is
    // a drag and not a commit, which empties the cache all the same.
    core.receiveScriptMessage(QStringLiteral("interactionEvent"), range.arg(QStringLiteral("h"), QStringLiteral("drag")));
    EXPECT_FALSE(core.cachedSelection()) << "the cache follows the event even when no one hears it";
    EXPECT_EQ(commits, 1);
}

} // namespace
} // namespace vorn::charts::testing
