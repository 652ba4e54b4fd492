#include "VornTrevani/ChartInspector/NumberEditor.h"
#include "VornTrevani/ChartInspector/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vorn::inspector {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
};

class NumberReading : public testing::TestWithParam<ReadCase> {};

TEST_P(NumberReading, ReadsOnlyPlainCLocaleLiterals)
{
    const ReadCase& c = GetParam();
    const std::optional<double> read = readNumber(QString::fromUtf8(c.text));
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (read) {
        EXPECT_EQ(*read, *c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberReading,
    testing::Values(ReadCase {"point", "1.5", 1.5}, ReadCase {"comma", "1,5", std::nullopt},
        ReadCase {"exponent", "1e2", 100.0}, ReadCase {"signedExponent", "-2.5E-1", -0.25},
        ReadCase {"plusSign", "+3", 3.0}, ReadCase {"leadingPoint", ".5", 0.5}, ReadCase {"trailingPoint", "5.", 5.0},
        ReadCase {"nan", "nan", std::nullopt}, ReadCase {"NaN", "NaN", std::nullopt}, ReadCase {"inf", "inf", std::nullopt},
        ReadCase {"infinity", "-Infinity", std::nullopt}, ReadCase {"hexFloat", "0x1p3", std::nullopt},
        ReadCase {"overflow", "1e400", std::nullopt}, ReadCase {"underflow", "1e-400", 0.0},
        ReadCase {"leadingBlank", " 1", std::nullopt}, ReadCase {"trailingBlank", "1 ", std::nullopt},
        ReadCase {"loneMinus", "-", std::nullopt}, ReadCase {"empty", "", std::nullopt},
        ReadCase {"danglingExponent", "1e", std::nullopt}, ReadCase {"unit", "12px", std::nullopt},
        ReadCase {"arabicDigit", "\u0661", std::nullopt}, ReadCase {"largeButFinite", "1e300", 1e300}),
    [](const auto& row) { return std::string(row.param.name); });

struct TextCase {
    const char* name;
    double value;
    bool showsDecimal;
    const char* text;
};

class NumberWriting : public testing::TestWithParam<TextCase> {};

TEST_P(NumberWriting, WritesDecimalOrWholeForms)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(numberText(c.value, c.showsDecimal), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberWriting,
    testing::Values(TextCase {"wholeKeepsAFraction", 3, true, "3.0"}, TextCase {"quarter", 0.25, true, "0.25"},
        TextCase {"twelve", 12, true, "12.0"}, TextCase {"tiny", 0.00001, true, "1e-05"},
        TextCase {"hugeFrom2To53", 1e16, true, "1e+16"}, TextCase {"belowTwoTo53", 9007199254740991.0, true, "9007199254740991.0"},
        TextCase {"shortestRoundTrip", 0.1 + 0.2, true, "0.30000000000000004"}, TextCase {"zero", 0, true, "0.0"},
        TextCase {"truncatesDown", 2.9, false, "2"}, TextCase {"truncatesTowardZero", -2.9, false, "-2"},
        TextCase {"wholeTwelve", 12.7, false, "12"}, TextCase {"aboveInt64", 1e300, false, "9223372036854775807"},
        TextCase {"belowInt64", -1e300, false, "-9223372036854775808"},
        TextCase {"noNumberIsZero", std::numeric_limits<double>::quiet_NaN(), false, "0"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(NumberClamping, NeverLetsANonFiniteValueThrough)
{
    EXPECT_EQ(clampNumber(150, 0, 100), 100);
    EXPECT_EQ(clampNumber(-5, 0, 100), 0);
    EXPECT_EQ(clampNumber(0, 0, 100), 0) << "a number equal to the minimum gives the minimum";
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isfinite(clampNumber(inf, -inf, inf)));
    EXPECT_TRUE(std::isfinite(clampNumber(-inf, nan, nan)));
    EXPECT_EQ(clampNumber(nan, 1, 400), 1);
    EXPECT_EQ(clampNumber(nan, -inf, inf), 0);
    EXPECT_EQ(roundedToInt(359.6), 360);
    EXPECT_EQ(roundedToInt(2.5), 3);
    EXPECT_EQ(roundedToInt(-2.5), -3);
    EXPECT_EQ(roundedToInt(nan), 0);
}

// What a view sends for each step, as a trace ("live", "commit").
struct Step {
    enum Kind { type, end, step, set } kind;
    QString text;
    double value = 0;
};

struct EditorCase {
    const char* name;
    double minimum;
    double maximum;
    bool showsDecimal;
    double start;
    std::vector<Step> steps;
    double value;
    QString text;
    std::vector<std::string> reports;
};

class NumberEditing : public testing::TestWithParam<EditorCase> {};

TEST_P(NumberEditing, ReportsLiveWhileTypingAndOneCommitAtTheEnd)
{
    const EditorCase& c = GetParam();
    NumberEditor editor;
    editor.setMinimum(c.minimum);
    editor.setMaximum(c.maximum);
    editor.setShowsDecimal(c.showsDecimal);
    editor.setValue(c.start);
    std::vector<std::string> reports;
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::type:
            if (editor.textEdited(step.text))
                reports.push_back("live");
            break;
        case Step::end:
            if (editor.editingEnded(step.text)) {
                reports.push_back("live");
                reports.push_back("commit");
            }
            break;
        case Step::step:
            editor.stepTo(step.value);
            reports.push_back("live");
            reports.push_back("commit");
            break;
        case Step::set:
            editor.setValue(step.value);
            break;
        }
    }
    EXPECT_EQ(editor.value(), c.value);
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(reports, c.reports);
}

const double lowest = std::numeric_limits<double>::lowest();
const double highest = std::numeric_limits<double>::max();

INSTANTIATE_TEST_SUITE_P(Cases, NumberEditing,
    testing::Values(
        EditorCase {"typingPastTheMaximumStoresItAndKeepsTheText", 0, 100, true, 50, {{Step::type, "150"}}, 100, "150", {"live"}},
        EditorCase {"returnShowsTheClampedValueAndCommitsOnce", 0, 100, true, 50,
            {{Step::type, "1"}, {Step::type, "15"}, {Step::type, "150"}, {Step::end, "150"}}, 100, "100.0",
            {"live", "live", "live", "live", "commit"}},
        EditorCase {"aLoneMinusSendsNothingAndTheEndRestores", lowest, highest, true, 7, {{Step::type, "-"}, {Step::end, "-"}}, 7, "7.0", {}},
        EditorCase {"aClearedFieldRestoresTheLastValue", lowest, highest, true, 7, {{Step::type, ""}, {Step::end, ""}}, 7, "7.0", {}},
        EditorCase {"commaIsRefused", lowest, highest, true, 2, {{Step::type, "1,5"}, {Step::end, "1,5"}}, 2, "2.0", {}},
        EditorCase {"exponentReads", lowest, highest, true, 2, {{Step::end, "1e2"}}, 100, "100.0", {"live", "commit"}},
        EditorCase {"nanIsRefused", lowest, highest, true, 2, {{Step::type, "nan"}, {Step::end, "nan"}}, 2, "2.0", {}},
        EditorCase {"wholeModeShowsTheTruncatedValue", lowest, highest, false, 2.9, {}, 2.9, "2", {}},
        EditorCase {"aTextThatReadsAsTheValueStays", lowest, highest, true, 1, {{Step::type, "2.50"}, {Step::set, "", 2.5}}, 2.5, "2.50", {"live"}},
        EditorCase {"anotherValueIsShownInFull", lowest, highest, true, 1, {{Step::type, "2.50"}, {Step::set, "", 3}}, 3, "3.0", {"live"}},
        EditorCase {"theEndRewritesATextThatReads", lowest, highest, true, 1, {{Step::end, "2.50"}}, 2.5, "2.5", {"live", "commit"}},
        EditorCase {"aStepperClickIsLiveAndACommit", lowest, highest, true, 1, {{Step::step, "", 1.5}}, 1.5, "1.5", {"live", "commit"}},
        EditorCase {"aPresetOutsideTheLimitsIsClampedAndCommitted", 1, 400, false, 12, {{Step::step, "", 900}}, 400, "400", {"live", "commit"}},
        EditorCase {"typingBelowTheMinimumKeepsTheText", 1, 400, false, 12, {{Step::type, "0"}, {Step::end, "0"}}, 1, "1",
            {"live", "live", "commit"}},
        EditorCase {"settingFromOutsideDoesNotClamp", 0, 100, true, 50, {{Step::set, "", 300}}, 300, "300.0", {}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn::inspector
