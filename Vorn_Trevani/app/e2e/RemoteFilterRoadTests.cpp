// A text filter on a PostgreSQL table, typed faster than the application
// answers (under xvfb-run with QT_QPA_PLATFORM=xcb, the real server the
// connector tests start): the stored account's table opens through File ›
// New Source, Ctrl+Shift+F shows the filter buttons, the city column's
// panel goes to "Text", and "Моск", Return and Return reach the field all
// at once, ahead of its list. The rows are those of Москва, as when the
// list had shown first; the same keys typed one by one give the same rows.

#include "AccountsTestSupport.h"
#include "RemoteServersEnvironment.h"
#include "RoadScreenshots.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

constexpr int uiTimeoutMs = 60000;
constexpr int computeTimeoutMs = 180000;
constexpr int rows = 40000;
// city: Москва, Zürich-Ost, Berlin, Paris in turn (id 0 … rows - 1).
constexpr int moscowRows = rows / 4;

class RemoteFilterRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE road_filter");
        RemoteServers::shared().postgres().execute(
            "CREATE SCHEMA shop; CREATE TABLE shop.visits AS SELECT i AS id, "
            "(ARRAY['Москва', 'Zürich-Ost', 'Berlin', 'Paris'])[1 + i % 4] AS city FROM generate_series(0, "
                + std::to_string(rows - 1) + ") AS i",
            "road_filter");
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
        storeWarehouseAccount();
        setApplicationIdentity(QStringLiteral("test"));
        application = std::make_unique<ComposedApplication>(*qApp);
        QObject::connect(&unexpectedAlerts, &QTimer::timeout, [] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); alert && alert->isVisible()) {
                ADD_FAILURE() << "unexpected alert: " << alert->text().toStdString();
                alert->reject();
            }
        });
        unexpectedAlerts.start(200);
    }

    void TearDown() override
    {
        unexpectedAlerts.stop();
        if (application)
            application->appController().closeAllDocuments();
        drainEvents();
        application.reset();
    }

    // The account the user connected in an earlier run: stored, its
    // password in the keyring, its tables listed.
    void storeWarehouseAccount()
    {
        AccountsServices::Options options;
        AccountsServices accounts(options);
        accounts.openStore();
        ExternalAccountsManager& manager = accounts.createManager();
        accounts.startTableMonitor();
        ASSERT_TRUE(processEventsUntil([&] { return accounts.isReady(); }, uiTimeoutMs));
        const QString id = manager.createAccount(AccountType::postgres);
        ASSERT_FALSE(id.isEmpty()) << manager.lastProblem().toStdString();
        manager.accounts().back()->setName(QStringLiteral("Warehouse"));
        PostgresAccount* postgres = manager.accounts().back()->postgresAccount();
        std::optional<QString> outcome;
        postgres->testConnection(QStringLiteral("127.0.0.1"), RemoteServers::shared().postgres().port(),
            QLatin1String(PostgresTestServer::user), QLatin1String(PostgresTestServer::password), QStringLiteral("prefer"),
            QString(), [&](const QString& problem) { outcome = problem; });
        ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, uiTimeoutMs));
        ASSERT_EQ(*outcome, QString());
        ASSERT_TRUE(processEventsUntil([&] { return accounts.monitor()->isIdle(); }, computeTimeoutMs));
        accounts.stop();
        drainEvents();
    }

    void screenshot(QWidget* widget, const char* stage)
    {
        if (!screenshotsWanted() || !widget)
            return;
        drainEvents();
        QTest::qWait(300);
        QRect area = window->frameGeometry();
        if (widget->window() != window)
            area = area.united(widget->window()->frameGeometry());
        saveScreenshot(*window, area, QStringLiteral("remote-filter-road"), stage);
    }

    template <class Dialog>
    Dialog* shown()
    {
        Dialog* dialog = nullptr;
        processEventsUntil([&] {
            dialog = visibleTopLevel<Dialog>();
            return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
        },
            uiTimeoutMs);
        return dialog;
    }

    QString resultsTitle() const
    {
        auto* bar = window ? visibleChild<PreviewResultsBar>(window) : nullptr;
        return bar ? bar->title()->text() : QString();
    }

    // The city column's filter panel, from the button in its title.
    FilterPanelMainView* openCityFilter()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        drainEvents();
        TableGridHeaderView* header = visibleChild<TableGrid>(window)->columnHeaderView();
        const double middle = header->height() / 2.0;
        int right = -1;
        for (int x = 0; x < header->width(); ++x)
            if (header->columnAt(QPointF(x, middle)) == 1)
                right = x;
        EXPECT_GE(right, 0) << "the city column is not in view";
        FilterPanelMainView* panel = nullptr;
        for (int attempt = 0; attempt < 3 && !panel; ++attempt) {
            click(header, QPoint(right - 6 - 5, int(middle)));
            processEventsUntil(
                [&] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (auto* found = top->isVisible() ? top->findChild<FilterPanelMainView*>() : nullptr;
                            found && found->isVisible() && found->currentFilterView())
                            panel = found;
                    return panel != nullptr;
                },
                uiTimeoutMs);
        }
        return panel;
    }

    // Keys queued for the field all at once, before the application runs
    // again: they reach the editor ahead of the list it opens.
    static void typeAheadOfTheList(QLineEdit* editor, const QString& text, int returns)
    {
        for (const QChar character : text) {
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(character)));
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character)));
        }
        for (int i = 0; i < returns; ++i) {
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        }
    }

    QTemporaryDir home;
    std::unique_ptr<ComposedApplication> application;
    QTimer unexpectedAlerts;
    QPointer<QMainWindow> window;
};

