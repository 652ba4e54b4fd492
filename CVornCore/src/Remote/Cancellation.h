#pragma once
// A request's cancellation as seen by code that blocks outside DuckDB: a
// remote connector waiting on a socket asks it between waits and gives up
// when it is set. Cheap to copy; every copy reads the same flag. Safe to read
// from any thread.

#include "CVornCore/Sql/EngineFailure.h"

#include <atomic>
#include <memory>

namespace cvorn {

class Cancellation {
public:
    // Never cancelled: for calls that are not part of a cancellable task.
    Cancellation()
        : m_flag(std::make_shared<std::atomic<bool>>(false))
    {
    }
    explicit Cancellation(std::shared_ptr<const std::atomic<bool>> flag)
        : m_flag(std::move(flag))
    {
    }

    [[nodiscard]] bool requested() const noexcept { return m_flag->load(std::memory_order_relaxed); }
    // Throws EngineFailure (error.task.cancelled) once cancellation was asked for.
    void throwIfRequested() const
    {
        if (requested())
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
    }

private:
    std::shared_ptr<const std::atomic<bool>> m_flag;
};

} // namespace cvorn
