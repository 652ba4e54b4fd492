#pragma once
// Shows an activity card in a small floating window of its own (280 × 60,
// frameless, above other windows, never taking the focus), centred above an
// anchor widget or on the screen, fading it in; update() changes its texts,
// dismiss() fades it out and closes it.
//
// The caller keeps the controller; destroying it closes the window at once.
// Main thread only.

#include "VornTrevani/Pipeline/ActivityNotification.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;
class QWidget;

namespace vorn {

class ActivityNotificationView;

class ActivityNotificationWindowController final : public QObject {
    Q_OBJECT

public:
    using AnimationConfig = activityNotification::AnimationConfig;

    // Makes and shows the window. `anchor` places it when the anchor is
    // shown; otherwise it is centred on the screen. The card owns `iconView`.
    [[nodiscard]] static std::unique_ptr<ActivityNotificationWindowController> show(const ActivityNotificationContent& content,
        std::function<void()> onCancel, QWidget* anchor, QWidget* iconView,
        AnimationConfig animation = AnimationConfig::standard());

    ~ActivityNotificationWindowController() override;

    // The card, until the window is closed.
    [[nodiscard]] ActivityNotificationView* notificationView() const noexcept { return m_notificationView; }
    // The floating window, until it is closed.
    [[nodiscard]] QWidget* window() const noexcept { return m_window.get(); }
    // The fade running now (tests drive it to its end), or none.
    [[nodiscard]] QVariantAnimation* fade() const noexcept { return m_fade.data(); }

    void update(const std::optional<QString>& title, const std::optional<QString>& description);
    // Fades the window out, closes it and then runs `completion`; without a
    // window (already dismissed) runs `completion` at once.
    void dismiss(AnimationConfig animation = AnimationConfig::standard(), std::function<void()> completion = {});

private:
    ActivityNotificationWindowController() = default;
    void animateOpacity(double to, AnimationConfig animation, std::function<void()> whenDone);
    void closeWindow();

    std::unique_ptr<QWidget> m_window;
    QPointer<ActivityNotificationView> m_notificationView;
    QPointer<QVariantAnimation> m_fade;
};

} // namespace vorn
