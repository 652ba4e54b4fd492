#pragma once
// One tool call run as the assistant runs it: on a worker thread, while the
// main thread's event loop serves the document work the tool hands it.

#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include "PipelineTestSupport.h"

#include <atomic>
#include <string>
#include <thread>

namespace vorn::test {

// The tool message's text (empty when it has none).
inline std::string callOnAWorker(const AnyIntelligenceTool& tool, const std::string& arguments)
{
    IntelligenceToolCallResult result;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        result = IntelligenceToolbox::run({"call", tool.name, arguments}, tool, {});
        done = true;
    });
    processEventsUntil([&] { return done.load(); }, 60000);
    worker.join();
    return result.message.content.value_or("");
}

} // namespace vorn::test
