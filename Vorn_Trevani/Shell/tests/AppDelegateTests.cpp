// The launch window, reopening, and the quit check.

#include "ShellTestSupport.h"

#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Shell/AppDelegate.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// The work of a page that holds unsaved edits.
PageWork editing(QObject& page) { return {&page, {}, [] { return true; }, {}}; }

// The recording windows write into one shared log, so a test can compare the exact order in which
// windows were shown and closed. registry() makes the window manager, which the test owns. The
// delegate gets only raw pointers to it and to the controller, so the manager must stay in scope
// for as long as the delegate is used.
class AppDelegateTest : public ShellTest {
protected:
    std::unique_ptr<WindowManager> registry(bool withOnboarding)
    {
        // A window that is not made stays null here, which is how a build without sign-in is set
        // up.
        WindowManager::Windows made;
        if (withOnboarding)
            made.onboarding = std::make_unique<RecordingWindow>(log, "onboarding");
        made.welcome = std::make_unique<RecordingWindow>(log, "welcome");
        return std::make_unique<WindowManager>(std::move(made));
    }
    // A fixture member outlives the window managers, which are locals of the test bodies.
    std::vector<QString> log;
};

} // namespace

TEST_F(AppDelegateTest, TheLaunchWindowFollowsSignInAndTheProjectsOpenedDuringLaunch)
{
    const struct {
        const char* what;
        bool withSignIn;   // a sign-in feature and its onboarding window exist
        bool signedIn;
        bool projectOpen;
        // The whole log is compared, order included: onboarding has to be shown before welcome is
        // closed.
        std::vector<QString> shown;
    } cases[] = {
        {"no sign-in in this build", false, false, false, {"welcome shown active"}},
        {"nobody signed in", true, false, false, {"onboarding shown active", "welcome closed"}},
        {"signed in", true, true, false, {"welcome shown active"}},
        {"signed in, a project opened during launch", true, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so the log and any open projects must be cleared. Otherwise
        // an earlier "welcome shown active" would be counted again.
        log.clear();
        controller->closeAllDocuments();
        if (c.projectOpen)
            controller->newDocument();
        const auto windows = registry(c.withSignIn);
        AppDelegate::Services services{controller.get(), windows.get(), {}};
        // Left empty when there is no sign-in, so the delegate has to cope with a missing
        // function.
        if (c.withSignIn)
            services.isUserSignedIn = [&c] { return c.signedIn; };
        AppDelegate delegate(services);
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(log, c.shown);
    }
}

TEST_F(AppDelegateTest, ReopeningShowsTheLaunchWindowOnlyWhenNoWindowIsVisible)
{
    const auto windows = registry(false);
    AppDelegate delegate({controller.get(), windows.get(), {}});
    // Both calls return true, and only the log tells whether a window was shown.
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(log, std::vector<QString>{"welcome shown active"});
}

TEST_F(AppDelegateTest, QuittingAsksPerProjectWithATimelineEditAndACancelStopsAtOnce)
{
    const auto windows = registry(false);
    AppDelegate delegate({controller.get(), windows.get(), {}});
    QObject firstPage;
    QObject secondPage;
    controller->newDocument()->setHeldPageWork(editing(firstPage));
    controller->newDocument()->setHeldPageWork(editing(secondPage));

    // Answers are used in order, one per alert: the first project is discarded and the second
    // cancels the quit.
    environment.alerts.answer("Discard Changes");
    environment.alerts.answer("Cancel");
    EXPECT_FALSE(delegate.applicationShouldTerminate());
    EXPECT_EQ(environment.alerts.presented().size(), 2);
    // The first answer did not close its project, because a cancelled quit must leave everything
    // open.
    EXPECT_EQ(controller->documents().size(), 2u);

    // Both projects are still open with edits, so two answers are queued again.
    environment.alerts.answer("Discard Changes");
    environment.alerts.answer("Discard Changes");
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_EQ(environment.alerts.presented().back().message, QStringLiteral("Unsaved Changes"));

    delegate.applicationWillTerminate();
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_EQ(windows->window(AppWindowKind::welcome)->isVisible(), false);
}

TEST_F(AppDelegateTest, QuittingNeverDropsAnUntitledProjectsWorkWithoutAsking)
{
    const auto windows = registry(false);
    AppDelegate delegate({controller.get(), windows.get(), {}});
    Document* document = controller->newDocument();
    // One added frame gives the project work that a silent quit would lose.
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Orders"), QRectF())}, false);

    environment.alerts.answer("Save...");
    // An untitled project has no file yet, so saving it needs a location as well.
    saveLocations.answers.push_back(folder.filePath("rescued.vornproj"));
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    // The file is there by the time the quit is agreed to.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("rescued.vornproj")));
    EXPECT_EQ(environment.alerts.presented().front().message,
        QStringLiteral("Do you want to save the changes made to the project \u201CUntitled\u201D?"));
}
