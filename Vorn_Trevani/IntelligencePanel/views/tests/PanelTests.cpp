// The panel window as a person meets it, offscreen: shown with a few cards
// in light and dark (pictures kept for a person to look at), its event
// filter, clicks around the cards, Escape, Ctrl+. and the opaque backdrop
// shaped to the cards where nothing composites.

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceDescriptionRequestItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

QString screenshotFolder()
{
    const QString folder = qEnvironmentVariableIsSet("VORN_SCREENSHOTS")
                               ? qEnvironmentVariable("VORN_SCREENSHOTS")
                               : QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return palette;
}

void waitForPushes(IntelligencePanel& panel)
{
    ASSERT_TRUE(processEventsUntil([&] { return panel.panelView()->cardStack()->activePushCount() == 0; }, 3000));
}

// A run as the session shows it: the prompt, two steps, a question.
void fillWithARun(IntelligencePanel& panel)
{
    IntelligencePanelView* view = panel.panelView();
    view->inputView()->setText(QStringLiteral("Which regions sold most last quarter?"));
    auto* list = new IntelligenceReadingItemView(IntelligenceReadingItemView::Kind::listFrames);
    list->setResultCount(3);
    list->markSucceeded();
    auto* query = new IntelligenceRunQueryItemView(QStringLiteral("Sales"), QStringLiteral("Totals by region for the last quarter"),
                                                   QStringLiteral("tablecells"), CardColor::blue);
    query->markRunning(QString());
    query->markSucceeded();
    view->pushCards({list, query});
    waitForPushes(panel);
    view->pushCard(new IntelligenceQuestionItemView(QStringLiteral("Which quarter do you mean?"),
                                                    QStringLiteral("The data holds two fiscal calendars."),
                                                    IntelligenceQuestionItemView::Mode::singleChoice,
                                                    {QStringLiteral("Calendar Q3"), QStringLiteral("Fiscal Q3")}));
    waitForPushes(panel);
}

TEST(AssistantPanel, ShowsARunInLightAndDark)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        IntelligencePanel panel;
        if (dark)
            panel.setPalette(darkPalette());
        panel.setCompositing(false);
        panel.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        fillWithARun(panel);
        panel.panelView()->markFrontBusy();
        test::processEventsFor(100);
        const QImage picture = panel.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(screenshotFolder() + (dark ? QStringLiteral("/panel-question-dark.png") : QStringLiteral("/panel-question-light.png")));

        auto* summary = new IntelligenceSummaryItemView(
            QStringLiteral("Summary"),
            QStringLiteral("## West leads\n\nThe **West** region sold most.\n\n- West: 1.2M\n- East: 0.9M\n\n| Region | Sales |\n|---|--:|\n| West | 1.2M |\n| East | 0.9M |\n"));
        panel.panelView()->pushCard(summary);
        waitForPushes(panel);
        panel.grab().toImage().save(screenshotFolder() +
                                    (dark ? QStringLiteral("/panel-summary-dark.png") : QStringLiteral("/panel-summary-light.png")));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // On a real X server: what the screen shows, the window's shape
            // included.
            test::processEventsFor(300);
            panel.screen()->grabWindow(0).save(screenshotFolder() + (dark ? QStringLiteral("/screen-summary-dark.png")
                                                                          : QStringLiteral("/screen-summary-light.png")));
        }
        // Without compositing the window is shaped to the cards: the corners
        // of the panel's frame are not part of it.
        EXPECT_FALSE(panel.mask().isEmpty());
        EXPECT_FALSE(panel.mask().contains(QPoint(2, panel.height() - 2)));
        EXPECT_TRUE(panel.mask().contains(QPoint(panel.width() / 2, 20 + 136 + 20)));
    }
}

