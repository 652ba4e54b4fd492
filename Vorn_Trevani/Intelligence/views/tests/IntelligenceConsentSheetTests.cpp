// The consent sheet and its gate as a person uses them: where requests go
// for each route, Enable (Return) storing the consent before the action
// runs and starting the offered download, Cancel (Escape) dropping the
// action, the privacy details shown and hidden.

#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include "VornTrevani/ControlsViews/Popover.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// State shared by the tests here: a settings file and a models folder in one temporary directory,
// the services built over them, and a host window. Each test gets a new fixture, so a consent
// stored by one is unknown to the next. Within a test the settings and services stay the same
// across several ask() calls.
class ConsentSheetTest : public ::testing::Test {
protected:
    ConsentSheetTest()
        : m_settings(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        // A model that can be offered (its server is never reached: the test cancels).
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("http://127.0.0.1:9/m.gguf"));
        // Sixty-four hex digits, the length of a SHA-256 digest written as text.
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString(64, QLatin1Char('a')));
    }
    IntelligenceServices& services()
    {
        // Built on the first call, not in the constructor, so a test can still change m_settings
        // or fill the Models folder beforehand. ConsentDestination relies on this: its edits come
        // before ask(), which makes the first call.
        if (!m_services) {
            IntelligenceServices::Options options;
            options.settings = &m_settings;
            options.modelsDirectory = m_folder.filePath(QStringLiteral("Models"));
            m_services = std::make_unique<IntelligenceServices>(options);
        }
        return *m_services;
    }
    // Returns the sheet now presented, or null after recording a failure, so callers assert the
    // pointer before using it. It uses EXPECT because gtest's ASSERT macros return without a value
    // and don't compile in a function that returns one. It also expects the gate to refuse, so it
    // can't be used once a test has pressed Enable.
    IntelligenceConsentSheet* ask(std::function<void()> then)
    {
        m_host.show();
        EXPECT_FALSE(IntelligenceActivationGate::requireEnabled(&m_host, services().provider(), &services().models(), std::move(then)));
        IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented();
        EXPECT_TRUE(sheet);
        if (sheet) {
            // Key presses, clicks and the geometry checks need a sheet that is really on screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        }
        return sheet;
    }

    // The declaration order matters. m_settings takes its path from m_folder, and the services
    // keep a pointer to m_settings. Destruction runs in reverse, so the host goes first, then the
    // services, the settings and last the folder.
    QTemporaryDir m_folder;
    QSettings m_settings;
    std::unique_ptr<IntelligenceServices> m_services;
    QWidget m_host;
};

} // namespace

TEST_F(ConsentSheetTest, EnableStoresTheConsentBeforeTheActionAndStartsTheOfferedDownload)
{
    int runs = 0;
    // Recorded inside the action, because a check made after the key press would pass even if the
    // consent were stored after the action ran.
    bool enabledWhenRun = false;
    IntelligenceConsentSheet* sheet = ask([&] {
        ++runs;
        enabledWhenRun = services().provider().isEnabled();
    });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("Nothing leaves this machine")));
    ASSERT_TRUE(sheet->downloadCheckbox());
    EXPECT_TRUE(sheet->downloadCheckbox()->isChecked());
    EXPECT_FALSE(sheet->privacyPopover()->isPopoverShown());
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->privacyPopover()->isPopoverShown());
    // The same button closes what it opened.
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->privacyPopover()->isPopoverShown());

    // Named and declared before the key press, so it lives until the end of the test and also
    // covers the cancelled download.
    const test::CapturedMessages downloadFails; // the model's address answers nothing
    QTest::keyClick(sheet, Qt::Key_Return);
    // No events are drained in between, so the action has to run before keyClick returns.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(enabledWhenRun);
    EXPECT_EQ(services().models().state().kind, ModelInstallState::Kind::downloading);
    services().models().cancelDownload();
    // Enabled now: the gate lets the caller go on at once, and runs nothing itself.
    EXPECT_TRUE(IntelligenceActivationGate::requireEnabled(&m_host, services().provider(), &services().models(), [&] { ++runs; }));
    // Still 1: a count of 2 would mean the gate ran the action itself, and a caller that goes on
    // when it gets true would then do the work twice.
    EXPECT_EQ(runs, 1);
}

