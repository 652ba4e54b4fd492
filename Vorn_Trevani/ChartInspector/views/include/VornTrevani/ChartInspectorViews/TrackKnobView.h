#pragma once
// The knob of a slider strip: a pill (its corners half its shorter side) in
// light grey with a thin dark border and a soft shadow. It never takes a
// click, so presses and drags reach the strip under it. Its owner places it.
//
// Main thread only.

#include <QWidget>

namespace vorn::inspector {

class TrackKnobView : public QWidget {
    Q_OBJECT

public:
    explicit TrackKnobView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorn::inspector
