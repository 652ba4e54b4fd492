#pragma once
// Cancelling an engine call while it runs, as a user's cancel comes.

#include "CVornCore/Preview/CPreviewEngine.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace cvorn::testing {

// The outcome of `call`, run on a thread of its own and cancelled (by the
// frame's id) a moment after the engine starts its task.
template <class Outcome>
Outcome cancelledWhileRunning(const CPreviewEngine& engine, const std::string& frameId, const std::function<Outcome()>& call)
{
    std::optional<Outcome> result;
    std::thread worker([&] { result.emplace(call()); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine.GetActiveTaskCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    engine.CancelTasksForFrame(frameId);
    worker.join();
    return std::move(*result);
}

} // namespace cvorn::testing
