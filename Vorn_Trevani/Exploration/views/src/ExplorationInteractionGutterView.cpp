/*
 * Draws short text pills on a strip along the top or right edge of the chart and works out how
 * wide that strip must be. showReadout measures the texts, has one of the two layout functions
 * turn the sizes into rectangles, and keeps text and rectangle together in m_pills; paintEvent
 * draws from that list and lays nothing out itself. Measuring and drawing share pillFont and
 * textPadding, so the two must change together. A new edge, inset or font does not move pills
 * already shown: it emits placementChanged, and they keep their rectangles until the next
 * showReadout or clearReadout.
 */
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"

#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Besides the gap between pills in a row, this is the strip's margin around them. The literal 16
// in layoutAlongRight and showReadout is twice this value and has to follow it.
constexpr double pillSpacing = 8;
constexpr double stackSpacing = 2;
constexpr double textPadding = 4;

} // namespace

ExplorationInteractionGutterView::ExplorationInteractionGutterView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationInteractionGutter"));
    // Everything under the strip stays clickable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The chart page is transparent too: the strip shows what is behind both.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Interaction readout"));
}

// The system's fixed-pitch font gives digits one width, so a pill keeps its width while a value
// changes but not its number of characters.
QFont ExplorationInteractionGutterView::pillFont(bool primary)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(primary ? 11 : 10);
    font.setWeight(primary ? QFont::DemiBold : QFont::Medium);
    return font;
}

void ExplorationInteractionGutterView::setEdge(ExplorationGutterEdge edge)
{
    if (m_edge == edge)
        return;
    m_edge = edge;
    emit placementChanged();
}

// If the widest sample measures 70.3, the strip is 71 + 8 + 16 = 95 wide. layoutAlongRight then
// allows a pill 95 - 16 = 79, which is just the 71 of text and its 8 of padding, so the widest
// sample is not cut.
double ExplorationInteractionGutterView::readoutStripWidth()
{
    namespace Readout = ExplorationInteractionReadout;
    // 30 September at noon: the longest English month's last day, a day
    // whatever the time zone; the rows of the largest count the strip is
    // sized for.
    const double lateSeptember = 1727697600000.0;
    const QFontMetricsF primary(pillFont(true));
    const QFontMetricsF secondary(pillFont(false));
    double widest = 0;
    for (const QString& text : {Readout::dateText(lateSeptember, false), Readout::dateText(lateSeptember, true),
             Readout::numberText(-888888.8)})
        widest = std::max(widest, primary.horizontalAdvance(text));
    widest = std::max(widest, secondary.horizontalAdvance(Readout::rowsText(888888)));
    // The pill's padding either side of its text, and the strip's 8 points
    // either side of the pill.
    return std::ceil(widest) + 2 * textPadding + 2 * pillSpacing;
}

// An inset of zero or less passes through unchanged. Along the top the extent is a height, which
// the width of the text does not affect. On the right the text sets a minimum: with 95 needed, an
// inset of 40 becomes 95 and one of 120 stays.
double ExplorationInteractionGutterView::stripExtent() const
{
    if (m_gutterInset <= 0 || m_edge == ExplorationGutterEdge::top)
        return m_gutterInset;
    return std::max(m_gutterInset, readoutStripWidth());
}

void ExplorationInteractionGutterView::setGutterInset(double inset)
{
    if (m_gutterInset == inset)
        return;
    m_gutterInset = inset;
    emit placementChanged();
}

// Centres the row on x, then pushes it inside the plot. Widths 60 and 40 make a total of 108. In a
// plot from 50 to 300, x = 100 gives a start of 46, raised to 50, with the second pill at 118; x =
// 290 gives 236, lowered to 192, so the row ends at 300.
std::vector<QRectF> ExplorationInteractionGutterView::layoutAlongTop(const std::vector<QSizeF>& sizes, double x,
    QSizeF strip, const QRectF& plot)
{
    std::vector<QRectF> out;
    // Leaves before size() - 1, which would wrap round to a huge unsigned number for an empty
    // list.
    if (sizes.empty())
        return out;
    double total = pillSpacing * double(sizes.size() - 1);
    for (const QSizeF& size : sizes)
        total += size.width();
    // The pills share a bottom edge 8 above the strip's lower edge, whatever their heights.
    const double baseline = std::max(0.0, strip.height() - pillSpacing);
    double start = x - total / 2;
    start = std::min(start, plot.right() - total);
    start = std::max(start, plot.left()); // the left limit wins
    for (const QSizeF& size : sizes) {
        out.emplace_back(QPointF(start, baseline - size.height()), size);
        start += size.width() + pillSpacing;
    }
    return out;
}

// Stacks the pills centred on y, with the first on top. Heights 16 and 14 make a total of 32; y =
// 20 gives a start of 4, which a plot top of 10 raises to 10, and the second pill lands at 28. The
// top limit is applied last, so it wins when the stack is taller than the plot.
std::vector<QRectF> ExplorationInteractionGutterView::layoutAlongRight(const std::vector<QSizeF>& sizes, double y,
    QSizeF strip, const QRectF& plot)
{
    std::vector<QRectF> out;
    if (sizes.empty())
        return out;
    // Keeps a pill at least 24 wide to draw in when the strip is narrower than 40. showReadout
    // breaks ranges by the same formula, so the two must agree.
    const double widest = std::max(24.0, strip.width() - 16);
    double total = stackSpacing * double(sizes.size() - 1);
    for (const QSizeF& size : sizes)
        total += size.height();
    double start = y - total / 2;
    start = std::min(start, plot.bottom() - total);
    start = std::max(start, plot.top());
    for (const QSizeF& size : sizes) {
        out.emplace_back(QPointF(pillSpacing, start), QSizeF(std::min(size.width(), widest), size.height()));
        start += size.height() + stackSpacing;
    }
    return out;
}

