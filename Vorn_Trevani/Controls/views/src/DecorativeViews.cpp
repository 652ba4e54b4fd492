#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace vorn {

ScanningIconView::ScanningIconView(QString symbol, QColor iconColor, QColor scanLineColor, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_iconColor(std::move(iconColor))
    , m_scanLineColor(std::move(scanLineColor))
{
    m_sweep.setDuration(sweepMs);
    m_sweep.setEasingCurve(QEasingCurve::InOutQuad);
    m_sweep.setLoopCount(-1);
    connect(&m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Up and down: one loop runs there and back.
    connect(&m_sweep, &QVariantAnimation::currentLoopChanged, this, [this](int loop) {
        m_sweep.setDirection(loop % 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    });
}

void ScanningIconView::setIconColor(const QColor& color)
{
    m_iconColor = color;
    update();
}

void ScanningIconView::setScanLineColor(const QColor& color)
{
    m_scanLineColor = color;
    update();
}

void ScanningIconView::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

bool ScanningIconView::isSweeping() const
{
    return m_sweep.state() == QAbstractAnimation::Running;
}

void ScanningIconView::resizeEvent(QResizeEvent*)
{
    // The sweep starts at the first layout and is not restarted by later ones.
    m_sweep.setStartValue(-lineThickness);
    m_sweep.setEndValue(height() + lineThickness);
    if (!isSweeping() && height() > 0)
        m_sweep.start();
}

void ScanningIconView::paintEvent(QPaintEvent*)
{
    const QPixmap mask = symbolPixmap(m_symbol, size(), m_iconColor, devicePixelRatioF());
    if (mask.isNull())
        return;
    QPixmap layer(size() * devicePixelRatioF());
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.drawPixmap(0, 0, mask);
        // The line shows only where the symbol is opaque.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const double y = m_sweep.currentValue().isValid() ? m_sweep.currentValue().toDouble() : -lineThickness;
        painter.fillRect(QRectF(0, y, width(), lineThickness), m_scanLineColor);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, layer);
}

SpinnerView::SpinnerView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 0); // busy
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(120);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

VerticalDivider::VerticalDivider(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Plain);
    setForegroundRole(QPalette::Mid);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

HorizontalDivider::HorizontalDivider(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
    setForegroundRole(QPalette::Mid);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RoundedTextGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

DashedBorder::DashedBorder(QColor color, bool animated, double lineWidth, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_lineWidth(lineWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (animated) {
        m_timer.setInterval(tickMs);
        connect(&m_timer, &QTimer::timeout, this, &DashedBorder::animateDash);
        m_timer.start();
    }
}

void DashedBorder::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void DashedBorder::animateDash()
{
    m_dashPhase -= 1;
    // Only the strips the border covers, and only while it shows: what lies
    // beneath it (a whole grid) would be painted again at every tick.
    if (!showDashedBorder)
        return;
    const int reach = int(std::ceil(inset + m_lineWidth / 2)) + 1; // and a point for rounding
    update(QRegion(rect()).subtracted(QRegion(rect().adjusted(reach, reach, -reach, -reach))));
}

void DashedBorder::paintEvent(QPaintEvent*)
{
    if (!showDashedBorder)
        return;
    // Its dashes are filled rectangles along the outline, as a square-capped
    // stroke of 10 points on and 5 off would draw them, `m_dashPhase` along:
    // stroking the pattern took most of a millisecond for a large view.
    constexpr double on = 10;
    constexpr double period = 15;
    const QRectF line = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double half = m_lineWidth / 2;
    // The outline's edges in the order it runs: the top to the right, the
    // right down, the bottom to the left and the left up.
    const std::array<std::pair<QPointF, QPointF>, 4> edges = {{{line.topLeft(), line.topRight()},
        {line.topRight(), line.bottomRight()}, {line.bottomRight(), line.bottomLeft()},
        {line.bottomLeft(), line.topLeft()}}};
    QPainter painter(this);
    double along = 0; // where the edge starts on the outline
    for (const auto& [from, to] : edges) {
        const QPointF direction = to - from;
        const double length = std::abs(direction.x()) + std::abs(direction.y());
        if (length <= 0)
            continue;
        const QPointF unit = direction / length;
        const QPointF across(std::abs(unit.y()) * half, std::abs(unit.x()) * half);
        // The first dash that may reach this edge, then each after it.
        const double phase = std::fmod(along + m_dashPhase, period);
        for (double dash = -(phase < 0 ? phase + period : phase); dash < length; dash += period) {
            const double begin = std::max(dash - half, -half);
            const double end = std::min(dash + on + half, length + half);
            if (end <= begin)
                continue;
            painter.fillRect(QRectF(from + unit * begin - across, from + unit * end + across).normalized(), m_color);
        }
        along += length;
    }
}

MouseBlockingView::MouseBlockingView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
}

void MouseBlockingView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MouseBlockingView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void MouseBlockingView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

BlurView::BlurView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BlurView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QColor BlurView::materialColor(const QPalette& palette)
{
    QColor material = palette.color(QPalette::Window);
    material.setAlphaF(materialOpacity);
    return material;
}

void BlurView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), materialColor(palette()));
}

} // namespace vorn
