// Sources DuckDB cannot read itself, read through their copies: Excel
// sheets with each import option, Arrow files, CSV files in other encodings;
// and the clear errors of damaged files.

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Readers/SourceCopies.h"
#include "CVornCore/Readers/XlsxWorkbook.h"

#include "Support/ArrowOfQuery.h"
#include "Readers/XlsxRowSource.h"
#include "Support/ChildProcess.h"
#include "Support/PreviewTestSupport.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace cvorn;
using cvorn::testing::Table;
namespace fs = std::filesystem;

namespace {

CExcelSourceOption excelOption(const std::string& sheet, bool header = true)
{
    CExcelSourceOption option;
    option.sheet = sheet;
    option.header = header;
    return option;
}

class SourceReading : public cvorn::testing::DataFolderTest {
protected:
    CPreviewEngine engine{"", ""};
    CExternalCredentials credentials;

    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
        engine = CPreviewEngine("", path("Checkpoints"));
    }

    template <class... Option>
    static CFlowDataFrame frameOf(const std::string& file, Option... option)
    {
        return CFlowDataFrame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", file, option...)));
    }

    // The rows and the column types of `frame`; a failure goes to `failure`
    // ("code: message") when given, else fails the test.
    std::pair<Table, std::vector<std::string>> read(const CFlowDataFrame& frame, std::string* failure = nullptr)
    {
        Table rows = cvorn::testing::previewTable(engine, frame, failure);
        if (failure && !failure->empty())
            return {};
        return {rows, cvorn::testing::schemaTypes(engine, frame)};
    }

    std::string workbook(const std::string& name, const cvorn::testing::Parts& parts)
    {
        const std::string file = path(name);
        EXPECT_TRUE(cvorn::testing::writeZip(file, parts));
        return file;
    }
};

// A sheet with a header, whole and decimal numbers, a date column, a
// boolean column, a mixed column, an empty cell, an empty row and a trailing
// empty row with only formatting.
const std::string sampleSheet
    = "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c><c r=\"D2\" t=\"inlineStr\"><is><t>When</t></is></c>"
      "<c r=\"E2\" t=\"s\"><v>2</v></c><c r=\"F2\" t=\"s\"><v>3</v></c></row>"
      "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"C3\"><v>1.5</v></c><c r=\"D3\" s=\"1\"><v>45351</v></c><c r=\"E3\" t=\"b\"><v>1</v></c><c r=\"F3\"><v>7</v></c></row>"
      "<row r=\"4\"><c r=\"B4\"><v>2</v></c><c r=\"C4\"><v>-2</v></c><c r=\"D4\" s=\"1\"><v>36525</v></c><c r=\"E4\" t=\"b\"><v>0</v></c><c r=\"F4\" t=\"s\"><v>4</v></c></row>"
      "<row r=\"6\"><c r=\"B6\"><v>4</v></c><c r=\"C6\"/><c r=\"D6\" s=\"1\"><v>1</v></c><c r=\"E6\" t=\"b\"><v>1</v></c><c r=\"F6\"><v>0.5</v></c></row>"
      "<row r=\"9\"><c r=\"B9\" s=\"2\"/></row>";
const std::vector<std::string> sampleTexts = {"Id", "Amount", "Flag", "Mixed", "text"};

struct ExcelCase {
    const char* name;
    CExcelSourceOption option;
    Table rows;
    std::vector<std::string> types;
};

class ExcelOptions : public SourceReading, public ::testing::WithParamInterface<ExcelCase> {};

TEST_P(ExcelOptions, ReadTheSheetAsTheOptionsSay)
{
    const std::string file = workbook("sample.xlsx",
        cvorn::testing::workbookParts({{"Other", "<row r=\"1\"><c r=\"A1\"><v>9</v></c></row>"}, {"Data", sampleSheet}}, sampleTexts));
    const auto [rows, types] = read(frameOf(file, GetParam().option));
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(types, GetParam().types);
}

CExcelSourceOption with(CExcelSourceOption option, void (*change)(CExcelSourceOption&))
{
    change(option);
    return option;
}

