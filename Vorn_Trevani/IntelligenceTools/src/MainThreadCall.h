#pragma once
// Runs a piece of document work on the main thread and waits for it: called
// on the main thread it runs at once; from a worker it is posted and the
// worker blocks until it ran, its result or exception carried back.

#include <VornTrevani/Platform/MainThread.h>

#include <future>
#include <memory>
#include <type_traits>

namespace vorn {

template <class Work>
auto onMainThread(Work work) -> std::invoke_result_t<Work>
{
    using Result = std::invoke_result_t<Work>;
    if (isMainThread())
        return work();
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    postToMain([task] { (*task)(); });
    return result.get();
}

} // namespace vorn
