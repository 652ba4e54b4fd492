// A frame's dictionary tab as a person uses it: the header's name with its
// button to the frame's tab, the placeholder of a column without a
// description, who wrote a description, one click to edit, and a column's
// menu copying its description or its name.

#include "DictionaryPageTestSupport.h"

#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryViews/AdvisorySheetDialogs.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// The orders frame's page: three text columns.
struct PageFixture : DictionaryPageFixture {
    std::shared_ptr<DataFrame> orders = addFrame("orders", {"price", "note", "region"});
};

// Shows the widget at `size` and waits until it is on the screen.
void showExposed(QWidget& widget, QSize size)
{
    widget.resize(size);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out.append(action->isSeparator() ? QStringLiteral("|") : action->text() + (action->isEnabled() ? "" : " (off)"));
    return out;
}

TEST(DictionaryPageView, TheHeaderGoesToTheFramesTab)
{
    PageFixture fixture;
    DictionaryPageView view(*fixture.orders);
    view.resize(900, 500);
    view.show();
    auto* title = view.findChild<QLabel*>(QStringLiteral("DictionaryTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "orders");
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("DictionarySubtitle"))->text(), "Data Dictionary");
    EXPECT_EQ(view.goToFrameButton()->toolTip(), "Go to frame");
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs);
    QTest::mouseClick(view.goToFrameButton(), Qt::LeftButton);
    ASSERT_TRUE(tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->id(), fixture.orders->id()) << "the frame's own tab";
    EXPECT_EQ(controlsWithoutHumanNames({&view}), QStringList());

    // A name too long for the header is cut; the buttons stay whole.
    fixture.orders->setName(std::string(300, 'x'));
    view.resize(700, 500);
    QApplication::processEvents();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    EXPECT_LE(title->geometry().right(), view.goToFrameButton()->geometry().left());
    EXPECT_TRUE(view.generateButton()->geometry().right() <= view.width());
    // The header's content stands 20 px below the top and 24 px in from the sides.
    EXPECT_EQ(view.width() - 1 - view.generateButton()->geometry().right(), 24);
    EXPECT_GE(title->geometry().top(), 20);
    EXPECT_EQ(title->geometry().left(), 24);
}

// The sidebar's dictionary list: each row its dataset symbol in purple
// before the name, the list 8 px below the section's top.
TEST(DictionaryNavigatorView, ListsTheFramesWithTheirSymbol)
{
    PageFixture fixture;
    fixture.addFrame("costs");
    DictionaryNavigatorView list(fixture.document);
    list.resize(240, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("costs"));
    EXPECT_EQ(list.viewport()->geometry().top(), 8);

    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(list.grab().save(QStringLiteral(VORN_SCREENSHOTS "/dictionary-navigator.png")));
    const QImage shown = list.viewport()->grab().toImage();
    const QRect row = list.visualRect(list.model()->index(0, 0));
    const qreal ratio = shown.devicePixelRatio();
    EXPECT_TRUE(paintsColour(shown.copy(QRectF(row.topLeft() * ratio, QSizeF(28, row.height()) * ratio).toRect()),
        QColor(175, 82, 222), 24))
        << "the dataset symbol before the name";
    EXPECT_GE(row.height(), 16);

    // Taking the focus opens nothing; choosing a row opens its dictionary.
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs);
    list.activateWindow();
    list.setFocus();
    drainEvents();
    EXPECT_FALSE(tabs->selectedTab() && tabs->selectedTab()->itemType() == framePageKinds::dictionary)
        << "the focus alone opened a dictionary";
    QTest::keyClick(&list, Qt::Key_Down);
    drainEvents();
    ASSERT_TRUE(tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->itemType(), framePageKinds::dictionary);
}

