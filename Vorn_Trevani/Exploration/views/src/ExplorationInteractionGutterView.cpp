#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"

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
    // Composed over the chart page, which shows through everywhere but the pills.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Interaction readout"));
}

QFont ExplorationInteractionGutterView::pillFont(bool primary)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(primary ? 11 : 10);
    font.setWeight(primary ? QFont::DemiBold : QFont::Medium);
    return font;
}

std::vector<QRectF> ExplorationInteractionGutterView::layoutAlongTop(const std::vector<QSizeF>& sizes, double x, QSizeF view,
    const QMarginsF& margin, double gutterInset)
{
    std::vector<QRectF> out;
    if (sizes.empty())
        return out;
    double total = pillSpacing * double(sizes.size() - 1);
    for (const QSizeF& size : sizes)
        total += size.width();
    const double baseline = margin.top() + std::max(0.0, gutterInset - pillSpacing);
    double start = x - total / 2;
    start = std::min(start, view.width() - margin.right() - total);
    start = std::max(start, margin.left()); // the left limit wins
    for (const QSizeF& size : sizes) {
        out.emplace_back(QPointF(start, baseline - size.height()), size);
        start += size.width() + pillSpacing;
    }
    return out;
}

std::vector<QRectF> ExplorationInteractionGutterView::layoutAlongRight(const std::vector<QSizeF>& sizes, double y,
    QSizeF view, const QMarginsF& margin, double gutterInset)
{
    std::vector<QRectF> out;
    if (sizes.empty())
        return out;
    const double gutter = std::max(0.0, gutterInset);
    const double widest = std::max(24.0, gutter - 16);
    const double left = view.width() - margin.right() - gutter + pillSpacing;
    double total = stackSpacing * double(sizes.size() - 1);
    for (const QSizeF& size : sizes)
        total += size.height();
    double start = y - total / 2;
    start = std::min(start, view.height() - margin.bottom() - total);
    start = std::max(start, margin.top());
    for (const QSizeF& size : sizes) {
        out.emplace_back(QPointF(left, start), QSizeF(std::min(size.width(), widest), size.height()));
        start += size.height() + stackSpacing;
    }
    return out;
}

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
    for (const auto& [text, isPrimary] : {std::pair {primary, true}, std::pair {secondary, false}}) {
        if (!text)
            continue;
        const QFontMetricsF metrics(pillFont(isPrimary));
        sizes.emplace_back(std::ceil(metrics.horizontalAdvance(*text)) + 2 * textPadding, std::ceil(metrics.height()));
        pills.push_back({*text, isPrimary, {}});
    }
    const QSizeF view = size();
    const auto rects = m_edge == ExplorationGutterEdge::right
        ? layoutAlongRight(sizes, position, view, m_plotMargin, m_gutterInset)
        : layoutAlongTop(sizes, position, view, m_plotMargin, m_gutterInset);
    for (size_t i = 0; i < pills.size(); ++i)
        pills[i].rect = rects[i];
    m_pills = std::move(pills);
    invalidatePills();
    QStringList texts;
    for (const Pill& pill : m_pills)
        texts << pill.text;
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
}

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
        // Plain text, cut at the tail when the pill was narrowed.
        const QString shown = QFontMetricsF(font).elidedText(pill.text, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

void ExplorationInteractionGutterView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace vorn
