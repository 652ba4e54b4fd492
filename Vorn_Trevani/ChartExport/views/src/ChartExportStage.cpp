#include "VornTrevani/ChartExportViews/ChartExportStage.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QDateTime>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The redraws a capture causes (the page laid out for the picture, then
// back) are no new chart: renders this soon after a capture are not reported.
constexpr int captureSettleMs = 800;

QColor faint(const QPalette& palette, float alpha)
{
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(alpha);
    return colour;
}

// How wide the page is photographed for a picture `wanted` pixels wide of
// a paper `paper` points wide. The page only settles for its picture at a
// zoom that divides its width exactly (at 480 ÷ 842 its width comes out a
// point short and the picture never arrives), and a zoom of exactly 1 would
// take the view before it has laid out: so the page is drawn at a whole
// multiple of the paper (at least twice) or at a half, quarter or eighth
// that divides it, and the caller scales the picture to its size.
double snapshotWidth(int paper, int wanted)
{
    if (wanted < paper)
        for (int divisor : {8, 4, 2})
            if (paper % divisor == 0 && paper / divisor >= wanted)
                return paper / divisor;
    const int multiple = std::max(2, (wanted + paper - 1) / paper);
    if (qint64(paper) * multiple <= 16384)
        return double(paper) * multiple;
    // Past what a page can draw at once: the wanted width as it is.
    return wanted == paper ? wanted + 0.01 : wanted;
}

} // namespace

// The scroll area's content: the paper with its margin, over the
// checkerboard that shows where the image stays transparent.
class ChartExportStage::Canvas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.fillRect(dirty, palette().color(QPalette::Window).darker(106));
        // 8-point cells aligned to the canvas, so a partial redraw keeps them in step.
        constexpr int cell = 8;
        const QColor dark = faint(palette(), 0.06f);
        const int firstColumn = int(std::floor(dirty.left() / double(cell)));
        const int lastColumn = int(std::ceil((dirty.right() + 1) / double(cell)));
        const int firstRow = int(std::floor(dirty.top() / double(cell)));
        const int lastRow = int(std::ceil((dirty.bottom() + 1) / double(cell)));
        for (int row = firstRow; row < lastRow; ++row)
            for (int column = firstColumn; column < lastColumn; ++column)
                if ((row + column) % 2 == 0)
                    painter.fillRect(QRect(column * cell, row * cell, cell, cell), dark);
    }
};

