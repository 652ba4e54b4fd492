/*
 * Passes a frame's controller changes to one handler, even when the controller appears only after
 * construction. In that case the follower listens to the document until the frame has a
 * controller, then connects to it directly.
 */
#include "VornTrevani/EditorViews/FrameControllerFollower.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"

namespace vorn {

FrameControllerFollower::FrameControllerFollower(DataFrame& frame, std::function<void(FrameChanges)> handler, QObject* parent)
    : QObject(parent)
    , m_frame(&frame)
    , m_handler(std::move(handler))
{
    if (FrameController* controller = frame.controller()) {
        attach(*controller);
        return;
    }
    Document* document = frame.document();
    if (!document)
        return;
    const Uuid id = frame.id();
    m_waiting = connect(document, &Document::frameStateChanged, this, [this, id](const Uuid& changed, FrameChanges changes) {
        if (changed != id || !m_frame)
            return;
        FrameController* controller = m_frame->controller();
        if (!controller)
            return;
        // Waiting ends before attaching, so later document events cannot attach again and call the
        // handler twice.
        disconnect(m_waiting);
        attach(*controller);
        // attach hears only later signals, so the change that revealed the controller is passed on
        // by hand.
        if (m_handler)
            m_handler(changes);
    });
}

void FrameControllerFollower::attach(FrameController& controller)
{
    m_controller = &controller;
    connect(&controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
        if (m_handler)
            m_handler(changes);
    });
}

} // namespace vorn
