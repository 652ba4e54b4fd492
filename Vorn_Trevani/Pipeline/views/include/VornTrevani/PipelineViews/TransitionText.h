#pragma once
// One line of text that changes in motion: the new text pushed in from the
// top edge while the old one leaves through the bottom (push), or the old one
// fading into the new (fade). Drawn elided at the tail to its width (the
// whole text is then its tooltip); its size hint is the room its text, or the
// widest text it was told of, takes whole in its font. The motion follows `curve` (0 → 1, and may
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
    // The widest text it will show for a while (a count's largest value):
    // the size hint keeps room for it, so a growing text is never cut and
    // does not move its neighbours. Empty: only the text's own width.
    void setWidestText(const QString& text);
    [[nodiscard]] const QString& text() const noexcept { return m_text; }
    [[nodiscard]] bool isMoving() const { return m_motion.state() == QAbstractAnimation::Running; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    Motion m_kind;
    QString m_text;
    QString m_widest;
    QString m_leaving;
    double m_position = 1;
    std::function<double(double)> m_curve;
    QVariantAnimation m_motion;
};

} // namespace vorn
