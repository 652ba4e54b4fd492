// What date, timestamp and time fields suggest for typed text: the engine's
// own formats first, natural-language phrases for dates, and 24-hour times
// with or without an offset.

#include "VornEditor/Dates/DateInputParser.h"
#include "VornEditor/Dates/VornDateParser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vorn::editor {
namespace {

using Mode = DateInputParser::Mode;

// Kept in one static object, so the zone is looked up once and the returned reference stays valid
// for the whole run.
const QTimeZone& madrid()
{
    static const QTimeZone zone("Europe/Madrid");
    return zone;
}

// Wednesday 16 December 2026, 15:30 in Madrid (one hour east of GMT).
QDateTime referenceNow()
{
    return QDateTime(QDate(2026, 12, 16), QTime(15, 30), madrid());
}

// Builds a parser whose calendar and phrase parser share the Madrid zone, so the structured and
// the natural-language readings agree on where a day begins.
DateInputParser parser(Mode mode)
{
    // The lambda copies this value. The parser is returned to the caller and keeps the clock, so
    // capturing the local by reference would leave it dangling.
    const QDateTime now = referenceNow();
    return DateInputParser(
        mode, GregorianCalendar(madrid()), std::make_shared<VornDateParser>(GregorianCalendar(madrid()), [now] {
            return now;
        }));
}

// The canonical list is compared in full, including its order. An empty list means the text must
// give no suggestion at all.
struct SuggestionCase {
    const char* name;
    Mode mode;
    const char* text;
    std::vector<QString> canonical;
};

// gtest uses this operator to print a parameter, so a failing case is reported by its name.
std::ostream& operator<<(std::ostream& out, const SuggestionCase& c) { return out << c.name; }

class DateInputSuggestions : public ::testing::TestWithParam<SuggestionCase> { };

TEST_P(DateInputSuggestions, GiveTheCanonicalValues)
{
    // Without time zone data on the machine the zone would be invalid and the cases would fail
    // with misleading dates. This stops each one with a clear cause instead.
    ASSERT_TRUE(madrid().isValid());
    const SuggestionCase& c = GetParam();
    std::vector<QString> canonical;
    // The same fixed moment is passed in here and returned by the phrase parser's clock. If the
    // two differed, 15 and tomorrow could be resolved against different days.
    for (const DateInputSuggestion& suggestion : parser(c.mode).suggestions(QString::fromUtf8(c.text), referenceNow())) {
        canonical.push_back(suggestion.canonicalValue);
        EXPECT_FALSE(suggestion.displayString.isEmpty());
    }
    EXPECT_EQ(canonical, c.canonical);
}

// Ambiguous numbers give the month-first reading before the day-first one. 3/4 has two results,
// 5/5 has one because both readings coincide, and 13/4 has one because there is no month 13.
// Missing parts come from the reference: 15 is a day in December 2026. Thanksgiving 2026 has
// passed by 16 December, so 2027's is given. In time mode 10:00 +02 is 08:00 GMT and therefore
// 09:00 in Madrid, while the mode with an offset keeps the typed clock time and writes the offset
// beside it.
INSTANTIATE_TEST_SUITE_P(Cases, DateInputSuggestions,
    ::testing::Values(SuggestionCase{"OnlyWhiteSpace", Mode::date, "  ", {}},
        SuggestionCase{"IsoDate", Mode::date, "2024-03-05", {"2024-03-05"}},
        SuggestionCase{"SlashedYearFirst", Mode::date, "2024/3/5", {"2024-03-05"}},
        SuggestionCase{"DottedYearFirst", Mode::date, "2024.3.5", {"2024-03-05"}},
        SuggestionCase{"MonthFirstThenDayFirst", Mode::date, "3/4", {"2026-03-04", "2026-04-03"}},
        SuggestionCase{"SameEitherWay", Mode::date, "5/5", {"2026-05-05"}},
        SuggestionCase{"OnlyDayFirstIsADate", Mode::date, "13/4", {"2026-04-13"}},
        SuggestionCase{"TwoDigitYear", Mode::date, "31/12/24", {"2024-12-31"}},
        SuggestionCase{"TwoDigitYearIsThisCentury", Mode::date, "1/2/99", {"2099-01-02", "2099-02-01"}},
        SuggestionCase{"YearAlone", Mode::date, "2024", {"2024-01-01"}},
        SuggestionCase{"DayOfThisMonth", Mode::date, "15", {"2026-12-15"}},
        SuggestionCase{"YearAndMonth", Mode::date, "2024-7", {"2024-07-01"}},
        SuggestionCase{"TrailingSeparator", Mode::date, "12/25/", {"2026-12-25"}},
        SuggestionCase{"ImpossibleDayGoesToThePhrases", Mode::date, "2024-02-30", {}},
        SuggestionCase{"TimestampOfADate", Mode::timestamp, "2024-01-05", {"2024-01-05 00:00:00"}},
        // Madrid is one hour east of GMT in January.
        SuggestionCase{"TimestampInTheCalendarsZoneWithItsFraction", Mode::timestamp, "2024-01-05T10:30:00.250Z",
            {"2024-01-05 11:30:00.250"}},
        // Not read structurally (time words only in the time modes): the
        // phrase parser finds the written-out day.
        SuggestionCase{"TimeWordsOnlyInTimeModes", Mode::timestamp, "2024-01-05 noon", {"2024-01-05 00:00:00"}},
        SuggestionCase{"DateOfATimestamp", Mode::date, "2024-01-05 10:30", {"2024-01-05"}},
        SuggestionCase{"NaturalLanguageDay", Mode::date, "tomorrow", {"2026-12-17"}},
        SuggestionCase{"NextFriday", Mode::date, "next friday", {"2026-12-25"}},
        SuggestionCase{"Thanksgiving", Mode::date, "thanksgiving", {"2027-11-25"}},
        SuggestionCase{"NaturalLanguageTimestamp", Mode::timestamp, "tomorrow", {"2026-12-17 00:00:00"}},
        SuggestionCase{"Gibberish", Mode::date, "zzz qqq", {}},
        SuggestionCase{"Time", Mode::time, "7:05", {"07:05:00"}},
        SuggestionCase{"MidnightOnTwelveHours", Mode::time, "12am", {"00:00:00"}},
        SuggestionCase{"NoonOnTwelveHours", Mode::time, "12pm", {"12:00:00"}},
        SuggestionCase{"Evening", Mode::time, "7 p.m.", {"19:00:00"}},
        SuggestionCase{"NoonWord", Mode::time, "Noon", {"12:00:00"}},
        SuggestionCase{"SpanishMidnight", Mode::time, "MEDIANOCHE", {"00:00:00"}},
        SuggestionCase{"ThirteenPm", Mode::time, "13pm", {}},
        SuggestionCase{"BareNumberIsNoTime", Mode::time, "7", {}},
        SuggestionCase{"TimeWithFraction", Mode::time, "10:15:30.5", {"10:15:30.5"}},
        SuggestionCase{"TimeOutOfRange", Mode::time, "24:00", {}},
        SuggestionCase{"MinuteOutOfRange", Mode::time, "10:60", {}},
        // Two hours east of GMT is one hour before Madrid's clock.
        SuggestionCase{"TimeConvertsATypedOffset", Mode::time, "10:00 +02", {"09:00:00"}},
        SuggestionCase{"TimeWithTypedOffset", Mode::timeWithOffset, "10:15:30.5 +0530", {"10:15:30.5+05:30"}},
        SuggestionCase{"GmtWithAnOffset", Mode::timeWithOffset, "10:00 GMT-3", {"10:00:00-03:00"}},
        SuggestionCase{"ZoneAbbreviation", Mode::timeWithOffset, "10:00 PST", {"10:00:00-08:00"}},
        SuggestionCase{"TimeWithZ", Mode::timeWithOffset, "10:00Z", {"10:00:00+00:00"}},
        SuggestionCase{"TimeWithTheCalendarsOffset", Mode::timeWithOffset, "10:00", {"10:00:00+01:00"}},
        SuggestionCase{"UnknownAbbreviation", Mode::timeWithOffset, "10:00 XYZ", {}},
        SuggestionCase{"AbbreviationWithAnOffset", Mode::timeWithOffset, "10:00 EST+1", {}},
        SuggestionCase{"OffsetBeyondFourteenHours", Mode::timeWithOffset, "10:00 +15", {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vorn::editor