TEST_F(ConsentSheetTest, CancelDropsTheActionAndAsksAgainNextTime)
{
    int runs = 0;
    IntelligenceConsentSheet* sheet = ask([&] { ++runs; });
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Gives an action that was queued instead of dropped the chance to run before the count is
    // read.
    test::drainEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(services().provider().isEnabled());
    EXPECT_EQ(services().models().state().kind, ModelInstallState::Kind::notInstalled);
    // ask() expects the gate to refuse again, which shows that Escape stored nothing. This second
    // round leaves through the Cancel button instead of the key.
    IntelligenceConsentSheet* again = ask([&] { ++runs; });
    ASSERT_TRUE(again);
    QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 0);
}

TEST_F(ConsentSheetTest, CloudSaysWhereRequestsGoAndOffersNoDownload)
{
    services().provider().setStoredRoute(IntelligenceLocalityRoute::remote);
    IntelligenceConsentSheet* sheet = ask({});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("no endpoint is configured")));
    // The fixture still configures a model here, so it is the remote route that removes the
    // checkbox.
    EXPECT_FALSE(sheet->downloadCheckbox());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);

    // The services already exist at this point, so the next sheet has to pick up an endpoint
    // written to the settings later.
    m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://assistant.example/v1"));
    IntelligenceConsentSheet* withEndpoint = ask({});
    ASSERT_TRUE(withEndpoint);
    EXPECT_TRUE(withEndpoint->destinationLabel()->text().contains(QStringLiteral("assistant.example")));
    EXPECT_TRUE(test::controlsWithoutHumanNames({withEndpoint}).isEmpty()) << test::controlsWithoutHumanNames({withEndpoint}).join(u',').toStdString();
    // The action is empty here. Calling an empty std::function throws, so Enable has to cope with
    // having nothing to run.
    QTest::mouseClick(withEndpoint->enableButton(), Qt::LeftButton);
    EXPECT_TRUE(services().provider().isEnabled());
}

TEST_F(ConsentSheetTest, TheSheetShowsItsTextsAndItsActionRowWhereTheyBelong)
{
    IntelligenceConsentSheet* sheet = ask({});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), QSize(700, 380));
    // The list is searched for whole entries, so "Enable" isn't satisfied by the legal line that
    // contains the word.
    const QStringList painted = test::paintedTexts(*sheet);
    for (const QString& text : {QStringLiteral("Vorn Intelligence Features"), QStringLiteral("Your data is never stored"),
             QStringLiteral("Cancel"), QStringLiteral("Enable"), QStringLiteral("By clicking Enable, you agree to our Terms of Service")})
        EXPECT_TRUE(painted.contains(text)) << text.toStdString() << " not in " << painted.join(u'|').toStdString();

    // One row: the badge and its "i", then Cancel and Enable, each whole and
    // level with the others, in the column right of the 280-wide banner.
    const auto frame = [sheet](const QWidget* widget) { return QRect(widget->mapTo(sheet, QPoint()), widget->size()); };
    // Positions are mapped into the sheet's coordinates, so widgets with different parents can be
    // compared.
    const QRect badge = frame(sheet->privacyBadge());
    const QRect info = frame(sheet->privacyButton());
    const QRect cancel = frame(sheet->cancelButton());
    const QRect enable = frame(sheet->enableButton());
    EXPECT_GE(sheet->privacyBadge()->width(), sheet->privacyBadge()->sizeHint().width());
    // The left limit is 280 + 24 = 304 and the right one below is 700 - 24 = 676, a margin of 24
    // on both sides of the column.
    EXPECT_GE(badge.left(), 280 + 24);
    EXPECT_LT(badge.right(), info.left());
    EXPECT_LT(info.right(), cancel.left());
    EXPECT_LT(cancel.right(), enable.left());
    EXPECT_LE(enable.right(), 700 - 24);
    // Two pixels of slack: with the badge centred at 300, the others may lie from 298 to 302.
    for (const QRect& other : {info, cancel, enable})
        EXPECT_LE(std::abs(other.center().y() - badge.center().y()), 2) << other.center().y() << " vs " << badge.center().y();
    // The legal line under the row, whole, inside the sheet.
    const QRect legal = frame(sheet->legalLine());
    EXPECT_GT(legal.top(), enable.bottom());
    EXPECT_LE(legal.bottom(), 380);
    EXPECT_GE(sheet->legalLine()->height(), sheet->legalLine()->sizeHint().height());
    // pixelSize() is -1 for a font sized in points, so the size must be set in pixels.
    EXPECT_EQ(sheet->legalLine()->font().pixelSize(), 8);

    // The "i" opens the data policy in a popover 290 wide; Tab reaches it, a click leaves the focus.
    EXPECT_EQ(sheet->privacyButton()->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(sheet->privacyButton()->toolTip(), QStringLiteral("Data & Privacy"));
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    QFrame* popover = sheet->privacyPopover()->popoverWindow();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    // The frame is added on both sides: a frame width of 1 gives 292.
    EXPECT_EQ(popover->width(), 290 + popover->frameWidth() * 2);
    // The popover is a window of its own with its geometry in screen coordinates, so the button's
    // lower edge is converted to those too.
    const QPoint buttonBottom = sheet->privacyButton()->mapToGlobal(QPoint(0, sheet->privacyButton()->height()));
    EXPECT_GE(popover->geometry().top(), buttonBottom.y()) << "below the \"i\"";
    const QStringList policy = test::paintedTexts(*popover);
    EXPECT_TRUE(policy.contains(QStringLiteral("Data & Privacy"))) << policy.join(u'|').toStdString();
    // Joined with spaces, since a wrapped sentence can be painted in several pieces.
    EXPECT_TRUE(policy.join(u' ').contains(QStringLiteral("Privacy Policy."))) << policy.join(u'|').toStdString();
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
}

