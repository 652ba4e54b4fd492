/*
 * Shows a text column's most frequent values as a bar chart and as an accessible description. The
 * rows live in m_rows, whether or not a chart exists; update reloads when they changed. The chart
 * view exists between setAttached(true) and setAttached(false) and uses this object as its data
 * source, asking back through chartViewData and chartViewItems.
 */
#include "VornTrevani/ProfileViews/StringBarDistributionChartView.h"

#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"

#include <VornCharts/Views/ChartView.h>

#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

namespace vorn {

StringBarDistributionChartView::StringBarDistributionChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileStringBarChart"));
    setAccessibleName(tr("Most frequent values"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

StringBarDistributionChartView::~StringBarDistributionChartView()
{
    // The chart view would otherwise outlive m_rows, since child widgets are deleted in the base
    // destructor, after the members.
    setAttached(false);
}

void StringBarDistributionChartView::update(const std::string& columnName, const ValueCountsColumn& valueCounts)
{
    if (m_rows.update(columnName, valueCounts.id(), [&valueCounts] { return StringDistributionChartData(valueCounts); }))
        reload();
}

void StringBarDistributionChartView::update(const std::string& columnName, const std::vector<FrequencyEntry>& frequencies)
{
    if (m_rows.update(columnName, frequencies))
        reload();
}

void StringBarDistributionChartView::setAttached(bool attached)
{
    // A repeated call must not put a second chart into the layout.
    if (attached == m_attached)
        return;
    m_attached = attached;
    if (!attached) {
        // The page goes back to the pool with the view.
        if (m_chartView)
            delete std::exchange(m_chartView, nullptr);
        return;
    }
    m_chartView = DistributionColumnChart::makeChartView(this);
    if (!m_chartView)
        return;
    m_chartView->setObjectName(QStringLiteral("ProfileStringBarChartView"));
    m_chartView->setAccessibleName(accessibleName());
    // No menu over the bars.
    m_chartView->setOnRightClick([](QPointF) {});
    layout()->addWidget(m_chartView);
    charts::ChartViewCore& core = m_chartView->core();
    core.setDataSource(this);
    core.setMargin(stringBarChartMargin());
    // Rows may have arrived while no chart was attached.
    core.reloadData();
}

void StringBarDistributionChartView::reload()
{
    // Counted, and the description renewed, even while detached; the chart then catches up when it
    // is attached.
    ++m_reloads;
    // What the bars say, for assistive technology: "apple: 40, banana: 31".
    QStringList values;
    for (const StringDistributionChartDataPoint& row : m_rows.rows())
        values << tr("%1: %2").arg(QString::fromStdString(row.value), QLocale().toString(qlonglong(row.count)));
    setAccessibleDescription(values.join(QStringLiteral(", ")));
    if (m_chartView)
        m_chartView->core().reloadData();
}

chart::DataTable StringBarDistributionChartView::chartViewData()
{
    return stringBarChartData(m_rows.rows());
}

std::vector<chart::ChartItem> StringBarDistributionChartView::chartViewItems(const chart::DataTable&)
{
    return stringBarChartItems();
}

} // namespace vorn
