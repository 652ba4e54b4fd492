// The accounts' road through the whole application, as a person walks it, on
// a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): the
// application is composed exactly as main() composes it, over a keyring of
// this program's own, the real PostgreSQL and ClickHouse servers and the fake
// AWS and Google services. From the welcome window, Ctrl+, opens Settings;
// its four panes are looked at; one account of each kind is added through
// the new account sheet and connected — PostgreSQL and ClickHouse with their
// passwords (MotherDuck's row is disabled: this version cannot reach it), AWS from a
// profile of the user's files (the profile import sheet) — whereupon the S3
// folder mounts and ~/s3 shows the account's bucket — Google signed in
// through the browser (a fake browser that follows Google's redirect back);
// a row is dragged to the top; an account is removed after its confirmation;
// and a frame of the PostgreSQL and of the ClickHouse account previews
// through the passwords the keyring holds. Then an AWS secret that stops
// working is shown refused and replaced in place.
//
// Every gesture is an input event sent to the application's windows (mouse
// and keys through the window system interface, as X delivers them). At each
// stage the screen under the window is saved to VORN_SCREENSHOTS for a
// person to look at.

#include "AccountsRoadFixture.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/AwsSignInSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

using namespace vorn::test;
using vorntest::AwsFakeServer;
using vorntest::ClickHouseTestServer;
using vorntest::GoogleFakeServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

// The keyring first (AccountsTestSupport.h registers it: it sets the session
// bus and the data folder), then the servers.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

class AccountsRoad : public AccountsRoadFixture {
protected:
    AccountsRoad()
        : AccountsRoadFixture(QStringLiteral("accounts-road"))
    {
    }

    static void SetUpTestSuite()
    {
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        postgres.execute("CREATE DATABASE road");
        postgres.execute("CREATE TABLE public.visits (id integer, city text); INSERT INTO public.visits VALUES "
                         "(1, 'Lyon'), (2, 'Oslo'), (3, 'Pune'), (4, 'Lima')",
            "road");
        const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
        clickhouse.execute("CREATE DATABASE road");
        clickhouse.execute("CREATE TABLE road.clicks (id UInt32) ENGINE = MergeTree ORDER BY id");
        clickhouse.execute("INSERT INTO road.clicks VALUES (1), (2), (3), (4), (5)");
    }

    // A project with one frame over `source`, open in a tab; the frame of the window it opened in.
    std::shared_ptr<DataFrame> openFrame(const QString& name, const AnyFlowSource& source)
    {
        const QString path = home.filePath(name + QStringLiteral(".vornproj"));
        {
            Document document({}, applicationDocumentFeatures());
            std::vector<DocumentItemPtr> items{document.itemsManager()->createFrame(source, QRectF(0, 0, 400, 300))};
            document.itemsManager()->insertItem(items, false);
            tabBarManager(document)->addTab(DocumentTabBarItem::forItem(*items.front()));
            EXPECT_TRUE(document.writeToFile(path));
        }
        Document* opened = nullptr;
        application->appController().openDocument(path, true, [&opened](Document* document, bool, std::optional<OpenFailure>) {
            opened = document;
        });
        EXPECT_TRUE(processEventsUntil([&] { return opened != nullptr; }, uiTimeoutMs));
        return opened && !opened->frames().empty() ? opened->frames().front() : nullptr;
    }
};

