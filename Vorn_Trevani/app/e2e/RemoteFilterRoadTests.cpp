// A text filter on a PostgreSQL table, typed faster than the application
// answers (under xvfb-run with QT_QPA_PLATFORM=xcb, the real server the
// connector tests start): the stored account's table opens through File ›
// New Source, Ctrl+Shift+F shows the filter buttons, the city column's
// panel goes to "Text", and "Моск", Return and Return reach the field all
// at once, ahead of its list. The rows are those of Москва, as when the
// list had shown first; the same keys typed one by one give the same rows.

#include "AccountsTestSupport.h"
#include "RemoteServersEnvironment.h"
#include "RoadFixture.h"
#include "RoadScreenshots.h"
#include "WarehouseAccount.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using vorntest::RemoteServers;

[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

constexpr int uiTimeoutMs = 60000;
constexpr int computeTimeoutMs = 180000;
constexpr int rows = 40000;
// city: Москва, Zürich-Ost, Berlin, Paris in turn (id 0 … rows - 1).
constexpr int moscowRows = rows / 4;

class RemoteFilterRoad : public RoadFixture {
protected:
    RemoteFilterRoad()
        : RoadFixture(QStringLiteral("remote-filter-road"))
    {
    }

    static void SetUpTestSuite()
    {
        RemoteServers::shared().postgres().execute("CREATE DATABASE road_filter");
        RemoteServers::shared().postgres().execute(
            "CREATE SCHEMA shop; CREATE TABLE shop.visits AS SELECT i AS id, "
            "(ARRAY['Москва', 'Zürich-Ost', 'Berlin', 'Paris'])[1 + i % 4] AS city FROM generate_series(0, "
                + std::to_string(rows - 1) + ") AS i",
            "road_filter");
    }

    // The account is stored before the application starts, as an earlier
    // run left it.
    void setUpBeforeApplication() override { ASSERT_NO_FATAL_FAILURE(storeWarehouseAccount(uiTimeoutMs, computeTimeoutMs)); }

    // The screen under the window and the panel it opened.
    void shot(QWidget* widget, const char* stage)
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
    RemoteImportSheet* remote = chooseWarehouseTable(welcome, QStringLiteral("road_filter"), QStringLiteral("shop"),
        QStringLiteral("visits"), uiTimeoutMs, computeTimeoutMs);
    ASSERT_TRUE(remote);
    click(remote->chooserView()->openButton());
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
            shot(panel, "1-typed");
            press(editor, Qt::Key_Return);
            drainEvents();
            press(editor, Qt::Key_Return);
        }
        EXPECT_TRUE(processEventsUntil([&] { return resultsTitle() == moscow; }, computeTimeoutMs))
            << "the footer reads \"" << resultsTitle().toStdString() << "\"";
        EXPECT_EQ(text->equalField()->tokens(), QStringList{QStringLiteral("Москва")});
        shot(panel, fast ? "2-typed-ahead" : "3-typed-slowly");
        click(panel->clearButton());
        EXPECT_TRUE(processEventsUntil([&] { return frame->filters().empty() && resultsTitle().isEmpty(); }, computeTimeoutMs));
        panel->window()->close();
        drainEvents();
    }
}

} // namespace
} // namespace vorn
