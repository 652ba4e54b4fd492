#pragma once
// The set-up of the roads that walk remote accounts through the whole
// application on a virtual X display (run under xvfb-run with
// QT_QPA_PLATFORM=xcb): the application composed exactly as main() composes
// it, in a home folder of the test's own, over a keyring of this program's
// own (AccountsTestSupport.h), the real PostgreSQL and ClickHouse servers
// (RemoteServersEnvironment.h) and the fake AWS and Google services, whose
// addresses reach the application through the environment as the build's
// variables do. The alerts a road expects are answered; any other fails it.
//
// The shared part is RoadFixture's. It also holds the steps a person takes in Settings › External Accounts to
// add and connect an account of each kind a road needs, so that every road
// reaching a remote service goes there through the interface. At each stage
// the screen under the window is saved to VORN_SCREENSHOTS as
// "<road>-<stage>.png".
//
// Main thread only; one fixture object per test.

#include "AccountsTestSupport.h"
#include "FakeBrowser.h"
#include "RemoteServersEnvironment.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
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

#include <memory>

namespace vorn::test {

// The display this program was started on, read at start-up, before the
// keyring's set-up hides it from the keyring: the programs the application
// starts (the S3 folder's tray agent) are shown there.
inline const QByteArray startedDisplay = qgetenv("DISPLAY");

inline constexpr int uiTimeoutMs = 60000;
inline constexpr int serviceTimeoutMs = 120000;

// The bucket the AWS fake holds Athena's results in.
inline constexpr const char* athenaResultsBucket = "aws-athena-query-results-eu";

// Clicks into the field, clears it and types `text`.
inline void typeInto(QLineEdit* field, const QString& text)
{
    click(field);
    press(field, Qt::Key_A, Qt::ControlModifier);
    press(field, Qt::Key_Backspace);
    type(field, text);
}

// What the AWS fake serves: one bucket, two workgroups and the table
// shop.orders with three rows.
inline nlohmann::ordered_json awsRoadConfiguration()
{
    nlohmann::ordered_json shop = nlohmann::ordered_json::object();
    shop["orders"] = {{"columns", nlohmann::ordered_json::array({{"id", "int"}, {"city", "string"}})},
        {"rows", nlohmann::ordered_json::array({{"1", "Lyon"}, {"2", "Oslo"}, {"3", "Graz"}})}};
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    config["buckets"] = nlohmann::ordered_json::array(
        {{{"name", athenaResultsBucket}, {"region", "eu-west-1"}, {"listed", true}}});
    config["workgroups"] = {"primary", "analysts"};
    config["catalogs"]["AwsDataCatalog"]["shop"] = shop;
    return config;
}

// What the Google fake serves: two projects, each with a bucket and a
// dataset of one table; sales-1.crm.customers holds four rows.
inline nlohmann::ordered_json googleRoadConfiguration()
{
    const auto field = [](const char* name, const char* type) {
        return nlohmann::ordered_json{{"name", name}, {"type", type}, {"mode", "NULLABLE"}};
    };
    nlohmann::ordered_json config = {
        {"organizations", nlohmann::ordered_json::array()},
        {"projects", {{{"projectId", "sales-1"}, {"name", "Sales"}, {"number", 11}}, {{"projectId", "ops-2"}, {"name", "Ops"}, {"number", 12}}}},
        {"buckets",
            {{"sales-1", {{{"name", "sales-out"}, {"location", "EU"}, {"locationType", "multi-region"}}}},
                {"ops-2", {{{"name", "ops-out"}, {"location", "US"}, {"locationType", "multi-region"}}}}}},
        {"datasets",
            {{"sales-1", {{{"id", "crm"}, {"location", "EU"}, {"tables", {"customers"}}}}},
                {"ops-2", {{{"id", "logs"}, {"location", "US"}, {"tables", {"events"}}}}}}},
    };
    config["data"]["sales-1.crm.customers"]["fields"] = nlohmann::ordered_json::array({field("id", "INTEGER"), field("name", "STRING")});
    config["data"]["sales-1.crm.customers"]["rows"] =
        nlohmann::ordered_json::array({{"1", "Ann"}, {"2", "Bo"}, {"3", "Cy"}, {"4", "Di"}});
    return config;
}

class AccountsRoadFixture : public RoadFixture {
protected:
    explicit AccountsRoadFixture(QString road)
        : RoadFixture(std::move(road))
    {
    }