namespace {

// One row of the table below. The label also becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct DestinationCase {
    const char* label;
    bool modelConfigured;
    bool modelInstalled;
    bool endpoint;
    // Words the sheet says, and words it must not say.
    std::vector<const char*> says;
    std::vector<const char*> neverSays;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// DestinationCase. Without it, a failing row would be printed as raw bytes.
void PrintTo(const DestinationCase& row, std::ostream* out) { *out << row.label; }

class ConsentDestination : public ConsentSheetTest, public ::testing::WithParamInterface<DestinationCase> {};

} // namespace

// On-Device as this build has it: the sheet never promises an on-device
// model that is not there, and says what to set up instead.
TEST_P(ConsentDestination, SaysWhereRequestsGoAsThisBuildHasIt)
{
    const DestinationCase& row = GetParam();
    // Undoes what the fixture's constructor configured.
    if (!row.modelConfigured) {
        m_settings.remove(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"));
        m_settings.remove(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"));
    }
    if (row.endpoint)
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://assistant.example/v1"));
    // Only valid together with modelConfigured, because the descriptor read from the settings is
    // dereferenced. The separate store writes to the folder the services will be given, and it
    // must finish before ask() builds them.
    if (row.modelInstalled) {
        // On the disk before the application starts, as a download left it.
        const ModelDescriptor model = *ModelDescriptor::configured(BuildEnvironment(m_settings));
        ModelStore store(m_folder.filePath(QStringLiteral("Models")));
        const QString file = test::writeTestFile(m_folder, QStringLiteral("verified.gguf"), "GGUF");
        QString error;
        // Stops here, since without the installed file the sheet would be judged against the wrong
        // row.
        ASSERT_TRUE(store.install(model, file, &error)) << error.toStdString();
    }
    IntelligenceConsentSheet* sheet = ask({});
    ASSERT_TRUE(sheet);
    const QString said = sheet->destinationLabel()->text();
    for (const char* words : row.says)
        EXPECT_TRUE(said.contains(QString::fromUtf8(words))) << said.toStdString() << " does not say " << words;
    for (const char* words : row.neverSays)
        EXPECT_FALSE(said.contains(QString::fromUtf8(words))) << said.toStdString() << " says " << words;
    // Whole on the sheet, under any font: the label has the height its lines need.
    const QLabel* label = sheet->destinationLabel();
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the sentence is cut";
    // The download is offered only for a model that is configured but not yet there: true for
    // ModelToDownload, false for ModelInstalled and for both rows without a model.
    EXPECT_EQ(sheet->downloadCheckbox() != nullptr, row.modelConfigured && !row.modelInstalled);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
}

// The three flags in each row are modelConfigured, modelInstalled and endpoint, in that order.
INSTANTIATE_TEST_SUITE_P(ConsentSheet, ConsentDestination,
    ::testing::Values(
        DestinationCase{"NoModelNoEndpoint", false, false, false,
            {"no on-device model", "set a Cloud endpoint and choose Cloud in Settings \u203a Intelligence"},
            {"processed on this computer", "Nothing leaves this machine"}},
        DestinationCase{"NoModelButAnEndpoint", false, false, true,
            {"no on-device model", "choose Cloud", "assistant.example"}, {"processed on this computer", "Nothing leaves this machine"}},
        DestinationCase{"ModelToDownload", true, false, false, {"once it is downloaded", "Nothing leaves this machine"}, {}},
        DestinationCase{"ModelInstalled", true, true, false,
            {"processed on this computer by the on-device model", "Nothing leaves this machine"}, {"once it is downloaded"}}),
    [](const ::testing::TestParamInfo<DestinationCase>& row) { return std::string(row.param.label); });
