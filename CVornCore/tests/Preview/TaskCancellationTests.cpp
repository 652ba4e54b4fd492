// Cancels that must reach a call wherever it is: registered, or still on its
// way to the engine; and the databases of work the user does not wait on,
// whose threads yield to the previews.

#include "Preview/EngineState.h"
#include "Preview/TaskRegistry.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace cvorn;

namespace {

// The niceness of each of the process's threads, from /proc.
std::vector<int> threadNiceness()
{
    std::vector<int> values;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // After the command's closing parenthesis: the state is field 3 and
        // the niceness field 19.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
            if (i == 19)
                values.push_back(std::stoi(field));
        }
    }
    return values;
}

int ownNiceness()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

} // namespace

TEST(TaskCancellation, ACallCancelledBeforeItRegistersStartsCancelledAndAFrameCancelDoesNot)
{
    TaskRegistry registry;
    // Cancelled on its way: the call's task is cancelled from its start, once.
    registry.cancelCall("call-1");
    {
        const TaskRegistry::Task task(registry, "call-1");
        EXPECT_TRUE(task.isCancelled());
        EXPECT_TRUE(task.cancellation().requested());
    }
    {
        const TaskRegistry::Task again(registry, "call-1");
        EXPECT_FALSE(again.isCancelled());
    }
    // A running call is cancelled as any task is, and leaves nothing behind.
    {
        const TaskRegistry::Task running(registry, "call-2");
        const TaskRegistry::Task other(registry, "call-3");
        registry.cancelCall("call-2");
        EXPECT_TRUE(running.isCancelled());
        EXPECT_FALSE(other.isCancelled());
    }
    EXPECT_FALSE(TaskRegistry::Task(registry, "call-2").isCancelled());
    // A frame's previews reuse its id: cancelling none of them now never
    // cancels the next. Nor does a call's cancel reach the frame's exports.
    registry.cancelFrame("frame");
    EXPECT_FALSE(TaskRegistry::Task(registry, "frame").isCancelled());
    registry.cancelCall("call-4");
    EXPECT_FALSE(TaskRegistry::Task(registry, "call-4", TaskRegistry::Kind::export_).isCancelled());
    EXPECT_EQ(registry.activeCount(), 0);
}

TEST(TaskCancellation, CallsCancelledOnTheWayAreRememberedWithinABound)
{
    TaskRegistry registry;
    // Calls whose work was skipped never register: the oldest are forgotten.
    for (int i = 0; i < 1000; ++i)
        registry.cancelCall("skipped-" + std::to_string(i));
    EXPECT_FALSE(TaskRegistry::Task(registry, "skipped-0").isCancelled());
    EXPECT_TRUE(TaskRegistry::Task(registry, "skipped-999").isCancelled());
}

TEST(BackgroundDatabase, ItsWorkerThreadsRunAtALowerPriorityAndTheCallerKeepsItsOwn)
{
    const int callerBefore = ownNiceness();
    const auto countLowered = [&] {
        const std::vector<int> values = threadNiceness();
        return std::count_if(values.begin(), values.end(), [&](int value) { return value > callerBefore; });
    };
    const auto before = countLowered();
    {
        const auto database = openBackgroundQueryDatabase({});
        if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(countLowered(), before);
        }
        EXPECT_EQ(ownNiceness(), callerBefore);
        // It answers queries as any query database does.
        const DuckConnection connection = database->restricted->connect();
        const DuckResult result = connection.query("SELECT sum(i) FROM range(1000) t(i)");
        EXPECT_EQ(result.text(0, 0).value_or(""), "499500");
    }
    // A database of the previews keeps the caller's priority.
    const auto previews = openQueryDatabase({});
    EXPECT_EQ(countLowered(), before);
}
