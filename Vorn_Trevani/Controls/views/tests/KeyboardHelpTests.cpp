// What every window gives a person at the keyboard: Shift+F10 asks for the
// focused control's context menu unless the control takes the key, the
// focus frame is drawn from the first control on, a default button never
// looks like a focused one, a tool button or a list shows the focus Tab
// gives it, and the keyboard a menu bar holds is known.

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vorn;

namespace {

// A control that takes Shift+F10 itself.
class TakesShiftF10 final : public QLineEdit {
public:
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            ++taken;
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// A list that, as a file dialog's places list does, makes no row current
// when it takes the keyboard.
class PlacesList final : public QListView {
protected:
    void focusInEvent(QFocusEvent* event) override { QAbstractScrollArea::focusInEvent(event); }
};

class KeyboardHelp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        previousStyle = QApplication::style()->name();
        installKeyboardHelp(*qApp);
    }
    static void TearDownTestSuite()
    {
        // The other tests of this program draw with the style they had.
        QApplication::setStyle(QStyleFactory::create(previousStyle));
    }
    static inline QString previousStyle;
};

TEST_F(KeyboardHelp, ShiftF10OpensTheFocusedControlsContextMenuUnlessTheControlTakesIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* field = new TakesShiftF10;
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(list);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus frame is drawn from the start";

    QSignalSpy listMenus(list, &QWidget::customContextMenuRequested);
    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(listMenus.count(), 1) << "the list's context menu was asked for";
    const QPoint at = listMenus.front().front().toPoint();
    const QRect row = list->visualItemRect(list->item(2)).translated(list->viewport()->pos());
    EXPECT_TRUE(row.adjusted(-2, -2, 2, 2).contains(at)) << "at the current row";

    QSignalSpy fieldMenus(field, &QWidget::customContextMenuRequested);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(field->taken, 1) << "a control that takes the key keeps it";
    EXPECT_EQ(fieldMenus.count(), 0);
}

TEST_F(KeyboardHelp, ADefaultButtonDoesNotLookLikeAFocusedOne)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* confirm = new QPushButton(QStringLiteral("Group"));
    confirm->setDefault(true);
    layout->addWidget(cancel);
    layout->addWidget(confirm);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    cancel->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage focused = cancel->grab().toImage();
    const QImage byDefault = confirm->grab().toImage();
    const QPoint inside(6, focused.height() / 2);
    EXPECT_NE(focused.pixelColor(inside), byDefault.pixelColor(inside)) << "the default button is drawn in its own colour";
    const QColor highlight = confirm->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor fill = byDefault.pixelColor(inside);
    EXPECT_LT(std::abs(fill.hue() - highlight.hue()), 30) << "the selection colour";
    EXPECT_GT(fill.saturation(), highlight.saturation() / 2) << "filled with it, not tinted";
    EXPECT_LT(focused.pixelColor(inside).saturation(), highlight.saturation() / 2) << "a focused button keeps its own";
}

// How many pixels of two pictures of one size a person tells apart (a
// channel differs by more than a quarter of its range).
int clearlyDifferentPixels(const QImage& a, const QImage& b)
{
    int found = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor one = a.pixelColor(x, y);
            const QColor two = b.pixelColor(x, y);
            if (std::max({std::abs(one.red() - two.red()), std::abs(one.green() - two.green()), std::abs(one.blue() - two.blue())}) > 64)
                ++found;
        }
    return found;
}

TEST_F(KeyboardHelp, AFocusedDefaultButtonLooksFocused)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* confirm = new QPushButton(QStringLiteral("Group"));
    confirm->setDefault(true);
    layout->addWidget(cancel);
    layout->addWidget(confirm);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    cancel->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage unfocused = confirm->grab().toImage();
    QTest::keyClick(cancel, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), confirm);
    QCoreApplication::processEvents();
    const QImage focused = confirm->grab().toImage();
    // A ring around the label: at least the length of the button's sides.
    EXPECT_GE(clearlyDifferentPixels(focused, unfocused), confirm->width() + confirm->height())
        << "the focus shows on the filled button";
    const QPoint inside(6, focused.height() / 2);
    const QColor highlight = confirm->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_LT(std::abs(focused.pixelColor(inside).hue() - highlight.hue()), 30) << "still the default button's fill";
}

