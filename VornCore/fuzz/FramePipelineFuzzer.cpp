// A frame's steps decoded from any bytes (a frame record, as a project file
// holds it) and run over a small CSV file through the preview engine, as the
// application runs a frame: compiled, prepared, then previewed.
//
// Properties checked on every input:
// - the engine answers with a schema and a preview, or fails with VornError:
//   no crash, no other exception, no sanitizer report;
// - no hang: a watchdog cancels the engine's tasks once a frame has run for
//   `cancelAfter`, and the calls must then return (libFuzzer's -timeout
//   reports a frame that does not).
//
// The record's own source is replaced by the small file, so that every input
// exercises the steps (nested frames, user queries and remote sources have
// fuzz coverage of their own through the project reader).

#include "VornCore/Errors/VornError.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/AnyFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr auto cancelAfter = std::chrono::seconds(2);

// Cancels the engine's tasks when an armed deadline passes. One thread for
// the whole run; never destroyed (libFuzzer exits without unwinding).
class Watchdog {
public:
    explicit Watchdog(const vorn::PreviewEngine& engine)
        : m_engine(engine)
        , m_thread([this] { watch(); })
    {
        m_thread.detach();
    }

    void arm()
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + cancelAfter;
        m_changed.notify_all();
    }
    void disarm()
    {
        std::lock_guard lock(m_mutex);
        m_deadline.reset();
        m_changed.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_deadline) {
                m_changed.wait(lock);
            } else if (m_changed.wait_until(lock, *m_deadline) == std::cv_status::timeout && m_deadline
                && std::chrono::steady_clock::now() >= *m_deadline) {
                m_deadline.reset();
                m_engine.cancelAllTasks();
            }
        }
    }

    const vorn::PreviewEngine& m_engine;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::thread m_thread;
};

struct Fixture {
    std::string folder;
    vorn::Json source;
    vorn::PreviewEngine* engine = nullptr;
    Watchdog* watchdog = nullptr;
};

Fixture* fixture = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture = new Fixture;
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-frame-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    fixture->folder = pattern;
    // libFuzzer ends with exit(): the folder goes then.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fixture->folder, ignored);
    });
    const std::string file = fixture->folder + "/rows.csv";
    std::ofstream(file) << "id,name,price,day,flag\n1,apple,1.5,2024-01-02,true\n2,Pear ,,2024-02-29,false\n"
                           "3,,-7.25,,\n4,apple,1e3,1999-12-31,true\n5,\"kiwi, green\",0,2024-01-02,false\n";
    fixture->source = vorn::AnyFlowSource(vorn::LocalFlowSource(vorn::FileUrl(file))).toJson();
    fixture->engine = new vorn::PreviewEngine(vorn::EngineCacheFolders::inside(fixture->folder + "/cache"));
    fixture->watchdog = new Watchdog(*fixture->engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vorn::Json record = vorn::Json::parse(data, data + size, nullptr, false);
    if (!record.is_object())
        return 0;
    record["source"] = fixture->source;
    vorn::FlowDataFramePtr frame;
    try {
        frame = vorn::FlowDataFrame::fromJson(record);
    } catch (const vorn::DecodingError&) {
        return 0;
    }
    fixture->watchdog->arm();
    try {
        (void)fixture->engine->getSchema(*frame, {});
    } catch (const vorn::VornError&) {
    }
    try {
        (void)fixture->engine->getPreview(*frame, {}, 20);
    } catch (const vorn::VornError&) {
    }
    fixture->watchdog->disarm();
    return 0;
}
