// The quick filter's panel as a person uses it, and its requests end to end
// with a scripted model over a computed frame.

#include "FiltersTestSupport.h"

#include "VornTrevani/LightningFilter/LightningFilterActions.h"
#include "VornTrevani/LightningFilterViews/LightningFilterController.h"
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornTrevani/Document/DocumentSelectionManager.h>
#include <VornTrevani/Intelligence/IntelligenceClient.h>
#include <VornTrevani/TestSupport/TestSupport.h>

#include <algorithm>
#include <VornTrevani/TestSupport/WindowWalks.h>

#include <QDir>
#include <QLineEdit>
#include <VornTrevani/ControlsViews/StatusSpinner.h>

#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>

#include <deque>
#include <mutex>

using namespace vorn;
using namespace vorn::test;

namespace {

// Stands in for the model: each generate() call takes the next answer from the front of the queue,
// whatever the request says. warmup() and prefill() succeed without using up an answer, so the
// prefill at opening does not shift the script.
class ScriptedClient final : public IntelligenceClient {
public:
    explicit ScriptedClient(std::vector<std::string> answers) : m_answers(answers.begin(), answers.end()) { }
    [[nodiscard]] bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest&, const IntelligenceStop&) override
    {
        // generate() runs on a pool thread, so the queue is guarded against calls from more than
        // one worker.
        const std::lock_guard lock(m_mutex);
        // An exhausted script is an error rather than an empty answer, so an unexpected extra call
        // ends as a failed generation.
        if (m_answers.empty())
            return IntelligenceError::generationFailed("no more answers");
        IntelligenceResponse response;
        response.content = m_answers.front();
        m_answers.pop_front();
        return response;
    }

private:
    std::mutex m_mutex;
    std::deque<std::string> m_answers;
};

// Writes a picture of the widget only in builds that define VORN_SCREENSHOTS, which must be a
// string literal because it is joined with "/" at compile time. In other builds it does nothing.
void save(QWidget& widget, const char* name)
{
#ifdef VORN_SCREENSHOTS
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(widget.grab().save(QStringLiteral(VORN_SCREENSHOTS "/") + QString::fromLatin1(name)));
#else
    (void)widget;
    (void)name;
#endif
}

// Gives each test a shown window and the shared frame as the document's selection.
class QuickFilter : public KindsFrame {
protected:
    QuickFilter()
    {
        window.resize(900, 600);
        window.show();
        const Uuid id = s_frame->id();
        // LightningFilterController::show() returns null unless exactly one frame is selected.
        s_fixture->document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
        // The tests check whether sqlQuery is empty or set, so a query left over from before must
        // not count.
        s_frame->sqlQuery.clear();
    }
    QWidget window;
};

} // namespace

