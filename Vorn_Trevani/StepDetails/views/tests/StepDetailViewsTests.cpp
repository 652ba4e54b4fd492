// The detail views as a person meets them: the group boxes and rows of a
// form, the rename step's field and the reason beside it, the custom
// column's editor with its spinner and completions; and a gallery of every
// detail view in a window, saved as pictures for a person to look at (on a
// virtual display: StepDetailsGallery.OnAVirtualDisplay).

#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/StepDetails/StepDetailViewModel.h"
#include "VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h"
#include "VornTrevani/StepDetailsViews/CustomColumnDetailView.h"
#include "VornTrevani/StepDetailsViews/DetailFormView.h"
#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/CSVSourceOption.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/SnowflakeFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/LowercaseTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::PipelineDocument;
using test::processEventsUntil;

// Picks the folder for the gallery's pictures and creates it, missing parents included. An empty
// result means that no pictures are wanted, and the gallery then runs its checks without saving.
QString screenshotFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("VORN_SCREENSHOTS");
#ifdef VORN_SCREENSHOTS
    // The environment variable wins over the folder built into the binary. A variable that is set
    // but empty counts as unset, because both give an empty string.
    const QString folder = fromEnvironment.isEmpty() ? QStringLiteral(VORN_SCREENSHOTS) : fromEnvironment;
#else
    const QString folder = fromEnvironment;
#endif
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Collects the titles of the group boxes at any depth under the view. isVisibleTo asks whether a
// box would show if the view did, so the helper also works on a view that was never put on the
// screen.
QStringList groupTitles(const QWidget& view)
{
    QStringList titles;
    for (const QGroupBox* box : view.findChildren<QGroupBox*>())
        if (box->isVisibleTo(&view))
            titles << box->title();
    return titles;
}

// Collects the non-empty label texts in the view. Labels marked as rich text are reduced to plain
// text, so that a test can compare words without knowing the markup around them.
QStringList labelTexts(const QWidget& view)
{
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->isVisibleTo(&view) && !label->text().isEmpty())
            texts << (label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
    return texts;
}

// A project with two CSV frames; the second reads the first through its
// steps (delete id, rename price to cost2, a custom column, …).
class DetailViews : public testing::Test {
protected:
    // Builds a fresh file, source and frame for each test, so a test may configure views without
    // affecting the next one.
    void SetUp() override
    {
        // The columns id, price and name, with two rows, are what the steps below refer to by
        // name.
        const QString path = fixture.writeFile(QStringLiteral("prices.csv"), "id,price,name\n1,2.5,a\n2,3.5,b\n");
        source = AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString()),
            AnySourceOption(CSVSourceOption(",", "\"", "\"", true, 0, "utf-8", "", false, false, false, "", 0, true, false))));
        // Tests address these steps by index: 0 deletes id, 1 renames price to cost2, 2 adds the
        // custom column. Step 2 reads cost2, which exists only once step 1 has run, so the order
        // matters.
        frame = FlowDataFrame::make(Uuid::random(), "prices", source,
            {AnyTransform(DeleteColumnsTransform({"id"})), AnyTransform(RenameColumnTransform("price", "cost2")),
                AnyTransform(CustomColumnTransform("\"cost2\" * 2 + LENGTH(\"name\")", "double", CastableType::Double(),
                    {"cost2", "name"}))});
    }

    // Declared first and so destroyed last, after the source and the frame that were built from
    // its file.
    PipelineDocument fixture{false};
    // A placeholder path that gives the member a value until SetUp assigns the real source; the
    // tests here do not read it.
    AnyFlowSource source{LocalFlowSource(FileUrl("/tmp/none.csv"))};
    FlowDataFramePtr frame;
};

