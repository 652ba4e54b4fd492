// Local file sources: each format, the CSV options, and the typed failures of
// files that are missing, unreadable, corrupt or of a format not read yet.

#include "Support/ChildProcess.h"
#include "Support/FrameQueryTestSupport.h"

#include "Sql/DuckErrorMapping.h"

#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

CCSVSourceOption csvOption()
{
    CCSVSourceOption option;
    option.delimiter = ",";
    option.quote = "\"";
    option.escape = "\"";
    option.header = true;
    option.encoding = "utf-8";
    return option;
}

CFlowDataFramePtr csvFrame(const std::string& path, const CCSVSourceOption& option)
{
    return frameOver(CAnyFlowSource(CLocalFlowSource("S", path, option)));
}

class LocalSource : public DataFolderTest {};

// Runs `body` in a forked child and returns the text it hands back. As root
// (CI runs the tests as root, and root reads every file) the child first
// takes the rights of the user "nobody", or answers that it cannot.
std::string inChildWithoutRoot(const std::function<std::string()>& body)
{
    return inChild([&]() -> std::string {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return "the child could not give up root";
        }
        return body();
    });
}

TEST_F(LocalSource, ReadsEachFormatByItsExtensionOrItsContent)
{
    const std::string select = "SELECT * FROM (VALUES (1, 'a b'), (2, 'ç')) AS t(id, word)";
    const Table expected{{"id", "word"}, {{"1", "a b"}, {"2", "ç"}}};
    const std::vector<std::pair<std::string, std::string>> files = {
        {"data.csv", ""},
        {"data.tsv", "DELIMITER '\t'"},
        {"data.parquet", ""},
        {"data.jsonl", "FORMAT json"},
        {"data.json", "FORMAT json, ARRAY true"},
        {"data.csv.gz", "COMPRESSION gzip"},
        {"parquet-without-extension", "FORMAT parquet"},
        {"json-without-extension.dat", "FORMAT json, ARRAY true"},
        {"it's a \"file\".csv", ""},
    };
    for (const auto& [name, options] : files) {
        SCOPED_TRACE(name);
        const std::string file = write(name, select, options);
        EXPECT_EQ(runFrame(*localFrame(file)), expected);
    }
}

// With a SourceColumnsCache a single file's columns are probed once per
// version of the file; a folder's each time.
TEST_F(LocalSource, ASingleFilesColumnsAreProbedOncePerVersionOfTheFile)
{
    const std::string file = write("probed.parquet", "SELECT 1 AS a, 2 AS b");
    std::filesystem::create_directories(path("parts"));
    (void)write("parts/part-0.parquet", "SELECT 1 AS a, 2 AS b");
    const RestrictedDatabase database({file, path("parts/part-0.parquet")});
    const DuckConnection connection = database.connect();
    SourceColumnsCache cache;
    // A step, so that the compile needs the source's columns.
    const auto columnsOf = [&](const std::string& over) {
        FrameQueryCompiler compiler(connection);
        compiler.setSourceColumns(&cache);
        return compiler.compile(*localFrame(over, {CAnyTransform(CRenameColumnTransform("a", "first"))})).columns;
    };
    const auto version = [&] { return *CLocalFlowSource("SOURCE-F", file).contentFingerprint(); };
    using Names = std::vector<std::string>;

    EXPECT_EQ(columnsOf(file), (Names{"first", "b"}));
    EXPECT_EQ(cache.find(file, version()), (Names{"a", "b"}));
    // A stored list is used as it stands (here one naming another column)…
    cache.store(file, version(), Names{"a", "c"});
    EXPECT_EQ(columnsOf(file), (Names{"first", "c"}));
    // …until the file is forgotten, or changes.
    cache.forget(file);
    EXPECT_EQ(columnsOf(file), (Names{"first", "b"}));
    cache.store(file, version(), Names{"a", "c"});
    (void)write("probed.parquet", "SELECT 1 AS a, 2 AS b, 3 AS d");
    EXPECT_EQ(columnsOf(file), (Names{"first", "b", "d"}));

    EXPECT_EQ(columnsOf(path("parts")), (Names{"first", "b"}));
    EXPECT_FALSE(cache.find(path("parts"), 0).has_value());
}

