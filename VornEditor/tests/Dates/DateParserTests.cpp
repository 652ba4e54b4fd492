/*
 * Tests the phrase parser, the holiday calendar and the detector of written-out dates, each with a
 * fixed clock or reference and the Madrid time zone. The phrase tests run a text through
 * normalising and the parser's readings and expect one midnight or nothing. The holiday and
 * detector tests call those classes directly, which shows what they accept without the phrase
 * parser in front. Expected days are stated as calendar dates and turned into moments in the same
 * zone, so the comparisons cover the zone as well.
 */
#include "VornEditor/Dates/DataDetectorDateParser.h"
#include "VornEditor/Dates/HolidayCalendar.h"
#include "VornEditor/Dates/VornDateParser.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

const QTimeZone& madrid()
{
    static const QTimeZone zone("Europe/Madrid");
    return zone;
}

// Asks Qt for the start of the day instead of building 00:00 by hand, which also gives a valid
// moment in zones where a clock change skips midnight.
QDateTime midnight(int year, int month, int day)
{
    return QDate(year, month, day).startOfDay(madrid());
}

// Wednesday 16 December 2026, 15:30 in Madrid.
QDateTime referenceNow()
{
    return QDateTime(QDate(2026, 12, 16), QTime(15, 30), madrid());
}

// The moment is captured by value, so the returned parser carries its own clock and depends on
// nothing from the caller.
VornDateParser parserAt(const QDateTime& now)
{
    return VornDateParser(GregorianCalendar(madrid()), [now] { return now; });
}

struct PhraseCase {
    const char* phrase;
    std::optional<QDate> expected; // none: the phrase gives no date at all
};

void PrintTo(const PhraseCase& row, std::ostream* out)
{
    *out << row.phrase;
}

class ReadingAPhrase : public testing::TestWithParam<PhraseCase> { };

// A phrase has to give exactly one date, equal to the start of that day in Madrid. The reference
// is 15:30, so a result that kept the time of day would fail.
TEST_P(ReadingAPhrase, GivesMidnightOfTheDayItNames)
{
    ASSERT_TRUE(madrid().isValid());
    const std::vector<QDateTime> dates = parserAt(referenceNow()).dates(QString::fromUtf8(GetParam().phrase));
    // For phrases that are not understood the list must be empty. Returning here keeps the code
    // below from dereferencing an absent expectation.
    if (!GetParam().expected) {
        EXPECT_TRUE(dates.empty()) << GetParam().phrase;
        return;
    }
    ASSERT_EQ(dates.size(), 1u) << GetParam().phrase;
    EXPECT_EQ(dates.front(), GetParam().expected->startOfDay(madrid())) << GetParam().phrase;
}

// Case, outer spaces, a leading article and a closing full stop make no difference, and Spanish
// words work alongside English ones. Empty and blank phrases give nothing rather than today.
INSTANTIATE_TEST_SUITE_P(DayWords, ReadingAPhrase,
    testing::Values(PhraseCase {"Today", QDate(2026, 12, 16)}, PhraseCase {" today ", QDate(2026, 12, 16)},
        PhraseCase {"TDY", QDate(2026, 12, 16)}, PhraseCase {"the today", QDate(2026, 12, 16)},
        PhraseCase {"hoy", QDate(2026, 12, 16)}, PhraseCase {"Mañana", QDate(2026, 12, 17)},
        PhraseCase {"tmrw", QDate(2026, 12, 17)}, PhraseCase {"ayer", QDate(2026, 12, 15)},
        PhraseCase {"yest.", QDate(2026, 12, 15)}, PhraseCase {"", std::nullopt}, PhraseCase {"   ", std::nullopt}));