// How many pixels of `now` are of about `colour` (each channel within 48)
// where `before`'s were not.
int pixelsTurnedTo(const QColor& colour, const QImage& now, const QImage& before)
{
    const auto near = [&colour](const QColor& pixel) {
        return std::max({std::abs(pixel.red() - colour.red()), std::abs(pixel.green() - colour.green()),
                   std::abs(pixel.blue() - colour.blue())})
            <= 48;
    };
    int found = 0;
    for (int y = 0; y < std::min(now.height(), before.height()); ++y)
        for (int x = 0; x < std::min(now.width(), before.width()); ++x)
            if (near(now.pixelColor(x, y)) && !near(before.pixelColor(x, y)))
                ++found;
    return found;
}

// The controls a file dialog is made of, which the base style leaves
// without a visible focus: its flat tool buttons (a view-mode button, off
// and on) and its places list, framed, before any place is current.
TEST_F(KeyboardHelp, AFocusedToolButtonOrListShowsItsFocusAndAnUnfocusedOneIsUnchanged)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const auto toolButton = [](bool checked) {
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(checked);
        button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogListView));
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    const std::vector<Case> cases{
        {"a flat tool button", [&] { return toolButton(false); }},
        {"a flat tool button that is on", [&] { return toolButton(true); }},
        {"a framed list with no current row",
            [] {
                auto* list = new PlacesList;
                list->setModel(new QStringListModel({QStringLiteral("Computer"), QStringLiteral("Home")}, list));
                list->setFixedSize(120, 160);
                return list;
            }},
    };
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QApplication::style()->name()));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* before = new QLineEdit;
        QWidget* control = each.make();
        layout->addWidget(before);
        layout->addWidget(control);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage unfocused = control->grab().toImage();

        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
        QCoreApplication::processEvents();
        // A ring around it in the selection colour, as a focused field
        // shows: at least the length of its sides.
        const QColor ring = control->palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_GE(pixelsTurnedTo(ring, control->grab().toImage(), unfocused), control->width() + control->height())
            << "the focus shows";

        QTest::keyClick(control, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), before);
        control->setStyle(base.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(clearlyDifferentPixels(control->grab().toImage(), unfocused), 0) << "without the keyboard it looks as the base style draws it";
        control->setStyle(nullptr);
    }
}

TEST_F(KeyboardHelp, TheKeyboardAMenuBarHoldsIsTheWidgetItTookItFrom)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("File"));
    auto* field = new QLineEdit;
    layout->setMenuBar(bar);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    EXPECT_EQ(keyboardHolder(&window), field);
    bar->setFocus(Qt::MenuBarFocusReason); // as Alt gives the bar the keyboard
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(keyboardHolder(&window), field) << "the menus act where the keyboard was";
    QWidget other;
    EXPECT_EQ(keyboardHolder(&other), nullptr) << "another window's keyboard";
}

} // namespace

// A control whose children cover it shows its focus above them, over the
// area it names, for as long as it has the keyboard.
TEST_F(KeyboardHelp, AFocusRingOverlayShowsAboveTheChildrenWhileTheOwnerHasTheKeyboard)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* owner = new QWidget;
    owner->setFocusPolicy(Qt::StrongFocus);
    owner->setMinimumSize(200, 120);
    layout->addWidget(before);
    layout->addWidget(owner);
    const auto area = [owner] { return owner->rect().adjusted(10, 10, -10, -10); };
    auto* ring = new FocusRingOverlay(owner, area);
    // A cover made after the ring, as a page loaded later is.
    auto* cover = new QWidget(owner);
    cover->setAutoFillBackground(true);
    cover->setGeometry(owner->rect());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ring->isVisible());
    const QImage unfocused = window.grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), owner);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), area());
    const QImage focused = window.grab().toImage();
    EXPECT_GE(clearlyDifferentPixels(focused, unfocused), owner->width()) << "the ring is drawn over the cover";

    owner->resize(owner->width() + 40, owner->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(ring->geometry(), area()) << "it follows the owner's size";
    QTest::keyClick(owner, Qt::Key_Tab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), owner);
    EXPECT_FALSE(ring->isVisible());
}
