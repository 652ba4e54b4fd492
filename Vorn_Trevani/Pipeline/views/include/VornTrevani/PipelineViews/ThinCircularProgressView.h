#pragma once
// A small progress ring: a faint track and an arc from twelve o'clock
// growing clockwise (determinate), or a quarter arc spinning once a second
// (indeterminate); with 2 or more tasks their number sits in the middle.
//
// Main thread only.

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vorn {

class ThinCircularProgressView final : public QWidget {
    Q_OBJECT

public:
    explicit ThinCircularProgressView(QWidget* parent = nullptr, qreal size = 12, qreal lineWidth = 2);

    // A fraction 0…1, or none for the spinning ring.
    void setProgress(std::optional<double> progress);
    [[nodiscard]] std::optional<double> progress() const noexcept { return m_progress; }
    void setTaskCount(int count);
    [[nodiscard]] int taskCount() const noexcept { return m_taskCount; }
    void setTint(const QColor& tint);
    // How far the ring has come in: drawn at this scale and opacity (0…1).
    void setAppearance(double appearance);
    [[nodiscard]] double appearance() const noexcept { return m_appearance; }
    [[nodiscard]] bool isSpinning() const { return m_spin.isActive(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSpin();

    qreal m_size;
    qreal m_lineWidth;
    std::optional<double> m_progress;
    int m_taskCount = 0;
    QColor m_tint;
    QTimer m_spin;
    int m_angle = 0;
    double m_appearance = 1;
};

} // namespace vorn
