/*
 * Checks a tick format from its stored JSON to the text shown on an axis. Tables drive the codec
 * and the number formatting, while single tests cover decoding errors, equality, ICU patterns,
 * dates and the choice of a unit. Formatting is always asked for in "en_US", so the expected texts
 * do not depend on the machine's locale. Dates also depend on the process-wide ICU time zone,
 * which their fixture saves before each test and puts back after it.
 */
#include "ChartSpec/Values/TickFormat.h"

#include "ChartSpecTestSupport.h"

#include <unicode/timezone.h>

#include <memory>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// The written text is kept apart from the json that is read, because writing adds the members that
// reading filled with defaults: {"type":"number"} comes back with "decimals":0.
struct CodecCase {
    const char* json;
    TickFormat format;
    const char* written;
};

class TickFormatJson : public ::testing::TestWithParam<CodecCase> { };

// Reading and writing are compared with the same hand-built format, so a mistake in one direction
// cannot cancel out a mistake in the other.
TEST_P(TickFormatJson, ReadsMissingMembersAsTheirDefaultsAndWritesEveryMember)
{
    EXPECT_EQ(decoded<TickFormat>(GetParam().json), GetParam().format);
    EXPECT_EQ(encoded(GetParam().format), GetParam().written);
}

// The rows fix the defaults that stored charts rely on: 0 decimals for numbers, currencies and
// percentages but 1 for measurements, "$" as the currency prefix, "%b %Y" as the date pattern, and
// an automatic format inside a template. A null decimals counts as a missing one. An absent
// display unit is written as null and not left out. The written texts are compared as strings, so
// the order of the members is part of the expectation.
INSTANTIATE_TEST_SUITE_P(Cases, TickFormatJson,
    ::testing::Values(CodecCase {R"({"type":"automatic"})", TickFormat::automatic(), R"({"type":"automatic"})"},
        CodecCase {R"({"type":"none"})", TickFormat::none(), R"({"type":"none"})"},
        CodecCase {R"({"type":"number"})", TickFormat::number(0), R"({"type":"number","decimals":0})"},
        CodecCase {R"({"type":"currency"})", TickFormat::currency("$", 0), R"({"type":"currency","prefix":"$","decimals":0})"},
        CodecCase {R"({"type":"percent","decimals":null})", TickFormat::percent(0), R"({"type":"percent","decimals":0})"},
        CodecCase {R"({"type":"date"})", TickFormat::date("%b %Y"), R"({"type":"date","pattern":"%b %Y"})"},
        CodecCase {R"({"type":"dateAuto"})", TickFormat::dateAuto(), R"({"type":"dateAuto"})"},
        CodecCase {R"({"type":"custom"})", TickFormat::custom(""), R"({"type":"custom","pattern":""})"},
        CodecCase {R"({"type":"siCompact"})", TickFormat::siCompact(false), R"({"type":"siCompact","uppercase":false})"},
        CodecCase {R"({"type":"dateStyle","style":"short"})", TickFormat::dateStyle(DatePresetStyle::shortDate),
            R"({"type":"dateStyle","style":"short"})"},
        CodecCase {R"({"type":"measurement","dimension":"mass","storedUnit":"g"})",
            TickFormat::measurement(UnitDimension::mass, "g", std::nullopt, 1),
            R"({"type":"measurement","dimension":"mass","storedUnit":"g","displayUnit":null,"decimals":1})"},
        CodecCase {R"({"type":"template"})", TickFormat::wrapped("", "", TickFormat::automatic()),
            R"({"type":"template","prefix":"","suffix":"","inner":{"type":"automatic"}})"},
        CodecCase {R"({"type":"template","prefix":"~","inner":{"type":"template","suffix":"!","inner":{"type":"percent","decimals":2}}})",
            TickFormat::wrapped("~", "", TickFormat::wrapped("", "!", TickFormat::percent(2))),
            R"({"type":"template","prefix":"~","suffix":"","inner":{"type":"template","prefix":"","suffix":"!","inner":{"type":"percent","decimals":2}}})"}));

TEST(TickFormat, RequiredMembersAndUnknownCasesFail)
{
    // An unknown case is bad data, while an absent member that has no default, such as style or
    // storedUnit, is a missing key.
    EXPECT_EQ(decodingErrorOf<TickFormat>(R"({"type":"currencies"})").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<TickFormat>(R"({"type":"dateStyle"})").kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf<TickFormat>(R"({"type":"measurement","dimension":"mass"})").kind(), DecodingError::Kind::keyNotFound);
    // The storedUnit is present here, so the failure comes from the unknown dimension.
    EXPECT_EQ(decodingErrorOf<TickFormat>(R"({"type":"measurement","dimension":"volume","storedUnit":"l"})").kind(),
        DecodingError::Kind::dataCorrupted);
    // Without a type there is no default case to fall back on.
    EXPECT_EQ(decodingErrorOf<TickFormat>(R"({"decimals":1})").kind(), DecodingError::Kind::keyNotFound);
    // The path leads through the template to the nested member, here a string where a number
    // belongs.
    EXPECT_EQ(pathOf(decodingErrorOf<TickFormat>(R"({"type":"template","inner":{"type":"number","decimals":"2"}})")), "inner.decimals");
}

