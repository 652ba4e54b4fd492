/*
 * Checks the upgrade of stored chart documents to version 2, from raw JSON rewrites up to the
 * typed chart. Some tests pass parsed text through migrated() and compare the dumped result, so
 * key order is part of what they expect; others call Chart::fromMigratingJson, which parses,
 * migrates and then decodes. The parameterized suites cover which versions run the rewrites, which
 * are refused, and what happens to an item of a given type. Failures are told apart by error type:
 * migrationErrorOf catches the migration's own error, decodingErrorOf the parser's and the typed
 * reader's.
 */
#include "ChartSpec/Chart/Chart.h"
#include "ChartSpec/Chart/ChartSpecMigration.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// Catches only the migration's error. Another exception type escapes to GoogleTest, which fails
// the test. When nothing is thrown, a failure is recorded and notAnObject is returned just to have
// a value, so a caller that expects notAnObject still fails.
ChartSpecMigrationError migrationErrorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ChartSpecMigrationError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a ChartSpecMigrationError";
    return ChartSpecMigrationError::notAnObject();
}

// Stops at the raw JSON and does not decode a Chart, so tests can look at results the typed reader
// would refuse, such as "items":"none".
Json migrated(std::string_view text) { return ChartSpecMigration::migrate(Json::parse(text)); }

// Each first-format fixture, upgraded and written as version 2, is its
// ".upgraded" twin byte for byte.
class FirstFormatFixture : public ::testing::TestWithParam<const char*> { };

TEST_P(FirstFormatFixture, UpgradesExactly)
{
    const std::string name = GetParam();
    const Chart chart = Chart::fromMigratingJson(fixture("v1-" + name + ".json"));
    EXPECT_EQ(chart.jsonString(), fixture("v1-" + name + ".upgraded.json"));
    // Reading the upgraded text again must change nothing, because a version 2 document skips the
    // rewrites.
    EXPECT_EQ(Chart::fromMigratingJson(chart.jsonString()), chart);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FirstFormatFixture, ::testing::Values("corner-radius", "series", "shapes", "annotations"),
    [](const ::testing::TestParamInfo<const char*>& caseInfo) {
        std::string name = caseInfo.param;
        // GoogleTest allows only letters, digits and underscores in a parameter name, so
        // "corner-radius" runs as "cornerradius".
        std::erase(name, '-');
        return name;
    });

// Proves that the fixtures need the migration: one that decoded directly would say nothing about
// the upgrade. The names repeat the list of the suite above, so a new fixture belongs in both.
TEST(FirstFormatFixture, WithoutTheMigrationTheTypedReaderRefusesEachOne)
{
    for (const char* name : {"corner-radius", "series", "shapes", "annotations"}) {
        const Json stored = Json::parse(fixture(std::string("v1-") + name + ".json"));
        EXPECT_THROW((void)decodeValue<Chart>(stored), DecodingError) << name;
    }
}

struct VersionCase {
    const char* version; // the JSON text of "version", or "" for none
    bool upgrades;       // the version-1 rewrites run
};

class MigrationVersion : public ::testing::TestWithParam<VersionCase> { };

// The line item is stored without "series", and the rewrite for lines adds an empty one. The
// presence of that key therefore shows whether the rewrites ran.
TEST_P(MigrationVersion, DecidesWhetherTheFirstStepRuns)
{
    std::string text = R"({"items":[{"type":"line","id":"l"}])";
    // Without a version text the key is left out of the document entirely, which is a different
    // case from "version":null.
    if (*GetParam().version)
        text += std::string(R"(,"version":)") + GetParam().version;
    text += "}";
    const Json result = migrated(text);
    // Comparing the dumped text also checks the number's form: an input of 2.0 must come out as
    // the integer 2.
    EXPECT_EQ(result["version"].dump(), "2");
    EXPECT_EQ(result["items"][0].contains("series"), GetParam().upgrades);
}

// A version that is missing or not a number counts as 1, so even the string "2" and the array [2]
// get the rewrites. Numbers compare by value: 1.0 is 1 and 2.0 is 2.
INSTANTIATE_TEST_SUITE_P(Versions, MigrationVersion,
    ::testing::Values(VersionCase {"", true}, VersionCase {"1", true}, VersionCase {"1.0", true}, VersionCase {"true", true},
        VersionCase {R"("2")", true}, VersionCase {"null", true}, VersionCase {"[2]", true}, VersionCase {"2", false},
        VersionCase {"2.0", false}));

struct RefusedCase {
    const char* version;
    ChartSpecMigrationError::Case errorCase;
    const char* text;
};

class MigrationRefusal : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(MigrationRefusal, NamesTheVersion)
{
    // The version text is spliced in unquoted, so it must be valid JSON by itself. GetParam() is
    // static, which is why the lambda needs no capture.
    const ChartSpecMigrationError error
        = migrationErrorOf([] { (void)migrated(std::string(R"({"items":[],"version":)") + GetParam().version + "}"); });
    EXPECT_EQ(error.errorCase(), GetParam().errorCase);
    EXPECT_STREQ(error.what(), GetParam().text);
}