// The missing-descriptions sheet: what is missing under "Missing
// Description" and "Type", Cancel apart at the leading end, and Return on
// the default button (Generate, or Edit while no model can generate) opening
// the frame's dictionary; with nothing missing, no table.
TEST(MissingDescriptionsSheet, ListsWhatIsMissingAndReturnOpensTheDictionary)
{
    PageFixture fixture;
    setFrameDescription(*fixture.orders, DescriptionEntryType::frame(), "Orders", DescriptionSource::user);
    setFrameDescription(*fixture.orders, DescriptionEntryType::column("note"), "Free text", DescriptionSource::user);
    const Advisory advisory(fixture.orders->id(), "orders", fixture.orders->flowDataFrame()->source().flowSourceType(),
        AdvisoryType::optimizationMissingDescriptions);
    std::unique_ptr<QDialog> sheet(makeMissingDescriptionsSheet(MissingDescriptionsSheetItem(advisory), fixture.document, nullptr));
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    // The heading: the title, and under it the description a size smaller.
    auto* title = sheet->findChild<QLabel*>(QStringLiteral("AdvisoryTitle"));
    auto* description = sheet->findChild<QLabel*>(QStringLiteral("AdvisoryDescription"));
    ASSERT_TRUE(title && description);
    EXPECT_LT(QFontInfo(description->font()).pixelSize(), QFontInfo(title->font()).pixelSize());
    EXPECT_GT(description->geometry().top(), title->geometry().top());
    auto* table = sheet->findChild<QTableWidget*>(QStringLiteral("MissingDescriptions"));
    ASSERT_TRUE(table && table->isVisible());
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Missing Description"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Type"));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("price"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("region"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("String"));

    auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("CancelMissingDescriptions"));
    auto* edit = sheet->findChild<QPushButton*>(QStringLiteral("EditDescriptions"));
    auto* generate = sheet->findChild<QPushButton*>(QStringLiteral("GenerateDescriptions"));
    ASSERT_TRUE(cancel && edit && generate);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_LT(cancel->geometry().right(), edit->geometry().left());
    EXPECT_LT(edit->geometry().right(), generate->geometry().left());
    EXPECT_FALSE(generate->isEnabled()) << "no model here";
    EXPECT_TRUE(edit->isDefault());
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs && tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->itemType(), framePageKinds::dictionary);
    EXPECT_FALSE(fixture.orders->pendingGenerateDescriptions);

    setFrameDescription(*fixture.orders, DescriptionEntryType::column("price"), "Euros", DescriptionSource::user);
    setFrameDescription(*fixture.orders, DescriptionEntryType::column("region"), "Where", DescriptionSource::user);
    std::unique_ptr<QDialog> complete(makeMissingDescriptionsSheet(MissingDescriptionsSheetItem(advisory), fixture.document, nullptr));
    EXPECT_FALSE(complete->findChild<QTableWidget*>()) << "nothing missing: no table";
}

// An error's sheet: its domain and code, a line, then its details in the
// order of their keys, each label right-aligned in 100 px; Close alone.
// Without details there is no line.
TEST(AdvisorySheet, AnErrorShowsItsDomainCodeAndDetailsByKey)
{
    PageFixture fixture;
    const FlowSourceType kind = fixture.orders->flowDataFrame()->source().flowSourceType();
    const Advisory failed(fixture.orders->id(), "orders", kind, AdvisoryType::errorCompute,
        VornError("error.file.missing", "io", "The file is gone.", {{"path", "/data/orders.csv"}, {"line", "3"}}));
    std::unique_ptr<QDialog> sheet(makeAdvisorySheet(AdvisorySheetItem(failed), fixture.document, nullptr));
    ASSERT_NO_FATAL_FAILURE(showExposed(*sheet, sheet->sizeHint()));
    auto* details = sheet->findChild<QWidget*>(QStringLiteral("AdvisoryErrorDetails"));
    ASSERT_TRUE(details && details->isVisible());
    EXPECT_GE(details->width(), 400);
    // The labels, top to bottom.
    QList<QLabel*> labelWidgets;
    for (QLabel* label : details->findChildren<QLabel*>())
        if (label->alignment() & Qt::AlignRight)
            labelWidgets.append(label);
    std::sort(labelWidgets.begin(), labelWidgets.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList labels;
    for (QLabel* label : labelWidgets) {
        labels.append(label->text());
        EXPECT_EQ(label->width(), 100);
    }
    ASSERT_EQ(labels, (QStringList{"Domain", "Code", "line", "path"}));
    auto* divider = details->findChild<QFrame*>(QStringLiteral("AdvisoryErrorDivider"));
    ASSERT_TRUE(divider && divider->isVisible());
    EXPECT_GT(divider->y(), labelWidgets[1]->y());
    EXPECT_LT(divider->y(), labelWidgets[2]->y());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("AdvisoryFix"))) << "Close alone";

    const Advisory bare(fixture.orders->id(), "orders", kind, AdvisoryType::errorFilter,
        VornError("error.filter", "engine", "The filter failed."));
    std::unique_ptr<QDialog> plain(makeAdvisorySheet(AdvisorySheetItem(bare), fixture.document, nullptr));
    EXPECT_FALSE(plain->findChild<QFrame*>(QStringLiteral("AdvisoryErrorDivider"))) << "no details, no line";
}

