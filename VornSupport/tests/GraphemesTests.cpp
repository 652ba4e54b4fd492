/*
 * Checks graphemeClusters in two ways: against lists of characters written out by hand, and
 * against the boundaries Qt's own finder gives. The samples take both routes through the function,
 * the quick split for text wholly below U+0300 and ICU's iterator for the rest. The composed
 * samples serve both checks.
 */
#include "VornSupport/Graphemes.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct GraphemeCase {
    const char* name;
    QString text;
    QStringList characters;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name instead
// of its raw contents.
void PrintTo(const GraphemeCase& c, std::ostream* out)
{
    *out << c.name;
}

class Graphemes : public ::testing::TestWithParam<GraphemeCase> { };

QStringList asList(const std::vector<QString>& characters)
{
    return QStringList(characters.begin(), characters.end());
}

// A plain "e" and a combining accent, two UTF-16 units; U+0301 also takes the text off the quick
// split.
const QString eAcute = QStringLiteral("e\u0301");
const QString flagOfFrance = QStringLiteral("\U0001F1EB\U0001F1F7");
const QString thumbsUpDark = QStringLiteral("\U0001F44D\U0001F3FF");
// Three emoji of two units each and two joiners: eight UTF-16 units that must come back as one
// character.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
const QString hangulJamo = QStringLiteral("\u1100\u1161\u11A8");
const QString devanagariKi = QStringLiteral("\u0915\u093F");

} // namespace

TEST_P(Graphemes, AreWhatAPersonCountsAsOneCharacter)
{
    EXPECT_EQ(asList(graphemeClusters(GetParam().text)), GetParam().characters);
}

// In "a\r\nb\r" the pair is one character, but the last "\r" has no "\n" after it and stands
// alone. The case names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Cases, Graphemes,
    ::testing::Values(GraphemeCase{"empty", QString(), {}},
        GraphemeCase{"ascii", QStringLiteral("ab c"), {"a", "b", " ", "c"}},
        GraphemeCase{"crLfIsOne", QStringLiteral("a\r\nb\r"), {"a", "\r\n", "b", "\r"}},
        GraphemeCase{"latinOne", QStringLiteral("ñ\u00ADü"), {"ñ", "\u00AD", "ü"}},
        GraphemeCase{"combiningAccent", QStringLiteral("x") + eAcute, {"x", eAcute}},
        GraphemeCase{"flag", flagOfFrance + QStringLiteral("!"), {flagOfFrance, "!"}},
        GraphemeCase{"skinTone", thumbsUpDark, {thumbsUpDark}},
        GraphemeCase{"joinedFamily", family + QStringLiteral("a"), {family, "a"}},
        GraphemeCase{"hangulJamo", hangulJamo, {hangulJamo}},
        GraphemeCase{"spacingMark", devanagariKi, {devanagariKi}}),
    [](const ::testing::TestParamInfo<GraphemeCase>& param) { return std::string(param.param.name); });

// ICU and Qt read the same rules: for the texts a table's cells and the
// editors hold, the characters are those Qt's own boundary finder gives.
TEST(Graphemes, MatchQtsBoundaryFinder)
{
    // The text with the tab, the line break and U+0007 stays below U+0300 and tries the quick
    // split; the others each hold something above it and go to ICU.
    const QStringList texts = {QStringLiteral("Zürich, 12 € — «ok»"), eAcute + flagOfFrance + thumbsUpDark + family,
        QStringLiteral("日本語のテキスト"), QStringLiteral("a\tb\r\nc\u0007d"), hangulJamo + devanagariKi + QStringLiteral("ü")};
    for (const QString& text : texts) {
        std::vector<QString> qt;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        while (finder.toNextBoundary() != -1) {
            // A character runs from the last boundary to the new one, so start may move on only
            // after the piece is taken.
            qt.push_back(text.mid(start, finder.position() - start));
            start = finder.position();
        }
        EXPECT_EQ(asList(graphemeClusters(text)), asList(qt)) << text.toStdString();
    }
}
