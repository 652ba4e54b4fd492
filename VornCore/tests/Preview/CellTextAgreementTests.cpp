// One value has one text in every view: the grid (the Arrow preview), the
// preview the engine writes (a materialized frame) and a text export read
// it alike, as the engine's own text of the value.

#include "Preview/ValueInEveryView.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct TextCase {
    const char* name;
    const char* sql; // one value, in a query of one row and one column
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CellTextAgreement : public ::testing::TestWithParam<TextCase> {
protected:
    vorn::testing::ValueInEveryView views;
};

} // namespace

TEST_P(CellTextAgreement, TheGridThePreviewAndATextExportWriteTheValueAlike)
{
    const TextCase& c = GetParam();
    const std::string query = std::string("SELECT ") + c.sql + " AS v";
    EXPECT_EQ(views.gridText(query), c.text) << "the grid";
    EXPECT_EQ(views.previewText(query), c.text) << "the preview";
    EXPECT_EQ(views.exportedText(query), c.text) << "the export";
}

INSTANTIATE_TEST_SUITE_P(Values, CellTextAgreement,
    ::testing::Values(
        // Doubles and floats: the shortest text that reads back as the value.
        TextCase{"WholeDouble", "19::DOUBLE", "19.0"},
        TextCase{"CastToDouble", "CAST(14 AS DOUBLE)", "14.0"},
        TextCase{"FractionDouble", "14998.95::DOUBLE", "14998.95"},
        TextCase{"HugeDouble", "1e16::DOUBLE", "1e+16"},
        TextCase{"TinyDouble", "0.000012::DOUBLE", "1.2e-05"},
        TextCase{"WholeFloat", "3::FLOAT", "3.0"},
        TextCase{"FractionFloat", "0.1::FLOAT", "0.1"},
        // Unions: the member's value.
        TextCase{"UnionOfText", "union_value(s := 'hi')", "hi"},
        TextCase{"UnionOfNumber", "19::DOUBLE::UNION(n DOUBLE, s VARCHAR)", "19.0"},
        TextCase{"UnionInAList", "[union_value(s := 'a b')]", "[a b]"},
        // Texts inside nested values: quoted where they would read as
        // something else; the top level as it stands.
        TextCase{"TextsInAList", "['a, b', 'c', NULL, 'NULL', '', ' x', 'it''s', 'back\\slash']",
            "['a, b', c, NULL, 'NULL', '', ' x', 'it\\'s', back\\slash]"},
        TextCase{"TextsInAStruct", "{'x': 'a b', 'y': 'NULL', 'it''s': '(1)'}", "{'x': a b, 'y': 'NULL', 'it\\'s': '(1)'}"},
        TextCase{"TextsInAMap", "MAP {'k': 'v,w', 'null': NULL}", "{k='v,w', 'null'=NULL}"},
        // A struct whose first field has no name (a row value; fields a file
        // left unnamed or named twice, "" and "_1" to the engine) is
        // unnamed: its values in parentheses, as the engine writes it (the
        // grid wrote "{'': -511939576, '_1': NULL}" where the preview wrote
        // this).
        TextCase{"UnnamedStruct", "row(-511939576, NULL::INTEGER)", "(-511939576, NULL)"},
        TextCase{"UnnamedStructOfTexts", "row('a,b', 'NULL', '')", "('a,b', 'NULL', '')"},
        TextCase{"UnnamedStructInAList", "[row(1, 'x y', NULL)]", "[(1, x y, NULL)]"},
        TextCase{"UnnamedStructInAStruct", "{'a': row(1, 2)}", "{'a': (1, 2)}"},
        TextCase{"ListsInAList", "[['x, y'], []]", "[['x, y'], []]"},
        TextCase{"TimestampsInAList", "[TIMESTAMP '2024-01-01 01:02:03', NULL]", "['2024-01-01 01:02:03', NULL]"},
        TextCase{"DatesInAList", "[DATE '2024-01-01']", "[2024-01-01]"},
        TextCase{"TimesInAList", "[TIME '01:02:03.5']", "['01:02:03.5']"},
        TextCase{"TopLevelText", "'NULL, or not'", "NULL, or not"},
        // Negative time spans: one sign, in front of the time.
        TextCase{"NegativeTime", "'-16:21:17.173'::INTERVAL", "-16:21:17.173"},
        TextCase{"NegativeFraction", "'-00:00:00.25'::INTERVAL", "-00:00:00.25"},
        TextCase{"NegativeMicrosecond", "'-00:00:00.000001'::INTERVAL", "-00:00:00.000001"},
        TextCase{"MixedSigns", "INTERVAL '1 day -1 hour'", "1 day -01:00:00"},
        TextCase{"NegativeMonths", "'-13 months'::INTERVAL", "-1 year -1 month"},
        TextCase{"NegativeSpansInAList", "['-1 day -00:00:01'::INTERVAL]", "['-1 day -00:00:01']"},
        TextCase{"LongSpan", "to_hours(1000000)", "1000000:00:00"},
        // Fractions of times and intervals in their short form.
        TextCase{"TimeFraction", "TIME '16:16:02.592'", "16:16:02.592"},
        TextCase{"IntervalFraction", "INTERVAL '1 day 02:00:00.5'", "1 day 02:00:00.5"}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });
