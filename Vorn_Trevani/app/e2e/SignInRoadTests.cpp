// The sign-in and feedback road through the whole application, as a person
// walks it, on a virtual X display (run under xvfb-run with
// QT_QPA_PLATFORM=xcb), against the loopback fake of the maker's backend.
//
// Unconfigured (only "API_BASE_URL" names the fake, no sign-in service):
// the welcome window opens, the feedback item of a new project is disabled
// with its reason, and the fake hears nothing.
//
// Configured: onboarding → Continue → an address → the mailed code typed →
// the welcome window; Settings › General shows the user's card, Logout
// brings onboarding back; signed in again, a new project's feedback item
// opens the form: two files of one name by the dialog, Submit through a 503
// to the thanks; a 403 and Retry; and Quit while an upload runs asks first.
// A file that discovery cannot read is reported through the same form:
// "Report with Data" opens it filled in, with the file attached.
//
// Each stage's screen is saved to VORN_SCREENSHOTS (signin-road-*.png).

#include "WindowSystemInput.h"
#include "RoadScreenshots.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/FeedbackViews/FeedbackPopover.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeControls.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/SignInViews/AccountIdentityView.h"
#include "VornTrevani/SignInViews/AccountWindow.h"
#include "VornTrevani/SignInViews/LoginView.h"
#include "VornTrevani/SignInViews/OnboardingMainButton.h"
#include "VornTrevani/SignInViews/OnboardingWindow.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// The upper bound for one wait, 60 seconds. Each wait names the state it needs and goes on when
// that state comes, so a large value costs time only in a run that is failing anyway.
constexpr int uiTimeoutMs = 60000;

// One sign-in takes three answers, in this order: the code is mailed, the typed code brings back a
// link, and the link is exchanged for a session. Each string is a status, a colon and the body.
constexpr const char* mailed = R"(200:{"result":{}})";
constexpr const char* link = R"(200:{"result":{"link":"https://auth.example/l?oob=1"}})";
// The name and address here are the ones the account card must show later, so a change to this
// user has to be made in those checks too.
constexpr const char* session =
    R"(200:{"result":{"user":{"id":"u-1","email":"ada@example.com","displayName":"Ada Lovelace"},"idToken":"tok","refreshToken":"ref"}})";