TEST_F(LocalSource, AFolderOfParquetPartsReadsAsOneDataSet)
{
    std::filesystem::create_directories(path("sales/year=2024"));
    std::filesystem::create_directories(path("sales/.hidden"));
    (void)write("sales/part-0.parquet", "SELECT * FROM (VALUES (1, 'a')) AS t(id, word)");
    (void)write("sales/year=2024/part-1.parquet", "SELECT * FROM (VALUES (2, 'b')) AS t(id, word)");
    (void)write("sales/.hidden/skip.parquet", "SELECT * FROM (VALUES (9, 'z')) AS t(id, word)");
    (void)writeText("sales/_SUCCESS", "");
    Table rows = runFrame(*localFrame(path("sales")));
    std::sort(rows.rows.begin(), rows.rows.end());
    ASSERT_EQ(rows.rows.size(), 2u) << "hidden and marker entries are left out";
    EXPECT_EQ(rows.rows[0][0], "1");
    EXPECT_EQ(rows.rows[1][0], "2");

    std::filesystem::create_directories(path("notes"));
    (void)writeText("notes/a.txt", "hello");
    const EngineFailure empty = failureOf(*localFrame(path("notes")));
    EXPECT_EQ(empty.error().code, "error.file.unsupported_format");
    EXPECT_NE(empty.error().message.find("holds no Parquet files"), std::string::npos) << empty.error().message;
}