// The dividing line is 2, not 1: 2.5 and 3 are newer than supported, while 1.5, 0.5, 0 and
// negative numbers have no migration path. The message prints whole versions without a fraction
// and -1e300 as -1e+300.
INSTANTIATE_TEST_SUITE_P(Versions, MigrationRefusal,
    ::testing::Values(RefusedCase {"3", ChartSpecMigrationError::Case::newerThanSupported,
                          "ChartSpecMigration: spec version 3 is newer than this build supports (2)"},
        RefusedCase {"2.5", ChartSpecMigrationError::Case::newerThanSupported,
            "ChartSpecMigration: spec version 2.5 is newer than this build supports (2)"},
        RefusedCase {"7", ChartSpecMigrationError::Case::newerThanSupported,
            "ChartSpecMigration: spec version 7 is newer than this build supports (2)"},
        RefusedCase {"1.5", ChartSpecMigrationError::Case::noMigrationPath, "ChartSpecMigration: no migration from version 1.5"},
        RefusedCase {"0", ChartSpecMigrationError::Case::noMigrationPath, "ChartSpecMigration: no migration from version 0"},
        RefusedCase {"-3", ChartSpecMigrationError::Case::noMigrationPath, "ChartSpecMigration: no migration from version -3"},
        RefusedCase {"0.5", ChartSpecMigrationError::Case::noMigrationPath, "ChartSpecMigration: no migration from version 0.5"},
        RefusedCase {"-1e300", ChartSpecMigrationError::Case::noMigrationPath,
            "ChartSpecMigration: no migration from version -1e+300"}));

TEST(ChartSpecMigration, ErrorsCompareByCaseAndValues)
{
    EXPECT_EQ(ChartSpecMigrationError::newerThanSupported(3, 2), ChartSpecMigrationError::newerThanSupported(3, 2));
    // Both errors carry version 3, so only their case tells them apart.
    EXPECT_FALSE(ChartSpecMigrationError::newerThanSupported(3, 2) == ChartSpecMigrationError::noMigrationPath(3));
    EXPECT_STREQ(ChartSpecMigrationError::notAnObject().what(), "ChartSpecMigration: expected an object");
}

TEST(ChartSpecMigration, TheFirstStepTouchesOnlyItems)
{
    // A missing version is appended after the existing keys; in the next check an existing one is
    // overwritten where it stands.
    EXPECT_EQ(migrated(R"({"margin":7})").dump(), R"({"margin":7,"version":2})");
    EXPECT_EQ(migrated(R"({"items":"none","version":1})").dump(), R"({"items":"none","version":2})");
    // Elements that are not objects, have no type or have a type without a rewrite pass through
    // unchanged. "Bar" is among them because type tags are case-sensitive.
    EXPECT_EQ(migrated(R"({"items":["bar",3,{"id":"no type"},{"type":"rect"},{"type":"Bar"}]})")["items"].dump(),
        R"(["bar",3,{"id":"no type"},{"type":"rect"},{"type":"Bar"}])");
}

struct RewriteCase {
    const char* item;
    const char* upgraded;
};

class ItemRewrite : public ::testing::TestWithParam<RewriteCase> { };

// Annotations without a usable "kind" become lines: their flat stroke and interaction fields move
// into "line" and "interaction", and a value of the wrong type, such as "strokeWidth":true, gives
// way to the default. An annotation that already has a kind stays as it is, even with a stray
// "stroke".
TEST_P(ItemRewrite, FollowsTheItemsType)
{
    EXPECT_EQ(migrated(std::string(R"({"items":[)") + GetParam().item + "]}")["items"][0].dump(), GetParam().upgraded);
}

