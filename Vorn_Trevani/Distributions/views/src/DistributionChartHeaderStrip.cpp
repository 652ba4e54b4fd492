/*
 * Shows a two-line read-out, a title over a count line, in the system's fixed font at an x
 * position given by the caller. showText() stores the texts, the position and the placement rule
 * and then runs place(), which computes both labels' geometry. resizeEvent() runs place() again on
 * the stored values, so a resize needs no new text.
 */
#include "VornTrevani/DistributionsViews/DistributionChartHeaderStrip.h"

#include <QFontDatabase>
#include <QLabel>

#include <algorithm>

namespace vorn {

namespace {

QLabel* headerLabel(QWidget* parent, int pointSize, QFont::Weight weight, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

DistributionChartHeaderStrip::DistributionChartHeaderStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DistributionChartReadOut"));
    m_primary = headerLabel(this, 12, QFont::DemiBold, "DistributionChartPrimary");
    m_secondary = headerLabel(this, 10, QFont::Medium, "DistributionChartSecondary");
    // 28 high, or the two lines' height where the fonts need more: the
    // count line at the bottom, the title right above it.
    setFixedHeight(std::max(stripHeight, m_primary->fontMetrics().height() + m_secondary->fontMetrics().height()));
}

void DistributionChartHeaderStrip::showText(const DistributionChartHeaderText& text, DistributionChartHeaderPlacement placement)
{
    m_primary->setText(text.primary);
    m_secondary->setText(text.secondary);
    // A text that brings no position leaves the last one standing, so the lines do not jump
    // sideways when it is shown.
    if (text.centerX)
        m_centerX = text.centerX;
    m_placement = placement;
    place();
}

void DistributionChartHeaderStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DistributionChartHeaderStrip::place()
{
    // The title above the count line, each centred on its position.
    for (QLabel* label : {m_primary, m_secondary}) {
        const int labelWidth = label->sizeHint().width();
        const int labelHeight = label->fontMetrics().height();
        // In a strip 28 high with a count line of 13, the count starts at 15 and a title of 14 at
        // 1; a title of 17 would start at -2 and is held at 0.
        const int secondaryTop = height() - m_secondary->fontMetrics().height();
        const int y = label == m_secondary ? secondaryTop : std::max(0, secondaryTop - labelHeight);
        int x = label->x();
        // Before a first position is known the labels keep their x, and just their row and size
        // are set.
        if (m_centerX) {
            const double limit = m_placement.limit.value_or(width());
            x = qRound(m_placement.rule == DistributionChartHeaderPlacement::Rule::centred
                    ? centredLabelX(*m_centerX, labelWidth, limit)
                    : clampedLabelX(*m_centerX, labelWidth, limit));
        }
        label->setGeometry(x, y, labelWidth, labelHeight);
    }
}

} // namespace vorn