TEST(AssistantPanel, ErrorAndDescriptionCardsInTheDeck)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.panelView()->pushCard(new IntelligenceDescriptionRequestItemView(
        QStringLiteral("The descriptions are not good enough to know what this column represents"), QStringLiteral("city"),
        QStringLiteral("customers"), QStringLiteral("Where the customer lives")));
    waitForPushes(panel);
    panel.panelView()->pushCard(new IntelligenceErrorItemView(
        QStringLiteral("Error"), QStringLiteral("The model's server did not answer in time. Check the connection and try again.")));
    waitForPushes(panel);
    panel.panelView()->shake();
    EXPECT_TRUE(panel.panelView()->isShaking());
    EXPECT_TRUE(processEventsUntil([&] { return !panel.panelView()->isShaking(); }, 2000));
    EXPECT_EQ(panel.panelView()->cardStack()->pos(), QPoint(20, 20));
    panel.grab().toImage().save(screenshotFolder() + QStringLiteral("/panel-error-light.png"));
}

TEST(AssistantPanel, PresentingTwiceLeavesOneFilterAndClosingRemovesIt)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    QSignalSpy presented(&panel, &IntelligencePanel::presented);
    QSignalSpy closed(&panel, &IntelligencePanel::closed);
    panel.present();
    panel.present();
    EXPECT_EQ(presented.count(), 2);
    EXPECT_TRUE(panel.isEventFilterInstalled());
    panel.setRunActive(true);
    panel.closePanel();
    EXPECT_FALSE(panel.isEventFilterInstalled());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool()); // a run goes on in the background
    EXPECT_FALSE(panel.isVisible());
}

TEST(AssistantPanel, ClicksAroundTheCardsAndInOtherWindowsDismissClicksOnCardsDoNot)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy closed(&panel, &IntelligencePanel::closed);
    IntelligenceInputItemView* prompt = panel.panelView()->inputView();
    QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(closed.isEmpty());
    // Below the prompt card, on the clear background.
    QTest::mouseClick(panel.panelView(), Qt::LeftButton, {}, QPoint(270, 600));
    EXPECT_EQ(closed.count(), 1);
    panel.present();
    // A window of the panel's own (a field's menu, say) is part of it.
    QWidget owned(panel.panelView()->inputView(), Qt::ToolTip);
    owned.resize(100, 60);
    owned.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owned));
    QTest::mouseClick(&owned, Qt::LeftButton, {}, QPoint(10, 10));
    test::processEventsFor(50);
    EXPECT_EQ(closed.count(), 1);
    owned.hide();
    QWidget other;
    other.resize(200, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    panel.present();
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(processEventsUntil([&] { return closed.count() == 2; }, 2000));
}

