#pragma once
// Spring-loading of a tab-bar control: while something is dragged over it,
// a control that answers `enabled` when the drag enters is highlighted (the
// accent colour at 30 %, fading from full to 20 % opacity in 0.2 s and back,
// again and again)
// and, after the spring-loading delay, activated, so that the drag can go on
// inside the tab it opened. A control that answers `noHover` (the selected
// tab, the showing canvas) neither highlights nor springs. Leaving stops the
// highlight; activation stops it first and then calls the handler.
//
// Installed on a widget as an event filter (it accepts the drag's enter and
// moves, never its drop). Main thread only.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>

class QWidget;

namespace vorn {

class SpringLoading : public QObject {
    Q_OBJECT

public:
    enum class Options { none = 0, enabled = 1, noHover = 8 };
    static constexpr int activationDelayMs = 600;
    // One way of the blink, from full to 20 % (or back).
    static constexpr int blinkHalfMs = 200;

    SpringLoading(QWidget* target, std::function<Options()> onEntered, std::function<void()> onActivated);

    [[nodiscard]] bool isAnimating() const noexcept { return m_isAnimating; }
    // The highlight to draw behind the control: 0 when idle, else the blink's
    // current opacity (between 1 and 0.2) of the 30 % accent fill.
    [[nodiscard]] double highlightOpacity() const;

    // A drag entered: answers the options in force (none when it keeps a
    // running highlight).
    Options entered();
    void exited();
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startHighlight();
    void stopHighlight();

    QPointer<QWidget> m_target;
    std::function<Options()> m_onEntered;
    std::function<void()> m_onActivated;
    QVariantAnimation m_blink;
    QTimer m_activation;
    bool m_isAnimating = false;
};

} // namespace vorn
