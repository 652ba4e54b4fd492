#pragma once
// The canvas's animated changes of what it shows: its scale and the canvas
// point in the middle of the view, moved together on every frame so that
// the middle stays where the change says (a zoom step keeps it, Fit and a
// reveal carry it to their target). The scale and the middle each have
// their own duration (Fit scales over 0.5 s while its middle arrives in
// 0.3 s), both eased as the desktop's usual ease-in-out. The last frame
// shows the target exactly, so an animated change ends where the immediate
// one would.
//
// A new change while one runs starts from the frame on screen; stopping
// leaves that frame. Main thread only. Owned by the surface.

#include <QObject>
#include <QPointF>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace vorn {

class CanvasViewAnimation : public QObject {
    Q_OBJECT

public:
    struct View {
        double scale = 1;
        QPointF center;
    };
    // `show` puts a frame on screen; `finished` runs after the last one
    // (not after a stop).
    CanvasViewAnimation(std::function<void(const View&)> show, std::function<void()> finished);

    // From `from` to `to`: the scale over `scaleMs`, the middle over
    // `centerMs` (the animation lasts the longer of the two).
    void start(const View& from, const View& to, int scaleMs, int centerMs);
    void stop();
    [[nodiscard]] bool isRunning() const;
    // Where the running animation ends; none while idle.
    [[nodiscard]] std::optional<View> target() const;
    [[nodiscard]] int scaleDuration() const noexcept { return m_scaleMs; }
    [[nodiscard]] int centerDuration() const noexcept { return m_centerMs; }
    // The clock the frames follow (its duration is the whole animation's).
    [[nodiscard]] QVariantAnimation& clock() noexcept { return m_clock; }

    // The frame `elapsedMs` into the animation from `from` to `to`.
    [[nodiscard]] static View frameAt(const View& from, const View& to, int scaleMs, int centerMs, int elapsedMs);

private:
    void showFrame();

    std::function<void(const View&)> m_show;
    std::function<void()> m_finished;
    QVariantAnimation m_clock;
    View m_from;
    View m_to;
    int m_scaleMs = 0;
    int m_centerMs = 0;
};

} // namespace vorn