TEST_F(DetailViews, AStepShowsItsSectionsAsGroupBoxesOverForms)
{
    // A frame with a single step, so the sort sits at index 0 in the configure call below.
    const auto sorted = FlowDataFrame::make(Uuid::random(), "s", source,
        {AnyTransform(SortTransform({{"price", SortOrder::reverse}}))});
    auto view = ChangeHistoryDetailView::make(TransformType::sort);
    // The empty state: the heading alone, no empty box under it.
    EXPECT_TRUE(groupTitles(*view).isEmpty());
    EXPECT_TRUE(labelTexts(*view).contains(QStringLiteral("Sort")));
    view->configure(sorted, 0, fixture.document.get());
    EXPECT_EQ(groupTitles(*view), QStringList{QStringLiteral("Sort")});
    // SortOrder::reverse has to read as a downward arrow with its word.
    EXPECT_TRUE(labelTexts(*view).contains(QStringLiteral("\u2193 Descending")));
    EXPECT_FALSE(view->supportsEditing());
    // Editing mode can be switched on even for a kind that does not support it; such a view then
    // has no replacement to offer.
    view->setEditing(true);
    EXPECT_TRUE(view->isEditing());
    EXPECT_FALSE(view->editedReplacement());
}

// A rule's long list of values stays on its one line, cut at its end with
// an ellipsis; the whole list shows when the pointer rests on it.
TEST_F(DetailViews, ALongListOfValuesIsCutAtItsEndWithAnEllipsis)
{
    // The list begins with NULL and goes on with 0, 1000 and so on up to 29000, 31 values in all.
    // That is far more than a 360-point view can show on one line.
    std::vector<OptionalDatabaseValue> values {std::nullopt};
    for (int64_t i = 0; i < 30; ++i)
        values.emplace_back(AnyDatabaseValue(i * 1000));
    const auto filtered = FlowDataFrame::make(Uuid::random(), "f", source,
        {AnyTransform(FilterTransform({{"price", ComparisonOperator::IS_IN, values}}))});
    auto view = ChangeHistoryDetailView::make(TransformType::filter);
    view->configure(filtered, 0, fixture.document.get());
    view->resize(360, 300);
    // The cut depends on the label's real width, so the view must be shown and its pending layout
    // events handled before the text is read.
    view->show();
    QApplication::processEvents();
    const QLabel* shown = nullptr;
    // The label is found by how its plain text begins, since the shown text carries markup for the
    // NULL token and its end has been cut.
    for (const QLabel* label : view->findChildren<QLabel*>())
        if (QTextDocumentFragment::fromHtml(label->text()).toPlainText().startsWith(QStringLiteral("NULL, 0, 1000")))
            shown = label;
    ASSERT_TRUE(shown);
    const QString plain = QTextDocumentFragment::fromHtml(shown->text()).toPlainText();
    EXPECT_TRUE(plain.endsWith(QStringLiteral("\u2026"))) << plain.toStdString();
    // The ellipsis alone would not prove a fit: the shortened text must also need no more width
    // than the label has.
    EXPECT_LE(shown->sizeHint().width(), shown->width()) << "nothing of it is clipped";
    EXPECT_LE(shown->geometry().right(), view->width()) << "the form keeps its width";
    // The tooltip has to reach the last value, 29 * 1000, which the cut text leaves out.
    EXPECT_TRUE(shown->toolTip().endsWith(QStringLiteral("29000")));
    EXPECT_TRUE(shown->text().contains(QStringLiteral("<i"))) << "the NULL token keeps its style";
    // Wide enough, the list shows whole.
    view->resize(3000, 300);
    QApplication::processEvents();
    QApplication::processEvents();
    // Makes sure that the label really grew with the view; otherwise the missing ellipsis checked
    // next would say little about the refitting.
    EXPECT_GT(shown->width(), 2000) << shown->width();
    EXPECT_FALSE(QTextDocumentFragment::fromHtml(shown->text()).toPlainText().endsWith(QStringLiteral("\u2026")));
    // With the whole list on show the tooltip has nothing to add, so the one set at the narrow
    // width must be cleared.
    EXPECT_TRUE(shown->toolTip().isEmpty());
}