INSTANTIATE_TEST_SUITE_P(Sheet, ExcelOptions,
    ::testing::Values(
        ExcelCase{"Header", excelOption("Data"),
            Table{{"Id", "Amount", "When", "Flag", "Mixed"},
                {{"1", "1.5", "2024-02-29", "true", "7"}, {"2", "-2.0", "1999-12-31", "false", "text"},
                    {"NULL", "NULL", "NULL", "NULL", "NULL"}, {"4", "NULL", "1900-01-01", "true", "0.5"}}},
            {"BIGINT", "DOUBLE", "DATE", "BOOLEAN", "VARCHAR"}},
        ExcelCase{"NoHeaderNamesColumnsByLetter", excelOption("Other", false), Table{{"A"}, {{"9"}}}, {"BIGINT"}},
        ExcelCase{"AllVarchar", with(excelOption("Data"), [](auto& o) { o.allVarchar = true; }),
            Table{{"Id", "Amount", "When", "Flag", "Mixed"},
                {{"1", "1.5", "2024-02-29", "TRUE", "7"}, {"2", "-2", "1999-12-31", "FALSE", "text"},
                    {"NULL", "NULL", "NULL", "NULL", "NULL"}, {"4", "NULL", "1900-01-01", "TRUE", "0.5"}}},
            {"VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR"}},
        ExcelCase{"StopAtEmpty", with(excelOption("Data"), [](auto& o) { o.stopAtEmpty = true; }),
            Table{{"Id", "Amount", "When", "Flag", "Mixed"},
                {{"1", "1.5", "2024-02-29", "true", "7"}, {"2", "-2.0", "1999-12-31", "false", "text"}}},
            {"BIGINT", "DOUBLE", "DATE", "BOOLEAN", "VARCHAR"}},
        // Empty cells are NULL: they make no column of values text (every
        // column here has one, and an empty row).
        ExcelCase{"EmptyAsVarchar", with(excelOption("Data"), [](auto& o) { o.emptyAsVarchar = true; }),
            Table{{"Id", "Amount", "When", "Flag", "Mixed"},
                {{"1", "1.5", "2024-02-29", "true", "7"}, {"2", "-2.0", "1999-12-31", "false", "text"},
                    {"NULL", "NULL", "NULL", "NULL", "NULL"}, {"4", "NULL", "1900-01-01", "true", "0.5"}}},
            {"BIGINT", "DOUBLE", "DATE", "BOOLEAN", "VARCHAR"}},
        ExcelCase{"NormalizeNames", with(excelOption("Data", false), [](auto& o) { o.normalizeNames = true; o.stopAtEmpty = true; }),
            Table{{"b", "c", "d", "e", "f"},
                {{"Id", "Amount", "When", "Flag", "Mixed"}, {"1", "1.5", "2024-02-29", "TRUE", "7"},
                    {"2", "-2", "1999-12-31", "FALSE", "text"}}},
            {"VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SourceReading, SheetNamesListTheWorksheetsInOrder)
{
    const std::string file = workbook("sheets.xlsx",
        cvorn::testing::workbookParts({{"Zürich", ""}, {"Data 2", ""}, {"A&amp;B", ""}}));
    EXPECT_EQ(engine.getExcelSheets(file), (std::vector<std::string>{"Zürich", "Data 2", "A&B"}));
    EXPECT_TRUE(engine.getExcelSheets(writeText("not.xlsx", "PK\x03\x04 no zip")).empty());
    EXPECT_TRUE(engine.getExcelSheets(path("missing.xlsx")).empty());
}

TEST_F(SourceReading, FormulaErrorsFailTheReadUnlessIgnored)
{
    const std::string file = workbook("errors.xlsx",
        cvorn::testing::workbookParts({{"S", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                                             "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>"
                                             "<row r=\"3\"><c r=\"A3\" t=\"e\"><v>#DIV/0!</v></c></row>"}}));
    std::string failure;
    (void)read(frameOf(file, excelOption("S")), &failure);
    EXPECT_NE(failure.find("error.file.parse_failed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("A3"), std::string::npos) << failure;
    EXPECT_NE(failure.find("#DIV/0!"), std::string::npos) << failure;
    const auto [rows, types] = read(frameOf(file, with(excelOption("S"), [](auto& o) { o.ignoreErrors = true; })));
    EXPECT_EQ(rows, (Table{{"x"}, {{"1"}, {"NULL"}}}));
}

// Sheets as other writers lay them out, each read as the format's rules say.
struct LayoutCase {
    const char* name;
    std::string sheet;
    Table rows;
    std::vector<std::string> types;
};

class WorkbookLayouts : public SourceReading, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WorkbookLayouts, ReadAsTheFormatSays)
{
    const std::string file = workbook("layout.xlsx", cvorn::testing::workbookParts({{"S", GetParam().sheet}}));
    const auto [rows, types] = read(frameOf(file, excelOption("S")));
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(types, GetParam().types);
}

std::string inlineText(const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; }

INSTANTIATE_TEST_SUITE_P(Sheet, WorkbookLayouts,
    ::testing::Values(
        // A cell without a reference is the next column, also after an
        // empty (styled) cell, which used to shift every later value left.
        LayoutCase{"UnreferencedCellsFollowAnEmptyOne",
            "<row>" + inlineText("a") + inlineText("b") + inlineText("c") + "</row>"
                "<row><c><v>1</v></c><c s=\"1\"/><c><v>3</v></c></row><row><c s=\"2\"/><c><v>5</v></c><c><v>6</v></c></row>",
            Table{{"a", "b", "c"}, {{"1", "NULL", "3"}, {"NULL", "5", "6"}}}, {"BIGINT", "BIGINT", "BIGINT"}},
        // A row without a number follows the previous row, unless its
        // first cell names its row.
        LayoutCase{"RowsWithoutNumbersFollowThePreviousRow",
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>n</t></is></c></row><row r=\"3\"><c r=\"A3\"><v>1</v></c></row>"
            "<row><c><v>2</v></c></row><row><c r=\"A7\"><v>3</v></c></row>",
            Table{{"n"}, {{"1"}, {"2"}, {"NULL"}, {"NULL"}, {"3"}}}, {"BIGINT"}},
        // The inline string is the value, not it joined to a <v> beside
        // it; its runs join, its phonetic guide does not.
        LayoutCase{"InlineStringsAreTheTextOfTheirRuns",
            "<row>" + inlineText("s") + "</row><row><c t=\"inlineStr\"><v>1.0</v><is><t>1.</t></is></c></row>"
                "<row><c t=\"inlineStr\"><is><r><t>ab</t></r><r><t>c</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c></row>",
            Table{{"s"}, {{"1."}, {"abc"}}}, {"VARCHAR"}},
        // An ISO cell may hold a time without a day.
        LayoutCase{"IsoCellsHoldingATimeReadAsTimes",
            "<row>" + inlineText("t") + inlineText("d") + inlineText("mixed") + "</row>"
                "<row><c t=\"d\"><v>10:10:10</v></c><c t=\"d\"><v>2024-01-02T03:04:05</v></c><c t=\"d\"><v>2024-01-02</v></c></row>"
                "<row><c t=\"d\"><v>T23:59:59.25</v></c><c t=\"d\"><v>2024-01-03</v></c><c t=\"d\"><v>08:00:00</v></c></row>",
            Table{{"t", "d", "mixed"}, {{"10:10:10", "2024-01-02 03:04:05", "2024-01-02"}, {"23:59:59.25", "2024-01-03 00:00:00", "08:00:00"}}},
            {"TIME", "TIMESTAMP", "VARCHAR"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A value the reader cannot read fails its cell as a formula error does,
// never the whole sheet when errors are ignored.
TEST_F(SourceReading, UnreadableValuesFailTheirCellUnlessErrorsAreIgnored)
{
    const std::string file = workbook("values.xlsx",
        cvorn::testing::workbookParts({{"S", "<row>" + inlineText("when") + inlineText("n") + "</row>"
                                                 "<row><c t=\"d\"><v>yesterday</v></c><c><v>1</v></c></row>"
                                                 "<row><c t=\"d\"><v>10:10:10</v></c><c><v>x1</v></c></row>"
                                                 "<row><c t=\"b\"><v>2</v></c><c><v>3</v></c></row>"}}));
    std::string failure;
    (void)read(frameOf(file, excelOption("S")), &failure);
    EXPECT_TRUE(failure.starts_with("error.file.parse_failed")) << failure;
    EXPECT_NE(failure.find("The cell A2 of the sheet \"S\" holds a date that cannot be read (\"yesterday\")"),
        std::string::npos) << failure;
    const auto [rows, types] = read(frameOf(file, with(excelOption("S"), [](auto& o) { o.ignoreErrors = true; })));
    EXPECT_EQ(rows, (Table{{"when", "n"}, {{"NULL", "1"}, {"10:10:10", "NULL"}, {"NULL", "3"}}}));
    EXPECT_EQ(types, (std::vector<std::string>{"TIME", "BIGINT"}));
}

// The package's relationships name its workbook part wherever it sits; a
// macro-enabled workbook reads as any other (its macros are neither run
// nor read).
TEST_F(SourceReading, TheWorkbookPartIsTheOneThePackageNames)
{
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
    const cvorn::testing::Parts atTheRoot = {
        {"_rels/.rels", "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"r1\" Type=\"" + relationships
                + "/officeDocument\" Target=\"book.xml\"/></Relationships>"},
        {"book.xml", "<workbook xmlns:r=\"" + relationships + "\"><sheets><sheet name=\"Root\" sheetId=\"1\" r:id=\"s1\"/></sheets></workbook>"},
        {"_rels/book.xml.rels", "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"s1\" Type=\"" + relationships
                + "/worksheet\" Target=\"data/first.xml\"/></Relationships>"},
        {"data/first.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>7</v></c></row></sheetData></worksheet>"},
    };
    cvorn::testing::Parts macroEnabled = cvorn::testing::workbookParts({{"Macros", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    macroEnabled["xl/vbaProject.bin"] = "\xD0\xCF\x11\xE0 a macro project that is never read";
    macroEnabled["[Content_Types].xml"] = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/></Types>";

    const std::string root = workbook("root.xlsx", atTheRoot);
    EXPECT_EQ(engine.getExcelSheets(root), std::vector<std::string>{"Root"});
    EXPECT_EQ(read(frameOf(root, excelOption("Root"))).first, (Table{{"x"}, {{"7"}}}));
    const std::string macros = workbook("macros.xlsm", macroEnabled);
    EXPECT_EQ(engine.getExcelSheets(macros), std::vector<std::string>{"Macros"});
    EXPECT_EQ(read(frameOf(macros, excelOption("Macros", false))).first, (Table{{"A"}, {{"1"}}}));
}

TEST_F(SourceReading, DamagedWorkbooksFailWithAClearError)
{
    using cvorn::testing::Parts;
    const Parts good = cvorn::testing::workbookParts({{"S", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    const auto changed = [&](const std::string& part, const std::string& content) {
        Parts parts = good;
        parts[part] = content;
        return parts;
    };
    struct Case {
        const char* name;
        std::string file;
        const char* code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"NotAZip", writeText("a.xlsx", "PK\x03\x04 not really"), "error.file.parse_failed", "not a zip archive"},
        {"NoWorkbookPart", workbook("b.xlsx", Parts{{"hello.txt", "hi"}}), "error.file.parse_failed", "no workbook part"},
        {"BrokenXml", workbook("c.xlsx", changed("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>")),
            "error.file.parse_failed", "not well-formed"},
        {"DocumentType", workbook("d.xlsx", changed("xl/workbook.xml",
                                               "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><workbook><sheets/></workbook>")),
            "error.file.parse_failed", "document type"},
        {"CellOutsideTheGrid", workbook("e.xlsx", changed("xl/worksheets/sheet1.xml",
                                                     "<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>")),
            "error.file.parse_failed", "outside"},
        {"MissingSharedText", workbook("f.xlsx", changed("xl/worksheets/sheet1.xml",
                                                    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row></sheetData></worksheet>")),
            "error.file.parse_failed", "shared text"},
        {"UnknownSheet", workbook("g.xlsx", good), "error.file.parse_failed", "has no sheet \"Nope\""},
        // A row number too long to read is no row 1, and a cell given twice
        // has two values: the sheet is refused, naming the row or the cell.
        {"RowNumberTooLongToRead", workbook("h.xlsx", changed("xl/worksheets/sheet1.xml",
                                                         "<worksheet><sheetData><row r=\"12345678901234567890\"><c><v>1</v></c></row></sheetData></worksheet>")),
            "error.file.parse_failed", "the row number \"12345678901234567890\" is not a row of the sheet"},
        {"CellGivenTwice", workbook("i.xlsx", changed("xl/worksheets/sheet1.xml",
                                                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c>"
                                                 "<c r=\"A1\"><v>3</v></c></row></sheetData></worksheet>")),
            "error.file.parse_failed", "in the sheet \"S\", the cell A1 is given twice"},
        {"CellGivenTwiceWithoutAReference", workbook("j.xlsx", changed("xl/worksheets/sheet1.xml",
                                                 "<worksheet><sheetData><row r=\"4\"><c r=\"B4\"><v>1</v></c><c r=\"A4\"/>"
                                                 "<c><v>2</v></c></row></sheetData></worksheet>")),
            "error.file.parse_failed", "the cell B4 is given twice"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string failure;
        const std::string sheet = std::string(testCase.name) == "UnknownSheet" ? "Nope" : "S";
        (void)read(frameOf(testCase.file, excelOption(sheet)), &failure);
        EXPECT_TRUE(failure.starts_with(testCase.code)) << failure;
        EXPECT_NE(failure.find(testCase.says), std::string::npos) << failure;
    }
}

// A file reads as it is, whatever its folders are named: one named like a
// partition key ("year=2024") adds no column, for every format alike, and
// does not stop a CSV file from opening.
TEST_F(SourceReading, FoldersNamedLikePartitionKeysAddNoColumns)
{
    fs::create_directories(path("year=2024/date=2024-01-01"));
    CCSVSourceOption discovered;
    discovered.delimiter = ";";
    discovered.quote = "\"";
    discovered.escape = "\"";
    discovered.header = true;
    discovered.encoding = "utf-8";
    discovered.discovered = true;
    const std::string folder = "year=2024/date=2024-01-01/";
    const std::string csv = writeText(folder + "t.csv", "a,b\n1,x\n2,y\n");
    const std::string semicolons = writeText(folder + "s.csv", "a;b\n1;x\n2;y\n");
    const std::string parquet = write(folder + "t.parquet", "SELECT * FROM (VALUES (1::BIGINT, 'x'), (2, 'y')) AS t(a, b)");
    const std::string json = writeText(folder + "t.jsonl", "{\"a\": 1, \"b\": \"x\"}\n{\"a\": 2, \"b\": \"y\"}\n");
    const Table expected{{"a", "b"}, {{"1", "x"}, {"2", "y"}}};
    for (const CFlowDataFrame& frame : {frameOf(csv), frameOf(semicolons, discovered), frameOf(parquet), frameOf(json)}) {
        SCOPED_TRACE(frame.source().as<CLocalFlowSource>()->path());
        const auto [rows, types] = read(frame);
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(types, (std::vector<std::string>{"BIGINT", "VARCHAR"}));
    }
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* encoding;
};

TEST_F(SourceReading, CsvFilesInOtherEncodingsReadThroughAUtf8Copy)
{
    const std::vector<EncodingCase> cases = {
        {"Latin1", "name;city\nJos\xE9;Z\xFCrich\n", "latin-1"},
        {"Windows1252", "name;city\nJos\xE9;Z\xFCrich \x80\n", "windows-1252"},
        {"Utf16WithBom", std::string("\xFF\xFEn\0a\0m\0e\0;\0c\0i\0t\0y\0\n\0J\0o\0s\0\xE9\0;\0Z\0\xFC\0r\0i\0c\0h\0\n\0", 46), "utf-16"},
    };
    const std::vector<std::string> expected = {"José", "Zürich"};
    for (const EncodingCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CCSVSourceOption option;
        option.delimiter = ";";
        option.quote = "\"";
        option.escape = "\"";
        option.header = true;
        option.encoding = testCase.encoding;
        const std::string file = writeText(std::string(testCase.name) + ".csv", testCase.bytes);
        const auto [rows, types] = read(frameOf(file, option));
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0][0], "José");
        EXPECT_TRUE(rows.rows[0][1].starts_with("Zürich")) << rows.rows[0][1];
        if (std::string(testCase.name) == "Windows1252") {
            EXPECT_EQ(rows.rows[0][1], "Zürich €");
        }
    }
}

// Cells that name one long shared text: a workbook of some kilobytes whose
// 400 cells name one 10 MB text would be 4 GB of text once read.
std::string sharedTextSheet(size_t rows, size_t cellsPerRow)
{
    std::string sheet;
    for (size_t r = 1; r <= rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\">";
        for (size_t c = 0; c < cellsPerRow; ++c)
            sheet += "<c t=\"s\"><v>0</v></c>";
        sheet += "</row>";
    }
    return sheet;
}

TEST_F(SourceReading, CellsNamingOneLongSharedTextPastTheBoundAreRefused)
{
    const std::string file = workbook("expanding.xlsx",
        cvorn::testing::workbookParts({{"S", sharedTextSheet(1, 400)}}, {std::string(10 << 20, 'x')}));
    EXPECT_LT(fs::file_size(file), 64u << 10);
    std::string failure;
    (void)read(frameOf(file, excelOption("S", false)), &failure);
    EXPECT_TRUE(failure.starts_with("error.file.too_large")) << failure;
    EXPECT_NE(failure.find("repeat its shared texts into more than 1073741824 bytes"), std::string::npos) << failure;
}

// Within the bound, a cell names its shared text rather than holding a copy:
// 100 rows naming one 10 MB text are read for their shape (all at once, in
// one piece of the sheet) in a child process that cannot take 1 GB more.
TEST_F(SourceReading, CellsNameTheirSharedTextWithoutCopies)
{
    const std::string file = workbook("named.xlsx",
        cvorn::testing::workbookParts({{"S", sharedTextSheet(100, 1)}}, {std::string(10 << 20, 'y')}));
    const std::string answer = cvorn::testing::inChildWithMemory(400 << 20, [&]() -> std::string {
        try {
            const XlsxWorkbook workbook = XlsxWorkbook::open(file);
            CExcelSourceOption option = excelOption("S", false);
            XlsxSheetReader reader(workbook, option);
            std::vector<XlsxValue> values;
            const bool read = reader.rowCount() == 100 && reader.nextRow(values) && values.size() == 1
                && values[0].text.size() == size_t(10 << 20);
            return read ? "read" : "read wrongly";
        } catch (const EngineFailure& failure) {
            return failure.what();
        }
    });
    EXPECT_EQ(answer, "read");
}

// A sheet's names made distinct: the first free suffix, also past a name
// that already has one, for as many columns as a sheet may have (16,384
// equal names, which were compared with each other: minutes under the fuzzer).
TEST_F(SourceReading, RepeatedColumnNamesGetTheFirstFreeSuffix)
{
    std::string header = "<row r=\"1\"><c t=\"inlineStr\"><is><t>x</t></is></c><c t=\"inlineStr\"><is><t>x_1</t></is></c>";
    for (int c = 2; c < 16384; ++c)
        header += "<c t=\"inlineStr\"><is><t>x</t></is></c>";
    const std::string file = workbook("names.xlsx", cvorn::testing::workbookParts({{"S", header + "</row>"}}));
    const XlsxWorkbook book = XlsxWorkbook::open(file);
    const XlsxSheetReader reader(book, excelOption("S"));
    const std::vector<XlsxColumn>& columns = reader.columns();
    ASSERT_EQ(columns.size(), 16384u);
    EXPECT_EQ(columns[0].name, "x");
    EXPECT_EQ(columns[1].name, "x_1");
    EXPECT_EQ(columns[2].name, "x_2");
    EXPECT_EQ(columns[16383].name, "x_16383");
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SourceReading, MalformedArrowFilesFailWithWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Empty", "", "too short"},
        {"FeatherVersion1", "FEA1xxxxxxxxxxxxxxxx", "Feather version 1"},
        {"MagicOnly", std::string("ARROW1\0\0ARROW1", 14), "end with"},
        {"FooterPastTheStart", std::string("ARROW1\0\0", 8) + std::string(8, '\0') + "\xff\xff\xff\x7f" + "ARROW1", "footer"},
        {"StreamWithoutSchema", std::string("\xff\xff\xff\xff\x10\0\0\0", 8) + std::string(16, '\0'), "malformed"},
        {"MetadataPastTheEnd", std::string("\xff\xff\xff\xff\x00\x10\0\0", 8) + "short", "past the end"},
        // A string column naming the dictionary of a large-string column: its
        // values would be read with offsets twice as wide as they are.
        {"DictionarySharedByTwoTypes", fileBytes(VORN_ARROW_CORPUS "/dictionary-shared-by-two-types.arrows"),
            "with a column of another type"},
        // HUGEINT's smallest value as a 38-digit decimal (as this application
        // once exported it): 39 digits, which DuckDB cannot write, compare
        // or sum as the column's type; nested ones as well.
        {"DecimalWiderThanItsType",
            cvorn::testing::arrowFileOfQuery("SELECT 1 AS n, (-170141183460469231731687303715884105727)::HUGEINT - 1 AS h"),
            "column \"h\" holds the value -170141183460469231731687303715884105728 (unscaled), wider than its 38 digits (row 1)"},
        {"DecimalWiderThanItsTypeInAList",
            cvorn::testing::arrowFileOfQuery("SELECT [1, 170141183460469231731687303715884105727::HUGEINT] AS l"),
            "wider than its 38 digits (row 2)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::string failure;
        (void)read(frameOf(writeText(std::string(testCase.name) + ".arrow", testCase.bytes)), &failure);
        EXPECT_FALSE(failure.empty());
        EXPECT_NE(failure.find(testCase.says), std::string::npos) << failure;
    }
}

// An Arrow file read through its Parquet copy gives back every value and
// type: those Parquet cannot hold exactly (HUGEINT and UHUGEINT, which it
// holds as DOUBLE, TIME WITH TIME ZONE, an interval's microseconds) are
// kept in the copy as their texts, also inside a list.
TEST_F(SourceReading, ArrowValuesParquetChangesReadBackExactly)
{
    const std::string query = "SELECT (-170141183460469231731687303715884105727)::HUGEINT - 1 AS h, "
                              "340282366920938463463374607431768211455::UHUGEINT AS u, "
                              "TIMETZ '12:34:56.789012+05:30' AS tz, INTERVAL '1 month 2 days 0.000123 seconds' AS iv, "
                              "[INTERVAL '1 microsecond', NULL] AS l, 'plain' AS s";
    const std::string file = writeText("exact.arrow", cvorn::testing::arrowFileOfQuery(query, true));
    const auto [rows, types] = read(frameOf(file));
    EXPECT_EQ(rows, (Table{{"h", "u", "tz", "iv", "l", "s"},
                        {{"-170141183460469231731687303715884105728", "340282366920938463463374607431768211455",
                            "12:34:56.789012+05:30", "1 month 2 days 00:00:00.000123", "['00:00:00.000001', NULL]", "plain"}}}));
    EXPECT_EQ(types, (std::vector<std::string>{"HUGEINT", "UHUGEINT", "TIME WITH TIME ZONE", "INTERVAL", "INTERVAL[]", "VARCHAR"}));
}

// DuckDB ends the process (SIGFPE) when a preview's LIMIT reads a Parquet
// file whose rows are wider than its blocks (16,400 text columns; 63,550
// numbers of 4 bytes): such a file, or an Arrow file whose copy would be
// one, is refused before any query reads it, naming its columns.
TEST_F(SourceReading, FilesWithRowsTooWideToReadAreRefusedBeforeAnyQuery)
{
    std::string select = "SELECT ";
    for (int c = 0; c < 16400; ++c)
        select += (c ? ", " : "") + std::string("'v' || range AS c") + std::to_string(c);
    select += " FROM range(3)";
    const std::string parquet = write("wide.parquet", select, "FORMAT parquet");
    const std::string arrow = writeText("wide.arrow", cvorn::testing::arrowFileOfQuery(select));
    for (const std::string& file : {parquet, arrow}) {
        SCOPED_TRACE(file);
        std::string failure;
        (void)read(frameOf(file), &failure);
        EXPECT_TRUE(failure.starts_with("error.file.too_large: The file \"" + fs::path(file).filename().string()
            + "\" has 16,400 columns, more than can be read: a row of them takes 264,458 bytes, and at most 229,376 can be read"))
            << failure;
    }
    // Read by its path, as a checkpoint is, the Parquet file is refused too.
    const auto direct = engine.previewLocalParquetAsArrowStream(parquet, 0, 100);
    ASSERT_FALSE(direct.isSuccess());
    EXPECT_EQ(GetOutcomeError(direct).code, errorcode::fileTooLarge);
    // Nothing of the Arrow file was copied.
    for (const fs::directory_entry& entry : fs::directory_iterator(path("Checkpoints")))
        EXPECT_EQ(entry.path().extension(), "") << entry.path();
}

// An Arrow file another program shortens while its copy is made (once its
// schema is read, as the copy's query starts) fails the read, naming the
// file, and leaves nothing behind: no partial copy, no scratch folder.
TEST_F(SourceReading, AnArrowFileShortenedWhileItIsCopiedFailsAndLeavesNothing)
{
    const std::string file = writeText("shrinking.arrow", cvorn::testing::arrowFileOfQuery("SELECT range AS n, 'x' || range AS s FROM range(20000)"));
    const std::string folder = path("copies");
    fs::create_directories(folder);
    SourceCopies copies(folder);
    CopyCancellation cancellation;
    cancellation.attach = [&](const DuckConnection* connection) {
        if (connection) {
            ASSERT_EQ(::truncate(file.c_str(), 4096), 0);
        }
    };
    try {
        (void)copies.prepare(frameOf(file), cancellation);
        ADD_FAILURE() << "the copy was made";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.error().code, errorcode::fileReadFailed);
        EXPECT_STREQ(failure.what(), "The file \"shrinking.arrow\" changed while it was read.");
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file written over while it is read, its size unchanged, fails the read
// once its last batch is read (what was read may mix both versions).
TEST_F(SourceReading, AnArrowFileRewrittenWhileItIsReadFailsAtItsEnd)
{
    const std::string bytes = cvorn::testing::arrowFileOfQuery("SELECT range AS n FROM range(10)");
    const std::string file = writeText("rewritten.arrow", bytes);
    ArrowIPCReader reader(IPCBytes::openFile(file));
    ArrowArrayOwner batch;
    ASSERT_TRUE(reader.next(batch.resetAndGet()));
    const fs::file_time_type later = fs::last_write_time(file) + std::chrono::seconds(2);
    (void)writeText("rewritten.arrow", bytes);
    fs::last_write_time(file, later);
    ArrowArrayOwner end;
    try {
        (void)reader.next(end.resetAndGet());
        ADD_FAILURE() << "the read ended as if nothing changed";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.error().code, errorcode::fileReadFailed);
        EXPECT_NE(std::string(failure.what()).find("changed while it was read"), std::string::npos) << failure.what();
    }
}

} // namespace

// --- Sparse sheets: a read costs what the values cost.

std::string numberCell(const std::string& reference, int value)
{
    return "<c r=\"" + reference + "\"><v>" + std::to_string(value) + "</v></c>";
}

// Cells at A1, XFD2 and A32768 (the corners of 2^29 cells): a table of
// 16,384 columns and 32,768 rows whose empty columns are never written out
// cell by cell. The rows of all 16,384 columns took 52 s and 2 GB.
TEST_F(SourceReading, ASheetOfFarApartCellsReadsAsItsValuesCost)
{
    const std::string file = workbook("corners.xlsx",
        cvorn::testing::workbookParts({{"S", "<row r=\"1\">" + numberCell("A1", 7) + "</row><row r=\"2\">"
                                                 + numberCell("XFD2", 9) + "</row><row r=\"32768\">" + numberCell("A32768", 5)
                                                 + "</row>"}}));
    EXPECT_LT(fs::file_size(file), 4u << 10);

    const std::unique_ptr<RowSource> rows = openXlsxRowSource(file, excelOption("S", false));
    const std::vector<RowSource::Column> columns = rows->columns();
    ASSERT_EQ(columns.size(), 16384u);
    EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [](const auto& column) { return column.stored; }), 2)
        << "only the columns that hold a value are written out";

    const CFlowDataFrame frame = frameOf(file, excelOption("S", false));
    const COutcome<CFrameShape> shape = engine.getFrameShape(frame, credentials);
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, 32768);
    EXPECT_EQ(shape.getValue().nColumns, 16384);
    const Table first = cvorn::testing::previewTable(engine, frame, nullptr, 2);
    ASSERT_EQ(first.columns.size(), 16384u);
    EXPECT_EQ(first.columns.back(), "XFD");
    ASSERT_EQ(first.rows.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{first.rows[0][0], first.rows[0][1], first.rows[0][16383]}),
        (std::vector<std::string>{"7", "NULL", "NULL"}));
    EXPECT_EQ((std::vector<std::string>{first.rows[1][0], first.rows[1][1], first.rows[1][16383]}),
        (std::vector<std::string>{"NULL", "NULL", "9"}));
}

// The values of a sheet may span at most 2^29 cells of the columns that
// hold them: a diagonal of 16,384 cells and one more at row 32,769 spans
// more, and is refused, saying so.
TEST_F(SourceReading, ASheetWhoseValuesSpanTooManyCellsIsRefused)
{
    std::string sheet;
    for (int column = 0; column < 16384; ++column) {
        std::string letters;
        for (int n = column + 1; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), char('A' + (n - 1) % 26));
        sheet += "<row r=\"" + std::to_string(column + 1) + "\">" + numberCell(letters + std::to_string(column + 1), 1) + "</row>";
    }
    sheet += "<row r=\"32769\">" + numberCell("A32769", 2) + "</row>";
    const std::string file = workbook("diagonal.xlsx", cvorn::testing::workbookParts({{"S", sheet}}));
    std::string failure;
    (void)read(frameOf(file, excelOption("S", false)), &failure);
    EXPECT_TRUE(failure.starts_with("error.file.too_large")) << failure;
    EXPECT_NE(failure.find("The sheet \"S\" is too large to read: its values span 32769 rows of 16384 columns"),
        std::string::npos) << failure;
}

// --- Whether a sheet's first row names its columns, as CSV discovery says
// of a CSV file's first line.

// The application's own Excel export reads back with its header as the
// names, not as a first row of data (200,001 rows in columns A to L).
TEST_F(SourceReading, AnExportedWorkbookReadsBackUnderItsHeader)
{
    const std::string file = path("exported.xlsx");
    const CExportEngine exporter(&engine);
    const COutcome<bool> exported = exporter.exportFrame(
        CFlowDataFrame(cvorn::testing::frameIdA, "Sales", CAnyFlowSource(CUserProvidedQuerySource("Q",
            "SELECT range AS n, 'x' || range AS s, range * 0.5 AS half FROM range(5)", {}, {}))),
        CLocalExportConfig(file, ExcelFormatConfig(true)), credentials);
    ASSERT_TRUE(exported.isSuccess()) << GetOutcomeError(exported).message;
    const std::vector<bool> headers = engine.detectExcelHeaders(file, engine.getExcelSheets(file));
    ASSERT_EQ(headers, std::vector<bool>{true});
    CExcelSourceOption option = excelOption(engine.getExcelSheets(file).front(), headers.front());
    const auto [rows, types] = read(frameOf(file, option));
    EXPECT_EQ(rows.columns, (std::vector<std::string>{"n", "s", "half"}));
    EXPECT_EQ(rows.rows.size(), 5u);
}

struct HeaderCase {
    const char* name;
    std::string sheet;
    bool header;
};

class FirstRowHeader : public SourceReading, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FirstRowHeader, IsJudgedAsTheCsvSnifferJudgesAFirstLine)
{
    const std::string file = workbook("header.xlsx", cvorn::testing::workbookParts({{"S", GetParam().sheet}}));
    const XlsxWorkbook book = XlsxWorkbook::open(file);
    EXPECT_EQ(XlsxSheetReader::firstRowIsHeader(book, "S"), GetParam().header);
    EXPECT_EQ(engine.detectExcelHeaders(file, {"S", "Missing"}), (std::vector<bool>{GetParam().header, true}));
}

std::string row(const std::vector<std::string>& cells)
{
    std::string out = "<row>";
    for (const std::string& cell : cells)
        out += cell;
    return out + "</row>";
}
std::string number(const std::string& value) { return "<c><v>" + value + "</v></c>"; }
const std::string emptyCell = "<c/>";

INSTANTIATE_TEST_SUITE_P(Sheet, FirstRowHeader,
    ::testing::Values(
        HeaderCase{"NamesOverNumbers", row({inlineText("id"), inlineText("amount")}) + row({number("1"), number("2.5")}), true},
        HeaderCase{"NumbersOnly", row({number("1"), number("2")}) + row({number("3"), number("4")}), false},
        HeaderCase{"TextOnlyIsAHeaderAsTheSnifferTakesIt", row({inlineText("ann"), inlineText("rome")})
                + row({inlineText("bob"), inlineText("oslo")}), true},
        HeaderCase{"ATextColumnBesideNumbersThatFit", row({number("1"), inlineText("a")}) + row({number("2"), inlineText("b")}), false},
        HeaderCase{"ANameOverNumbersBesideText", row({inlineText("n"), inlineText("a")}) + row({number("2"), inlineText("b")}), true},
        HeaderCase{"ATextThatReadsAsANumberFits", row({inlineText("2024")}) + row({number("1")}) + row({number("2")}), false},
        HeaderCase{"AWholeNumberOverDecimalsFits", row({number("3")}) + row({number("1.5")}), false},
        HeaderCase{"ADecimalOverWholeNumbersDoesNot", row({number("3.5")}) + row({number("1")}), true},
        HeaderCase{"AnEmptyCellFitsAnyColumn", row({inlineText("id"), emptyCell}) + row({number("1"), number("2")}), true},
        HeaderCase{"ANameOverDates", row({inlineText("when")}) + row({"<c t=\"d\"><v>2024-01-02</v></c>"}), true},
        HeaderCase{"ARowAloneOfNumbers", row({number("1"), number("2")}), false},
        HeaderCase{"ARowAloneOfTexts", row({inlineText("a"), inlineText("b")}), true},
        HeaderCase{"NothingAtAll", "", false},
        // The first row that holds a value is the candidate, wherever it is.
        HeaderCase{"AfterEmptyRows", "<row r=\"3\">" + inlineText("x") + "</row><row r=\"4\">" + number("1") + "</row>", true}),
    [](const auto& row) { return std::string(row.param.name); });
