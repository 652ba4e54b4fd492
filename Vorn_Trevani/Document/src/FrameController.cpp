#include "VornTrevani/Document/FrameController.h"

#include "VornTrevani/Document/DataFrame.h"

namespace vorn {

FrameController::FrameController(DataFrame& frame, QObject* parent)
    : QObject(parent)
    , m_frame(&frame)
{
}

FrameController::~FrameController() = default;

DataFrame* FrameController::dataFrame() const
{
    return m_frame.data();
}

const FrameStatePtr& FrameController::state() const
{
    static const FrameStatePtr empty = std::make_shared<const FrameState>();
    const DataFrame* frame = m_frame.data();
    return frame ? frame->m_state : empty;
}

FrameState* FrameController::nextState()
{
    DataFrame* frame = m_frame.data();
    if (!frame)
        return nullptr;
    FrameStatePtr& current = frame->m_state;
    // Held by someone besides the frame: that holder keeps its snapshot as
    // it is and the frame takes a copy. Every snapshot is made non-const
    // (DataFrame, and here), so editing the one only the frame holds is safe.
    if (current.use_count() != 1)
        current = std::make_shared<FrameState>(*current);
    return const_cast<FrameState*>(current.get());
}

void FrameController::announce(FrameChanges changes)
{
    if (changes)
        emit stateChanged(changes);
}

void FrameController::bind()
{
    if (m_bound)
        return;
    m_bound = true;
    startObserving();
}

} // namespace vorn
