// The assistant panel through the whole application, on a virtual X display
// (xvfb-run, QT_QPA_PLATFORM=xcb): a CSV's project, Ctrl+Shift+K opens the
// floating panel with its prompt focused, typing fills it, Escape closes it,
// the toolbar's assistant button opens it again with the text kept, and
// View › Show Intelligence closes it when it shows. Light and dark pictures of the
// panel are saved to VORN_SCREENSHOTS: an opaque rounded backdrop around the
// cards where nothing composites.

#include "VornTrevani/TestSupport/TestSupport.h"

#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/SidebarViews/SidebarView.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

constexpr int uiTimeoutMs = 20000;

class AssistantPanelRoad : public test::RoadFixture {
protected:
    AssistantPanelRoad()
        : RoadFixture(QStringLiteral("assistant-panel-road"))
    {
    }
};

TEST_F(AssistantPanelRoad, OpenedByItsKeyTypedInClosedAndOpenedAgainFromTheToolbar)
{
    const QString csv = home.filePath(QStringLiteral("orders.csv"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n");
    }
    bool opened = false;
    application->appController().openDocument(csv, true,
        [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
    ASSERT_TRUE(processEventsUntil([&] { return opened; }, uiTimeoutMs));
    QPointer<QMainWindow> window;
    ASSERT_TRUE(processEventsUntil([&] { return (window = test::visibleTopLevel<QMainWindow>()) && window->findChild<SidebarView*>(); },
        uiTimeoutMs));
    window->resize(1300, 800);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));

    // --- Ctrl+Shift+K: the panel floats over the window, its prompt focused.
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    IntelligencePanel* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (panel = test::visibleTopLevel<IntelligencePanel>()); }, uiTimeoutMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, uiTimeoutMs));
    IntelligenceInputItemView* prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return prompt->promptTextView()->hasFocus(); }, uiTimeoutMs));
    test::type(prompt->promptTextView(), QStringLiteral("Which city orders most?"));
    ASSERT_TRUE(processEventsUntil([&] { return prompt->text() == QStringLiteral("Which city orders most?"); }, uiTimeoutMs));
    EXPECT_FALSE(panel->compositing()) << "xvfb composites nothing";
    // The backdrop hugs the cards: far smaller than the window's 540-wide frame.
    const QRegion shape = panel->mask();
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_LT(shape.boundingRect().height(), panel->height() / 2);
    screenshot(window, "1-typed-light", panel);

    // --- Escape closes it; the toolbar's assistant button opens it again.
    test::press(prompt->promptTextView(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    auto* button = window->findChild<QWidget*>(QStringLiteral("lightningFilterButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    test::click(button);
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible(); }, uiTimeoutMs));
    EXPECT_EQ(panel->panelView()->frontPromptCard()->text(), QStringLiteral("Which city orders most?"));

    // --- In the dark.
    const QPalette light = QApplication::palette();
    QPalette dark(QColor(60, 60, 60), QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    test::drainEvents();
    screenshot(window, "2-reopened-dark", panel);
    QApplication::setPalette(light);

    // --- View › Show Intelligence closes a panel that shows.
    QAction* show = window->menuBar()->findChild<QAction*>(QStringLiteral("ViewMenuShowIntelligenceMenuButton"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    show->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
}

} // namespace
} // namespace vorn
