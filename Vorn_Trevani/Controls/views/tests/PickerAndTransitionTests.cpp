/*
 * Drives three widgets through their public interface and checks what a user or owner would
 * observe. The picker is a plain local, while the animator and the searchable table sit in
 * fixtures that show a real window first, since flights need a place on the screen and focus needs
 * an active window. The animator's signals are copied into vectors that the tests count, and timed
 * flights are awaited by running the event loop until a completion flag or count changes. The
 * picker's clicks are counted by a signal spy, with no waiting.
 */
#include "VornTrevani/ControlsViews/CustomPicker.h"
#include "VornTrevani/ControlsViews/SearchableTableView.h"
#include "VornTrevani/ControlsViews/ViewTransitionAnimator.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QAbstractItemModelTester>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The keys 0, 1 and 2 equal the positions, so the tests can use one number both for a button's
// index and for the key it reports. The fourth field is expected back as tooltip and accessible
// name alike, the fifth as object name.
QList<CustomPickerItem> sections()
{
    return {{0, QStringLiteral("folder.fill"), QStringLiteral("folder"), QStringLiteral("Document navigator"), QStringLiteral("PickerNavigator")},
        {1, QStringLiteral("info.circle.fill"), QStringLiteral("info.circle"), QStringLiteral("Frame composition"), QStringLiteral("PickerFrame")},
        {2, QStringLiteral("gearshape.fill"), QStringLiteral("gearshape"), QStringLiteral("Settings"), QStringLiteral("PickerSettings")}};
}

TEST(CustomPicker, ShowsTheSelectedItemOnAndReportsEveryClick)
{
    CustomPicker picker(10);
    picker.setItems(sections());
    picker.setSelection(1);
    EXPECT_FALSE(picker.isShownSelected(0));
    EXPECT_TRUE(picker.isShownSelected(1));
    EXPECT_FALSE(picker.isShownSelected(2));
    EXPECT_EQ(picker.button(1)->toolTip(), QStringLiteral("Frame composition"));
    EXPECT_EQ(picker.button(1)->accessibleName(), QStringLiteral("Frame composition"));
    EXPECT_EQ(picker.button(1)->objectName(), QStringLiteral("PickerFrame"));
    EXPECT_EQ(picker.button(2)->size(), QSize(20, 20));
    // The "on" symbol in the selection colour differs from the "off" one.
    EXPECT_NE(picker.button(1)->icon().pixmap(10, 10).toImage(), picker.button(0)->icon().pixmap(10, 10).toImage());

    QSignalSpy chosen(&picker, &CustomPicker::chosen);
    picker.button(1)->click();
    picker.button(2)->click();
    // Fatal on a mismatch, because the next lines read entries 0 and 1 of the spy.
    ASSERT_EQ(chosen.count(), 2) << "the selected item reports its key again";
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 2);
    EXPECT_TRUE(picker.isShownSelected(1)) << "the owner decides the selection";

    // Key 7 belongs to no item: the former selection is dropped rather than kept, so item 1 goes
    // off too.
    picker.setSelection(7);
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(picker.isShownSelected(index)) << "a key of no item";
    picker.setItems({});
    EXPECT_FALSE(picker.button(0));
}

// The window owns both the label and the target as child widgets. It is declared before the
// animator and so outlives it. The signal handlers append to the vectors, which therefore hold the
// counts of a whole test, not of one flight.
class ViewTransition : public ::testing::Test {
protected:
    ViewTransition()
    {
        window.resize(400, 300);
        source = new QLabel(QStringLiteral("Flying"), &window);
        source->setGeometry(20, 20, 80, 40);
        source->setAutoFillBackground(true);
        target = new QWidget(&window);
        target->setGeometry(200, 150, 160, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(&animator, &ViewTransitionAnimator::didCaptureSnapshot, [this](const QPixmap& p) { snapshots.push_back(p); });
        QObject::connect(&animator, &ViewTransitionAnimator::didFinish, [this](const QRect& r) { finished.push_back(r); });
    }

    QWidget window;
    QLabel* source = nullptr;
    QWidget* target = nullptr;
    ViewTransitionAnimator animator;
    std::vector<QPixmap> snapshots;
    std::vector<QRect> finished;
};

TEST_F(ViewTransition, FliesTheSnapshotInAnOverlayOverBothPlacesAndGivesTheSourceItsOpacityBack)
{
    // The label takes ownership of the effect. An opacity of 0.7 tells restoring the former value
    // apart from simply resetting it to 1.
    auto* faded = new QGraphicsOpacityEffect(source);
    faded->setOpacity(0.7);
    source->setGraphicsEffect(faded);
    bool completed = false;
    animator.animateTransition(source, target, 120, QEasingCurve::InOutQuad, true, [&] { completed = true; });

    ASSERT_EQ(snapshots.size(), 1u);
    // A pixmap's size is in device pixels, the widget's in logical ones. At a ratio of 2 the 80 by
    // 40 label gives a 160 by 80 pixmap, which divides back to 80 by 40.
    EXPECT_EQ(snapshots[0].size() / snapshots[0].devicePixelRatio(), source->size());
    ASSERT_TRUE(animator.overlayWindow());
    // In window coordinates the two places span x 20 to 360 and y 20 to 230, a union of 340 by
    // 210. One point added on each side makes the overlay 342 by 212.
    const QRect both = ViewTransitionAnimator::screenRect(*source).united(ViewTransitionAnimator::screenRect(*target));
    EXPECT_EQ(animator.overlayWindow()->geometry(), both.adjusted(-1, -1, 1, 1)) << "2 points wider and higher";
    EXPECT_TRUE(animator.overlayWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(faded->opacity(), 0) << "hidden during the flight";

    ASSERT_TRUE(test::processEventsUntil([&] { return completed; }, 3000));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], ViewTransitionAnimator::screenRect(*target));
    EXPECT_FALSE(animator.overlayWindow());
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.7) << "its former opacity, not 1";
}