TEST(DictionaryPageView, AColumnsMenuCopiesItsDescriptionOrItsName)
{
    PageFixture fixture;
    DictionaryPageView view(*fixture.orders);
    view.resize(900, 500);
    view.show();
    view.page()->setColumnDescription(std::string("The price in euros"), "price", DescriptionSource::llm);
    view.page()->reloadColumns();
    ASSERT_TRUE(view.page()->rows().at(0).description.has_value());
    std::unique_ptr<QMenu> described(view.makeColumnMenu(0));
    EXPECT_EQ(titles(*described).mid(0, 3), (QStringList{"Copy Description", "Copy Name", "|"}));
    described->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "The price in euros");
    std::unique_ptr<QMenu> bare(view.makeColumnMenu(1));
    EXPECT_EQ(titles(*bare)[0], "Copy Description (off)") << "nothing to copy";
    bare->actions()[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "note") << "exactly the name";
    EXPECT_EQ(DictionaryPageView::authorText(DescriptionSource::llm), "Generated by AI");
    EXPECT_EQ(DictionaryPageView::authorText(DescriptionSource::user), "Written by user");
}

// A column's details link opens its frame's dictionary at that column:
// its row selected and scrolled into view, whether the tab's page is built
// as the tab opens or was open already; a column the frame lacks moves
// nothing.
TEST(DictionaryPageView, AColumnsDetailsLinkSelectsAndScrollsToItsRow)
{
    DictionaryPageFixture fixture;
    const auto orders = fixture.addFrame("orders");
    auto schema = std::make_shared<Schema>();
    for (int i = 0; i < 80; ++i)
        schema->columns.emplace_back("column_" + std::to_string(i), CastableType::String(), "VARCHAR");
    editState(*orders, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);

    openFrameDictionary(fixture.document, orders->id(), "column_70");
    DocumentTabBarManager* tabs = tabBarManager(fixture.document);
    ASSERT_TRUE(tabs && tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->itemType(), framePageKinds::dictionary);
    // The window builds the page of the tab it shows.
    DictionaryPageView view(*orders);
    view.resize(900, 500);
    view.show();
    drainEvents();
    QTableView* table = view.columnTable();
    const auto shows = [&](int row) {
        const QModelIndex index = table->model()->index(row, 0);
        return table->currentIndex().row() == row && table->selectionModel()->isRowSelected(row, {})
            && table->viewport()->rect().contains(table->visualRect(index));
    };
    EXPECT_TRUE(shows(70)) << "the page built as the tab opened";

    openFrameDictionary(fixture.document, orders->id(), "column_3");
    drainEvents();
    EXPECT_TRUE(shows(3)) << "the page already open";
    openFrameDictionary(fixture.document, orders->id(), "no_such_column");
    drainEvents();
    EXPECT_TRUE(shows(3));
}

