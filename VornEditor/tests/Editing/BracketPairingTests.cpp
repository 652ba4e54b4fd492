// Brackets and quotes typed in pairs, stepped over, and deleted as pairs.

#include "EditorTestSupport.h"

#include "VornEditor/Editing/BracketPairing.h"

#include <gtest/gtest.h>

namespace vorn::editor {

// Stays outside the unnamed namespace so that googletest's argument-dependent lookup finds it for
// TypingEdit. The kind prints as its number.
void PrintTo(const TypingEdit& edit, std::ostream* out)
{
    *out << "{kind " << int(edit.kind) << ", range " << edit.range.location << "+" << edit.range.length << ", \""
         << edit.text.toStdString() << "\", caret " << edit.caret << "}";
}

namespace {

using Kind = TypingEdit::Kind;

struct PairingCase {
    const char* name;
    QString text;
    // Location and length; a length of 0 is a caret.
    TextRange selection;
    QString typed;
    bool selectedPill;
    // The caret in it is an offset into the text after the edit.
    TypingEdit expected;
};

void PrintTo(const PairingCase& row, std::ostream* out) { *out << row.name; }

class Pairing : public testing::TestWithParam<PairingCase> { };

TEST_P(Pairing, DecidesWhatATypedCharacterBecomes)
{
    const PairingCase& row = GetParam();
    EXPECT_EQ(pairedTyping(row.text, row.selection, row.typed, row.selectedPill), row.expected);
}

// A default-constructed edit, expected wherever no pairing or stepping over takes place.
const TypingEdit allow {};

// An opener is paired at the end of the text, before a blank or before a closer, but not before a
// letter or a line break. The caret lands between the two: "(" typed at 3 in "sum" gives "()" with
// the caret at 4. Around a selection it lands behind the closing quote, so wrapping "abc" gives 5.
// A selected pill is replaced by an empty pair, not wrapped. In 'ab cd' the caret at 3 stands
// before a blank, yet the quote stays single because the position is inside a literal. In "x 'a'"
// the next quote opens a literal, so it is not stepped over.
INSTANTIATE_TEST_SUITE_P(Cases, Pairing,
    testing::Values(
        PairingCase {"OpenerAtTheEnd", QStringLiteral("sum"), {3, 0}, QStringLiteral("("), false,
            {Kind::replace, {3, 0}, QStringLiteral("()"), 4}},
        PairingCase {"OpenerBeforeALetter", QStringLiteral("x"), {0, 0}, QStringLiteral("("), false, allow},
        PairingCase {"OpenerBeforeABlank", QStringLiteral("a b"), {1, 0}, QStringLiteral("["), false,
            {Kind::replace, {1, 0}, QStringLiteral("[]"), 2}},
        PairingCase {"OpenerBeforeALineBreak", QStringLiteral("a\nb"), {1, 0}, QStringLiteral("("), false, allow},
        // Paired like before any closer: the typed bracket is never lost.
        PairingCase {"OpenerBeforeItsCloser", QStringLiteral("f()"), {2, 0}, QStringLiteral("("), false,
            {Kind::replace, {2, 0}, QStringLiteral("()"), 3}},
        PairingCase {"CloserStepsOverThePairedOne", QStringLiteral("f()"), {2, 0}, QStringLiteral(")"), false,
            {Kind::moveCaret, {}, {}, 3}},
        PairingCase {"CloserWithNothingToStepOver", QStringLiteral("f(a"), {3, 0}, QStringLiteral(")"), false, allow},
        PairingCase {"QuoteWrapsTheSelection", QStringLiteral("abc"), {0, 3}, QStringLiteral("'"), false,
            {Kind::replace, {0, 3}, QStringLiteral("'abc'"), 5}},
        PairingCase {"QuoteOverASelectedPill", QStringLiteral("\uFFFC"), {0, 1}, QStringLiteral("'"), true,
            {Kind::replace, {0, 1}, QStringLiteral("''"), 1}},
        PairingCase {"QuoteAtTheEnd", QStringLiteral("a = "), {4, 0}, QStringLiteral("'"), false,
            {Kind::replace, {4, 0}, QStringLiteral("''"), 5}},
        PairingCase {"QuoteInsideALiteralIsOne", QStringLiteral("'ab cd'"), {3, 0}, QStringLiteral("'"), false, allow},
        PairingCase {"ClosingQuoteStepsOver", QStringLiteral("'abc'"), {4, 0}, QStringLiteral("'"), false,
            {Kind::moveCaret, {}, {}, 5}},
        PairingCase {"QuoteBeforeAnOpeningQuote", QStringLiteral("x 'a'"), {2, 0}, QStringLiteral("'"), false,
            {Kind::replace, {2, 0}, QStringLiteral("''"), 3}},
        PairingCase {"BracketInsideALiteral", QStringLiteral("'a b'"), {2, 0}, QStringLiteral("("), false, allow},
        PairingCase {"NoOpener", QStringLiteral("ab"), {1, 0}, QStringLiteral("x"), false, allow},
        PairingCase {"SeveralCharacters", QStringLiteral("ab"), {2, 0}, QStringLiteral("(("), false, allow}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PairDeletion, RemovesAnEmptyPairAroundTheCaret)
{
    // The result covers both characters: with the caret at 2 in "f()", the range (1,2) takes the
    // bracket at 1 and the one at 2.
    EXPECT_EQ(pairDeletion(QStringLiteral("f()"), {2, 0}), (TextRange {1, 2}));
    EXPECT_EQ(pairDeletion(QStringLiteral("''"), {1, 0}), (TextRange {0, 2}));
    EXPECT_EQ(pairDeletion(QStringLiteral("(a"), {1, 0}), std::nullopt) << "a letter follows";
    EXPECT_EQ(pairDeletion(QStringLiteral("()"), {2, 0}), std::nullopt) << "at the end";
    EXPECT_EQ(pairDeletion(QStringLiteral("()"), {0, 0}), std::nullopt);
    EXPECT_EQ(pairDeletion(QStringLiteral("(])"), {1, 0}), std::nullopt) << "not its closer";
    // The selected character is the closer itself, so the characters on both sides would match;
    // the length alone rules the deletion out.
    EXPECT_EQ(pairDeletion(QStringLiteral("()"), {1, 1}), std::nullopt) << "a selection";
}

} // namespace
} // namespace vorn::editor
