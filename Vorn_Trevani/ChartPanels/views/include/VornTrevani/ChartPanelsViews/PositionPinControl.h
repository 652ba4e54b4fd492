#pragma once
// The pin control of free-standing items: a frame standing for the chart, a
// box for the item in its middle, and pins from the box to the edges the item
// is pinned to (a dashed line inside the box for a centred axis). A click
// picks pins from the same geometry the drawing uses (pinGeometry); a click
// repeating the pins shown reports them only while the item is placed
// automatically (the pins then drawn faded), so it can be fixed there.
// The keyboard picks as a click does: the arrows move each pin one step
// toward an edge or back to the centre, Space or Return picks the pins
// shown.
//
// Main thread only.

#include "VornTrevani/ChartPanels/PositionPins.h"

#include <QWidget>

namespace vorn::panels {

class PositionPinControl final : public QWidget {
    Q_OBJECT

public:
    explicit PositionPinControl(QWidget* parent = nullptr);

    [[nodiscard]] PinAxes pinAxes() const noexcept { return m_pins; }
    void setPinAxes(PinAxes pins);
    [[nodiscard]] bool isAutoMode() const noexcept { return m_auto; }
    void setAutoMode(bool automatic);
    [[nodiscard]] PinGeometry geometryNow() const { return pinGeometry(QRectF(rect())); }

    [[nodiscard]] QSize sizeHint() const override { return QSize(200, 76); }
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(60, 76); }

    // The pins' colour (102, 144, 207).
    static QColor accentColor();

Q_SIGNALS:
    void pinsPicked(vorn::panels::PinAxes pins);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reports the pins unless they repeat the ones shown while fixed.
    void pick(PinAxes picked);

    PinAxes m_pins;
    bool m_auto = true;
};

} // namespace vorn::panels
