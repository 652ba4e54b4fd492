#pragma once
// The colour picker of the colour popover: a saturation-brightness square in
// the current hue, an alpha strip over a checkerboard, a hue strip, and five
// fields (hexadecimal, red, green, blue, alpha percent). Dragging in an area
// reports each change (colorEdited) and commits on release (colorCommitted);
// a field commits when its edit ends (a refused entry shows the current
// values again). The picker keeps its own hue and saturation, so a grey or
// black passed through keeps the hue the user chose.
//
// setColor from outside reports nothing, and is ignored while the picker is
// itself reporting a change (the colour coming back through its owner).
//
// Main thread only.

#include "VornTrevani/ChartInspector/HsbColor.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace vorn::inspector {

class TrackKnobView;

// The square: saturation across, brightness up.
class SaturationBrightnessView : public QWidget {
    Q_OBJECT

public:
    explicit SaturationBrightnessView(QWidget* parent = nullptr);
    void setComponents(double hue, double saturation, double brightness);
    [[nodiscard]] QPointF indicatorCentre() const;

Q_SIGNALS:
    void picked(double saturation, double brightness);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pickAt(QPointF point);

    double m_hue = 0;
    double m_saturation = 1;
    double m_brightness = 1;
};

// A strip of the hue spectrum or of the colour fading to transparent, with
// a knob on its value. The track stands 6 points in from each end and 2 from
// top and bottom, so the knob may stand beyond it.
class ColorStripView : public QWidget {
    Q_OBJECT

public:
    enum class Kind { hue, alpha };
    static constexpr qreal endInset = 6;
    static constexpr qreal edgeInset = 2;

    explicit ColorStripView(Kind kind, QWidget* parent = nullptr);

    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    void setBaseColor(const chart::Color& color);
    [[nodiscard]] QRectF trackRect() const;
    [[nodiscard]] TrackKnobView* knob() const { return m_knob; }

Q_SIGNALS:
    void picked(double value);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pickAt(QPointF point);
    void placeKnob();

    Kind m_kind;
    double m_value;
    chart::Color m_base;
    TrackKnobView* m_knob = nullptr;
};

class HsbColorPickerView : public QWidget {
    Q_OBJECT

public:
    explicit HsbColorPickerView(QWidget* parent = nullptr);

    [[nodiscard]] const chart::Color& color() const { return m_state.color(); }
    [[nodiscard]] const HsbPickerState& state() const { return m_state; }
    void setColor(const chart::Color& color);

    [[nodiscard]] SaturationBrightnessView* square() const { return m_square; }
    [[nodiscard]] ColorStripView* alphaStrip() const { return m_alpha; }
    [[nodiscard]] ColorStripView* hueStrip() const { return m_hue; }
    // Hexadecimal, red, green, blue, alpha.
    [[nodiscard]] QLineEdit* field(int index) const { return m_fields[size_t(index)]; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width + 104; }
    [[nodiscard]] QSize sizeHint() const override { return QSize(226, 226 + 104); }

Q_SIGNALS:
    void colorEdited(const vorn::chart::Color& color);
    void colorCommitted(const vorn::chart::Color& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState();
    void report(HsbReport report);
    void fieldEditEnded(int index);

    HsbPickerState m_state;
    bool m_reporting = false;
    SaturationBrightnessView* m_square = nullptr;
    ColorStripView* m_alpha = nullptr;
    ColorStripView* m_hue = nullptr;
    std::array<QLineEdit*, 5> m_fields {};
    std::array<QLabel*, 5> m_captions {};
};

} // namespace vorn::inspector
