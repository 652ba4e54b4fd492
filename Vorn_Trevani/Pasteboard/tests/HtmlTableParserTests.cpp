#include "VornTrevani/Pasteboard/HtmlTableParser.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(HtmlTableParser, ReadsTheFirstTwoDataCellsOfEveryRow)
{
    struct Case {
        const char* what;
        QString html;
        QList<QStringList> rows;
    };
    const std::vector<Case> cases = {
        {"three cells, white space normalised",
            "<table><tr><td>a</td><td>  b   and\n c </td><td>d</td></tr></table>", {{"a", "b and c"}}},
        {"a row of header cells is skipped",
            "<table><tr><th>Name</th><th>Count</th></tr><tr><td>x</td><td>1</td></tr></table>", {{"x", "1"}}},
        {"one cell, then a cell and an empty cell",
            "<table><tr><td>1</td></tr><tr><td>2</td><td></td></tr></table>", {{"1"}, {"2", ""}}},
        {"plain text", "just some words", {}},
        {"empty text", "", {}},
        {"markup inside a cell and a no-break space",
            "<table><tr><td><b>big</b>&nbsp;<i>deal</i></td></tr></table>", {{"big deal"}}},
        {"unclosed tags are repaired as browsers do",
            "<table><tr><td>one<td>two<tr><td>three", {{"one", "two"}, {"three"}}},
        {"header and footer sections count",
            "<table><thead><tr><td>h</td></tr></thead><tfoot><tr><td>f</td></tr></tfoot></table>", {{"h"}, {"f"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseHTMLTableRows(c.html), c.rows);
    }
}

TEST(HtmlTableParser, NestedTablesGiveRowsOfTheirOwn)
{
    const auto rows = parseHTMLTableRows(
        "<table><tr><td>outer<table><tr><td>inner</td></tr></table></td><td>second</td></tr></table>");
    // The outer row's data cells in document order: its own first cell, then
    // the nested table's cell (before "second"); block boundaries separate words.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"outer inner", "inner"}));
    EXPECT_EQ(rows[1], (QStringList{"inner"}));
}

TEST(HtmlTableParser, DeeplyNestedMarkupDoesNotExhaustTheStack)
{
    QString html = "<table><tr><td>";
    for (int i = 0; i < 20000; ++i)
        html += "<span>";
    html += "deep</td></tr></table>";
    const auto rows = parseHTMLTableRows(html);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"deep"}));
}

TEST(PasteboardTypes, IdentifiersAreTheSystemsOwn)
{
    EXPECT_EQ(PasteboardTypes::frameId(), "com.vorn-trevani.frame-id");
    EXPECT_EQ(PasteboardTypes::columns(), "com.vorn-trevani.columns");
    EXPECT_EQ(PasteboardTypes::columnName(), "com.vorn-trevani.column-name");
    EXPECT_EQ(PasteboardTypes::columnWidths(), "com.vorn-trevani.column-widths");
    EXPECT_EQ(PasteboardTypes::document(), "com.vorn-trevani.document");
    EXPECT_EQ(NotificationNames::renameCanvasElement().text(), "RenameCanvasElement");
}
