/*
 * Checks a source that points at a local file: the texts derived from its path, its JSON form and
 * its equality. A source may carry reader options, either CSV or Excel, wrapped in
 * AnySourceOption. Excel options change the title, description and display location, while CSV
 * options leave the title and description as they are. Two fixtures supply a full option set of
 * each kind, and the failure test damages one member of a good document at a time.
 */
#include "VornCore/Sources/LocalFlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vorn;
using vorn::testing::errorOf;
using vorn::testing::keysOf;

namespace {

// The equality test sets lenient to true on a copy and expects a difference, so this fixture has
// to leave it false.
CSVSourceOption semicolonOptions()
{
    return CSVSourceOption(";", "'", "\\", true, 2, "windows-1252", "NA", true, false, true, "#", 4096, true, false);
}

// The flags alternate between true and false, so swapping two neighbours anywhere between the
// constructor and the description would change the expected text.
ExcelSourceOption sheetOptions(const std::string& sheet)
{
    return ExcelSourceOption(sheet, true, false, true, false, true, false);
}

} // namespace

TEST(LocalFlowSource, FriendlyFileNameCapitalisesTheHyphenatedPiecesOfTheName)
{
    // The last extension goes, the rest is split at hyphens, and the pieces are capitalised and
    // joined without a separator: "monthly-SALES-report.csv" becomes "MonthlySalesReport". Spaces
    // and tabs start a new word and are kept, but a dot does not start one ("Archive.tar"). Empty
    // pieces vanish, a leading digit leaves its word as it is ("3dModels"), and letters such as É
    // change case too.
    const std::vector<std::pair<const char*, const char*>> table = {
        { "/data/monthly-SALES-report.csv", "MonthlySalesReport" },
        { "/data/my data-file.csv", "My DataFile" },
        { "/data/q3-report.xlsx", "Q3Report" },
        { "/data/archive.tar.gz", "Archive.tar" },
        { "/data/README", "Readme" },
        { "/data/--a--b--.csv", "AB" },
        { "/data/---.csv", "" },
        { "/data/élan-ÉTÉ.csv", "ÉlanÉté" },
        { "/data/3d-models.parquet", "3dModels" },
        { "/data/tab\there.csv", "Tab\tHere" },
    };
    for (const auto& [path, name] : table) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LocalFlowSource(FileUrl(path)).friendlyFileName(), name);
    }
}

TEST(LocalFlowSource, TitleNamesTheSheetOnlyForExcelOptions)
{
    EXPECT_EQ(LocalFlowSource(FileUrl("/d/q3-report.xlsx"), AnySourceOption(sheetOptions("Data"))).title(),
        "Q3Report - Data");
    EXPECT_EQ(LocalFlowSource(FileUrl("/d/q3-report.csv"), AnySourceOption(semicolonOptions())).title(), "Q3Report");
    EXPECT_EQ(LocalFlowSource(FileUrl("/d/q3-report.csv")).title(), "Q3Report");
}

TEST(LocalFlowSource, DescriptionIsThePathAndForExcelTheSheetAndItsSettings)
{
    // The description drops the path's leading slash.
    EXPECT_EQ(LocalFlowSource(FileUrl("/Users/ann/data.csv")).description(), "Users/ann/data.csv");
    EXPECT_EQ(LocalFlowSource(FileUrl("/Users/ann/data.csv"), AnySourceOption(semicolonOptions())).description(),
        "Users/ann/data.csv");
    // Excel options add the sheet after " - ", then a blank line and one line per setting. Labels
    // are padded to 18 characters so the values line up: "Headers:" takes 8 and is followed by 10
    // spaces.
    EXPECT_EQ(LocalFlowSource(FileUrl("/Users/ann/book.xlsx"), AnySourceOption(sheetOptions("Q1"))).description(),
        "Users/ann/book.xlsx - Q1\n\n"
        "Headers:          TRUE\n"
        "All varchar:      FALSE\n"
        "Ignore errors:    TRUE\n"
        "Stop at empty:    FALSE\n"
        "Empty as varchar: TRUE\n"
        "Normalize names:  FALSE");
}