TEST(DictionaryPageView, AnEmptyDescriptionShowsThePlaceholderAndOneClickEditsIt)
{
    PageFixture fixture;
    DictionaryPageView view(*fixture.orders);
    ASSERT_NO_FATAL_FAILURE(showExposed(view, QSize(900, 500)));
    view.page()->setColumnDescription(std::string("The price in euros"), "price", DescriptionSource::llm);
    view.page()->setColumnDescription(std::string("Free text the clerk wrote"), "region", DescriptionSource::user);
    view.page()->reloadColumns();
    ASSERT_EQ(view.page()->rows().at(2).source, DescriptionSource::user);
    EXPECT_EQ(view.columnTable()->model()->index(0, 2).data(DictionaryColumnModel::SourceRole).toInt(), int(DescriptionSource::llm));
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/dictionary-page.png")));
    // The placeholder is drawn where the empty description is: its cell
    // holds placeholder-coloured pixels, as a written one holds text pixels.
    QTableView* table = view.columnTable();
    const QImage shown = table->viewport()->grab().toImage();
    const QRect empty = table->visualRect(table->model()->index(1, 2));
    const qreal ratio = shown.devicePixelRatio();
    const QColor background = shown.pixelColor(QPoint(int((empty.left() + 1) * ratio), int((empty.top() + 1) * ratio)));
    bool drawn = false;
    for (int x = empty.left(); x < empty.left() + 120 && !drawn; ++x)
        for (int y = empty.top(); y < empty.bottom() && !drawn; ++y)
            drawn = shown.pixelColor(QPoint(int(x * ratio), int(y * ratio))) != background;
    EXPECT_TRUE(drawn) << "the placeholder of the empty description";

    const QRect cell = table->visualRect(table->model()->index(1, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QPointer<QPlainTextEdit> editor = table->findChild<QPlainTextEdit*>(QStringLiteral("DescriptionEditor"));
    ASSERT_TRUE(editor && editor->isVisible()) << "one click starts editing";
    EXPECT_TRUE(editor->hasFocus());

    // The editor wraps what is typed, and the row grows with it; Return
    // ends the edit and stores the text trimmed, as the user's.
    QString words;
    for (int i = 0; i < 30; ++i)
        words += QStringLiteral("long ");
    QTest::keyClicks(editor.data(), words);
    drainEvents();
    EXPECT_GT(table->rowHeight(1), 28) << "the row grows as the text wraps";
    EXPECT_TRUE(view.page()->rows().at(1).description == std::nullopt) << "nothing stored while typing";
    QTest::keyClick(editor.data(), Qt::Key_Return);
    drainEvents();
    EXPECT_TRUE(!editor || !editor->isVisible()) << "Return ends the edit";
    EXPECT_EQ(view.page()->rows().at(1).description, words.trimmed().toStdString());
    EXPECT_EQ(view.page()->rows().at(1).source, DescriptionSource::user);
}

// The columns table as it is drawn: each column's width, the least a user
// may narrow one to, the description taking the rest; a description that
// wraps makes its row taller, and less so once the table is wider; each
// state a chip of its colour.
TEST(DictionaryPageView, TheColumnsTableSizesItsColumnsAndRowsAndDrawsTheStateChips)
{
    PageFixture fixture;
    DictionaryPageView view(*fixture.orders);
    ASSERT_NO_FATAL_FAILURE(showExposed(view, QSize(900, 500)));
    drainEvents();
    QTableView* table = view.columnTable();
    QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::NameColumn), 140);
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::TypeColumn), 80);
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::StatusColumn), 80);
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::DescriptionColumn), table->viewport()->width() - 300)
        << "the description takes the rest";
    header->resizeSection(DictionaryColumnModel::TypeColumn, 10);
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::TypeColumn), 50) << "not narrower than its least";
    EXPECT_EQ(header->sectionSize(DictionaryColumnModel::DescriptionColumn), table->viewport()->width() - 270);
    for (int column = 0; column < DictionaryColumnModel::ColumnCount; ++column)
        EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Interactive) << "the user resizes column " << column;

    EXPECT_EQ(table->rowHeight(1), 28);
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("quantity ");
    view.page()->setColumnDescription(words.trimmed().toStdString(), "note", DescriptionSource::user);
    view.page()->reloadColumns();
    drainEvents();
    const int narrow = table->rowHeight(1);
    EXPECT_GT(narrow, 3 * QFontMetrics(table->font()).height() / 2 + 28) << "wrapped to several lines";
    EXPECT_EQ(table->rowHeight(0), 28);
    view.resize(1400, 500);
    drainEvents();
    EXPECT_LT(table->rowHeight(1), narrow) << "fewer lines in a wider column";
    EXPECT_GE(table->rowHeight(1), 28);

    // The chip of "NEW" (price has no description) holds the system blue.
    const QImage shown = table->viewport()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect state = table->visualRect(table->model()->index(0, DictionaryColumnModel::StatusColumn));
    EXPECT_TRUE(paintsColour(shown.copy(QRectF(state.topLeft() * ratio, state.size() * ratio).toRect()), QColor(0, 122, 255), 24))
        << "the NEW chip in blue";
    EXPECT_TRUE(cutTexts(*table->viewport()).isEmpty()) << cutTexts(*table->viewport()).join(", ").toStdString();
    EXPECT_FALSE(table->showGrid());

    // A selected row: a light band of the accent colour, not the solid highlight.
    view.activateWindow();
    table->setFocus();
    table->selectRow(2);
    drainEvents();
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/dictionary-columns-selected.png")));
    const QImage selected = table->viewport()->grab().toImage();
    const QRect type = table->visualRect(table->model()->index(2, DictionaryColumnModel::TypeColumn));
    const QColor band = selected.pixelColor(QPoint(int((type.right() - 4) * ratio), int(type.center().y() * ratio)));
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_NE(band.rgb(), highlight.rgb()) << "no solid highlight";
    EXPECT_GT(band.lightness(), 200) << "a light band";
}

