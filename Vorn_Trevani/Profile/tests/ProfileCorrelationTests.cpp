// Reading the correlation case's table, the heatmap's chart specification
// (its cells, colour scale and legend) and the table model.

#include "ProfileTestTables.h"

#include "VornTrevani/Profile/ProfileCorrelationMatrix.h"

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/CellMark.h>
#include <ChartSpec/Items/RectItem.h>
#include <ChartSpec/Items/TextItem.h>

#include <QAbstractItemModelTester>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;
using namespace vorn::chart;

namespace {

std::shared_ptr<const TextTable> pairs(std::vector<TextTable::Row> rows)
{
    return table({"column_a", "column_b", "correlation"}, std::move(rows));
}

template <class Item>
const Item& item(const Chart& chart, const std::string& id)
{
    for (const ChartItem& candidate : chart.items)
        if (const auto* found = candidate.as<Item>(); found && found->id() == id)
            return *found;
    throw std::runtime_error("no item " + id);
}

} // namespace

TEST(ProfileCorrelationMatrix, ReadsPairsInOrderWithOnesOnTheDiagonal)
{
    const auto result = pairs({{"a", "b", "0.5"}, {"b", "c", "-0.2"}, {"b", "b", "0.3"}, {"c", "b", "-0.25"},
        {"a", std::nullopt, "0.9"}, {"a", "d", " 0.1"}, {"a", "d", "high"}});
    const auto matrix = ProfileCorrelationMatrix::read(*result, true);
    EXPECT_EQ(matrix.variables, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(matrix.value("a", "b"), 0.5);
    EXPECT_EQ(matrix.value("b", "a"), 0.5);
    EXPECT_EQ(matrix.value("b", "c"), -0.25); // the later row wins
    EXPECT_EQ(matrix.value("b", "b"), 1.0);   // the diagonal stays 1
    EXPECT_FALSE(matrix.value("a", "c"));

    // Not-a-number: the table keeps it, the heatmap drops the row.
    const auto withNaN = pairs({{"a", "b", "0.5"}, {"a", "e", "nan"}});
    EXPECT_EQ(ProfileCorrelationMatrix::read(*withNaN, false).variables.size(), 3u);
    EXPECT_EQ(ProfileCorrelationMatrix::read(*withNaN, true).variables.size(), 2u);
    EXPECT_TRUE(ProfileCorrelationMatrix::read(*pairs({{"x", "y", "nan"}}), true).variables.empty());
    EXPECT_TRUE(ProfileCorrelationMatrix::read(*pairs({}), true).variables.empty());
}

TEST(ProfileCorrelationMatrix, TheHeatmapColoursMinusOneRedAndOneBlue)
{
    const auto matrix = ProfileCorrelationMatrix::read(*pairs({{"a", "b", "0.5"}, {"b", "c", "-0.2"}}), true);
    const Chart chart = correlationHeatmapChart(matrix);
    // Nine cells, from the last row variable up; a missing pair is 0.
    ASSERT_EQ(chart.data.rowCount(), 9u);
    std::vector<std::string> ids;
    for (const ChartItem& candidate : chart.items)
        ids.push_back(candidate.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"x-axis", "y-axis", "cells", "legend-bar", "legend-top", "legend-mid", "legend-bot"}));

    const CellMark& cells = item<CellMark>(chart, "cells");
    const auto* field = std::get_if<ColorBinding::Field>(&cells.fill.binding);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->name, "correlation");
    EXPECT_EQ(field->scale.kind, ColorScaleKind::diverging);
    ASSERT_EQ(field->scale.range.size(), 3u);
    // Red at −1, white at 0, blue at +1, in the domain's order.
    EXPECT_GT(field->scale.range[0].red, field->scale.range[0].blue);
    EXPECT_GT(field->scale.range[2].blue, field->scale.range[2].red);
    ASSERT_TRUE(field->scale.domain);
    EXPECT_EQ(*field->scale.domain,
        (std::vector<LiteralValue>{LiteralValue::number(-1), LiteralValue::number(0), LiteralValue::number(1)}));
    EXPECT_EQ(cells.cornerRadius, CornerRadii::uniform(2));

    // The legend: blue at the bar's top, beside "1".
    const RectItem& bar = item<RectItem>(chart, "legend-bar");
    const auto* gradient = std::get_if<FillStyle::Gradient>(&bar.style.fill().value);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->gradient.stops().front().offset(), 0);
    EXPECT_EQ(gradient->gradient.stops().front().color(), field->scale.range[2]);
    EXPECT_EQ(item<TextItem>(chart, "legend-top").text, "1");
    EXPECT_EQ(item<TextItem>(chart, "legend-bot").text, "-1");
    EXPECT_NO_THROW((void)chart.jsonString());
}

TEST(ProfileCorrelationMatrix, MoreThanTwentyVariablesDrawSmallerTicksAndSquareCells)
{
    for (const int n : {20, 21}) {
        std::vector<TextTable::Row> rows;
        for (int i = 1; i < n; ++i)
            rows.push_back({"v0", "v" + std::to_string(i), "0.1"});
        const Chart chart = correlationHeatmapChart(ProfileCorrelationMatrix::read(*pairs(rows), true));
        EXPECT_EQ(item<AxisItem>(chart, "x-axis").style.tickFontSize, n <= 20 ? 11 : 9) << n;
        EXPECT_EQ(item<CellMark>(chart, "cells").cornerRadius, CornerRadii::uniform(n <= 20 ? 2 : 0)) << n;
        EXPECT_EQ(chart.data.rowCount(), size_t(n * n));
    }
}

TEST(ProfileCorrelationMatrix, TheTableShowsThreeFractionDigits)
{
    QLocale::setDefault(QLocale::c());
    ProfileCorrelationTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMatrix(ProfileCorrelationMatrix::read(*pairs({{"a", "b", "0.5"}, {"b", "c", "-0.2"}}), false));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("c"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("0.500"));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("-0.200"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("1.000"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QString()); // no pair
    QLocale::setDefault(QLocale::system());
}