class ChartExportStage::Paper final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(QPen(faint(palette(), 0.2f), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// A ruler along one edge of the visible canvas, in the display unit, zero
// at the paper's top-left corner.
class ChartExportStage::Ruler final : public QWidget {
public:
    static constexpr int thickness = 20;

    Ruler(Qt::Orientation orientation, ChartExportStage* stage)
        : QWidget(stage)
        , m_orientation(orientation)
        , m_stage(stage)
    {
        setObjectName(orientation == Qt::Horizontal ? QStringLiteral("ChartExportHorizontalRuler")
                                                    : QStringLiteral("ChartExportVerticalRuler"));
        setAccessibleName(orientation == Qt::Horizontal ? tr("Horizontal ruler") : tr("Vertical ruler"));
        if (orientation == Qt::Horizontal)
            setFixedHeight(thickness);
        else
            setFixedWidth(thickness);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const bool horizontal = m_orientation == Qt::Horizontal;
        painter.setPen(faint(palette(), 0.25f));
        if (horizontal)
            painter.drawLine(0, height() - 1, width(), height() - 1);
        else
            painter.drawLine(width() - 1, 0, width() - 1, height());

        const double magnification = m_stage->magnification();
        const ChartExportUnit unit = m_stage->displayUnit();
        const double unitPixels = pointsPerUnit(unit) * magnification;
        // Zero at the paper's corner wherever the scroll area puts it (a
        // canvas smaller than the view is centred in it).
        const QPoint corner = m_stage->m_paper->mapTo(m_stage, QPoint(0, 0)) - pos();
        const double origin = horizontal ? corner.x() : corner.y();
        const double length = horizontal ? width() : height();

        // Labelled ticks at least 50 pixels apart, in steps of 1, 2 or 5.
        double step = unit == ChartExportUnit::points ? 1 : 0.25;
        while (step * unitPixels < 50) {
            const double leading = std::pow(10, std::floor(std::log10(step)));
            const double digit = step / leading;
            step = digit < 1.5 ? 2 * leading : digit < 3 ? 5 * leading : 10 * leading;
        }
        const double minor = step / 5;
        QFont small = font();
        small.setPointSizeF(8);
        painter.setFont(small);
        const int firstMinor = int(std::floor(-origin / (minor * unitPixels)));
        const int lastMinor = int(std::ceil((length - origin) / (minor * unitPixels)));
        for (int index = firstMinor; index <= lastMinor; ++index) {
            const double at = origin + index * minor * unitPixels;
            const bool major = index % 5 == 0;
            const int tick = major ? thickness - 2 : 4;
            if (horizontal)
                painter.drawLine(QPointF(at, height() - 1 - tick), QPointF(at, height() - 1));
            else
                painter.drawLine(QPointF(width() - 1 - tick, at), QPointF(width() - 1, at));
            if (!major)
                continue;
            const double value = index * minor;
            const QString label = QString::number(value, 'g', 6);
            painter.save();
            painter.setPen(faint(palette(), 0.7f));
            if (horizontal) {
                painter.drawText(QPointF(at + 3, 10), label);
            } else {
                painter.translate(10, at + 3);
                painter.rotate(90);
                painter.drawText(QPointF(0, 0), label);
            }
            painter.restore();
        }
    }

private:
    Qt::Orientation m_orientation;
    ChartExportStage* m_stage;
};

ChartExportStage::ChartExportStage(Document& document, std::shared_ptr<DataChart> chart, ChartExportUnit displayUnit,
    QSizeF canvasSize, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_chart(std::move(chart))
    , m_displayUnit(displayUnit)
    , m_canvasSize(canvasSize)
{
    setObjectName(QStringLiteral("ChartExportStage"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ChartExportStageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_canvas = new Canvas;
    m_scroll->setWidget(m_canvas);
    m_paper = new Paper(m_canvas);
    m_paper->setObjectName(QStringLiteral("ChartExportPaper"));
    m_horizontalRuler = new Ruler(Qt::Horizontal, this);
    m_verticalRuler = new Ruler(Qt::Vertical, this);
    auto* corner = new QWidget(this);
    corner->setFixedSize(Ruler::thickness, Ruler::thickness);
    corner->setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(m_horizontalRuler, 0, 1);
    grid->addWidget(m_verticalRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_horizontalRuler, qOverload<>(&QWidget::update));
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_verticalRuler, qOverload<>(&QWidget::update));

    m_chartView = new charts::ChartView(m_paper);
    m_chartView->setObjectName(QStringLiteral("ChartExportChartView"));
    m_notice = new ExplorationDataNoticeOverlay(ExplorationDataNoticeOverlay::Style::compact, m_paper);
    m_notice->setObjectName(QStringLiteral("ChartExportNotice"));
    connect(m_notice, &ExplorationDataNoticeOverlay::loadAllPointsRequested, this, [this] {
        m_notice->showNotice(std::nullopt);
        if (m_controller)
            m_controller->loading().loadAllPoints();
    });
    connect(&m_chartView->core(), &charts::ChartViewCore::renderCompleted, this, [this] {
        if (m_capturing)
            return;
        placeChartView();
        const QVariant ended = property("vornCaptureEnded");
        if (ended.isValid() && QDateTime::currentMSecsSinceEpoch() - ended.toLongLong() < captureSettleMs)
            return;
        emit chartRendered();
    });

    // The zoom keys work wherever the keyboard is in the sheet (a field of
    // the options takes no Ctrl with =, - or 0), not only on the stage.
    const auto shortcut = [this](const QKeySequence& keys, ZoomCommand command) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, command] { zoom(command); });
    };
    shortcut(QKeySequence::ZoomIn, ZoomCommand::zoomIn);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), ZoomCommand::zoomIn);
    shortcut(QKeySequence::ZoomOut, ZoomCommand::zoomOut);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), ZoomCommand::zoomToFit);
    // One stop for the stage: its scroll area takes the keyboard (the
    // arrows and pages scroll the paper, the zoom keys are the stage's),
    // and a ring over the view shows it has it.
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_scroll);
    // The page covers the scroll area: its focus shows over the viewport.
    auto* ring = new FocusRingOverlay(m_scroll, [scroll = m_scroll] { return scroll->viewport()->geometry(); });
    ring->setObjectName(QStringLiteral("ChartExportStageFocusRing"));
    layoutCanvas();
}

ChartExportStage::~ChartExportStage()
{
    // Captures still waiting are dropped: their owners are going with the
    // stage (the sheet is being destroyed around it).
    m_captures.clear();
    delete m_controller;
}

QWidget* ChartExportStage::paper() const { return m_paper; }
QWidget* ChartExportStage::horizontalRuler() const { return m_horizontalRuler; }
QWidget* ChartExportStage::verticalRuler() const { return m_verticalRuler; }

void ChartExportStage::setCanvasSize(QSizeF size)
{
    if (size == m_canvasSize)
        return;
    m_canvasSize = size;
    layoutCanvas();
}

