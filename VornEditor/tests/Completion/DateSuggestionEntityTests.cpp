// An interpreted date in the completion list: found under what was typed,
// shown and inserted as its canonical value in quotes.

#include "EditorTestSupport.h"

#include "VornEditor/Completion/DateSuggestionEntity.h"
#include "VornEditor/Dates/VornDateParser.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

TEST(DateSuggestionEntity, ReadsAsTheCanonicalDateUnderTheTypedText)
{
    const QTimeZone zone("Europe/Madrid");
    // Both the parser's clock and the reference passed to suggestions are this fixed moment, so
    // the missing year in the typed text resolves to 2025 on any machine.
    const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), zone);
    const DateInputParser parser(DateInputParser::Mode::date, GregorianCalendar(zone),
        std::make_shared<VornDateParser>(GregorianCalendar(zone), [now] { return now; }));
    const auto suggestions = parser.suggestions(QStringLiteral("3/4"), now);
    // Needed before front(). The month-first reading comes first, so 3/4 is taken as 4 March and
    // becomes 2025-03-04.
    ASSERT_FALSE(suggestions.empty());
    // The entity gets the typed text besides the suggestion and searches by it. A query of 3/4
    // would not match the canonical value, and the entry would drop out of the list.
    const DateSuggestionEntity entity(suggestions.front(), QStringLiteral("3/4"));
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    const StyledText title = entity.attributedTitle(theme);
    EXPECT_EQ(title.plainText(), u"'2025-03-04' Date");
    // One run is the quoted value in string style, the other the trailing label in data type
    // style. The literal value checked further down is the same date without quotes.
    ASSERT_EQ(title.runs.size(), 2u);
    EXPECT_EQ(title.runs[0].color, theme.stringStyle.color);
    EXPECT_EQ(title.runs[1].color, theme.dataTypeStyle.color);
    EXPECT_EQ(entity.attributedDescription(theme)->plainText(),
        QStringLiteral("Interpreted as ") + suggestions.front().displayString);
    EXPECT_FALSE(entity.attributedDetail(theme));
    EXPECT_EQ(entity.insertionText(), QStringLiteral("'2025-03-04'"));
    EXPECT_EQ(entity.stringLiteralValue(), u"2025-03-04");
    EXPECT_EQ(entity.searchText(), u"3/4");
    EXPECT_EQ(entity.iconColor(&theme), theme.stringStyle.color);
    EXPECT_EQ(entity.iconColor(nullptr), EditorColor::named(EditorColor::System::red));
}

} // namespace
} // namespace vorn::editor