TEST(TickFormat, TemplatesNestedWithoutEndFailClearly)
{
    // Each pass wraps the previous text once more, which gives 300 templates around one automatic
    // format.
    std::string text = R"({"type":"automatic"})";
    for (int i = 0; i < 300; ++i)
        text = R"({"type":"template","inner":)" + text + "}";
    // Depth has to end in an ordinary decoding error that a caller can catch, not in an exhausted
    // stack.
    EXPECT_EQ(decodingErrorOf<TickFormat>(text).kind(), DecodingError::Kind::dataCorrupted);
}

TEST(TickFormat, TemplateEqualityLooksAtTheInnerFormat)
{
    // Both sides are built separately, so they can only be equal if the inner formats are compared
    // by value.
    EXPECT_EQ(TickFormat::wrapped("a", "b", TickFormat::number(1)), TickFormat::wrapped("a", "b", TickFormat::number(1)));
    EXPECT_NE(TickFormat::wrapped("a", "b", TickFormat::number(1)), TickFormat::wrapped("a", "b", TickFormat::number(2)));
    // Equal formats must have equal hashes, or a hashed container would fail to find them.
    EXPECT_EQ(hashValue(TickFormat::wrapped("a", "b", TickFormat::number(1))), hashValue(TickFormat::wrapped("a", "b", TickFormat::number(1))));
    TickFormat copy = TickFormat::wrapped("a", "b", TickFormat::number(1));
    // Assigning to copy afterwards must leave original with its inner format. Comparing index()
    // shows only that the inner case is still a number, not how many decimals it has.
    const TickFormat original = copy;
    copy = TickFormat::none();
    EXPECT_EQ(original.templateFormat()->inner->value.index(), TickFormat::number(1).value.index());
}

TEST(TickFormat, Patterns)
{
    // These are ICU patterns: each decimal adds one 0 after the point, and 0 decimals leave out
    // the point as well.
    EXPECT_EQ(TickFormat::number(0).numberPattern(), "#,##0");
    EXPECT_EQ(TickFormat::number(2).numberPattern(), "#,##0.00");
    EXPECT_EQ(TickFormat::percent(1).numberPattern(), "#,##0.0%");
    EXPECT_EQ(TickFormat::currency("$", 2).numberPattern(), "'$'#,##0.00");
    // The prefix stands in quotes so that ICU takes it literally, and a quote inside it is
    // doubled: "it's " becomes 'it''s '. An empty prefix gets no quotes at all.
    EXPECT_EQ(TickFormat::currency("it's ", 0).numberPattern(), "'it''s '#,##0");
    EXPECT_EQ(TickFormat::currency("", 1).numberPattern(), "#,##0.0");
    // No value means that the format has no fixed number pattern; the same holds below for a
    // strftime date, which has no ICU date pattern.
    EXPECT_EQ(TickFormat::automatic().numberPattern(), std::nullopt);
    EXPECT_EQ(TickFormat::dateStyle(DatePresetStyle::yearMonth).datePattern(), "MMM y");
    EXPECT_EQ(TickFormat::dateAuto().datePattern(), "MMM d, y");
    EXPECT_EQ(TickFormat::date("%Y").datePattern(), std::nullopt);
}

// One value and the exact text that it must give in en_US.
struct FormatCase {
    TickFormat format;
    double value;
    const char* text;
};

class TickFormatFormatting : public ::testing::TestWithParam<FormatCase> { };

TEST_P(TickFormatFormatting, FormatsInAnEnglishLocale)
{
    EXPECT_EQ(GetParam().format.format(GetParam().value, "en_US"), GetParam().text);
}