TEST_F(AccountsRoad, EveryKindIsAddedConnectedReorderedAndRemovedFromTheSettingsWindow)
{
    const uint16_t pgPort = RemoteServers::shared().postgres().port();
    const uint16_t chPort = RemoteServers::shared().clickhouse().httpPort();

    // --- Launch: the welcome window; Ctrl+, opens Settings.
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());

    // --- The four panes, from the toolbar.
    showPane(SettingsWindow::Pane::editor);
    screenshot(settings, "2-editor");
    showPane(SettingsWindow::Pane::intelligence);
    {
        // The route is chosen while intelligence is on.
        auto* intelligence = static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence));
        EXPECT_EQ(intelligence->routePopUp()->isEnabled(), intelligence->enableCheckbox()->isChecked());
    }
    screenshot(settings, "3-intelligence");
    showPane(SettingsWindow::Pane::externalAccounts);
    EXPECT_TRUE(pane().emptyLabel()->isVisible());
    screenshot(settings, "4-external-accounts-empty");

    // --- PostgreSQL: the password is tested by the server, then stored in the keyring.
    ASSERT_NO_FATAL_FAILURE(addPostgresAccount(QStringLiteral("Warehouse")));
    EXPECT_EQ(rowNames(), QStringList{"Warehouse"});

    // --- ClickHouse.
    {
        auto* sheet = addAccount<ClickHouseAccountSheet>(AccountType::clickHouse);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        typeInto(sheet->nameField(), QStringLiteral("Events"));
        typeInto(sheet->hostField(), QStringLiteral("127.0.0.1"));
        typeInto(sheet->portField(), QString::number(chPort));
        typeInto(sheet->userField(), QLatin1String(ClickHouseTestServer::user));
        typeInto(sheet->passwordField(), QLatin1String(ClickHouseTestServer::password));
        click(sheet->connectButton());
        ASSERT_TRUE(connectedWithTables(*sheet->header())) << sheet->errorLabel()->text().toStdString();
        screenshot(sheet, "7-clickhouse-connected");
        press(sheet->nameField(), Qt::Key_Return);
        closeSheet(shown);
    }

    // --- MotherDuck: this version cannot reach it, so its row of the new
    // account sheet is disabled and says why; Cancel adds nothing.
    {
        click(pane().addButton());
        NewAccountSheet* chooser = sheetOverSettings<NewAccountSheet>();
        ASSERT_TRUE(chooser);
        const QPointer<QDialog> shown(chooser);
        QPushButton* motherDuck = chooser->rowButton(AccountType::motherDuck);
        EXPECT_FALSE(motherDuck->isEnabled());
        EXPECT_EQ(motherDuck->toolTip(), QStringLiteral("MotherDuck is not supported in this version"));
        click(motherDuck);
        drainEvents();
        EXPECT_TRUE(chooser->isVisible());
        screenshot(chooser, "8-motherduck");
        click(chooser->cancelButton());
        closeSheet(shown);
        EXPECT_EQ(rows().rowCount(), 2);
    }

    // --- AWS, from the default profile of the user's AWS files.
    ASSERT_NO_FATAL_FAILURE(addAwsAccountFromDefaultProfile());

    // --- The connected AWS account brings the S3 folder: its buckets at
    // ~/s3, served by the folder's file system, with the tray agent beside it.
    {
        const QString link = s3folder::homeLink();
        const auto buckets = [&] {
            return QFileInfo(link).isSymLink() ? QDir(link).entryList(QDir::Dirs | QDir::NoDotAndDotDot) : QStringList();
        };
        ASSERT_TRUE(processEventsUntil([&] { return buckets().contains(QStringLiteral("aws-athena-query-results-eu")); },
            serviceTimeoutMs))
            << "~/s3 did not show the account's bucket";
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), s3folder::mountPoint());
        EXPECT_TRUE(s3folder::isMounted(s3folder::mountPoint()));
        const QString agentLog = QDir(s3folder::logFolder()).filePath(QStringLiteral("vorn-mount-menu-agent.log"));
        EXPECT_TRUE(processEventsUntil(
            [&] {
                QFile log(agentLog);
                return log.open(QIODevice::ReadOnly) && log.readAll().contains("MountMenuAgent launched successfully");
            },
            uiTimeoutMs))
            << "the tray agent did not start with the S3 folder: " << [&] {
                   QFile log(agentLog);
                   return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string("no log");
               }();
    }

    // --- Google, signed in through the browser.
    ASSERT_NO_FATAL_FAILURE(signInToGoogle());
    ASSERT_EQ(rowNames(), (QStringList{"Warehouse", "Events", "New Aws Account", "New Google Account"}));
    screenshot(settings, "13-four-accounts");

    // --- Google's row dragged to the top: the order is stored.
    {
        QWindow* window = windowOf(pane().list());
        const QPoint from = pane().list()->viewport()->mapTo(settings, rowPoint(3));
        const QPoint to = pane().list()->viewport()->mapTo(settings, pane().list()->visualRect(rows().index(0, 0)).topLeft() + QPoint(40, 3));
        QTest::mouseClick(window, Qt::LeftButton, {}, from);
        const int distance = QApplication::startDragDistance() + 6;
        // The drag runs its own loop from the first move on: the rest of the
        // gesture comes from timers inside it.
        QTimer::singleShot(100, [=] {
            QTest::mouseMove(window, from + QPoint(0, -distance));
            QTimer::singleShot(100, [=] {
                QTest::mouseMove(window, to + QPoint(0, 4));
                QTimer::singleShot(100, [=] {
                    QTest::mouseMove(window, to);
                    QTimer::singleShot(150, [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, to); });
                });
            });
        });
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(0, -distance / 2));
        QTest::mouseMove(window, from + QPoint(0, -distance));
        ASSERT_TRUE(processEventsUntil([&] { return rowNames().first() == u"New Google Account"; }, uiTimeoutMs))
            << rowNames().join(u',').toStdString();
        EXPECT_EQ(rowNames(), (QStringList{"New Google Account", "Warehouse", "Events", "New Aws Account"}));
        screenshot(settings, "14-reordered");
    }

    // --- Google removed after its confirmation.
    {
        click(pane().list()->viewport(), rowPoint(0));
        alertAnswers = {QStringLiteral("Remove")};
        click(pane().removeButton());
        ASSERT_TRUE(processEventsUntil([&] { return rows().rowCount() == 3; }, uiTimeoutMs));
        EXPECT_EQ(seenAlerts, QStringList{"Are you sure you want to remove this account?"});
        EXPECT_EQ(rowNames(), (QStringList{"Warehouse", "Events", "New Aws Account"}));
        screenshot(settings, "15-removed");
    }

    // --- A frame of each database account previews through it.
    settings->close();
    for (const auto& [name, source, rowCount] : {
             std::tuple(QStringLiteral("visits"),
                 AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", pgPort, "", "road", "public", "visits")), 4),
             std::tuple(QStringLiteral("clicks"),
                 AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "127.0.0.1", chPort, false, "road", "clicks")), 5)}) {
        std::shared_ptr<DataFrame> frame = openFrame(name, source);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value(); }, serviceTimeoutMs))
            << name.toStdString() << " did not preview";
        EXPECT_EQ(frame->state()->shape->nRows, uint64_t(rowCount)) << name.toStdString();
        screenshot(visibleTopLevel<QMainWindow>(), name == u"visits" ? "16-postgres-frame" : "17-clickhouse-frame");
    }
    EXPECT_TRUE(alertAnswers.isEmpty());
}

