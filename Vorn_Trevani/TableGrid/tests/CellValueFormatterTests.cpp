// How cell values are shown: NULL and empty tokens, invisible characters as
// symbols, trailing spaces as middle dots.

#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vorn {
namespace {

namespace Formatter = CellValueFormatter;
using Token = Formatter::Token;

// Runs a table of cell values through one parameterised test that checks two answers for the same
// value: the string shown, and whether formatting was needed at all. Two smaller tests look
// beneath that, at the token list separating visible runs from symbols and at the symbol picked
// for a single character. The tests share nothing but the constant middle dot, so their order does
// not matter.
struct PlainCase {
    const char* name;
    std::optional<QString> value;
    QString shown;
    bool needsFormatting;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const PlainCase& c) { return out << c.name; }

class CellPlainString : public ::testing::TestWithParam<PlainCase> { };

TEST_P(CellPlainString, ShowsInvisibleCharactersAsSymbols)
{
    EXPECT_EQ(Formatter::plainString(GetParam().value), GetParam().shown);
    EXPECT_EQ(Formatter::needsFormatting(GetParam().value), GetParam().needsFormatting);
}

const QString dot = QString(QChar(0x00B7));

// Blanks count by position: "a b  " keeps its inner space and gains two dots, one per trailing
// space, while leading spaces stay as they are. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Values, CellPlainString,
    ::testing::Values(PlainCase{"Null", std::nullopt, "NULL", true},
        PlainCase{"Empty", QString(), "EMPTY", true},
        PlainCase{"PlainText", QString("a b"), "a b", false},
        PlainCase{"TrailingSpaces", QString("a b  "), "a b" + dot + dot, true},
        PlainCase{"LeadingSpacesStayText", QString("  a"), "  a", false},
        PlainCase{"TrailingNoBreakSpace", QString("a") + QChar(0x00A0), "a" + dot, true},
        PlainCase{"Tab", QString("a\tb"), "a" + QString(QChar(0x21E5)) + "b", true},
        PlainCase{"CarriageReturnLineFeedIsOneBreak", QString("a\r\nb"), "a" + QString(QChar(0x21B5)) + "b", true},
        PlainCase{"Nul", QString(QChar(0)), QString(QChar(0x2400)), true},
        PlainCase{"Delete", QString(QChar(0x7F)), QString(QChar(0x2421)), true},
        PlainCase{"ZeroWidthSpace", QString("a") + QChar(0x200B) + "b", "aU+200Bb", true},
        PlainCase{"AccentedText", QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"), false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CellTokens, SeparateVisibleRunsFromSymbols)
{
    const std::vector<Token> tokens = Formatter::tokens("a\tb ");
    // An invisible token carries its symbol and the original text, so the source characters are
    // not lost.
    const std::vector<Token> expected{Token::visible("a"), Token::invisible(QString(QChar(0x21E5)), "\t"),
        Token::visible("b"), Token::invisible(dot, " ")};
    EXPECT_EQ(tokens, expected);
}

TEST(CellTokens, EveryScalarOfAnUnnamedInvisibleCharacterIsSpelled)
{
    EXPECT_EQ(Formatter::symbol(QString(QChar(0xFEFF))), "U+FEFF");
    EXPECT_EQ(Formatter::symbol(QString(QChar(0x2028))), QString(QChar(0x21B5)));
    // Here the symbol is 0x2400 plus the control code: 0x1F gives 0x241F. Delete, 0x7F, does not
    // follow that sum and has 0x2421.
    EXPECT_EQ(Formatter::symbol(QString(QChar(0x1F))), QString(QChar(0x241F)));
}

} // namespace
} // namespace vorn
