/*
 * Computes the SHA-256 of a file in byte order on a background thread: first the prefix already on
 * disk, then the pieces taken from a bounded queue. One mutex guards the queue, the spare buffers,
 * the flags and the digest, and one condition variable wakes both sides. The receiving side feeds
 * add() and then calls finish(), which closes the queue and waits for either a digest or a
 * failure.
 */
#include "DownloadDigest.h"

#include <CVornCore/Connectors/Sha256.h>

#include <QFile>

namespace vorn {

namespace {

constexpr qint64 readBytes = 4 << 20;
constexpr size_t keptSpares = 4;

} // namespace

// The thread uses the other members as soon as it starts, so m_thread has to stay the last one
// declared: members are initialised in declaration order.
DownloadDigest::DownloadDigest(const QString& partPath, qint64 prefixBytes, std::shared_ptr<const std::atomic<bool>> stop)
    : m_stop(std::move(stop))
    , m_thread([this, partPath, prefixBytes] { run(partPath, prefixBytes); })
{
}

DownloadDigest::~DownloadDigest()
{
    {
        std::lock_guard lock(m_mutex);
        m_noMore = true;
        m_failed = true; // a digest nobody waited for is of no use
    }
    m_changed.notify_all();
    m_thread.join();
}

void DownloadDigest::add(std::string bytes)
{
    std::unique_lock lock(m_mutex);
    // The limit is tested before the new piece is counted, so one piece can overshoot it: with 31
    // MiB waiting, a piece of 4 MiB still goes in and makes 35 MiB.
    m_changed.wait(lock, [this] { return m_queuedBytes < maximumQueued || m_failed || m_stop->load(); });
    if (m_failed || m_stop->load())
        return;
    m_queuedBytes += bytes.size();
    m_queue.push_back(std::move(bytes));
    lock.unlock();
    m_changed.notify_all();
}

std::string DownloadDigest::spare()
{
    std::lock_guard lock(m_mutex);
    if (m_spares.empty())
        return {};
    std::string buffer = std::move(m_spares.back());
    m_spares.pop_back();
    return buffer;
}

std::optional<std::string> DownloadDigest::finish()
{
    std::unique_lock lock(m_mutex);
    m_noMore = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_digest.has_value() || m_failed; });
    if (m_failed || m_stop->load())
        return std::nullopt;
    return m_digest;
}

void DownloadDigest::run(const QString& partPath, qint64 prefixBytes)
{
    cvorn::Sha256 hash;
    const auto fail = [this] {
        {
            std::lock_guard lock(m_mutex);
            m_failed = true;
        }
        m_changed.notify_all();
    };
    if (prefixBytes > 0) {
        // Only the bytes before this run's first one: the worker appends
        // after them meanwhile, through a handle of its own.
        QFile part(partPath);
        if (!part.open(QIODevice::ReadOnly))
            return fail();
        std::string buffer(size_t(readBytes), '\0');
        qint64 left = prefixBytes;
        while (left > 0) {
            if (m_stop->load())
                return fail();
            // The cap keeps bytes appended after the prefix out of this pass, since they also come
            // through the queue and would be hashed twice. Full reads of a 10 MiB prefix take 4, 4
            // and 2 MiB.
            const qint64 got = part.read(buffer.data(), std::min(left, readBytes));
            if (got <= 0)
                return fail();
            hash.add(std::string_view(buffer.data(), size_t(got)));
            left -= got;
        }
    }
    while (true) {
        std::string piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_noMore || m_stop->load(); });
            if (m_stop->load() || (m_failed && m_noMore))
                break;
            // An empty queue here means m_noMore woke the wait, so every piece has been hashed.
            if (m_queue.empty()) {
                m_digest = hash.finishHex();
                break;
            }
            piece = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Hashing runs without the lock, so add() can queue the next piece meanwhile.
        hash.add(piece);
        {
            std::lock_guard lock(m_mutex);
            m_queuedBytes -= piece.size();
            if (m_spares.size() < keptSpares) {
                piece.clear();
                m_spares.push_back(std::move(piece));
            }
        }
        m_changed.notify_all();
    }
    {
        // Stopped: finish() must not wait for a digest that never comes.
        std::lock_guard lock(m_mutex);
        if (!m_digest)
            m_failed = true;
    }
    m_changed.notify_all();
}

} // namespace vorn
