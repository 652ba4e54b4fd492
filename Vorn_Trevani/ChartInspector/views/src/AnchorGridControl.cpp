#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"

#include "VornTrevani/ChartInspector/AnchorGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn::inspector {
namespace {

QString anchorTitle(chart::Anchor anchor)
{
    // Marked in the class's own context, the one its tr() looks them up in.
    static const char* const titles[9] = {
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top Right"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Center"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Right"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom Right")};
    return AnchorGridControl::tr(titles[int(anchor)]);
}

} // namespace

AnchorGridControl::AnchorGridControl(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Anchor"));
    setAccessibleDescription(anchorTitle(m_value));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AnchorGridControl::setValue(chart::Anchor anchor)
{
    if (anchor == m_value)
        return;
    m_value = anchor;
    setAccessibleDescription(anchorTitle(m_value));
    ++m_redraws;
    update();
}

void AnchorGridControl::mousePressEvent(QMouseEvent* event)
{
    const chart::Anchor chosen = nearestAnchor(event->position(), QRectF(rect()));
    setValue(chosen);
    Q_EMIT anchorChosen(chosen);
}

void AnchorGridControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.12f * 0.25f);
    painter.setBrush(fill);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRoundedRect(anchorGridBackground(bounds), 6, 6);
    QColor accent = palette().color(QPalette::Highlight);
    QColor guide = accent;
    guide.setAlphaF(0.45f);
    painter.setPen(QPen(guide, 1.5));
    for (const QLineF& line : anchorGuideLines(m_value, bounds))
        painter.drawLine(line);
    painter.setPen(Qt::NoPen);
    const auto centres = anchorDotCentres(bounds);
    QColor dot = palette().color(QPalette::PlaceholderText);
    for (int i = 0; i < 9; ++i) {
        const bool chosen = i == int(m_value);
        painter.setBrush(chosen ? accent : dot);
        const qreal radius = chosen ? 4 : 2;
        painter.drawEllipse(centres[size_t(i)], radius, radius);
    }
}

} // namespace vorn::inspector
