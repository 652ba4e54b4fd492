#pragma once
// One percentile line the user added to a histogram: its percentile
// (constant), whether the chart draws it, and its value once known.
// Identified by its id. Main thread only; shared by the model and the views
// that list it.

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vorn {

class PercentilOption : public QObject {
    Q_OBJECT

public:
    PercentilOption(double index, bool showInChart, std::optional<double> value, QObject* parent = nullptr);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] double index() const noexcept { return m_index; }
    [[nodiscard]] bool showInChart() const noexcept { return m_showInChart; }
    void setShowInChart(bool showInChart);
    [[nodiscard]] std::optional<double> value() const noexcept { return m_value; }
    void setValue(std::optional<double> value);
    // "P50", "P05", "P12.50".
    [[nodiscard]] QString label() const;

signals:
    void showInChartChanged();
    void valueChanged();

private:
    Uuid m_id;
    double m_index;
    bool m_showInChart;
    std::optional<double> m_value;
};

using PercentilOptionPtr = std::shared_ptr<PercentilOption>;

} // namespace vorn
