/*
 * Paints a titled tile: a header band in the window colour, a separator line and a content area in
 * the base colour. The frame is either a rounded outline or a plain rectangle closed by a second
 * line at the bottom. The layout decides where the header ends and paintEvent reads that back
 * through headerHeight, so both must use the same lineWidth.
 */
#include "VornTrevani/ProfileViews/ProfileTileSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorn {

namespace {
constexpr qreal cornerRadius = 8;
constexpr qreal borderWidth = 0.5;
constexpr int lineWidth = 1;
} // namespace

ProfileTileSection::ProfileTileSection(const QString& title, Frame frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("ProfileTileSection"));
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("ProfileTileTitle"));
    QFont font = m_title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setForegroundRole(QPalette::WindowText);
    m_header = new QWidget(this);
    auto* band = new QHBoxLayout(m_header);
    band->setContentsMargins(20, 8, 20, 8);
    band->addWidget(m_title);
    m_content = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    // Keeps the content off the closing line, which paintEvent draws for the band frame alone.
    layout->setContentsMargins(0, 0, 0, frame == Frame::band ? lineWidth : 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addSpacing(lineWidth); // the line under the band is painted here
    layout->addWidget(m_content, 1);
}

int ProfileTileSection::headerHeight() const
{
    // A QRect's bottom is its last row, hence the + 1: a header 40 high at the top gives 39 + 1 +
    // 1 = 41, and the line is painted at 40.
    return m_header->geometry().bottom() + 1 + lineWidth;
}

void ProfileTileSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor separator = palette().color(QPalette::Mid);
    const QRectF area = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath outline;
    if (m_frame == Frame::roundedTile)
        outline.addRoundedRect(area, cornerRadius, cornerRadius);
    else
        outline.addRect(rect());
    painter.setClipPath(outline);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int lineTop = headerHeight() - lineWidth;
    painter.fillRect(QRect(0, 0, width(), lineTop), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, lineTop, width(), lineWidth), separator);
    if (m_frame == Frame::band)
        painter.fillRect(QRect(0, height() - lineWidth, width(), lineWidth), separator);
    // The clip runs along the middle of the stroke and would cut off its outer half.
    painter.setClipping(false);
    if (m_frame == Frame::roundedTile) {
        painter.setPen(QPen(separator, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
}

} // namespace vorn