// A bare weekday includes today: Wednesday gives the 16th itself, while Monday moves on to the
// 21st. A bare month gives its first day, and the current month counts, so December is the 1st
// although that day has passed, and March falls in 2027.
INSTANTIATE_TEST_SUITE_P(WeekdaysAndMonths, ReadingAPhrase,
    testing::Values(PhraseCase {"wednesday", QDate(2026, 12, 16)}, PhraseCase {"miércoles", QDate(2026, 12, 16)},
        PhraseCase {"monday", QDate(2026, 12, 21)}, PhraseCase {"el lunes", QDate(2026, 12, 21)},
        PhraseCase {"december", QDate(2026, 12, 1)}, PhraseCase {"march", QDate(2027, 3, 1)},
        PhraseCase {"march 2025", QDate(2025, 3, 1)}, PhraseCase {"Septiembre 2030", QDate(2030, 9, 1)}));

// Business days skip the weekend: three from Wednesday the 16th are Thursday 17, Friday 18 and
// Monday 21. Backwards, two are Tuesday 15 and Monday 14. Zero days is accepted and gives today,
// whereas a count of 1000 is refused.
INSTANTIATE_TEST_SUITE_P(CountsOfUnits, ReadingAPhrase,
    testing::Values(PhraseCase {"in 3 days", QDate(2026, 12, 19)}, PhraseCase {"en dos semanas", QDate(2026, 12, 30)},
        PhraseCase {"in a month", QDate(2027, 1, 16)}, PhraseCase {"in 0 days", QDate(2026, 12, 16)},
        PhraseCase {"in 2 years", QDate(2028, 12, 16)}, PhraseCase {"in 3 business days", QDate(2026, 12, 21)},
        PhraseCase {"2 business days ago", QDate(2026, 12, 14)}, PhraseCase {"en 2 días hábiles", QDate(2026, 12, 18)},
        PhraseCase {"hace 2 semanas", QDate(2026, 12, 2)}, PhraseCase {"2 weeks ago", QDate(2026, 12, 2)},
        PhraseCase {"3 días atrás", QDate(2026, 12, 13)}, PhraseCase {"hace un año", QDate(2025, 12, 16)},
        PhraseCase {"in 1000 days", std::nullopt}));

// The part after the preposition is resolved first and the offset is applied to it. A weekday is
// searched strictly beyond the anchor: in monday before monday the anchor is the 21st, so the
// result is the 14th, and wednesday after today skips today for the 23rd.
INSTANTIATE_TEST_SUITE_P(AroundAnAnchor, ReadingAPhrase,
    testing::Values(PhraseCase {"2 days after tomorrow", QDate(2026, 12, 19)},
        PhraseCase {"1 week before christmas", QDate(2026, 12, 18)},
        PhraseCase {"3 días después de navidad", QDate(2026, 12, 28)},
        PhraseCase {"3 days after next friday", std::nullopt}, PhraseCase {"friday after tomorrow", QDate(2026, 12, 18)},
        PhraseCase {"monday before monday", QDate(2026, 12, 14)},
        PhraseCase {"wednesday after today", QDate(2026, 12, 23)},
        PhraseCase {"viernes antes de navidad", QDate(2026, 12, 18)}));

// Weekdays with next, last and this select a week running from Monday to Sunday. This monday is
// therefore the 14th, already past, next friday is the 25th and next sunday the 27th. Units shift
// from today instead: next week is seven days on and last month is 16 November. Months move by
// year, so next december is in 2027 while the current one is still running.
INSTANTIATE_TEST_SUITE_P(NextLastThis, ReadingAPhrase,
    testing::Values(PhraseCase {"next friday", QDate(2026, 12, 25)}, PhraseCase {"this friday", QDate(2026, 12, 18)},
        PhraseCase {"last friday", QDate(2026, 12, 11)}, PhraseCase {"this monday", QDate(2026, 12, 14)},
        PhraseCase {"next sunday", QDate(2026, 12, 27)}, PhraseCase {"próximo lunes", QDate(2026, 12, 21)},
        PhraseCase {"next march", QDate(2027, 3, 1)}, PhraseCase {"last march", QDate(2026, 3, 1)},
        PhraseCase {"next december", QDate(2027, 12, 1)}, PhraseCase {"last december", QDate(2025, 12, 1)},
        PhraseCase {"this december", QDate(2026, 12, 1)}, PhraseCase {"next week", QDate(2026, 12, 23)},
        PhraseCase {"last month", QDate(2026, 11, 16)}, PhraseCase {"el año pasado", std::nullopt},
        PhraseCase {"next weeks", std::nullopt}, PhraseCase {"pasado mañana", std::nullopt}));