// The adjacent raw strings join into one JSON body. The server's port is not known when this is
// written, hence the placeholder in the upload addresses. The second filename is the renamed one
// that the form sends for a second notes.txt.
const QString twoUploads = QStringLiteral(
    R"(200:{"feedbackId":"f1","uploadURLs":[)"
    R"({"filename":"notes.txt","key":"k1","uploadURL":"http://127.0.0.1:{{port}}/put/1","expiresInSeconds":600},)"
    R"({"filename":"notes (2).txt","key":"k2","uploadURL":"http://127.0.0.1:{{port}}/put/2","expiresInSeconds":600}]})");
const QString oneUpload = QStringLiteral(
    R"(200:{"feedbackId":"f3","uploadURLs":[)"
    R"({"filename":"big.bin","key":"k3","uploadURL":"http://127.0.0.1:{{port}}/put/3","expiresInSeconds":600}]})");

// The fixture holds one whole application and the fake server it talks to. A test calls compose(),
// then launch() on the application, and only then walks the windows with the helpers. An ASSERT
// inside a void helper leaves only that helper, so the tests wrap signIn() and answerFileDialog()
// in ASSERT_NO_FATAL_FAILURE to stop as well.
class SignInRoad : public ::testing::Test {
protected:
    // Builds the server first, because its address goes into the environment, and the application
    // last, so that it finds every variable already in place. The answers are the script of the
    // whole test, one for each request expected.
    void compose(const QStringList& answers, bool withSignIn)
    {
        ASSERT_TRUE(home.isValid());
        // Each variable gets a folder of its own name under the temporary home, such as
        // home/XDG_CACHE_HOME, so that settings and caches of the person running the tests are
        // neither read nor changed.
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        server = std::make_unique<FakeHttpServer>(answers);
        ASSERT_TRUE(server->isListening());
        qputenv("API_BASE_URL", server->url("/api").toString().toUtf8());
        // The environment belongs to the process and outlives a test. Without the unset, an
        // unconfigured test that ran after a configured one in the same process would still see
        // the sign-in address.
        if (withSignIn)
            qputenv("AUTH_BASE_URL", server->url("/auth").toString().toUtf8());
        else
            qunsetenv("AUTH_BASE_URL");
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
    }

    // Runs after a failed test too, so the application may be null when compose() stopped early.
    // Documents are closed and the remaining events handled while the application still exists.
    // The server goes last, so the application never outlives the address it talks to.
    void TearDown() override
    {
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
        server.reset();
    }

    // Gives the first visible top-level widget of the type, or null when the time runs out. The
    // wait's own result is not needed, since the pointer already tells the two cases apart;
    // callers must check it.
    template <typename Widget>
    Widget* waitForTopLevel()
    {
        Widget* found = nullptr;
        processEventsUntil([&] { return (found = visibleTopLevel<Widget>()) != nullptr; }, uiTimeoutMs);
        return found;
    }

    // Does nothing for a null widget or when no screenshots are wanted, so callers need no check
    // of their own.
    void screenshot(QWidget* shown, const char* stage)
    {
        if (!screenshotsWanted() || !shown)
            return;
        // Gives the window time to finish painting. This runs the event loop, so timers can fire
        // again inside this call; the watchers below set their flag before taking a screenshot for
        // that reason.
        processEventsFor(300);
        saveScreenshot(*shown, QStringLiteral("signin-road"), stage);
    }

    // The welcome window's Create New Project, then the project's window.
    QMainWindow* newProject()
    {
        auto* welcome = waitForTopLevel<WelcomeWindow>();
        EXPECT_TRUE(welcome);
        // The function returns a value, and ASSERT macros work only in functions that return void.
        // So the failure is recorded with EXPECT and the null is passed on for the test to assert.
        if (!welcome)
            return nullptr;
        // Starts from the first button found and replaces it with one whose accessible name or
        // text matches, so a welcome window with other labels still gets a click.
        QWidget* create = welcome->findChild<WelcomeButton*>();
        for (WelcomeButton* button : welcome->findChildren<WelcomeButton*>())
            if (button->accessibleName().contains(QStringLiteral("New Project")) || button->text() == QStringLiteral("Create New Project"))
                create = button;
        click(create);
        QMainWindow* window = nullptr;
        // Waits for the window to be active as well as visible, because the tests send it keyboard
        // shortcuts next. A window that shows but does not become active is still returned once
        // the time is up.
        processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && window->isActiveWindow(); }, uiTimeoutMs);
        return window;
    }

    // Finds the item by its accessible name, not its tooltip, since the tooltip changes with the
    // state, for example to "Stop Recording". Returns null if no visible button carries the name.
    QToolButton* feedbackItem(QMainWindow* window) const
    {
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->isVisible() && button->accessibleName() == QStringLiteral("Feedback"))
                return button;
        return nullptr;
    }

    // Walks from the onboarding window to the welcome window and uses up three server answers. The
    // prefix keeps the screenshots of several passes apart: "6-again-" gives
    // "6-again-1-onboarding", an empty one gives "1-onboarding".
    void signIn(const char* stagePrefix)
    {
        auto* onboarding = waitForTopLevel<OnboardingWindow>();
        ASSERT_TRUE(onboarding) << "no onboarding window";
        // Signed out, the application must not show the welcome window beside onboarding.
        EXPECT_FALSE(visibleTopLevel<WelcomeWindow>());
        screenshot(onboarding, QByteArray(stagePrefix).append("1-onboarding").constData());
        press(onboarding, Qt::Key_Return);
        auto* account = waitForTopLevel<AccountWindow>();
        ASSERT_TRUE(account) << "Continue showed no account window";
        ASSERT_TRUE(processEventsUntil([&] { return !onboarding->isVisible(); }, uiTimeoutMs));
        LoginView* login = account->loginView();
        click(login->emailField());
        press(login->emailField(), Qt::Key_A, Qt::ControlModifier);  // the form keeps the last address
        type(login->emailField(), QStringLiteral("ada@example.com"));
        screenshot(account, QByteArray(stagePrefix).append("2-address").constData());
        click(login->sendButton());
        // The step changes only after the server has answered the request for a code. On a timeout
        // the form's own error text goes into the failure message.
        ASSERT_TRUE(processEventsUntil([&] { return login->step() == LoginStep::checkEmail; }, uiTimeoutMs))
            << login->errorMessage().toStdString();
        click(login->codeField());
        // Five digits come first so that the screenshot catches the form still waiting. The sixth
        // submits the code by itself; no button is clicked after it.
        type(login->codeField(), QStringLiteral("12345"));
        screenshot(account, QByteArray(stagePrefix).append("3-code").constData());
        type(login->codeField(), QStringLiteral("6"));
        auto* welcome = waitForTopLevel<WelcomeWindow>();
        ASSERT_TRUE(welcome) << "no welcome window after the code: " << login->errorMessage().toStdString();
        ASSERT_TRUE(processEventsUntil([&] { return !account->isVisible(); }, uiTimeoutMs));
        screenshot(welcome, QByteArray(stagePrefix).append("4-welcome").constData());
    }

    // Watches for the alert `text` and clicks its `button` once, setting
    // `asked` (and `informative` to its informative text, when given); it
    // watches while the returned timer lives.
    std::unique_ptr<QTimer> answerAlert(const QString& text, const QString& button, const char* stage, bool& asked,
        QString* informative = nullptr)
    {
        // An alert runs an event loop of its own, and the code that opened it does not go on until
        // it is answered. A timer still fires inside that loop, so it can press the button from
        // there. `asked` and `informative` are written through, so they must outlive the returned
        // timer; callers declare them before it.
        auto watcher = std::make_unique<QTimer>();
        QObject::connect(watcher.get(), &QTimer::timeout, [this, text, button, stage, &asked, informative] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Once `asked` is true the watcher ignores further alerts, even while its timer still
            // runs.
            if (!alert || !alert->isVisible() || asked)
                return;
            // Set before the screenshot, which handles events and would otherwise let the next
            // tick answer the same alert twice.
            asked = true;
            // A wrong text fails the test but does not return, so the alert still gets its click
            // and the loop behind it can end.
            EXPECT_EQ(alert->text(), text);
            if (informative)
                *informative = alert->informativeText();
            screenshot(alert, stage);
            for (QAbstractButton* choice : alert->buttons())
                if (choice->text() == button)
                    choice->click();
        });
        watcher->start(100);
        return watcher;
    }

    // Types `paths` (quoted, as the dialog takes several) into the file
    // dialog that `gesture` opens.
    void answerFileDialog(const QStringList& paths, const std::function<void()>& gesture)
    {
        bool typed = false;
        QTimer answer;
        answer.setInterval(100);
        // Looks every 100 ms for the dialog and types once. Capturing locals by reference works
        // because the timer is a local too and stops when this function returns.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || typed)
                return;
            // If the name field is not there yet, `typed` stays false and the next tick tries
            // again.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            typed = true;
            QStringList quoted;
            // Two paths become "first" "second", each in its own quotes with a space between, so a
            // space inside a path does not split it.
            for (const QString& path : paths)
                quoted.append(u'"' + path + u'"');
            name->setFocus();
            QTest::keyClicks(name, quoted.join(u' '));
            screenshot(dialog, "8-attach-dialog");
            press(name, Qt::Key_Return);
        });
        // Started before the gesture, because the gesture may not return until the dialog has
        // closed.
        answer.start();
        gesture();
        // Both conditions are needed: with no modal widget alone, the wait would also end when the
        // dialog had never opened.
        ASSERT_TRUE(processEventsUntil([&] { return typed && !QApplication::activeModalWidget(); }, uiTimeoutMs));
    }

    // Declared first and so destroyed last, after the server and the application that use files in
    // it.
    QTemporaryDir home;
    std::unique_ptr<FakeHttpServer> server;
    std::unique_ptr<ComposedApplication> application;
};