// Asks for a repaint of the area covered by the pills now in m_pills, one pixel wider on each side
// for the antialiased edges. It has to run both before and after the list changes, or the old
// place would keep its drawing.
void ExplorationInteractionGutterView::invalidatePills()
{
    QRectF dirty;
    for (const Pill& pill : m_pills)
        dirty = dirty.united(pill.rect);
    if (!dirty.isEmpty())
        update(dirty.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ExplorationInteractionGutterView::showReadout(const std::optional<QString>& primary,
    const std::optional<QString>& secondary, double position)
{
    invalidatePills();
    std::vector<Pill> pills;
    std::vector<QSizeF> sizes;
    // The right strip is narrow: a range too wide for it breaks after its
    // dash, one bound a line, rather than lose its upper bound.
    const double widest = std::max(24.0, double(width()) - 16);
    for (const auto& [text, isPrimary] : {std::pair {primary, true}, std::pair {secondary, false}}) {
        if (!text)
            continue;
        const QFontMetricsF metrics(pillFont(isPrimary));
        QString shown = *text;
        const QString dash = QStringLiteral(" \u2013 ");
        // Just the first dash is broken: "1200 – 3400" becomes "1200 –" above "3400". The padding
        // counts as part of the width the text needs.
        if (m_edge == ExplorationGutterEdge::right && metrics.horizontalAdvance(shown) + 2 * textPadding > widest
            && shown.contains(dash))
            shown.replace(shown.indexOf(dash), dash.size(), QStringLiteral(" \u2013\n"));
        const QStringList lines = shown.split(QLatin1Char('\n'));
        double lineWidth = 0;
        for (const QString& line : lines)
            lineWidth = std::max(lineWidth, metrics.horizontalAdvance(line));
        sizes.emplace_back(std::ceil(lineWidth) + 2 * textPadding, std::ceil(metrics.height()) * double(lines.size()));
        // The rectangle stays empty until the layout has run. Pills and sizes are appended in
        // pairs, so index i means the same text in both lists and in the returned rectangles.
        pills.push_back({shown, isPrimary, {}});
    }
    // The position is the chart view's; the strip lies beside it.
    const QSizeF strip = size();
    const QRectF plot = plotFrame();
    // The layouts compare the position with the plot, so the chart frame's origin is added first:
    // 50 in a chart that starts at 30 becomes 80.
    const auto rects = m_edge == ExplorationGutterEdge::right
        ? layoutAlongRight(sizes, position + m_chartFrame.top(), strip, plot)
        : layoutAlongTop(sizes, position + m_chartFrame.left(), strip, plot);
    for (size_t i = 0; i < pills.size(); ++i)
        pills[i].rect = rects[i];
    m_pills = std::move(pills);
    invalidatePills();
    QStringList texts;
    for (const Pill& pill : m_pills)
        texts << pill.text;
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
}

// The old area is marked first, since an emptied list has no rectangles left to repaint.
void ExplorationInteractionGutterView::clearReadout()
{
    invalidatePills();
    m_pills.clear();
    setAccessibleDescription({});
}

void ExplorationInteractionGutterView::paintEvent(QPaintEvent* event)
{
    if (m_pills.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 0.85 lets what lies behind the strip show faintly through the pill.
    QColor fill = palette().color(QPalette::Base).toRgb();
    fill.setAlphaF(0.85f);
    const QColor textColor = palette().color(QPalette::PlaceholderText);
    for (const Pill& pill : m_pills) {
        if (!pill.rect.intersects(QRectF(event->rect())))
            continue;
        QPainterPath path;
        path.addRoundedRect(pill.rect, 3, 3);
        painter.fillPath(path, fill);
        const QFont font = pillFont(pill.isPrimary);
        painter.setFont(font);
        painter.setPen(textColor);
        const QRectF textRect = pill.rect.adjusted(textPadding, 0, -textPadding, 0);
        // Plain text, a line at a time, each cut at the tail when the pill
        // was narrowed.
        const QFontMetricsF metrics(font);
        const QStringList lines = pill.text.split(QLatin1Char('\n'));
        const double lineHeight = lines.size() > 1 ? textRect.height() / double(lines.size()) : textRect.height();
        for (int i = 0; i < lines.size(); ++i) {
            const QString shown = metrics.elidedText(lines[i], Qt::ElideRight, textRect.width());
            painter.drawText(QRectF(textRect.left(), textRect.top() + i * lineHeight, textRect.width(), lineHeight),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
    }
}

// Colours are read from the palette at each paint, so a repaint is enough for a new palette or
// style.
void ExplorationInteractionGutterView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    // Other fonts ask for another strip.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        emit placementChanged();
    QWidget::changeEvent(event);
}

} // namespace vorn
