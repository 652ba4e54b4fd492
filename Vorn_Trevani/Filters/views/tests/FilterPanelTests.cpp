// A column's filter panel as a person uses it, offscreen over a computed
// frame: the mode it opens in, Apply and Clear against the frame's filters,
// the typed views (slider, value list, date lookup, time range).

#include "FiltersTestSupport.h"

#include "VornTrevani/ControlsViews/DatePickerField.h"
#include "VornTrevani/ControlsViews/RangeSliderControl.h"
#include "VornTrevani/ControlsViews/TimeField.h"
#include "VornTrevani/FiltersViews/ArrayFilterView.h"
#include "VornTrevani/FiltersViews/BoolFilterView.h"
#include "VornTrevani/FiltersViews/DateFilterView.h"
#include "VornTrevani/FiltersViews/FilterPanelController.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/NumberFilterView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include <QAbstractItemModelTester>
#include <VornTrevani/Filters/FilterByValuesListModel.h>
#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/FiltersViews/TimeFilterView.h"
#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornTrevani/Filters/TypedFilterRules.h>

#include <algorithm>
#include <string_view>
#include <VornTrevani/Filters/ValueCheckboxListModel.h>

#include <VornEditor/Views/DateInputField.h>
#include <VornEditor/Views/DateSuggestionPanel.h>

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// The panel shown at 320 × 420 in its text mode: its text view (none when
// the panel did not show or took another view).
StringFilterView* shownInTextMode(FilterPanelMainView& panel)
{
    // The size is fixed before showing, so the layout and the pictures do not depend on the
    // panel's size hint. The dynamic_cast yields null when another view is current, which callers
    // check with ASSERT_TRUE.
    panel.resize(320, 420);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return nullptr;
    panel.chooseMode(textMode);
    return dynamic_cast<StringFilterView*>(panel.currentFilterView());
}

// Fixture for one panel over the shared kinds frame. The settings factory is static state of
// FilterPanelMainView and the stored filters belong to s_frame, so the constructor sets both to a
// known start and the destructor puts them back for the next test.
class FilterPanel : public KindsFrame {
protected:
    FilterPanel()
    {
        // Each call opens a new QSettings on the same file, which is how a second panel in a test
        // finds the mode the first one remembered. The path is captured by value, so the factory
        // holds no reference to the fixture.
        FilterPanelMainView::setSettingsFactory(
            [path = settingsFolder.filePath("settings.ini")] { return std::make_unique<QSettings>(path, QSettings::IniFormat); });
        s_frame->setFilters({});
    }
    ~FilterPanel() override
    {
        // Runs before the members are destroyed, so the factory is gone by the time settingsFolder
        // deletes its directory.
        FilterPanelMainView::setSettingsFactory({});
        s_frame->setFilters({});
    }

    // Writes a picture only in builds that define VORN_SCREENSHOTS as a folder name. In other
    // builds the casts to void just keep the unused parameters from raising warnings.
    static void save(QWidget& widget, const char* name)
    {
#ifdef VORN_SCREENSHOTS
        QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
        EXPECT_TRUE(widget.grab().save(QStringLiteral(VORN_SCREENSHOTS "/") + QString::fromLatin1(name)));
#else
        (void)widget;
        (void)name;
#endif
    }

    // The panel of a text column shown at its window's size, with its value
    // list on screen (none when it does not show).
    static ValueCheckboxListView* shownValueList(FilterPanelMainView& panel)
    {
        panel.resize(320, 420);
        panel.show();
        auto* view = dynamic_cast<ValueCheckboxListView*>(panel.currentFilterView());
        // The values may arrive after the panel shows, so events are processed until the list is
        // visible or the limit runs out. A null view is tested first and never reaches the lambda.
        if (!view || !processEventsUntil([&] { return view->listView()->isVisible(); }, 2000))
            return nullptr;
        return view;
    }

    // Already constructed when the constructor's body asks for its path, as members come before
    // the body.
    QTemporaryDir settingsFolder;
};

// What the user sees of the Text mode's value list while the completions
// are open over it: the panel painted with the completion list on top. Each
// row of the value list in sight is either wholly under the completions or
// painted whole beside them (no sliver of a row peeks out below them).
// Returns the picture checked.
QImage expectTheListReadsInWholeRows(QWidget& panel, QListView& list, QWidget& popup, const std::string& what)
{
    // A grab of the panel leaves out the completions, which are a window of their own; they are
    // painted in below at their place on the screen.
    QImage seen = panel.grab().toImage();
    // Grabbed images are in device pixels while widget rectangles are in logical ones; this ratio
    // converts between them.
    const qreal dpr = seen.devicePixelRatio();
    const QPoint origin = panel.mapToGlobal(QPoint(0, 0));
    const QRect popupArea(popup.mapToGlobal(QPoint(0, 0)), popup.size());
    {
        QPainter painter(&seen);
        // Both corners are global, so their difference is the popup's place within the panel. The
        // image carries its pixel ratio, so the painter takes logical coordinates.
        painter.drawPixmap(popupArea.topLeft() - origin, popup.grab());
    }
    // The list painted by itself, with nothing over it, is the reference that the uncovered rows
    // are compared with.
    const QImage own = list.viewport()->grab().toImage();
    const QRect inSight = list.viewport()->rect();
    int covered = 0;
    int beside = 0;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        // Clipped to the viewport: rows scrolled out of sight come out empty and are skipped, and
        // a row cut off by the list's own edge is compared for its visible part only.
        const QRect rect = list.visualRect(list.model()->index(row, 0)).intersected(inSight);
        if (rect.isEmpty())
            continue;
        const QRect onScreen(list.viewport()->mapToGlobal(rect.topLeft()), rect.size());
        // A row as wide as the list: its whole line, whatever its text's width.
        const QRect line(QPoint(popupArea.left(), onScreen.top()), QSize(popupArea.width(), onScreen.height()));
        // The line has the popup's left and width, so this is a test of heights alone. With a
        // popup over y 100 to 165, a row at 144 to 165 is covered, one at 166 to 187 lies beside
        // it, and one at 155 to 176 fails the next check.
        if (popupArea.contains(line)) {
            ++covered;
            continue;
        }
        // EXPECT rather than ASSERT: the function returns a value, which ASSERT does not allow,
        // and the remaining rows are still checked.
        EXPECT_FALSE(popupArea.intersects(line)) << what << ": row " << row << " shows in part under the completions";
        const QRect inPanel = onScreen.translated(-origin);
        // At a ratio of 2 a row at (10, 20) sized 100 by 22 becomes (20, 40) sized 200 by 44.
        // Position and size are scaled apart because QRect's right and bottom are inclusive.
        const auto scaled = [dpr](const QRect& area) {
            return QRect((QPointF(area.topLeft()) * dpr).toPoint(), (QSizeF(area.size()) * dpr).toSize());
        };
        // Compares the pixels of the row in the composed picture with those of the list alone, so
        // anything lying over the row makes them differ.
        EXPECT_EQ(seen.copy(scaled(inPanel)), own.copy(scaled(rect))) << what << ": row " << row << " is painted whole";
        ++beside;
    }
    // Both counts must be above zero; otherwise a popup away from the list, or one hiding all of
    // it, would pass without a single row having been compared.
    EXPECT_GT(covered, 0) << what << ": the completions lie over the list";
    EXPECT_GT(beside, 0) << what << ": rows stay in sight below them";
    return seen;
}

