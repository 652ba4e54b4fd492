// The completion list and its detail: what the filter keeps and in which
// order, how tall the table is, moving and choosing, and the detail of the
// selected entry.

#include "EditorTestHost.h"

#include "VornEditor/Views/AutocompletePanelDetailView.h"
#include "VornEditor/Views/CompletionListModel.h"
#include "VornEditor/Views/EditorPalette.h"

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn::editor {
namespace {

using test::drainEvents;

// The items come in the order of the names given, so a test can tell the filter's ordering from
// that of its input.
std::vector<CompletionItem> columns(std::initializer_list<const char*> names)
{
    std::vector<ColumnReferenceEntity> entities;
    for (const char* name : names)
        entities.push_back({QString::fromUtf8(name), QStringLiteral("Sales"), QStringLiteral("STRING"), std::nullopt});
    return columnCompletionItems(entities);
}

// Reads the entries left after filtering, in the order in which the list shows them.
QStringList titles(const AutocompletePanelView& view)
{
    QStringList result;
    for (const CompletionItem& item : view.suggestions())
        result.append(item.title);
    return result;
}

TEST(CompletionListModel, PassesTheModelTesterThroughEveryUpdate)
{
    CompletionListModel model;
    // Attached before the first update, so that it hears the model's signals from the start; in
    // Fatal mode a breach of the model rules aborts the run instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The second argument has one entry for each suggestion, here two empty ones.
    model.setSuggestions(columns({"a", "b"}), {{}, {}}, QStringLiteral("x"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1)).toString(), u"b");
    EXPECT_EQ(model.data(model.index(1), Qt::AccessibleTextRole).toString(), u"Column: b");
    model.setSuggestions({}, {}, {});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(AutocompletePanelView, FuzzyFilteringPutsPrefixesFirstCapitalsBeforeSmallLetters)
{
    AutocompletePanelView view(AutocompletePanelTheme::light, DetailPosition::bottom, VornEditorTheme::lightTheme());
    // The name revenue has no c and drops out. Column1 matches although the prefix is in small
    // letters, and comes before col_a although it was given after it.
    EXPECT_TRUE(view.updateSuggestions(columns({"revenue", "col_a", "Column1"}), QStringLiteral("col")));
    EXPECT_EQ(titles(view), (QStringList {QStringLiteral("Column1"), QStringLiteral("col_a")}));
    EXPECT_EQ(view.selectedRow(), 0);
    // Two rows of 25 and 10 more make 60.
    EXPECT_EQ(view.tableHeight(), 60);
    QSignalSpy emptied(&view, &AutocompletePanelView::emptied);
    // Without a match the call returns false and keeps the old rows. The signal must come later,
    // not within the call: wait() counts only what is emitted while it runs.
    EXPECT_FALSE(view.updateSuggestions(columns({"revenue"}), QStringLiteral("zz")));
    EXPECT_EQ(titles(view).size(), 2) << "the list stays until the panel goes";
    ASSERT_TRUE(emptied.wait(500)) << "a turn later";
}

TEST(AutocompletePanelView, TableHeightsAndScroller)
{
    AutocompletePanelView view(AutocompletePanelTheme::dark, DetailPosition::top, VornEditorTheme::darkTheme());
    std::vector<ColumnReferenceEntity> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back({QStringLiteral("c%1").arg(i), {}, QStringLiteral("INTEGER"), std::nullopt});
    view.updateSuggestions(columnCompletionItems(nine), {});
    // Nine rows still fit in full: 9 times 25 and 10 more is 235. A tenth would need 260, but the
    // height stops at 250 and the scroll bar is allowed; an empty list keeps just the 10.
    EXPECT_EQ(view.tableHeight(), 235);
    EXPECT_EQ(view.listView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    nine.push_back({QStringLiteral("c9"), {}, QStringLiteral("INTEGER"), std::nullopt});
    view.updateSuggestions(columnCompletionItems(nine), {});
    EXPECT_EQ(view.tableHeight(), 250);
    EXPECT_EQ(view.listView()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    view.updateSuggestions({}, {});
    EXPECT_EQ(view.tableHeight(), 10);
}

TEST(AutocompletePanelView, ValuesUsePrefixSearchCutAtTwoHundred)
{
    AutocompletePanelView view(AutocompletePanelTheme::light, DetailPosition::bottom, VornEditorTheme::lightTheme());
    view.usePrefixSearch = true;
    std::vector<ColumnValueEntity> values;
    // Padding to three digits gives v000 to v499. Without it the value v49 itself would match the
    // prefix below too, and there would be 11 results instead of 10.
    for (int i = 0; i < 500; ++i)
        values.push_back({QStringLiteral("v%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("c"), i, ColumnValueEntity::ValueType::string});
    view.updateSuggestions(valueCompletionItems(values), {});
    EXPECT_EQ(view.suggestions().size(), 200u);
    // All ten matches lie beyond the first 200 values, so this also shows that the cut is made
    // after filtering, not before.
    view.updateSuggestions(valueCompletionItems(values), QStringLiteral("v49"));
    EXPECT_EQ(view.suggestions().size(), 10u) << "v490 … v499";
}

TEST(AutocompletePanelView, MovingStaysInTheListAndChoosingHandsTheEntryOnOnce)
{
    AutocompletePanelView view(AutocompletePanelTheme::light, DetailPosition::bottom, VornEditorTheme::lightTheme());
    view.updateSuggestions(columns({"a", "b"}), {});
    QSignalSpy chosen(&view, &AutocompletePanelView::itemSelected);
    // From row 0 the two steps lead to 1 and stay there; a list that wrapped around would be back
    // at 0. The two steps up check the other end in the same way.
    view.selectNextRow();
    view.selectNextRow();
    EXPECT_EQ(view.selectedRow(), 1) << "no wrap-around";
    view.selectPreviousRow();
    view.selectPreviousRow();
    EXPECT_EQ(view.selectedRow(), 0);
    view.confirmSelection();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().value<CompletionItem>().title, u"a");
}

TEST(AutocompletePanelView, ALongTitleIsCutWithAnEllipsisInsideItsRow)
{
    const QString name = QStringLiteral("a_very_long_column_name_that_cannot_fit_into_one_row_of_the_list");
    EXPECT_EQ(elidedRowTitle(QStringLiteral("short"), {}, editorFont(), 200), u"short");
    const QString cut = elidedRowTitle(name, {}, editorFont(), 200);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // Without its last character, the ellipsis, what remains must be the unchanged beginning of
    // the name.
    EXPECT_TRUE(name.startsWith(cut.chopped(1)));
    EXPECT_LE(QFontMetricsF(editorFont()).horizontalAdvance(cut), 200);

    AutocompletePanelView view(AutocompletePanelTheme::light, DetailPosition::bottom, VornEditorTheme::lightTheme());
    view.updateSuggestions(columnCompletionItems({{name, QStringLiteral("Sales"), QStringLiteral("STRING"), std::nullopt}}), {});
    view.show();
    // The pending events are handled first, so that the row has its final place before the picture
    // is taken.
    drainEvents();
    const QImage picture = view.listView()->viewport()->grab().toImage();
    const QRect row = view.listView()->visualRect(view.model()->index(0));
    // The title ends before the row's right margin (8 points): the
    // ellipsis, not letters cut off at the edge.
    const int middle = row.center().y();
    // Sampled inside the right margin, where no title is drawn, so it gives the row's own
    // background whether or not the row is selected.
    const QColor background = picture.pixelColor(row.right() - 6, middle);
    int inkAtTheEdge = 0;
    // Looks at the four columns that end at the margin: with the row's right edge at 299 these are
    // 288 to 291. A grey difference of up to 60 is tolerated, so only clear strokes of letters
    // count.
    for (int y = row.top() + 2; y < row.bottom() - 2; ++y)
        for (int x = row.right() - 8 - 3; x <= row.right() - 8; ++x)
            inkAtTheEdge += std::abs(qGray(picture.pixel(x, y)) - qGray(background.rgb())) > 60 ? 1 : 0;
    EXPECT_EQ(inkAtTheEdge, 0);
}

TEST(AutocompletePanelDetailView, ShowsTitleDetailAndDescriptionOfTheEntry)
{
    const std::vector<CompletionItem> values = valueCompletionItems({{QStringLiteral("Boston"), QStringLiteral("city"), 1234,
        ColumnValueEntity::ValueType::string}});
    AutocompletePanelDetailView detail(values.front(), VornEditorTheme::lightTheme());
    // The label holds rich text, so the quotes around the value may be written as they are or as
    // character references; either is accepted.
    EXPECT_TRUE(detail.titleLabel()->text().contains(QStringLiteral("&#x27;Boston&#x27;")) || detail.titleLabel()->text().contains(QStringLiteral("'Boston'")));
    EXPECT_FALSE(detail.trailingDetailLabel()->isHidden());
    EXPECT_TRUE(detail.trailingDetailLabel()->text().contains(QStringLiteral("1.2K")));
    EXPECT_LE(detail.trailingDetailLabel()->maximumWidth(), AutocompletePanelDetailView::maximumDetailWidth);
    EXPECT_FALSE(detail.descriptionLabel()->isHidden());

    const CompletionItem bare{QStringLiteral("x"), {}, CompletionType::keyword, nullptr};
    // The same view is used again on purpose: labels shown for the entry before must be hidden
    // when the next one has nothing to put in them.
    detail.update(bare, VornEditorTheme::lightTheme());
    EXPECT_TRUE(detail.trailingDetailLabel()->isHidden());
    EXPECT_TRUE(detail.descriptionLabel()->isHidden()) << "no entity: no description";
}

TEST(AutocompletePanelDetailView, ATitleOfMoreThanFiveLinesEndsInAnEllipsisWithTheWholeAsToolTip)
{
    std::vector<LanguageFunctionParameter> parameters;
    // Forty parameters make a signature far longer than five lines at the width of 300 set below.
    for (int i = 0; i < 40; ++i)
        parameters.push_back({QStringLiteral("parameter_%1").arg(i), QStringLiteral("STRING"), QString()});
    VornEditorLanguage language;
    language.functions.emplace_back(QStringLiteral("wide"), parameters, QStringLiteral("STRING"), QStringLiteral("Many."),
        QString(), LanguageFunctionType::scalar);
    const CompletionItem item = language.completionItems().front();
    AutocompletePanelDetailView detail(item, VornEditorTheme::lightTheme());
    detail.resize(300, 400);
    detail.show();
    drainEvents();
    const QString signature = item.attributedTitle(VornEditorTheme::lightTheme()).plainText();
    EXPECT_EQ(detail.titleLabel()->toolTip(), signature);
    // The label's text is rich text; reading it through a document gives the plain characters that
    // can be compared with the signature.
    QTextDocument shown;
    shown.setHtml(detail.titleLabel()->text());
    EXPECT_TRUE(shown.toPlainText().endsWith(QChar(0x2026))) << shown.toPlainText().toStdString();
    EXPECT_TRUE(signature.startsWith(shown.toPlainText().chopped(1)));
    // The title's lines are its font's real line spacing apart; the view
    // keeps five of them, each rounded up.
    const int lineHeight = int(std::ceil(QFontMetricsF(editorFont()).lineSpacing()));
    // With a line spacing of 14.4, for example, a line counts as 15: the title may be at most 76
    // high and must be higher than 60, so a title cut to four lines would fail as well.
    EXPECT_LE(detail.titleLabel()->height(), 5 * lineHeight + 1);
    EXPECT_GT(detail.titleLabel()->height(), 4 * lineHeight) << "it uses its five lines";

    const CompletionItem shortOne = VornEditorLanguage::exampleVornSQL().completionItems().front();
    // A title that fits must also clear the tool tip left by the long one before it.
    detail.update(shortOne, VornEditorTheme::lightTheme());
    EXPECT_TRUE(detail.titleLabel()->toolTip().isEmpty());
}

} // namespace
} // namespace vorn::editor

// The macro specialises a template of Qt's and therefore has to stand outside the namespaces, with
// the type's full name.
Q_DECLARE_METATYPE(vorn::editor::CompletionItem)
