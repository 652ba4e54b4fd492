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

TEST(HtmlTableParser, NestedTablesGiveRowsOfTheirOwnAndKeepTheirTextFromTheCellsAroundThem)
{
    const auto rows = parseHTMLTableRows(
        "<table><tr><td>outer<table><tr><td>inner</td></tr></table>after</td><td>second</td></tr></table>");
    // The outer row's data cells in document order: its own first cell, then
    // the nested table's cell (before "second"); the nested table's text is
    // its own row's, not the outer cell's.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"outer after", "inner"}));
    EXPECT_EQ(rows[1], (QStringList{"inner"}));
}

TEST(HtmlTableParser, CodeAndInertContentAreNoText)
{
    const std::vector<std::pair<QString, QList<QStringList>>> cases = {
        {"<table><tr><td>a<script>var secret = 1;</script>b</td></tr></table>", {{"ab"}}},
        {"<table><tr><td><style>td { color: red }</style>shown</td></tr></table>", {{"shown"}}},
        {"<table><tr><td>kept</td><td><script>document.write('<td>x</td>')</script>y</td></tr></table>", {{"kept", "y"}}},
        {"<template><table><tr><td>inert</td></tr></table></template><table><tr><td>live</td></tr></table>", {{"live"}}},
        {"<table><tr><td><noscript>enable scripts</noscript>cell</td></tr></table>", {{"cell"}}},
    };
    for (const auto& [html, rows] : cases)
        EXPECT_EQ(parseHTMLTableRows(html), rows) << html.toStdString();
}

TEST(HtmlTableParser, TablesNestedInCellsAreReadInTimeLinearInTheirSize)
{
    // Each level's cell holds its own word and the next level's table: a
    // cell's text is its own, so no level reads the levels below it again.
    const int levels = 400;
    QString html;
    for (int i = 0; i < levels; ++i)
        html += QStringLiteral("<table><tr><td>level%1 ").arg(i);
    for (int i = 0; i < levels; ++i)
        html += QStringLiteral("</td></tr></table>");
    const auto rows = parseHTMLTableRows(html);
    ASSERT_EQ(rows.size(), levels);
    EXPECT_EQ(rows.front(), (QStringList{"level0", "level1"}));
    EXPECT_EQ(rows.back(), (QStringList{QStringLiteral("level%1").arg(levels - 1)}));
}

TEST(HtmlTableParser, ShapesPastTheClipboardsBoundsAreTooLargeToPaste)
{
    const auto repeated = [](const QString& piece, int times) { return piece.repeated(times); };
    const std::vector<std::pair<const char*, QString>> shapes = {
        {"a million nested spans in a cell",
            "<table><tr><td>" + repeated("<span>", 1'000'000) + "deep</td></tr></table>"},
        {"nested deeper than a browser nests", "<table><tr><td>" + repeated("<div>", maximumPastedHtmlDepth + 1) + "x"},
        {"tables nested deeper than a browser nests", repeated("<table><tr><td>x", 600)},
        {"unclosed formatting elements", repeated("<b><i><u>", 30'000) + "text"},
        {"nested templates", repeated("<template>", 100'000)},
        // Markup that a reading of the tags beside the parser took for
        // flat, while the parser nests every open tag and walks its whole
        // stack of open elements at each one: a megabyte took 49 s.
        {"an end tag of nothing after every open tag", repeated("<div></x>", 110'000)},
        {"an empty comment before every open tag", repeated("<!--><div>", 100'000)},
        {"more than the clipboard may bring",
            "<table>" + repeated("<tr><td>a row of the table</td></tr>", int(maximumPastedHtmlBytes / 34) + 1) + "</table>"},
        // Under the depth bound, but the text of every paragraph reopens
        // each formatting element the first one left open: a tree far past
        // the memory budget.
        {"formatting reopened in every paragraph", [] {
             QString html = QStringLiteral("<p>");
             for (int i = 0; i < 400; ++i)
                 html += QStringLiteral("<b class=c%1>").arg(i);
             return html + QStringLiteral("</p>") + QStringLiteral("<p>x</p>").repeated(200'000);
         }()},
    };
    for (const auto& [what, html] : shapes) {
        const HtmlTableRows read = readHTMLTableRows(html);
        EXPECT_TRUE(read.tooLarge) << what;
        EXPECT_TRUE(read.rows.isEmpty()) << what;
    }
}

TEST(HtmlTableParser, MarkupWithinTheBoundsIsRead)
{
    const std::vector<std::pair<QString, QList<QStringList>>> cases = {
        {"<table><tr><td>" + QStringLiteral("<span>").repeated(500) + "deep</td></tr></table>", {{"deep"}}},
        // Elements the parser closes by themselves do not nest, however many.
        {"<table>" + QStringLiteral("<tr><td>r<td>s").repeated(20'000), QList<QStringList>(20'000, {"r", "s"})},
        {QStringLiteral("<p>para").repeated(20'000) + "<table><tr><td>t</td></tr></table>", {{"t"}}},
        {QStringLiteral("<script>").repeated(1000) + "</script><table><tr><td>after code</td></tr></table>", {{"after code"}}},
        // A sound page whose last element is plain text to its end: the
        // tags in that text open nothing.
        {"<html><body><table><tr><td>before</td></tr></table><plaintext>" + QStringLiteral("<div><table><tr><td>").repeated(200),
            {{"before"}}},
    };
    for (const auto& [html, rows] : cases) {
        const HtmlTableRows read = readHTMLTableRows(html);
        EXPECT_FALSE(read.tooLarge) << html.left(80).toStdString();
        EXPECT_EQ(read.rows, rows) << html.left(80).toStdString();
    }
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
