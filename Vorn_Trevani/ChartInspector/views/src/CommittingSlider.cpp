/*
 * Adds end-of-edit signals to QSlider and QDial, so that owners can follow the value as it moves
 * and commit once. Each handler gives m_edit the value before the base class acts and asks
 * afterwards whether it changed. A mouse edit runs from press to release, while a key press or
 * wheel event is an edit of its own.
 */
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vorn::inspector {

CommittingSlider::CommittingSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void CommittingSlider::mousePressEvent(QMouseEvent* event)
{
    m_edit.begin(value());
    QSlider::mousePressEvent(event);
}

void CommittingSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // A drag from 40 to 55 and back to 40 ends in editAbandoned, so a listener can drop its
    // preview without a commit.
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
    else
        Q_EMIT editAbandoned();
}

void CommittingSlider::keyPressEvent(QKeyEvent* event)
{
    m_edit.begin(value());
    QSlider::keyPressEvent(event);
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
}

void CommittingSlider::wheelEvent(QWheelEvent* event)
{
    m_edit.begin(value());
    QSlider::wheelEvent(event);
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
}

CommittingDial::CommittingDial(QWidget* parent)
    : QDial(parent)
{
}

void CommittingDial::mousePressEvent(QMouseEvent* event)
{
    // QDial jumps to the pointer's angle on the press itself, so the old value has to be taken
    // first.
    m_edit.begin(value());
    QDial::mousePressEvent(event);
}

void CommittingDial::mouseReleaseEvent(QMouseEvent* event)
{
    QDial::mouseReleaseEvent(event);
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
    else
        Q_EMIT editAbandoned();
}

void CommittingDial::keyPressEvent(QKeyEvent* event)
{
    m_edit.begin(value());
    QDial::keyPressEvent(event);
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
}

void CommittingDial::wheelEvent(QWheelEvent* event)
{
    m_edit.begin(value());
    QDial::wheelEvent(event);
    if (m_edit.changed(value()))
        Q_EMIT editEnded();
}

} // namespace vorn::inspector