TEST(LocalFlowSource, DisplayLocationShowsTheFoldersWithSeparatorsButNotTheFile)
{
    using S = TextRun::Style;
    const TextRun chevron { S::symbol, "chevron.compact.right" };
    // The root is the first part and the file name is left out. Spaces around a chevron belong to
    // the plain runs, so the last folder, " ann", has none after it.
    EXPECT_EQ(LocalFlowSource(FileUrl("/Users/ann/data.csv")).formattedUserFriendlyLocation(),
        (RichText { { S::plain, "/ " }, chevron, { S::plain, " Users " }, chevron, { S::plain, " ann" } }));
    EXPECT_EQ(LocalFlowSource(FileUrl("/data.csv")).formattedUserFriendlyLocation(), (RichText { { S::plain, "/" } }));
    // The bare root yields no runs at all, yet with Excel options the sheet suffix still appears
    // as a run of its own.
    EXPECT_EQ(LocalFlowSource(FileUrl("/")).formattedUserFriendlyLocation(), RichText {});
    EXPECT_EQ(LocalFlowSource(FileUrl("/"), AnySourceOption(sheetOptions("S"))).formattedUserFriendlyLocation(),
        (RichText { { S::plain, " - S" } }));
    EXPECT_EQ(plainText(LocalFlowSource(FileUrl("/srv/book.xlsx"), AnySourceOption(sheetOptions("Q1")))
                            .formattedUserFriendlyLocation()),
        "/ \u276F srv - Q1");
}

TEST(LocalFlowSource, WithoutOptionsWritesNoOptionKeyAndReadsNullAsNone)
{
    const LocalFlowSource source(FileUrl("/data/My Data.csv"));
    const Json json = source.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "url" }));
    // The space is percent-encoded in JSON, and reading has to decode it again for the round trip
    // to compare equal.
    EXPECT_EQ(json["url"], "file:///data/My%20Data.csv");
    EXPECT_EQ(json["id"], source.id().toString());
    EXPECT_EQ(LocalFlowSource::fromJson(json), source);

    Json withNull = json;
    withNull["sourceOption"] = nullptr;
    EXPECT_EQ(LocalFlowSource::fromJson(withNull).sourceOption(), std::nullopt);
}

TEST(LocalFlowSource, CsvOptionsSurviveJsonWithTheirFourteenKeysInOrder)
{
    const LocalFlowSource source(FileUrl("/data/a.csv"), AnySourceOption(semicolonOptions()));
    const Json json = source.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "url", "sourceOption" }));
    EXPECT_EQ(keysOf(json["sourceOption"]), (std::vector<std::string> { "type", "value" }));
    EXPECT_EQ(json["sourceOption"]["type"], "csv");
    EXPECT_EQ(keysOf(json["sourceOption"]["value"]),
        (std::vector<std::string> { "delimiter", "quote", "escape", "header", "skipRows", "encoding", "nullString",
            "ignoreErrors", "nullPadding", "allVarchar", "comment", "maxLineSize", "discovered", "lenient" }));
    EXPECT_TRUE(json["sourceOption"]["value"]["skipRows"].is_number_integer());
    EXPECT_EQ(LocalFlowSource::fromJson(json), source);
}

TEST(LocalFlowSource, ExcelOptionsSurviveJsonWithTheirSevenKeysInOrder)
{
    const LocalFlowSource source(FileUrl("/data/book.xlsx"), AnySourceOption(sheetOptions("Summary")));
    const Json json = source.toJson();
    EXPECT_EQ(json["sourceOption"]["type"], "excel");
    EXPECT_EQ(keysOf(json["sourceOption"]["value"]),
        (std::vector<std::string> {
            "sheet", "header", "allVarchar", "ignoreErrors", "stopAtEmpty", "emptyAsVarchar", "normalizeNames" }));
    const LocalFlowSource back = LocalFlowSource::fromJson(json);
    EXPECT_EQ(back, source);
    // excelOption returns a pointer, so it is checked before the next line dereferences it.
    ASSERT_NE(back.sourceOption()->excelOption(), nullptr);
    EXPECT_EQ(back.sourceOption()->excelOption()->sheet, "Summary");
}

