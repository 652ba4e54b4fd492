#pragma once
// The top of a chart tab's inspector: "Add Chart" while the chart is on no
// canvas, else the rows of its canvas links; exactly one of the two shows,
// and they follow the chart's changes (an undo takes the chart off again).
// "Add Chart" asks for the chart's name in a sheet over the window and
// places the chart; a row's "Show in Canvas" shows the window's canvas with
// the chart revealed, its "Remove from Canvas" takes the chart off.
//
// Main thread only. The chart outlives the header; the document may go
// first (the requests then do nothing).

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace vorn {

class ChartLinkSectionView;
class DataChart;
class Document;

class ExplorationCanvasHeader final : public QWidget {
    Q_OBJECT

public:
    ExplorationCanvasHeader(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* addChartButton() const noexcept { return m_addChart; }
    [[nodiscard]] ChartLinkSectionView* linkSection() const noexcept { return m_links; }

    // No tab selected, so the window shows the canvas, with the chart in view.
    void showOnCanvas();

private:
    void addChart();
    void showLinks();

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_chart;
    QPushButton* m_addChart = nullptr;
    ChartLinkSectionView* m_links = nullptr;
};

} // namespace vorn
