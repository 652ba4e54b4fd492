/*
 * Offers one chart's way onto the document's canvas: a button while the chart has no links, the
 * link rows once it has some. Adding and removing change the document, and the chart's
 * chartChanged signal brings showLinks back to pick the button or the rows again. The document is
 * tested before each use, while the chart is taken to exist throughout.
 */
#include "VornTrevani/ExplorationViews/ExplorationCanvasHeader.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Exploration/ChartCanvasPlacement.h"
#include "VornTrevani/ExplorationViews/AddChartToCanvasSheet.h"
#include "VornTrevani/ExplorationViews/ChartLinkSectionView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

// The chart must not be null: it is dereferenced before the constructor returns.
ExplorationCanvasHeader::ExplorationCanvasHeader(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_chart(std::move(chart))
{
    setObjectName(QStringLiteral("ExplorationCanvasHeader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_addChart = new QPushButton(tr("Add Chart"), this);
    m_addChart->setObjectName(QStringLiteral("ExplorationAddChartButton"));
    m_addChart->setDefault(true);
    layout->addWidget(m_addChart);
    m_links = new ChartLinkSectionView(this);
    layout->addWidget(m_links);

    connect(m_addChart, &QPushButton::clicked, this, &ExplorationCanvasHeader::addChart);
    connect(m_links, &ChartLinkSectionView::showRequested, this, &ExplorationCanvasHeader::showOnCanvas);
    connect(m_links, &ChartLinkSectionView::removeRequested, this, [this] {
        if (m_document)
            removeChartFromCanvas(*m_document, *m_chart);
    });
    connect(m_chart.get(), &DataChart::chartChanged, this, &ExplorationCanvasHeader::showLinks);
    showLinks();
}

void ExplorationCanvasHeader::addChart()
{
    if (!m_document)
        return;
    // A chart already linked to the canvas is revealed, not placed a second time.
    if (m_chart->canvasLink()) {
        showOnCanvas();
        return;
    }
    // The naming sheet over the window; the chart is placed when "Add" is
    // chosen with a name.
    auto* sheet = new AddChartToCanvasSheet(QString::fromStdString(m_chart->name()), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The name comes later, from the sheet, so the document is tested again here. The canvas is
    // shown only if the chart was really added.
    connect(sheet, &AddChartToCanvasSheet::nameChosen, this, [this](const QString& name) {
        if (!m_document || !addChartToCanvas(*m_document, *m_chart, name))
            return;
        showOnCanvas();
    });
    sheet->open();
}

void ExplorationCanvasHeader::showLinks()
{
    // The rows while the chart has any link, else the button.
    std::vector<std::string> links = m_chart->linkTypes();
    // Both visibilities are read from the list before it is moved into the rows.
    m_addChart->setVisible(links.empty());
    m_links->setVisible(!links.empty());
    m_links->setLinks(std::move(links));
}

void ExplorationCanvasHeader::showOnCanvas()
{
    if (!m_document)
        return;
    Document& document = *m_document;
    if (DocumentTabBarManager* tabs = tabBarManager(document))
        tabs->setSelectedTab(nullptr);
    if (DocumentCanvas* canvas = document.canvas())
        canvas->revealElement(m_chart->id());
    // A canvas the window makes only now reveals the chart once it stands.
    QTimer::singleShot(0, &document, [guard = QPointer<Document>(&document), id = m_chart->id()] {
        // The lambda holds a guarded document and its own copy of the id, so it needs nothing from
        // the header, which may be gone by then.
        if (DocumentCanvas* canvas = guard ? guard->canvas() : nullptr)
            canvas->revealElement(id);
    });
}

} // namespace vorn