// Does for an image already composed what the fixture's save does for a widget, which would be
// grabbed without the completions.
void savePicture(const QImage& picture, const char* name)
{
#ifdef VORN_SCREENSHOTS
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(picture.save(QStringLiteral(VORN_SCREENSHOTS "/") + QString::fromLatin1(name)));
#else
    (void)picture;
    (void)name;
#endif
}

// A text column of 20,002 distinct values, its panel's mode remembered in a
// settings file of its own.
class ManyValuesPanel : public ManyValuesFrame {
protected:
    // Sets only the settings factory; unlike FilterPanel it leaves the frame's filters alone, so a
    // test that stores one has to remove it again.
    ManyValuesPanel()
    {
        FilterPanelMainView::setSettingsFactory(
            [path = settingsFolder.filePath("settings.ini")] { return std::make_unique<QSettings>(path, QSettings::IniFormat); });
    }
    ~ManyValuesPanel() override { FilterPanelMainView::setSettingsFactory({}); }

    QTemporaryDir settingsFolder;
};

} // namespace

TEST_F(FilterPanel, AnIntegerColumnOpensInRangeAndRemembersValuesForEveryIntegerColumn)
{
    {
        FilterPanelMainView panel(*s_frame, "id");
        EXPECT_EQ(panel.currentModeTag(), 10);
        EXPECT_TRUE(dynamic_cast<NumberFilterView*>(panel.currentFilterView()));
        EXPECT_FALSE(panel.modePopup()->isHidden());
        // Choosing a mode stores its tag: 10 is the range view and 0 the value list. The block
        // ends right after, so the next panel can know the choice only from the settings file.
        panel.chooseMode(0);
        EXPECT_TRUE(dynamic_cast<ValueCheckboxListView*>(panel.currentFilterView()));
    }
    FilterPanelMainView again(*s_frame, "id");
    EXPECT_EQ(again.currentModeTag(), 0) << "the kind's memory";
    // The tag 0 was remembered from an integer column; a float column still opening at 10 shows
    // that the two kinds do not share a key.
    FilterPanelMainView floats(*s_frame, "amount");
    EXPECT_EQ(floats.currentModeTag(), 10) << "float columns keep their own";
    FilterPanelMainView text(*s_frame, "city");
    EXPECT_EQ(text.currentModeTag(), 0) << "text columns open in Values";
    EXPECT_EQ(text.modePopup()->count(), 2);
}

TEST_F(FilterPanel, ApplyWritesTheSlidersRangeAndClearRemovesIt)
{
    FilterPanelMainView panel(*s_frame, "id");
    panel.resize(320, 420);
    panel.show();
    int ruleChanges = 0;
    // Expected to run once for the Return that applies and once for Clear, which makes the 2 at
    // the end. The checks on the buttons in between add nothing.
    panel.onRuleChanged = [&] { ++ruleChanges; };
    auto* view = dynamic_cast<NumberFilterView*>(panel.currentFilterView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->rangeSlider()->minValue(), 1);
    EXPECT_EQ(view->rangeSlider()->maxValue(), 5);
    // The handles start at the ends of the data, 1 and 5. A range that covers all the values would
    // filter nothing, so there is no rule to apply.
    EXPECT_FALSE(panel.applyButton()->isEnabled()) << "the whole range yields no rule";
    EXPECT_FALSE(panel.clearButton()->isEnabled());

    // The user types 2 into the lower end and presses Return, which applies.
    QLineEdit* lower = view->rangeSlider()->lowerField();
    // Selected so that the typed 2 replaces the 1; without this the field would hold both digits.
    lower->selectAll();
    QTest::keyClicks(lower, "2");
    save(panel, "filter-panel-range.png");
    QTest::keyClick(lower, Qt::Key_Return);
    ASSERT_EQ(s_frame->filters().size(), 1u);
    // The bounds are stored as doubles although the column holds integers. The upper end was not
    // touched and keeps the column's maximum, 5.
    EXPECT_EQ(s_frame->filters()[0],
        (FilterRule{"id", ComparisonOperator::BETWEEN, {AnyDatabaseValue(2.0), AnyDatabaseValue(5.0)}}));
    EXPECT_FALSE(panel.applyButton()->isEnabled()) << "the view's rule is the stored one";
    EXPECT_TRUE(panel.clearButton()->isEnabled());

    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(s_frame->filters().empty());
    // The same view pointer is read after Clear: the panel resets its view in place and does not
    // build another.
    EXPECT_EQ(view->rangeSlider()->lowerValue(), 1) << "the view is reset";
    EXPECT_FALSE(panel.clearButton()->isEnabled());
    EXPECT_EQ(ruleChanges, 2);
}

