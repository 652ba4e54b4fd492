/*
 * Draws a quantile-quantile plot: an optional envelope band, a dashed identity line, the points,
 * and two axes labelled with the domain's ends. setData stores the data and asks for a repaint;
 * without data nothing is painted. Both axes share one domain, and the same mapping places the
 * band, the line and the points.
 */
#include "VornTrevani/ProfileViews/QQChartView.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

QQChartView::QQChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QQChart"));
    setAccessibleName(tr("Q-Q chart"));
}

void QQChartView::setData(std::optional<QQChartData> data)
{
    // Equal data causes no repaint.
    if (data == m_data)
        return;
    m_data = std::move(data);
    update();
}

void QQChartView::paintEvent(QPaintEvent*)
{
    if (!m_data)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    // The left margin holds a wide sample number, and the bottom one holds two lines of text: the
    // domain's ends and the title under them.
    const QRectF plot = QRectF(rect()).adjusted(metrics.horizontalAdvance(QStringLiteral("-0000.0")) + 8, 6, -8,
        -(2 * metrics.height() + 6));
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto [lo, hi] = m_data->axisDomain;
    // A domain whose ends are equal would divide by zero; a span of 1 puts its value at the lower
    // left corner.
    const double span = hi - lo > 0 ? hi - lo : 1;
    // Widget y grows downwards, so values rise from plot.bottom(). With a domain of 0 to 10 and a
    // plot 200 wide, x = 5 lies 100 from the left.
    const auto at = [&](double x, double y) {
        return QPointF(plot.left() + (x - lo) / span * plot.width(), plot.bottom() - (y - lo) / span * plot.height());
    };
    const QColor secondary = palette().color(QPalette::PlaceholderText);

    // The envelope, then the identity line, then the points.
    if (m_data->envelope.size() >= 2) {
        QPainterPath band;
        band.moveTo(at(m_data->envelope.front().theoretical, m_data->envelope.front().upperSample));
        for (const QQEnvelopeSample& sample : m_data->envelope)
            band.lineTo(at(sample.theoretical, sample.upperSample));
        // Runs back along the lower edge, so the outline encloses the band instead of crossing
        // itself.
        for (auto it = m_data->envelope.rbegin(); it != m_data->envelope.rend(); ++it)
            band.lineTo(at(it->theoretical, it->lowerSample));
        band.closeSubpath();
        QColor fill = secondary;
        fill.setAlphaF(0.18);
        painter.fillPath(band, fill);
    }
    QColor reference = secondary;
    reference.setAlphaF(0.45);
    QPen dashed(reference, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths count in pen widths; at width 1 they are 4 on and 3 off.
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.drawLine(at(lo, lo), at(hi, hi));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(88, 86, 214));
    for (const QQPoint& point : m_data->points)
        painter.drawEllipse(at(point.theoretical, point.sample), 2.6, 2.6);

    // Axes: the domain's ends and the titles.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    const QLocale locale;
    const QString low = locale.toString(lo, 'g', 4);
    const QString high = locale.toString(hi, 'g', 4);
    painter.setPen(secondary);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()), Qt::AlignLeft, low);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()), Qt::AlignRight, high);
    painter.drawText(QRectF(0, plot.top(), plot.left() - 4, metrics.height()), Qt::AlignRight, high);
    painter.drawText(QRectF(0, plot.bottom() - metrics.height(), plot.left() - 4, metrics.height()), Qt::AlignRight, low);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2 + metrics.height(), plot.width(), metrics.height()),
        Qt::AlignHCenter, tr("Theoretical (%1)").arg(m_data->comparisonName));
    painter.save();
    painter.translate(metrics.height() * 0.2, plot.center().y());
    // After this turn the x axis runs up the widget, so the text's rectangle is as wide as the
    // plot is high and centred on it.
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignHCenter, tr("Sample"));
    painter.restore();
}

} // namespace vorn
