// The sheet that names a chart for the canvas (offscreen), as a person meets
// it: a bold message over the line that says what to type, a 260 × 24 field
// holding the chart's name with the keys in it, and Return adding what was
// typed while Escape and Cancel add nothing.

#include "VornTrevani/ExplorationViews/AddChartToCanvasSheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Opens the sheet over a shown window of its own, so that each test, and each row of a table,
// starts from a fresh sheet holding the given name.
struct OpenSheet {
    QWidget window;
    AddChartToCanvasSheet* sheet = nullptr;

    explicit OpenSheet(const QString& name)
    {
        window.resize(800, 600);
        window.show();
        sheet = new AddChartToCanvasSheet(name, &window);
        // Returns at once, so the test goes on to drive the sheet while it is open.
        sheet->open();
        // Only an active window has a focus widget, which the focus check and the typed keys
        // depend on.
        sheet->activateWindow();
    }
};

} // namespace

TEST(AddChartToCanvasSheet, ShowsABoldMessageTheLineToTypeAndAFocusedFieldHoldingTheName)
{
    OpenSheet open(QStringLiteral("Prices"));
    AddChartToCanvasSheet& sheet = *open.sheet;
    // An assertion, as the focus check below means nothing in an inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);

    ASSERT_TRUE(sheet.messageLabel()->isVisible());
    EXPECT_EQ(sheet.messageLabel()->text(), QStringLiteral("Add Chart to Canvas"));
    EXPECT_TRUE(sheet.messageLabel()->font().bold());
    ASSERT_TRUE(sheet.informativeLabel()->isVisible());
    EXPECT_EQ(sheet.informativeLabel()->text(), QStringLiteral("Enter a name for the new chart:"));
    EXPECT_FALSE(sheet.informativeLabel()->font().bold());
    // Strictly less: the labels may not share even one line of pixels.
    EXPECT_LT(sheet.messageLabel()->geometry().bottom(), sheet.informativeLabel()->geometry().top())
        << "the message stands above the line to type";

    QLineEdit* field = sheet.nameField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->size(), QSize(260, 24));
    EXPECT_LT(sheet.informativeLabel()->geometry().bottom(), field->geometry().top());
    EXPECT_EQ(field->text(), QStringLiteral("Prices"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Chart name"));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The whole name is selected, not merely shown, so the first key typed removes it.
    EXPECT_EQ(field->selectedText(), QStringLiteral("Prices")) << "typing replaces the name";

    EXPECT_TRUE(sheet.addButton()->isVisible());
    EXPECT_TRUE(sheet.addButton()->isDefault());
    EXPECT_EQ(sheet.addButton()->text(), QStringLiteral("Add"));
    EXPECT_TRUE(sheet.cancelButton()->isVisible());
    EXPECT_EQ(sheet.cancelButton()->text(), QStringLiteral("Cancel"));
    // Nothing is cut: the sheet is at least as large as its layout asks.
    EXPECT_GE(sheet.width(), sheet.sizeHint().width());
    EXPECT_GE(sheet.height(), sheet.sizeHint().height());
}

TEST(AddChartToCanvasSheet, ReturnAddsWhatWasTypedAndEscapeOrCancelAddsNothing)
{
    enum class Ending { returnKey, escapeKey, cancelClick };
    const struct {
        const char* name;
        Ending ending;
        bool adds;
    } cases[] = {
        {"Return adds", Ending::returnKey, true},
        {"Escape cancels", Ending::escapeKey, false},
        {"Cancel cancels", Ending::cancelClick, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each ending closes its sheet, so every case opens another.
        OpenSheet open(QStringLiteral("Old"));
        AddChartToCanvasSheet& sheet = *open.sheet;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        // Set up before the keys are sent, or the signal would be missed.
        QSignalSpy chosen(&sheet, &AddChartToCanvasSheet::nameChosen);
        // The field starts with "Old" selected, so the typed text replaces it; otherwise the
        // expected name would contain "Old" too. The spaces at both ends show whether the sheet
        // passes the text on untouched.
        QTest::keyClicks(sheet.nameField(), QStringLiteral("  Prices by Region  "));
        switch (row.ending) {
        case Ending::returnKey: QTest::keyClick(sheet.nameField(), Qt::Key_Return); break;
        case Ending::escapeKey: QTest::keyClick(sheet.nameField(), Qt::Key_Escape); break;
        case Ending::cancelClick: QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton); break;
        }
        // All three endings close the sheet, whether or not a name is added. The sheet object has
        // to outlive its closing for this check.
        EXPECT_FALSE(sheet.isVisible());
        // An assertion, since front() on an empty list below would be undefined.
        ASSERT_EQ(chosen.count(), row.adds ? 1 : 0);
        if (row.adds) {
            EXPECT_EQ(chosen.front().front().toString(), QStringLiteral("  Prices by Region  "))
                << "the text as typed: the placement trims it";
        }
    }
}
