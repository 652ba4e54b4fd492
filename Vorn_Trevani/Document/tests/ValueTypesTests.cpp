// Derived identifiers, file classification, index sets and frame views.

#include "VornTrevani/Document/DerivedUuid.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/FrameView.h"
#include "VornTrevani/Document/IndexSet.h"
#include "VornTrevani/Document/OpenableFileTypes.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Parses a UUID literal for the tests below. The result of fromString is dereferenced without a
// check, so the text must be a well-formed UUID.
Uuid uuid(const char* text)
{
    return *Uuid::fromString(text);
}

} // namespace

// The expected texts are fixed literals, so any change to how an identifier is derived fails here.
// One frame with three different keys must give three different identifiers.
TEST(DerivedUuid, MatchesPinnedValues)
{
    EXPECT_EQ(derivedUuid(Uuid(), "Profile").toString(), "3631829D-8852-4252-813C-B7B58EB24143");
    const Uuid frame = uuid("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    EXPECT_EQ(derivedUuid(frame, "Profile").toString(), "F114E32A-49E4-4465-AD54-A9AE1BC62DE6");
    EXPECT_EQ(derivedUuid(frame, "Dictionary").toString(), "A259E289-0E41-4A7B-ACCB-71EE1FA03E4A");
    EXPECT_EQ(derivedUuid(frame, "ChangeHistory").toString(), "A8AA364B-F54F-4901-8636-870133194294");
    // The key is taken as it is: letter case matters.
    EXPECT_EQ(derivedUuid(frame, "profile").toString(), "1FBC436D-D344-4D02-B2BF-5BACA850F9E6");
}

TEST(DerivedUuid, HashesTheUpperCaseTextWhateverTheInputCase)
{
    // The lower-case rendering of the same UUID would give C9A699C0-…; the
    // UUID value always hashes as upper case.
    const Uuid fromLower = uuid("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    // This is the same literal that MatchesPinnedValues expects for the upper-case spelling of
    // this frame.
    EXPECT_EQ(derivedUuid(fromLower, "Profile").toString(), "F114E32A-49E4-4465-AD54-A9AE1BC62DE6");
}

TEST(DerivedUuid, ResultsCarryVersionFourAndTheRfcVariant)
{
    for (int i = 0; i < 50; ++i) {
        // The base is random on each pass, so the derived text is traced to show which value
        // failed.
        const std::string text = derivedUuid(Uuid::random(), "Key" + std::to_string(i)).toString();
        SCOPED_TRACE(text);
        // In the 8-4-4-4-12 layout, index 14 opens the third group, which holds the version digit.
        // Index 19 opens the fourth, where the variant bits 10xx leave only 8, 9, A or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
    }
}

struct ClassificationCase {
    const char* path;
    // Empty when the caller knows only the file's name.
    std::optional<QString> type;
    OpenableFileKind kind;
};

TEST(OpenableFileKind, ClassifiesByExtensionThenByType)
{
    // Neither source of information wins outright. The vornproj extension beats a connection type,
    // but a connection type beats the csv extension. A type also settles names that decide
    // nothing: table.pq is unsupported alone and a data file when typed as parquet. A name that is
    // only ".vornproj" does not count as a project.
    const ClassificationCase cases[] = {
        {"/tmp/Data.CSV", std::nullopt, OpenableFileKind::dataFile},
        {"/tmp/data.csv", std::nullopt, OpenableFileKind::dataFile},
        {"/tmp/Book.XLSX", std::nullopt, OpenableFileKind::excel},
        {"/tmp/Macros.xlsm", std::nullopt, OpenableFileKind::excel},
        {"/tmp/MACROS.XLSM", std::nullopt, OpenableFileKind::excel},
        {"/tmp/book.xls", std::nullopt, OpenableFileKind::unsupported},
        {"/tmp/stream.arrows", std::nullopt, OpenableFileKind::dataFile},
        {"/tmp/Report.VORNPROJ", std::nullopt, OpenableFileKind::project},
        {"/tmp/x.vornproj", fileTypes::vornConnection, OpenableFileKind::project},
        {"/tmp/project.bin", fileTypes::vornProject, OpenableFileKind::project},
        {"/tmp/account.csv", fileTypes::vornConnection, OpenableFileKind::connectionFile},
        {"/tmp/table.pq", std::nullopt, OpenableFileKind::unsupported},
        {"/tmp/table.pq", fileTypes::parquet, OpenableFileKind::dataFile},
        {"/tmp/sheet.bin", fileTypes::xlsx, OpenableFileKind::excel},
        {"/tmp/notes.pdf", std::nullopt, OpenableFileKind::unsupported},
        {"/tmp/.vornproj", std::nullopt, OpenableFileKind::unsupported},
        {"/tmp/noextension", std::nullopt, OpenableFileKind::unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(openableFileKind(QString::fromUtf8(c.path), c.type), c.kind);
    }
}

TEST(OpenableFileKind, NameOnlyClassificationReadsNoContent)
{
    // The file does not exist: the name alone decides.
    EXPECT_EQ(openableFileKind(QStringLiteral("/nonexistent/folder/sales.parquet")), OpenableFileKind::dataFile);
    EXPECT_EQ(openableFileKind(QStringLiteral("/nonexistent/folder/sales.vornproj")), OpenableFileKind::project);
    EXPECT_EQ(openableFileKind(QStringLiteral("/nonexistent/folder/photo.png")), OpenableFileKind::unsupported);
    // pq is among the openable extensions but not the data file ones, which fits the table above,
    // where a .pq file needs its parquet type to be classified.
    EXPECT_EQ(openableFileExtensions().count("pq"), 1u);
    EXPECT_EQ(supportedDataFileExtensions().count("pq"), 0u);
}

TEST(IndexSet, MergesOverlappingAndAdjacentRanges)
{
    IndexSet set;
    set.insertRange(10, 5);
    set.insertRange(0, 3);
    set.insertRange(3, 2); // touches [0,3)
    // [12,22) overlaps [10,15), so the two become [10,22), stored as location 10 and length 12.
    set.insertRange(12, 10);
    EXPECT_EQ(set.ranges(), (std::vector<IndexSet::Range>{{0, 5}, {10, 12}}));
    EXPECT_EQ(set.count(), 17);
    // The end of a range is exclusive: 10 + 12 = 22, so 21 is the last member.
    EXPECT_TRUE(set.contains(21));
    EXPECT_FALSE(set.contains(22));
    EXPECT_FALSE(set.contains(7));
    // The limit is exclusive too: of [10,22) only 10 and 11 stay below 12.
    EXPECT_EQ(set.clampedTo(12).ranges(), (std::vector<IndexSet::Range>{{0, 5}, {10, 2}}));
}

TEST(IndexSet, WritesTheStandardFormAndReadsItBack)
{
    // The braces list single positions, not a location and length: 1, 2, 3 join into one range and
    // 7 stands alone.
    const IndexSet set{1, 2, 3, 7};
    EXPECT_EQ(set.toJson().dump(),
        R"({"indexes":[{"location":1,"length":3},{"location":7,"length":1}]})");
    EXPECT_EQ(IndexSet::fromJson(set.toJson()), set);
}

TEST(IndexSet, StoredRangesAreClampedNeverTrusted)
{
    // Bad numbers are cut or dropped without an error. [-10,2) keeps only [0,2), the negative
    // length adds nothing, and the huge entry, whose end would overflow 64 bits, leaves no range.
    // [40,45) and [42,52) still merge into [40,52).
    const Json stored = Json::parse(R"({"indexes":[
        {"location":40,"length":5},
        {"location":-10,"length":12},
        {"location":5,"length":-3},
        {"location":9223372036854775000,"length":9223372036854775000},
        {"location":42,"length":10}]})");
    const IndexSet set = IndexSet::fromJson(stored);
    EXPECT_EQ(set.ranges(), (std::vector<IndexSet::Range>{{0, 2}, {40, 12}}));
    EXPECT_LE(set.count(), IndexSet::maximumPosition);
}

TEST(IndexSet, RejectsMalformedStoredForms)
{
    // Unlike out-of-range numbers, a wrong shape throws: a wrong container, a missing member, a
    // number given as text, or an entry that is not an object.
    for (const char* text : {R"([])", R"({})", R"({"indexes":{}})", R"({"indexes":[{"location":1}]})",
             R"({"indexes":[{"location":"1","length":2}]})", R"({"indexes":[3]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)IndexSet::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST(FrameView, ReadsExactRawValuesOnly)
{
    EXPECT_EQ(frameViewFromJson(Json("distributions")), FrameView::distributions);
    EXPECT_EQ(frameViewFromJson(Json("preview")), FrameView::preview);
    // Letter case counts, so a capitalised name is an error rather than a match or a fallback to
    // some default view.
    EXPECT_THROW((void)frameViewFromJson(Json("Distributions")), DecodingError);
    EXPECT_THROW((void)frameViewFromJson(Json(1)), DecodingError);
    // Writing gives the same string that reading accepts, so a stored view can be read back.
    EXPECT_EQ(toJson(FrameView::distributions), Json("distributions"));
}
