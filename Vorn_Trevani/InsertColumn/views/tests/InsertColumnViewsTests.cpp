// Writing a new column as a person does, on a computed frame: the
// expression typed into the editor is previewed, the footer's name and
// "Insert" follow it, Shift+Return or Return commits one step, Escape ends
// the edit without one, and a broken expression shows its reason.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"

#include "VornEditor/Views/PillTextView.h"

#include <VornCore/Transforms/CustomColumnTransform.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

class InsertColumnViews : public ::testing::Test {
protected:
    InsertColumnViews()
    {
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(20)), "sales");
        settled = settleFrame(fixture, *frame);
        beginCustomColumn(*frame, 1);
        footer = new InsertColumnFooter(*frame, &pane);
        editor = new InsertColumnEditor(*frame, *footer, &pane);
        auto* layout = new QVBoxLayout(&pane);
        layout->addWidget(editor);
        layout->addWidget(footer);
        pane.resize(600, 200);
        pane.show();
    }

    // Nothing the test started is still running when the application goes.
    ~InsertColumnViews() override
    {
        (void)waitForComputation(*frame);
        QThreadPool::globalInstance()->waitForDone(30000);
        drainEvents();
    }

    editor::PillTextView& textView() { return *editor->firstPillTextView(); }
    const CustomColumnTransform* addedStep() const
    {
        const auto& steps = frame->flowDataFrame()->transforms();
        return steps.size() == 1 ? steps[0].as<CustomColumnTransform>() : nullptr;
    }
    // The preview of the expression typed has arrived.
    bool previewed()
    {
        return processEventsUntil([&] { return !frame->state()->customColumnResults.empty() || frame->state()->customColumnError; }, 30000);
    }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    bool settled = false;
    QWidget pane;
    InsertColumnFooter* footer = nullptr;
    InsertColumnEditor* editor = nullptr;
};

TEST_F(InsertColumnViews, AnExpressionAndANameEnableInsertAndShiftReturnAddsTheColumn)
{
    ASSERT_TRUE(settled);
    EXPECT_EQ(footer->textField()->text(), "New Column") << "the name a new edit starts with";
    EXPECT_FALSE(footer->applyButton()->isEnabled()) << "no expression yet";

    QTest::keyClicks(&textView(), "id * 2");
    EXPECT_EQ(frame->customColumnExpression(), "id * 2");
    EXPECT_TRUE(footer->applyButton()->isEnabled());
    ASSERT_TRUE(previewed());
    EXPECT_FALSE(footer->warningImage()->isVisible());

    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ShiftModifier);
    const CustomColumnTransform* step = addedStep();
    ASSERT_TRUE(step) << "Shift+Return commits one step";
    EXPECT_EQ(step->expression, "id * 2");
    EXPECT_EQ(step->name, "New Column");
    EXPECT_FALSE(frame->state()->customColumnIndex) << "the edit is over";
}

TEST_F(InsertColumnViews, TheNameFieldNamesTheColumnAndReturnCommits)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "amount + 1");
    footer->textField()->selectAll();
    QTest::keyClicks(footer->textField(), "next amount");
    EXPECT_EQ(frame->state()->customColumnName, "next amount");
    ASSERT_TRUE(previewed());

    QTest::keyClick(footer->textField(), Qt::Key_Return);
    const CustomColumnTransform* step = addedStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->name, "next amount");
    EXPECT_EQ(step->expression, "amount + 1");
}

TEST_F(InsertColumnViews, ABlankNameKeepsInsertOff)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id");
    footer->textField()->selectAll();
    QTest::keyClicks(footer->textField(), "   ");
    EXPECT_FALSE(footer->applyButton()->isEnabled());
    QTest::keyClick(footer->textField(), Qt::Key_Return);
    EXPECT_FALSE(addedStep()) << "a refused commit adds nothing";
    EXPECT_TRUE(frame->state()->customColumnIndex) << "and leaves the edit open";
}

TEST_F(InsertColumnViews, ABrokenExpressionShowsWhyAndCannotBeInserted)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "no_such_column * 2");
    ASSERT_TRUE(processEventsUntil([&] { return footer->warningImage()->isVisible(); }, 30000))
        << "the preview's failure shows the warning sign";
    EXPECT_FALSE(footer->warningImage()->toolTip().isEmpty()) << "its tool tip says why";
    EXPECT_FALSE(footer->applyButton()->isEnabled());
    QTest::keyClick(&textView(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(addedStep());
}

class EscapeEndsTheEdit : public InsertColumnViews, public ::testing::WithParamInterface<bool> { };

TEST_P(EscapeEndsTheEdit, FromTheEditorOrTheNameField)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id");
    QWidget* target = GetParam() ? static_cast<QWidget*>(&textView()) : footer->textField();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(frame->state()->customColumnIndex);
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

INSTANTIATE_TEST_SUITE_P(Where, EscapeEndsTheEdit, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& where) { return where.param ? "Editor" : "NameField"; });

TEST_F(InsertColumnViews, ANewEditStartsFromAnEmptyExpression)
{
    ASSERT_TRUE(settled);
    QTest::keyClicks(&textView(), "id * 3");
    footer->cancel();
    beginCustomColumn(*frame, 0);
    EXPECT_TRUE(processEventsUntil([&] { return textView().toPlainText().isEmpty(); }));
    EXPECT_EQ(footer->textField()->text(), "New Column");
}

} // namespace
} // namespace vorn