TEST_F(FilterPanel, TheValueListTicksByClickAndReturnApplies)
{
    FilterPanelMainView panel(*s_frame, "city");
    ValueCheckboxListView* view = shownValueList(panel);
    ASSERT_TRUE(view);
    QListView* list = view->listView();
    // The values in ascending order after select-all; untick "Rome".
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("Oslo"));
    int romeRow = -1;
    // Row 0 is the row that selects all, and Oslo is at 1, so Rome must come later. The -1 that
    // stands when it is not found fails the ASSERT as well.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == QStringLiteral("Rome"))
            romeRow = row;
    ASSERT_GT(romeRow, 1);
    const QRect rome = list->visualRect(list->model()->index(romeRow, 0));
    // The middle of the row is well away from the box; a click anywhere on the row toggles it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rome.center());
    EXPECT_TRUE(panel.applyButton()->isEnabled());
    // The search narrows what the list shows but not what is ticked: with Rome out of sight the
    // applied rule still names it.
    QTest::keyClicks(view->searchField(), "Par");
    save(panel, "filter-panel-values.png");
    QTest::keyClick(&panel, Qt::Key_Return);
    ASSERT_EQ(s_frame->filters().size(), 1u);
    // All values but one are ticked, so the rule names the one left out, which also lets through
    // values it does not mention.
    EXPECT_EQ(s_frame->filters()[0], (FilterRule{"city", ComparisonOperator::IS_NOT_IN, {text("Rome")}}));

    // With the selection excluded, the ticked values are dropped and the unticked Rome is all that
    // stays. Nothing is applied here, so only the view's own rule changes.
    view->excludeCheck()->click();
    EXPECT_EQ(view->currentRule(), (FilterRule{"city", ComparisonOperator::IS_IN, {text("Rome")}}));
}

// A value the column does not list is added from the search, shows as a
// custom row with its remove button, and that button takes it away again.
TEST_F(FilterPanel, ACustomValueIsAddedFromTheSearchAndItsButtonRemovesIt)
{
    FilterPanelMainView panel(*s_frame, "city");
    ValueCheckboxListView* view = shownValueList(panel);
    ASSERT_TRUE(view);
    QListView* list = view->listView();
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), 22);
    QTest::keyClicks(view->searchField(), "Atlantis");
    // The row that offers to add the typed text is the last one. The index is read after typing,
    // since the search changes the number of rows.
    const int addRow = list->model()->rowCount() - 1;
    ASSERT_EQ(view->model().rowKind(addRow), ValueCheckboxListModel::RowKind::addCustom);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(addRow, 0)).center());
    ASSERT_EQ(view->model().customValues(), std::vector<QString>{"Atlantis"});
    // The model empties its search on adding, and the view copies that into the field when the
    // model resets.
    EXPECT_TRUE(view->searchField()->text().isEmpty());

    // With the search empty the add row is gone, so the last row is now the custom value itself.
    const int customRow = list->model()->rowCount() - 1;
    ASSERT_EQ(view->model().rowKind(customRow), ValueCheckboxListModel::RowKind::custom);
    const QRect row = list->visualRect(list->model()->index(customRow, 0));
    const QRect button = view->removeButtonRect(customRow);
    EXPECT_EQ(button.size(), QSize(16, 16));
    EXPECT_EQ(row.right() - button.right(), 4);
    // The button is drawn: the row's end differs from an empty row's end.
    const QImage shown = list->viewport()->grab().toImage();
    const qreal dpr = shown.devicePixelRatio();
    bool inked = false;
    // Walks along the button's middle line until a pixel differs from one in the row's top right
    // corner, which the symbol does not reach. Points are multiplied by the pixel ratio because
    // the image is in device pixels.
    for (int x = button.left(); x <= button.right() && !inked; ++x)
        inked = shown.pixelColor(QPoint(x, button.center().y()) * dpr) != shown.pixelColor(QPoint(row.right() - 1, row.top() + 1) * dpr);
    EXPECT_TRUE(inked) << "the remove button shows";

    // A press inside the button's rectangle removes the value; elsewhere on the row it would
    // toggle the box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(view->model().customValues().empty()) << "its button removed it";
    EXPECT_NE(view->model().rowKind(list->model()->rowCount() - 1), ValueCheckboxListModel::RowKind::custom);
}

