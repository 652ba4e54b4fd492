#pragma once
// A frame's controller as the document and the frame's views know it: the
// object that runs the frame's computations and publishes their results.
//
// It is the one writer of the frame's state (FrameState, held by the
// DataFrame) and its one announcer: every change goes through update(),
// which makes the next snapshot and emits stateChanged once with what
// changed. Views connect to their own frame's controller, so no view hears
// another frame's changes and none needs to look at who sent a change.
//
// The document makes one per frame on first demand (through its services'
// maker; a controller that computes nothing without one) and keeps it until
// the frame is removed; it binds the controller once the frame's set-up ends
// (the frame added to the document, a project or data file read).
//
// Main thread only.

#include "VornTrevani/Document/FrameState.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <utility>

namespace vorn {

class DataFrame;

class FrameController : public QObject {
    Q_OBJECT

public:
    explicit FrameController(DataFrame& frame, QObject* parent = nullptr);
    ~FrameController() override;

    // The frame (none once it is gone).
    [[nodiscard]] DataFrame* dataFrame() const;
    // The frame's current snapshot; the empty one once the frame is gone.
    [[nodiscard]] const FrameStatePtr& state() const;

    // The one way the frame's state changes: `edit` is applied to the next
    // snapshot (the current one when nothing but the frame holds it, a copy
    // otherwise, so a snapshot someone keeps never changes), which becomes
    // the frame's; then stateChanged announces `changes`. Nothing once the
    // frame is gone.
    template <class Edit>
    void update(FrameChanges changes, Edit&& edit)
    {
        if (FrameState* next = nextState()) {
            std::forward<Edit>(edit)(*next);
            announce(changes);
        }
    }
    // Stores like update() without announcing, for a result the views are
    // shown together with a later one (a schema with its preview): that
    // one's announcement names both.
    template <class Edit>
    void store(Edit&& edit)
    {
        if (FrameState* next = nextState())
            std::forward<Edit>(edit)(*next);
    }
    // Announces `changes` without a new snapshot: a stored field of the
    // frame changed (view, filter panel, name, steps, settings, dictionary).
    // Nothing when `changes` is empty.
    void announce(FrameChanges changes);

    // Starts following the frame (its first computation included); once,
    // later calls do nothing. The document calls it when the frame's set-up
    // ends.
    void bind();
    [[nodiscard]] bool isBound() const noexcept { return m_bound; }

    // Fetches one page of the custom column being edited; a page already
    // loaded is not fetched again.
    virtual void loadCustomColumnPage(int64_t page, int64_t pageSize) = 0;

signals:
    // After every announcement, with what changed (never empty).
    void stateChanged(vorn::FrameChanges changes);

protected:
    // What bind() starts; nothing by default.
    virtual void startObserving() {}

private:
    FrameState* nextState();

    QPointer<DataFrame> m_frame;
    bool m_bound = false;
};

using FrameControllerPtr = std::shared_ptr<FrameController>;

} // namespace vorn
