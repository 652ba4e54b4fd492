// The accounts' road through the whole application, as a person walks it, on
// a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): the
// application is composed exactly as main() composes it, over a keyring of
// this program's own, the real PostgreSQL and ClickHouse servers and the fake
// AWS and Google services. From the welcome window, Ctrl+, opens Settings;
// its four panes are looked at; one account of each kind is added through
// the new account sheet and connected — PostgreSQL and ClickHouse with their
// passwords, MotherDuck saying this version cannot reach it, AWS from a
// profile of the user's files (the profile import sheet) — whereupon the S3
// folder mounts and ~/s3 shows the account's bucket — Google signed in
// through the browser (a fake browser that follows Google's redirect back);
// a row is dragged to the top; an account is removed after its confirmation;
// and a frame of the PostgreSQL and of the ClickHouse account previews
// through the passwords the keyring holds.
//
// Every gesture is an input event sent to the application's windows (mouse
// and keys through the window system interface, as X delivers them). At each
// stage the screen under the window is saved to VORN_SCREENSHOTS for a
// person to look at.

#include "AccountsTestSupport.h"
#include "RemoteServersEnvironment.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/MotherDuckAccountSheet.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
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

// The display this program was started on, read before the keyring's set-up
// hides it from the keyring: the programs the application starts (the S3
// folder's tray agent) are shown there.
const QByteArray startedDisplay = qgetenv("DISPLAY");

constexpr int uiTimeoutMs = 60000;
constexpr int serviceTimeoutMs = 120000;

// Clicks into the field, clears it and types `text`.
void typeInto(QLineEdit* field, const QString& text)
{
    click(field);
    press(field, Qt::Key_A, Qt::ControlModifier);
    press(field, Qt::Key_Backspace);
    type(field, text);
}

