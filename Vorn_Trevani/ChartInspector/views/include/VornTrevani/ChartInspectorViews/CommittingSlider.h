#pragma once
// Sliders that tell the end of an edit: valueChanged while the value moves,
// and editEnded once when a press (with its drag) or a key press or a wheel
// turn has ended with a value other than the one before it. A press released
// where it began, or a drag back to its start, ends no edit.
//
// CommittingSlider is a straight slider, CommittingDial a circular one.
//
// Main thread only.

#include <QDial>
#include <QSlider>

namespace vorn::inspector {

// The value at the start of an edit, and whether the end changed it.
class EditEndTracker {
public:
    void begin(int value) { m_start = value; }
    [[nodiscard]] bool changed(int value) const { return value != m_start; }

private:
    int m_start = 0;
};

class CommittingSlider : public QSlider {
    Q_OBJECT

public:
    explicit CommittingSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

Q_SIGNALS:
    void editEnded();
    // A drag let go where it began: nothing is committed, and what the drag
    // previewed is to be taken back.
    void editAbandoned();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    EditEndTracker m_edit;
};

class CommittingDial : public QDial {
    Q_OBJECT

public:
    explicit CommittingDial(QWidget* parent = nullptr);

Q_SIGNALS:
    void editEnded();
    // A drag let go where it began, as the slider's.
    void editAbandoned();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    EditEndTracker m_edit;
};

} // namespace vorn::inspector