TEST_F(FilterPanel, TheTextModeKeepsTheTypedValueAndItsListTicksValues)
{
    FilterPanelMainView panel(*s_frame, "city");
    StringFilterView* view = shownInTextMode(panel);
    ASSERT_TRUE(view);
    QLineEdit* field = view->equalField()->editor();
    EXPECT_TRUE(view->matchCountLabel()->text().isEmpty());
    EXPECT_FALSE(panel.applyButton()->isEnabled()) << "every value ticked: no rule";
    // Watches the model for the rest of the test and aborts at the first broken rule of
    // QAbstractItemModel, such as rows changed without notice, while typing and ticking change the
    // list.
    QAbstractItemModelTester tester(view->valuesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int allValues = view->valuesModel()->rowCount();
    ASSERT_GT(allValues, 2) << "(Select all) and the values";

    // Typing counts the values the list shows for the text, and narrows the
    // list to them.
    const auto retype = [field](const char* typed) {
        // Emptied by keys, as a user would do it. For an empty text keyClicks sends nothing, so
        // the Backspace alone brings the change.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(typed));
    };
    field->setFocus();
    // The cases cover a whole value, another letter case, a part of a value, no match, and an
    // emptied field, which shows no label rather than a count of 0.
    const std::vector<std::pair<const char*, const char*>> counts{
        {"Rome", "1 matching value"}, {"rome", "1 matching value"}, {"Rom", "1 matching value"}, {"Lima", "0 matching values"},
        {"", ""}};
    for (const auto& [typed, label] : counts) {
        retype(typed);
        EXPECT_EQ(view->matchCountLabel()->text(), QString::fromUtf8(label)) << typed;
        // The list of values under it: "(Select all)" and each one counted.
        const int listed = std::max(0, view->valuesModel()->rowCount() - 1);
        // The select-all row is taken off the count. When nothing matches the list may have no
        // rows, and the maximum turns the -1 into 0.
        EXPECT_EQ(view->matchCountLabel()->text(), matchCountText(QString::fromUtf8(typed), listed))
            << typed << ": the count is of the values listed";
    }
    retype("Rom");
    EXPECT_LT(view->valuesModel()->rowCount(), allValues) << "the list shows what the field completes from";

    // Return makes the typed text the one value; the list ticks it alone.
    retype("Rome");
    save(panel, "filter-panel-text.png");
    // One Return does two things: it turns the text into a token and it applies the rule, which is
    // why the frame has its filter without a click on Apply.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(s_frame->filters().size(), 1u);
    EXPECT_EQ(s_frame->filters()[0], (FilterRule{"city", ComparisonOperator::IS_IN, {text("Rome")}}));
    EXPECT_EQ(view->equalField()->tokens(), QStringList{QStringLiteral("Rome")});
    EXPECT_TRUE(view->matchCountLabel()->text().isEmpty()) << "no text typed, nothing counted";
    EXPECT_EQ(view->valuesModel()->rowCount(), allValues) << "the whole list again";
    // One value of several is ticked, so the select-all box is neither empty nor full.
    EXPECT_EQ(view->valuesModel()->index(0).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));

    // A box of the list adds its value: the token no longer names the selection.
    int other = -1;
    QString otherName;
    for (int row = 1; row < view->valuesModel()->rowCount() && other < 0; ++row) {
        const QModelIndex index = view->valuesModel()->index(row);
        // NULL is passed over because the expected rule below is built from text values, and NULL
        // is not one.
        if (index.data().toString() != QStringLiteral("Rome") && index.data().toString() != QStringLiteral("NULL")) {
            other = row;
            otherName = index.data().toString();
        }
    }
    ASSERT_GT(other, 0);
    // Ticks through the model, the way a delegate does, so no row has to be scrolled into sight.
    // setData must report that it took the change.
    ASSERT_TRUE(view->valuesModel()->setData(view->valuesModel()->index(other), Qt::Checked, Qt::CheckStateRole));
    // A token stands for a selection of just that one value. With two values ticked the field is
    // emptied, while the rule keeps both.
    EXPECT_TRUE(view->equalField()->tokens().isEmpty());
    EXPECT_EQ(view->currentRule(), (FilterRule{"city", ComparisonOperator::IS_IN, {text("Rome"), text(otherName.toStdString().c_str())}}));

    // The second value was ticked but never applied, so the stored rule still names Rome alone,
    // and the new panel shows that one token.
    FilterPanelMainView reopened(*s_frame, "city");
    EXPECT_EQ(reopened.currentModeTag(), textMode) << "the kind's memory";
    auto* again = dynamic_cast<StringFilterView*>(reopened.currentFilterView());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->equalField()->tokens(), QStringList{QStringLiteral("Rome")}) << "pre-filled from the stored rule";
    reopened.clear();
    EXPECT_TRUE(again->equalField()->tokens().isEmpty());
    EXPECT_TRUE(again->matchCountLabel()->text().isEmpty());
}

TEST_F(FilterPanel, TheTrueFalseModeTicksTheValuesToKeepWithNullOnlyWhenTheColumnHasNulls)
{
    FilterPanelMainView panel(*s_frame, "flag");
    panel.resize(320, 420);
    panel.show();
    EXPECT_EQ(panel.currentModeTag(), 0);
    panel.chooseMode(trueFalseMode);
    auto* view = dynamic_cast<BoolFilterView*>(panel.currentFilterView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->hasNulls());
    EXPECT_TRUE(view->nullCheck()->isVisible());
    EXPECT_FALSE(panel.applyButton()->isEnabled()) << "all ticked restricts nothing";

    // Unticking false leaves true and NULL, the two values the rule below lists.
    view->falseCheck()->click();
    EXPECT_TRUE(panel.applyButton()->isEnabled());
    save(panel, "filter-panel-bool.png");
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    ASSERT_EQ(s_frame->filters().size(), 1u);
    // The empty OptionalDatabaseValue is how a rule's list names NULL.
    EXPECT_EQ(s_frame->filters()[0],
        (FilterRule{"flag", ComparisonOperator::IS_IN, {AnyDatabaseValue(true), OptionalDatabaseValue()}}));

    // Opens straight in the true/false view: the mode comes from the settings file and the ticks
    // from the frame's stored rule.
    FilterPanelMainView reopened(*s_frame, "flag");
    auto* again = dynamic_cast<BoolFilterView*>(reopened.currentFilterView());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->trueCheck()->isChecked());
    EXPECT_FALSE(again->falseCheck()->isChecked()) << "pre-filled from the stored rule";
    EXPECT_TRUE(again->nullCheck()->isChecked());
    again->trueCheck()->click();
    again->nullCheck()->click();
    // An empty IS_IN list differs from having no rule: it keeps no row, whereas no rule keeps them
    // all.
    EXPECT_EQ(again->currentRule(), (FilterRule{"flag", ComparisonOperator::IS_IN, {}})) << "nothing ticked keeps no row";
}

TEST_F(FilterPanel, TheArrayViewIsItsValueList)
{
    // Built with a stored rule and no panel around it, to show that the rule reaches the inner
    // list and comes back unchanged.
    ArrayFilterView view(reader("city"), FilterRule{"city", ComparisonOperator::IS_NOT_IN, {text("Rome")}});
    ASSERT_TRUE(view.checkboxList());
    EXPECT_EQ(view.currentRule(), view.checkboxList()->currentRule());
    EXPECT_EQ(view.currentRule(), (FilterRule{"city", ComparisonOperator::IS_NOT_IN, {text("Rome")}}));
    int changes = 0;
    QObject::connect(&view, &BaseFilterView::changed, [&] { ++changes; });
    view.reset();
    // After a reset no rule is left, not even the one the view was built with.
    EXPECT_EQ(view.currentRule(), std::nullopt);
    view.checkboxList()->excludeCheck()->click();
    EXPECT_GT(changes, 0) << "the list's changes reach the panel";
    EXPECT_EQ(view.preferredFirstResponder(), view.checkboxList()->preferredFirstResponder());
}