// A fake browser: follows Google's authorization page, whose answer sends
// it back to the application's loopback address, as the user's browser does
// once the user allowed access. Setup guides it only records.
class FakeBrowser : public QObject {
    Q_OBJECT

public:
    QList<QUrl> pages;
    QList<QUrl> documents;

public slots:
    void openUrl(const QUrl& url)
    {
        if (url.isLocalFile()) {
            documents.append(url);
            return;
        }
        pages.append(url);
        QNetworkReply* reply = m_network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

private:
    QNetworkAccessManager m_network;
};

nlohmann::ordered_json awsConfiguration()
{
    nlohmann::ordered_json shop = nlohmann::ordered_json::object();
    shop["orders"] = {{"columns", nlohmann::ordered_json::array({nlohmann::ordered_json::array({"id", "string"})})},
        {"rows", nlohmann::ordered_json::array()}};
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    config["buckets"] = nlohmann::ordered_json::array(
        {{{"name", "aws-athena-query-results-eu"}, {"region", "eu-west-1"}, {"listed", true}}});
    config["workgroups"] = {"primary", "analysts"};
    config["catalogs"]["AwsDataCatalog"]["shop"] = shop;
    return config;
}

nlohmann::ordered_json googleConfiguration()
{
    return {
        {"organizations", nlohmann::ordered_json::array()},
        {"projects", {{{"projectId", "sales-1"}, {"name", "Sales"}, {"number", 11}}, {{"projectId", "ops-2"}, {"name", "Ops"}, {"number", 12}}}},
        {"buckets",
            {{"sales-1", {{{"name", "sales-out"}, {"location", "EU"}, {"locationType", "multi-region"}}}},
                {"ops-2", {{{"name", "ops-out"}, {"location", "US"}, {"locationType", "multi-region"}}}}}},
        {"datasets",
            {{"sales-1", {{{"id", "crm"}, {"location", "EU"}, {"tables", {"customers"}}}}},
                {"ops-2", {{{"id", "logs"}, {"location", "US"}, {"tables", {"events"}}}}}}},
    };
}

class AccountsRoad : public ::testing::Test {
protected:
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

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            setVariable(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)));
        // A home of the test's own: the S3 folder's ~/s3 link goes there,
        // never into the home of the user running the tests.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("home")));
        setVariable("HOME", home.filePath(QStringLiteral("home")));
        if (!startedDisplay.isEmpty())
            setVariable("DISPLAY", QString::fromLocal8Bit(startedDisplay));
        aws = std::make_unique<AwsFakeServer>(awsConfiguration().dump());
        google = std::make_unique<GoogleFakeServer>(googleConfiguration().dump());
        const QString awsUrl = QString::fromStdString(aws->url());
        const QString googleUrl = QString::fromStdString(google->url());
        // Where the application finds the services: the build environment's variables.
        for (const char* variable : {"AWS_S3_URL", "AWS_ATHENA_URL", "AWS_STS_URL"})
            setVariable(variable, awsUrl);
        setVariable("GOOGLE_OAUTH_TOKEN_URL", googleUrl + QStringLiteral("/token"));
        for (const char* variable : {"BIGQUERY_URL", "CLOUD_STORAGE_URL", "RESOURCE_MANAGER_URL"})
            setVariable(variable, googleUrl);
        setVariable("GOOGLE_OAUTH_AUTHORIZE_URL", googleUrl + QStringLiteral("/auth"));
        setVariable("GOOGLE_OAUTH_TOKENINFO_URL", googleUrl + QStringLiteral("/tokeninfo"));
        setVariable("GOOGLE_USERINFO_URL", googleUrl + QStringLiteral("/oauth2/v2/userinfo"));
        setVariable("GOOGLE_OAUTH_CLIENT_ID", QLatin1String(GoogleFakeServer::clientId));
        setVariable("GOOGLE_OAUTH_CLIENT_SECRET", QLatin1String(GoogleFakeServer::clientSecret));
        // The user's AWS files, with the fake's keys in the default profile.
        const QString credentials = writeTestFile(home, QStringLiteral("aws-credentials"),
            QStringLiteral("[work]\naws_access_key_id = AKIDOTHER\naws_secret_access_key = other\n\n"
                           "[default]\naws_access_key_id = %1\naws_secret_access_key = %2\n")
                .arg(QLatin1String(AwsFakeServer::accessKeyId), QLatin1String(AwsFakeServer::secretKey))
                .toUtf8());
        setVariable("AWS_SHARED_CREDENTIALS_FILE", credentials);
        setVariable("AWS_CONFIG_FILE", home.filePath(QStringLiteral("aws-config")));

        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "openUrl");
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);

        // The alerts the road expects are answered; any other fails the test.
        QObject::connect(&alertWatch, &QTimer::timeout, [this] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!alert || !alert->isVisible())
                return;
            seenAlerts.append(alert->text());
            for (QAbstractButton* button : alert->buttons())
                if (!alertAnswers.isEmpty() && button->text() == alertAnswers.first()) {
                    alertAnswers.removeFirst();
                    screenshot(alert, "alert");
                    button->click();
                    return;
                }
            ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString() << " " << alert->informativeText().toStdString();
            alert->reject();
        });
        alertWatch.start(150);
    }

    void TearDown() override
    {
        alertWatch.stop();
        if (application)
            application->appController().closeAllDocuments();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                widget->close();
        drainEvents();
        application.reset();
        // The S3 folder ends with the application, and its link with it.
        EXPECT_FALSE(s3folder::isMounted(s3folder::mountPoint())) << "the S3 folder outlived the application";
        EXPECT_FALSE(QFileInfo(s3folder::homeLink()).isSymLink()) << "~/s3 outlived the S3 folder";
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        for (const QByteArray& variable : std::as_const(setVariables)) {
            if (previousValues.contains(variable))
                qputenv(variable.constData(), previousValues.value(variable));
            else
                qunsetenv(variable.constData());
        }
        google.reset();
        aws.reset();
    }

    // Sets `name` for this test; TearDown puts back what was there.
    void setVariable(const char* name, const QString& value)
    {
        if (!setVariables.contains(name) && qEnvironmentVariableIsSet(name))
            previousValues.insert(name, qgetenv(name));
        qputenv(name, value.toUtf8());
        setVariables.append(name);
    }

    // The picture of the screen under `widget`'s window.
    void screenshot(QWidget* widget, const char* stage)
    {
        const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
        if (folder.isEmpty() || !widget)
            return;
        drainEvents();
        QDir().mkpath(folder);
        const QRect area = widget->window()->frameGeometry();
        const QPixmap picture = widget->window()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString path = folder + QStringLiteral("/accounts-road-%1.png").arg(QString::fromUtf8(stage));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    // --- What the person sees.
    template <class Sheet>
    Sheet* sheetOverSettings()
    {
        Sheet* sheet = nullptr;
        processEventsUntil([&] { return (sheet = visibleTopLevel<Sheet>()) && sheet->windowHandle()
                                     && sheet->windowHandle()->isExposed(); },
            uiTimeoutMs);
        return sheet;
    }

    [[nodiscard]] ExternalAccountsPane& pane() const { return *settings->externalAccountsPane(); }
    [[nodiscard]] QAbstractItemModel& rows() const { return *pane().list()->model(); }
    [[nodiscard]] QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < rows().rowCount(); ++row)
            names.append(rows().index(row, 0).data().toString());
        return names;
    }
    [[nodiscard]] QPoint rowPoint(int row) const { return pane().list()->visualRect(rows().index(row, 0)).center(); }

    // Adds an account of a kind as a person does: +, then the kind's row.
    template <class Sheet>
    Sheet* addAccount(AccountType type)
    {
        click(pane().addButton());
        NewAccountSheet* chooser = sheetOverSettings<NewAccountSheet>();
        EXPECT_TRUE(chooser);
        if (!chooser)
            return nullptr;
        click(chooser->rowButton(type));
        return sheetOverSettings<Sheet>();
    }

    // Waits until the sheet's header says connected, with the tables its
    // listing found ("Connected. N remote tables", N > 0).
    bool connectedWithTables(AccountDetailHeaderView& header, int timeoutMs = serviceTimeoutMs)
    {
        static const QRegularExpression counted(QStringLiteral("^Connected\\. ([1-9][0-9]*) remote tables$"));
        return processEventsUntil(
            [&] { return header.status() == AccountStatus::connected && counted.match(header.statusLabel()->text()).hasMatch(); },
            timeoutMs);
    }

    // The sheet closed (it is deleted once closed: watched from before the gesture).
    void closeSheet(const QPointer<QDialog>& shown)
    {
        ASSERT_TRUE(processEventsUntil([&] { return !shown || !shown->isVisible(); }, uiTimeoutMs));
        drainEvents();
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

    QTemporaryDir home;
    QList<QByteArray> setVariables;
    QHash<QByteArray, QByteArray> previousValues;
    std::unique_ptr<AwsFakeServer> aws;
    std::unique_ptr<GoogleFakeServer> google;
    FakeBrowser browser;
    std::unique_ptr<ComposedApplication> application;
    QTimer alertWatch;
    QStringList alertAnswers;
    QStringList seenAlerts;
    QPointer<SettingsWindow> settings;
};