// A bar's or cell's numeric radius is copied to all four corners, so 6 gives four sixes, and -4 is
// clamped to four zeros. A cell without a radius gets zeros, but an area keeps its plain 3. A
// missing or null "series" becomes an empty array on bars, and an existing array is kept. A
// point's shape is wrapped as a constant only when it is a string.
INSTANTIATE_TEST_SUITE_P(Items, ItemRewrite,
    ::testing::Values(
        RewriteCase {R"({"type":"bar","cornerRadius":6})",
            R"({"type":"bar","cornerRadius":{"topLeft":6,"topRight":6,"bottomRight":6,"bottomLeft":6},"series":[]})"},
        RewriteCase {R"({"type":"bar","cornerRadius":-4,"series":[{"field":"s"}]})",
            R"({"type":"bar","cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[{"field":"s"}]})"},
        // A boolean is not a number, so it is left for the typed reader to refuse.
        RewriteCase {R"({"type":"bar","cornerRadius":true,"series":null})", R"({"type":"bar","cornerRadius":true,"series":[]})"},
        RewriteCase {R"({"type":"cell"})", R"({"type":"cell","cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0}})"},
        RewriteCase {R"({"type":"line"})", R"({"type":"line","series":[]})"},
        RewriteCase {R"({"type":"area","cornerRadius":3})", R"({"type":"area","cornerRadius":3,"series":[]})"},
        RewriteCase {R"({"type":"point","shape":"hexagon"})", R"({"type":"point","shape":{"type":"constant","shape":"hexagon"}})"},
        RewriteCase {R"({"type":"point","shape":{"type":"field"}})", R"({"type":"point","shape":{"type":"field"}})"},
        RewriteCase {R"({"type":"point","shape":7})", R"({"type":"point","shape":7})"},
        RewriteCase {R"({"type":"annotation","kind":"range","stroke":1})", R"({"type":"annotation","kind":"range","stroke":1})"},
        RewriteCase {R"({"type":"annotation","id":"a"})",
            R"({"type":"annotation","id":"a","kind":"line","line":{"stroke":{"r":0.3,"g":0.3,"b":0.3,"a":1},"strokeWidth":1,"dashArray":[],"opacity":1,"visible":true},"interaction":{"hoverable":false,"hoverStroke":null,"selectable":false,"selectionStroke":null,"snapEnabled":false,"snapRadiusPx":8,"haptic":"none"}})"},
        RewriteCase {R"({"type":"annotation","axis":null,"value":3,"stroke":null,"strokeWidth":true,"dashArray":"dashed","opacity":"1","hoverable":1,"haptic":4,"snapRadiusPx":false,"kind":null})",
            R"({"type":"annotation","kind":"line","axis":null,"value":3,"line":{"stroke":{"r":0.3,"g":0.3,"b":0.3,"a":1},"strokeWidth":1,"dashArray":[],"opacity":1,"visible":true},"interaction":{"hoverable":false,"hoverStroke":null,"selectable":false,"selectionStroke":null,"snapEnabled":false,"snapRadiusPx":8,"haptic":"none"}})"}));

TEST(ChartSpecMigration, MigrationAndModelDefaultsOfAnAnnotationInteractionDiffer)
{
    // The first format's flags meant "off" when missing; the model's own
    // defaults (a new annotation, or a missing "interaction") are "on".
    const Chart upgraded = Chart::fromMigratingJson(R"({"items":[{"type":"annotation","id":"a","axis":"x","value":1}]})");
    const auto* migratedItem = upgraded.items[0].as<AnnotationItem>();
    ASSERT_NE(migratedItem, nullptr);
    EXPECT_FALSE(migratedItem->interaction.hoverable);
    EXPECT_FALSE(migratedItem->interaction.selectable);
    EXPECT_EQ(migratedItem->interaction.snapRadiusPx, 8);
    // The same annotation stored as version 2 skips the rewrites, so here the typed reader fills
    // in the missing "interaction": snap radius 3 instead of 8.
    const Chart current = Chart::fromMigratingJson(R"({"version":2,"items":[{"type":"annotation","id":"a","kind":"line","axis":"x","value":1}]})");
    const auto* modelItem = current.items[0].as<AnnotationItem>();
    EXPECT_TRUE(modelItem->interaction.hoverable);
    EXPECT_TRUE(modelItem->interaction.selectable);
    EXPECT_EQ(modelItem->interaction.snapRadiusPx, 3);
}

TEST(ChartFromMigratingJson, FailsWithTheParsersTheMigrationsOrTheReadersError)
{
    // An array parses, so it gets as far as the migration, which refuses it.
    EXPECT_EQ(migrationErrorOf([] { (void)Chart::fromMigratingJson("[1, 2]"); }).errorCase(), ChartSpecMigrationError::Case::notAnObject);
    EXPECT_EQ(decodingErrorOf([] { (void)Chart::fromMigratingJson("{"); }).kind(), DecodingError::Kind::dataCorrupted);
    // A bare number, unlike the array above, is reported as a DecodingError and not as
    // notAnObject.
    EXPECT_EQ(decodingErrorOf([] { (void)Chart::fromMigratingJson("5"); }).kind(), DecodingError::Kind::dataCorrupted);
    // 1e400 is beyond the range of a double and is refused, not read as infinity.
    EXPECT_EQ(decodingErrorOf([] { (void)Chart::fromMigratingJson(R"({"items":[1e400]})"); }).kind(), DecodingError::Kind::dataCorrupted);
    const ChartSpecMigrationError newer = migrationErrorOf([] { (void)Chart::fromMigratingJson(R"({"version":7,"items":[]})"); });
    EXPECT_EQ(newer, ChartSpecMigrationError::newerThanSupported(7, 2));
    // Version 2 needs no rewrite, so the missing "items" is found by the typed reader.
    EXPECT_EQ(decodingErrorOf([] { (void)Chart::fromMigratingJson(R"({"version":2})"); }).kind(), DecodingError::Kind::keyNotFound);
    // The brackets balance and the text is well-formed, so it is the nesting of 600 arrays that
    // gets refused.
    const std::string deep = R"({"items":[],"x":)" + std::string(600, '[') + std::string(600, ']') + "}";
    EXPECT_EQ(decodingErrorOf([&] { (void)Chart::fromMigratingJson(deep); }).kind(), DecodingError::Kind::dataCorrupted);
}

} // namespace
