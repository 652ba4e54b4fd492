// The sign-in windows as a person uses them, offscreen, against the loopback
// fake of the backend and the sign-in service.

#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignIn/CallableFunctions.h"
#include "VornTrevani/SignInViews/AccountIdentityView.h"
#include "VornTrevani/SignInViews/AccountWindow.h"
#include "VornTrevani/SignInViews/LoginView.h"
#include "VornTrevani/SignInViews/OnboardingMainButton.h"
#include "VornTrevani/SignInViews/OnboardingWindow.h"
#include "VornTrevani/SignInViews/SignInHeader.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::FakeHttpServer;
using test::processEventsUntil;

// No keyring: the sign-in lasts the run (what a desktop without one gets).
class NoKeyring final : public KeyringBackend {
public:
    // The text beside the missing value marks a failed read. HeldKeyring leaves both empty, which
    // means the read worked and found no one.
    KeyringAnswer read(const KeyringItem&) override { return {std::nullopt, "No keyring in these tests."}; }
    std::string write(const KeyringItem&, const std::string&, const std::string&) override { return "No keyring."; }
    std::string remove(const KeyringItem&) override { return "No keyring."; }
};

// Each canned answer is an HTTP status, a colon and the body. A test lists them in the order its
// requests go out, so {mailed, refused, link} answers the address, then a wrong code, then a right
// one.
constexpr const char* mailed = R"(200:{"result":{}})";
constexpr const char* refused = R"(400:{"error":{"message":"That code is not right.","status":"INVALID_ARGUMENT"}})";
constexpr const char* link = R"(200:{"result":{"link":"https://auth.example/l?oob=1"}})";
constexpr const char* session =
    R"(200:{"result":{"user":{"id":"u-1","email":"ada@example.com","displayName":"Ada"},"idToken":"t","refreshToken":"r"}})";

// A keyring that answers "no one signed in" only once let go, as a slow
// Secret Service does at launch.
class HeldKeyring final : public KeyringBackend {
public:
    KeyringAnswer read(const KeyringItem&) override
    {
        // Blocks the thread that reads until letGo, so the read must not happen on the test's own
        // thread, which is the one that calls letGo. Once let go, later reads return at once.
        m_answer.wait();
        return {std::nullopt, {}};
    }
    std::string write(const KeyringItem&, const std::string&, const std::string&) override { return {}; }
    std::string remove(const KeyringItem&) override { return {}; }
    void letGo()
    {
        // A second set_value on a promise throws, and letGo may well run twice: once from the test
        // and once from its scope guard.
        std::call_once(m_once, [this] { m_letGo.set_value(); });
    }

private:
    std::promise<void> m_letGo;
    // Initialised from m_letGo, so it has to be declared after it.
    std::shared_future<void> m_answer = m_letGo.get_future().share();
    std::once_flag m_once;
};

// Sets up everything one sign-in test needs: two fake servers, settings in a temporary folder, the
// controller and the form. Members are built in the order they are declared and destroyed in
// reverse, so the view goes before the controller it refers to, and the controller before the
// functions it points at. A new member belongs below whatever it depends on.
struct Form {
    explicit Form(QStringList backendAnswers, std::shared_ptr<KeyringBackend> keyring = std::make_shared<NoKeyring>())
        : backendServer(std::move(backendAnswers))
        , authServer({session})
        , settings(folder.filePath("settings.ini"), QSettings::IniFormat)
        , backend(backendServer.url("/api"), network)
        , authFunctions(authServer.url("/auth"), network)
        , auth(AuthController::Services{&backend, &authFunctions, std::move(keyring)})
        , view(auth, backend, &settings)
    {
        // The view already exists here, so it is in place when the stored sign-in is read and its
        // answer comes back.
        auth.start();
        view.resize(380, 540);
        view.show();
    }
    // Tests ask for as many requests as they need and pick the last: backendRequests(2).at(1) is
    // the second one the backend heard.
    QList<FakeHttpServer::Request> backendRequests(qsizetype count) { return backendServer.requests(count); }
    // Sends one key at a time, so the form sees each length on the way to the full code. A paste
    // is played with setText instead, which changes the field once.
    void typeCode(const QString& text) { QTest::keyClicks(view.codeField(), text); }

