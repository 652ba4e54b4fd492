#pragma once
// The S3 folder as a FUSE 3 file system (libfuse's low-level API). How the
// kernel's requests map onto the file system's model:
//
//   lookup, readdir   the cache store, filled by the enumerators the first
//                     time a folder is asked for in this run (all its pages,
//                     then reconciled), kept current by the watchers
//   open, read        contents in the content cache, fetched on first read:
//                     small objects whole, large ones by the range a read
//                     needs (widened to the extents of partial fetches), and
//                     a read that follows the one before starts one stream to
//                     the end that later reads wait on
//   write             a private local copy (the staging file), uploaded on
//                     flush (close) and fsync: one PutObject or a multipart
//                     upload, so an object is replaced whole or not at all; a
//                     failed upload keeps the copy for a retry, records it in
//                     the cache store and fails the close
//   mkdir, unlink,    the requests of the same names: folder markers,
//   rmdir, rename     deletes, renames and moves by copy and delete
//   getxattr          "user.s3.uri": the item's s3:// address
//
// When the watchers' reconciliation records changes, the kernel's entries
// of the changed items are invalidated (fuse_lowlevel_notify_inval_*), on a
// thread of its own (never a request's).
//
// The session runs its request loop on threads of its own (run()); every
// request blocks one of them until S3 has answered.

#include "InodeTable.h"

#include "VornFileProvider/ContentCache.h"
#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/FileProviderExtension.h"
#include "VornFileProvider/ListingBounds.h"
#include "VornFileProvider/SyncAnchors.h"

#include <fuse_lowlevel.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace vorn::fp {

class FileProviderCache;

struct FuseOptions {
    std::string mountPoint;
    // Where files being written are kept until they are uploaded.
    std::string stagingFolder;
    double entryTimeout = 60;
    double attrTimeout = 60;
    unsigned maximumThreads = 16;
    // How far the first listing of a folder is followed.
    ListingBounds listingBounds;
};

class FuseFileSystem {
public:
    FuseFileSystem(FileProviderExtension& extension, ContentCache& contents, FuseOptions options);
    ~FuseFileSystem();
    FuseFileSystem(const FuseFileSystem&) = delete;
    FuseFileSystem& operator=(const FuseFileSystem&) = delete;

    // Makes the session and mounts it; false with the reason.
    bool mount(std::string* error);
    // The request loop, on threads of its own; returns when the session ends.
    int run();
    // Ends the loop and unmounts (any thread; safe to call twice).
    void exit();

    // The cache recorded changes: the kernel's entries of them are dropped
    // (on the invalidation thread; no wait).
    void changesRecorded();
    // The same, returning once they are dropped (at most `timeout`), so that
    // a caller who changed the cache can answer knowing the folder shows it.
    void applyRecordedChanges(std::chrono::milliseconds timeout);
    // Called with every request's failure (the sign-in prompt watches it).
    void setErrorObserver(std::function<void(const ProviderError&)> observer);

    // The item at a path that reaches the folder, through symbolic links
    // (the ~/s3 link) or not, listing folders on the way.
    [[nodiscard]] std::optional<ItemIdentifier> identifierOfPath(const std::string& path);
    // Uploads kept from an earlier run (or a failed close) are tried again.
    void retryPendingUploads();

    [[nodiscard]] const FuseOptions& options() const noexcept { return m_options; }