TEST_F(ViewTransition, WithoutHidingTheSourceStaysAndAViewInNoWindowEndsAtOnce)
{
    bool completed = false;
    animator.animateTransition(source, QRect(500, 500, 10, 10), 50, QEasingCurve::Linear, false, [&] { completed = true; });
    EXPECT_FALSE(source->graphicsEffect()) << "the source stays visible under the snapshot";
    ASSERT_TRUE(test::processEventsUntil([&] { return completed; }, 3000));

    // The label has no parent and is never shown. It serves first as source, then as target, and
    // both calls ask for hiding, so the later check on the source's effect proves that an
    // abandoned flight hides nothing.
    QLabel loose(QStringLiteral("In no window"));
    int immediate = 0;
    animator.animateTransition(&loose, QRect(0, 0, 10, 10), 50, QEasingCurve::Linear, true, [&] { ++immediate; });
    animator.animateTransition(source, &loose, 50, QEasingCurve::Linear, true, [&] { ++immediate; });
    EXPECT_EQ(immediate, 2) << "the completion runs at once";
    EXPECT_EQ(snapshots.size(), 1u) << "and nobody hears of a flight";
    EXPECT_FALSE(animator.overlayWindow());
    EXPECT_FALSE(source->graphicsEffect());

    QWidget empty(&window);
    empty.setGeometry(0, 0, 0, 0);
    empty.show();
    // No completion is passed here, so the end is seen through the finished list instead: one
    // entry from the first flight, and this one makes two.
    animator.animateTransition(&empty, QRect(0, 0, 10, 10), 10, QEasingCurve::Linear, false);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_FALSE(snapshots[1].isNull()) << "nothing to draw flies as an empty picture of its size";
    EXPECT_TRUE(test::processEventsUntil([&] { return finished.size() == 2; }, 3000));
}

// The model tester watches the view's model through every change the tests make and aborts on a
// broken model rule. Declared after the view, it is destroyed before the model it watches.
class SearchableTable : public ::testing::Test {
protected:
    SearchableTable()
    {
        view.resize(300, 300);
        view.setItems({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")});
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    int selectedRow() const
    {
        const QModelIndexList rows = view.tableView()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    SearchableTableView view;
    QAbstractItemModelTester tester{view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SearchableTable, NarrowsToTheItemsContainingTheTextAndSelectsTheFirst)
{
    EXPECT_EQ(selectedRow(), 0);
    // A capital A keeps all three items, "beta" included, so matching ignores case and looks
    // anywhere in the text.
    QTest::keyClicks(view.searchField(), QStringLiteral("A"));
    EXPECT_EQ(view.filteredItems(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
    view.searchField()->setText(QStringLiteral("ta"));
    EXPECT_EQ(view.filteredItems(), QStringList{QStringLiteral("beta")});
    // Rows count within the filtered list: "beta" was row 1 of the full list and is row 0 here.
    EXPECT_EQ(selectedRow(), 0);
    view.searchField()->setText(QStringLiteral("zz"));
    EXPECT_TRUE(view.filteredItems().isEmpty());
    EXPECT_EQ(selectedRow(), -1);
    view.searchField()->clear();
    EXPECT_EQ(view.filteredItems().size(), 3);
    EXPECT_EQ(selectedRow(), 0);

    view.searchField()->setText(QStringLiteral("ta"));
    view.setItems({QStringLiteral("one"), QStringLiteral("two")});
    EXPECT_EQ(view.filteredItems(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}))
        << "new items show whole, whatever the field holds";
}

TEST_F(SearchableTable, TheSearchFieldKeepsTheKeyboard)
{
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the table itself.
    const QRect second = view.tableView()->visualRect(view.model()->index(1, 0));
    QTest::mouseClick(view.tableView()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(selectedRow(), 1) << "a click on a row selects it";
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_TRUE(view.searchField()->hasFocus()) << "a click in the margin";
    view.tableView()->setFocus();
    QTest::keyClick(view.searchField(), Qt::Key_Tab);
    // The table takes the focus first; otherwise the field could still hold it and the check below
    // would pass without the signal doing anything.
    view.tableView()->setFocus();
    emit view.searchField()->editingFinished();
    EXPECT_TRUE(view.searchField()->hasFocus()) << "an edit that ends gives the keyboard back";
}

} // namespace
} // namespace vorn