// Walks through the kinds of step and of source, so a kind that a factory does not handle shows up
// here as a null view.
TEST_F(DetailViews, TheFactoriesMakeAViewForEveryKind)
{
    for (const TransformType kind : allTransformTypes) {
        const auto view = ChangeHistoryDetailView::make(kind);
        ASSERT_TRUE(view);
        // Comparing two truth values checks both directions: the rename kind must give the rename
        // view, and the other kinds must not. The next line does the same for the custom column.
        EXPECT_EQ(dynamic_cast<RenameColumnDetailView*>(view.get()) != nullptr, kind == TransformType::renameColumn);
        EXPECT_EQ(dynamic_cast<CustomColumnDetailView*>(view.get()) != nullptr, kind == TransformType::customColumn);
        // Renaming is the one kind that reports support for editing. The custom column's view
        // answers no here, although its editor does open in editing mode.
        EXPECT_EQ(view->supportsEditing(), kind == TransformType::renameColumn);
        EXPECT_FALSE(view->isEditing());
        // A view that has not been configured has no step to replace, so it must answer with
        // nothing.
        EXPECT_FALSE(view->editedReplacement());
    }
    for (const FlowSourceType kind : {FlowSourceType::local, FlowSourceType::athena, FlowSourceType::bigQuery,
             FlowSourceType::clickhouse, FlowSourceType::motherduck, FlowSourceType::snowflake, FlowSourceType::postgres,
             FlowSourceType::union_, FlowSourceType::join, FlowSourceType::userProvidedQuery}) {
        // The list above is written out by hand, so a new source kind is covered only once it is
        // added there.
        const auto view = ChangeHistoryDetailView::makeForSource(kind);
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->supportsEditing());
        // Source rows never become editable, even in editing mode.
        view->setEditing(true);
        for (const QLineEdit* field : view->findChildren<QLineEdit*>())
            EXPECT_TRUE(field->isReadOnly());
    }
}

TEST_F(DetailViews, TokensAreDrawnAsTheGridDrawsThem)
{
    // An absent value stands for NULL and is drawn as a token in italics, which tells it apart
    // from a cell holding the word NULL as text.
    const QString html = DetailFormView::html(cellValueText(std::nullopt));
    EXPECT_TRUE(html.contains(QStringLiteral("<i"))) << html.toStdString();
    // A value that looks like markup must come out escaped, so that the label shows its characters
    // instead of treating them as a tag.
    EXPECT_TRUE(DetailFormView::html(DetailText(QStringLiteral("<b>"))).contains(QStringLiteral("&lt;b&gt;")));
}

// Follows one rename from reading to editing, through a good name, a taken one and an empty one,
// and back out by cancelling. The steps share one view, so each part starts from the state that
// the part before it left.
TEST_F(DetailViews, TheRenameFieldIsEditedSavedAndRefusedBesideTheField)
{
    RenameColumnDetailView view;
    view.resize(600, 300);
    view.show();
    // Index 1 is the rename step, so the old name is price and the new one cost2.
    view.configure(frame, 1, fixture.document.get());
    EXPECT_EQ(view.originalNameLabel()->text(), QStringLiteral("price"));
    EXPECT_EQ(view.newNameField()->text(), QStringLiteral("cost2"));
    EXPECT_TRUE(view.newNameField()->isReadOnly());
    EXPECT_FALSE(view.newNameField()->hasFrame());
    EXPECT_TRUE(view.supportsEditing());
    // The wait ends when the form has content and no refusal is shown. The assertion stops the
    // test if that takes longer than 30 seconds.
    ASSERT_TRUE(processEventsUntil([&] { return !dynamic_cast<RenameColumnDetailView&>(view).model().form().empty()
        && view.refusalLabel()->text().isEmpty(); }, 30000));
    // Work on the pool may still have results to deliver, so the pool is emptied first and then
    // the events it queued are handled. Otherwise a late result could arrive in the middle of the
    // typing below.
    backgroundPool().waitForDone(30000);
    test::drainEvents();

    view.setEditing(true);
    EXPECT_FALSE(view.newNameField()->isReadOnly());
    // Selecting the old text makes the first typed key replace it; without this the keys would be
    // added to cost2.
    view.newNameField()->selectAll();
    QTest::keyClicks(view.newNameField(), QStringLiteral("  cost  "));
    auto replacement = view.editedReplacement();
    ASSERT_TRUE(replacement);
    // The typed spaces around the name are trimmed: "  cost  " is saved as "cost".
    EXPECT_EQ(replacement->transform()->as<RenameColumnTransform>()->newName, "cost");
    EXPECT_FALSE(view.refusalLabel()->isVisible());

    view.newNameField()->selectAll();
    // The step's input still has a column called name. NAME is refused as well, so the check for
    // taken names ignores case.
    QTest::keyClicks(view.newNameField(), QStringLiteral("NAME"));
    EXPECT_FALSE(view.editedReplacement());
    EXPECT_TRUE(view.refusalLabel()->isVisible());
    EXPECT_TRUE(view.refusalLabel()->text().contains(QStringLiteral("already taken"))) << view.refusalLabel()->text().toStdString();

    view.newNameField()->selectAll();
    // One Backspace over the selected text empties the field, and an empty name is refused with a
    // reason too.
    QTest::keyClick(view.newNameField(), Qt::Key_Backspace);
    EXPECT_FALSE(view.editedReplacement());
    EXPECT_TRUE(view.refusalLabel()->isVisible());

    // Cancel, as the change history does it: out of editing, configured again.
    view.setEditing(false);
    // Configuring the view with the same step again is what throws away the typed text and the
    // refusal.
    view.configure(frame, 1, fixture.document.get());
    EXPECT_EQ(view.newNameField()->text(), QStringLiteral("cost2"));
    EXPECT_TRUE(view.newNameField()->isReadOnly());
    EXPECT_FALSE(view.refusalLabel()->isVisible());
    EXPECT_TRUE(test::controlsWithoutHumanNames({&view}).isEmpty()) << test::controlsWithoutHumanNames({&view}).join(QLatin1Char(',')).toStdString();
}