TEST_F(RemoteFilterRoad, TextTypedAheadOfTheValuesFiltersAsWhenTheyHadShown)
{
    application->launch({});
    WelcomeWindow* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));

    // --- File › New Source: the stored PostgreSQL account's table.
    press(welcome, Qt::Key_N, Qt::ControlModifier);
    SourceImportSheet* picker = shown<SourceImportSheet>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(processEventsUntil([&] { return picker->pickerView()->picker().selectedIndex().has_value(); }, uiTimeoutMs));
    click(picker->pickerView()->filterField());
    type(picker->pickerView()->filterField(), QStringLiteral("post"));
    ASSERT_TRUE(processEventsUntil([&] { return picker->pickerView()->nextButton()->isEnabled(); }, uiTimeoutMs));
    press(picker->pickerView()->filterField(), Qt::Key_Return);
    RemoteImportSheet* remote = shown<RemoteImportSheet>();
    ASSERT_TRUE(remote);
    ASSERT_TRUE(processEventsUntil([&] { return remote->chooserView() != nullptr; }, computeTimeoutMs));
    ImportTableSelectionView* chooser = remote->chooserView();
    const auto clickRow = [&](QListView* list, const QString& name) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == name) {
                click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
                return true;
            }
        return false;
    };
    ASSERT_TRUE(clickRow(chooser->databaseList()->listView(), QStringLiteral("road_filter")));
    ASSERT_TRUE(clickRow(chooser->schemaList()->listView(), QStringLiteral("shop")));
    ASSERT_TRUE(clickRow(chooser->tableList()->listView(), QStringLiteral("visits")));
    click(chooser->openButton());
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& documents = application->appController().documents();
            document = documents.empty() ? nullptr : documents.front();
            if (document)
                for (const auto& candidate : document->frames())
                    if (candidate->flowDataFrame()->source().as<PostgresFlowSource>() && candidate->state()->shape)
                        frame = candidate;
            return frame != nullptr;
        },
        computeTimeoutMs));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible() && main->findChild<Toolbar*>())
            window = main;
    ASSERT_TRUE(window);
    window->resize(1300, 800);
    ASSERT_EQ(frame->state()->shape->nRows, uint64_t(rows));
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->distributions->readers.count("city") > 0; }, computeTimeoutMs));

    // --- Ctrl+Shift+F, then the city column's panel in "Text".
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, uiTimeoutMs));
    visibleChild<TableGrid>(window)->setFocus();
    press(visibleChild<TableGrid>(window), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->showFilters; }, 5000)) << "Ctrl+Shift+F shows the filters";
    const QString moscow = QStringLiteral("Filter results: %1 rows").arg(QLocale().toString(moscowRows));
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "typed ahead of the list" : "typed one key at a time");
        FilterPanelMainView* panel = openCityFilter();
        ASSERT_TRUE(panel);
        panel->chooseMode(textMode);
        auto* text = dynamic_cast<StringFilterView*>(panel->currentFilterView());
        ASSERT_TRUE(text);
        QLineEdit* editor = text->equalField()->editor();
        click(editor);
        if (fast) {
            typeAheadOfTheList(editor, QStringLiteral("Моск"), 2);
        } else {
            // Through the panel's window, as the window system hands keys
            // over: the list, once it shows, takes Return.
            for (const QChar character : QStringLiteral("Моск")) {
                QTest::sendKeyEvent(QTest::Click, windowOf(editor), Qt::Key_unknown, QString(character), Qt::NoModifier);
                drainEvents();
            }
            EXPECT_EQ(text->matchCountLabel()->text(), QStringLiteral("1 matching value")) << "the value the list shows";
            screenshot(panel, "1-typed");
            press(editor, Qt::Key_Return);
            drainEvents();
            press(editor, Qt::Key_Return);
        }
        EXPECT_TRUE(processEventsUntil([&] { return resultsTitle() == moscow; }, computeTimeoutMs))
            << "the footer reads \"" << resultsTitle().toStdString() << "\"";
        EXPECT_EQ(text->equalField()->tokens(), QStringList{QStringLiteral("Москва")});
        screenshot(panel, fast ? "2-typed-ahead" : "3-typed-slowly");
        click(panel->clearButton());
        EXPECT_TRUE(processEventsUntil([&] { return frame->filters().empty() && resultsTitle().isEmpty(); }, computeTimeoutMs));
        panel->window()->close();
        drainEvents();
    }
}

} // namespace
} // namespace vorn