TEST(AssistantPanel, EscapeDismissesAndCtrlPeriodStopsOnlyARunningTask)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::setActiveWindow(&panel);
    QSignalSpy stop(&panel, &IntelligencePanel::stopRequested);
    IntelligencePanelView* view = panel.panelView();
    QTest::keyClick(view->inputView()->promptTextView(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(stop.isEmpty());
    panel.setRunActive(true);
    view->pushCard(new IntelligenceRunQueryItemView(QStringLiteral("Sales"), QStringLiteral("Querying"), QStringLiteral("tablecells"),
                                                    CardColor::blue));
    waitForPushes(panel);
    const int before = view->cardStack()->count();
    QTest::keyClick(&panel, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(stop.count(), 1);
    // A fresh prompt comes to the front, saying the run was stopped, until
    // the user types again.
    EXPECT_EQ(view->cardStack()->count(), before + 1);
    ASSERT_NE(view->frontPromptCard(), nullptr);
    IntelligenceInputItemView* prompt = view->frontPromptCard();
    EXPECT_TRUE(prompt->isShowingStoppedNote());
    EXPECT_FALSE(prompt->isShowingRunningNotice());
    const qreal withNote = prompt->expandedHeight();
    waitForPushes(panel);
    panel.grab().toImage().save(screenshotFolder() + QStringLiteral("/panel-stopped-light.png"));
    QTest::keyClicks(prompt->promptTextView(), QStringLiteral("a"));
    EXPECT_FALSE(prompt->isShowingStoppedNote());
    EXPECT_LT(prompt->expandedHeight(), withNote) << "the note's room goes with it";
    // Read and keyed as a person meets it; Escape from the prompt closes it.
    EXPECT_EQ(test::controlsWithoutHumanNames({&panel}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&panel), QStringList());
    EXPECT_EQ(test::shortcutsTheDesktopKeeps(&panel), QStringList());
    QSignalSpy closed(&panel, &IntelligencePanel::closed);
    QTest::keyClick(view->frontPromptCard()->promptTextView(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
}

TEST(AssistantPanel, PromptSettlesOnceAfterTypingStops)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy settled(&panel, &IntelligencePanel::promptSettled);
    QTest::keyClicks(panel.panelView()->inputView()->promptTextView(), QStringLiteral("filter to west"));
    EXPECT_TRUE(settled.isEmpty());
    EXPECT_TRUE(settled.wait(1000));
    test::processEventsFor(300);
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toString(), QStringLiteral("filter to west"));
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(AssistantPanel, ThePromptHasTheFocusEachTimeThePanelIsShown)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        panel.present();
        EXPECT_TRUE(test::processEventsUntil(
            [&] { return panel.panelView()->inputView()->promptTextView()->hasFocus(); }, 2000));
        panel.closePanel();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Counts the wheel events that reach it.
class WheelTarget : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};

TEST(AssistantPanel, AGestureThatBeganOverThePanelMovesTheDeckNotTheWindowBelow)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.panelView()->pushCard(
        new IntelligenceRunQueryItemView(QStringLiteral("Sales"), QStringLiteral("Step"), QStringLiteral("tablecells"), CardColor::blue));
    waitForPushes(panel);
    WheelTarget below;
    below.resize(300, 300);
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    auto send = [&](QPoint global, Qt::ScrollPhase phase) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(global), QPoint(0, 45), QPoint(0, 45), Qt::NoButton, Qt::NoModifier, phase,
                          false);
        QApplication::sendEvent(&below, &wheel);
    };
    const QPoint overPanel = panel.frameGeometry().center();
    send(overPanel, Qt::ScrollBegin);
    send(overPanel + QPoint(0, 2000), Qt::ScrollUpdate); // the gesture keeps its owner
    EXPECT_EQ(below.wheels, 0);
    EXPECT_DOUBLE_EQ(panel.panelView()->cardStack()->scrollPosition(), 1.0);
    // A gesture that begins outside the panel's frame reaches the window.
    send(panel.frameGeometry().bottomRight() + QPoint(50, 50), Qt::ScrollBegin);
    EXPECT_EQ(below.wheels, 1);
}

TEST(AssistantPanel, AnotherWindowTakingTheKeyboardClosesThePanel)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QSignalSpy closed(&panel, &IntelligencePanel::closed);
    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(test::processEventsUntil([&] { return closed.count() == 1; }, 2000));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isEventFilterInstalled());
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