    // The request handlers (public for the operation table).
    struct Handle;
    struct WriteState;
    void init(fuse_conn_info* connection);
    void lookup(fuse_req_t request, fuse_ino_t parent, const char* name);
    void forget(fuse_ino_t ino, uint64_t lookups);
    void getattr(fuse_req_t request, fuse_ino_t ino);
    void setattr(fuse_req_t request, fuse_ino_t ino, struct stat* attributes, int toSet, fuse_file_info* info);
    void opendir(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void readdir(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* info, bool plus);
    void releasedir(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void open(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void create(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* info);
    void read(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* info);
    void write(fuse_req_t request, fuse_ino_t ino, const char* data, size_t size, off_t offset, fuse_file_info* info);
    void flush(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void fsync(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void release(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info);
    void mkdir(fuse_req_t request, fuse_ino_t parent, const char* name);
    void unlink(fuse_req_t request, fuse_ino_t parent, const char* name);
    void rmdir(fuse_req_t request, fuse_ino_t parent, const char* name);
    void rename(fuse_req_t request, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
        unsigned flags);
    void statfs(fuse_req_t request, fuse_ino_t ino);
    void getxattr(fuse_req_t request, fuse_ino_t ino, const char* name, size_t size);
    void listxattr(fuse_req_t request, fuse_ino_t ino, size_t size);

private:
    struct Listed;
    // The item of an inode (the root, a provisional file, or a cached item).
    [[nodiscard]] std::optional<Item> itemOf(fuse_ino_t ino);
    [[nodiscard]] struct stat attributesOf(fuse_ino_t ino, const Item& item);
    // The folder's first listing of this run; the error when it failed and
    // the cache knows nothing of the folder.
    [[nodiscard]] std::optional<ProviderError> ensureListed(const ItemIdentifier& container);
    [[nodiscard]] std::optional<Item> childOf(fuse_ino_t parent, const std::string& name, fuse_ino_t* childIno);
    // The child a request takes away from its folder (the folder's listing changes).
    [[nodiscard]] std::optional<Item> childLeaving(fuse_ino_t parent, const std::string& name, fuse_ino_t* childIno);
    void replyError(fuse_req_t request, const ProviderError& error);
    // The error a name given for a new item is refused with: ENAMETOOLONG
    // past 255 bytes, EINVAL for a name the folder would show otherwise
    // (NameEscaping.h); the reason goes to the log in words.
    [[nodiscard]] static std::optional<int> refusedName(std::string_view name);
    // The folder a new item named `name` is made in (the folder listed
    // afresh first); none once the request has been answered with why it
    // cannot be: no such folder, the folder of buckets, a name taken or one
    // the folder cannot hold.
    std::optional<InodeNode> folderForNewName(fuse_req_t request, fuse_ino_t parent, const char* name);
    void replyEntry(fuse_req_t request, fuse_ino_t parent, const Item& item);
    // The errno a rename of `moving` onto `replaced`, which stands at the new
    // name, is answered with (0: it is the item itself); none when it may
    // replace it.
    [[nodiscard]] std::optional<int> replacementRefusal(const Item& moving, const Item& replaced, fuse_ino_t replacedIno,
        unsigned flags);
    // rename's step for a file not uploaded yet (node's inode `ino`): answers
    // the request.
    void renameProvisional(fuse_req_t request, fuse_ino_t ino, const InodeNode& node, const InodeNode& target,
        fuse_ino_t newParent, const char* newName, const std::optional<Item>& replaced, fuse_ino_t replacedIno,
        const std::optional<InodeNode>& replacedNode);
    [[nodiscard]] std::shared_ptr<WriteState> writeStateFor(fuse_ino_t ino, const Item& item, bool truncate,
        std::optional<ProviderError>* error);
    [[nodiscard]] std::optional<ProviderError> upload(fuse_ino_t ino, WriteState& state);
    // Records the upload of `state`'s contents onto `item` (a new object when
    // `provisional`) for a retry by the next run, in place of its record
    // before (the key it was kept under changed).
    void keepUpload(WriteState& state, const Item& item, bool provisional);
    void finishWrite(fuse_ino_t ino);
    // The open file's later closes upload nothing (it was removed or replaced).
    void markUnlinked(fuse_ino_t ino);
    // A file not uploaded yet leaves the folder.
    void dropProvisional(fuse_ino_t ino, const InodeNode& node);
    [[nodiscard]] std::optional<ProviderError> ensureRange(Handle& handle, int64_t start, int64_t end);
    void startStream(const std::shared_ptr<ContentEntry>& entry, const Item& item, int64_t from);
    [[nodiscard]] std::optional<ProviderError> fetchRange(const std::shared_ptr<ContentEntry>& entry, const Item& item,
        int64_t start, int64_t end);
    void entryCompleted(const std::shared_ptr<ContentEntry>& entry, const Item& item);
    // What the folder shows changed: the kernel's cached listing is not kept.
    void folderChanged(const ItemIdentifier& container);
    void invalidationLoop();
    void applyChanges();

    FileProviderExtension& m_extension;
    FileProviderCache& m_cache;
    ContentCache& m_contents;
    FuseOptions m_options;
    InodeTable m_inodes;
    fuse_session* m_session = nullptr;
    std::atomic<bool> m_mounted{false};
    std::atomic<bool> m_exiting{false};
    const QDateTime m_started = QDateTime::currentDateTimeUtc();

    std::mutex m_listingMutex;
    std::condition_variable m_listingDone;
    std::set<ItemIdentifier> m_listed;
    std::set<ItemIdentifier> m_listing;

    std::mutex m_writesMutex;
    std::map<fuse_ino_t, std::shared_ptr<WriteState>> m_writes;

    std::function<void(const ProviderError&)> m_errorObserver;

    std::mutex m_generationsMutex;
    std::map<ItemIdentifier, uint64_t> m_generations;
    std::map<ItemIdentifier, std::optional<uint64_t>> m_listedGenerations;

    std::mutex m_changesMutex;
    std::condition_variable m_changesWaiting;
    bool m_changesPending = false;
    // Passes asked for and passes done (the waiters of applyRecordedChanges).
    uint64_t m_changesAsked = 0;
    uint64_t m_changesApplied = 0;
    std::condition_variable m_changesDone;
    bool m_stopInvalidations = false;
    std::optional<SyncAnchor> m_anchor;
    std::thread m_invalidations;
};

} // namespace vorn::fp
