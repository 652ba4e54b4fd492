#pragma once
// The small animated icon of the chart's loading card ("Loading Chart
// Data"): four miniature charts — bars, scatter, line, area — each shown
// with an idle motion of its own for 1.9 s, then sliding out to the left in
// 0.55 s while the next slides in from the right (a full cycle takes 9.8 s).
// Drawn in the palette's secondary text colour, so it follows light and
// dark appearance.
//
// It starts on its first layout and stops for good when it leaves its
// window or its parent; the loading card makes a new one each time. The
// animation is a function of the time since the start (sceneAt), so a test
// can ask what shows when without waiting.
//
// 26 × 26 points. Main thread only.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

namespace vorn {

class ExplorationDataLoadingIconView final : public QWidget {
    Q_OBJECT

public:
    enum class LoadingScene { bars, scatter, line, area };

    static constexpr double holdSeconds = 1.9;
    static constexpr double transitionSeconds = 0.55;
    static constexpr std::array<double, 4> barHeights {0.26, 0.42, 0.74, 0.37};
    static constexpr std::array<double, 6> lineHeights {0.22, 0.54, 0.40, 0.67, 0.38, 0.60};

    explicit ExplorationDataLoadingIconView(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {26, 26}; }
    [[nodiscard]] bool hasStarted() const noexcept { return m_started; }
    [[nodiscard]] bool isRunning() const noexcept { return m_running; }
    // Stops for good: no later layout starts it again.
    void stop();

    // What shows `seconds` after the start: the scene, and while a slide
    // runs the scene coming in with the slide's progress (0…1, eased).
    struct Frame {
        LoadingScene scene = LoadingScene::bars;
        std::optional<LoadingScene> incoming;
        double slide = 0;
        // Seconds into the shown scene's idle motion.
        double idle = 0;
    };
    [[nodiscard]] static Frame sceneAt(double seconds);
    // The point heights (fractions of the drawing height, clamped to
    // 0.05…0.95) of a scene's variant 0…4.
    [[nodiscard]] static std::array<double, 6> pointHeights(LoadingScene scene, int variant);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void drawScene(QPainter& painter, LoadingScene scene, double idle, double offsetX) const;

    bool m_started = false;
    bool m_running = false;
    QElapsedTimer m_clock;
    QTimer m_tick;
};

} // namespace vorn