TEST(AssistantPanel, ALongSummaryScrollsItsTextAndNotTheDeck)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Paragraph %1 of a long summary.\n\n").arg(i);
    auto* summary = new IntelligenceSummaryItemView(QStringLiteral("Summary"), text);
    panel.panelView()->pushCard(summary);
    waitForPushes(panel);
    QWidget* viewport = summary->bodyView()->viewport();
    const QPoint inside = viewport->rect().center();
    QWheelEvent wheel(QPointF(inside), QPointF(viewport->mapToGlobal(inside)), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(summary->bodyView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(panel.panelView()->cardStack()->scrollPosition(), 0);
    EXPECT_TRUE(wheel.isAccepted());
    // A short summary leaves the wheel to the deck: the body does not take
    // it, so it goes on to the card and the stack (a window system's wheel
    // events travel up the parents; events sent by a test do not).
    auto* brief = new IntelligenceSummaryItemView(QStringLiteral("Summary"), QStringLiteral("Short."));
    panel.panelView()->pushCard(brief);
    waitForPushes(panel);
    QWidget* small = brief->bodyView()->viewport();
    QWheelEvent up(QPointF(small->rect().center()), QPointF(small->mapToGlobal(small->rect().center())), QPoint(0, 120),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(small, &up);
    EXPECT_FALSE(up.isAccepted());
    QWheelEvent atStack(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.panelView()->cardStack(), &atStack);
    EXPECT_TRUE(test::processEventsUntil([&] { return panel.panelView()->cardStack()->scrollPosition() == 1; }, 2000));
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// The keys reach the card the run just brought to the front, as a person
// uses the panel: Return where the keyboard is, Tab through the controls.
struct FrontCardKeysCase {
    const char* name;
    std::function<StackableView*()> make;
    const char* returnSignal; // the card's signal Return presses
};

class FrontCardKeys : public ::testing::TestWithParam<FrontCardKeysCase> {};

TEST_P(FrontCardKeys, ReturnAndTabReachTheFrontCardOnly)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    IntelligencePanelView* view = panel.panelView();
    // An earlier question lies behind, with controls of its own.
    view->pushCard(new IntelligenceQuestionItemView(QStringLiteral("Earlier?"), QString(),
        IntelligenceQuestionItemView::Mode::singleChoice, {QStringLiteral("A"), QStringLiteral("B")}));
    waitForPushes(panel);
    StackableView* card = GetParam().make();
    QSignalSpy pressed(card, GetParam().returnSignal);
    view->pushCard(card);
    waitForPushes(panel);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "the keyboard is nowhere";
    EXPECT_TRUE(card == focus || card->isAncestorOf(focus)) << focus->objectName().toStdString();
    // Tab walks the front card's controls and never lands behind it.
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(card == now || card->isAncestorOf(now)) << "Tab left the card: " << now->objectName().toStdString();
        visited << now->objectName();
    }
    for (auto* button : card->findChildren<PillButton*>())
        EXPECT_TRUE(visited.contains(button->objectName())) << button->objectName().toStdString();
    // Back where it started, Return presses the card's primary button.
    card->setFocus();
    if (auto* field = card->findChild<QLineEdit*>())
        field->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    // And Escape, from wherever the keyboard is on the card, closes the panel.
    QSignalSpy closed(&panel, &IntelligencePanel::closed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cards, FrontCardKeys,
    ::testing::Values(
        FrontCardKeysCase{"Summary",
            [] { return new IntelligenceSummaryItemView(QStringLiteral("Summary"), QStringLiteral("Done **well**.")); },
            SIGNAL(continueRequested())},
        FrontCardKeysCase{"Error",
            [] { return new IntelligenceErrorItemView(QStringLiteral("Error"), QStringLiteral("The server did not answer.")); },
            SIGNAL(retryRequested())},
        FrontCardKeysCase{"Description",
            [] {
                return new IntelligenceDescriptionRequestItemView(QStringLiteral("What is this?"), QStringLiteral("city"),
                    QStringLiteral("customers"), QStringLiteral("Where the customer lives"));
            },
            SIGNAL(saveRequested(QString))},
        FrontCardKeysCase{"Question",
            [] {
                return new IntelligenceQuestionItemView(QStringLiteral("Which?"), QString(),
                    IntelligenceQuestionItemView::Mode::freeText, {});
            },
            SIGNAL(submitRequested(QStringList, QString))}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// Where the desktop composites, the cards float with a shadow of their own:
// the window is clear around them, and has none.
TEST(AssistantPanel, CardsCastASoftShadowWhereTheWindowComposites)
{
    IntelligencePanel panel;
    panel.setCompositing(true);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    IntelligenceCardStackView* stack = panel.panelView()->cardStack();
    const QRect card = stack->frontCard()->geometry().translated(stack->pos());
    const QImage picture = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto alphaAt = [&](QPoint point) { return qAlpha(picture.pixel(point)); };
    const int middle = card.center().x();
    // Just below and just beside the card: a shade, darkest nearest it.
    const QPoint below(middle, card.bottom() + 5);
    const QPoint further(middle, card.bottom() + 12);
    EXPECT_GT(alphaAt(below), 10) << "no shadow under the card";
    EXPECT_GT(alphaAt(below), alphaAt(further));
    EXPECT_GT(alphaAt(QPoint(card.left() - 4, card.center().y())), 5);
    const QRgb shade = picture.pixel(below);
    EXPECT_LT(qRed(shade) + qGreen(shade) + qBlue(shade), 3 * 80) << "a shadow is dark";
    // Far from every card the window stays clear.
    EXPECT_EQ(alphaAt(QPoint(middle, card.bottom() + 40)), 0);
    EXPECT_EQ(alphaAt(QPoint(middle, panel.height() - 2)), 0);
    picture.save(screenshotFolder() + QStringLiteral("/panel-shadow-light.png"));
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// The deck's keyboard equivalent of the wheel: Alt+Up brings the older
// cards forward one at a time, Alt+Down goes back to the prompt, and the
// card in front each time has the keyboard.
TEST(AssistantPanel, AltUpAndDownStepThroughTheDeckWithTheKeyboard)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    IntelligencePanelView* view = panel.panelView();
    auto* error = new IntelligenceErrorItemView(QStringLiteral("Error"), QStringLiteral("The server did not answer."));
    view->pushCard(error);
    waitForPushes(panel);
    IntelligenceInputItemView* prompt = view->showInputCard();
    waitForPushes(panel);
    QTest::keyClicks(prompt->promptTextView(), QStringLiteral("again"));
    IntelligenceCardStackView* stack = view->cardStack();
    const auto focusIsIn = [](QWidget* card) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == card || card->isAncestorOf(focus));
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(stack->scrollPosition(), 1.0);
    EXPECT_TRUE(focusIsIn(error));
    EXPECT_FALSE(error->isCollapsed());
    // Return there is the error card's own Try Again.
    QSignalSpy retry(error, &IntelligenceErrorItemView::retryRequested);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(retry.count(), 1);
    // The oldest card is the first prompt: further up goes nowhere else.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(stack->scrollPosition(), 2.0);
    ASSERT_TRUE(processEventsUntil([&] { return !stack->isSettling(); }, 2000));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&panel), Qt::Key_Down,
            Qt::AltModifier);
    EXPECT_DOUBLE_EQ(stack->scrollPosition(), 0.0);
    ASSERT_TRUE(processEventsUntil([&] { return !stack->isSettling(); }, 2000));
    EXPECT_TRUE(prompt->promptTextView()->hasFocus());
    EXPECT_EQ(prompt->text(), QStringLiteral("again")) << "the typed prompt is kept";
    EXPECT_FALSE(prompt->promptTextView()->isReadOnly());
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// A prompt brought back while the deck still moves takes what is typed at
// once, and the end of the move does not select it for the next key to
// replace.
TEST(AssistantPanel, TypingIntoAPromptStillSlidingInKeepsEveryKey)
{
    IntelligencePanel panel;
    panel.setCompositing(false);
    panel.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    IntelligencePanelView* view = panel.panelView();
    view->pushCard(new IntelligenceErrorItemView(QStringLiteral("Error"), QStringLiteral("The server did not answer.")));
    waitForPushes(panel);
    IntelligenceInputItemView* prompt = view->showInputCard();
    ASSERT_GT(view->cardStack()->activePushCount(), 0) << "the push is animated";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    waitForPushes(panel);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    EXPECT_EQ(prompt->text(), QStringLiteral("abc"));
}

} // namespace
} // namespace vorn