TEST_F(FilterPanel, ADateLookupReadsLastFridayAndSaysHowItWasUnderstood)
{
    // Wednesday 13 March 2024: last friday is the 8th.
    const QDateTime now(QDate(2024, 3, 13), QTime(12, 0));
    // The clock is handed in, so a relative expression gives the same day whenever the test runs.
    DateFilterView view(reader("day"), std::nullopt, DateFilterView::Mode::lookup, [now] { return now; });
    view.resize(300, 200);
    view.show();
    EXPECT_EQ(view.lookupHint()->text(), QStringLiteral("Type a natural date expression."));
    EXPECT_EQ(view.currentRule(), std::nullopt);
    int changes = 0;
    QObject::connect(&view, &BaseFilterView::changed, [&] { ++changes; });
    QTest::keyClicks(view.lookupField(), "last friday");
    // Typing may report a change for each key, so only the fact of a report is checked, not the
    // number.
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(view.lookupHint()->text().startsWith(QStringLiteral("Interpreted: "))) << view.lookupHint()->text().toStdString();
    const auto rule = view.currentRule();
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->comparisonOperator, ComparisonOperator::EQUALS);
    // Compared as text after a cast to Date, which leaves the type the value is stored in out of
    // the test.
    EXPECT_EQ(rule->values[0]->toString(CastableTypeId::Date), "2024-03-08");

    view.lookupField()->selectAll();
    // Text that cannot be read drops the rule; the Friday found before must not stay in force
    // under a hint that says otherwise.
    QTest::keyClicks(view.lookupField(), "blorp");
    EXPECT_EQ(view.lookupHint()->text(), QStringLiteral("Could not interpret date."));
    EXPECT_EQ(view.currentRule(), std::nullopt);
}

TEST_F(FilterPanel, TheDateMenuOffersAnExactDayAndADatePart)
{
    const QDateTime now(QDate(2024, 3, 13), QTime(12, 0));
    DateFilterView exact(reader("at"), std::nullopt, DateFilterView::Mode::exact, [now] { return now; });
    // The expected rule comes from the same helper the other cases use, so the test says which day
    // is meant and not how a timestamp column is compared with a day.
    EXPECT_EQ(exact.currentRule(), exactDateRule("at", CastableTypeId::Timestamp, QDate(2024, 3, 13))) << "today to start with";
    exact.exactField()->setDate(QDate(2024, 3, 2));
    EXPECT_EQ(exact.currentRule(), exactDateRule("at", CastableTypeId::Timestamp, QDate(2024, 3, 2)));
    // Goes back to the day of the injected clock, 13 March, and not to the day set last.
    exact.reset();
    EXPECT_EQ(exact.exactField()->date(), QDate(2024, 3, 13));

    FilterPanelMainView panel(*s_frame, "day");
    panel.resize(320, 420);
    panel.show();
    panel.chooseMode(datePartMode);
    auto* parts = dynamic_cast<DateFilterView*>(panel.currentFilterView());
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->mode(), DateFilterView::Mode::parts);
    EXPECT_EQ(parts->partField()->placeholderText(), QStringLiteral("e.g. 2024"));
    EXPECT_FALSE(panel.applyButton()->isEnabled()) << "no number, no rule";
    // Index 1 is the month, as the placeholder's range and the rule on day.month show.
    parts->partPopup()->setCurrentIndex(1);
    EXPECT_EQ(parts->partField()->placeholderText(), QStringLiteral("1\u201312"));
    QTest::keyClicks(parts->partField(), "3");
    EXPECT_TRUE(panel.applyButton()->isEnabled());
    save(panel, "filter-panel-date-part.png");
    QTest::keyClick(parts->partField(), Qt::Key_Return);
    ASSERT_EQ(s_frame->filters().size(), 1u);
    // The part is written into the column's name after a dot, and the number is compared as a
    // 64-bit integer.
    EXPECT_EQ(s_frame->filters()[0], (FilterRule{"day.month", ComparisonOperator::EQUALS, {AnyDatabaseValue(int64_t(3))}}));
    // Clear empties the number, which alone removes the rule, and leaves the chosen part for the
    // next entry.
    panel.clear();
    EXPECT_TRUE(parts->partField()->text().isEmpty());
    EXPECT_EQ(parts->partPopup()->currentIndex(), 1) << "the part stays";
}

// The count of matching values reads with the typing: the completions open
// under it, never over it.
TEST_F(FilterPanel, TheTextModesCompletionsOpenUnderTheMatchingValuesLine)
{
    FilterPanelMainView panel(*s_frame, "city");
    StringFilterView* view = shownInTextMode(panel);
    ASSERT_TRUE(view);
    QLineEdit* field = view->equalField()->editor();
    field->setFocus();
    QTest::keyClicks(field, "Rome");
    QWidget* list = view->equalField()->completer()->popup();
    // The completions may open a little after the key, so the test waits for them before
    // measuring.
    ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }, 2000));
    QLabel* count = view->matchCountLabel();
    EXPECT_EQ(count->text(), QStringLiteral("1 matching value"));
    EXPECT_TRUE(count->isVisible());
    // The popup is a window of its own, so both areas are taken in screen coordinates before they
    // are compared.
    const QRect countArea(count->mapToGlobal(QPoint(0, 0)), count->size());
    const QRect listArea(list->mapToGlobal(QPoint(0, 0)), list->size());
    EXPECT_FALSE(listArea.intersects(countArea)) << "the list leaves the count readable";
    // QRect::bottom() is the last line inside the rectangle. With a label over y 100 to 115 the
    // popup starts at 116, with neither gap nor overlap.
    EXPECT_EQ(listArea.top(), countArea.bottom() + 1) << "right under it";
    EXPECT_EQ(listArea.left(), view->equalField()->mapToGlobal(QPoint(0, 0)).x()) << "in line with the field";
    save(*panel.window(), "filter-panel-text-completions.png");
    QTest::keyClick(field, Qt::Key_Escape);
}

