#pragma once
// The SHA-256 of a model download, computed on a thread of its own so that
// receiving and writing the next bytes never waits for the digest: first
// the part of the file already on disk (a resumed download), then every
// piece handed over, in order.
//
// Owned by the download's worker: add(), spare() and finish() come from that
// one thread. At most `maximumQueued` bytes wait; add() blocks beyond that.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorn {

class DownloadDigest {
public:
    // Starts hashing the first `prefixBytes` of `partPath` (0: nothing on
    // disk yet). `stop` ends the work early; finish() then has no digest.
    DownloadDigest(const QString& partPath, qint64 prefixBytes, std::shared_ptr<const std::atomic<bool>> stop);
    ~DownloadDigest();
    DownloadDigest(const DownloadDigest&) = delete;
    DownloadDigest& operator=(const DownloadDigest&) = delete;

    // The next bytes of the file, after everything handed over before.
    void add(std::string bytes);
    // An emptied buffer of an earlier add(), to receive into (saves
    // allocating and faulting in a new one per piece); empty when none.
    [[nodiscard]] std::string spare();
    // Waits for the queued bytes: the lower-case hexadecimal digest, or none
    // when the part on disk could not be read whole or the download stopped.
    [[nodiscard]] std::optional<std::string> finish();

private:
    void run(const QString& partPath, qint64 prefixBytes);

    static constexpr size_t maximumQueued = 32u << 20;

    std::shared_ptr<const std::atomic<bool>> m_stop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    std::vector<std::string> m_spares;
    size_t m_queuedBytes = 0;
    bool m_noMore = false;
    bool m_failed = false;
    std::optional<std::string> m_digest;
    std::thread m_thread;
};

} // namespace vorn
