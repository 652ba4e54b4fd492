// Pictures of the editor for a person to look at: a query with pills,
// colours, line numbers and badges, the completion panel with its detail,
// quick help and an open badge. Written to VORN_SCREENSHOTS (a folder) when
// it is set; otherwise the pictures are only checked to show something.

#include "EditorTestHost.h"

#include "VornEditor/Views/AutocompletePanel.h"
#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornEditor/Views/QuickHelpPopover.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

using test::EditorTestHost;
using test::drainEvents;

// Sets up three editor scenes, grabs each as an image and hands it to one helper, which fails on a
// null image and writes a PNG only when a folder is named. Scenes with floating panels are first
// painted together into one picture, since a grab of the window alone would not hold them. Each
// scene asserts that its panel or badge is open before taking the picture that needs it.
void keep(const QImage& image, const QString& name)
{
    EXPECT_FALSE(image.isNull());
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The window and the floating panels over it, as the screen shows them.
QImage composed(QWidget& window, const std::vector<QWidget*>& floating)
{
    // The 260 of extra white below the window leaves room for panels that hang past its lower
    // edge.
    QImage image(window.size() + QSize(0, 260), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, window.grab());
    for (QWidget* panel : floating) {
        // Null and hidden panels are skipped silently, so a caller that needs one in the picture
        // has to assert it first.
        if (panel && panel->isVisible())
            painter.drawPixmap(window.mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->grab());
    }
    return image;
}

const QString query = QStringLiteral(
    "-- Flights per carrier, late ones only\n"
    "SELECT carrier, count(*) AS flights, split(route, '-') AS legs\n"
    "FROM frame_reference('F1')\n"
    "WHERE delay > 15 AND origin = 'O''Hare'\n"
    "GROUP BY carrier\n");

TEST(Gallery, TheEditorWithPillsColoursAndBadges)
{
    EditorTestHost host(query);
    host.window->resize(760, 300);
    host.editor->setFrameNameLookup({{QStringLiteral("F1"), QStringLiteral("Flights")}});
    // Ranges are looked up in the raw text, because pills can make the displayed text differ from
    // it in length.
    const QString raw = host.raw();
    // delay and origin stand on the same line and split on another, so three diagnostics make two
    // badges, and index 1 below exists.
    host.editor->updateDiagnostics({
        {{raw.indexOf(QStringLiteral("delay")), 5}, DiagnosticSeverity::error, QStringLiteral("Referenced column \"delay\" not found"), std::nullopt},
        {{raw.indexOf(QStringLiteral("origin")), 6}, DiagnosticSeverity::warning, QStringLiteral("Compared with a text"), std::nullopt},
        {{raw.indexOf(QStringLiteral("split")), 5}, DiagnosticSeverity::info, QStringLiteral("split returns a list"), std::nullopt},
    });
    drainEvents();
    keep(host.window->grab().toImage(), QStringLiteral("editor-pills-badges"));

    host.view().lineDiagnosticViews()[1]->toggleExpandedDiagnostics();
    QTest::qWait(250); // the panel fades in
    ASSERT_TRUE(host.view().lineDiagnosticViews()[1]->isExpanded());
    keep(host.window->grab().toImage(), QStringLiteral("editor-badge-open"));
}

TEST(Gallery, TheCompletionPanelWithItsDetail)
{
    EditorTestHost host(QStringLiteral("SELECT  FROM x"));
    host.window->resize(640, 360);
    host.editor->setColumnCompletions({{QStringLiteral("carrier"), QStringLiteral("Flights"), QStringLiteral("VARCHAR"),
                                           QStringLiteral("The airline")},
        {QStringLiteral("count_late"), QStringLiteral("Flights"), QStringLiteral("BIGINT"), std::nullopt}});
    // Position 7 lies between the two spaces after SELECT, so typing gives "SELECT c FROM x", and
    // c begins both offered columns.
    host.placeCaret(7);
    host.type(QStringLiteral("c"));
    drainEvents();
    ASSERT_TRUE(host.panelVisible());
    keep(composed(*host.window, {host.editor->autocompletePanel()}), QStringLiteral("editor-completion"));
}

TEST(Gallery, QuickHelpOfAFunction)
{
    EditorTestHost host(QStringLiteral("SELECT split(route, '-') FROM x"));
    host.window->resize(640, 420);
    // Character 8 is the p of split, which starts at 7, so the point falls inside the function's
    // name.
    const QPoint onSplit = host.view().rangeRects({8, 1}).front().center().toPoint();
    std::unique_ptr<QMenu> menu(host.view().contextMenu(onSplit, {}));
    // The action is triggered directly; running the menu with exec() would block the test until
    // someone closed it.
    menu->actions().front()->trigger();
    drainEvents();
    ASSERT_TRUE(host.view().quickHelpPopover());
    keep(composed(*host.window, {host.view().quickHelpPopover()}), QStringLiteral("editor-quick-help"));
}

} // namespace
} // namespace vorn::editor
