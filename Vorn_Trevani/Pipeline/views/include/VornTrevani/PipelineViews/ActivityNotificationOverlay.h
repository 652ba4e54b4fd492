#pragma once
// The card a frame view lays over its table while the document's first
// listed task is a checkpoint: "Optimizing Dataset", "Improving
// performance...", a scanning bolt, no cancel button, 260 pixels wide,
// centred horizontally and 100 pixels above the middle of its host. It comes
// in and goes with a spring (fading, growing from 95 % and settling 8 pixels
// down) and lets clicks through to the table under it.
//
// Follows the document's activity centre (a document without one shows
// nothing), from its task list on every change. Main thread only; a child of
// its host, which it follows in size.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <vector>

namespace vorn {

class ActivityNotificationView;
class ActivityTask;
class DocumentActivityCenterManager;

class ActivityNotificationOverlay final : public DocumentWidget {
    Q_OBJECT

public:
    ActivityNotificationOverlay(Document& document, QWidget* host);

    // What the host hands over on each change of the centre's task list.
    void setTasks(const std::vector<std::shared_ptr<ActivityTask>>& tasks, double fractionCompleted);

    // Whether the card is (or is coming) in.
    [[nodiscard]] bool showsCard() const noexcept { return m_showsCard; }
    // The card while it is in or moving (none once it has left).
    [[nodiscard]] ActivityNotificationView* card() const noexcept { return m_card; }
    // The spring moving the card now (tests drive it); stopped when still.
    [[nodiscard]] QVariantAnimation& transition() noexcept { return m_transition; }
    // 0 out of sight, 1 in place (above 1 while the spring overshoots).
    [[nodiscard]] double position() const noexcept { return m_position; }
    [[nodiscard]] double fractionCompleted() const noexcept { return m_fractionCompleted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void place();
    void startTransition(bool in);
    void settle();

    QPointer<DocumentActivityCenterManager> m_centre;
    ActivityNotificationView* m_card = nullptr;
    bool m_showsCard = false;
    double m_fractionCompleted = 0;
    double m_position = 0;
    double m_startPosition = 0;
    QPixmap m_snapshot;
    QVariantAnimation m_transition;
};

} // namespace vorn
