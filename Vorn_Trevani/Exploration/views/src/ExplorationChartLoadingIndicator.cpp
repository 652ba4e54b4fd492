/*
 * Shows a cancellable card centred in the widget while a load runs, but only once the load
 * outlasts a delay. setLoading(true) starts a single-shot timer whose timeout builds the card;
 * setLoading(false) stops the timer and removes the card, so a quick load shows nothing. A null
 * m_card means that no card is up.
 */
#include "VornTrevani/ExplorationViews/ExplorationChartLoadingIndicator.h"

#include "VornTrevani/ExplorationViews/ExplorationDataLoadingIconView.h"
#include "VornTrevani/Pipeline/ActivityNotification.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace vorn {

ExplorationChartLoadingIndicator::ExplorationChartLoadingIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationChartLoadingIndicator"));
    // Only the card takes the pointer; the chart around it stays usable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, &ExplorationChartLoadingIndicator::showCard);
    hide();
}

ActivityNotificationView* ExplorationChartLoadingIndicator::card() const
{
    return m_card.data();
}

void ExplorationChartLoadingIndicator::setLoading(bool loading)
{
    if (loading) {
        // A card already shown stays for the next load.
        if (!m_card && !m_delay.isActive())
            m_delay.start();
        return;
    }
    m_delay.stop();
    // Read before m_card is cleared, so that false is announced only after a card was really
    // shown.
    const bool wasShown = !m_card.isNull();
    if (m_card) {
        m_card->hide();
        // Deletion waits for the event loop, as a slot on cancelRequested may lead back here while
        // the card's own callback is still running. Clearing m_card at once lets the next load
        // start its delay.
        m_card->deleteLater();
        m_card = nullptr;
    }
    hide();
    if (wasShown)
        emit cardShownChanged(false);
}

void ExplorationChartLoadingIndicator::showCard()
{
    ActivityNotificationContent content;
    content.title = tr("Loading Chart Data");
    content.description = tr("Querying the dataset\u2026");
    content.isCancellable = true;
    QPointer<ExplorationChartLoadingIndicator> self(this);
    m_card = new ActivityNotificationView(content, [self] {
        if (self)
            emit self->cancelRequested();
    }, new ExplorationDataLoadingIconView, this);
    m_card->setObjectName(QStringLiteral("ExplorationChartLoadingCard"));
    // The card takes clicks (its cancel button) although its layer does not.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setMask(QRegion());
    show();
    raise();
    placeCard();
    auto* fade = new QGraphicsOpacityEffect(m_card);
    // Transparent before it is shown, so the card doesn't flash at full opacity ahead of the fade.
    fade->setOpacity(0);
    m_card->setGraphicsEffect(fade);
    m_card->show();
    // The card owns the animation, so a load ending mid-fade takes both down together.
    auto* animation = new QPropertyAnimation(fade, "opacity", m_card);
    animation->setDuration(fadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    emit cardShownChanged(true);
}

void ExplorationChartLoadingIndicator::placeCard()
{
    if (!m_card)
        return;
    // A card without a usable size hint gets 60: in a widget 400 high its top is (400 - 60) / 2 =
    // 170.
    const int height = m_card->sizeHint().height() > 0 ? m_card->sizeHint().height() : 60;
    const QRect frame((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
    m_card->setGeometry(frame);
    // Clicks outside the card reach the chart below.
    setMask(QRegion(frame));
}

void ExplorationChartLoadingIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

} // namespace vorn