TEST(LocalFlowSource, ReadingFailsOnMissingOrMalformedMembers)
{
    // Starts from a source with CSV options so that the option rows have something to damage. The
    // loop breaks a fresh copy for each row, so one breakage can't hide another.
    const Json good = LocalFlowSource(FileUrl("/data/a.csv"), AnySourceOption(semicolonOptions())).toJson();
    // The skipRows row shows that the text "2" is not converted to a number. The last row keeps
    // the type "csv" but supplies Excel members, which lack CSV keys such as lenient, and a
    // missing lenient is enough for a refusal.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> breakages = {
        { "no id", [](Json& j) { j.erase("id"); } },
        { "id not a uuid", [](Json& j) { j["id"] = "not-a-uuid"; } },
        { "no url", [](Json& j) { j.erase("url"); } },
        { "web url", [](Json& j) { j["url"] = "https://example.com/a.csv"; } },
        { "option without type", [](Json& j) { j["sourceOption"].erase("type"); } },
        { "option without value", [](Json& j) { j["sourceOption"].erase("value"); } },
        { "unknown option type", [](Json& j) { j["sourceOption"]["type"] = "xml"; } },
        { "csv key missing", [](Json& j) { j["sourceOption"]["value"].erase("lenient"); } },
        { "csv key mistyped", [](Json& j) { j["sourceOption"]["value"]["skipRows"] = "2"; } },
        { "excel payload under csv", [](Json& j) { j["sourceOption"]["value"] = sheetOptions("S").toJson(); } },
    };
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        Json bad = good;
        breakIt(bad);
        EXPECT_THROW((void)LocalFlowSource::fromJson(bad), DecodingError);
    }
}

TEST(LocalFlowSource, EqualityCoversIdUrlAndEveryOption)
{
    // One id and one url are shared below, so each comparison varies a single part.
    const Uuid id = Uuid::random();
    const FileUrl url("/data/a.csv");
    CSVSourceOption lenient = semicolonOptions();
    lenient.lenient = true;
    const LocalFlowSource plain(id, url);
    const LocalFlowSource strict(id, url, AnySourceOption(semicolonOptions()));
    EXPECT_EQ(strict, LocalFlowSource(id, url, AnySourceOption(semicolonOptions())));
    EXPECT_NE(strict, LocalFlowSource(id, url, AnySourceOption(lenient)));
    EXPECT_NE(strict, plain);
    EXPECT_NE(plain, LocalFlowSource(Uuid::random(), url));
    EXPECT_NE(plain, LocalFlowSource(id, FileUrl("/data/b.csv")));
    EXPECT_NE(AnySourceOption(sheetOptions("A")), AnySourceOption(sheetOptions("B")));
}

TEST(LocalFlowSource, DiscoveredOptionsKeepIdAndUrl)
{
    LocalFlowSource source(FileUrl("/data/a.csv"));
    const Uuid id = source.id();
    // Options can be set on an existing source. Its id has to stay the same, because equality
    // counts it.
    source.setSourceOption(AnySourceOption(semicolonOptions()));
    EXPECT_EQ(source.id(), id);
    EXPECT_EQ(source.url().path(), "/data/a.csv");
    EXPECT_NE(source.sourceOption()->csvOption(), nullptr);
}

TEST(AnySourceOption, HashSeparatesCasesAndFollowsEquality)
{
    std::unordered_set<AnySourceOption> set;
    set.insert(AnySourceOption(semicolonOptions()));
    set.insert(AnySourceOption(semicolonOptions()));
    set.insert(AnySourceOption(sheetOptions("A")));
    // Two equal CSV option sets collapse into one entry and the Excel set is the second.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(std::hash<AnySourceOption> {}(AnySourceOption(sheetOptions("A"))),
        std::hash<AnySourceOption> {}(AnySourceOption(sheetOptions("A"))));
}
