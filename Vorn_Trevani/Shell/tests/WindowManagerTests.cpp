// The registry of the application's own windows and of the documents'
// column windows.

#include "ShellTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Drives a WindowManager with recording windows and compares the exact order of the show and close
// calls it makes. The windows append to one shared log, which the tests clear between steps so
// that each expectation covers only the latest calls. The sign-in state is a plain flag read
// through a callback, so a test can flip it between two calls on the same manager. A second
// callback collects the screen names reported. Column windows come from a maker that the last test
// installs itself.
class WindowManagerTest : public ::testing::Test {
protected:
    WindowManager::Windows windows()
    {
        WindowManager::Windows made;
        made.onboarding = std::make_unique<RecordingWindow>(log, "onboarding");
        made.welcome = std::make_unique<RecordingWindow>(log, "welcome");
        made.account = std::make_unique<RecordingWindow>(log, "account");
        return made;
    }
    std::vector<QString> log;
    std::vector<QString> screens;
    bool signedIn = false;
    // Must stay declared after log: members are initialised in declaration order, and windows()
    // hands each recorder a reference to log.
    WindowManager manager{windows(), [this] { return signedIn; }, [this](const QString& screen) { screens.push_back(screen); }};
};

} // namespace

TEST_F(WindowManagerTest, ShowingTheSingleWindowsFollowsTheirRules)
{
    manager.showWindow(AppWindowKind::welcome, true);
    manager.showWindow(AppWindowKind::onboarding, false);
    manager.showWindow(AppWindowKind::welcome, false);
    EXPECT_EQ(log, (std::vector<QString>{"welcome shown active", "onboarding shown", "welcome closed", "welcome shown"}))
        << "onboarding closes the welcome window once it shows, not the other way round";

    log.clear();
    signedIn = true;
    manager.showWindow(AppWindowKind::account, true);
    EXPECT_TRUE(log.empty()) << "nothing while someone is signed in";
    signedIn = false;
    manager.showWindow(AppWindowKind::account, true);
    // Welcome was shown again above, yet only onboarding is closed here.
    EXPECT_EQ(log, (std::vector<QString>{"account shown active", "onboarding closed"}));
    // Five requests give four names: the account request refused while signed in reports no
    // screen.
    EXPECT_EQ(screens, (std::vector<QString>{"Welcome Screen", "Onboarding Screen", "Welcome Screen", "Account Screen"}));

    WindowManager withoutWindows({}, {}, {});
    withoutWindows.showWindow(AppWindowKind::onboarding, true); // a window not in this build: nothing happens
    withoutWindows.closeWindow(AppWindowKind::welcome);
}

TEST_F(WindowManagerTest, SignInWindowsHandOverWithoutAMomentWithNoWindow)
{
    manager.userSignedIn(false);
    // A recorder logs every close call, even for a window that was never shown, so both closes
    // appear here. Welcome comes first, so a window is up before the others go.
    EXPECT_EQ(log, (std::vector<QString>{"welcome shown active", "account closed", "onboarding closed"}));
    log.clear();
    manager.userSignedIn(true);
    EXPECT_EQ(log, (std::vector<QString>{"account closed", "onboarding closed"}));

    log.clear();
    manager.accountWindowClosedByUser(false);  // nobody signed in: back to onboarding
    EXPECT_EQ(log, (std::vector<QString>{"onboarding shown active", "welcome closed"}));
    log.clear();
    signedIn = true;
    manager.accountWindowClosedByUser(false);
    EXPECT_EQ(log, (std::vector<QString>{"onboarding closed", "welcome shown"}));
    log.clear();
    manager.accountWindowClosedByUser(true);
    EXPECT_EQ(log, (std::vector<QString>{"onboarding closed"}));
}

TEST_F(WindowManagerTest, OneColumnWindowPerDocumentFrameAndColumnUntilTheDocumentWindowCloses)
{
    RecordingEnvironment environment;
    Document first(environment.services());
    Document second(environment.services());
    auto orders = DataFrame::make(&first, flowFrame("orders"), QRectF());
    auto costs = DataFrame::make(&first, flowFrame("costs"), QRectF());
    // The same frame, copied into another project with its id.
    auto elsewhere = DataFrame::make(&second, FlowDataFrame::make(orders->id(), "orders", localSource("/data/o.csv")), QRectF());
    const SchemaItem amount("amount", CastableType::String(), "VARCHAR");

    manager.showColumnDistributionWindow(first, *orders, amount); // no maker yet: nothing
    EXPECT_EQ(manager.keyedWindowCount(), 0u);

    int made = 0;
    manager.setColumnWindowMaker([&](Document&, DataFrame& frame, const SchemaItem& column) {
        ++made;
        return std::make_unique<RecordingWindow>(log, QString::fromStdString(frame.name() + "." + column.name));
    });
    manager.showColumnDistributionWindow(first, *orders, amount);
    manager.showColumnDistributionWindow(first, *orders, amount);
    orders->setName("renamed");
    manager.showColumnDistributionWindow(first, *orders, amount);
    EXPECT_EQ(made, 1) << "the same column of the same frame, also after a rename";
    manager.showColumnDistributionWindow(first, *costs, amount);
    manager.showColumnDistributionWindow(second, *elsewhere, amount);
    // One window for orders, one for costs and one for the copy in the second document.
    EXPECT_EQ(made, 3);

    log.clear();
    manager.removeWindows(first.id());
    // The recorder took its name when it was made, so the log still says "orders" after the
    // rename.
    EXPECT_EQ(log, (std::vector<QString>{"orders.amount closed", "costs.amount closed"}));
    EXPECT_EQ(manager.keyedWindowCount(), 1u);
    manager.showColumnDistributionWindow(first, *orders, amount);
    EXPECT_EQ(made, 4) << "a new window after its document's window closed";

    // Only the frame id is upper-cased; the column name keeps its case. The document id is not
    // part of this string, so the string alone cannot tell copies of a frame in two documents
    // apart.
    EXPECT_EQ(WindowKey::column(first.id(), orders->id(), "amount").string,
        QString::fromStdString(orders->id().toString()).toUpper() + "-amount");
}