TEST_F(AccountsRoad, EveryKindIsAddedConnectedReorderedAndRemovedFromTheSettingsWindow)
{
    const uint16_t pgPort = RemoteServers::shared().postgres().port();
    const uint16_t chPort = RemoteServers::shared().clickhouse().httpPort();

    // --- Launch: the welcome window; Ctrl+, opens Settings.
    application->launch({});
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));
    press(welcome, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return (settings = visibleTopLevel<SettingsWindow>()); }, uiTimeoutMs))
        << "Ctrl+, opened no settings window";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings, uiTimeoutMs));
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(settings->currentPane(), SettingsWindow::Pane::general);
    screenshot(settings, "1-general");

    // --- The four panes, from the toolbar.
    const auto tab = [&](SettingsWindow::Pane pane) {
        click(settings->toolBar()->widgetForAction(settings->toolBar()->actions().at(int(pane))));
        EXPECT_TRUE(processEventsUntil([&] { return settings->currentPane() == pane; }, uiTimeoutMs));
    };
    tab(SettingsWindow::Pane::editor);
    screenshot(settings, "2-editor");
    tab(SettingsWindow::Pane::intelligence);
    EXPECT_TRUE(static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence))->routePopUp()->isEnabled());
    screenshot(settings, "3-intelligence");
    tab(SettingsWindow::Pane::externalAccounts);
    EXPECT_TRUE(pane().emptyLabel()->isVisible());
    screenshot(settings, "4-external-accounts-empty");

    // --- PostgreSQL: the password is tested by the server, then stored in the keyring.
    {
        auto* sheet = addAccount<PostgresAccountSheet>(AccountType::postgres);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        typeInto(sheet->nameField(), QStringLiteral("Warehouse"));
        typeInto(sheet->hostField(), QStringLiteral("127.0.0.1"));
        typeInto(sheet->portField(), QString::number(pgPort));
        typeInto(sheet->userField(), QLatin1String(PostgresTestServer::user));
        typeInto(sheet->passwordField(), QLatin1String(vorntest::wrongPassword()));
        click(sheet->connectButton());
        ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLabel()->isVisible(); }, serviceTimeoutMs));
        EXPECT_FALSE(sheet->errorLabel()->text().contains(QLatin1String(vorntest::wrongPassword())));
        screenshot(sheet, "5-postgres-refused");
        typeInto(sheet->passwordField(), QLatin1String(PostgresTestServer::password));
        click(sheet->connectButton());
        ASSERT_TRUE(connectedWithTables(*sheet->header())) << sheet->errorLabel()->text().toStdString();
        EXPECT_FALSE(sheet->errorLabel()->isVisible());
        screenshot(sheet, "6-postgres-connected");
        // Setup Guide opens this application's own page.
        click(sheet->setupGuideButton());
        ASSERT_EQ(browser.documents.size(), 1);
        EXPECT_EQ(browser.documents.first().fileName(), QStringLiteral("connecting-to-postgres.md"));
        press(sheet->nameField(), Qt::Key_Return);
        closeSheet(shown);
    }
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

    // --- MotherDuck: this version cannot reach it, and says so.
    {
        auto* sheet = addAccount<MotherDuckAccountSheet>(AccountType::motherDuck);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->header()->problemLabel()->isVisible(); }, serviceTimeoutMs));
        EXPECT_EQ(sheet->header()->problemLabel()->text(), QStringLiteral("MotherDuck is not supported in this version"));
        typeInto(sheet->tokenField(), QStringLiteral("md-token"));
        click(sheet->connectButton());
        ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLabel()->isVisible(); }, serviceTimeoutMs));
        EXPECT_EQ(sheet->errorLabel()->text(), QStringLiteral("Could not connect to MotherDuck\nMotherDuck is not supported in this version"));
        screenshot(sheet, "8-motherduck");
        click(sheet->cancelButton());
        closeSheet(shown);
    }

    // --- AWS, from the default profile of the user's AWS files.
    {
        auto* sheet = addAccount<AwsAccountDetailSheet>(AccountType::aws);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        screenshot(sheet, "9-aws-ways-to-connect");
        click(sheet->bodyButton(QStringLiteral("Import from a local profile")));
        AwsProfileImportSheet* import = sheetOverSettings<AwsProfileImportSheet>();
        ASSERT_TRUE(import);
        ASSERT_EQ(import->model().rowCount(), 2);
        EXPECT_EQ(import->model().selectedProfile()->name, QStringLiteral("default"));
        screenshot(import, "10-aws-profile-import");
        click(import->importButton());
        ASSERT_TRUE(processEventsUntil(
            [&] { return sheet->athenaTable() && sheet->athenaTable()->model()->rowCount() >= 1; }, serviceTimeoutMs))
            << "the profile's keys connected the account and its regions were found";
        ASSERT_TRUE(connectedWithTables(*sheet->header()));
        EXPECT_EQ(sheet->athenaTable()->popUp(0, 2)->currentText(), QStringLiteral("aws-athena-query-results-eu"));
        screenshot(sheet, "11-aws-connected");
        click(sheet->doneButton());
        closeSheet(shown);
    }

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
    {
        auto* sheet = addAccount<GoogleAccountDetailSheet>(AccountType::google);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        click(sheet->bodyButton(QStringLiteral("Sign In with Google")));
        ASSERT_TRUE(processEventsUntil([&] { return sheet->bigQueryTable() && sheet->bigQueryTable()->model()->rowCount() == 2; },
            serviceTimeoutMs))
            << "signed in, and the two projects are searchable";
        ASSERT_EQ(browser.pages.size(), 1);
        EXPECT_EQ(browser.pages.first().path(), QStringLiteral("/auth"));
        // The identity arrives a moment after the sign-in.
        EXPECT_TRUE(processEventsUntil(
            [&] {
                const auto* identity = sheet->body()->findChild<QLabel*>(QStringLiteral("identity"));
                return identity && identity->text() == u"Test Er";
            },
            serviceTimeoutMs));
        ASSERT_TRUE(connectedWithTables(*sheet->header()));
        screenshot(sheet, "12-google-signed-in");
        click(sheet->doneButton());
        closeSheet(shown);
    }
    ASSERT_EQ(rowNames(), (QStringList{"Warehouse", "Events", "New MotherDuck Account", "New Aws Account", "New Google Account"}));
    screenshot(settings, "13-five-accounts");

    // --- Google's row dragged to the top: the order is stored.
    {
        QWindow* window = windowOf(pane().list());
        const QPoint from = pane().list()->viewport()->mapTo(settings, rowPoint(4));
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
        EXPECT_EQ(rowNames(), (QStringList{"New Google Account", "Warehouse", "Events", "New MotherDuck Account", "New Aws Account"}));
        screenshot(settings, "14-reordered");
    }

    // --- MotherDuck removed after its confirmation.
    {
        click(pane().list()->viewport(), rowPoint(3));
        alertAnswers = {QStringLiteral("Remove")};
        click(pane().removeButton());
        ASSERT_TRUE(processEventsUntil([&] { return rows().rowCount() == 4; }, uiTimeoutMs));
        EXPECT_EQ(seenAlerts, QStringList{"Are you sure you want to remove this account?"});
        EXPECT_EQ(rowNames(), (QStringList{"New Google Account", "Warehouse", "Events", "New Aws Account"}));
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

} // namespace
} // namespace vorn

#include "AccountsRoadTests.moc"