// While the user types, the value list under the completions reads in
// whole rows: the completions end where a row ends, whatever their number
// and however the list changed since they opened.
TEST_F(FilterPanel, TheTextModesCompletionsLieOverWholeRowsOfTheList)
{
    FilterPanelMainView panel(*s_frame, "city");
    StringFilterView* view = shownInTextMode(panel);
    ASSERT_TRUE(view);
    QLineEdit* field = view->equalField()->editor();
    field->setFocus();
    // Fetched once and used for all the texts, so the loop follows one popup through its changes.
    QWidget* popup = view->equalField()->completer()->popup();
    // "Lima" first: the list is empty when "R" brings completions again.
    for (const char* typed : {"Rome", "o", "Lima", "R"}) {
        // The texts take the popup through one match, several (Oslo and Rome both hold an o),
        // none, and then some again. A size kept from the step before would leave part of a row
        // showing.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(typed));
        if (std::string_view(typed) == "Lima") {
            EXPECT_FALSE(popup->isVisible()) << "nothing completes Lima";
            continue;
        }
        ASSERT_TRUE(processEventsUntil([&] { return popup->isVisible(); }, 2000)) << typed;
        // Lets pending layout and repaint events finish; a grab taken earlier could catch the
        // popup or the list at its former size.
        drainEvents();
        const QImage seen = expectTheListReadsInWholeRows(panel, *view->valuesList(), *popup, typed);
        if (std::string_view(typed) == "Rome")
            savePicture(seen, "filter-panel-text-completions-over-rows.png");
        // The label is measured again for each text, as its width and place may follow what it
        // says.
        const QRect countArea(view->matchCountLabel()->mapToGlobal(QPoint(0, 0)), view->matchCountLabel()->size());
        EXPECT_EQ(popup->mapToGlobal(QPoint(0, 0)).y(), countArea.bottom() + 1) << typed << ": still right under the count";
    }
    QTest::keyClick(field, Qt::Key_Escape);
}

// Typing a From date lists its readings where they leave the To field in
// sight, beside or above the field rather than over the next one.
TEST_F(FilterPanel, TheReadingsOfATypedFromDateLeaveTheToFieldInSight)
{
    const QDateTime now(QDate(2024, 3, 13), QTime(12, 0));
    // At the top of the screen (no room above the field) and lower down.
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 300)}) {
        // A new view for each position, so no suggestion panel or text is carried over from the
        // one before.
        DateFilterView view(reader("day"), std::nullopt, DateFilterView::Mode::range, [now] { return now; });
        view.resize(300, 120);
        view.move(at);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        editor::DateInputField* from = view.fromField()->textField();
        from->setFocus();
        from->selectAll();
        // Typed but not committed: the readings are offered only while the text is being edited.
        QTest::keyClicks(from, "next friday");
        ASSERT_TRUE(from->isSuggestionPanelVisible());
        QWidget* readings = from->suggestionPanel();
        const QRect readingsArea(readings->mapToGlobal(QPoint(0, 0)), readings->size());
        const QRect toArea(view.toField()->mapToGlobal(QPoint(0, 0)), view.toField()->size());
        // Checked against both fields. A panel that avoided the To field by covering the text
        // being typed would be no help.
        EXPECT_FALSE(readingsArea.intersects(toArea)) << "the To field stays in sight, at " << at.y();
        const QRect fromArea(from->mapToGlobal(QPoint(0, 0)), from->size());
        EXPECT_FALSE(readingsArea.intersects(fromArea)) << "nor over the field typed in, at " << at.y();
        QTest::keyClick(from, Qt::Key_Escape);
    }
}

TEST_F(FilterPanel, ADateRangeKeepsItsCalendarsFromCrossing)
{
    const QDateTime now(QDate(2024, 3, 13), QTime(12, 0));
    DateFilterView view(reader("day"), std::nullopt, DateFilterView::Mode::range, [now] { return now; });
    ASSERT_TRUE(view.currentRule());
    view.fromField()->setDate(QDate(2024, 3, 1));
    // setDate is a change made in code. The signal is emitted by hand to stand for the user's
    // commit, which is when the view adjusts the other field's limits.
    emit view.fromField()->dateCommitted(QDate(2024, 3, 1));
    // Each field limits the other: To cannot go before 1 March, and From cannot go past 13 March,
    // the day To still holds from the injected clock.
    EXPECT_EQ(view.toField()->minimumDate(), QDate(2024, 3, 1));
    EXPECT_EQ(view.fromField()->maximumDate(), QDate(2024, 3, 13));
    EXPECT_EQ(view.currentRule()->values[0]->toString(CastableTypeId::Date), "2024-03-01");
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    save(view, "filter-date-range.png");
    // The rows' titles take one width, so the two fields line up; each row is
    // at least 28 high; the titles are small secondary text.
    EXPECT_EQ(view.fromField()->mapTo(&view, QPoint(0, 0)).x(), view.toField()->mapTo(&view, QPoint(0, 0)).x());
    for (QWidget* field : {static_cast<QWidget*>(view.fromField()), static_cast<QWidget*>(view.toField())}) {
        EXPECT_GE(field->parentWidget()->height(), 28);
        QLabel* title = nullptr;
        // Only direct children are searched, so labels inside the date field do not count. A row
        // without a title leaves the pointer null and stops at the ASSERT.
        for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            title = label;
        ASSERT_TRUE(title);
        EXPECT_EQ(title->width(), 60);
        EXPECT_LT(title->font().pointSizeF(), view.font().pointSizeF());
        EXPECT_EQ(title->font().weight(), QFont::Medium);
        // Unequal to the ordinary text colour is enough here; the exact shade belongs to the
        // theme.
        EXPECT_NE(title->palette().color(title->foregroundRole()), view.palette().color(QPalette::WindowText));
    }
}

TEST_F(FilterPanel, TimeColumnsOfferValuesFirstAndTheirRangeComparesTimes)
{
    // Stores a tag that time columns do not offer before any panel opens. The temporary QSettings
    // writes the file when it is destroyed at the end of the statement, so the panel can read it,
    // and it has to fall back to the value list.
    QSettings(settingsFolder.filePath("settings.ini"), QSettings::IniFormat).setValue("FilterPanel.lastModeTag.time", 20);
    FilterPanelMainView panel(*s_frame, "clock");
    EXPECT_EQ(panel.currentModeTag(), 0) << "a date tag under the time key";
    panel.chooseMode(30);
    auto* view = dynamic_cast<TimeFilterView*>(panel.currentFilterView());
    ASSERT_TRUE(view);
    // The range opens as the whole day, from the first second to the last.
    EXPECT_EQ(view->fromPicker()->time(), QTime(0, 0, 0));
    EXPECT_EQ(view->toPicker()->time(), QTime(23, 59, 59));
    view->fromPicker()->setTime(QTime(9, 0));
    panel.apply();
    ASSERT_EQ(s_frame->filters().size(), 1u);
    // Time counts microseconds from midnight: 9 hours are 32,400,000,000, more than 32 bits hold,
    // so the multiplication starts from an int64_t.
    EXPECT_EQ(s_frame->filters()[0].values[0], OptionalDatabaseValue(AnyDatabaseValue(Time(int64_t(9) * 3600 * 1000000))));
}