void ChartExportStage::setDisplayUnit(ChartExportUnit unit)
{
    m_displayUnit = unit;
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void ChartExportStage::setMagnification(double magnification)
{
    magnification = std::clamp(magnification, minimumMagnification, maximumMagnification);
    if (magnification == m_magnification)
        return;
    // Keep the point at the centre of the view where it is.
    const QSize viewport = m_scroll->viewport()->size();
    const double centreX = (m_scroll->horizontalScrollBar()->value() + viewport.width() / 2.0) / m_magnification;
    const double centreY = (m_scroll->verticalScrollBar()->value() + viewport.height() / 2.0) / m_magnification;
    m_magnification = magnification;
    layoutCanvas();
    m_scroll->horizontalScrollBar()->setValue(int(std::lround(centreX * m_magnification - viewport.width() / 2.0)));
    m_scroll->verticalScrollBar()->setValue(int(std::lround(centreY * m_magnification - viewport.height() / 2.0)));
}

void ChartExportStage::zoom(ZoomCommand command)
{
    switch (command) {
    case ZoomCommand::zoomIn: setMagnification(m_magnification * 1.25); break;
    case ZoomCommand::zoomOut: setMagnification(m_magnification * 0.8); break;
    case ZoomCommand::zoomToFit: {
        const QSize viewport = m_scroll->maximumViewportSize();
        const double fitted = std::min(viewport.width() / (m_canvasSize.width() + 2 * fitBorder),
            viewport.height() / (m_canvasSize.height() + 2 * fitBorder));
        setMagnification(fitted);
        // The paper in the middle of the view.
        const QRect paper = m_paper->geometry();
        m_scroll->ensureVisible(paper.center().x(), paper.center().y(), viewport.width() / 2, viewport.height() / 2);
        break;
    }
    }
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void ChartExportStage::layoutCanvas()
{
    const QSize paper = (m_canvasSize * m_magnification).toSize();
    const int margin = int(std::lround(canvasMargin * m_magnification));
    m_canvas->resize(paper + QSize(2 * margin, 2 * margin));
    m_paper->setGeometry(QRect(QPoint(margin, margin), paper));
    m_notice->setGeometry(QRect(QPoint(0, 0), paper));
    placeChartView();
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void ChartExportStage::placeChartView()
{
    if (m_capturing)
        return;
    m_chartView->setGeometry(QRect(QPoint(0, 0), m_paper->size()));
    m_notice->raise();
    // The page lays the chart out at the paper's size in points and draws
    // it at the magnification.
    if (charts::ChartWebPage* page = m_chartView->page(); page && page->zoomFactor() != m_magnification)
        page->setZoomFactor(m_magnification);
}

void ChartExportStage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_hasRendered)
        return;
    m_hasRendered = true;
    QTimer::singleShot(0, this, [this] { zoom(ZoomCommand::zoomToFit); });
    if (!m_document || !m_chart || !m_chart->chartSpecJSON())
        return;
    if (!charts::chartWebEngineCanRun())
        return;
    m_controller = new ExplorationContentController(*m_document, m_chart, m_chartView->core());
    connect(&m_controller->loading(), &ExplorationChartLoading::noticeChanged, this, &ChartExportStage::showNotice);
    showNotice();
    m_controller->loading().reloadLiveChart();
}

void ChartExportStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void ChartExportStage::showNotice()
{
    if (!m_controller)
        return;
    std::optional<ExplorationDataNotice> notice = m_controller->loading().notice();
    // A specification that does not read draws nothing; say so and keep the text.
    if (!notice && m_chart->chartSpecJSON() && !m_controller->chartCommit().liveChart())
        notice = ExplorationDataNotice::unreadableChart();
    m_notice->showNotice(notice);
    m_notice->raise();
}

void ChartExportStage::setTransparentBackground(bool transparent)
{
    m_chartView->core().setBackgroundHidden(transparent);
}

QColor ChartExportStage::paperBackgroundColor() const
{
    return m_paper->palette().color(QPalette::Base);
}

void ChartExportStage::capture(int pixelWidth, std::function<void(QImage)> done)
{
    m_captures.emplace_back(pixelWidth, std::move(done));
    if (m_captures.size() == 1)
        QTimer::singleShot(0, this, &ChartExportStage::startCapture);
}

void ChartExportStage::startCapture()
{
    if (m_captures.empty() || m_capturing)
        return;
    const int pixelWidth = m_captures.front().first;
    const QSize paper = m_canvasSize.toSize().expandedTo(QSize(1, 1));
    if (!m_chartView->page() || pixelWidth <= 0) {
        auto done = std::move(m_captures.front().second);
        m_captures.erase(m_captures.begin());
        if (done)
            done(QImage());
        QTimer::singleShot(0, this, &ChartExportStage::startCapture);
        return;
    }
    // The picture is of the chart at the paper's size: the view is laid out
    // so for it, whatever the magnification shows.
    m_capturing = true;
    // The picture of the web view is taken with its background: a clear one
    // keeps what the chart leaves undrawn transparent.
    if (QWebEngineView* web = m_chartView->webView()) {
        QPalette clear = web->palette();
        clear.setBrush(QPalette::Window, Qt::transparent);
        web->setPalette(clear);
    }
    m_chartView->page()->setZoomFactor(1.0);
    m_chartView->setGeometry(QRect(QPoint(0, 0), paper));
    const double width = snapshotWidth(paper.width(), pixelWidth);
    const QPointer<ChartExportStage> self(this);
    m_chartView->takeSnapshot(width, [self](QImage picture) {
        if (!self)
            return;
        self->m_capturing = false;
        self->setProperty("vornCaptureEnded", QDateTime::currentMSecsSinceEpoch());
        self->placeChartView();
        if (self->m_captures.empty())
            return;
        auto done = std::move(self->m_captures.front().second);
        self->m_captures.erase(self->m_captures.begin());
        if (done)
            done(std::move(picture));
        QTimer::singleShot(0, self, &ChartExportStage::startCapture);
    });
}

} // namespace vorn