TEST_F(SignInRoad, UnconfiguredOpensOnTheWelcomeWindowAndSendsNothing)
{
    // One answer is ready although no request is expected, so the check at the end rests on what
    // the server heard and not on a missing answer.
    compose({"200"}, false);
    application->launch({});
    auto* welcome = waitForTopLevel<WelcomeWindow>();
    ASSERT_TRUE(welcome);
    EXPECT_FALSE(visibleTopLevel<OnboardingWindow>());
    screenshot(welcome, "0-unconfigured-welcome");
    QMainWindow* window = newProject();
    ASSERT_TRUE(window);
    QToolButton* feedback = feedbackItem(window);
    ASSERT_TRUE(feedback);
    EXPECT_FALSE(feedback->isEnabled());
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("Feedback needs the maker's service, which this build is not set up for."));
    screenshot(window, "0-unconfigured-project");
    // A request could leave a little after the windows show, so the test waits a second before it
    // states that there was none.
    processEventsFor(1000);
    EXPECT_TRUE(server->requests().isEmpty()) << "the fake heard " << server->requests().size() << " requests";
}

TEST_F(SignInRoad, OnboardingCodeLogoutAndFeedbackThroughTheApplication)
{
    // Answers are matched to requests by order, counted from 0: 0 to 2 and 3 to 5 are the two
    // sign-ins, 6 the refused submit, 7 its repeat, 8 and 9 the two uploads, 10 the 403, 11 the
    // Retry, 12 the submit with big.bin and 13 its slow upload. One request more or less anywhere
    // shifts all that follow, and the indexes and counts checked below with them.
    compose({mailed, link, session, mailed, link, session,
                "503", twoUploads, "200", "200",
                R"(403:{"error":"forbidden"})", R"(200:{"feedbackId":"f2","uploadURLs":[]})",
                oneUpload, "slow:200"},
        true);
    application->launch({});
    ASSERT_NO_FATAL_FAILURE(signIn(""));
    const auto& heard = server->requests(3);
    EXPECT_EQ(heard.at(0).path, "/api/sendCodeEmail");
    EXPECT_EQ(heard.at(1).path, "/api/loginWithCode");
    EXPECT_EQ(heard.at(2).path, "/auth/signInWithEmailLink");

    // --- Settings › General holds the card; Logout brings onboarding back.
    auto* welcome = visibleTopLevel<WelcomeWindow>();
    press(welcome, Qt::Key_Comma, Qt::ControlModifier);
    auto* settings = waitForTopLevel<SettingsWindow>();
    ASSERT_TRUE(settings);
    auto* card = settings->findChild<AccountIdentityView*>();
    ASSERT_TRUE(card);
    // Both texts come from the user in the session answer, so they show that the answer reached
    // the card.
    EXPECT_EQ(card->nameLabel()->text(), "Ada Lovelace");
    EXPECT_EQ(card->emailLabel()->text(), "ada@example.com");
    screenshot(settings, "5-settings-card");
    click(card->logoutButton());
    ASSERT_TRUE(waitForTopLevel<OnboardingWindow>()) << "no onboarding after Logout";
    // Logout has to take the settings window away too, not just bring onboarding up.
    EXPECT_FALSE(settings->isVisible());
    ASSERT_NO_FATAL_FAILURE(signIn("6-again-"));

    // --- Feedback: two files of one name by the dialog, a 503, then thanks.
    QMainWindow* window = newProject();
    ASSERT_TRUE(window);
    QToolButton* feedback = feedbackItem(window);
    ASSERT_TRUE(feedback && feedback->isEnabled());
    click(feedback);
    auto* popover = waitForTopLevel<FeedbackPopover>();
    ASSERT_TRUE(popover);
    // Two folders are needed to have two files with the same name, and for that reason the files
    // are also attached in two separate dialogs.
    ASSERT_TRUE(QDir(home.path()).mkpath("a") && QDir(home.path()).mkpath("b"));
    const QString first = writeTestFile(home, QStringLiteral("a/notes.txt"), "first notes");
    const QString second = writeTestFile(home, QStringLiteral("b/notes.txt"), "second notes");
    ASSERT_NO_FATAL_FAILURE(answerFileDialog({first}, [&] { click(popover->attachButton()); }));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog({second}, [&] { click(popover->attachButton()); }));
    ASSERT_EQ(popover->attachmentList()->attachments().size(), 2);
    click(popover->messageEdit());
    type(popover->messageEdit(), QStringLiteral("The grid froze"));
    screenshot(popover, "7-feedback-form");
    click(popover->submitButton());
    // The entry is on its way: the form closes and the item shows the progress.
    EXPECT_FALSE(popover->isVisible());
    screenshot(window, "9-sending");
    // This one wait covers the 503, the repeated submit and both uploads.
    ASSERT_TRUE(processEventsUntil([&] { return !popover->isSending(); }, uiTimeoutMs))
        << popover->statusLabel()->text().toStdString();
    EXPECT_FALSE(popover->isVisible()) << popover->statusLabel()->text().toStdString();
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("Feedback"));
    screenshot(window, "10-sent");
    // Six sign-in requests, two submits and two uploads make ten, so the submits sit at indexes 6
    // and 7.
    const auto& sent = server->requests(10);
    EXPECT_EQ(sent.at(6).path, "/api/submit-feedback");
    EXPECT_EQ(sent.at(7).path, "/api/submit-feedback");  // after the 503
    const QJsonArray files = QJsonDocument::fromJson(sent.at(7).body).object()["attachments"].toArray();
    ASSERT_EQ(files.size(), 2);
    // Both files were picked as notes.txt. The second must be sent under a new name, or the two
    // could not be told apart in the upload list.
    EXPECT_EQ(files.at(1).toObject()["filename"].toString(), "notes (2).txt");

    // --- A screen recording: our chooser (this desktop has no screen-cast
    // portal), the red item while it records, a click on it to stop, and the
    // form back with the recording attached; taken off, its file goes.
    click(feedback);
    ASSERT_TRUE(processEventsUntil([&] { return popover->isVisible() && popover->recordButton()->isVisible(); }, uiTimeoutMs))
        << "no record button on X11";
    bool chose = false;
    QTimer chooser;
    chooser.setInterval(100);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QStringLiteral("feedbackCaptureChooser") || chose)
            return;
        // Set before the screenshot below runs the event loop, so that a second tick does not
        // press Record again.
        chose = true;
        auto* choices = dialog->findChild<QListWidget*>();
        // Inside the lambda this leaves only the lambda; the test itself goes on to the wait that
        // follows.
        ASSERT_TRUE(choices);
        EXPECT_EQ(choices->item(0)->text(), "Entire Screen");
        EXPECT_GE(choices->count(), 2) << "the project's window is offered too";
        screenshot(dialog, "10a-record-chooser");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Record"))
                button->click();
    });
    chooser.start();
    // A recording that fails says so in a modal alert, whose loop would hold
    // the waits below until the suite's timeout: it is answered, and the
    // test fails with its reason.
    bool recordingFailed = false;
    QString recordingFailure;
    auto failureWatch = answerAlert(QStringLiteral("The screen recording failed."), Alert::okTitle(),
        "10x-recording-failed", recordingFailed, &recordingFailure);
    click(popover->recordButton());
    // Ends on either outcome, so a failed recording is reported at once with its reason and not
    // after a full minute.
    ASSERT_TRUE(processEventsUntil(
        [&] { return recordingFailed || (chose && feedback->toolTip() == QStringLiteral("Stop Recording")); },
        uiTimeoutMs));
    ASSERT_FALSE(recordingFailed) << recordingFailure.toStdString();
    EXPECT_FALSE(popover->isVisible());
    // Records for a second and a half, so there is something to stop and a file with content to
    // check.
    processEventsFor(1500);
    screenshot(window, "10b-recording");
    click(feedback);
    // The two text files left the form when they were sent, so a single attachment can only be the
    // recording.
    ASSERT_TRUE(processEventsUntil(
        [&] { return recordingFailed || (popover->isVisible() && popover->attachmentList()->attachments().size() == 1); },
        uiTimeoutMs))
        << "the recording was not attached";
    ASSERT_FALSE(recordingFailed) << recordingFailure.toStdString();
    // This watcher has not been used and would take the next message box, whatever its text. It
    // must be gone before the alert about quitting appears.
    failureWatch.reset();
    // A copy of the path, since the entry is removed from the list before the file is checked.
    const QString recording = popover->attachmentList()->attachments().at(0).path;
    EXPECT_TRUE(QFileInfo(recording).fileName().startsWith("feedback-recording-"));
    EXPECT_GT(QFileInfo(recording).size(), 0);
    EXPECT_EQ(feedback->toolTip(), "Feedback");
    screenshot(popover, "10c-recording-attached");
    popover->attachmentList()->removeAt(0);
    EXPECT_FALSE(QFileInfo::exists(recording));

    // --- A 403 says so; Retry sends it again. (The form is still open
    // from the recording; a click on the item would close it.)
    ASSERT_TRUE(popover->isVisible());
    click(popover->messageEdit());
    type(popover->messageEdit(), QStringLiteral("Please add maps"));
    click(popover->submitButton());
    // The failure opens the popover again by itself, below the item.
    ASSERT_TRUE(processEventsUntil([&] { return popover->isVisible() && popover->retryButton()->isVisible(); }, uiTimeoutMs));
    EXPECT_EQ(popover->statusLabel()->text(), "Couldn't send feedback");
    // The word in brackets is the error field of the 403 answer.
    EXPECT_EQ(popover->messageLabel()->text(), "The server rejected the feedback (forbidden).");
    screenshot(popover, "11-refused");
    click(popover->retryButton());
    // The answer to the Retry lists no upload addresses, so the sending ends with that single
    // request, the twelfth.
    ASSERT_TRUE(processEventsUntil([&] { return !popover->isSending() && !popover->isVisible(); }, uiTimeoutMs));
    screenshot(window, "12-retried");

    // --- Quitting while a file uploads asks first; staying keeps it going.
    click(feedback);
    ASSERT_TRUE(processEventsUntil([&] { return popover->isVisible(); }, uiTimeoutMs));
    const QString big = writeTestFile(home, QStringLiteral("big.bin"), QByteArray(256 * 1024, 'x'));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog({big}, [&] { click(popover->attachButton()); }));
    click(popover->messageEdit());
    type(popover->messageEdit(), QStringLiteral("With a log"));
    click(popover->submitButton());
    // Twelve requests came before; the submit and the upload make fourteen. Waiting for the upload
    // to be heard puts the test in the middle of it, while the slow answer is still due.
    ASSERT_TRUE(processEventsUntil([&] { return server->requests().size() >= 14; }, uiTimeoutMs));
    ASSERT_TRUE(popover->isSending());
    // The item is the upload's progress ring meanwhile.
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("Uploading feedback\u2026"));
    screenshot(window, "12b-uploading-item");
    bool asked = false;
    const auto answer = answerAlert("Feedback is being uploaded.", "Keep Open", "13-quit-during-upload", asked);
    // Back in the project's window, Ctrl+Q.
    window->activateWindow();
    // Keyboard shortcuts go to the active window, so Ctrl+Q is sent only once the project's window
    // has that state back.
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }, uiTimeoutMs));
    press(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return asked && !QApplication::activeModalWidget(); }, uiTimeoutMs));
    EXPECT_TRUE(popover->isSending()) << "staying keeps the upload going";
    EXPECT_TRUE(window->isVisible());
    // Ends the upload by hand so that the test need not wait for the slow answer. The item must be
    // back to its idle tooltip as soon as the call returns.
    popover->stopSending();
    EXPECT_EQ(feedback->toolTip(), QStringLiteral("Feedback"));

    // --- Each project window has a form of its own: a draft stays where it was written.
    click(feedback);
    ASSERT_TRUE(processEventsUntil([&] { return popover->isVisible(); }, uiTimeoutMs));
    popover->messageEdit()->setPlainText(QStringLiteral("Draft in the first window"));
    // This click must leave the text in place: the last check of the test expects the draft still
    // here.
    click(popover->discardButton());
    // File › New Project from the first window (Ctrl+Shift+N).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    press(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QMainWindow* secondWindow = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        // Two project windows are visible now, so the first one has to be left out by pointer; a
        // search by type alone could return it again.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(shown); main && main != window && main->isVisible())
                secondWindow = main;
        return secondWindow != nullptr;
    }, uiTimeoutMs)) << "Ctrl+Shift+N opened no second project";
    QToolButton* secondItem = feedbackItem(secondWindow);
    ASSERT_TRUE(secondItem && secondItem->isEnabled());
    click(secondItem);
    FeedbackPopover* secondForm = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        // Relies on the first window's form being closed. Were it still showing, it could be the
        // one found, and the comparison below would fail.
        secondForm = visibleTopLevel<FeedbackPopover>();
        return secondForm != nullptr;
    }, uiTimeoutMs));
    EXPECT_NE(secondForm, popover);
    EXPECT_TRUE(secondForm->messageEdit()->toPlainText().isEmpty());
    screenshot(secondForm, "14-second-window-form");
    click(secondForm->discardButton());
    EXPECT_EQ(popover->messageEdit()->toPlainText(), QStringLiteral("Draft in the first window"));
}

