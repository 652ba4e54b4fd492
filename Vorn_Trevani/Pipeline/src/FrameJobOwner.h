#pragma once
// Who a frame job works for: the frame's controller (results announced to
// the views) or, for the frame's own jobs, the frame alone (results only
// stored). Jobs hold it weakly and lock it on the main thread when they
// apply a result.

#include "VornTrevani/Pipeline/DataFrameController.h"

#include <QPointer>

#include <memory>

namespace vorn {

struct FrameJobOwner {
    // Main thread: the controller (kept alive while a step runs; null for
    // the frame's own job) and the frame, or no frame once either is gone.
    struct Locked {
        std::shared_ptr<DataFrameController> controller;
        DataFrame* frame = nullptr;
    };

    FrameJobOwner() = default;
    FrameJobOwner(DataFrame& frame, DataFrameController* controller)
        : controller(controller ? controller->weak_from_this() : std::weak_ptr<DataFrameController>())
        , hasController(controller != nullptr)
        , frame(&frame)
    {
    }

    [[nodiscard]] Locked lock() const
    {
        if (!hasController)
            return {nullptr, frame.data()};
        auto locked = controller.lock();
        DataFrame* target = locked ? locked->dataFrame() : nullptr;
        return {std::move(locked), target};
    }
    // Any thread: the owner still exists (a worker never locks the
    // controller: its last reference must never drop on a worker).
    [[nodiscard]] bool alive() const { return hasController ? !controller.expired() : !frame.isNull(); }

    std::weak_ptr<DataFrameController> controller;
    bool hasController = false;
    QPointer<DataFrame> frame;
};

} // namespace vorn
