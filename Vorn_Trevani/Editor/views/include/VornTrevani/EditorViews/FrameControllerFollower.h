#pragma once
// Follows one frame's controller for a view: the handler hears every change
// the controller announces, and only those of that frame. A frame that has
// no controller yet when the view is made gets one later; its first
// announcement reaches the view through the document, and from then on the
// view hears the controller itself.
//
// Main thread only. Owned by the view it serves (a child QObject).

#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Foundation/Signal.h>

#include <QObject>
#include <QPointer>

#include <functional>

namespace vorn {

class DataFrame;
class FrameController;

class FrameControllerFollower : public QObject {
    Q_OBJECT

public:
    FrameControllerFollower(DataFrame& frame, std::function<void(FrameChanges)> handler, QObject* parent);

    [[nodiscard]] FrameController* controller() const { return m_controller.data(); }

private:
    void attach(FrameController& controller);

    QPointer<DataFrame> m_frame;
    QPointer<FrameController> m_controller;
    std::function<void(FrameChanges)> m_handler;
    QMetaObject::Connection m_waiting;
};

} // namespace vorn
