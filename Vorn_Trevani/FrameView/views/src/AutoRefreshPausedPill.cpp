#include "VornTrevani/FrameViewViews/AutoRefreshPausedPill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace vorn {

AutoRefreshPausedPill::AutoRefreshPausedPill(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AutoRefreshPausedPill"));
    auto* label = new QLabel(tr("Auto-refresh paused"), this);
    m_resume = new QPushButton(tr("Resume"), this);
    m_resume->setObjectName(QStringLiteral("AutoRefreshResumeButton"));
    m_resume->setFlat(true);
    m_resume->setCursor(Qt::PointingHandCursor);
    connect(m_resume, &QPushButton::clicked, this, &AutoRefreshPausedPill::resumeRequested);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 6, 2);
    layout->setSpacing(6);
    layout->addWidget(label);
    layout->addWidget(m_resume);
}

void AutoRefreshPausedPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(path, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(path);
}

} // namespace vorn