// A time is typed as in any time field: the whole text replaced, digits
// with or without their colons, one field edited in place; the Up and Down
// keys step the field under the caret.
TEST_F(FilterPanel, ATimeIsTypedAsInAnyTimeField)
{
    const struct {
        const char* name;
        bool selectAll;
        const char* typed;
        QTime time;
    } cases[] = {
        {"WholeTextReplaced", true, "17:00:00", QTime(17, 0, 0)},
        {"DigitsWithoutColons", true, "093015", QTime(9, 30, 15)},
        {"HoursAndMinutesOnly", true, "8:05", QTime(8, 5, 0)},
        {"AnAfternoonHour", true, "5pm", QTime(17, 0, 0)},
        {"NoTimeKeepsTheTime", true, "25:99", QTime(12, 0, 0)},
        {"TheMinutesInPlace", false, "45", QTime(12, 45, 0)},
    };
    for (const auto& row : cases) {
        // Each case starts from a new view at 12:00:00. That is the time 25:99 must leave
        // standing, and the one whose hours and seconds the in-place case keeps.
        TimeFilterView view(reader("clock"), std::nullopt, TimeFilterView::Mode::exact, [] { return QTime(12, 0, 0); });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        TimeField* picker = view.timePicker();
        picker->setFocus();
        if (row.selectAll) {
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        } else {
            // The minutes selected, as a double click on them does.
            QTest::keyClick(picker, Qt::Key_Home);
            // From the start of 12:00:00 three steps pass the hours and the colon to position 3,
            // and two more with Shift select the minutes. Typing 45 over them gives 12:45:00.
            for (int step = 0; step < 3; ++step)
                QTest::keyClick(picker, Qt::Key_Right);
            for (int step = 0; step < 2; ++step)
                QTest::keyClick(picker, Qt::Key_Right, Qt::ShiftModifier);
        }
        QTest::keyClicks(picker, QString::fromLatin1(row.typed));
        // Return commits the text; the time, the text shown and the rule are compared after it, so
        // a field that holds one time and shows another fails.
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(picker->time(), row.time) << row.name << ": " << picker->text().toStdString();
        EXPECT_EQ(picker->text(), row.time.toString(QStringLiteral("HH:mm:ss"))) << row.name << ": shown as it holds it";
        EXPECT_EQ(view.currentRule(), exactTimeRule("clock", row.time)) << row.name;
    }

    TimeFilterView stepped(reader("clock"), std::nullopt, TimeFilterView::Mode::exact, [] { return QTime(12, 0, 0); });
    stepped.show();
    TimeField* picker = stepped.timePicker();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Home);
    // The caret at the start is in the hours, so Down takes 12 to 11. At the end it is in the
    // seconds, where Up makes 0 into 1. Neither step needs a Return.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->time(), QTime(11, 0, 0)) << "Down on the hours";
    QTest::keyClick(picker, Qt::Key_End);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->time(), QTime(11, 0, 1)) << "Up on the seconds";
}

TEST_F(FilterPanel, AColumnWithoutCountsShowsOnlyTheSpinner)
{
    // The rule is stored before the panel opens, so there is something to clear although no values
    // have arrived.
    s_frame->setFilters({FilterRule{"missing", ComparisonOperator::IS_IN, {}}});
    FilterPanelMainView panel(*s_frame, "missing");
    EXPECT_TRUE(panel.isWaitingForValues());
    EXPECT_EQ(panel.currentFilterView(), nullptr);
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    // Clear works without the values, since it only removes the stored rule. Apply needs a view to
    // take a rule from, and there is none yet.
    EXPECT_TRUE(panel.clearButton()->isEnabled());
}

TEST_F(FilterPanel, TheWindowOpensAtTheClickAndClosingTellsTheTable)
{
    FilterPanelController controller;
    int closed = 0;
    controller.onClose = [&] { ++closed; };
    controller.show(*s_frame, 1, "city", QPoint(40, 50), nullptr);
    ASSERT_TRUE(controller.filterPanel());
    EXPECT_EQ(controller.filterPanel()->size(), QSize(320, 420));
    EXPECT_EQ(controller.filterPanel()->minimumSize(), QSize(320, 120));
    EXPECT_EQ(controller.filterPanel()->windowTitle(), "city") << "the window is titled by its column";
    EXPECT_EQ(controller.columnIndex(), 1);
    // Showing a second panel closes the first and reports it through onClose before anything else
    // is closed, so the count is already 1 here.
    controller.show(*s_frame, 2, "amount", QPoint(40, 50), nullptr);
    EXPECT_EQ(closed, 1) << "one panel at a time";
    EXPECT_EQ(controller.columnName(), "amount");
    controller.filterPanel()->close();
    EXPECT_EQ(closed, 2);
    // Once closed, the controller names no column; an empty optional says so, since 0 would be a
    // column's index.
    EXPECT_EQ(controller.columnIndex(), std::nullopt);
}

// The panel belongs to the table that opened it: Escape closes it, and it
// goes when the table is put away (another tab shows) or goes itself.
TEST_F(FilterPanel, EscapeClosesThePanelAndItGoesWithItsTablesTab)
{
    // A small stand for a window with tabs: page 0 holds the table the panel is opened for, and
    // page 1 is another tab.
    QWidget window;
    auto* tabs = new QStackedWidget(&window);
    auto* table = new QLineEdit;
    tabs->addWidget(table);
    tabs->addWidget(new QWidget);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FilterPanelController controller;
    int closed = 0;
    controller.onClose = [&] { ++closed; };

    controller.show(*s_frame, 1, "city", QPoint(40, 50), table);
    ASSERT_TRUE(controller.filterPanel());
    EXPECT_EQ(test::escapeLeavesOpen(controller.filterPanel()), QString());
    EXPECT_EQ(closed, 1);

    controller.show(*s_frame, 1, "city", QPoint(40, 50), table);
    // Switching the page hides the table without destroying it; the event loop is run once so that
    // work queued by the hiding is done before the check.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(controller.filterPanel()) << "another tab shows: the panel went with its table";
    EXPECT_EQ(closed, 2);

    // The table must be in sight again before a panel is opened for it a third time.
    tabs->setCurrentIndex(0);
    controller.show(*s_frame, 1, "city", QPoint(40, 50), table);
    // Destroyed while its panel is open. From here on the controller must not use the table, and
    // the closing is still reported once.
    delete table;
    QApplication::processEvents();
    EXPECT_FALSE(controller.filterPanel()) << "the table went: so did its panel";
    EXPECT_EQ(closed, 3);
}