// The dataset description as the user meets it: a semibold title, the hint
// under it, an editor of a fixed 80 px, and a line under the header.
TEST(DictionaryPageView, TheDatasetDescriptionShowsItsTitleHintAndEditor)
{
    PageFixture fixture;
    DictionaryPageView view(*fixture.orders);
    ASSERT_NO_FATAL_FAILURE(showExposed(view, QSize(900, 500)));

    auto* title = view.findChild<QLabel*>(QStringLiteral("DatasetDescriptionTitle"));
    auto* hint = view.findChild<QLabel*>(QStringLiteral("DatasetDescriptionHint"));
    auto* editor = view.findChild<QWidget*>(QStringLiteral("DatasetDescription"));
    auto* separator = view.findChild<QWidget*>(QStringLiteral("DictionaryHeaderSeparator"));
    ASSERT_TRUE(title && hint && editor && separator);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Describe the purpose and contents of this dataset."));
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << "the hint is not cut";
    EXPECT_GE(title->font().weight(), QFont::DemiBold);
    EXPECT_EQ(editor->height(), 80);
    EXPECT_EQ(separator->height(), 1);
    EXPECT_TRUE(separator->isVisible());
    // Title, hint and editor stand one under the other, 24 px in.
    const auto at = [&](QWidget* widget) { return widget->mapTo(&view, QPoint(0, 0)); };
    EXPECT_EQ(at(title).x(), 24);
    EXPECT_EQ(at(editor).x(), 24);
    EXPECT_EQ(editor->width(), view.width() - 48);
    EXPECT_EQ(at(title).y(), at(separator).y() + 1 + 16);
    EXPECT_EQ(at(hint).y(), at(title).y() + title->height() + 2);
    EXPECT_EQ(at(editor).y(), at(hint).y() + hint->height() + 8);
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/dictionary-page-description.png")));

    // Each keystroke is stored at once, trimmed, with the user as author.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("  Orders"));
    const std::optional<FrameDictionary> stored = readFrameDictionary(*fixture.orders);
    ASSERT_TRUE(stored && stored->frameEntry());
    EXPECT_EQ(stored->frameEntry()->description, "Orders");
    EXPECT_EQ(stored->frameEntry()->source, DescriptionSource::user);
}

// The dictionary's page registers its kind of tab with it: a frame's
// dictionary tab shows the dictionary's symbol.
TEST(DictionaryPageRegistration, AFramesDictionaryTabShowsTheDictionarySymbol)
{
    DocumentPageRegistry pages;
    registerDictionaryPage(pages);
    EXPECT_EQ(DocumentTabBarItem::dictionary(Uuid::random(), "Sales", FlowSourceLocation::local)->iconSymbolName(),
              QStringLiteral("book.closed"));
}

} // namespace
} // namespace vorn