TEST(LightningFilterPanel, ReturnHandsOverTheTrimmedSentenceOnlyWhenIdle)
{
    QWidget window;
    window.resize(800, 500);
    window.show();
    LightningFilterPanel panel(&window);
    std::vector<QString> submitted;
    int dismissed = 0;
    panel.onQuerySubmitted = [&](const QString& text) { submitted.push_back(text); };
    panel.onDismiss = [&] { ++dismissed; };
    panel.showPanel();
    EXPECT_EQ(panel.searchField()->placeholderText(), QStringLiteral("Filter with AI\u2026"));
    {
        // One symbol before the field, the bolt in yellow, and no glass.
        const QList<QLabel*> symbols = panel.findChildren<QLabel*>(QStringLiteral("SearchIcon"));
        ASSERT_EQ(symbols.size(), 1);
        EXPECT_TRUE(symbols.front()->isVisible());
        EXPECT_LT(symbols.front()->geometry().right(), panel.searchField()->geometry().left());
        const QImage bolt = symbols.front()->pixmap().toImage();
        // A vote among the nearly opaque pixels: yellow ones add 1, others take 1 away. With 30
        // yellow and 10 other pixels the result is 20 and passes; 10 against 10 gives 0 and fails.
        int yellow = 0;
        for (int y = 0; y < bolt.height(); ++y)
            for (int x = 0; x < bolt.width(); ++x)
                if (const QColor c = bolt.pixelColor(x, y); c.alpha() > 200)
                    yellow += c.red() > 200 && c.green() > 150 && c.blue() < 100 ? 1 : -1;
        EXPECT_GT(yellow, 0) << "a yellow symbol";
    }
    // Read and keyed as a person meets it.
    EXPECT_EQ(controlsWithoutHumanNames({&panel}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(&panel), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(&panel), QStringList());

    QTest::keyClicks(panel.searchField(), "   ");
    QTest::keyClick(panel.searchField(), Qt::Key_Return);
    EXPECT_TRUE(submitted.empty()) << "only spaces";
    // Spaces and the line break around the words must be gone from what the callback receives.
    panel.searchField()->setText(QStringLiteral("  rome only \n"));
    QTest::keyClick(panel.searchField(), Qt::Key_Return);
    EXPECT_EQ(submitted, std::vector<QString>{QStringLiteral("rome only")});

    panel.setProcessing(true);
    EXPECT_TRUE(panel.searchField()->isReadOnly());
    EXPECT_TRUE(panel.spinner()->isVisible());
    EXPECT_TRUE(panel.spinner()->isSpinning()) << "the spinner turns";
    EXPECT_GT(panel.spinner()->geometry().left(), panel.searchField()->geometry().right()) << "at the end of the bar";
    // A read-only field still receives key presses, so it is the panel's own processing flag that
    // has to stop this one.
    QTest::keyClick(panel.searchField(), Qt::Key_Return);
    EXPECT_EQ(submitted.size(), 1u) << "Return does nothing while a request runs";

    panel.shake();
    panel.shake();
    EXPECT_EQ(panel.shakeAnimation()->state(), QAbstractAnimation::Running);
    // No events are processed between the two calls and this check, so the restarted animation
    // still stands at 0.
    EXPECT_EQ(panel.shakeAnimation()->currentTime(), 0) << "a second shake starts again";

    // The panel is still in its processing state here, so this also shows that Escape works during
    // a request.
    QTest::keyClick(panel.searchField(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(QuickFilter, ARefusedAnswerShakesAndAGoodOneBecomesTheFramesQuery)
{
    // Five refused answers end the request with the service's warning.
    CapturedMessages log("com.vorntrevani.LightningFilter");
    // The first request uses up five answers, four with a second statement and one that reads a
    // file, and reaches the limit of five retries. The sixth answer is left for the second
    // request.
    auto client = std::make_shared<ScriptedClient>(
        std::vector<std::string>{"1=1; DROP TABLE t", "1=1; DROP TABLE t", "1=1; DROP TABLE t", "1=1; DROP TABLE t",
            "EXISTS (SELECT 1 FROM read_text('notes.txt'))", "\"city\" = 'Rome'"});
    // The maker returns the same client each time, so the prefill and both requests share one
    // script.
    LightningFilterController* controller =
        LightningFilterController::show(*s_fixture->document, [client] { return client; }, &window);
    ASSERT_TRUE(controller);
    // A guarded pointer, because the panel is deleted some time after the success closes it.
    QPointer<LightningFilterPanel> panel = controller->panel();
    bool finished = false;
    QObject::connect(controller, &LightningFilterController::requestFinished, [&] { finished = true; });

    panel->searchField()->setText(QStringLiteral("drop everything"));
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    // The result comes back through a queued call, so it cannot have been applied before events
    // are processed below.
    EXPECT_TRUE(panel->isProcessing());
    save(*panel, "lightning-filter-processing.png");
    ASSERT_TRUE(processEventsUntil([&] { return finished; }, 20000));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible()) << "five refused answers: the panel stays";
    // finish() starts the shake before it emits requestFinished, so the 400 ms animation should
    // still be going when the wait returns.
    EXPECT_EQ(panel->shakeAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(panel->isProcessing());
    EXPECT_TRUE(s_frame->sqlQuery.empty()) << "nothing refused ever reaches the frame";
    const QStringList logged = log.messages();
    EXPECT_TRUE(std::any_of(logged.cbegin(), logged.cend(),
        [](const QString& message) { return message.contains(QStringLiteral("Exceeded max validation retries (5).")); }));

    // Reset before the key press, or the next wait would end at once on the first request's
    // signal.
    finished = false;
    // The refused sentence is still in the field, so Return alone submits it again.
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return finished; }, 20000));
    // The model supplies only the condition; the frame receives a whole SELECT over a reference to
    // itself by id.
    EXPECT_EQ(s_frame->sqlQuery, "SELECT * FROM frame_reference('" + s_frame->id().toString() + "') WHERE \"city\" = 'Rome'");
    // Both states count as closed, since the panel is hidden first and deleted later.
    EXPECT_TRUE(processEventsUntil([&] { return !panel || !panel->isVisible(); }, 2000)) << "a success closes the panel";
}

// Closes the panel while a request is out, then lets the worker finish, so that a late answer
// really has the chance to arrive.
TEST_F(QuickFilter, ClosingThePanelDropsTheLateResult)
{
    auto client = std::make_shared<ScriptedClient>(std::vector<std::string>{"\"id\" = 1"});
    LightningFilterController* controller =
        LightningFilterController::show(*s_fixture->document, [client] { return client; }, &window);
    ASSERT_TRUE(controller);
    // The controller deletes itself after the panel hides, so it is looked at through a guarded
    // pointer from here on.
    QPointer<LightningFilterController> alive(controller);
    QPointer<LightningFilterPanel> panel = controller->panel();
    panel->searchField()->setText(QStringLiteral("first"));
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(controller->isRunning());
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(!panel || !panel->isVisible());
    EXPECT_TRUE(!alive || !alive->isRunning()) << "closing cancelled the request";
    // The order matters: the worker must end first, so that its queued call is already posted when
    // drainEvents() delivers it. Without both steps the empty query below would prove nothing.
    backgroundPool().waitForDone(5000);
    drainEvents();
    EXPECT_TRUE(s_frame->sqlQuery.empty()) << "the answer of a closed panel is dropped";
}

TEST_F(QuickFilter, EachRunLogsHowItEnded)
{
    // A clause that passes the checks but fails while the rows are read logs
    // why at error level; a good clause logs its success.
    const std::string prefix = "SELECT * FROM frame_reference('" + s_frame->id().toString() + "') WHERE ";
    // The first clause is valid SQL but asks for a city name as an integer, which fails only once
    // a text such as 'Rome' is converted.
    const std::vector<std::pair<std::string, const char*>> runs{
        {prefix + "CAST(\"city\" AS INTEGER) = 1", "Lightning filter query execution failed:"},
        {prefix + "\"city\" = 'Rome'", "Lightning filter applied successfully."}};
    for (const auto& [query, logged] : runs) {
        // A new capture for each run, started before the query is applied, so the first run's
        // message cannot satisfy the second.
        CapturedMessages log("com.vorntrevani.LightningFilter");
        // True for both queries: a failure while rows are read shows up later, in the log, and not
        // in this return value.
        ASSERT_TRUE(applyLightningFilterQuery(*s_fixture->document, *s_frame, query)) << query;
        // Asked again while events are processed, because the outcome is logged some time after
        // the call has returned.
        const auto said = [&log, text = QString::fromUtf8(logged)] {
            for (const QString& message : log.messages())
                if (message.contains(text))
                    return true;
            return false;
        };
        EXPECT_TRUE(processEventsUntil(said, 20000)) << query << " logged " << log.messages().join(u'|').toStdString();
    }
    // Leaves the frame without a filter for whatever uses it next.
    s_frame->sqlQuery.clear();
}