TEST(FilterPanelPlacement, ThePanelStaysOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize panel(320, 420);
    // The panel is pushed back just far enough to fit: 1600 - 320 = 1280 at the right, 1000 - 420
    // = 580 at the bottom, and 0 at the left and top.
    const std::vector<std::tuple<QPoint, QPoint, const char*>> cases{
        {QPoint(100, 200), QPoint(100, 200), "fits: at the anchor"},
        {QPoint(1500, 200), QPoint(1280, 200), "right edge"},
        {QPoint(100, 900), QPoint(100, 580), "bottom edge"},
        {QPoint(-50, -20), QPoint(0, 0), "left and top edges"},
    };
    for (const auto& [anchor, origin, name] : cases)
        EXPECT_EQ(FilterPanelController::panelOrigin(anchor, panel, screen), origin) << name;
    // Fitting the right edge alone would give 1600 - 2000 = -400. The left and top limits have the
    // last word, so the origin is 0, 0.
    EXPECT_EQ(FilterPanelController::panelOrigin(QPoint(10, 10), QSize(2000, 1200), screen), QPoint(0, 0))
        << "larger than the screen: the top-left stays visible";
    // This screen starts at x 1600 and ends at 2880, and 1700 + 320 = 2020 fits, so the anchor
    // stays. Limits counted from 0 instead of the screen's own origin would move it.
    EXPECT_EQ(FilterPanelController::panelOrigin(QPoint(1700, 50), panel, QRect(1600, 0, 1280, 800)), QPoint(1700, 50))
        << "a second screen";
}

TEST(RangeSlider, ValuesStayInsideTheRangeAndANaNIsNeverTaken)
{
    RangeSliderControl slider;
    slider.resize(300, 26);
    slider.setMinValue(0);
    slider.setMaxValue(10);
    // Both ends are out of range and are brought to the nearest limit, 0 and 10.
    slider.setValues(-5, 20);
    EXPECT_EQ(slider.lowerValue(), 0);
    EXPECT_EQ(slider.upperValue(), 10);
    // When the two cross, the lower value wins and the upper is raised to it: 8 and 3 become 8 and
    // 8.
    slider.setValues(8, 3);
    EXPECT_EQ(slider.lowerValue(), 8);
    EXPECT_EQ(slider.upperValue(), 8) << "upper never below lower";
    // Comparisons with NaN are false, so a plain range check would not stop it; the maximum in
    // place before has to stay.
    slider.setMaxValue(std::nan(""));
    EXPECT_EQ(slider.maxValue(), 10);
    slider.setFloat(false);
    EXPECT_EQ(slider.lowerField()->text(), QStringLiteral("8"));

    int reports = 0;
    QObject::connect(&slider, &RangeSliderControl::valuesChanged, [&] { ++reports; });
    slider.setValues(5, 10);
    EXPECT_EQ(reports, 0) << "values set in code are not reported";
    // A press on the bare track left of the range brings the lower thumb there.
    const double x = slider.valueToX(2);
    // The position is cut to a whole pixel, so the value read back is only close to 2, hence the
    // tolerance of 0.1. The y of 13 is the middle of the 26 high slider.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(int(x), 13));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(int(x), 13));
    // The press and its release together make one report, and the upper thumb does not move.
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(slider.lowerValue(), 2, 0.1);
    EXPECT_EQ(slider.upperValue(), 10);
}

// A key in the Text field costs what the panel shows for it, not what the
// column holds: its completions, the count (no value read) and the rows the
// list paints, while thousands of values contain the text. Counted by the
// values the engine's result hands out.
TEST_F(ManyValuesPanel, AKeyInTheTextFieldReadsWhatItShowsHoweverManyValuesMatch)
{
    FilterPanelMainView panel(*s_frame, "code");
    StringFilterView* view = shownInTextMode(panel);
    ASSERT_TRUE(view);
    QLineEdit* field = view->equalField()->editor();
    field->setFocus();
    // The counter belongs to the result the view reads from, so reads made by the completions and
    // by painting the list both add to it.
    const ValueCountsColumn& counts = *view->reader().data();
    QListView* list = view->valuesList();
    for (const auto& [key, matching] : std::vector<std::pair<char, int64_t>>{{'v', distinct + 1}, {'1', 11111}, {'2', 1111}}) {
        // Only the difference is judged, so what opening the panel and the earlier keys read does
        // not count. The field is not emptied between keys: it holds v, then v1, then v12.
        const uint64_t before = counts.valuesRead();
        QTest::keyClick(field, key);
        // What the key shows, painted.
        (void)panel.grab();
        (void)view->equalField()->completer()->popup()->grab();
        // Taken after the two grabs, because rows and completions are read when they are painted;
        // taken earlier it would miss them.
        const uint64_t read = counts.valuesRead() - before;
        EXPECT_EQ(view->matchCountLabel()->text(), matchCountText(field->text(), matching)) << key;
        // Twenty completions and the value typed in full; each row in sight
        // read for its text, its box and its accessible text.
        const int rowsShown = list->viewport()->height() / std::max(1, list->sizeHintForRow(0)) + 2;
        // The 2 added to the rows allows for rows cut off at the top and bottom, and the maximum
        // avoids a division by a height below 1. A viewport of 220 with rows of 22 gives 12 rows
        // and a limit of 21 + 36 = 57 reads, far below the thousands that match.
        EXPECT_LE(read, uint64_t(21 + 3 * rowsShown)) << key << ": the completions and the painted rows, of " << matching;
        // A list of completions as long as it grows lies over whole rows too.
        const QImage seen
            = expectTheListReadsInWholeRows(panel, *list, *view->equalField()->completer()->popup(), std::string(1, key));
        if (key == '1')
            savePicture(seen, "filter-panel-text-many-completions.png");
    }
}
