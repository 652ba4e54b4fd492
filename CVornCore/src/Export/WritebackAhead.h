#pragma once
// Starts the disk writes of a file while it is still being written (private
// to the engine).
//
// An export flushes its finished file to disk before moving it into place
// (ExportDestination), so that a crash never leaves a half file under the
// user's name. Left to the end, that flush waits for every byte at once
// (a tenth to half a second for a gigabyte); started while the writer still
// runs, most of it is done by the time the file is complete. Every 50 ms a
// thread asks the system to begin writing what was added to the file
// (sync_file_range with SYNC_FILE_RANGE_WRITE: it starts the writes and
// waits for none of them), from the moment the file appears until the
// object goes. Only a regular file is followed; a folder (a partitioned
// export) is left to the final flush. Failures are ignored: the final flush
// says them.
//
// Made and destroyed on the export's thread.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace cvorn {

class WritebackAhead {
public:
    explicit WritebackAhead(std::string path);
    ~WritebackAhead();
    WritebackAhead(const WritebackAhead&) = delete;
    WritebackAhead& operator=(const WritebackAhead&) = delete;

private:
    void follow();

    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace cvorn