// The rows with less obvious results: none writes large values in exponent form (1e15 as "1e+15"),
// and custom does not apply its printf pattern. siCompact leaves 999 alone and scales by the
// magnitude, so negative values get a suffix too. A measurement without a display unit picks one:
// 1500 g gives "1.5 kg" and 0.5 g gives "500 mg". An unknown display unit is ignored, so 7200 s
// still gives "2 hr", while the stored unit "lb" leaves the plain number.
INSTANTIATE_TEST_SUITE_P(Numbers, TickFormatFormatting,
    ::testing::Values(FormatCase {TickFormat::number(2), 1234.5, "1,234.50"}, FormatCase {TickFormat::number(2), -1234.5, "-1,234.50"},
        // Halves round away from zero.
        FormatCase {TickFormat::number(0), 2.5, "3"}, FormatCase {TickFormat::number(0), -2.5, "-3"},
        FormatCase {TickFormat::percent(1), 0.256, "25.6%"}, FormatCase {TickFormat::currency("$", 2), 1234.5, "$1,234.50"},
        FormatCase {TickFormat::currency("it's ", 0), 12, "it's 12"}, FormatCase {TickFormat::automatic(), 1234.5678, "1,234.57"},
        FormatCase {TickFormat::none(), 42, "42"}, FormatCase {TickFormat::none(), 2.5, "2.5"},
        FormatCase {TickFormat::none(), 1e15, "1e+15"}, FormatCase {TickFormat::custom("%.2f"), -7, "-7"},
        FormatCase {TickFormat::siCompact(false), 1500, "1.5k"}, FormatCase {TickFormat::siCompact(true), 1500, "1.5K"},
        FormatCase {TickFormat::siCompact(false), 2345678, "2.35M"}, FormatCase {TickFormat::siCompact(false), 999, "999"},
        FormatCase {TickFormat::siCompact(false), -2500000000, "-2.5B"}, FormatCase {TickFormat::siCompact(true), 3e12, "3T"},
        FormatCase {TickFormat::measurement(UnitDimension::mass, "g", std::nullopt, 1), 1500, "1.5 kg"},
        FormatCase {TickFormat::measurement(UnitDimension::mass, "g", std::nullopt, 1), 0.5, "500 mg"},
        FormatCase {TickFormat::measurement(UnitDimension::mass, "lb", std::nullopt, 1), 1500, "1500"},
        FormatCase {TickFormat::measurement(UnitDimension::dataSize, "B", "MB", 2), 1234567, "1.23 MB"},
        FormatCase {TickFormat::measurement(UnitDimension::duration, "s", "furlong", 0), 7200, "2 hr"},
        FormatCase {TickFormat::wrapped("~", " total", TickFormat::number(1)), 3, "~3.0 total"}));

// ICU's default time zone belongs to the whole process, so a test that changes it has to restore
// it for the tests that follow.
class TickFormatDates : public ::testing::Test {
protected:
    // createDefault returns a copy that the caller owns, hence the unique_ptr.
    void SetUp() override { m_saved.reset(icu::TimeZone::createDefault()); }
    // setDefault copies the zone, so m_saved keeps its ownership; TearDown also runs after a
    // failed expectation.
    void TearDown() override { icu::TimeZone::setDefault(*m_saved); }
    // adoptDefault takes over the new zone, which must therefore not be deleted here.
    static void useTimeZone(const char* id) { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id)); }

private:
    std::unique_ptr<icu::TimeZone> m_saved;
};

TEST_F(TickFormatDates, DatesUseTheCurrentTimeZone)
{
    useTimeZone("America/Los_Angeles");
    // The epoch is 16:00 on 31 December 1969 in Los Angeles, so the same value falls in another
    // month and year than in UTC.
    EXPECT_EQ(TickFormat::dateStyle(DatePresetStyle::yearMonth).format(0, "en_US"), "Dec 1969");
    useTimeZone("UTC");
    EXPECT_EQ(TickFormat::dateStyle(DatePresetStyle::yearMonth).format(0, "en_US"), "Jan 1970");
    // A plain number is read as milliseconds since 1970: 86400000 is exactly one day. The
    // formatDate calls below take a Date built from seconds.
    EXPECT_EQ(TickFormat::dateStyle(DatePresetStyle::longDate).format(86400000, "en_US"), "January 2, 1970");
    // A strftime pattern is the page's; natively every other format shows "MMM d, y".
    EXPECT_EQ(TickFormat::date("%Y").format(0, "en_US"), "Jan 1, 1970");
    // Even a number format shows a date when it is handed one, by the general date pattern.
    EXPECT_EQ(TickFormat::number(2).formatDate(vorn::Date::fromSecondsSince1970(0), "en_US"), "Jan 1, 1970");
    // A template passes the date on to its inner format and puts the prefix and suffix around the
    // result.
    EXPECT_EQ(TickFormat::wrapped("[", "]", TickFormat::dateStyle(DatePresetStyle::monthDay))
                  .formatDate(vorn::Date::fromSecondsSince1970(0), "en_US"),
        "[Jan 1]");
}

TEST(UnitCatalogue, BestUnitWalksFromTheLargest)
{
    // 1234567 is too small for the units above MB, and MB is the first that fits on the way down.
    EXPECT_EQ(bestUnit(UnitDimension::dataSize, 1234567).id, "MB");
    // The sign must not matter: compared without taking the magnitude, -2500 would never reach a
    // large unit.
    EXPECT_EQ(bestUnit(UnitDimension::length, -2500).id, "km");
    // Zero reaches no unit's factor, so the walk ends at the smallest one.
    EXPECT_EQ(bestUnit(UnitDimension::mass, 0).id, "mg");
    EXPECT_EQ(units(UnitDimension::duration).size(), 4u);
    // The largest factor stands last, an order that a walk from the largest unit depends on.
    EXPECT_EQ(units(UnitDimension::dataSize).back().factor, 1e12);
}

} // namespace