TEST_F(LocalSource, CsvOptionsDecideHowTheFileIsRead)
{
    struct OptionCase {
        const char* name;
        const char* content;
        CCSVSourceOption option;
        Table expected;
    };
    const auto with = [](auto change) {
        CCSVSourceOption option = csvOption();
        change(option);
        return option;
    };
    const std::vector<OptionCase> cases = {
        {"SemicolonAndSingleQuotes", "a;b\n'x;y';2\n", with([](auto& o) { o.delimiter = ";"; o.quote = "'"; o.escape = "'"; }),
            Table{{"a", "b"}, {{"x;y", "2"}}}},
        {"NoHeaderNamesColumnsItself", "1,2\n3,4\n", with([](auto& o) { o.header = false; }),
            Table{{"column0", "column1"}, {{"1", "2"}, {"3", "4"}}}},
        {"SkipRowsBeforeTheHeader", "junk line\nmore junk\na,b\n1,2\n", with([](auto& o) { o.skipRows = 2; }),
            Table{{"a", "b"}, {{"1", "2"}}}},
        {"NullStringReadsAsNull", "a,b\nNA,2\nx,NA\n", with([](auto& o) { o.nullString = "NA"; }),
            Table{{"a", "b"}, {{"NULL", "2"}, {"x", "NULL"}}}},
        {"AllVarcharKeepsLeadingZeros", "a\n007\n", with([](auto& o) { o.allVarchar = true; }), Table{{"a"}, {{"007"}}}},
        {"CommentLinesAreSkipped", "a,b\n# note\n1,2\n", with([](auto& o) { o.comment = "#"; }), Table{{"a", "b"}, {{"1", "2"}}}},
        {"NullPaddingFillsShortRows", "a,b,c\n1,2,3\n4\n", with([](auto& o) { o.nullPadding = true; }),
            Table{{"a", "b", "c"}, {{"1", "2", "3"}, {"4", "NULL", "NULL"}}}},
        {"IgnoreErrorsDropsBadRows", "a,b\n1,2\n3,4,5\n6,7\n", with([](auto& o) { o.ignoreErrors = true; }),
            Table{{"a", "b"}, {{"1", "2"}, {"6", "7"}}}},
        // A lenient read also gives up strict CSV: a row with a field too
        // many is cut to the header's width instead of dropped.
        {"LenientReadToleratesBadRows", "a,b\n1,2\n3,4,5\n6,7\n", with([](auto& o) { o.lenient = true; }),
            Table{{"a", "b"}, {{"1", "2"}, {"3", "4"}, {"6", "7"}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string file = writeText(std::string(testCase.name) + ".csv", testCase.content);
        try {
            EXPECT_EQ(runFrame(*csvFrame(file, testCase.option)), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

struct FailureCase {
    const char* name;
    std::function<CFlowDataFramePtr()> frame;
    std::string_view code;
};

TEST_F(LocalSource, FilesThatCannotBeReadFailWithTheirOwnCode)
{
    std::string goodRows = "a,b\n";
    for (int i = 0; i < 30000; ++i)
        goodRows += std::to_string(i) + "," + std::to_string(i) + "\n";
    const std::string lateBadRow = writeText("late-bad-row.csv", goodRows + "1,2,3,4\n");
    const std::string garbage = writeText("garbage.csv", std::string("\x01\x02\xff\xfe\x00\"\"\"\n\"a,b", 12));
    const std::string badParquet = writeText("bad.parquet", "PAR1 not really parquet at all");
    const std::string badJson = writeText("bad.jsonl", "{\"a\": 1}\n{\"a\": \n");
    const std::string workbook = writeText("book.xlsx", "PK\x03\x04 zipped sheets");
    const std::string zipWithoutExtension = writeText("book", "PK\x03\x04 zipped sheets");
    const std::string arrow = writeText("table.arrow", "ARROW1");
    const std::string good = writeText("good.csv", "a\n1\n");
    const std::string folder = path("no-parquet-inside");
    std::filesystem::create_directories(folder);

    const std::vector<FailureCase> cases = {
        {"MissingFile", [&] { return localFrame(path("no-such-file.csv")); }, errorcode::fileNotFound},
        {"EmptyPath", [&] { return localFrame(""); }, errorcode::fileNotFound},
        {"AFolderWithoutParquetParts", [&] { return localFrame(folder); }, errorcode::fileUnsupportedFormat},
        {"GlobPatternIsNotAFile", [&] { return localFrame(path("*.csv")); }, errorcode::fileNotFound},
        {"CorruptCsvWithOptions", [&] { return csvFrame(garbage, csvOption()); }, errorcode::csvParseFailed},
        {"CorruptCsvDetected", [&] { return localFrame(garbage); }, errorcode::csvParseFailed},
        {"CsvBadRowAfterTheSample", [&] { return csvFrame(lateBadRow, csvOption()); }, errorcode::csvParseFailed},
        {"CorruptParquet", [&] { return localFrame(badParquet); }, errorcode::fileParseFailed},
        {"CorruptJsonLines", [&] { return localFrame(badJson); }, errorcode::fileParseFailed},
        {"ExcelByExtension", [&] { return localFrame(workbook); }, errorcode::fileUnsupportedFormat},
        {"ExcelByContent", [&] { return localFrame(zipWithoutExtension); }, errorcode::fileUnsupportedFormat},
        {"ExcelOptions", [&] { return frameOver(CAnyFlowSource(CLocalFlowSource("S", good, CExcelSourceOption{"Sheet1"}))); }, errorcode::fileUnsupportedFormat},
        {"ArrowFile", [&] { return localFrame(arrow); }, errorcode::fileUnsupportedFormat},
        {"UnsupportedEncoding", [&] { auto o = csvOption(); o.encoding = "ebcdic-cp-us"; return csvFrame(good, o); }, errorcode::csvUnsupportedEncoding},
        // The compiler reads other encodings only through their UTF-8 copy (SourceCopies).
        {"EncodingWithoutItsCopy", [&] { auto o = csvOption(); o.encoding = "windows-1252"; return csvFrame(good, o); }, errorcode::fileUnsupportedFormat},
        {"NegativeSkipRows", [&] { auto o = csvOption(); o.skipRows = -1; return csvFrame(good, o); }, errorcode::queryInvalidSource},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = failureOf(*testCase.frame());
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
        EXPECT_EQ(failure.error().domain, engineErrorDomain);
        EXPECT_FALSE(failure.error().message.empty());
        if (std::string_view(testCase.name) != "EmptyPath") {
            EXPECT_FALSE(failure.detail("path").empty());
        }
    }
}

// What a user reads of a failed read is one sentence about the file: never
// DuckDB's query with its caret, its "Possible fixes" (settings no user
// types), its reader settings or its exception JSON, which stay in the
// message, for the details.
TEST_F(LocalSource, FailedReadsSayInOneSentenceWhatIsWrongWithTheFile)
{
    auto nonUtf8 = csvOption();
    nonUtf8.header = false;
    // A line past the part of the file its layout is detected from.
    std::string late = "a,b\n";
    for (int i = 0; i < 30000; ++i)
        late += "1,2\n";
    late += "3,4,5\n";
    const struct {
        const char* name;
        CFlowDataFramePtr frame;
        const char* summary;
    } cases[] = {
        {"LayoutNotFound", csvFrame(writeText("fields.csv", "a,b\n1,2\n3,4,5\n6,7\n"), csvOption()),
            "Its delimiter, quoting and columns could not be detected."},
        {"FieldsTooMany", csvFrame(writeText("late.csv", late), csvOption()), "Line 30002 has 3 fields where 2 were expected."},
        {"NotUtf8", csvFrame(writeText("latin.csv", "a,b\n1,caf\xe9\n"), nonUtf8),
            "The file is not UTF-8 text; Auto Discover Import Options can read its encoding."},
        {"NotParquet", localFrame(writeText("bad.parquet", "not parquet")), "This file is damaged."},
        {"BrokenJson", localFrame(writeText("bad.jsonl", "{\"a\": 1}\n{\"a\": \n")), "Malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineFailure failure = failureOf(*c.frame);
        const std::string summary = failure.detail("message");
        EXPECT_NE(summary.find(c.summary), std::string::npos) << summary;
        for (const char* internal : {"\n", "LINE ", "SELECT", "Possible", "strict_mode", "{\"", "Error: "})
            EXPECT_EQ(summary.find(internal), std::string::npos) << internal << " in: " << summary;
        EXPECT_TRUE(summary.ends_with(".")) << summary;
        EXPECT_NE(failure.error().message, summary) << "DuckDB's whole text stays the message";
    }
}

namespace {

// The bytes of `file` with `change` applied.
void rewrite(const std::string& file, const std::function<void(std::string&)>& change)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of `file` with its Parquet footer changed by `change` (its
// length word kept true).
void rewriteFooter(const std::string& file, const std::function<void(std::string&)>& change)
{
    rewrite(file, [&](std::string& bytes) {
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + bytes.size() - 8, 4);
        std::string footer = bytes.substr(bytes.size() - 8 - length, length);
        const std::string pages = bytes.substr(0, bytes.size() - 8 - length);
        change(footer);
        length = uint32_t(footer.size());
        bytes = pages + footer + std::string(reinterpret_cast<const char*>(&length), 4) + "PAR1";
    });
}

// Changes the byte `offset` bytes after the first `pattern` in `bytes`.
void patchAfter(std::string& bytes, const std::string& pattern, size_t offset, char value)
{
    const size_t at = bytes.find(pattern);
    ASSERT_NE(at, std::string::npos) << "the bytes to change";
    bytes[at + offset] = value;
}

} // namespace

// A Parquet file DuckDB cannot read fails as a file that cannot be read as
// data, in one sentence of a user's words, whatever DuckDB calls the error
// ("Invalid Error: TProtocolException: Invalid data", an IO error, …); its
// own text stays the message, for the details.
TEST_F(LocalSource, ParquetFilesThatCannotBeReadSayWhyInAUsersWords)
{
    const std::string rows = "SELECT range AS a FROM range(100)";
    const struct {
        const char* name;
        std::function<std::string()> file;
        const char* summary;
        const char* engineText;
    } cases[] = {
        // An encrypted footer ends in "PARE" where a plain one ends in "PAR1".
        {"Encrypted",
            [&] {
                const std::string file = write("encrypted.parquet", rows);
                rewrite(file, [](std::string& bytes) { bytes.replace(bytes.size() - 4, 4, "PARE"); });
                return file;
            },
            "This Parquet file is encrypted; encrypted files can't be opened.", "encryption_config"},
        // DuckDB writes LZ4 as the LZ4_RAW codec (7); the older LZ4 (5) it cannot read.
        {"Lz4",
            [&] {
                const std::string file = write("lz4.parquet", rows, "COMPRESSION lz4");
                rewrite(file, [](std::string& bytes) {
                    // The column's path ("a") and then its codec, in Thrift's compact form.
                    const size_t at = bytes.rfind(std::string("\x19\x18\x01" "a\x15\x0e", 6));
                    ASSERT_NE(at, std::string::npos) << "the codec of column a";
                    bytes[at + 5] = '\x0a';
                });
                return file;
            },
            "This file uses LZ4 compression, which can't be read; save it with another codec.", "Supported options"},
        {"DamagedMetadata",
            [&] {
                const std::string file = write("damaged.parquet", rows);
                rewrite(file, [](std::string& bytes) {
                    const uint32_t footer = uint8_t(bytes[bytes.size() - 8]) | uint8_t(bytes[bytes.size() - 7]) << 8;
                    bytes[bytes.size() - 8 - footer + 5] = '\xff';
                });
                return file;
            },
            "This file is damaged.", "TProtocolException"},
        {"Truncated",
            [&] {
                const std::string file = write("short.parquet", rows);
                rewrite(file, [](std::string& bytes) { bytes.erase(0, 40); });
                return file;
            },
            "This file is damaged.", ""},
        // A column of floats split into byte streams, its type then changed
        // to 32-bit integers (in its schema element and its chunk's
        // metadata): what newer writers make of integer columns.
        {"ByteStreamSplitIntegers",
            [&] {
                const std::string file = write("split.parquet", "SELECT range::FLOAT AS f FROM range(10)", "PARQUET_VERSION V2");
                rewrite(file, [](std::string& bytes) {
                    patchAfter(bytes, std::string("\x15\x08\x25\x02\x18\x01" "f", 7), 1, '\x02');
                    patchAfter(bytes, std::string("\x1c\x15\x08\x19\x15\x12", 6), 2, '\x02');
                });
                return file;
            },
            "A column of this file stores values other than floating-point numbers in the BYTE_STREAM_SPLIT encoding, "
            "which can't be read; save it with another encoding.",
            "BYTE_STREAM_SPLIT encoding is only supported"},
        // A dictionary page's indices of 64 bits, and its levels' length
        // past the page: the page of two texts after its levels of ten
        // rows (a length of 2, then a run of ten ones).
        {"DictionaryIndicesTooWide",
            [&] {
                const std::string file = write("wide.parquet", "SELECT CASE WHEN range % 2 = 0 THEN 'aa' ELSE 'bb' END AS s "
                                                               "FROM range(10)", "COMPRESSION uncompressed");
                rewrite(file, [](std::string& bytes) { patchAfter(bytes, std::string("\x02\0\0\0\x14\x01", 6), 6, '\x40'); });
                return file;
            },
            "This file is damaged.", "Decode bit width too large"},
        {"LevelsPastThePage",
            [&] {
                const std::string file = write("past.parquet", "SELECT CASE WHEN range % 2 = 0 THEN 'aa' ELSE 'bb' END AS s "
                                                               "FROM range(10)", "COMPRESSION uncompressed");
                rewrite(file, [](std::string& bytes) { patchAfter(bytes, std::string("\x02\0\0\0\x14\x01", 6), 0, '\x7f'); });
                return file;
            },
            "This file is damaged.", "Out of buffer"},
        // A struct marked as a map's key and value (converted type 2) that
        // has one field and is not repeated.
        {"MapKeyValueThatIsNoMap",
            [&] {
                const std::string file = write("map.parquet", "SELECT {'a': 1} AS st", "COMPRESSION uncompressed");
                rewriteFooter(file, [](std::string& footer) {
                    const std::string element("\x35\x02\x18\x02" "st" "\x15\x02", 8);
                    const size_t at = footer.find(element);
                    ASSERT_NE(at, std::string::npos) << "the struct's schema element";
                    footer.insert(at + element.size(), "\x15\x04");
                });
                return file;
            },
            "A column of this file is marked as a map but is not laid out as one (a repeated key and value), so the "
            "file can't be read.",
            "MAP_KEY_VALUE"},
        // Encrypted columns behind a plaintext footer ("PAR1") that names
        // the algorithm (AES-GCM) and the key of its signature: DuckDB reads
        // the footer, then the encrypted pages as damaged ones.
        {"EncryptedWithAPlaintextFooter",
            [&] {
                const std::string file = write("signed.parquet", rows);
                rewriteFooter(file, [](std::string& footer) {
                    footer.insert(footer.size() - 1, std::string("\x2c\x1c\0\0\x18\x03key", 9));
                });
                rewrite(file, [](std::string& bytes) {
                    uint32_t length = 0;
                    std::memcpy(&length, bytes.data() + bytes.size() - 8, 4);
                    for (size_t i = 4; i < bytes.size() - 8 - length; ++i)
                        bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(0x5A + i * 31));
                });
                return file;
            },
            "This Parquet file is encrypted; encrypted files can't be opened.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.file();
        const EngineFailure failure = failureOf(*localFrame(file));
        EXPECT_EQ(failure.code(), errorcode::fileParseFailed) << failure.what();
        EXPECT_EQ(failure.detail("message"), c.summary);
        EXPECT_EQ(failure.detail("path"), file);
        EXPECT_NE(failure.error().message.find(c.engineText), std::string::npos) << failure.error().message;
    }
}

TEST(EngineTextSummary, KeepsOneSentenceOfOursOrOfDuckDBs)
{
    const std::pair<const char*, const char*> cases[] = {
        {"The Arrow file \"x\" cannot be converted: {\"exception_type\":\"Conversion\",\"exception_message\":\"Could not "
         "convert Interval to Microsecond\",\"stack_trace_pointers\":\"0x1;0x2\"}",
            "The Arrow file \"x\" cannot be converted: Could not convert Interval to Microsecond."},
        {"Invalid Input Error: Error when sniffing file \"/p/a.csv\".\nIt was not possible to automatically detect the CSV "
         "parsing dialect\nPossible fixes:\n* Set delimiter (e.g., delim=',')",
            "Its delimiter, quoting and columns could not be detected."},
        {"Conversion Error: Could not convert string 'x' to INT32\n\nLINE 1: SELECT * FROM read_csv('/p/a.csv')\n     ^",
            "Could not convert string 'x' to INT32."},
        {"Invalid Input Error: CSV Error on Line: 7\nOriginal Line: \"abc\nValue with unterminated quote found.\n\nPossible fixes:",
            "Line 7 opens a quote that never closes."},
        {"The file \"/p/a.csv\" does not exist", "The file \"/p/a.csv\" does not exist."},
        // The line DuckDB quotes may span lines: its second line is no reason.
        {"Invalid Input Error: CSV Error on Line: 95\nOriginal Line: 93,\"a\n~\"\nInvalid unicode (byte sequence "
         "mismatch) detected. This file is not utf-8 encoded.\n\nPossible Solution: Set the correct encoding",
            "The file is not UTF-8 text; Auto Discover Import Options can read its encoding."},
        {"The Arrow file \"/p/a.arrow\" cannot be converted: Attempted to convert a STRUCT with no fields to DuckDB "
         "which is not supported",
            "A column of this file is a struct without fields, which can't be read."},
        // Parquet pages of sizes no value has.
        {"Invalid Error: Data buffer size for the BYTE_STREAM_SPLIT encoding (7) should be a multiple of the type size (8)",
            "This file is damaged."},
        {"Invalid Input Error: The width (70) of the bitpacked data exceeds the supported max width (64), the file "
         "might be corrupted.",
            "This file is damaged."},
    };
    for (const auto& [text, summary] : cases)
        EXPECT_EQ(engineTextSummary(text), summary) << text;
    // A sentence of ours is its own summary: no detail repeats it.
    EXPECT_TRUE(EngineFailure(errorcode::fileNotFound, "The file \"/p/a.csv\" does not exist").detail("message").empty());
}

// A page that declares a gigabyte or more inflated asks for it in one
// piece: where that cannot be had, the file is what cannot be read, in
// words, never the engine's sentence about an allocation.
TEST_F(LocalSource, AFileThatAsksForGigabytesAtOnceIsTheFileThatCannotBeRead)
{
    const std::string file = write("large page.parquet", "SELECT range AS a FROM range(100)");
    // The data page's header: its type, then its inflated size (807 bytes,
    // a zigzag varint) made 2^30 + 1, which DuckDB rounds up to 2 GiB.
    rewrite(file, [](std::string& bytes) {
        ASSERT_EQ(bytes.substr(4, 5), std::string("\x15\0\x15\xce\x0c", 5));
        bytes.replace(7, 2, std::string("\x82\x80\x80\x80\x08", 5));
    });
    const CFlowDataFramePtr frame = localFrame(file);
    const RestrictedDatabase database(frameSourcePaths(*frame), {}, RestrictedDatabase::CatalogueFunctions::atOpening,
        DatabaseLimits{uint64_t(512) << 20, 0});
    const DuckConnection connection = database.connect();
    try {
        (void)runFrameQuery(connection, FrameQueryCompiler(connection).compile(*frame));
        FAIL() << "the file was read";
    } catch (const EngineFailure& failure) {
        EXPECT_EQ(failure.code(), errorcode::fileParseFailed) << failure.what();
        EXPECT_EQ(failure.detail("path"), file);
        EXPECT_EQ(failure.detail("message"), "Reading it takes 2.0 GiB of memory in one piece, more than can be had; a "
                                             "file that asks for that much at once is likely damaged.");
        EXPECT_NE(failure.error().message.find("allocate"), std::string::npos) << "DuckDB's text stays the message";
    }
    // The engine's own shortage, in blocks of its own size, stays the query's.
    const EngineFailure shortage = sqlcompile::failureFromDuckError(
        EngineError("Out of Memory Error: could not allocate block of size 256.0 KiB (511.7 MiB/512.0 MiB used)",
            DUCKDB_ERROR_OUT_OF_MEMORY),
        sqlcompile::FailureContext{{file}, {}, {}, false});
    EXPECT_EQ(shortage.code(), errorcode::queryOutOfMemory);
    // A user's SQL may ask for as much itself (a repeat(), a list of a
    // billion items): that is the query's shortage, not the file's.
    sqlcompile::FailureContext userSql{{file}, {}, {}, false};
    userSql.runsUserSql = true;
    const EngineFailure asked = sqlcompile::failureFromDuckError(
        EngineError("Out of Memory Error: failed to allocate data of size 2.0 GiB (2.1 MiB/512.0 MiB used)",
            DUCKDB_ERROR_OUT_OF_MEMORY),
        userSql);
    EXPECT_EQ(asked.code(), errorcode::queryOutOfMemory);
    const std::string sound = write("sound.parquet", "SELECT range AS a FROM range(100)");
    const CFlowDataFramePtr custom = localFrame(sound,
        {CAnyTransform(CCustomColumnTransform("big", CCastableType(), "repeat('x', 3)", {}, std::nullopt))});
    const RestrictedDatabase plain(frameSourcePaths(*custom));
    const DuckConnection user = plain.connect();
    EXPECT_TRUE(FrameQueryCompiler(user).compile(*custom).runsUserSql) << "a custom column is a user's SQL";
    EXPECT_FALSE(FrameQueryCompiler(user).compile(*localFrame(sound)).runsUserSql);
}

TEST_F(LocalSource, MissingFileNamesThePathAndUnsupportedFormatsSaySo)
{
    const std::string missing = path("gone.parquet");
    const EngineFailure notFound = failureOf(*localFrame(missing));
    EXPECT_EQ(notFound.detail("path"), missing);
    EXPECT_NE(notFound.error().message.find(missing), std::string::npos);

    const EngineFailure excel = failureOf(*localFrame(writeText("b.xlsx", "PK\x03\x04")));
    // Workbooks are read through their Parquet copy, which the preview engine makes (SourceCopies).
    EXPECT_NE(excel.error().message.find("must be converted"), std::string::npos) << excel.error().message;
    EXPECT_EQ(excel.detail("format"), "excel");
}

TEST_F(LocalSource, AFileDeletedBetweenCompilingAndRunningIsNotFound)
{
    for (const std::string name : {"gone.parquet", "gone.csv", "gone.json"}) {
        SCOPED_TRACE(name);
        const std::string file = name.ends_with(".json") ? writeText(name, "[{\"a\": 1}]") : write(name, "SELECT 1 AS a");
        const CFlowDataFramePtr frame = localFrame(file);
        const RestrictedDatabase database(frameSourcePaths(*frame));
        const DuckConnection connection = database.connect();
        const CompiledFrameQuery query = FrameQueryCompiler(connection).compile(*frame);
        std::filesystem::remove(file);
        try {
            (void)runFrameQuery(connection, query);
            ADD_FAILURE() << "a deleted file was read";
        } catch (const EngineFailure& failure) {
            EXPECT_EQ(failure.code(), errorcode::fileNotFound) << failure.error().message;
            EXPECT_EQ(failure.detail("path"), file);
        }
    }
}

TEST_F(LocalSource, CorruptCsvNamesTheFile)
{
    const std::string file = writeText("broken.csv", "a,b\n1,2\n3,4,5,6\n\"x,7\n");
    const EngineFailure failure = failureOf(*csvFrame(file, csvOption()));
    EXPECT_EQ(failure.code(), errorcode::csvParseFailed);
    EXPECT_EQ(failure.detail("path"), file);
}

TEST_F(LocalSource, AFileWithoutReadPermissionIsUnreadable)
{
    namespace fs = std::filesystem;
    const std::string file = writeText("secret.csv", "a\n1\n");
    fs::permissions(file, fs::perms::none);
    // Whoever runs the frame may pass through the folder to the file.
    fs::permissions(fs::path(file).parent_path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    const std::string code = inChildWithoutRoot([&]() -> std::string {
        try {
            (void)runFrame(*localFrame(file));
            return "the frame ran";
        } catch (const EngineFailure& failure) {
            return failure.code() + ": " + failure.what();
        } catch (const std::exception& error) {
            return std::string("not an engine failure: ") + error.what();
        }
    });
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_TRUE(code.starts_with(std::string(errorcode::fileUnreadable) + ":")) << code;
}

TEST_F(LocalSource, SourcePathsListEachFileOnceInTreeOrder)
{
    const auto a = localFrame("/data/a.csv");
    const auto b = localFrame("/data/b.parquet", {}, frameIdB);
    const auto query = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q", "SELECT 1", {a, b, a}, {})));
    EXPECT_EQ(frameSourcePaths(*query), (std::vector<std::string>{"/data/a.csv", "/data/b.parquet"}));
}

} // namespace
