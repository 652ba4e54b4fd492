/*
 * Runs the detector over short samples in three table-driven suites: finding the expression before
 * a point, naming the type of an expression, and deciding whether a type fits a parameter. A last
 * test puts the compatibility rule to use by filtering a function list by type. The tables hold
 * the expected results as literal offsets, counted in UTF-16 units as QString does, so a change to
 * a sample usually means recounting its row.
 */
#include "VornEditor/DotChain/DotChainDetector.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {

// googletest finds this by argument-dependent lookup, so it has to stand in the namespace that
// encloses DotChainDetector. Inside the unnamed namespace below it would not be found, and a
// failure would print raw bytes.
void PrintTo(const DotChainDetector::Context& context, std::ostream* out)
{
    *out << "lhs (" << context.lhsRange.location << "," << context.lhsRange.length << ") \""
         << context.lhsText.toStdString() << "\" partial (" << context.partialMethodRange.location << ","
         << context.partialMethodRange.length << ") \"" << context.partialMethod.toStdString() << "\" dot "
         << context.dotLocation;
}

namespace {

using Context = DotChainDetector::Context;

// The sample's text with «|» marking the cursor (at the end when absent).
struct DetectCase {
    const char* name;
    QString sample;
    // std::nullopt means that no chain may be found at the cursor.
    std::optional<Context> expected;
};

void PrintTo(const DetectCase& row, std::ostream* out)
{
    *out << row.name;
}

// Builds the expected context from two start offsets: the lengths come from the texts and the
// point is taken to stand directly before the partial name. context(3, "name", 8, "tr") gives the
// ranges (3,4) and (8,2) and the point at 7. Blanks before the point show up as a gap: in "x   ."
// the left side ends at 1 and the point is at 4.
Context context(qsizetype lhsStart, const char* lhs, qsizetype partialStart, const char* partial)
{
    const QString lhsText = QString::fromUtf8(lhs);
    const QString partialText = QString::fromUtf8(partial);
    return {{lhsStart, lhsText.size()}, lhsText, {partialStart, partialText.size()}, partialText, partialStart - 1};
}

class DetectingADotChain : public testing::TestWithParam<DetectCase> { };

TEST_P(DetectingADotChain, FindsTheExpressionBeforeThePoint)
{
    QString text = GetParam().sample;
    qsizetype cursor = text.indexOf(u'|');
    // The marker is taken out before the call, so offsets in the table refer to the text without
    // it. "abc.lo|wer" becomes "abc.lower" with the cursor at 6.
    if (cursor < 0)
        cursor = text.size();
    else
        text.remove(cursor, 1);
    EXPECT_EQ(DotChainDetector::detect(text, cursor), GetParam().expected);
}

// Several rows fix limits of the backward scan. In "f(x).a.b." the left side is a run of names and
// points that stops at the parenthesis, giving ".a.b" from 4, whereas a left side that ends in a
// parenthesis, as in "upper(name).trim().", reaches back over the whole chain. A subscript is
// likewise returned without its name. A bracket inside quotes does not count for balance. The
// emoji takes two units, so "name" starts at 3. "12." is accepted, but "1.5" is a number and not a
// chain.
INSTANTIATE_TEST_SUITE_P(Cases, DetectingADotChain,
    testing::Values(DetectCase {"RightAfterTheDot", QStringLiteral("abc."), context(0, "abc", 4, "")},
        DetectCase {"PartialName", QStringLiteral("abc.lo"), context(0, "abc", 4, "lo")},
        DetectCase {"NothingAfterTheCursorCounts", QStringLiteral("abc.lo|wer"), context(0, "abc", 4, "lo")},
        DetectCase {"NoDot", QStringLiteral("abc"), std::nullopt},
        DetectCase {"CursorAtStart", QStringLiteral("|abc."), std::nullopt},
        DetectCase {"DotFirst", QStringLiteral(".x"), std::nullopt},
        DetectCase {"FractionOfANumber", QStringLiteral("1.5"), std::nullopt},
        DetectCase {"WholeNumber", QStringLiteral("12."), context(0, "12", 3, "")},
        DetectCase {"BlanksBeforeTheDot", QStringLiteral("x   ."), context(0, "x", 5, "")},
        DetectCase {"BlankAfterTheDot", QStringLiteral("x. y"), std::nullopt},
        DetectCase {"Chain", QStringLiteral("upper(name).trim()."), context(0, "upper(name).trim()", 19, "")},
        DetectCase {"Parenthesised", QStringLiteral("(a + b)."), context(0, "(a + b)", 8, "")},
        DetectCase {"UnbalancedParenthesis", QStringLiteral("f(x))."), std::nullopt},
        DetectCase {"EscapedQuote", QStringLiteral("'it''s'."), context(0, "'it''s'", 8, "")},
        DetectCase {"ClosingQuoteAlone", QStringLiteral("abc'."), std::nullopt},
        DetectCase {"OpeningQuoteStopsTheName", QStringLiteral("'abc."), context(1, "abc", 5, "")},
        DetectCase {"ListLiteral", QStringLiteral("[1, 2]."), context(0, "[1, 2]", 7, "")},
        DetectCase {"SubscriptWithoutItsName", QStringLiteral("arr[0]."), context(3, "[0]", 7, "")},
        DetectCase {"RunOfNamesAndDots", QStringLiteral("f(x).a.b."), context(4, ".a.b", 9, "")},
        DetectCase {"BracketInsideAString", QStringLiteral("f(')')."), context(0, "f(')')", 7, "")},
        DetectCase {"AfterAnEmoji", QStringLiteral("\U0001F600 name.tr"), context(3, "name", 8, "tr")},
        DetectCase {"NonAsciiLetterEndsAName", QStringLiteral("\u00FCber.x"), context(1, "ber", 5, "x")}),
    [](const testing::TestParamInfo<DetectCase>& row) { return std::string(row.param.name); });

TEST(DotChainDetector, ACursorOutsideTheTextIsClamped)
{
    // 99 is pulled back to the end at 4 and finds the point. -5 becomes 0, where nothing precedes
    // the cursor.
    EXPECT_EQ(DotChainDetector::detect(QStringLiteral("abc."), 99), context(0, "abc", 4, ""));
    EXPECT_FALSE(DotChainDetector::detect(QStringLiteral("abc."), -5));
    EXPECT_FALSE(DotChainDetector::detect(QString(), 0));
}

struct TypeCase {
    const char* name;
    QString expression;
    std::optional<QString> expected;
};

void PrintTo(const TypeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ResolvingAType : public testing::TestWithParam<TypeCase> { };

TEST_P(ResolvingAType, ReadsLiteralsCallsAndColumns)
{
    // The keys differ in case on purpose: "Price" matches only once it is lower-cased, and "name"
    // only once it is upper-cased. The function key is lower case, so "UPPER(name)" needs folding
    // as well.
    const QHash<QString, QString> columns {{QStringLiteral("price"), QStringLiteral("DOUBLE")},
        {QStringLiteral("NAME"), QStringLiteral("VARCHAR")}};
    const QHash<QString, QString> functions {{QStringLiteral("upper"), QStringLiteral("STRING")}};
    EXPECT_EQ(DotChainDetector::resolveType(GetParam().expression, columns, functions), GetParam().expected);
}

// A sign counts only at the front, so "-3" is an INTEGER and "1-2" has no type. One point makes a
// number a DOUBLE, even without a digit before it, and a second point makes it unknown. A call
// whose name is not in the function table gives std::nullopt rather than a guess.
INSTANTIATE_TEST_SUITE_P(Cases, ResolvingAType,
    testing::Values(TypeCase {"ColumnFoundLowerCased", QStringLiteral("Price"), QStringLiteral("DOUBLE")},
        TypeCase {"ColumnFoundUpperCased", QStringLiteral("name"), QStringLiteral("VARCHAR")},
        TypeCase {"Trimmed", QStringLiteral("  price\n"), QStringLiteral("DOUBLE")},
        TypeCase {"UnknownColumn", QStringLiteral("cost"), std::nullopt},
        TypeCase {"True", QStringLiteral("TRUE"), QStringLiteral("BOOLEAN")},
        TypeCase {"False", QStringLiteral("false"), QStringLiteral("BOOLEAN")},
        TypeCase {"NegativeInteger", QStringLiteral("-3"), QStringLiteral("INTEGER")},
        TypeCase {"SignedFraction", QStringLiteral("+.5"), QStringLiteral("DOUBLE")},
        TypeCase {"SignInside", QStringLiteral("1-2"), std::nullopt},
        TypeCase {"TwoDots", QStringLiteral("1.2.3"), std::nullopt},
        TypeCase {"SignAlone", QStringLiteral("-"), std::nullopt},
        TypeCase {"String", QStringLiteral("'x'"), QStringLiteral("STRING")},
        TypeCase {"LoneQuote", QStringLiteral("'"), std::nullopt},
        TypeCase {"List", QStringLiteral("[1]"), QStringLiteral("ANY[]")},
        TypeCase {"CallReturnType", QStringLiteral("UPPER(name)"), QStringLiteral("STRING")},
        TypeCase {"CallWithoutReturnType", QStringLiteral("lower(x)"), std::nullopt},
        TypeCase {"ParenthesesWithoutName", QStringLiteral("(a + b)"), std::nullopt},
        TypeCase {"Empty", QStringLiteral("   "), std::nullopt}),
    [](const testing::TestParamInfo<TypeCase>& row) { return std::string(row.param.name); });

// The order matters: argument is the type at hand and parameter is the type a function declares.
struct CompatibilityCase {
    const char* argument;
    const char* parameter;
    bool compatible;
};

void PrintTo(const CompatibilityCase& row, std::ostream* out)
{
    *out << row.argument << " as " << row.parameter;
}

class TypeCompatibility : public testing::TestWithParam<CompatibilityCase> { };

TEST_P(TypeCompatibility, FollowsWildcardsAndCategories)
{
    // This suite has no name generator, so googletest numbers its rows; the streamed text tells
    // which pair failed.
    EXPECT_EQ(DotChainDetector::isCompatible(QString::fromUtf8(GetParam().argument), QString::fromUtf8(GetParam().parameter)),
        GetParam().compatible)
        << GetParam().argument << " as " << GetParam().parameter;
}

// ANY matches from either side, while ANY[] takes only list-like spellings: LIST<INTEGER>,
// array<string> and INTEGER[] pass, plain INTEGER does not. Case and surrounding blanks are
// ignored. Precision is not stripped, so DECIMAL(10,2) does not fit DOUBLE although DECIMAL does.
INSTANTIATE_TEST_SUITE_P(Cases, TypeCompatibility,
    testing::Values(CompatibilityCase {"DATE", "ANY", true}, CompatibilityCase {"LIST<INTEGER>", "ANY[]", true},
        CompatibilityCase {"array<string>", "ANY[]", true}, CompatibilityCase {"INTEGER[]", "ANY[]", true},
        CompatibilityCase {"INTEGER", "ANY[]", false}, CompatibilityCase {"VARCHAR", "TEXT", true},
        CompatibilityCase {"BIGINT", "INT", true}, CompatibilityCase {"DECIMAL", "DOUBLE", true},
        CompatibilityCase {" double\t", "float", true}, CompatibilityCase {"DATE", "DATE", true},
        CompatibilityCase {"DATE", "TIMESTAMP", false}, CompatibilityCase {"ANY", "DATE", true},
        CompatibilityCase {"DECIMAL(10,2)", "DOUBLE", false}, CompatibilityCase {"STRING", "INTEGER", false},
        CompatibilityCase {"DATETIME", "TIMESTAMP", true}));

TEST(DotChainDetector, OffersTheFunctionsWhoseFirstParameterTakesTheType)
{
    std::vector<LanguageFunction> functions = VornEditorLanguage::exampleVornSQL().functions;
    // A function without parameters can take no value from the left of a point, so it must be
    // missing from every result below.
    functions.emplace_back(QStringLiteral("pi"), std::vector<LanguageFunctionParameter> {}, QStringLiteral("DOUBLE"),
        QString(), QString(), LanguageFunctionType::scalar);
    // Reduces the result to names in the order returned, so the comparisons check order as well as
    // membership.
    const auto names = [&](const std::optional<QString>& type) {
        std::vector<QString> result;
        for (const LanguageFunction& function : DotChainDetector::applicableFunctions(type, functions))
            result.push_back(function.name);
        return result;
    };
    // The expected names rest on the functions of the example language. One added there that takes
    // a parameter changes the count of four below, and perhaps these lists too.
    EXPECT_EQ(names(QStringLiteral("VARCHAR")),
        (std::vector<QString> {QStringLiteral("split"), QStringLiteral("trim_clean"), QStringLiteral("count")}));
    EXPECT_EQ(names(QStringLiteral("INTEGER[]")), (std::vector<QString> {QStringLiteral("count"), QStringLiteral("unnest")}));
    // An unknown type offers every function that takes a parameter, never «pi».
    EXPECT_EQ(names(std::nullopt).size(), 4u);
}

} // namespace
} // namespace vorn::editor
