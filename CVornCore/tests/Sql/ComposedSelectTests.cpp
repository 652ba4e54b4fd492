// A run's index of its columns by name, kept up to date step by step as
// columns are renamed and added between others: every column is found by the
// name it has now and by no name it had before.

#include "Sql/ComposedSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace cvorn;
using namespace cvorn::sqlcompile;

namespace {

StepSql editStep(size_t position, std::string name, std::optional<std::string> expression = std::nullopt)
{
    StepSql step;
    step.edit = ColumnEdit{position, std::move(name), std::move(expression)};
    return step;
}

StepSql filterOn(const std::string& column)
{
    StepSql step;
    step.rowWise = RowWiseStep{{}, {}, quoteIdentifier(column) + " IS NOT NULL"};
    return step;
}

TEST(ComposedSelectIndex, FindsEveryColumnByItsNameOfTheMomentThroughRenamesAndNewColumns)
{
    std::vector<std::string> input;
    for (int i = 0; i < 40; ++i)
        input.push_back("k" + std::to_string(i));
    ComposedSelect run("\"t\"", input);
    // The run's columns as the steps leave them: each one's name, and
    // whether it is an input column (a filter may read only those).
    std::vector<std::string> names = input;
    std::vector<bool> fromInput(input.size(), true);
    std::mt19937 random(7);
    for (int step = 0; step < 600; ++step) {
        if (random() % 3 == 0) {
            const size_t position = random() % (names.size() + 1);
            const std::string name = "new" + std::to_string(step);
            ASSERT_TRUE(run.add(editStep(position, name, "1"))) << "step " << step;
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(position), name);
            fromInput.insert(fromInput.begin() + static_cast<std::ptrdiff_t>(position), false);
            EXPECT_FALSE(run.add(filterOn(name))) << "a new column is a user's expression: " << name;
            continue;
        }
        const size_t position = random() % names.size();
        const std::string before = names[position];
        names[position] = "m" + std::to_string(step);
        ASSERT_TRUE(run.add(editStep(position, names[position]))) << "step " << step;
        EXPECT_FALSE(run.add(filterOn(before))) << "step " << step << ": the old name " << before;
        if (fromInput[position]) {
            EXPECT_TRUE(run.add(filterOn(names[position]))) << "step " << step << ": " << names[position];
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (fromInput[i]) {
            EXPECT_TRUE(run.add(filterOn(names[i]))) << names[i];
        }
    }
    // Names are found as DuckDB finds them, whatever their case.
    const size_t first = static_cast<size_t>(std::find(fromInput.begin(), fromInput.end(), true) - fromInput.begin());
    ASSERT_LT(first, names.size());
    ASSERT_TRUE(run.add(editStep(first, "MixedCase")));
    EXPECT_TRUE(run.add(filterOn("mixedcase")));
}

// A filter whose condition the run holds already, text and values alike,
// adds nothing and gives its values back; one that differs in a value, or
// in its value's type only, stays.
TEST(ComposedSelectConditions, KeepsEachDistinctConditionOnceAndBindsOnlyItsValues)
{
    struct Filter {
        const char* name;
        CAnyDBValue value;
        bool kept;
    };
    const std::vector<Filter> filters = {
        {"first", CAnyDBValue("1.5"), true},
        {"the same text", CAnyDBValue("1.5"), false},
        {"the same digits as a decimal", CAnyDBValue::DECIMAL("1.5"), true},
        {"the same decimal", CAnyDBValue::DECIMAL("1.5"), false},
        {"another text", CAnyDBValue("1.50"), true},
        {"a double", CAnyDBValue(1.5), true},
        {"minus zero", CAnyDBValue(-0.0), true},
        {"zero", CAnyDBValue(0.0), true},
        {"minus zero again", CAnyDBValue(-0.0), false},
        {"the first text again", CAnyDBValue("1.5"), false},
    };
    ParameterList parameters;
    ComposedSelect run("\"t\"", {"a", "b"}, &parameters);
    std::vector<CAnyDBValue> bound;
    for (const Filter& filter : filters) {
        StepSql step;
        step.rowWise = RowWiseStep{{}, {}, "\"a\" = " + parameters.add(filter.value)};
        ASSERT_TRUE(run.add(step)) << filter.name;
        if (filter.kept)
            bound.push_back(filter.value);
        EXPECT_EQ(parameters.values(), bound) << filter.name;
    }
    const std::string select = run.select();
    for (size_t i = 1; i <= bound.size(); ++i)
        EXPECT_NE(select.find("\"a\" = $" + std::to_string(i)), std::string::npos) << select;
    EXPECT_EQ(select.find("$" + std::to_string(bound.size() + 1)), std::string::npos) << select;

    // A condition read again over a column another step has replaced is
    // another condition.
    StepSql replaced;
    replaced.rowWise = RowWiseStep{"a", "upper(\"a\")", {}};
    ASSERT_TRUE(run.add(replaced));
    StepSql again;
    again.rowWise = RowWiseStep{{}, {}, "\"a\" = " + parameters.add(CAnyDBValue("1.5"))};
    ASSERT_TRUE(run.add(again));
    EXPECT_EQ(parameters.size(), bound.size() + 1);
    EXPECT_NE(run.select().find("(upper(\"a\")) = $" + std::to_string(bound.size() + 1)), std::string::npos) << run.select();
}

} // namespace
