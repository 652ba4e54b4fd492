/*
 * Turns a table of variable pairs and coefficients into a symmetric matrix and presents it as a
 * heatmap chart and as a Qt table model. The read function fills the variables list and the grid,
 * and both presentations take their order from that list and their numbers from value. They differ
 * on a pair without a coefficient: the chart draws it as 0, the table leaves it blank.
 */
#include "VornTrevani/Profile/ProfileCorrelationMatrix.h"

#include "ProfileAxisStyle.h"

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/CellMark.h>
#include <ChartSpec/Items/RectItem.h>
#include <ChartSpec/Items/TextItem.h>

#include <QLocale>

#include <charconv>
#include <cmath>

namespace vorn {

using namespace chart;

namespace {

// The whole text as a number: no blanks around it, "nan" and "inf" read.
std::optional<double> readNumber(const std::string& text)
{
    std::string_view digits = text;
    // std::from_chars does not accept a leading plus, so it is stripped here. A second sign must
    // be refused by hand: "+-5" would otherwise be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            return std::nullopt;
    }
    if (digits.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters make the text invalid, so "0.5 " and "0.5x" give no value. A number out
    // of double's range, such as "1e999", is reported through error and gives none either.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Shared by the cells' colour scale and the legend bar, so a changed colour shows in both.
const Color red = Color::srgb(0.9, 0.25, 0.2, 1);
const Color white = Color::srgb(1, 1, 1, 1);
const Color blue = Color::srgb(0.2, 0.45, 0.9, 1);

AxisItem heatmapAxis(std::string id, AxisEdge edge, double tickFontSize, TickRotation rotation)
{
    AxisItem axis(std::move(id), edge, ScaleType::band);
    axis.zIndex = 50;
    axis.bandPadding = 0.05;
    axis.style = profileAxisStyle(tickFontSize, rotation, TickTruncation::tail, 70);
    return axis;
}

TextItem legendText(std::string id, std::string text, Anchor anchor, double offsetX, double offsetY)
{
    TextItem item(std::move(id), ItemPosition::relative(anchor, offsetX, offsetY), std::move(text),
        Font{std::string(Font::defaultFamily), 11, FontWeight::w500, false});
    item.zIndex = 61;
    item.color = Color::fromHexString("#333333").value_or(Color::srgb(0, 0, 0, 1));
    return item;
}

} // namespace

// Reads the first three columns as name, name and coefficient. Fewer columns give an empty matrix,
// and a row with a missing or unreadable part is skipped.
ProfileCorrelationMatrix ProfileCorrelationMatrix::read(const AnyMaterializedFrame& table, bool skipNotANumber)
{
    ProfileCorrelationMatrix matrix;
    if (table.nColumns() < 3)
        return matrix;
    // Adds a name on first sight, which sets the order of rows and columns, and gives it an empty
    // grid row.
    const auto list = [&](const std::string& name) {
        if (!matrix.grid.contains(name)) {
            matrix.variables.push_back(name);
            matrix.grid[name];
        }
    };
    for (int64_t row = 0; row < table.nRows(); ++row) {
        const auto first = table.getStringAt(0, row).second;
        const auto second = table.getStringAt(1, row).second;
        const auto coefficient = table.getStringAt(2, row).second;
        if (!first || !second || !coefficient)
            continue;
        const auto value = readNumber(*coefficient);
        // Tested before the names are listed. With skipNotANumber set, rows (A, B, 0.5) and (A, C,
        // nan) give only A and B; without it C is listed too and the NaN is stored.
        if (!value || (skipNotANumber && std::isnan(*value)))
            continue;
        list(*first);
        list(*second);
        // Written both ways, so the input needs each pair just once. If a pair comes again, in
        // either order, the last row wins.
        matrix.grid[*first][*second] = *value;
        matrix.grid[*second][*first] = *value;
    }
    // Done last, so that the diagonal is 1 even if the table holds another value for a variable
    // paired with itself.
    for (const std::string& name : matrix.variables)
        matrix.grid[name][name] = 1.0;
    return matrix;
}

// Uses find and not the index operator, which would insert missing names and is not available on a
// const map.
std::optional<double> ProfileCorrelationMatrix::value(const std::string& row, const std::string& column) const
{
    const auto inner = grid.find(row);
    if (inner == grid.end())
        return std::nullopt;
    const auto found = inner->second.find(column);
    return found != inner->second.end() ? std::optional<double>(found->second) : std::nullopt;
}

Chart correlationHeatmapChart(const ProfileCorrelationMatrix& matrix)
{
    const size_t n = matrix.variables.size();
    // Three parallel columns with n × n entries, one per cell. For three variables the first entry
    // pairs variable 0 in column_a with variable 2 in column_b.
    std::vector<std::optional<std::string>> columnA;
    std::vector<std::optional<std::string>> columnB;
    std::vector<std::optional<double>> correlation;
    // Rows from the last variable up, so the first sits at the top.
    for (size_t r = n; r-- > 0;)
        for (size_t c = 0; c < n; ++c) {
            columnA.emplace_back(matrix.variables[c]);
            columnB.emplace_back(matrix.variables[r]);
            // A pair without a coefficient becomes 0 and is thus white, like a true zero. A stored
            // NaN passes through unchanged.
            correlation.emplace_back(matrix.value(matrix.variables[r], matrix.variables[c]).value_or(0.0));
        }
    // Up to 20 variables, that is 400 cells, get larger labels and rounded corners; from 21 on the
    // labels shrink to 9 and the corners are square.
    const bool small = n <= 20;
    const double tickFontSize = small ? 11 : 9;
    const double radius = small ? 2 : 0;

    Chart chart;
    chart.coordinateSystem = CoordinateSystem::cartesian;
    chart.margin = EdgeInsets{16, 80, 72, 80};
    chart.data = DataTable({DataColumn::categorical("column_a", std::move(columnA)),
        DataColumn::categorical("column_b", std::move(columnB)),
        DataColumn::numeric("correlation", std::move(correlation))});
    chart.items.emplace_back(heatmapAxis("x-axis", AxisEdge::bottom, tickFontSize, TickRotation::fixed(-45)));
    chart.items.emplace_back(heatmapAxis("y-axis", AxisEdge::left, tickFontSize, TickRotation::automatic()));

    CellMark cells("cells", ChannelBinding::field("column_a"), ChannelBinding::field("column_b"));
    cells.zIndex = 10;
    // −1 red, 0 white, +1 blue.
    cells.fill = ColorBinding::field("correlation",
        ColorScaleSpec(ColorScaleKind::diverging, {red, white, blue},
            std::vector<LiteralValue>{LiteralValue::number(-1), LiteralValue::number(0), LiteralValue::number(1)}));
    cells.cornerRadius = CornerRadii::uniform(radius);
    chart.items.emplace_back(std::move(cells));

    // The bar's top (offset 0) is +1: blue, as the label "1" beside it.
    RectItem bar("legend-bar", ItemPosition::relative(Anchor::topRight, 20, 0),
        MarkStyle(FillStyle::gradient(GradientSpec(GradientType::linear,
                      {GradientStop(0, blue), GradientStop(0.5, white), GradientStop(1, red)}, 90,
                      GradientCoordinateSpace::objectBoundingBox)),
            std::nullopt, CornerRadii::uniform(3), std::nullopt, 1));
    bar.zIndex = 60;
    bar.size = ItemSize::fillHeight(16);
    chart.items.emplace_back(std::move(bar));
    // The horizontal offset of 42 clears the bar, which starts at 20 and is 16 wide, by 6.
    chart.items.emplace_back(legendText("legend-top", "1", Anchor::topRight, 42, 2));
    chart.items.emplace_back(legendText("legend-mid", "0", Anchor::right, 42, 0));
    chart.items.emplace_back(legendText("legend-bot", "-1", Anchor::bottomRight, 42, -6));
    return chart;
}

// Follows the default locale: 0.12345 reads "0.123", or "0,123" where the comma is the decimal
// sign.
QString correlationValueText(double value)
{
    return QLocale().toString(value, 'f', 3);
}

void ProfileCorrelationTableModel::setMatrix(ProfileCorrelationMatrix matrix)
{
    // An equal matrix causes no reset, as a reset makes attached views drop their selection and
    // current cell.
    if (matrix == m_matrix)
        return;
    beginResetModel();
    m_matrix = std::move(matrix);
    endResetModel();
}

int ProfileCorrelationTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, as Qt expects of a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_matrix.variables.size());
}

int ProfileCorrelationTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_matrix.variables.size());
}

QVariant ProfileCorrelationTableModel::data(const QModelIndex& index, int role) const
{
    // Must come before the vector accesses, which do no bounds check of their own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::string& row = m_matrix.variables[static_cast<size_t>(index.row())];
    const std::string& column = m_matrix.variables[static_cast<size_t>(index.column())];
    const std::optional<double> value = m_matrix.value(row, column);
    switch (role) {
    case Qt::DisplayRole: return value ? correlationValueText(*value) : QString();
    // The unrounded number, for callers that need more than the three decimals on display.
    case Qt::UserRole: return value ? QVariant(*value) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return {};
    }
}

QVariant ProfileCorrelationTableModel::headerData(int section, Qt::Orientation, int role) const
{
    // Rows and columns carry the same names, so the orientation is ignored. The negative test
    // comes before the cast, which would turn -1 into a huge index.
    if (role != Qt::DisplayRole || section < 0 || static_cast<size_t>(section) >= m_matrix.variables.size())
        return {};
    return QString::fromStdString(m_matrix.variables[static_cast<size_t>(section)]);
}

} // namespace vorn