// Out of editing the field holds a shortened text, not the name itself, so code that reads the
// field must know which mode the view is in.
TEST_F(DetailViews, ALongNewNameIsCutAtItsEndOutOfEditing)
{
    // A name of 120 letters cannot fit in a window 420 points wide.
    const std::string longName(120, 'n');
    const auto renamed = FlowDataFrame::make(Uuid::random(), "r", source, {AnyTransform(RenameColumnTransform("price", longName))});
    RenameColumnDetailView view;
    view.resize(420, 300);
    view.show();
    view.configure(renamed, 0, fixture.document.get());
    QApplication::processEvents();
    QLineEdit* field = view.newNameField();
    EXPECT_TRUE(field->text().endsWith(QStringLiteral("\u2026"))) << field->text().toStdString();
    // Measured with the field's own font, since the cut has to hold for the text as it is drawn.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width()) << "nothing of it is clipped";
    EXPECT_EQ(field->toolTip(), QString::fromStdString(longName));
    // Editing shows the whole name, and saving an unchanged one saves nothing.
    view.setEditing(true);
    EXPECT_EQ(field->text(), QString::fromStdString(longName));
    // Were the shortened text taken for the name, this would report a change. An unchanged name
    // must give no replacement, even though the field looked different before editing began.
    EXPECT_FALSE(view.editedReplacement());
    view.setEditing(false);
    EXPECT_TRUE(field->text().endsWith(QStringLiteral("\u2026")));
}

TEST_F(DetailViews, TheCustomColumnShowsASpinnerThenCompletesTheColumnsBeforeItsStep)
{
    CustomColumnDetailView view;
    view.resize(600, 400);
    view.show();
    view.configure(frame, 2, fixture.document.get());
    // Checked before events are handled, so the spinner must already be up when configure returns,
    // not only at some later turn of the event loop.
    EXPECT_TRUE(view.spinner()->isVisible()) << "while the columns are read";
    QCoreApplication::processEvents();
    EXPECT_EQ(view.editorView()->rawText(), QStringLiteral("\"cost2\" * 2 + LENGTH(\"name\")"));
    EXPECT_TRUE(view.editorView()->textView()->isReadOnly());
    // The name comes from the step: its new column is called double.
    EXPECT_EQ(view.nameLabel()->text(), QStringLiteral("double"));
    ASSERT_TRUE(processEventsUntil([&] { return !view.spinner()->isVisible(); }, 30000));
    // The formula refers to cost2 and name, which gives the count of two in the title.
    EXPECT_TRUE(groupTitles(view).contains(QStringLiteral("Referenced Columns (2)"))) << groupTitles(view).join(',').toStdString();
    EXPECT_FALSE(view.supportsEditing());

    // Typed out of editing mode, nothing follows; in editing mode the list does.
    view.setEditing(true);
    EXPECT_FALSE(view.editorView()->textView()->isReadOnly());
    EXPECT_TRUE(view.nameField()->isVisible());
    // The new text mentions a single column, so the count in the title must drop from two to one
    // without the step being saved.
    view.editorView()->setText(QStringLiteral("\"name\""));
    test::drainEvents();
    EXPECT_TRUE(groupTitles(view).contains(QStringLiteral("Referenced Columns (1)"))) << groupTitles(view).join(',').toStdString();
    // The view lives on the stack of this test. Background work that the new text started is
    // finished, and its events are delivered, before the view goes away.
    backgroundPool().waitForDone(30000);
    test::drainEvents();
}

