#pragma once
// A small spinning indicator of work in progress (an arc turning once a
// second), shown in place of a status symbol while an account connects or a
// list is being fetched. It turns only while visible.
//
// Main thread only.

#include <QTimer>
#include <QWidget>

namespace vorn {

class StatusSpinner : public QWidget {
    Q_OBJECT

public:
    explicit StatusSpinner(int size, QWidget* parent = nullptr);

    [[nodiscard]] bool isSpinning() const { return m_timer.isActive(); }
    [[nodiscard]] QSize sizeHint() const override { return QSize(m_size, m_size); }

    // The arc at `angle` degrees in `rect`, in `color` (also the list rows').
    static void paintArc(QPainter& painter, const QRectF& rect, int angle, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    int m_angle = 0;
    QTimer m_timer;
};

} // namespace vorn
