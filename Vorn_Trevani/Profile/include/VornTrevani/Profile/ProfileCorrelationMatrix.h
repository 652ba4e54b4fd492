#pragma once
// The correlation case's result as a matrix, and the two ways the tab shows
// it: a heatmap (a chart specification for the chart view: −1 red, 0
// white, +1 blue, with its legend bar) and a table of the coefficients with
// three fraction digits.
//
// The result table is read by position: the first variable, the second,
// the coefficient as text; further columns are ignored. Rows with a NULL or
// a coefficient that does not read as a number are skipped; the heatmap's
// reading also skips not-a-number coefficients (the table shows them). The
// variables come in order of first appearance; a later row for a pair wins;
// every variable correlates 1 with itself.
//
// Values; the model is main-thread like every Qt model.

#include <VornCore/Preview/MaterializedFrame.h>

#include <ChartSpec/Chart/Chart.h>

#include <QAbstractTableModel>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct ProfileCorrelationMatrix {
    std::vector<std::string> variables;
    std::map<std::string, std::map<std::string, double>> grid;

    [[nodiscard]] static ProfileCorrelationMatrix read(const AnyMaterializedFrame& table, bool skipNotANumber);
    [[nodiscard]] std::optional<double> value(const std::string& row, const std::string& column) const;
    friend bool operator==(const ProfileCorrelationMatrix&, const ProfileCorrelationMatrix&) = default;
};

// The heatmap of a matrix with at least one variable: cells of the pairs
// (a missing pair is 0), band axes, the legend bar and its three labels.
[[nodiscard]] chart::Chart correlationHeatmapChart(const ProfileCorrelationMatrix& matrix);

// The coefficient with exactly three fraction digits, in the current locale.
[[nodiscard]] QString correlationValueText(double value);

// The matrix as a table: a row and a column per variable; the header of
// each is the variable's name. Qt::UserRole holds the coefficient (a
// double), Qt::DisplayRole its text (empty for a missing pair).
class ProfileCorrelationTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMatrix(ProfileCorrelationMatrix matrix);
    [[nodiscard]] const ProfileCorrelationMatrix& matrix() const noexcept { return m_matrix; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ProfileCorrelationMatrix m_matrix;
};

} // namespace vorn
