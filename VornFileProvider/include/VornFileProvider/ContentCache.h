#pragma once
// The downloaded contents of S3 objects: one file per object version in
// "$XDG_CACHE_HOME/vorn-trevani/s3/contents" (the folder private, 0700; the
// files 0600), holding the object's bytes at their own offsets, with the
// ranges that have arrived. A version that has arrived whole is kept across
// runs and reused while its object keeps that eTag; the others are dropped
// when the file system starts.
//
// The folder is bounded: when the whole versions pass `maximumBytes`, the
// least recently used that nobody reads are removed. Credentials never come
// here: only object bytes do.
//
// Any thread: the cache's map has one lock, each entry another; readers
// wait on an entry until the bytes they need have arrived or its fetch failed.

#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Items.h"

#include "CVornCore/Support/OwnedDescriptor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vorn::fp {

// Byte ranges [start, end) merged as they arrive.
class RangeSet {
public:
    void add(int64_t start, int64_t end);
    [[nodiscard]] bool contains(int64_t start, int64_t end) const;
    // The end of the run that covers `position` (position itself when none does).
    [[nodiscard]] int64_t coveredUntil(int64_t position) const;
    [[nodiscard]] int64_t bytes() const;
    [[nodiscard]] size_t runs() const noexcept { return m_runs.size(); }

private:
    std::map<int64_t, int64_t> m_runs; // start → end
};

class ContentEntry {
public:
    ContentEntry(std::string path, cvorn::OwnedDescriptor fd, int64_t size, bool complete);
    ContentEntry(const ContentEntry&) = delete;
    ContentEntry& operator=(const ContentEntry&) = delete;

    [[nodiscard]] int fd() const noexcept { return m_fd.get(); }
    [[nodiscard]] int64_t size() const noexcept { return m_size; }
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }

    // Whether [start, end) has arrived (cut at the size).
    [[nodiscard]] bool has(int64_t start, int64_t end) const;
    [[nodiscard]] bool isComplete() const;
    // Bytes [start, end) are in the file.
    void arrived(int64_t start, int64_t end);
    // A fetch that feeds this entry failed: waiting readers get the error.
    void failed(const ProviderError& error);
    void clearFailure();
    // Until [start, end) has arrived, a fetch failed, or the time passes;
    // the failure, or none.
    [[nodiscard]] std::optional<ProviderError> wait(int64_t start, int64_t end, std::chrono::milliseconds timeout);

    // The stream that fills the entry from a position onwards, while one runs.
    [[nodiscard]] bool claimStream(int64_t from);
    void streamEnded();
    [[nodiscard]] std::optional<int64_t> streamPosition() const;
    void streamAt(int64_t position);

private:
    friend class ContentCache;
    std::string m_path;
    cvorn::OwnedDescriptor m_fd;
    int64_t m_size;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrival;
    RangeSet m_present;
    std::optional<ProviderError> m_failure;
    std::optional<int64_t> m_stream;
};

class ContentCache {
public:
    struct Options {
        std::string folder;
        int64_t maximumBytes = int64_t(10) << 30;
    };

    // Makes the folder (0700), drops versions that never arrived whole, and
    // keeps within the bound. Throws ProviderFailure when the folder cannot be made.
    explicit ContentCache(Options options);

    // The entry of the version `etag` of an object of `size` bytes; a new
    // one (nothing arrived) when it is not here.
    [[nodiscard]] std::shared_ptr<ContentEntry> entry(const ItemIdentifier& identifier, const std::string& etag, int64_t size);
    // An entry of this version, if one is open or whole on disk.
    [[nodiscard]] std::shared_ptr<ContentEntry> existing(const ItemIdentifier& identifier, const std::string& etag);
    // The entry has arrived whole: it counts against the bound from now.
    void completed(const std::shared_ptr<ContentEntry>& entry);
    // A finished upload's file becomes the version `etag` (moved, not copied).
    void adopt(const ItemIdentifier& identifier, const std::string& etag, const std::string& file);
    // Every version of the item goes (it was deleted, or changed on S3).
    void drop(const ItemIdentifier& identifier);
    // Removes least recently used whole versions until the bound holds.
    void evict();

    [[nodiscard]] int64_t storedBytes() const;
    [[nodiscard]] const std::string& folder() const noexcept { return m_options.folder; }

private:
    struct Stored {
        std::weak_ptr<ContentEntry> open;
        std::shared_ptr<ContentEntry> held; // kept while being filled
        std::string path;
        int64_t bytes = 0;
        std::chrono::steady_clock::time_point used;
        bool complete = false;
    };
    [[nodiscard]] std::string fileOf(const ItemIdentifier& identifier, const std::string& etag) const;
    void evictLocked();

    Options m_options;
    mutable std::mutex m_mutex;
    std::map<std::string, Stored> m_stored; // by file name
};

} // namespace vorn::fp
