#pragma once
// One line of text that changes in motion: the new text pushed in from the
// top edge while the old one leaves through the bottom (push), or the old one
// fading into the new (fade). Drawn elided at the tail to its width; its
// size hint is the text's. The motion follows `curve` (0 → 1, and may
// overshoot for a spring) over `durationMs`; unseen, a text changes at once.
//
// Main thread only.

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace vorn {

class TransitionText final : public QWidget {
    Q_OBJECT

public:
    enum class Motion { push, fade };

    explicit TransitionText(Motion motion, QWidget* parent = nullptr);

    // The curve is given the time since the change in seconds.
    void setTiming(int durationMs, std::function<double(double seconds)> curve);
    void setText(const QString& text);
    [[nodiscard]] const QString& text() const noexcept { return m_text; }
    [[nodiscard]] bool isMoving() const { return m_motion.state() == QAbstractAnimation::Running; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Motion m_kind;
    QString m_text;
    QString m_leaving;
    double m_position = 1;
    std::function<double(double)> m_curve;
    QVariantAnimation m_motion;
};

} // namespace vorn
