#pragma once
// The card over the chart while its data loads: "Loading Chart Data",
// "Querying the dataset…", the animated chart icon and a cancel button. It
// comes only when a load takes longer than 0.6 s, so fast loads show
// nothing, fades in over 0.2 s, centred on the chart, 280 points wide, and
// goes the moment the load ends or is cancelled. Each showing makes a new
// card (and icon).
//
// Main thread only; a layer of the chart container.

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vorn {

class ActivityNotificationView;

class ExplorationChartLoadingIndicator final : public QWidget {
    Q_OBJECT

public:
    static constexpr int delayMs = 600;
    static constexpr int fadeMs = 200;
    static constexpr int cardWidth = 280;

    explicit ExplorationChartLoadingIndicator(QWidget* parent = nullptr);

    // A load began (the card is due in 0.6 s) or ended (the card goes).
    void setLoading(bool loading);
    // The card while it shows.
    [[nodiscard]] ActivityNotificationView* card() const;
    [[nodiscard]] bool isWaiting() const { return m_delay.isActive(); }

signals:
    // The card's cancel button.
    void cancelRequested();
    // The card came or went.
    void cardShownChanged(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCard();
    void placeCard();

    QTimer m_delay;
    QPointer<ActivityNotificationView> m_card;
};

} // namespace vorn
