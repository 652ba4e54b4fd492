#pragma once
// What was learned of a file by reading it, remembered per version of the
// file: entries are keyed by the file's path and a content fingerprint
// (CLocalFlowSource::contentFingerprint: the source's options, the file's
// size and modification time), the same notion of "this version of the
// file" that checkpoints use, so a file that changes is read again. The
// most recently stored `capacity` entries are kept. Thread-safe.

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace cvorn {

template <class Value>
class FileVersionCache {
public:
    static constexpr size_t capacity = 256;

    // The value stored for the file at `path` in the version `fingerprint`
    // (taken before the file was read, so that a file that changed while it
    // was read is read again).
    [[nodiscard]] std::optional<Value> find(const std::string& path, uint64_t fingerprint) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
            [&](const Entry& e) { return e.fingerprint == fingerprint && e.path == path; });
        if (entry == m_entries.end())
            return std::nullopt;
        return entry->value;
    }

    void store(const std::string& path, uint64_t fingerprint, Value value)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.remove_if([&](const Entry& e) { return e.fingerprint == fingerprint && e.path == path; });
        m_entries.push_front(Entry{path, fingerprint, std::move(value)});
        if (m_entries.size() > capacity)
            m_entries.pop_back();
    }

    // Drops every version of the file at `path`.
    void forget(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.remove_if([&](const Entry& e) { return e.path == path; });
    }

    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    struct Entry {
        std::string path;
        uint64_t fingerprint = 0;
        Value value;
    };
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently stored first
};

} // namespace cvorn