// Every detail view, configured with a representative node, in a window.
class StepDetailsGallery : public DetailViews {};

// Puts the views one after another into the same window, checks that each shows groups and names
// its controls, and saves a picture when a folder is given. A new kind of step or source must be
// added to the lists below to appear here.
TEST_F(StepDetailsGallery, EveryDetailViewInAWindow)
{
    const auto member = [&](const std::string& name) { return FlowDataFrame::make(Uuid::random(), name, source); };
    const auto value = [](const char* text) { return OptionalDatabaseValue(AnyDatabaseValue(text)); };
    // The steps form one chain, so each may name only columns that the steps before it leave: id
    // is gone after the first, and price is called cost2 from the second on. The grouping comes
    // last because it reduces the columns to its own result.
    const std::vector<AnyTransform> steps = {
        AnyTransform(DeleteColumnsTransform({"id"})),
        AnyTransform(RenameColumnTransform("price", "cost2")),
        AnyTransform(CustomColumnTransform("\"cost2\" * 2 + LENGTH(\"name\")", "double", CastableType::Double(), {"cost2", "name"})),
        AnyTransform(FilterTransform({{"cost2", ComparisonOperator::IS_IN, {OptionalDatabaseValue(AnyDatabaseValue(int64_t(1))), std::nullopt, value("")}},
            {"name", ComparisonOperator::GREATER_THAN_OR_EQUALS, {value("b  ")}}})),
        AnyTransform(SortTransform({{"cost2", SortOrder::forward}, {"name", SortOrder::reverse}})),
        AnyTransform(DropDuplicatesTransform({"name", "cost2"}, DropDuplicatesKeepOption::ANY)),
        AnyTransform(KeepColumnsTransform({"name", "cost2", "double"})),
        AnyTransform(ColumnOrderTransform({"double", "name", "cost2"})),
        AnyTransform(ReorderColumnsTransform({"name", "double", "cost2"})),
        AnyTransform(ReplaceValuesTransform("name", {{value("a"), value("Alpha")}, {std::nullopt, value("")}})),
        AnyTransform(MergeValuesTransform("name", std::vector<OptionalDatabaseValue>{value("a"), value("b"), std::nullopt}, value("ab"))),
        AnyTransform(NullifyTransform("cost2", ValueRange(AnyDatabaseValue(int64_t(1)), AnyDatabaseValue(int64_t(3))))),
        AnyTransform(TrimTransform("name", {" a ", "b"})),
        AnyTransform(UppercaseTransform("name", {})),
        AnyTransform(LowercaseTransform("name", {})),
        AnyTransform(CapitalizeTransform("name", {"alpha"})),
        AnyTransform(ColumnCastTransform("cost2", CastableType(CastableTypeId::Decimal))),
        AnyTransform(GroupByTransform({"name"}, {{"cost2", AggregationType::Sum}, {"cost2", AggregationType::StdDev}}, {})),
    };
    // All steps go into one frame, so the position of a step in the list is also the index used to
    // configure its view.
    const auto flow = FlowDataFrame::make(Uuid::random(), "prices", source, steps);
    fixture.addFrame(flow);
    // The first part of each pair ends up in the picture's file name, so these names have to stay
    // distinct.
    const std::vector<std::pair<std::string, AnyFlowSource>> sources = {
        {"local", source},
        {"athena", AnyFlowSource(AthenaFlowSource(7, "eu-west-1", "AwsDataCatalog", "sales", "orders"))},
        {"bigquery", AnyFlowSource(BigQueryFlowSource("acme-analytics", "sales", "orders"))},
        {"clickhouse", AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "ch.example.com", 8443, true, "default", "events"))},
        {"motherduck", AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "my_db", "main", "orders"))},
        {"postgres", AnyFlowSource(PostgresFlowSource(Uuid::random(), "db.example.com", 5432, "require", "shop", "public", "orders"))},
        {"snowflake", AnyFlowSource(SnowflakeFlowSource(Uuid::random(), "acme-xy12345", "SALES", "PUBLIC", "ORDERS"))},
        {"union", AnyFlowSource(UnionFlowSource(member("north"), member("south"), {{"id", "key", "id"}, {"name", "label", "name"}}))},
        {"join", AnyFlowSource(JoinFlowSource(member("orders"), member("customers"),
                     {FrameJoinComparison("id", "key", JoinComparator::equal),
                         FrameJoinComparison("day", "since", JoinComparator::greaterThanOrEqual)},
                     FrameJoinType::leftAnti))},
        {"query", AnyFlowSource(UserProvidedQueryFlowSource("SELECT name,\n       SUM(price) AS total\n  FROM prices\n GROUP BY name",
                      {member("prices")}, {}))},
    };

    const QString folder = screenshotFolder();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Step details"));
    window.resize(520, 420);
    auto* layout = new QVBoxLayout(&window);
    // Takes over the view, shows it in the window, waits until it has settled, checks it and takes
    // the picture. The view is destroyed when the call ends, which also detaches it from the
    // window.
    const auto shoot = [&](std::unique_ptr<ChangeHistoryDetailView> view, const QString& name) {
        layout->addWidget(view.get());
        window.show();
        // A window that is not yet exposed may not have been laid out or painted, and the picture
        // would show that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The views that read the columns before their step settle first.
        processEventsUntil([&] { return backgroundPool().activeThreadCount() == 0; }, 30000);
        // An idle thread count can be read just before a queued task starts. Waiting for the pool
        // as well, and then handling the events, brings the results into the view before it is
        // checked.
        backgroundPool().waitForDone(30000);
        test::drainEvents();
        EXPECT_FALSE(groupTitles(*view).isEmpty() && name != QStringLiteral("groupBy-empty")) << name.toStdString();
        // Lists the controls that lack a name for a person, so a failure says which view and which
        // controls are concerned.
        EXPECT_TRUE(test::controlsWithoutHumanNames({view.get()}).isEmpty())
            << name.toStdString() << ": " << test::controlsWithoutHumanNames({view.get()}).join(QLatin1Char(',')).toStdString();
        // Without a folder the checks above still run and only the picture is skipped.
        if (!folder.isEmpty()) {
            EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/step-detail-%1.png").arg(name)));
        }
        // Takes the layout's entry out before the view is destroyed, leaving the layout empty for
        // the next one.
        layout->removeWidget(view.get());
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        auto view = ChangeHistoryDetailView::make(steps[i].transformType());
        view->configure(flow, static_cast<long>(i), fixture.document.get());
        // The raw name of the kind names the picture. Each kind occurs once in the list of steps,
        // so no picture overwrites another.
        shoot(std::move(view), QString::fromUtf8(rawValue(steps[i].transformType()).data()));
    }
    {
        // An extra picture of the refused state: the name typed below is already taken by another
        // column of the step's input.
        auto view = ChangeHistoryDetailView::make(TransformType::renameColumn);
        view->configure(flow, 1, fixture.document.get());
        view->setEditing(true);
        // The cast relies on the factory giving a RenameColumnDetailView for this kind, which
        // TheFactoriesMakeAViewForEveryKind checks.
        auto* field = static_cast<RenameColumnDetailView*>(view.get())->newNameField();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("name"));
        shoot(std::move(view), QStringLiteral("renameColumn-refused"));
    }
    for (const auto& [name, flowSource] : sources) {
        auto view = ChangeHistoryDetailView::makeForSource(flowSource.flowSourceType());
        // A source is not a step, so the view is configured without a step index.
        view->configure(FlowDataFrame::make(Uuid::random(), "orders", flowSource), std::nullopt, fixture.document.get());
        shoot(std::move(view), QString::fromStdString("source-" + name));
    }
}

} // namespace
} // namespace vorn
