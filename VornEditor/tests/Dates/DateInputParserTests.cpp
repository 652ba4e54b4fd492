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

DateInputParser parser(Mode mode)
{
    const QDateTime now = referenceNow();
    return DateInputParser(
        mode, GregorianCalendar(madrid()), std::make_shared<VornDateParser>(GregorianCalendar(madrid()), [now] {
            return now;
        }));
}

struct SuggestionCase {
    const char* name;
    Mode mode;
    const char* text;
    std::vector<QString> canonical;
};

std::ostream& operator<<(std::ostream& out, const SuggestionCase& c) { return out << c.name; }

class DateInputSuggestions : public ::testing::TestWithParam<SuggestionCase> { };

TEST_P(DateInputSuggestions, GiveTheCanonicalValues)
{
    ASSERT_TRUE(madrid().isValid());
    const SuggestionCase& c = GetParam();
    std::vector<QString> canonical;
    for (const DateInputSuggestion& suggestion : parser(c.mode).suggestions(QString::fromUtf8(c.text), referenceNow())) {
        canonical.push_back(suggestion.canonicalValue);
        EXPECT_FALSE(suggestion.displayString.isEmpty());
    }
    EXPECT_EQ(canonical, c.canonical);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateInputSuggestions,
    ::testing::Values(SuggestionCase{"OnlyWhiteSpace", Mode::date, "  ", {}},
        SuggestionCase{"IsoDate", Mode::date, "2024-03-05", {"2024-03-05"}},
        SuggestionCase{"TimestampOfADate", Mode::timestamp, "2024-01-05", {"2024-01-05 00:00:00"}},
        SuggestionCase{"TimestampKeepsItsFraction", Mode::timestamp, "2024-01-05T10:30:00.250Z",
            {"2024-01-05 10:30:00.250"}},
        SuggestionCase{"DateOfATimestamp", Mode::date, "2024-01-05 10:30", {"2024-01-05"}},
        SuggestionCase{"NaturalLanguageDay", Mode::date, "tomorrow", {"2026-12-17"}},
        SuggestionCase{"NaturalLanguageTimestamp", Mode::timestamp, "tomorrow", {"2026-12-17 00:00:00"}},
        SuggestionCase{"Gibberish", Mode::date, "zzz qqq", {}},
        SuggestionCase{"Time", Mode::time, "7:05", {"07:05:00"}},
        SuggestionCase{"TimeWithFraction", Mode::time, "10:15:30.5", {"10:15:30.5"}},
        SuggestionCase{"TimeOutOfRange", Mode::time, "24:00", {}},
        SuggestionCase{"TimeRefusesAnOffset", Mode::time, "10:00 +02", {}},
        SuggestionCase{"TimeWithTypedOffset", Mode::timeWithOffset, "10:15:30.5 +0530", {"10:15:30.5+05:30"}},
        SuggestionCase{"TimeWithZ", Mode::timeWithOffset, "10:00Z", {"10:00:00+00:00"}},
        SuggestionCase{"TimeWithTheCalendarsOffset", Mode::timeWithOffset, "10:00", {"10:00:00+01:00"}},
        SuggestionCase{"OffsetBeyondFourteenHours", Mode::timeWithOffset, "10:00 +15", {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vorn::editor
