#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/ReadingOrderFocus.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

// A pane holding one button, named for where it stands.
QWidget* paneWithButton(const QString& name)
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    auto* button = new QPushButton(name, pane);
    button->setObjectName(name);
    layout->addWidget(button);
    return pane;
}

// The named stops, as the test prints them.
std::string namesOf(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        if (!widget->objectName().isEmpty())
            names << widget->objectName();
    return names.join(QStringLiteral(", ")).toStdString();
}

// A split's divider bar is laid over the splitter, above its handle: read
// where it stands, between the two panes, not after both of them (Tab went
// from the graph past the change history's conflict bar into the panel).
TEST(ReadingOrderFocus, ABarLaidOverASplitIsReadBetweenItsPanes)
{
    struct Case {
        const char* name;
        CollapsableSide side;
        std::string expected;
    };
    const Case cases[] = {
        {"a bottom pane", CollapsableSide::bottom, "main, divider, collapsible"},
        {"a trailing pane", CollapsableSide::trailing, "main, divider, collapsible"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        CollapsibleSplitViewOptions options;
        options.side = each.side;
        options.dividerSize = 28;
        options.showDividerOnCollapse = true;
        auto* divider = new QWidget;
        auto* dividerLayout = new QHBoxLayout(divider);
        dividerLayout->setContentsMargins(0, 0, 0, 0);
        auto* button = new QPushButton(QStringLiteral("divider"), divider);
        button->setObjectName(QStringLiteral("divider"));
        dividerLayout->addWidget(button);
        layout->addWidget(new CollapsibleSplitView(std::move(options), paneWithButton(QStringLiteral("main")),
            paneWithButton(QStringLiteral("collapsible")), divider));
        window.resize(600, 500);
        window.show();
        test::drainEvents();
        ASSERT_TRUE(button->isVisible());

        EXPECT_EQ(namesOf(tabStopsInReadingOrder(window)), each.expected);
        // Tab and Shift+Tab follow it.
        window.findChild<QPushButton*>(QStringLiteral("main"))->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(focusNextInReadingOrder(window, true));
        EXPECT_EQ(QApplication::focusWidget(), button);
        ASSERT_TRUE(focusNextInReadingOrder(window, true));
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "collapsible");
        ASSERT_TRUE(focusNextInReadingOrder(window, false));
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// Side-by-side parts read left to right, parts above each other top to
// bottom, and a button floating over a view (made as the view's sibling) is
// read where it stands among the view's own controls.
TEST(ReadingOrderFocus, PartsReadAsAPersonReadsThem)
{
    QWidget window;
    window.resize(400, 300);
    const auto button = [&](const QString& name, QWidget* parent, QRect where) {
        auto* made = new QPushButton(name, parent);
        made->setObjectName(name);
        made->setGeometry(where);
        return made;
    };
    // Made in an order unlike the screen's.
    button(QStringLiteral("below"), &window, QRect(10, 250, 80, 30));
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 400, 200);
    button(QStringLiteral("right"), view, QRect(300, 10, 80, 30));
    button(QStringLiteral("left"), view, QRect(10, 10, 80, 30));
    // A sibling of the view laid over the middle of its top row, made after it.
    button(QStringLiteral("floating"), &window, QRect(150, 10, 80, 30));
    window.show();
    test::drainEvents();
    EXPECT_EQ(namesOf(tabStopsInReadingOrder(window)), "left, floating, right, below");
}

} // namespace
} // namespace vorn