// Goes from a failed import to a filled-in report and stops before Submit, so three answers for
// the sign-in are enough. The file is a two-byte mark and 40 repeats of space, tab, CR and LF at
// two bytes each, 322 bytes in all. Its zero bytes are why the arrays are built with explicit
// lengths.
TEST_F(SignInRoad, AnImportFailureIsReportedThroughTheFeedbackForm)
{
    compose({mailed, link, session}, true);
    application->launch({});
    ASSERT_NO_FATAL_FAILURE(signIn("20-report-"));
    QMainWindow* window = newProject();
    ASSERT_TRUE(window);
    // A UTF-16 file of blank lines, which no discovered setting reads.
    const QString blank = writeTestFile(
        home, QStringLiteral("blank.csv"), QByteArray("\xff\xfe", 2) + QByteArray(" \0\t\0\r\0\n\0", 8).repeated(40));
    press(window, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    auto* panel = waitForTopLevel<ImportFileDialog>();
    ASSERT_TRUE(panel) << "no file panel";
    // The panel may be deleted once it accepts the file. The guarded pointer then turns null, and
    // since the name field is a child of the panel, it must not be touched either.
    const QPointer<ImportFileDialog> panelAlive(panel);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    click(name);
    type(name, blank);
    // Presses Return until the panel is gone, at most 20 times with 150 ms between, about three
    // seconds. The panel is checked before each press.
    for (int i = 0; i < 20 && panelAlive && panelAlive->isVisible(); ++i) {
        press(name, Qt::Key_Return);
        QTest::qWait(150);
    }
    ErrorOverlayView* card = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // A window can hold several overlays; the wanted one is visible and offers automatic
            // discovery as its resolution.
            for (ErrorOverlayView* overlay : window->findChildren<ErrorOverlayView*>())
                if (overlay->isVisible() && overlay->content().resolution == ErrorOverlayContent::Resolution::autoDiscoverImport)
                    card = overlay;
            return card != nullptr;
        },
        uiTimeoutMs));
    // Under load the card may still be settling when it shows: the click is
    // tried again until the sheet opens.
    ImportDiscoverySheet* discovery = nullptr;
    for (int attempt = 0; attempt < 20 && !discovery; ++attempt) {
        // The second action button starts discovery. It is fetched anew for each attempt.
        QWidget* discover = card->actionButtons().at(1);
        processEventsUntil([&] { return discover->isVisible() && discover->isEnabled(); }, 5000);
        click(discover);
        processEventsUntil([&] { return (discovery = visibleTopLevel<ImportDiscoverySheet>()) != nullptr; }, 3000);
    }
    // Saves what the window shows before the assertion ends the test.
    if (!discovery)
        screenshot(window, "20-report-no-sheet");
    ASSERT_TRUE(discovery) << "the card's discovery button opened no sheet";
    // The state is read only after discovery has ended; before that it would not yet hold the
    // failure.
    ASSERT_TRUE(processEventsUntil([&] { return !discovery->controller().isDiscovering(); }, uiTimeoutMs));
    ASSERT_TRUE(std::holds_alternative<ImportDiscoveryFailure>(discovery->controller().state()));
    EXPECT_EQ(discovery->primaryButton()->text(), QStringLiteral("Report to Vorn Trevani"));

    bool asked = false;
    // Must be watching before the click below, which may not return until the alert is answered.
    const auto answer = answerAlert("Report import failure", "Report with Data", "21-report-with-data", asked);
    click(discovery->primaryButton());
    auto* popover = waitForTopLevel<FeedbackPopover>();
    ASSERT_TRUE(popover) << "the report opened no feedback form";
    EXPECT_TRUE(asked);
    EXPECT_EQ(popover->entry().category, FeedbackCategory::bug);
    EXPECT_TRUE(popover->categoryPicker()->buttons().front()->isChecked()) << "the Bug segment is shown chosen";
    const QString message = popover->messageEdit()->toPlainText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Automated import-failure report"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("File: blank.csv"))) << message.toStdString();
    ASSERT_EQ(popover->attachmentList()->attachments().size(), 1);
    // The attachment is the imported file at its own path, not a copy of it.
    EXPECT_EQ(popover->attachmentList()->attachments().first().path, blank);
    // The three requests are the sign-in's; opening and filling the form must add none.
    EXPECT_EQ(server->requests().size(), qsizetype(3)) << "nothing leaves before Submit";
    screenshot(popover, "22-report-form");
    popover->dismiss();
}

} // namespace
} // namespace vorn
