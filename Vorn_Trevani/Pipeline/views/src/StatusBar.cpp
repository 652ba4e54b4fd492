#include "VornTrevani/PipelineViews/StatusBar.h"

#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/ActivityCenterDetailView.h"
#include "VornTrevani/PipelineViews/ThinCircularProgressView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vorn {

StatusBar::StatusBar(DocumentActivityCenterManager& centre, QWidget* parent)
    : QFrame(parent)
    , m_centre(centre)
{
    setObjectName(QStringLiteral("statusBar"));
    // The pill: a faint fill, a hairline border, rounded.
    setStyleSheet(QStringLiteral("#statusBar { background: rgba(128,128,128,26); border: 1px solid rgba(128,128,128,40);"
                                 " border-radius: 7px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    QFont font = this->font();
    font.setPixelSize(12);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setFont(font);
    m_status->setMinimumWidth(0);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_status, 1);
    m_idleCounter = new QLabel(QStringLiteral("-/-"), this);
    m_idleCounter->setFont(font);
    row->addWidget(m_idleCounter);

    m_cluster = new QWidget(this);
    m_cluster->setObjectName(QStringLiteral("progressCluster"));
    m_cluster->setCursor(Qt::PointingHandCursor);
    auto* cluster = new QHBoxLayout(m_cluster);
    cluster->setContentsMargins(0, 0, 0, 0);
    cluster->setSpacing(8);
    m_counter = new QLabel(m_cluster);
    QFont counterFont = font;
    counterFont.setPixelSize(11);
    counterFont.setFamily(QStringLiteral("monospace"));
    m_counter->setFont(counterFont);
    cluster->addWidget(m_counter);
    m_ring = new ThinCircularProgressView(m_cluster, 12, 2);
    cluster->addWidget(m_ring);
    m_cluster->installEventFilter(this);
    m_ring->installEventFilter(this);
    row->addWidget(m_cluster);
    setFixedWidth(rowWidth + 20);
    setCursor(Qt::PointingHandCursor);

    for (auto signal : {&DocumentActivityCenterManager::tasksChanged, &DocumentActivityCenterManager::countsChanged,
             &DocumentActivityCenterManager::fractionCompletedChanged})
        connect(&m_centre, signal, this, &StatusBar::refresh);
    refresh();
}

QString StatusBar::statusText() const
{
    if (m_centre.tasks().empty())
        return tr("Up to date");
    if (m_centre.tasks().size() == 1)
        return QString::fromStdString(m_centre.tasks().front()->title());
    return tr("Calculating");
}

QString StatusBar::counterText() const
{
    return m_counter->isVisibleTo(this) ? m_counter->text() : QString();
}

void StatusBar::refresh()
{
    const auto& tasks = m_centre.tasks();
    const QString text = statusText();
    m_status->setText(m_status->fontMetrics().elidedText(text, Qt::ElideRight, rowWidth - 90));
    m_status->setToolTip(text);
    m_idleCounter->setVisible(tasks.empty());
    m_cluster->setVisible(!tasks.empty());
    if (tasks.empty())
        return;
    const bool singleDeterminate = tasks.size() == 1 && tasks.front()->isDeterminate();
    const bool counting = m_centre.totalSubtaskCount() > 1;
    m_counter->setVisible(counting);
    if (counting)
        m_counter->setText(QStringLiteral("%1 / %2").arg(m_centre.completedSubtaskCount()).arg(m_centre.totalSubtaskCount()));
    if (counting || singleDeterminate)
        m_ring->setProgress(m_centre.fractionCompleted());
    else
        m_ring->setProgress(std::nullopt);
    m_ring->setTaskCount(int(tasks.size()));
}

void StatusBar::toggleDetail()
{
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("activityDetailPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new ActivityCenterDetailView(m_centre, popup));
    popup->adjustSize();
    // Below the ring, its arrow edge at the pill's bottom.
    const QPoint anchor = m_cluster->mapToGlobal(QPoint(m_cluster->width() / 2, m_cluster->height()));
    popup->move(anchor.x() - popup->width() / 2, anchor.y() + 6);
    popup->show();
    m_popup = popup;
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Anywhere on the pill: it is one control.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggleDetail();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_cluster || watched == m_ring) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleDetail();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vorn