// The AWS secret stops working (it is replaced in the keyring by one AWS
// refuses, as a revoked key is): opened again, the account's sheet says the
// keys are refused and what AWS said, not "Connected"; "Replace Keys..."
// takes a new secret in place, and the account keeps its regions and
// Athena settings.
TEST_F(AccountsRoad, ARefusedAwsSecretIsShownAndReplacedInPlace)
{
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    showPane(SettingsWindow::Pane::externalAccounts);
    ASSERT_NO_FATAL_FAILURE(addAwsAccountFromDefaultProfile());
    ASSERT_EQ(rowNames(), QStringList{"New Aws Account"});

    const auto openAccount = [&] {
        click(pane().list()->viewport(), rowPoint(0));
        click(pane().editButton());
        return sheetOverSettings<AwsAccountDetailSheet>();
    };
    AwsAccountDetailSheet* sheet = openAccount();
    ASSERT_TRUE(sheet);
    AwsAccount* aws = sheet->form().awsAccount();
    ASSERT_TRUE(aws);
    const QStringList regions = aws->searchableRegions();
    const QList<AthenaRegionSetting> settingsBefore = aws->athenaRegionSettings();
    ASSERT_FALSE(regions.isEmpty());
    {
        const QPointer<QDialog> shown(sheet);
        click(sheet->doneButton());
        closeSheet(shown);
    }
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("a-secret-aws-no-longer-takes"), QStringLiteral("secretAccessKey_")).succeeded());

    sheet = openAccount();
    ASSERT_TRUE(sheet);
    const QPointer<QDialog> shown(sheet);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->header()->status() == AccountStatus::refused; }, serviceTimeoutMs))
        << "the sheet still says " << sheet->header()->statusLabel()->text().toStdString();
    EXPECT_EQ(sheet->header()->statusLabel()->text(), QStringLiteral("Keys refused"));
    auto* refusal = sheet->body()->findChild<QLabel*>(QStringLiteral("keysRefusal"));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->text().startsWith(QStringLiteral("AWS refused this account's keys: "))) << refusal->text().toStdString();
    EXPECT_FALSE(refusal->text().contains(QStringLiteral("a-secret-aws-no-longer-takes")));
    EXPECT_EQ(aws->searchableRegions(), regions) << "nothing was disconnected";
    screenshot(sheet, "18-aws-keys-refused");

    click(sheet->body()->findChild<QPushButton*>(QStringLiteral("replaceKeys")));
    AwsSignInSheet* replace = sheetOverSettings<AwsSignInSheet>();
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->windowTitle(), QStringLiteral("Replace Access Keys"));
    EXPECT_EQ(replace->accessKeyField()->text(), QLatin1String(AwsFakeServer::accessKeyId));
    // A secret AWS refuses changes nothing.
    typeInto(replace->secretKeyField(), QStringLiteral("still-wrong"));
    click(replace->connectButton());
    ASSERT_TRUE(processEventsUntil([&] { return replace->errorLabel()->isVisible(); }, serviceTimeoutMs));
    EXPECT_TRUE(aws->accessKey());
    EXPECT_EQ(aws->searchableRegions(), regions);
    typeInto(replace->secretKeyField(), QLatin1String(AwsFakeServer::secretKey));
    screenshot(replace, "19-aws-replace-keys");
    const QPointer<QDialog> replacing(replace);
    click(replace->connectButton());
    closeSheet(replacing);
    ASSERT_TRUE(connectedWithTables(*sheet->header()));
    EXPECT_FALSE(sheet->body()->findChild<QLabel*>(QStringLiteral("keysRefusal")));
    EXPECT_EQ(aws->searchableRegions(), regions);
    EXPECT_EQ(aws->athenaRegionSettings(), settingsBefore);
    EXPECT_EQ(aws->secureValue(QStringLiteral("secretAccessKey_")), std::optional<QString>(QLatin1String(AwsFakeServer::secretKey)));
    screenshot(sheet, "20-aws-keys-replaced");
    click(sheet->doneButton());
    closeSheet(shown);
}

} // namespace
} // namespace vorn
