/*
 * Each case plays a list of steps into a number field's editor and compares the final value, the
 * final text and the reports a view would send. Typed text, the end of editing, stepper jumps and
 * values set from outside take separate paths through the editor. Value and text may disagree for
 * a while: typing can store a clamped value and leave the text alone until editing ends.
 */
#include "VornTrevani/ChartInspector/NumberEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vorn::inspector {
namespace {

// What a view sends for each step, as a trace ("live", "commit").
struct Step {
    // type and end use the text and call textEdited and editingEnded. step and set use the number
    // and call stepTo and setValue, so their rows give an empty text first to reach it.
    enum Kind { type, end, step, set } kind;
    QString text;
    double value = 0;
};

// The fields up to steps are the setup and the input; value, text and reports are what must hold
// after the last step.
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
    // The start value goes through the same call as a value set from outside, which does not
    // clamp, so a start outside the limits would stay as given.
    editor.setValue(c.start);
    std::vector<std::string> reports;
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::type:
            // The result says whether the text gave a value to report. A lone minus, an empty
            // field or "nan" returns false and adds nothing to the trace.
            if (editor.textEdited(step.text))
                reports.push_back("live");
            break;
        case Step::end:
            // One true result stands for two reports, live and then commit. If it is false, the
            // editor has restored the text of the last value.
            if (editor.editingEnded(step.text)) {
                reports.push_back("live");
                reports.push_back("commit");
            }
            break;
        case Step::step:
            // A step has no result to check, so the trace adds both reports itself; these rows
            // really test the clamped value and its text.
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

// lowest() is the most negative double, whereas min() would be the smallest positive normal one
// and would shut out zero and negative numbers.
const double lowest = std::numeric_limits<double>::lowest();
const double highest = std::numeric_limits<double>::max();

// In the second row 1, 15 and 150 are each live and the end adds live and commit, giving four
// lives and one commit. The value is 100 from the third keystroke on, but the text becomes "100.0"
// at the end. Whole mode cuts 2.9 to "2" in the text and leaves the value alone. A value set from
// outside keeps "2.50" if it equals 2.5 and rewrites it for 3, so typing is not disturbed by its
// own echo.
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
