/*
 * Serves the bytes of files: opening, creating, reading, writing, resizing and closing them. An
 * open takes one of two paths: a plain read gets a content cache entry that ensureRange fills from
 * S3, while a write, or a read of a file already being written, shares one WriteState per inode
 * with its staging copy. Changes only mark that state dirty; flush, fsync, the last release and a
 * resize without a writing handle pass it to upload. finishWrite then settles what becomes of the
 * staging copy. Upload's callers hold the state's mutex, and opens counts the users that must be
 * gone before the state is dropped.
 */
#include "FuseFileSystem.h"
#include "FuseFileSystemHandles.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

namespace vorn::fp {

namespace {

constexpr int64_t pageAlignment = 4096;
// A read this far behind or ahead of a running stream waits for it; farther
// ahead it is fetched by itself.
constexpr int64_t streamReach = 32 << 20;
// Counted from the last time the stream moved, not from the start of the read, so a slow download
// that keeps bringing bytes is not given up.
constexpr auto stallTimeout = std::chrono::seconds(120);

// Bytes that arrived, written into the cache file at their place.
void writeCached(int fd, int64_t position, std::string_view piece)
{
    // pwrite may take only part of the piece, so the loop goes on from where it stopped. The
    // position is explicit because a stream and a range fetch can write through the same
    // descriptor at once and must not share a file offset.
    for (size_t done = 0; done < piece.size();) {
        const ssize_t written = ::pwrite(fd, piece.data() + done, piece.size() - done, position + int64_t(done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ProviderFailure(ProviderError::of(domains::provider, 1, std::string("The cache file cannot be written: ") + strerror(errno)));
        }
        done += size_t(written);
    }
}

} // namespace

// ---- contents ----

void FuseFileSystem::open(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    // The item is copied into the handle, so later fetches through it keep asking for the object
    // and eTag seen at this open, even if the cache store learns of a newer version.
    const std::optional<Item> item = itemOf(ino);
    if (!item)
        return (void)fuse_reply_err(request, ENOENT);
    if (item->isContainer())
        return (void)fuse_reply_err(request, EISDIR);
    const int access = info->flags & O_ACCMODE;
    const bool truncate = (info->flags & O_TRUNC) != 0;
    auto handle = std::make_unique<Handle>(Handle{*item, nullptr, nullptr, 0});
    std::shared_ptr<WriteState> writing;
    {
        std::lock_guard lock(m_writesMutex);
        if (const auto found = m_writes.find(ino); found != m_writes.end())
            writing = found->second;
    }
    // A read-only open joins the WriteState too when the file is being written, so it sees bytes
    // not uploaded yet instead of the last stored object.
    if (access != O_RDONLY || truncate || writing) {
        std::optional<ProviderError> error;
        // O_TRUNC empties the file only together with write access; with O_RDONLY the contents are
        // kept.
        handle->writing = writeStateFor(ino, *item, truncate && access != O_RDONLY, &error);
        if (error)
            return replyError(request, *error);
    } else {
        try {
            handle->entry = m_contents.entry(item->itemIdentifier(), item->object().eTag.value_or(std::string()),
                item->object().size.value_or(0));
        } catch (const std::exception& failure) {
            return replyError(request, errorOf(failure));
        }
        // The kernel may keep its pages from an earlier open only when the entry already holds the
        // whole object.
        info->keep_cache = handle->entry->isComplete() ? 1 : 0;
    }
    // Ownership passes to info->fh, and release takes it back. When the reply cannot be delivered
    // the kernel sends no release for this open, so it is called here, with a null request because
    // the reply has already used up the real one.
    info->fh = reinterpret_cast<uint64_t>(handle.release());
    if (fuse_reply_open(request, info) != 0)
        release(nullptr, ino, info);
}

// Finds or makes the inode's shared state and counts one more user, which the caller must give
// back by lowering opens. On failure error is set, null is returned and no state stays in the map.
// The map's lock is held through the copy or download, so a second open of the same file waits and
// then shares the finished state rather than making another staging file.
std::shared_ptr<FuseFileSystem::WriteState> FuseFileSystem::writeStateFor(fuse_ino_t ino, const Item& item, bool truncate,
    std::optional<ProviderError>* error)
{
    std::lock_guard lock(m_writesMutex);
    // The lookup inserts an empty slot when there is none; the failure path below has to erase it
    // again.
    std::shared_ptr<WriteState>& slot = m_writes[ino];
    if (slot) {
        std::lock_guard stateLock(slot->mutex);
        ++slot->opens;
        if (truncate && ::ftruncate(slot->fd.get(), 0) == 0)
            slot->dirty = true;
        return slot;
    }
    auto state = std::make_shared<WriteState>();
    state->staging = m_options.stagingFolder + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // The version the staging copy starts from, handed on with a later upload as its base.
    state->baseETag = item.object().eTag;
    const int64_t size = item.object().size.value_or(0);
    try {
        // Old bytes are needed only when they survive the open: a truncating open or an empty
        // object skips both the copy and the download.
        if (!truncate && size > 0) {
            // The object's bytes first: the cache's when it has them whole.
            const std::shared_ptr<ContentEntry> cached = m_contents.existing(item.itemIdentifier(), item.object().eTag.value_or(std::string()));
            bool copied = false;
            if (cached && cached->isComplete()) {
                const cvorn::OwnedDescriptor out(::open(state->staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
                off_t in = 0;
                copied = out.isOpen();
                while (copied && in < cached->size()) {
                    // The call advances the input offset itself, so a short copy continues with
                    // the rest. An error or a result of 0 clears copied, and the download below
                    // takes over.
                    const ssize_t moved = ::copy_file_range(cached->fd(), &in, out.get(), nullptr, size_t(cached->size() - in), 0);
                    copied = moved > 0;
                }
            }
            if (!copied) {
                const std::shared_ptr<S3Connector> connector
                    = m_extension.services().connectors->connector(item.object().accountId, item.object().region);
                if (!connector)
                    throw ProviderFailure(ProviderError::fileProvider(fpcode::notAuthenticated));
                (void)connector->downloadObjectTo(item.object(), state->staging, nullptr, item.object().eTag.value_or(std::string()));
            }
        }
        // Without truncate the file is opened as it stands, since it now holds the object's bytes;
        // O_CREAT covers the empty object, for which nothing was written.
        state->fd.reset(::open(state->staging.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0600));
        if (!state->fd.isOpen())
            throw ProviderFailure(ProviderError::of(domains::provider, 1, std::string("The local copy cannot be made: ") + strerror(errno)));
    } catch (const std::exception& failure) {
        ::unlink(state->staging.c_str());
        m_writes.erase(ino);
        *error = toFileProviderError(failure);
        return nullptr;
    }
    state->opens = 1;
    // A new or emptied file counts as changed before any write, so creating a file and closing it
    // at once still uploads an empty object.
    state->dirty = truncate;
    slot = state;
    return state;
}

// Makes the file known to the kernel before S3 has it: the inode carries a provisional item with a
// fresh identifier, and the first successful upload replaces that with the stored one.
void FuseFileSystem::create(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t, fuse_file_info* info)
{
    const std::optional<InodeNode> node = folderForNewName(request, parent, name);
    if (!node)
        return;
    const auto resolved = m_extension.resolveBucketAndKey(node->identifier, name);
    if (!resolved)
        return (void)fuse_reply_err(request, ENOENT);
    S3Object object;
    object.accountId = resolved->first.bucket().accountId;
    object.region = resolved->first.bucket().region;
    object.bucket = resolved->first.bucket().name;
    object.key = resolved->second;
    object.type = S3ObjectType::file;
    object.name = name;
    object.size = 0;
    const Item provisional = Item::forObject(object, newItemIdentifier(), node->identifier);
    const fuse_ino_t ino = m_inodes.addProvisional(provisional, parent, name);
    std::optional<ProviderError> error;
    auto handle = std::make_unique<Handle>(Handle{provisional, nullptr, writeStateFor(ino, provisional, true, &error), 0});
    if (error) {
        // The kernel never hears of this inode and so will send no forget for it; the provisional
        // item and its lookup are dropped here.
        m_inodes.setProvisional(ino, std::nullopt);
        m_inodes.forget(ino, 1);
        return replyError(request, *error);
    }
    fuse_entry_param entry{};
    entry.ino = ino;
    entry.generation = 1;
    entry.attr = attributesOf(ino, provisional);
    entry.attr_timeout = m_options.attrTimeout;
    entry.entry_timeout = m_options.entryTimeout;
    info->fh = reinterpret_cast<uint64_t>(handle.release());
    if (fuse_reply_create(request, &entry, info) != 0)
        release(nullptr, ino, info);
}

void FuseFileSystem::read(fuse_req_t request, fuse_ino_t, size_t size, off_t offset, fuse_file_info* info)
{
    auto* handle = reinterpret_cast<Handle*>(info->fh);
    // With a staging copy, reads go there and see writes made through other handles of the same
    // inode as well.
    if (handle->writing) {
        std::vector<char> buffer(size);
        const ssize_t got = ::pread(handle->writing->fd.get(), buffer.data(), size, offset);
        if (got < 0)
            return (void)fuse_reply_err(request, errno);
        return (void)fuse_reply_buf(request, buffer.data(), size_t(got));
    }
    const std::shared_ptr<ContentEntry>& entry = handle->entry;
    const int64_t start = offset;
    // Cut to the object's size: a read of 4096 bytes at 8192 in an object of 10000 ends at 10000
    // and returns 1808 bytes. At or past the end the reply is empty, which means end of file.
    const int64_t end = std::min<int64_t>(offset + int64_t(size), entry->size());
    if (start >= end)
        return (void)fuse_reply_buf(request, nullptr, 0);
    // A failure remembered by this handle answers later reads at once, but ranges that did arrive
    // are still served.
    if (handle->failure && !entry->has(start, end))
        return replyError(request, *handle->failure);
    if (const std::optional<ProviderError> failed = ensureRange(*handle, start, end)) {
        // An unreachable server or a cancelled download may pass, so these are not remembered and
        // the next read through this handle tries again.
        if (failed->code != fpcode::serverUnreachable && !failed->isCancelled())
            handle->failure = failed;
        return replyError(request, *failed);
    }
    // Lets ensureRange recognise the next read as following this one.
    handle->lastEnd = end;
    fuse_bufvec buffer = FUSE_BUFVEC_INIT(size_t(end - start));
    // The reply names the cache file and a position instead of carrying a copy of the bytes. The
    // seek flag makes libfuse read at pos, as the descriptor is shared and its own offset says
    // nothing.
    buffer.buf[0].flags = static_cast<fuse_buf_flags>(FUSE_BUF_IS_FD | FUSE_BUF_FD_SEEK);
    buffer.buf[0].fd = entry->fd();
    buffer.buf[0].pos = start;
    fuse_reply_data(request, &buffer, FUSE_BUF_SPLICE_MOVE);
}

// Returns nothing once the bytes from start to end are in the cache file, otherwise the error. It
// first chooses how to fetch them, then waits in slices of half a second, so that leaving the file
// system and a stalled stream are both noticed.
std::optional<ProviderError> FuseFileSystem::ensureRange(Handle& handle, int64_t start, int64_t end)
{
    const std::shared_ptr<ContentEntry>& entry = handle.entry;
    if (entry->has(start, end))
        return std::nullopt;
    // A failure an earlier open left is not this one's.
    if (!std::exchange(handle.fetched, true) && !entry->streamPosition())
        entry->clearFailure();
    const int64_t size = entry->size();
    const std::optional<int64_t> stream = entry->streamPosition();
    // With a stream at 100 MiB, reads starting between 68 and 132 MiB wait for it. If it ends
    // without having brought the range, the loop below starts another at the read's own start.
    const bool followsStream = stream && start + streamReach >= *stream && start <= *stream + streamReach;
    if (size <= wholeFetchLimit) {
        startStream(entry, handle.item, 0);
    } else if (followsStream) {
        // A stream is on its way through these bytes.
    } else if (start == 0 || start == handle.lastEnd) {
        startStream(entry, handle.item, start);
    } else {
        const Extent extent = partialFetchExtent(start, end - start, pageAlignment, size);
        if (extent.isWhole())
            startStream(entry, handle.item, 0);
        else if (std::optional<ProviderError> failed = fetchRange(entry, handle.item, extent.location, extent.location + extent.length))
            return failed;
    }
    auto lastProgress = std::chrono::steady_clock::now();
    // No stream position is -1, so the first one seen counts as progress.
    int64_t lastCovered = -1;
    while (!m_exiting) {
        const std::optional<ProviderError> failed = entry->wait(start, end, std::chrono::milliseconds(500));
        if (entry->has(start, end))
            return std::nullopt;
        // Other failures are final for this read; only an unreachable server is worth the further
        // try below.
        if (failed && failed->code != fpcode::serverUnreachable)
            return failed;
        if (failed && !entry->streamPosition()) {
            // A fetch failed and nothing is on its way: this read tries once itself.
            entry->clearFailure();
            return fetchRange(entry, handle.item, start, end);
        }
        const std::optional<int64_t> position = entry->streamPosition();
        // The stream ended without covering the range and without a failure, for example because
        // it had started beyond this read.
        if (!position) {
            if (!entry->has(start, end))
                startStream(entry, handle.item, start);
            continue;
        }
        if (*position != lastCovered) {
            lastCovered = *position;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > stallTimeout) {
            // Reported as unreachable, which read does not remember.
            return ProviderError::fileProvider(fpcode::serverUnreachable, "the download stalled");
        }
    }
    return ProviderError::userCancelled();
}

// Starts a download from the given byte to the object's end and returns without waiting. A refused
// claim means there is nothing to start, so callers need not check first. A claim has to be
// matched by streamEnded, or reads near its position would wait on a stream that no longer moves.
void FuseFileSystem::startStream(const std::shared_ptr<ContentEntry>& entry, const Item& item, int64_t from)
{
    if (!entry->claimStream(from))
        return;
    const std::shared_ptr<S3Connector> connector
        = m_extension.services().connectors->connector(item.object().accountId, item.object().region);
    if (!connector) {
        entry->failed(ProviderError::fileProvider(fpcode::notAuthenticated));
        entry->streamEnded();
        return;
    }
    auto progress = Progress::create(entry->size() - from);
    m_extension.registerDownload(item.itemIdentifier(), progress);
    // The thread holds its own references to the entry, item and progress, as the handle that
    // asked may be closed before the download ends.
    std::thread([this, entry, item, from, connector, progress] {
        int64_t received = 0;
        try {
            (void)connector->readRange(item.object(), from, -1, item.object().eTag.value_or(std::string()),
                [&](int64_t position, std::string_view piece) {
                    if (progress->isCancelled() || m_exiting)
                        return false;
                    // The bytes must be in the file before arrived announces them, because a
                    // waiting read then replies straight from the descriptor.
                    writeCached(entry->fd(), position, piece);
                    entry->arrived(position, position + int64_t(piece.size()));
                    entry->streamAt(position + int64_t(piece.size()));
                    received += int64_t(piece.size());
                    progress->setCompletedUnitCount(received);
                    // A stream that reaches bytes already here has nothing left to bring.
                    return !entry->isComplete();
                });
            // Cancelling stops the transfer by returning false, not by an exception, so the
            // failure has to be recorded here.
            if (progress->isCancelled())
                entry->failed(ProviderError::userCancelled());
        } catch (const std::exception& failure) {
            const ProviderError error = toFileProviderError(failure);
            Log::error("❌ The download of s3://" + item.object().bucket + "/" + item.object().key + " failed: " + error.description());
            entry->failed(error);
            if (m_errorObserver)
                m_errorObserver(error);
        }
        // Comes after failed: the other way round, a waiting read could find neither a stream nor
        // a failure and start the download again.
        entry->streamEnded();
        if (entry->isComplete())
            entryCompleted(entry, item);
    }).detach();
}

// Fetches the range on the calling thread. A failure goes back to the caller alone and is not
// recorded in the entry, so other reads waiting there are not failed by it.
std::optional<ProviderError> FuseFileSystem::fetchRange(const std::shared_ptr<ContentEntry>& entry, const Item& item,
    int64_t start, int64_t end)
{
    try {
        const std::shared_ptr<S3Connector> connector
            = m_extension.services().connectors->connector(item.object().accountId, item.object().region);
        if (!connector)
            return ProviderError::fileProvider(fpcode::notAuthenticated);
        (void)connector->readRange(item.object(), start, end - start, item.object().eTag.value_or(std::string()),
            [&](int64_t position, std::string_view piece) {
                writeCached(entry->fd(), position, piece);
                entry->arrived(position, position + int64_t(piece.size()));
                return true;
            });
    } catch (const std::exception& failure) {
        return toFileProviderError(failure);
    }
    if (entry->isComplete())
        entryCompleted(entry, item);
    return std::nullopt;
}

void FuseFileSystem::entryCompleted(const std::shared_ptr<ContentEntry>& entry, const Item&) { m_contents.completed(entry); }

void FuseFileSystem::write(fuse_req_t request, fuse_ino_t, const char* data, size_t size, off_t offset, fuse_file_info* info)
{
    auto* handle = reinterpret_cast<Handle*>(info->fh);
    if (!handle->writing)
        return (void)fuse_reply_err(request, EBADF);
    WriteState& state = *handle->writing;
    // The same lock is held during an upload, so a write arriving meanwhile waits until the upload
    // is over.
    std::lock_guard lock(state.mutex);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(state.fd.get(), data + done, size - done, offset + off_t(done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return (void)fuse_reply_err(request, errno);
        }
        done += size_t(written);
    }
    state.dirty = true;
    fuse_reply_write(request, size);
}

void FuseFileSystem::keepUpload(WriteState& state, const Item& item, bool provisional)
{
    // 0 stands for no record; the exchange clears the old number before the new record is added.
    if (state.pendingUpload)
        m_cache.removePendingUpload(std::exchange(state.pendingUpload, 0));
    PendingUpload pending;
    pending.itemIdentifier = item.itemIdentifier();
    pending.accountId = item.object().accountId;
    pending.region = item.object().region;
    pending.bucket = item.object().bucket;
    pending.key = item.object().key;
    pending.path = state.staging;
    pending.baseETag = provisional ? std::string() : state.baseETag.value_or(std::string());
    state.pendingUpload = m_cache.addPendingUpload(pending);
}

// Sends the staging file to S3 and returns the error, or nothing on success. The caller must hold
// the state's mutex. A file that was removed, or whose inode is gone, counts as done without a
// request.
std::optional<ProviderError> FuseFileSystem::upload(fuse_ino_t ino, WriteState& state)
{
    const std::optional<InodeNode> node = m_inodes.node(ino);
    if (!node || state.unlinked)
        return std::nullopt;
    std::optional<Item> item = node->provisional ? node->provisional : m_cache.item(node->identifier);
    if (!item)
        return ProviderError::noSuchItem(node->identifier);
    // Recorded before the transfer begins and removed only after it succeeds, so a process that
    // dies in between leaves a record for the next run. A record from a failed try is used again.
    if (!state.pendingUpload)
        keepUpload(state, *item, node->provisional.has_value());
    // The kept copy reaches the disk while the upload runs (the upload reads it from memory).
    const int fd = state.fd.get();
    // FinishSync waits for this on return and on exception alike, so the descriptor is no longer
    // in use when finishWrite closes it.
    std::future<void> synced = std::async(std::launch::async, [fd] { ::fdatasync(fd); });
    struct FinishSync {
        std::future<void>& synced;
        ~FinishSync() { synced.wait(); }
    } finishSync{synced};
    struct stat staged {};
    ::fstat(state.fd.get(), &staged);
    const auto progress = Progress::create(staged.st_size);
    try {
        Item stored = item.value();
        if (node->provisional) {
            const std::optional<InodeNode> parent = m_inodes.node(node->parent);
            if (!parent)
                throw ProviderFailure(ProviderError::noSuchItem(node->identifier));
            try {
                stored = m_extension.createItem(parent->identifier, node->name, state.staging, false, progress);
            } catch (const ProviderFailure& failure) {
                if (failure.error().code != fpcode::filenameCollision)
                    throw;
                // Someone made an object of that name meanwhile: theirs stays.
                stored = m_extension.createItem(parent->identifier, m_extension.conflictedCopyName(node->name), state.staging, false, progress);
            }
            // From here the inode stands for a stored item, so the next upload of the same open
            // file takes the modifyItem branch instead of creating a second object.
            m_inodes.rebind(ino, stored.itemIdentifier());
            m_inodes.setProvisional(ino, std::nullopt);
        } else {
            FileProviderExtension::Change change;
            change.identifier = item->itemIdentifier();
            change.filename = item->filename();
            change.parentItemIdentifier = item->parentItemIdentifier();
            change.fields = field::contents;
            change.contents = state.staging;
            change.baseContentVersion = state.baseETag;
            stored = m_extension.modifyItem(change, progress);
        }
        // The staged size is what was sent. If 5000 bytes were staged and the stored item carries
        // no size, 0 differs from 5000 and the cached item is set to 5000.
        if (stored.isObject() && stored.object().size.value_or(0) != staged.st_size) {
            S3Object object = stored.object();
            object.size = staged.st_size;
            stored.setObject(object);
            (void)m_cache.update(stored);
        }
        // The next upload builds on the version just stored; with the old eTag, a second fsync of
        // the same open file would name a base that this upload has replaced.
        state.baseETag = stored.object().eTag;
        // No write can have slipped in since the upload began, as writers need the mutex the
        // caller holds; otherwise its bytes would be marked as uploaded here.
        state.dirty = false;
        m_cache.removePendingUpload(state.pendingUpload);
        state.pendingUpload = 0;
        return std::nullopt;
    } catch (const std::exception& failure) {
        // dirty stays set and the record stays in place, so a later flush or the last release
        // tries again with the same staging file.
        const ProviderError error = toFileProviderError(failure);
        m_cache.setPendingUploadProblem(state.pendingUpload, error.description());
        Log::error("❌ The upload of s3://" + item->object().bucket + "/" + item->object().key + " failed: " + error.description()
            + "; the file is kept for a retry: " + state.staging);
        return error;
    }
}

void FuseFileSystem::flush(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    auto* handle = reinterpret_cast<Handle*>(info->fh);
    if (!handle->writing)
        return (void)fuse_reply_err(request, 0);
    std::lock_guard lock(handle->writing->mutex);
    // The kernel sends a flush for each close of a descriptor, duplicates included, so an
    // unchanged file is answered without a transfer.
    if (handle->writing->dirty)
        if (const std::optional<ProviderError> failed = upload(ino, *handle->writing))
            return replyError(request, *failed);
    fuse_reply_err(request, 0);
}

void FuseFileSystem::fsync(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info) { flush(request, ino, info); }

// Gives up the handle. The request is null when open or create calls this after an undelivered
// reply, and then nothing is answered.
void FuseFileSystem::release(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    std::unique_ptr<Handle> handle(reinterpret_cast<Handle*>(info->fh));
    if (handle->writing) {
        bool last = false;
        {
            std::lock_guard lock(handle->writing->mutex);
            last = --handle->writing->opens == 0;
            // A last try for changes that no flush has uploaded, such as after a failed close. Its
            // error has nobody left to go to; upload logs and records it.
            if (last && handle->writing->dirty)
                (void)upload(ino, *handle->writing);
        }
        if (last)
            finishWrite(ino);
    }
    if (request)
        fuse_reply_err(request, 0);
}

// Settles the staging file once nobody uses the state: deleted if the file was unlinked, kept for
// a retry if still dirty, otherwise handed to the content cache.
void FuseFileSystem::finishWrite(fuse_ino_t ino)
{
    std::shared_ptr<WriteState> state;
    {
        std::lock_guard lock(m_writesMutex);
        const auto found = m_writes.find(ino);
        // The file may have been opened again between the count reaching 0 and this lock; the new
        // user then keeps the state.
        if (found == m_writes.end() || found->second->opens > 0)
            return;
        state = found->second;
        m_writes.erase(found);
    }
    const std::optional<InodeNode> node = m_inodes.node(ino);
    if (state->unlinked) {
        ::unlink(state->staging.c_str());
        if (state->pendingUpload)
            m_cache.removePendingUpload(state->pendingUpload);
    } else if (state->dirty) {
        // Kept for a retry (recorded in the cache store); a file never
        // uploaded leaves the folder with its last handle.
        if (node && node->provisional) {
            m_inodes.setProvisional(ino, std::nullopt);
            m_inodes.dropIdentifier(node->identifier);
        }
    } else if (node) {
        // The local copy is what S3 now holds: it becomes the cached contents.
        state->fd.reset();
        m_contents.adopt(node->identifier, state->baseETag.value_or(std::string()), state->staging);
    }
}

// Acts on the size only. Changes of mode, owner or times are answered with the attributes as they
// are, so chmod succeeds without changing anything.
void FuseFileSystem::setattr(fuse_req_t request, fuse_ino_t ino, struct stat* attributes, int toSet, fuse_file_info* info)
{
    std::optional<Item> item = itemOf(ino);
    if (!item)
        return (void)fuse_reply_err(request, ENOENT);
    if (toSet & FUSE_SET_ATTR_SIZE) {
        if (item->isContainer())
            return (void)fuse_reply_err(request, EISDIR);
        auto* handle = info ? reinterpret_cast<Handle*>(info->fh) : nullptr;
        std::shared_ptr<WriteState> state = handle ? handle->writing : nullptr;
        // Without a writing handle, as in truncate on a path, the state is borrowed for this
        // request alone and given back below.
        const bool temporary = !state;
        if (!state) {
            std::optional<ProviderError> error;
            // Cutting to 0 needs none of the old bytes. Cutting 5000 bytes to 1000 brings the
            // object into the staging file first and then shortens it.
            state = writeStateFor(ino, *item, attributes->st_size == 0, &error);
            if (error)
                return replyError(request, *error);
        }
        {
            std::lock_guard lock(state->mutex);
            if (::ftruncate(state->fd.get(), attributes->st_size) != 0)
                return (void)fuse_reply_err(request, errno);
            state->dirty = true;
            // No close follows a change made without a handle, so the upload happens now and its
            // error is this request's answer. With a handle, the change waits for that handle's
            // flush.
            if (temporary) {
                --state->opens;
                if (const std::optional<ProviderError> failed = upload(ino, *state)) {
                    finishWrite(ino);
                    return replyError(request, *failed);
                }
            }
        }
        if (temporary)
            finishWrite(ino);
        // Read again because the upload may have given the item a new size or identifier.
        item = itemOf(ino);
        if (!item)
            return (void)fuse_reply_err(request, ENOENT);
    }
    const struct stat now = attributesOf(ino, *item);
    fuse_reply_attr(request, &now, m_options.attrTimeout);
}

} // namespace vorn::fp