// Holidays without a year give their next occurrence, so New Year's Day falls in 2027, and a typed
// year overrides that. The written-out dates near the end, such as jan5, are not day words or
// holidays and still resolve.
INSTANTIATE_TEST_SUITE_P(HolidaysAndFallback, ReadingAPhrase,
    testing::Values(PhraseCase {"christmas", QDate(2026, 12, 25)}, PhraseCase {"La Navidad", QDate(2026, 12, 25)},
        PhraseCase {"Christmas Eve", QDate(2026, 12, 24)}, PhraseCase {"navidad 2030", QDate(2030, 12, 25)},
        PhraseCase {"New Year's Day", QDate(2027, 1, 1)}, PhraseCase {"jan5", QDate(2027, 1, 5)},
        PhraseCase {"the 20th of december", QDate(2026, 12, 20)}, PhraseCase {"2027-02-03", QDate(2027, 2, 3)},
        PhraseCase {"no date here", std::nullopt}));

TEST(VornDateParser, ReadsTheDayInItsCalendarsTimeZone)
{
    // 23:30 in UTC is already the next day in Madrid.
    const QDateTime lateUtc(QDate(2026, 12, 16), QTime(23, 30), QTimeZone::utc());
    // The clock is in UTC on purpose. Its moment is 00:30 on the 17th in Madrid, so taking the
    // date before converting the zone would give the 16th.
    const std::vector<QDateTime> dates = parserAt(lateUtc).dates(QStringLiteral("today"));
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates.front(), midnight(2026, 12, 17));
}

TEST(VornDateParser, AddingAMonthKeepsToTheEndOfAShorterMonth)
{
    // Adding one month to 31 January would land on a day February does not have. The result is
    // clamped to the 28th and does not spill into March.
    const std::vector<QDateTime> dates =
        parserAt(QDateTime(QDate(2027, 1, 31), QTime(9, 0), madrid())).dates(QStringLiteral("in a month"));
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates.front(), midnight(2027, 2, 28));
}

TEST(VornDateParser, NormalisingFoldsCaseAccentsPunctuationAndSpaces)
{
    // The article goes, the accent and the curly apostrophe are folded away, the full stop is
    // dropped and runs of spaces shrink. More than one leading article may be removed, as the next
    // check shows.
    EXPECT_EQ(VornDateParser::normalize(QStringLiteral("  The  Día’s   Sept.  ")), u"dias sept");
    EXPECT_EQ(VornDateParser::normalize(QStringLiteral("el la hoy")), u"hoy");
    // The abbreviation is expanded when it is the whole phrase. Followed by another word, as in
    // tmr x, it stays as typed.
    EXPECT_EQ(VornDateParser::normalize(QStringLiteral("TMR")), u"tomorrow");
    EXPECT_EQ(VornDateParser::normalize(QStringLiteral("tmr x")), u"tmr x");
}

struct HolidayCase {
    const char* phrase;
    std::optional<QDate> expected;
};

void PrintTo(const HolidayCase& row, std::ostream* out)
{
    *out << row.phrase;
}

class NamingAHoliday : public testing::TestWithParam<HolidayCase> { };

// The phrase goes straight to the calendar without being normalised. That is why Christmas with a
// capital gives nothing here, although the phrase parser accepts it, and why the accepted rows are
// in lower case and without accents.
TEST_P(NamingAHoliday, GivesItsNextDayOrTheYearsDay)
{
    const HolidayCalendar holidays {GregorianCalendar(madrid())};
    const QDateTime reference(QDate(2025, 3, 10), QTime(12, 0), madrid());
    const auto date = holidays.dateForHoliday(QString::fromUtf8(GetParam().phrase), reference);
    if (!GetParam().expected) {
        EXPECT_FALSE(date) << GetParam().phrase;
        return;
    }
    ASSERT_TRUE(date) << GetParam().phrase;
    EXPECT_EQ(*date, GetParam().expected->startOfDay(madrid())) << GetParam().phrase;
}

