// The native pieces over the chart page, as a person uses them: the inline
// text field (typing, Return, Escape, leaving it, growing, turning), the
// layer that holds it letting other clicks through, the selection chrome's
// handles, and the range menu. No web engine: the chart view's core runs
// against a page that answers nothing.

#include "VornCharts/Views/ChartChromeViews.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

#include <QOpenGLContext>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>

namespace vorn::charts {
namespace {

// Runs an editor on a host laid over a real window. The three callbacks of an edit are recorded in
// dismissed, committed and frames, which add up over a whole test, across several edits.
struct EditorFixture : ::testing::Test {
    QWidget window;
    // A child of window and deleted with it, hence the plain pointer.
    TextEditingHost* host = nullptr;
    std::unique_ptr<InlineTextEditor> editor;
    int dismissed = 0;
    QStringList committed;
    std::vector<QRectF> frames;

    void SetUp() override
    {
        window.resize(600, 400);
        host = new TextEditingHost(&window);
        host->setGeometry(window.rect());
        editor = std::make_unique<InlineTextEditor>(host);
        window.show();
        // The tests type into the field and move the focus, which needs a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The editor goes first, while the host it was built on still exists.
    void TearDown() override { editor.reset(); }

    InlineTextEditorConfig config(const QString& text, QRectF frame = {100, 100, 80, 20})
    {
        InlineTextEditorConfig c;
        c.text = text;
        // The first family is one that should not be found, so the edits run on the fallback after
        // it.
        c.fontFamily = QStringLiteral("'Not Installed', sans-serif");
        c.fontSize = 16;
        c.textColor = Qt::darkBlue;
        c.frame = frame;
        return c;
    }
    void begin(const InlineTextEditorConfig& c)
    {
        // The order of the callbacks matters: a changed frame, then a dismissal, then a commit
        // with the new text.
        editor->begin(
            c, [this](QRectF frame) { frames.push_back(frame); }, [this] { ++dismissed; },
            [this](QString text) { committed.append(text); });
    }
};

TEST_F(EditorFixture, AnUnchangedTextIsADismissalAChangedOneACommit)
{
    begin(config(QStringLiteral("Title")));
    ASSERT_TRUE(editor->isActive());
    EXPECT_EQ(editor->textField()->toPlainText(), QStringLiteral("Title"));
    // Because all of it is selected, typing replaces it: the second edit below ends as "Sales",
    // not "TitleSales".
    EXPECT_TRUE(editor->textField()->textCursor().hasSelection()) << "the text starts selected";
    // Nothing was typed, so commit ends the edit through the dismissal callback and leaves
    // committed empty.
    editor->commit();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_FALSE(editor->isActive());

    begin(config(QStringLiteral("Title")));
    QTest::keyClicks(editor->textField(), QStringLiteral("Sales"));
    editor->commit();
    EXPECT_EQ(committed, QStringList {QStringLiteral("Sales")});
    EXPECT_EQ(dismissed, 1) << "a commit is not also a dismissal";

    // An idle editor calls nothing.
    editor->commit();
    // With no edit open, neither call reaches a callback: both counts stay at the 1 they had.
    editor->dismiss();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(committed.size(), 1);
}

TEST_F(EditorFixture, ReturnAddsALineEscapeAndLeavingEndKeepingTheText)
{
    begin(config(QStringLiteral("a")));
    // Drops the initial selection and goes to the end; otherwise Return would replace the "a" and
    // the result would lack it.
    QTest::keyClick(editor->textField(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor->textField(), Qt::Key_Return);
    QTest::keyClicks(editor->textField(), QStringLiteral("b"));
    EXPECT_TRUE(editor->isActive()) << "Return never ends the edit";
    QTest::keyClick(editor->textField(), Qt::Key_Escape);
    // Escape keeps the text here: "a\nb" differs from the "a" it started with, so it arrives as a
    // commit rather than as a dismissal.
    EXPECT_EQ(committed, QStringList {QStringLiteral("a\nb")});

    // Leaving the field ends it too.
    begin(config(QStringLiteral("x")));
    QTest::keyClicks(editor->textField(), QStringLiteral("y"));
    auto* elsewhere = new QTextEdit(&window);
    elsewhere->setGeometry(400, 300, 50, 30);
    elsewhere->show();
    elsewhere->setFocus(Qt::MouseFocusReason);
    // Waited for, so the check holds whether the loss of focus is handled at once or through the
    // event loop. The "y" replaced the selected "x", so the end is a commit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isActive(); }, 2000));
    EXPECT_EQ(committed.last(), QStringLiteral("y"));
}

TEST_F(EditorFixture, ANewEditDismissesTheOpenOneFirst)
{
    begin(config(QStringLiteral("first")));
    QTest::keyClicks(editor->textField(), QStringLiteral("changed"));
    // A QPointer turns null when its object is deleted, which lets the test see the old field go
    // without touching it.
    QPointer<QTextEdit> old = editor->textField();
    bool oldGoneBeforeDismissal = false;
    // The second edit gets callbacks that record nothing, so whatever the counters show comes from
    // the end of the first one.
    editor->begin(
        config(QStringLiteral("second")), {}, [] {}, [](QString) {});
    // The old session's dismissal ran (never its commit).
    EXPECT_EQ(dismissed, 1);
    // The first text had been changed to "changed", yet it is not handed over: opening another
    // edit throws the typed text away.
    EXPECT_TRUE(committed.isEmpty());
    // A widget released with deleteLater waits for its DeferredDelete event; sending those events
    // here carries the deletion out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    oldGoneBeforeDismissal = old.isNull();
    EXPECT_TRUE(oldGoneBeforeDismissal);
    EXPECT_EQ(editor->textField()->toPlainText(), QStringLiteral("second"));
}

TEST_F(EditorFixture, AFieldFittingItsWidthGrowsFromItsAlignedEdge)
{
    // The frame asks for a width of 80, but an empty text gets 20: in this sizing the width
    // follows the text and the given width is no minimum.
    InlineTextEditorConfig c = config(QString(), {300, 100, 80, 20});
    c.horizontalAlignment = Qt::AlignRight;
    begin(c);
    EXPECT_EQ(editor->fieldFrame().width(), 20) << "an empty text is 20 wide";
    // Measured on the empty field, before any growth, as the edge that has to stay. With right
    // alignment the added width must move the left edge.
    const double right = editor->fieldFrame().right();
    QTest::keyClicks(editor->textField(), QStringLiteral("A much longer title"));
    EXPECT_GT(editor->fieldFrame().width(), 100);
    EXPECT_DOUBLE_EQ(editor->fieldFrame().right(), right) << "right alignment keeps the right edge";
    EXPECT_EQ(QRectF(editor->textField()->geometry()), editor->fieldFrame());
    ASSERT_FALSE(frames.empty());
    // The last report has to match the current frame, so a listener that follows the reports ends
    // up where the field is.
    EXPECT_EQ(frames.back(), editor->fieldFrame()) << "every growth is reported";

    // The layer holding the field takes the mouse over the field only: a
    // click anywhere else reaches the chart below.
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(host->mask().contains(editor->textField()->geometry().center()));
    // The point (20, 20) is well away from the field, which starts at 100 from the top; outside
    // the mask the host does not receive the mouse.
    EXPECT_FALSE(host->mask().contains(QPoint(20, 20)));
    editor->commit();
    EXPECT_FALSE(host->isVisible()) << "between edits the layer is gone";
}

TEST_F(EditorFixture, AFixedWidthWrapsAndTheHeightGrows)
{
    // The requested height of 10 lies below the least height a field gets, so the first check sees
    // 20 or more.
    InlineTextEditorConfig c = config(QString(), {100, 100, 90, 10});
    c.widthSizing = InlineTextSizing::fixed;
    begin(c);
    EXPECT_GE(editor->fieldFrame().height(), 20) << "never below 20";
    // Taken from the still empty field, which is one line high, to compare with the wrapped text.
    const double oneLine = editor->fieldFrame().height();
    QTest::keyClicks(editor->textField(), QStringLiteral("words that wrap over several lines"));
    // In contrast to the sizing that follows the text, the width stays at exactly 90 and the added
    // text can only go into further lines.
    EXPECT_EQ(editor->fieldFrame().width(), 90);
    EXPECT_GT(editor->fieldFrame().height(), oneLine);
    EXPECT_EQ(editor->fieldFrame().top(), 100) << "it grows downwards";
}

TEST_F(EditorFixture, ARotatedFieldTurnsAndKeepsItsFrame)
{
    // The frame runs from (200, 150) to (320, 174), so its centre is (260, 162), the point the
    // mask has to contain below.
    InlineTextEditorConfig c = config(QStringLiteral("Turned"), {200, 150, 120, 24});
    c.rotation = 30;
    begin(c);
    ASSERT_TRUE(editor->textField());
    QGraphicsProxyWidget* proxy = editor->textField()->graphicsProxyWidget();
    ASSERT_TRUE(proxy) << "a turned field lives on a graphics view";
    EXPECT_DOUBLE_EQ(proxy->rotation(), 30);
    // Gives up the initial selection, so the typed words are added to "Turned" and the commit at
    // the end holds both.
    QTest::keyClick(editor->textField(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->textField(), QStringLiteral(" and typed into at length"));
    EXPECT_EQ(editor->fieldFrame(), QRectF(200, 150, 120, 24)) << "no growth";
    EXPECT_TRUE(frames.empty()) << "no frame reports";
    // Its turned outline is where the mouse is taken; its centre is the frame's.
    EXPECT_TRUE(host->mask().contains(QPoint(260, 162)));
    // Seen from the centre this corner point is (-58, -10). Turned back by 30 degrees it is about
    // (-55, 20), and 20 is more than half the height of 24, so it lies outside the turned field.
    EXPECT_FALSE(host->mask().contains(QPoint(202, 152))) << "the frame's corner lies outside the turned field";
    editor->commit();
    EXPECT_EQ(committed, QStringList {QStringLiteral("Turned and typed into at length")});
}

// On X11 a field is drawn as a texture where OpenGL can be had, on a box
// its text reads on (dark text on a dark base gets a light box); elsewhere,
// or with no OpenGL, it is a plain widget over the chart.
TEST_F(EditorFixture, AFieldIsATextureOnlyWithOpenGLAndItsBoxIsOneItsTextReadsOn)
{
    // The base colour is almost as dark as the text set below, so a box in the palette's own
    // colour would leave the text unreadable.
    QPalette dark = host->palette();
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    host->setPalette(dark);
    InlineTextEditorConfig c = config(QStringLiteral("Dark"));
    c.textColor = QColor(0x20, 0x20, 0x30);
    begin(c);
    auto* view = host->findChild<QGraphicsView*>(QStringLiteral("InlineTextRotation"));
    // Finds out whether an OpenGL context can be made here at all, which decides the branch that
    // applies.
    QOpenGLContext probe;
    // Without X11 or OpenGL the field must sit directly on the host with no graphics view, and the
    // test ends in this branch. The checks after it run only where both are present.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !probe.create()) {
        EXPECT_FALSE(view);
        auto* field = host->findChild<QTextEdit*>(QStringLiteral("InlineTextField"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->parentWidget(), host);
        return;
    }
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->viewport()->inherits("QOpenGLWidget"));
    // The palette's base of 0x10 has a lightness of about 0.06, so a value above 0.8 shows that
    // the box was not taken from the palette.
    EXPECT_GT(view->backgroundBrush().color().lightnessF(), 0.8) << "dark text on a dark box";
}

TEST_F(EditorFixture, TheFontIsTheFirstInstalledFamilyAtItsWeight)
{
    InlineTextEditorConfig c = config(QStringLiteral("x"));
    // The missing family is passed over and the generic name after it resolves to the system's
    // general font.
    c.fontFamily = QStringLiteral("'Not Installed', sans-serif");
    c.bold = true;
    c.italic = true;
    const QFont font = InlineTextEditor::resolveFont(c);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    // A CSS pixel is 1/96 inch and a point 1/72 inch, so 16 * 72 / 96 = 12.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12) << "16 CSS pixels are 12 points";
    // value(0) gives an empty name when no family is installed, and the check below it is then
    // left out.
    const QString installed = QFontDatabase::families().value(0);
    if (!installed.isEmpty()) {
        // The installed family stands second, in double quotes, after an unquoted one; the list
        // above used single quotes. Each form has to be read and the order kept.
        c.fontFamily = QStringLiteral("Nope, \"%1\", serif").arg(installed);
        EXPECT_EQ(InlineTextEditor::resolveFont(c).family(), installed);
    }
}

// ---- the selection chrome

struct ChromeFixture : ::testing::Test {
    // Declared before window, so it is destroyed after it: the overlay is a child of window and
    // holds on to this core.
    ChartViewCore core;
    QWidget window;
    ChartSelectionOverlayView* overlay = nullptr;
    // The frame of each resize report and whether it was the final one, in the order received.
    std::vector<std::pair<QRectF, bool>> resizes;

    void SetUp() override
    {
        // Neither the scripts nor the lines sent to the page go anywhere, and the completion is
        // not called, so nothing in these tests can depend on an answer.
        core.setJavaScriptEvaluator([](const QString&, ChartViewCore::EvaluationCompletion) { });
        core.setLineSink([](const QString&) { });
        window.resize(500, 400);
        overlay = new ChartSelectionOverlayView(core, &window);
        overlay->setGeometry(window.rect());
        QObject::connect(&core, &ChartViewCore::didResizeItem,
            [this](const QString&, const QRectF& frame, bool committed) { resizes.emplace_back(frame, committed); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Editing is switched on before the selection arrives, as the chrome belongs to editing.
        core.setEditing(true);
        chart::SelectionChangedEvent selected;
        selected.itemId = "box";
        selected.itemType = "rect";
        // The item spans 100 to 300 across and 100 to 200 down. Its right handle is therefore
        // centred at (300, 150), the point the drag test takes hold of.
        selected.bounds = {100, 100, 200, 100};
        selected.capabilities.movable = true;
        selected.capabilities.resizable = true;
        // Handles are offered on these two edges alone.
        selected.capabilities.resizeEdges = {chart::SelectionResizeEdge::right, chart::SelectionResizeEdge::bottom};
        core.dispatchEditingEvent(chart::EditingEvent {selected});
    }
};

TEST_F(ChromeFixture, OnlyTheHandlesTakeTheMouseAndADragResizes)
{
    ASSERT_TRUE(overlay->isVisible());
    // The inside of the item and the page around it are the page's.
    EXPECT_FALSE(overlay->mask().contains(QPoint(200, 150)));
    EXPECT_FALSE(overlay->mask().contains(QPoint(20, 20)));
    EXPECT_TRUE(overlay->mask().contains(QPoint(300, 150))) << "the right handle";

    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(300, 150));
    // Two pixels from the press is still a click, so no resize may be reported yet.
    QTest::mouseMove(overlay, QPoint(302, 150));
    EXPECT_TRUE(resizes.empty()) << "below the drag threshold nothing moves";
    // The way is measured from the press and not from where the threshold was passed: 320 - 300 =
    // 20, which makes the width 200 + 20 = 220.
    QTest::mouseMove(overlay, QPoint(320, 150));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(320, 150));
    ASSERT_FALSE(resizes.empty());
    // The first report is a preview, with committed false; the release then sends the one with
    // committed true.
    EXPECT_FALSE(resizes.front().second);
    EXPECT_EQ(resizes.back(), std::make_pair(QRectF(100, 100, 220, 100), true)) << "one final report with the new frame";
}

// The page reports fractional frames; an upright outline drawn there would
// be smeared over two pixels of half colour. It stands on whole pixels, on
// the overlay and in the chrome the page is sent to draw.
TEST_F(ChromeFixture, AnUprightFrameIsDrawnOnWholePixels)
{
    chart::SelectionChangedEvent selected;
    selected.itemId = "box";
    selected.itemType = "rect";
    // The right edge falls at 100.4 + 200 = 300.4 and is rounded to 300, so the outline fills
    // column 299 and leaves column 300 empty.
    selected.bounds = {100.4, 100.4, 200, 100};
    selected.capabilities.resizable = true;
    selected.capabilities.resizeEdges = {chart::SelectionResizeEdge::right, chart::SelectionResizeEdge::bottom};
    core.dispatchEditingEvent(chart::EditingEvent {selected});
    ASSERT_TRUE(overlay->isVisible());
    const QImage seen = overlay->grab().toImage();
    // The right side at 300.4 is drawn in the pixel column left of 300.
    EXPECT_EQ(seen.pixelColor(299, 130), QColor(102, 144, 207)) << "the outline in full colour, one pixel wide";
    EXPECT_EQ(seen.pixelColor(300, 130).alpha(), 0) << "nothing smeared into the next column";
    // The right handle: seven pixels centred on the outline's column, a
    // darker border at both ends.
    EXPECT_EQ(seen.pixelColor(299, 150), QColor(Qt::white));
    // Seven pixels centred on column 299 run from 296 to 302: these two are the borders, and 295
    // and 303 just outside must stay clear.
    EXPECT_EQ(seen.pixelColor(296, 150), seen.pixelColor(302, 150));
    EXPECT_LT(seen.pixelColor(296, 150).lightness(), 255);
    EXPECT_EQ(seen.pixelColor(295, 150).alpha(), 0);
    EXPECT_EQ(seen.pixelColor(303, 150).alpha(), 0);
    // From here the core describes the chrome for the page to draw. The same rounding must show in
    // that description: 100.4 becomes 100.0 and the sizes stay whole.
    core.setSelectionChromeOnPage(true);
    EXPECT_TRUE(core.pageChromeShape().startsWith(QStringLiteral(R"({"x":100.0,"y":100.0,"width":200.0,"height":100.0,)")))
        << core.pageChromeShape().toStdString();
}

TEST_F(ChromeFixture, OutsideEditingAndWhileTypingTheChromeStandsBack)
{
    chart::SelectionBoundsChangedEvent dragging;
    dragging.itemId = "box";
    // Ten to the right of the selected bounds, so the right handle would now be at (310, 150), the
    // point checked against the mask.
    dragging.bounds = {110, 100, 200, 100};
    dragging.dragging = true;
    core.dispatchEditingEvent(chart::EditingEvent {dragging});
    EXPECT_TRUE(core.overlay().isMuted()) << "the page drags the item";
    EXPECT_FALSE(overlay->mask().contains(QPoint(310, 150))) << "a muted chrome takes no mouse";
    // Leaving editing before the page is there leaves the chrome as it is;
    // with the page there, the chrome goes.
    core.setEditing(false);
    EXPECT_TRUE(overlay->isVisible());
    // Tells the core that the page has loaded, which makes the next change of editing take effect
    // on the chrome.
    core.navigationFinished(true, {});
    // Editing was already switched off above, so it is switched on again to make the following
    // call a real change.
    core.setEditing(true);
    core.setEditing(false);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(ChromeFixture, ATextItemTurnsFromOutsideItsCornersWithARotationCursor)
{
    chart::SelectionChangedEvent text;
    text.itemId = "title";
    text.itemType = "text"; // rotatable unless the page says otherwise
    text.bounds = {100, 100, 120, 30};
    text.capabilities.movable = true;
    core.dispatchEditingEvent(chart::EditingEvent {text});
    ASSERT_TRUE(core.overlay().configuration()->rotatable);
    // The corner is at (220, 130); this point is 8 beyond it both ways, off the item but near
    // enough to turn it. The second point, (92, 92), mirrors it at the corner (100, 100).
    QTest::mouseMove(overlay, QPoint(228, 138)); // beyond the bottom-right corner
    // A cursor of a standard shape has a null pixmap, so a pixmap that is not null shows a drawn
    // one.
    const QPixmap turning = overlay->cursor().pixmap();
    ASSERT_FALSE(turning.isNull()) << "a drawn rotation cursor, not a cross";
    QTest::mouseMove(overlay, QPoint(92, 92)); // beyond the top-left corner
    const QPixmap other = overlay->cursor().pixmap();
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(turning.toImage(), other.toImage()) << "each corner's arrow bends around it";
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    turning.scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(QStringLiteral(VORN_SCREENSHOTS "/cursor-rotate-bottom-right.png"));

    // A drag from there turns the item; Shift snaps to 15 degrees.
    std::vector<std::pair<double, bool>> turns;
    QObject::connect(&core, &ChartViewCore::didRotateItem,
        [&](const QString&, double degrees, bool committed) { turns.emplace_back(degrees, committed); });
    // Around the item's centre (160, 115) the pointer goes from about 19 degrees to about 48, a
    // turn of some 30 degrees clockwise. The checks leave the exact angle open and ask for a
    // committed value between 0 and 360.
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(228, 138));
    QTest::mouseMove(overlay, QPoint(200, 160));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(200, 160));
    ASSERT_FALSE(turns.empty());
    EXPECT_TRUE(turns.back().second);
    EXPECT_GT(turns.back().first, 0);
    EXPECT_LT(turns.back().first, 360);
}

// ---- the range menu

TEST(RangeMenuView, OffersCopyCopyAsJsonCopyAsCsvAndClearRange)
{
    chart::RangeEvent range;
    range.interactionId = "brush";
    range.phase = chart::InteractionPhase::commit;
    // A whole number and a fraction; the 4.5 is easy to recognise in the copied text below.
    range.x0 = 2;
    range.x1 = 4.5;
    bool cleared = false;
    // Made without a parent, so the unique_ptr is its owner. The lambda is what Clear Range has to
    // call.
    std::unique_ptr<QMenu> menu(makeRangeMenu(chart::InteractionEvent {range}, {}, [&] { cleared = true; }, nullptr));
    EXPECT_EQ(menu->objectName(), QStringLiteral("ChartContextMenu"));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // The separator is an action too and takes up a place: Copy as CSV is at index 2, the
    // separator at 3 and Clear Range at 4, the indexes triggered below.
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Copy"), QStringLiteral("Copy as JSON"), QStringLiteral("Copy as CSV"),
                          QStringLiteral("-"), QStringLiteral("Clear Range")}));
    EXPECT_EQ(menu->actions().front()->shortcut(), QKeySequence(QKeySequence::Copy));
    // Triggering the action runs it without the menu being opened; the result is read back from
    // the clipboard.
    menu->actions().at(2)->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QLatin1String("4.5")));
    menu->actions().at(4)->trigger();
    EXPECT_TRUE(cleared);
}

} // namespace
} // namespace vorn::charts