    FakeHttpServer backendServer;
    FakeHttpServer authServer;
    QTemporaryDir folder;
    QSettings settings;
    QNetworkAccessManager network;
    CallableFunctions backend;
    CallableFunctions authFunctions;
    AuthController auth;
    LoginView view;
};

void sendCode(Form& form, const QString& email = QStringLiteral("ada@example.com"))
{
    // setText replaces what was there, so a test can call this again with another address.
    form.view.emailField()->setText(email);
    QTest::mouseClick(form.view.sendButton(), Qt::LeftButton);
}

// Waits for what the fake backend's answer brings. It is a process of its
// own, and beside a full test run its answer can take longer than the
// usual five seconds.
bool answered(const std::function<bool()>& done)
{
    // Replies and signals arrive through the event loop, which therefore has to run during the
    // wait.
    return processEventsUntil(done, 30000);
}

::testing::AssertionResult codeStepShown(Form& form)
{
    // When the wait runs out, the message helps tell apart a server that did not listen, a request
    // that did not arrive and an answer the form turned into an error.
    if (answered([&] { return form.view.step() == LoginStep::checkEmail; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the address step stayed; the backend "
                                         << (form.backendServer.isListening() ? "listened" : "never listened")
                                         << ", heard " << form.backendServer.requests().size()
                                         << " requests; the form says \"" << form.view.errorMessage().toStdString()
                                         << "\", loading " << form.view.isLoading();
}

TEST(LoginView, AMalformedAddressSendsNothingAndSaysWhy)
{
    Form form({mailed});
    // The first address has no dot in its domain. The second is fine but for its leading space,
    // which shows that the form checks the text as typed and does not trim it.
    for (const QString& address : {QStringLiteral("ada@localhost"), QStringLiteral(" ada@example.com")}) {
        sendCode(form, address);
        EXPECT_EQ(form.view.errorMessage(), "Invalid email format");
        EXPECT_EQ(form.view.step(), LoginStep::initial);
        EXPECT_FALSE(form.view.isLoading());
    }
    // Gives a request sent by mistake time to reach the server; without the wait the list could be
    // empty merely because it was looked at too soon.
    QTest::qWait(200);
    EXPECT_TRUE(form.backendServer.requests().isEmpty());
}

TEST(LoginView, TheSixthCharacterVerifiesAndAFailureShowsInPlace)
{
    Form form({mailed, refused, link});
    sendCode(form, QStringLiteral("Ada@Example.com"));
    // Nothing is waited for between the click and this check, so the title has to change as part
    // of the click.
    EXPECT_EQ(form.view.sendButton()->text(), "Sending email...");
    ASSERT_TRUE(codeStepShown(form));
    const auto sent = form.backendRequests(1).at(0);
    EXPECT_EQ(sent.path, "/api/sendCodeEmail");
    // The capitals survive both in the request and in the settings: the form does not fold the
    // address to lower case.
    EXPECT_EQ(QJsonDocument::fromJson(sent.body).object()["data"].toObject()["email"].toString(), "Ada@Example.com");
    EXPECT_EQ(form.settings.value("EmailForSignIn").toString(), "Ada@Example.com");
    EXPECT_EQ(form.auth.loginFlowStatus(), AuthController::LoginFlowStatus::started);
    EXPECT_TRUE(form.view.sentLine()->text().contains("sent an email to"));
    EXPECT_EQ(form.view.preferredHeight(), 540);

    form.typeCode("12345");
    EXPECT_FALSE(form.view.verifyButton()->isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(form.backendServer.requests().size(), 1);  // five characters verify nothing

    // The sixth character starts the request without a click, and the form must be loading before
    // the reply can come in.
    form.typeCode("6");
    EXPECT_TRUE(form.view.isLoading());
    EXPECT_EQ(form.view.loadingMessage(), "Verifying code...");
    // The refusal ends the loading but leaves the code step and its six characters, which is why
    // Continue can send the same code again below.
    ASSERT_TRUE(answered([&] { return !form.view.isLoading(); }));
    EXPECT_EQ(form.view.errorMessage(), "That code is not right.");
    EXPECT_EQ(QJsonDocument::fromJson(form.backendRequests(2).at(1).body).object()["data"].toObject()["code"].toString(),
              "123456");

    // Continue, enabled for exactly six characters, tries again.
    ASSERT_TRUE(form.view.verifyButton()->isEnabled());
    // Created before the click, so the signal cannot slip past it.
    QSignalSpy signedIn(&form.auth, &AuthController::completeLoginSucceeded);
    QTest::mouseClick(form.view.verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(answered([&] { return signedIn.count() == 1; }));
    EXPECT_EQ(form.auth.currentUser()->email, "ada@example.com");
    EXPECT_FALSE(form.settings.contains("EmailForSignIn")) << "the address outlived its sign-in";

    // A sign-out takes the form back to an empty first step (not "Verifying code..." for ever).
    form.auth.signOut();
    // No events are waited for after signOut, so the form has to go back within that call.
    EXPECT_EQ(form.view.step(), LoginStep::initial);
    EXPECT_FALSE(form.view.isLoading());
    EXPECT_TRUE(form.view.codeField()->text().isEmpty());
}

// The stored sign-in is read at start, on a thread, and may say "no one"
// after the user asked for a code: that is no sign-out, the code step stays.
TEST(LoginView, TheStoredSignInReadLateLeavesTheCodeStepAsItIs)
{
    const auto keyring = std::make_shared<HeldKeyring>();
    Form form({mailed}, keyring);
    // Also lets the keyring go when an ASSERT leaves the test early. Declared after the form, the
    // guard runs before the form is destroyed, so no reading thread is left blocked during the
    // teardown.
    const auto letGo = qScopeGuard([&] { keyring->letGo(); });
    sendCode(form);
    ASSERT_TRUE(codeStepShown(form));
    form.typeCode("12");
    // The keyring is still held at this point, so the one change counted below is its late answer.
    QSignalSpy userChanged(&form.auth, &AuthController::userChanged);
    keyring->letGo();
    ASSERT_TRUE(answered([&] { return userChanged.count() == 1; }));
    // userChanged is emitted although there was no user before and there is none now. A form that
    // took each such signal for a sign-out would lose the step and the "12" checked next.
    EXPECT_FALSE(form.auth.currentUser());
    EXPECT_EQ(form.view.step(), LoginStep::checkEmail);
    EXPECT_EQ(form.view.codeField()->text(), "12");
    EXPECT_EQ(form.auth.loginFlowStatus(), AuthController::LoginFlowStatus::started);
}

TEST(LoginView, APastedLongCodeGoesWholeAndSevenCharactersDisableContinue)
{
    Form form({mailed, link});
    sendCode(form);
    ASSERT_TRUE(codeStepShown(form));
    // One change takes the field from 0 to 8 characters. Having at least six starts the request
    // with the whole text, while Continue stays disabled because it wants exactly six.
    form.view.codeField()->setText("12345678");
    EXPECT_FALSE(form.view.verifyButton()->isEnabled());
    const auto verified = form.backendRequests(2).at(1);
    EXPECT_EQ(QJsonDocument::fromJson(verified.body).object()["data"].toObject()["code"].toString(), "12345678");
}

TEST(LoginView, ACodeLinkCountsOnlyInTheCodeStep)
{
    Form form({mailed, link});
    const auto postCode = [] {
        NotificationCenter::shared().post(NotificationNames::loginWithCode(), nullptr,
                                          {{NotificationKeys::code(), QStringLiteral("654321")}});
    };
    // Posted in the address step, where the form must drop it: the code field stays empty.
    postCode();
    EXPECT_TRUE(form.view.codeField()->text().isEmpty());
    sendCode(form);
    ASSERT_TRUE(codeStepShown(form));
    postCode();
    EXPECT_EQ(form.view.codeField()->text(), "654321");
    // Also shows that the early post sent nothing. Had it done so, the address request would be
    // the second one and this path would be "/api/sendCodeEmail".
    EXPECT_EQ(form.backendRequests(2).at(1).path, "/api/loginWithCode");
}

TEST(LoginView, ResendRestsThirtySecondsAcrossAnotherEmail)
{
    // One answer for the first mail and one for the resend.
    Form form({mailed, mailed});
    sendCode(form);
    ASSERT_TRUE(codeStepShown(form));
    QTest::mouseClick(form.view.resendButton(), Qt::LeftButton);
    // The line and the button change with the click, before the second answer is waited for.
    EXPECT_TRUE(form.view.sentLine()->text().contains("resent an email to"));
    EXPECT_FALSE(form.view.resendButton()->isEnabled());
    EXPECT_EQ(form.backendRequests(2).at(1).path, "/api/sendCodeEmail");

    form.typeCode("12");
    QTest::mouseClick(form.view.anotherEmailButton(), Qt::LeftButton);
    EXPECT_EQ(form.view.step(), LoginStep::initial);
    EXPECT_EQ(form.view.codeField()->text(), "12");  // the code field keeps its text
    // Leaving the code step must not lift the rest, or going back and forth would allow another
    // mail at once.
    EXPECT_FALSE(form.view.resendButton()->isEnabled());
}

// The code step comes in from the trailing edge and the address step goes
// out to the leading one; back, the other way. The pictures cover the
// stack only while they move; the real page underneath takes the keys.
TEST(LoginView, TheStepsSlideInFromTheirEdges)
{
    Form form({mailed});
    sendCode(form);
    ASSERT_TRUE(codeStepShown(form));
    // Gives the left edge of each picture in the order the labels were added to the cover: index 0
    // is the step that leaves, index 1 the one that enters.
    const auto pictureXs = [&](QWidget* cover) {
        std::vector<int> xs;
        for (auto* label : cover->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            xs.push_back(label->x());
        return xs;
    };
    // The cover exists just for the length of a slide, so it is looked up right after the step
    // changes, and its disappearance marks the end.
    auto* cover = form.view.findChild<QWidget*>("stepSlide");
    ASSERT_TRUE(cover && cover->isVisible());
    const int width = cover->width();
    // Lands in the middle of the slide. The leaving picture starts at 0 and the entering one at
    // the full width, so strict comparisons prove that both have moved and that the second has not
    // yet arrived.
    QTest::qWait(120);
    const std::vector<int> moving = pictureXs(cover);
    ASSERT_EQ(moving.size(), 2u);
    EXPECT_LT(moving[0], 0) << "the address step leaves to the leading edge";
    EXPECT_GT(moving[1], 0) << "the code step enters from the trailing edge";
    EXPECT_LT(moving[1], width);
    ASSERT_TRUE(processEventsUntil([&] { return !form.view.findChild<QWidget*>("stepSlide"); }));
    EXPECT_TRUE(form.view.codeField()->isVisible());

    QTest::mouseClick(form.view.anotherEmailButton(), Qt::LeftButton);
    // The first cover is gone by now and its pointer is stale, so the new one has to be found
    // afresh.
    cover = form.view.findChild<QWidget*>("stepSlide");
    ASSERT_TRUE(cover);
    QTest::qWait(120);
    const std::vector<int> back = pictureXs(cover);
    ASSERT_EQ(back.size(), 2u);
    // Index 0 is still the leaving step, now the code step, so the signs are the reverse of the
    // first slide.
    EXPECT_GT(back[0], 0) << "the code step leaves to the trailing edge";
    EXPECT_LT(back[1], 0) << "the address step enters from the leading edge";
    ASSERT_TRUE(processEventsUntil([&] { return !form.view.findChild<QWidget*>("stepSlide"); }));
    EXPECT_TRUE(form.view.emailField()->isVisible());
}

TEST(AccountWindow, OffersTheStoredActionAndKeepsItsTopEdgeWhenItGrows)
{
    FakeHttpServer server({mailed});
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    QNetworkAccessManager network;
    CallableFunctions backend(server.url("/api"), network);
    AuthController auth(AuthController::Services{&backend, &backend, std::make_shared<NoKeyring>()});

    // With nothing stored the window offers to create an account, which needs the name field and
    // so a taller window: 520 against 460 for signing in.
    AccountWindow fresh(auth, backend, &settings);
    EXPECT_EQ(fresh.loginView()->onboardingAction(), OnboardingAction::createAccount);
    EXPECT_EQ(fresh.height(), 520);
    // This window is not shown, so isVisible would be false for every child. isVisibleTo asks
    // whether the field would appear if the window did.
    EXPECT_TRUE(fresh.loginView()->nameField()->isVisibleTo(&fresh));

    settings.setValue("onboardingAction", "login");
    // A second window is built after the setting is written, so that it starts out with the stored
    // action.
    AccountWindow window(auth, backend, &settings);
    window.showWindow(true);
    EXPECT_FALSE(window.loginView()->nameField()->isVisibleTo(&window));
    EXPECT_EQ(window.size(), QSize(380, 460));
    // Read and keyed as a person meets it.
    EXPECT_EQ(vorn::test::controlsWithoutHumanNames({&window}), QStringList());
    EXPECT_EQ(vorn::test::shortcutsBoundTwice(&window), QStringList());
    EXPECT_EQ(vorn::test::shortcutsTheDesktopKeeps(&window), QStringList());

    window.move(200, 100);
    const QRect before = window.geometry();
    // Without the third argument the new size applies at once, so the geometry can be checked
    // without a wait. Growing from 460 to 540 must move the bottom edge and leave the top where it
    // was.
    window.resizeWindow(380, 540);
    EXPECT_EQ(window.geometry().top(), before.top());
    EXPECT_EQ(window.geometry().x(), before.x());
    EXPECT_EQ(window.height(), 540);

    // The form's own changes of height move there in an animation.
    window.resizeWindow(380, 460, true);
    // Part of the way from 540 to 460: the height must be strictly between the two, and the top
    // edge must hold during the animation as well as after it.
    QTest::qWait(100);
    EXPECT_GT(window.height(), 460);
    EXPECT_LT(window.height(), 540);
    EXPECT_EQ(window.geometry().top(), before.top());
    ASSERT_TRUE(processEventsUntil([&] { return window.height() == 460; }));
    EXPECT_EQ(window.geometry().top(), before.top());

    QSignalSpy closed(&window, &AccountWindow::closedByUser);
    window.close();  // the registry's close is no user's
    EXPECT_EQ(closed.count(), 0);
    window.showWindow(true);
    // QWidget::close is not virtual, so a call through the base class passes by AccountWindow's
    // own close and counts as the user's.
    QWidget& asWidget = window;
    asWidget.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(OnboardingWindow, ReturnContinuesAndOnlyTheUsersCloseAsksToQuit)
{
    OnboardingWindow window;
    window.showWindow(true);
    // A window shortcut works only in the active window, so the Return sent below would be lost
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.size(), QSize(380, 450));
    EXPECT_EQ(window.continueButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window.continueButton()->objectName(), "OnboardingMainSignInButton");
    // The header reads "Welcome To" at 16, the name at 32 and the version
    // below, each line whole.
    QStringList shown;
    for (QLabel* line : window.findChildren<QLabel*>()) {
        // The icon's label has no text and is passed over.
        if (line->text().isEmpty())
            continue;
        EXPECT_TRUE(line->isVisible()) << line->text().toStdString();
        EXPECT_GE(line->height(), line->sizeHint().height()) << line->text().toStdString();
        shown.append(QStringLiteral("%1 %2").arg(line->text()).arg(line->font().pixelSize()));
    }
    // Relies on the labels being found in the order the header creates them. The version goes
    // through versionLine, so the test holds whether or not the application has one set.
    EXPECT_EQ(shown, (QStringList{"Welcome To 16", "Vorn Trevani 32", SignInHeader::versionLine(QCoreApplication::applicationVersion()) + " 12"}));
    // The 20 is the style's padding, 10 above and 10 below the title. The window's height is
    // fixed, so a layout short of room would squeeze the button below this.
    EXPECT_GE(window.continueButton()->height(), QFontMetrics(window.continueButton()->font()).height() + 20);
    EXPECT_EQ(vorn::test::controlsWithoutHumanNames({&window}), QStringList());
    EXPECT_EQ(vorn::test::shortcutsBoundTwice(&window), QStringList());
    EXPECT_EQ(vorn::test::shortcutsTheDesktopKeeps(&window), QStringList());
    QSignalSpy continued(&window, &OnboardingWindow::continueRequested);
    // The key goes to the window, as the button takes no focus. A count of one also shows that the
    // Return and Enter shortcuts do not both answer it.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(continued.count(), 1);

    QSignalSpy closed(&window, &OnboardingWindow::closedByUser);
    window.close();
    EXPECT_EQ(closed.count(), 0);
    window.showWindow(false);
    // The cast picks QWidget's close in place of the window's own, which is how a close by the
    // user arrives.
    static_cast<QWidget&>(window).close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(OnboardingMainButton, ShowsItsSpinnerWhileLoadingAndStillClicks)
{
    OnboardingMainButton button("Continue", true);
    // A child counts as visible only while its parent is shown, so the button has to be on screen
    // before the spinner is checked.
    button.show();
    button.setLoading(true);
    EXPECT_TRUE(button.spinner()->isVisible());
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setLoading(false);
    EXPECT_FALSE(button.spinner()->isVisible());
}

TEST(SignInHeader, SaysUnknownForAMissingVersion)
{
    // A null QString counts as empty, so it takes the same path as "".
    EXPECT_EQ(SignInHeader::versionLine(QString()), "Version Unknown");
    EXPECT_EQ(SignInHeader::versionLine("1.4"), "Version 1.4");
}

TEST(AccountIdentityView, ShowsTheUserOrNothing)
{
    AccountIdentityView card;
    // With the card shown, isVisible on the logout button tells whether the card itself hides it.
    card.show();
    EXPECT_TRUE(card.nameLabel()->text().isEmpty());
    EXPECT_FALSE(card.logoutButton()->isVisible());
    // The fields are the id, the address and the display name. A missing name leaves its line
    // empty; the address is not put there in its place.
    card.configure(SignInUser{"u-1", "ada@example.com", QString()});
    EXPECT_TRUE(card.nameLabel()->text().isEmpty());  // no display name: an empty line above the address
    EXPECT_EQ(card.emailLabel()->text(), "ada@example.com");
    EXPECT_TRUE(card.logoutButton()->isVisible());
    QSignalSpy logout(&card, &AccountIdentityView::logoutRequested);
    QTest::mouseClick(card.logoutButton(), Qt::LeftButton);
    EXPECT_EQ(logout.count(), 1);
    // Going from a user to none must clear the address already shown, not merely hide the button.
    card.configure(std::nullopt);
    EXPECT_TRUE(card.emailLabel()->text().isEmpty());
    EXPECT_FALSE(card.logoutButton()->isVisible());
}

} // namespace
} // namespace vorn