// The reference is 10 March 2025. Easter is still ahead in that year, but the January holiday has
// passed, so mlk day gives 19 January 2026. A year may point to the past, as in halloween 1999,
// but it must be separated by a space, and 0000 is rejected.
INSTANTIATE_TEST_SUITE_P(Cases, NamingAHoliday,
    testing::Values(HolidayCase {"easter", QDate(2025, 4, 20)}, HolidayCase {"good friday", QDate(2025, 4, 18)},
        HolidayCase {"pascua 2026", QDate(2026, 4, 5)}, HolidayCase {"mlk day", QDate(2026, 1, 19)},
        HolidayCase {"mothers day", QDate(2025, 5, 11)}, HolidayCase {"memorial day", QDate(2025, 5, 26)},
        HolidayCase {"thanksgiving", QDate(2025, 11, 27)}, HolidayCase {"fathers day 2030", QDate(2030, 6, 16)},
        HolidayCase {"new years day", QDate(2026, 1, 1)}, HolidayCase {"fin de ano", QDate(2025, 12, 31)},
        HolidayCase {"halloween 1999", QDate(1999, 10, 31)}, HolidayCase {"labor day 2026", QDate(2026, 9, 7)},
        HolidayCase {"Christmas", std::nullopt}, HolidayCase {"christmas2025", std::nullopt},
        HolidayCase {"christmas 0000", std::nullopt}, HolidayCase {"boxing day", std::nullopt}));

TEST(HolidayCalendar, AHolidayTodayIsTheNextOneAndTomorrowItIsNextYears)
{
    const HolidayCalendar holidays {GregorianCalendar(madrid())};
    // The comparison is by day and not by moment. At 23:59 on 25 December the holiday's midnight
    // is long gone, yet the same day is returned, and two minutes later the answer moves on a
    // year.
    EXPECT_EQ(holidays.dateForHoliday(QStringLiteral("christmas"), QDateTime(QDate(2025, 12, 25), QTime(23, 59), madrid())),
        midnight(2025, 12, 25));
    EXPECT_EQ(holidays.dateForHoliday(QStringLiteral("christmas"), QDateTime(QDate(2025, 12, 26), QTime(0, 1), madrid())),
        midnight(2026, 12, 25));
    EXPECT_EQ(holidays.easterSunday(2000), midnight(2000, 4, 23));
}

TEST(DataDetectorDateParser, FindsEveryWrittenOutDateInTextOrder)
{
    const DataDetectorDateParser detector(GregorianCalendar(madrid()), [] { return referenceNow(); });
    // One sentence mixes accepted and impossible dates. Jan 5 has no year and goes to 2027, the
    // next one after the reference, the ISO date keeps its 10:30, and February 30 is skipped
    // without ending the search for the Spanish date behind it.
    const std::vector<QDateTime> found =
        detector.dates(QStringLiteral("Meet on Jan 5 or on 2027-02-03 10:30, not on February 30; then 5 de enero de 2028."));
    const std::vector<QDateTime> expected {
        midnight(2027, 1, 5), QDateTime(QDate(2027, 2, 3), QTime(10, 30), madrid()), midnight(2028, 1, 5)};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(detector.dates(QStringLiteral("Sept. 5th, 2027")), (std::vector<QDateTime> {midnight(2027, 9, 5)}));
    // A date without a year that falls on the reference day stays in the current year, even though
    // its midnight lies before 15:30.
    EXPECT_EQ(detector.dates(QStringLiteral("december 16")), (std::vector<QDateTime> {midnight(2026, 12, 16)}));
    EXPECT_TRUE(detector.dates(QStringLiteral("nothing to see, 12345, 2027-13-01")).empty());
}

} // namespace
} // namespace vorn::editor