    void setUpBeforeApplication() override
    {
        // A home of the test's own: the S3 folder's ~/s3 link goes there,
        // never into the home of the user running the tests.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("home")));
        setVariable("HOME", home.filePath(QStringLiteral("home")));
        if (!startedDisplay.isEmpty())
            setVariable("DISPLAY", QString::fromLocal8Bit(startedDisplay));
        aws = std::make_unique<vorntest::AwsFakeServer>(awsRoadConfiguration().dump());
        google = std::make_unique<vorntest::GoogleFakeServer>(googleRoadConfiguration().dump());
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
        setVariable("GOOGLE_OAUTH_CLIENT_ID", QLatin1String(vorntest::GoogleFakeServer::clientId));
        setVariable("GOOGLE_OAUTH_CLIENT_SECRET", QLatin1String(vorntest::GoogleFakeServer::clientSecret));
        // The user's AWS files, with the fake's keys in the default profile.
        const QString credentials = writeTestFile(home, QStringLiteral("aws-credentials"),
            QStringLiteral("[work]\naws_access_key_id = AKIDOTHER\naws_secret_access_key = other\n\n"
                           "[default]\naws_access_key_id = %1\naws_secret_access_key = %2\n")
                .arg(QLatin1String(vorntest::AwsFakeServer::accessKeyId), QLatin1String(vorntest::AwsFakeServer::secretKey))
                .toUtf8());
        setVariable("AWS_SHARED_CREDENTIALS_FILE", credentials);
        setVariable("AWS_CONFIG_FILE", home.filePath(QStringLiteral("aws-config")));

        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "openUrl");
    }

    void tearDownAfterApplication() override
    {
        // The S3 folder ends with the application, and its link with it.
        EXPECT_FALSE(s3folder::isMounted(s3folder::mountPoint())) << "the S3 folder outlived the application";
        EXPECT_FALSE(QFileInfo(s3folder::homeLink()).isSymLink()) << "~/s3 outlived the S3 folder";
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        google.reset();
        aws.reset();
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
        // "1 remote table", "2 remote tables".
        static const QRegularExpression counted(QStringLiteral("^Connected\\. ([1-9][0-9]*) remote tables?$"));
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

    // --- The steps. Each fails the test where the person would be stuck;
    // call them under ASSERT_NO_FATAL_FAILURE.

    // Launch: the welcome window; Ctrl+, opens Settings on its General pane.
    void launchAndOpenSettings()
    {
        application->launch({});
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
    }

    // Settings' toolbar button of `shown`.
    void showPane(SettingsWindow::Pane shown)
    {
        click(settings->toolBar()->widgetForAction(settings->toolBar()->actions().at(int(shown))));
        EXPECT_TRUE(processEventsUntil([&] { return settings->currentPane() == shown; }, uiTimeoutMs));
    }

    // PostgreSQL, on the External Accounts pane: a wrong password is refused
    // by the server (and never shown), the right one connects and is stored
    // in the keyring; Setup Guide opens this application's own page.
    void addPostgresAccount(const QString& name)
    {
        const uint16_t pgPort = vorntest::RemoteServers::shared().postgres().port();
        auto* sheet = addAccount<PostgresAccountSheet>(AccountType::postgres);
        ASSERT_TRUE(sheet);
        const QPointer<QDialog> shown(sheet);
        typeInto(sheet->nameField(), name);
        typeInto(sheet->hostField(), QStringLiteral("127.0.0.1"));
        typeInto(sheet->portField(), QString::number(pgPort));
        typeInto(sheet->userField(), QLatin1String(vorntest::PostgresTestServer::user));
        typeInto(sheet->passwordField(), QLatin1String(vorntest::wrongPassword()));
        click(sheet->connectButton());
        ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLabel()->isVisible(); }, serviceTimeoutMs));
        EXPECT_FALSE(sheet->errorLabel()->text().contains(QLatin1String(vorntest::wrongPassword())));
        screenshot(sheet, "5-postgres-refused");
        typeInto(sheet->passwordField(), QLatin1String(vorntest::PostgresTestServer::password));
        click(sheet->connectButton());
        ASSERT_TRUE(connectedWithTables(*sheet->header())) << sheet->errorLabel()->text().toStdString();
        EXPECT_FALSE(sheet->errorLabel()->isVisible());
        screenshot(sheet, "6-postgres-connected");
        click(sheet->setupGuideButton());
        ASSERT_EQ(browser.documents.size(), 1);
        EXPECT_EQ(browser.documents.first().fileName(), QStringLiteral("connecting-to-postgres.md"));
        press(sheet->nameField(), Qt::Key_Return);
        closeSheet(shown);
    }

    // AWS, from the default profile of the user's AWS files (the profile
    // import sheet): connected, its region found, Athena's results bucket set.
    void addAwsAccountFromDefaultProfile()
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
        EXPECT_EQ(sheet->athenaTable()->popUp(0, 2)->currentText(), QLatin1String(athenaResultsBucket));
        screenshot(sheet, "11-aws-connected");
        click(sheet->doneButton());
        closeSheet(shown);
    }

    // Google, signed in through the (fake) browser: both projects searchable,
    // the identity shown, the tables listed.
    void signInToGoogle()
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

    std::unique_ptr<vorntest::AwsFakeServer> aws;
    std::unique_ptr<vorntest::GoogleFakeServer> google;
    FakeBrowser browser;
    QPointer<WelcomeWindow> welcome;
    QPointer<SettingsWindow> settings;
};

} // namespace vorn::test
