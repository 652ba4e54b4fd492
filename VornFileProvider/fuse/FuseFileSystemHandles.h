#pragma once

// The open-file and write-state records the request handlers of contents
// and of names share; private to the daemon.

#include "FuseFileSystem.h"

#include "CVornCore/Support/OwnedDescriptor.h"

#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vorn::fp {

// An open file: its contents in the content cache, or the write state of a
// file being written.
struct FuseFileSystem::Handle {
    Item item;
    std::shared_ptr<ContentEntry> entry;
    std::shared_ptr<WriteState> writing;
    int64_t lastEnd = 0;
    // Whether a read of this open file asked for bytes yet.
    bool fetched = false;
    // A read of this open file failed for good (S3 answered, wrongly): the
    // later reads fail with it at once rather than each fetching again; the
    // next open tries afresh.
    std::optional<ProviderError> failure;
};

// A file being written: the staging copy every open handle of it shares.
struct FuseFileSystem::WriteState {
    std::mutex mutex;
    std::string staging;
    cvorn::OwnedDescriptor fd;
    int opens = 0;
    bool dirty = false;
    bool unlinked = false;
    std::optional<std::string> baseETag;
    int64_t pendingUpload = 0;
};

} // namespace vorn::fp
