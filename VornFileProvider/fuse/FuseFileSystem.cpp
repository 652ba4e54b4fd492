#include "FuseFileSystem.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

namespace vorn::fp {

namespace {

constexpr const char* uriAttribute = "user.s3.uri";
constexpr int64_t pageAlignment = 4096;
// A read this far behind or ahead of a running stream waits for it; farther
// ahead it is fetched by itself.
constexpr int64_t streamReach = 32 << 20;
constexpr auto stallTimeout = std::chrono::seconds(120);

FuseFileSystem& self(fuse_req_t request) { return *static_cast<FuseFileSystem*>(fuse_req_userdata(request)); }

const fuse_lowlevel_ops operations = [] {
    fuse_lowlevel_ops ops{};
    ops.init = [](void* data, fuse_conn_info* connection) { static_cast<FuseFileSystem*>(data)->init(connection); };
    ops.lookup = [](fuse_req_t r, fuse_ino_t parent, const char* name) { self(r).lookup(r, parent, name); };
    ops.forget = [](fuse_req_t r, fuse_ino_t ino, uint64_t n) {
        self(r).forget(ino, n);
        fuse_reply_none(r);
    };
    ops.forget_multi = [](fuse_req_t r, size_t count, fuse_forget_data* forgets) {
        for (size_t i = 0; i < count; ++i)
            self(r).forget(forgets[i].ino, forgets[i].nlookup);
        fuse_reply_none(r);
    };
    ops.getattr = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info*) { self(r).getattr(r, ino); };
    ops.setattr = [](fuse_req_t r, fuse_ino_t ino, struct stat* attr, int toSet, fuse_file_info* fi) {
        self(r).setattr(r, ino, attr, toSet, fi);
    };
    ops.opendir = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).opendir(r, ino, fi); };
    ops.readdir = [](fuse_req_t r, fuse_ino_t ino, size_t size, off_t off, fuse_file_info* fi) {
        self(r).readdir(r, ino, size, off, fi, false);
    };
    ops.readdirplus = [](fuse_req_t r, fuse_ino_t ino, size_t size, off_t off, fuse_file_info* fi) {
        self(r).readdir(r, ino, size, off, fi, true);
    };
    ops.releasedir = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).releasedir(r, ino, fi); };
    ops.open = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).open(r, ino, fi); };
    ops.create = [](fuse_req_t r, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* fi) {
        self(r).create(r, parent, name, mode, fi);
    };
    ops.read = [](fuse_req_t r, fuse_ino_t ino, size_t size, off_t off, fuse_file_info* fi) { self(r).read(r, ino, size, off, fi); };
    ops.write = [](fuse_req_t r, fuse_ino_t ino, const char* data, size_t size, off_t off, fuse_file_info* fi) {
        self(r).write(r, ino, data, size, off, fi);
    };
    ops.flush = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).flush(r, ino, fi); };
    ops.fsync = [](fuse_req_t r, fuse_ino_t ino, int, fuse_file_info* fi) { self(r).fsync(r, ino, fi); };
    ops.release = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).release(r, ino, fi); };
    ops.mkdir = [](fuse_req_t r, fuse_ino_t parent, const char* name, mode_t) { self(r).mkdir(r, parent, name); };
    ops.unlink = [](fuse_req_t r, fuse_ino_t parent, const char* name) { self(r).unlink(r, parent, name); };
    ops.rmdir = [](fuse_req_t r, fuse_ino_t parent, const char* name) { self(r).rmdir(r, parent, name); };
    ops.rename = [](fuse_req_t r, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName, unsigned flags) {
        self(r).rename(r, parent, name, newParent, newName, flags);
    };
    ops.statfs = [](fuse_req_t r, fuse_ino_t ino) { self(r).statfs(r, ino); };
    ops.getxattr = [](fuse_req_t r, fuse_ino_t ino, const char* name, size_t size) { self(r).getxattr(r, ino, name, size); };
    ops.listxattr = [](fuse_req_t r, fuse_ino_t ino, size_t size) { self(r).listxattr(r, ino, size); };
    ops.setxattr = [](fuse_req_t r, fuse_ino_t, const char*, const char*, size_t, int) { fuse_reply_err(r, ENOTSUP); };
    ops.removexattr = [](fuse_req_t r, fuse_ino_t, const char*) { fuse_reply_err(r, ENOTSUP); };
    return ops;
}();

// Bytes that arrived, written into the cache file at their place.
void writeCached(int fd, int64_t position, std::string_view piece)
{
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

timespec timespecOf(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    return {time_t(ms / 1000), long((ms % 1000) * 1'000'000)};
}

class Collector final : public EnumerationObserver {
public:
    void didEnumerateItems(std::vector<Item> items) override
    {
        for (Item& item : items)
            if (item.isObject())
                objects.push_back(item.object());
    }
    void finishEnumeratingUpToPage(std::optional<std::string> page) override { next = std::move(page); }
    void finishEnumeratingWithError(ProviderError failure) override { error = std::move(failure); }
    [[nodiscard]] std::optional<int> suggestedPageSize() const override { return maximumPageSize; }

    std::vector<S3Object> objects;
    std::optional<std::string> next;
    std::optional<ProviderError> error;
};

} // namespace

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
    int fd = -1;
    int opens = 0;
    bool dirty = false;
    bool unlinked = false;
    std::optional<std::string> baseETag;
    int64_t pendingUpload = 0;
    ~WriteState()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct FuseFileSystem::Listed {
    ItemIdentifier container;
    bool read = false;
    std::vector<std::pair<std::string, Item>> entries;
};

FuseFileSystem::FuseFileSystem(FileProviderExtension& extension, ContentCache& contents, FuseOptions options)
    : m_extension(extension)
    , m_cache(*extension.services().cache)
    , m_contents(contents)
    , m_options(std::move(options))
{
    QDir().mkpath(QString::fromStdString(m_options.stagingFolder));
    ::chmod(m_options.stagingFolder.c_str(), 0700);
    m_anchor = m_cache.currentSyncAnchor().value_or(syncAnchorOf(QDateTime::currentDateTimeUtc()));
    m_invalidations = std::thread([this] { invalidationLoop(); });
}

FuseFileSystem::~FuseFileSystem()
{
    {
        std::lock_guard lock(m_changesMutex);
        m_stopInvalidations = true;
    }
    m_changesWaiting.notify_all();
    m_changesDone.notify_all();
    m_invalidations.join();
    exit();
    if (m_session) {
        fuse_session_destroy(m_session);
        m_session = nullptr;
    }
}

void FuseFileSystem::setErrorObserver(std::function<void(const ProviderError&)> observer)
{
    m_errorObserver = std::move(observer);
}

bool FuseFileSystem::mount(std::string* error)
{
    // auto_unmount: fusermount3 watches the session and unmounts the folder
    // when this process ends in any way (a crash, SIGKILL), so no dead mount
    // ("Transport endpoint is not connected") is left where the user looks.
    const std::vector<std::string> arguments = {"vorn-file-provider", "-o", "fsname=vorn-s3,subtype=vorn-s3,default_permissions,auto_unmount"};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    fuse_args args = FUSE_ARGS_INIT(int(argv.size()), argv.data());
    m_session = fuse_session_new(&args, &operations, sizeof(operations), this);
    if (!m_session) {
        *error = "the FUSE session cannot be made";
        return false;
    }
    if (fuse_session_mount(m_session, m_options.mountPoint.c_str()) != 0) {
        *error = "the folder " + m_options.mountPoint + " cannot be mounted (is /dev/fuse there and usable?)";
        fuse_session_destroy(m_session);
        m_session = nullptr;
        return false;
    }
    m_mounted = true;
    return true;
}

int FuseFileSystem::run()
{
    fuse_loop_config* config = fuse_loop_cfg_create();
    fuse_loop_cfg_set_clone_fd(config, 0);
    fuse_loop_cfg_set_max_threads(config, m_options.maximumThreads);
    const int result = fuse_session_loop_mt(m_session, config);
    fuse_loop_cfg_destroy(config);
    return result;
}

void FuseFileSystem::exit()
{
    if (m_exiting.exchange(true))
        return;
    if (m_session && m_mounted) {
        fuse_session_exit(m_session);
        fuse_session_unmount(m_session);
        m_mounted = false;
    }
}

void FuseFileSystem::init(fuse_conn_info* connection)
{
    connection->want |= FUSE_CAP_ATOMIC_O_TRUNC;
    if (connection->capable & FUSE_CAP_SPLICE_WRITE)
        connection->want |= FUSE_CAP_SPLICE_WRITE | FUSE_CAP_SPLICE_MOVE;
    if (connection->capable & FUSE_CAP_READDIRPLUS)
        connection->want |= FUSE_CAP_READDIRPLUS;
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    connection->max_readahead = 1 << 20;
    connection->max_write = 1 << 20;
}

// ---- items and attributes ----

std::optional<Item> FuseFileSystem::itemOf(fuse_ino_t ino)
{
    const std::optional<InodeNode> node = m_inodes.node(ino);
    if (!node)
        return std::nullopt;
    if (node->provisional)
        return node->provisional;
    if (node->identifier == identifiers::root)
        return Item::root();
    return m_cache.item(node->identifier);
}

struct stat FuseFileSystem::attributesOf(fuse_ino_t ino, const Item& item)
{
    struct stat attributes {};
    attributes.st_ino = ino;
    attributes.st_uid = ::getuid();
    attributes.st_gid = ::getgid();
    // Programs size their reads and writes after it (cp writes in pieces of it).
    attributes.st_blksize = 1 << 20;
    QDateTime time = m_started;
    // What the item allows, as permissions: the folder of buckets takes no
    // new item (and so no bucket is renamed or deleted in it), a file
    // manager greys out what would be refused.
    const bool writable = (item.capabilities() & capability::writing) != 0;
    if (item.isContainer()) {
        attributes.st_mode = S_IFDIR | (writable ? 0755 : 0555);
        attributes.st_nlink = 2;
        if (item.isBucket() && item.bucket().creationDate)
            time = *item.bucket().creationDate;
    } else {
        attributes.st_mode = S_IFREG | (writable ? 0644 : 0444);
        attributes.st_nlink = 1;
        attributes.st_size = item.object().size.value_or(0);
        if (item.object().lastModified)
            time = *item.object().lastModified;
        std::lock_guard lock(m_writesMutex);
        if (const auto writing = m_writes.find(ino); writing != m_writes.end() && writing->second->fd >= 0) {
            struct stat staged {};
            if (::fstat(writing->second->fd, &staged) == 0) {
                attributes.st_size = staged.st_size;
                time = QDateTime::fromSecsSinceEpoch(staged.st_mtim.tv_sec, QTimeZone::utc());
            }
        }
    }
    attributes.st_blocks = (attributes.st_size + 511) / 512;
    attributes.st_mtim = attributes.st_ctim = attributes.st_atim = timespecOf(time);
    return attributes;
}

void FuseFileSystem::replyError(fuse_req_t request, const ProviderError& error)
{
    if (m_errorObserver)
        m_errorObserver(error);
    fuse_reply_err(request, errnoOf(error));
}

void FuseFileSystem::replyEntry(fuse_req_t request, fuse_ino_t parent, const Item& item)
{
    fuse_entry_param entry{};
    entry.ino = m_inodes.remember(item.itemIdentifier(), parent, item.filename(), true);
    entry.generation = 1;
    entry.attr = attributesOf(entry.ino, item);
    entry.attr_timeout = m_options.attrTimeout;
    entry.entry_timeout = m_options.entryTimeout;
    if (fuse_reply_entry(request, &entry) != 0)
        m_inodes.forget(entry.ino, 1);
}

// ---- listings ----

std::optional<ProviderError> FuseFileSystem::ensureListed(const ItemIdentifier& container)
{
    {
        std::unique_lock lock(m_listingMutex);
        m_listingDone.wait(lock, [&] { return !m_listing.contains(container); });
        if (m_listed.contains(container))
            return std::nullopt;
        m_listing.insert(container);
    }
    Collector collector;
    try {
        std::unique_ptr<Enumerator> enumerator = m_extension.enumerator(container);
        ListingFollower follower(m_options.listingBounds);
        std::string page = initialPageSortedByName;
        for (;;) {
            collector.next.reset();
            const size_t before = collector.objects.size();
            enumerator->enumerateItems(collector, page);
            if (collector.error || !follower.follow(collector.objects.size() - before, collector.next.value_or(std::string())))
                break;
            page = *collector.next;
        }
        if (follower.cut())
            Log::error("⚠️ The listing of " + container + " was cut " + *follower.cut() + ": the "
                + std::to_string(collector.objects.size()) + " items listed are shown, nothing past them");
        if (!collector.error && container != identifiers::root)
            m_cache.syncContainer(container, collector.objects, !follower.cut());
        folderChanged(container);
    } catch (const std::exception& failure) {
        collector.error = toFileProviderError(failure);
    }
    {
        std::lock_guard lock(m_listingMutex);
        m_listing.erase(container);
        if (!collector.error)
            m_listed.insert(container);
    }
    m_listingDone.notify_all();
    if (!collector.error)
        return std::nullopt;
    Log::error("❌ The listing of " + container + " failed: " + collector.error->description());
    if (m_errorObserver)
        m_errorObserver(*collector.error);
    // What the cache holds is shown when S3 cannot be asked.
    if (!m_cache.children(container).empty())
        return std::nullopt;
    return collector.error;
}

std::optional<Item> FuseFileSystem::childOf(fuse_ino_t parent, const std::string& name, fuse_ino_t* childIno)
{
    if (const std::optional<InodeNode> provisional = m_inodes.provisionalChild(parent, name)) {
        if (childIno)
            *childIno = provisional->ino;
        return provisional->provisional;
    }
    const std::optional<InodeNode> node = m_inodes.node(parent);
    if (!node)
        return std::nullopt;
    if (ensureListed(node->identifier))
        return std::nullopt;
    std::optional<Item> child = m_cache.child(node->identifier, name);
    if (child && childIno)
        *childIno = m_inodes.inoOf(child->itemIdentifier()).value_or(0);
    return child;
}

std::optional<Item> FuseFileSystem::childLeaving(fuse_ino_t parent, const std::string& name, fuse_ino_t* childIno)
{
    if (const std::optional<InodeNode> folder = m_inodes.node(parent))
        folderChanged(folder->identifier);
    return childOf(parent, name, childIno);
}

std::optional<int> FuseFileSystem::refusedName(std::string_view name)
{
    if (name.size() > maximumNameBytes) {
        Log::info("The name " + std::string(name.substr(0, 64)) + "… (" + std::to_string(name.size())
            + " bytes) is refused: the S3 folder takes names of at most 255 bytes");
        return ENAMETOOLONG;
    }
    if (segmentOfName(name))
        return std::nullopt;
    Log::info("The name " + std::string(name) + " is refused: the S3 folder would show its key under another name "
        "(a % before two upper-case hex digits reads as the byte they write; %25 is the % sign itself)");
    return EINVAL;
}

void FuseFileSystem::lookup(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    const std::optional<InodeNode> node = m_inodes.node(parent);
    if (!node)
        return (void)fuse_reply_err(request, ENOENT);
    if (const std::optional<InodeNode> provisional = m_inodes.provisionalChild(parent, name))
        return replyEntry(request, parent, *provisional->provisional);
    if (const std::optional<ProviderError> failed = ensureListed(node->identifier))
        return replyError(request, *failed);
    const std::optional<Item> child = m_cache.child(node->identifier, name);
    // A name no key can have is refused at once, so a program that asks
    // before it writes (a copy, an export) is told before any byte moves.
    if (!child && node->identifier != identifiers::root)
        if (const std::optional<int> refused = refusedName(name))
            return (void)fuse_reply_err(request, *refused);
    if (!child) {
        fuse_entry_param negative{};
        negative.entry_timeout = 1.0;
        return (void)fuse_reply_entry(request, &negative);
    }
    replyEntry(request, parent, *child);
}

void FuseFileSystem::forget(fuse_ino_t ino, uint64_t lookups) { m_inodes.forget(ino, lookups); }

void FuseFileSystem::getattr(fuse_req_t request, fuse_ino_t ino)
{
    const std::optional<Item> item = itemOf(ino);
    if (!item)
        return (void)fuse_reply_err(request, ENOENT);
    const struct stat attributes = attributesOf(ino, *item);
    fuse_reply_attr(request, &attributes, m_options.attrTimeout);
}

void FuseFileSystem::opendir(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    const std::optional<InodeNode> node = m_inodes.node(ino);
    const std::optional<Item> item = itemOf(ino);
    if (!node || !item)
        return (void)fuse_reply_err(request, ENOENT);
    if (!item->isContainer())
        return (void)fuse_reply_err(request, ENOTDIR);
    if (const std::optional<ProviderError> failed = ensureListed(node->identifier))
        return replyError(request, *failed);
    // The entries are read when the kernel first asks for them: a listing it
    // keeps from last time needs none.
    auto listed = std::make_unique<Listed>();
    listed->container = node->identifier;
    info->fh = reinterpret_cast<uint64_t>(listed.release());
    // The kernel may keep the listing it read last time while nothing in
    // the folder changed; it may cache what it reads now.
    {
        std::lock_guard lock(m_generationsMutex);
        const uint64_t generation = m_generations[node->identifier];
        auto& seen = m_listedGenerations[node->identifier];
        info->keep_cache = seen && *seen == generation ? 1 : 0;
        info->cache_readdir = 1;
        seen = generation;
    }
    fuse_reply_open(request, info);
}

void FuseFileSystem::readdir(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* info, bool plus)
{
    auto* listed = reinterpret_cast<Listed*>(info->fh);
    if (!listed->read) {
        listed->read = true;
        for (Item& child : m_cache.children(listed->container)) {
            std::string name = child.filename();
            listed->entries.emplace_back(std::move(name), std::move(child));
        }
        for (const InodeNode& provisional : m_inodes.provisionalChildren(ino))
            listed->entries.emplace_back(provisional.name, *provisional.provisional);
    }
    std::vector<char> buffer(size);
    size_t used = 0;
    const size_t count = listed->entries.size() + 2;
    for (size_t index = size_t(offset); index < count; ++index) {
        const bool dot = index < 2;
        const char* name = index == 0 ? "." : index == 1 ? ".." : listed->entries[index - 2].first.c_str();
        size_t wanted = 0;
        if (plus) {
            fuse_entry_param entry{};
            if (dot) {
                entry.attr.st_ino = ino;
                entry.attr.st_mode = S_IFDIR | 0755;
            } else {
                const Item& item = listed->entries[index - 2].second;
                entry.ino = m_inodes.remember(item.itemIdentifier(), ino, item.filename(), true);
                entry.generation = 1;
                entry.attr = attributesOf(entry.ino, item);
                entry.attr_timeout = m_options.attrTimeout;
                entry.entry_timeout = m_options.entryTimeout;
            }
            wanted = fuse_add_direntry_plus(request, buffer.data() + used, size - used, name, &entry, off_t(index + 1));
            if (wanted > size - used) {
                if (!dot)
                    m_inodes.forget(entry.ino, 1);
                break;
            }
        } else {
            struct stat attributes {};
            if (dot) {
                attributes.st_ino = ino;
                attributes.st_mode = S_IFDIR;
            } else {
                const Item& item = listed->entries[index - 2].second;
                attributes.st_ino = m_inodes.inoOf(item.itemIdentifier()).value_or(FUSE_ROOT_ID + 1 + index);
                attributes.st_mode = item.isContainer() ? S_IFDIR : S_IFREG;
            }
            wanted = fuse_add_direntry(request, buffer.data() + used, size - used, name, &attributes, off_t(index + 1));
            if (wanted > size - used)
                break;
        }
        used += wanted;
    }
    fuse_reply_buf(request, buffer.data(), used);
}

void FuseFileSystem::folderChanged(const ItemIdentifier& container)
{
    std::lock_guard lock(m_generationsMutex);
    ++m_generations[container];
}

void FuseFileSystem::releasedir(fuse_req_t request, fuse_ino_t, fuse_file_info* info)
{
    delete reinterpret_cast<Listed*>(info->fh);
    fuse_reply_err(request, 0);
}

// ---- contents ----

void FuseFileSystem::open(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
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
    if (access != O_RDONLY || truncate || writing) {
        std::optional<ProviderError> error;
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
        info->keep_cache = handle->entry->isComplete() ? 1 : 0;
    }
    info->fh = reinterpret_cast<uint64_t>(handle.release());
    if (fuse_reply_open(request, info) != 0)
        release(nullptr, ino, info);
}

std::shared_ptr<FuseFileSystem::WriteState> FuseFileSystem::writeStateFor(fuse_ino_t ino, const Item& item, bool truncate,
    std::optional<ProviderError>* error)
{
    std::lock_guard lock(m_writesMutex);
    std::shared_ptr<WriteState>& slot = m_writes[ino];
    if (slot) {
        std::lock_guard stateLock(slot->mutex);
        ++slot->opens;
        if (truncate && ::ftruncate(slot->fd, 0) == 0)
            slot->dirty = true;
        return slot;
    }
    auto state = std::make_shared<WriteState>();
    state->staging = m_options.stagingFolder + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    state->baseETag = item.object().eTag;
    const int64_t size = item.object().size.value_or(0);
    try {
        if (!truncate && size > 0) {
            // The object's bytes first: the cache's when it has them whole.
            const std::shared_ptr<ContentEntry> cached = m_contents.existing(item.itemIdentifier(), item.object().eTag.value_or(std::string()));
            bool copied = false;
            if (cached && cached->isComplete()) {
                const int out = ::open(state->staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                off_t in = 0;
                copied = out >= 0;
                while (copied && in < cached->size()) {
                    const ssize_t moved = ::copy_file_range(cached->fd(), &in, out, nullptr, size_t(cached->size() - in), 0);
                    copied = moved > 0;
                }
                if (out >= 0)
                    ::close(out);
            }
            if (!copied) {
                const std::shared_ptr<S3Connector> connector
                    = m_extension.services().connectors->connector(item.object().accountId, item.object().region);
                if (!connector)
                    throw ProviderFailure(ProviderError::fileProvider(fpcode::notAuthenticated));
                (void)connector->downloadObjectTo(item.object(), state->staging, nullptr, item.object().eTag.value_or(std::string()));
            }
        }
        state->fd = ::open(state->staging.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0600);
        if (state->fd < 0)
            throw ProviderFailure(ProviderError::of(domains::provider, 1, std::string("The local copy cannot be made: ") + strerror(errno)));
    } catch (const std::exception& failure) {
        ::unlink(state->staging.c_str());
        m_writes.erase(ino);
        *error = toFileProviderError(failure);
        return nullptr;
    }
    state->opens = 1;
    state->dirty = truncate;
    slot = state;
    return state;
}

void FuseFileSystem::create(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t, fuse_file_info* info)
{
    if (const std::optional<InodeNode> changed = m_inodes.node(parent))
        folderChanged(changed->identifier);
    const std::optional<InodeNode> node = m_inodes.node(parent);
    if (!node)
        return (void)fuse_reply_err(request, ENOENT);
    if (node->identifier == identifiers::root)
        return (void)fuse_reply_err(request, EPERM);
    if (childOf(parent, name, nullptr))
        return (void)fuse_reply_err(request, EEXIST);
    if (const std::optional<int> refused = refusedName(name))
        return (void)fuse_reply_err(request, *refused);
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
    if (handle->writing) {
        std::vector<char> buffer(size);
        const ssize_t got = ::pread(handle->writing->fd, buffer.data(), size, offset);
        if (got < 0)
            return (void)fuse_reply_err(request, errno);
        return (void)fuse_reply_buf(request, buffer.data(), size_t(got));
    }
    const std::shared_ptr<ContentEntry>& entry = handle->entry;
    const int64_t start = offset;
    const int64_t end = std::min<int64_t>(offset + int64_t(size), entry->size());
    if (start >= end)
        return (void)fuse_reply_buf(request, nullptr, 0);
    if (handle->failure && !entry->has(start, end))
        return replyError(request, *handle->failure);
    if (const std::optional<ProviderError> failed = ensureRange(*handle, start, end)) {
        if (failed->code != fpcode::serverUnreachable && !failed->isCancelled())
            handle->failure = failed;
        return replyError(request, *failed);
    }
    handle->lastEnd = end;
    fuse_bufvec buffer = FUSE_BUFVEC_INIT(size_t(end - start));
    buffer.buf[0].flags = static_cast<fuse_buf_flags>(FUSE_BUF_IS_FD | FUSE_BUF_FD_SEEK);
    buffer.buf[0].fd = entry->fd();
    buffer.buf[0].pos = start;
    fuse_reply_data(request, &buffer, FUSE_BUF_SPLICE_MOVE);
}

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
    int64_t lastCovered = -1;
    while (!m_exiting) {
        const std::optional<ProviderError> failed = entry->wait(start, end, std::chrono::milliseconds(500));
        if (entry->has(start, end))
            return std::nullopt;
        if (failed && failed->code != fpcode::serverUnreachable)
            return failed;
        if (failed && !entry->streamPosition()) {
            // A fetch failed and nothing is on its way: this read tries once itself.
            entry->clearFailure();
            return fetchRange(entry, handle.item, start, end);
        }
        const std::optional<int64_t> position = entry->streamPosition();
        if (!position) {
            if (!entry->has(start, end))
                startStream(entry, handle.item, start);
            continue;
        }
        if (*position != lastCovered) {
            lastCovered = *position;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > stallTimeout) {
            return ProviderError::fileProvider(fpcode::serverUnreachable, "the download stalled");
        }
    }
    return ProviderError::userCancelled();
}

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
    std::thread([this, entry, item, from, connector, progress] {
        int64_t received = 0;
        try {
            (void)connector->readRange(item.object(), from, -1, item.object().eTag.value_or(std::string()),
                [&](int64_t position, std::string_view piece) {
                    if (progress->isCancelled() || m_exiting)
                        return false;
                    writeCached(entry->fd(), position, piece);
                    entry->arrived(position, position + int64_t(piece.size()));
                    entry->streamAt(position + int64_t(piece.size()));
                    received += int64_t(piece.size());
                    progress->setCompletedUnitCount(received);
                    // A stream that reaches bytes already here has nothing left to bring.
                    return !entry->isComplete();
                });
            if (progress->isCancelled())
                entry->failed(ProviderError::userCancelled());
        } catch (const std::exception& failure) {
            const ProviderError error = toFileProviderError(failure);
            Log::error("❌ The download of s3://" + item.object().bucket + "/" + item.object().key + " failed: " + error.description());
            entry->failed(error);
            if (m_errorObserver)
                m_errorObserver(error);
        }
        entry->streamEnded();
        if (entry->isComplete())
            entryCompleted(entry, item);
    }).detach();
}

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
    std::lock_guard lock(state.mutex);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(state.fd, data + done, size - done, offset + off_t(done));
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

std::optional<ProviderError> FuseFileSystem::upload(fuse_ino_t ino, WriteState& state)
{
    const std::optional<InodeNode> node = m_inodes.node(ino);
    if (!node || state.unlinked)
        return std::nullopt;
    std::optional<Item> item = node->provisional ? node->provisional : m_cache.item(node->identifier);
    if (!item)
        return ProviderError::noSuchItem(node->identifier);
    if (!state.pendingUpload)
        keepUpload(state, *item, node->provisional.has_value());
    // The kept copy reaches the disk while the upload runs (the upload reads it from memory).
    const int fd = state.fd;
    std::future<void> synced = std::async(std::launch::async, [fd] { ::fdatasync(fd); });
    struct FinishSync {
        std::future<void>& synced;
        ~FinishSync() { synced.wait(); }
    } finishSync{synced};
    struct stat staged {};
    ::fstat(state.fd, &staged);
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
        if (stored.isObject() && stored.object().size.value_or(0) != staged.st_size) {
            S3Object object = stored.object();
            object.size = staged.st_size;
            stored.setObject(object);
            (void)m_cache.update(stored);
        }
        state.baseETag = stored.object().eTag;
        state.dirty = false;
        m_cache.removePendingUpload(state.pendingUpload);
        state.pendingUpload = 0;
        return std::nullopt;
    } catch (const std::exception& failure) {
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
    if (handle->writing->dirty)
        if (const std::optional<ProviderError> failed = upload(ino, *handle->writing))
            return replyError(request, *failed);
    fuse_reply_err(request, 0);
}

void FuseFileSystem::fsync(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info) { flush(request, ino, info); }

void FuseFileSystem::release(fuse_req_t request, fuse_ino_t ino, fuse_file_info* info)
{
    std::unique_ptr<Handle> handle(reinterpret_cast<Handle*>(info->fh));
    if (handle->writing) {
        bool last = false;
        {
            std::lock_guard lock(handle->writing->mutex);
            last = --handle->writing->opens == 0;
            if (last && handle->writing->dirty)
                (void)upload(ino, *handle->writing);
        }
        if (last)
            finishWrite(ino);
    }
    if (request)
        fuse_reply_err(request, 0);
}

void FuseFileSystem::finishWrite(fuse_ino_t ino)
{
    std::shared_ptr<WriteState> state;
    {
        std::lock_guard lock(m_writesMutex);
        const auto found = m_writes.find(ino);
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
        ::close(state->fd);
        state->fd = -1;
        m_contents.adopt(node->identifier, state->baseETag.value_or(std::string()), state->staging);
    }
}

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
        const bool temporary = !state;
        if (!state) {
            std::optional<ProviderError> error;
            state = writeStateFor(ino, *item, attributes->st_size == 0, &error);
            if (error)
                return replyError(request, *error);
        }
        {
            std::lock_guard lock(state->mutex);
            if (::ftruncate(state->fd, attributes->st_size) != 0)
                return (void)fuse_reply_err(request, errno);
            state->dirty = true;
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
        item = itemOf(ino);
        if (!item)
            return (void)fuse_reply_err(request, ENOENT);
    }
    const struct stat now = attributesOf(ino, *item);
    fuse_reply_attr(request, &now, m_options.attrTimeout);
}

// ---- folders and names ----

void FuseFileSystem::mkdir(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    if (const std::optional<InodeNode> changed = m_inodes.node(parent))
        folderChanged(changed->identifier);
    const std::optional<InodeNode> node = m_inodes.node(parent);
    if (!node)
        return (void)fuse_reply_err(request, ENOENT);
    if (node->identifier == identifiers::root)
        return (void)fuse_reply_err(request, EPERM);
    if (childOf(parent, name, nullptr))
        return (void)fuse_reply_err(request, EEXIST);
    if (const std::optional<int> refused = refusedName(name))
        return (void)fuse_reply_err(request, *refused);
    try {
        const Item folder = m_extension.createItem(node->identifier, name, std::nullopt, false, nullptr);
        {
            std::lock_guard lock(m_listingMutex);
            m_listed.insert(folder.itemIdentifier());
        }
        replyEntry(request, parent, folder);
    } catch (const std::exception& failure) {
        replyError(request, toFileProviderError(failure));
    }
}

void FuseFileSystem::unlink(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    fuse_ino_t ino = 0;
    const std::optional<Item> child = childLeaving(parent, name, &ino);
    if (!child)
        return (void)fuse_reply_err(request, ENOENT);
    if (child->isContainer())
        return (void)fuse_reply_err(request, EISDIR);
    markUnlinked(ino);
    if (const std::optional<InodeNode> node = ino ? m_inodes.node(ino) : std::nullopt; node && node->provisional) {
        dropProvisional(ino, *node);
        return (void)fuse_reply_err(request, 0);
    }
    try {
        m_extension.deleteItem(child->itemIdentifier());
        m_contents.drop(child->itemIdentifier());
        fuse_reply_err(request, 0);
    } catch (const std::exception& failure) {
        replyError(request, toFileProviderError(failure));
    }
}

void FuseFileSystem::markUnlinked(fuse_ino_t ino)
{
    std::lock_guard lock(m_writesMutex);
    if (const auto writing = ino ? m_writes.find(ino) : m_writes.end(); writing != m_writes.end()) {
        std::lock_guard stateLock(writing->second->mutex);
        writing->second->unlinked = true;
    }
}

void FuseFileSystem::dropProvisional(fuse_ino_t ino, const InodeNode& node)
{
    markUnlinked(ino);
    m_inodes.setProvisional(ino, std::nullopt);
    m_inodes.dropIdentifier(node.identifier);
}

void FuseFileSystem::rmdir(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    fuse_ino_t ino = 0;
    const std::optional<Item> child = childLeaving(parent, name, &ino);
    if (!child)
        return (void)fuse_reply_err(request, ENOENT);
    if (!child->isContainer())
        return (void)fuse_reply_err(request, ENOTDIR);
    if (child->isBucket())
        return replyError(request, ProviderError::deletionRejected(child->itemIdentifier()));
    // Empty as S3 has it now, not as this run last listed it: the folder's
    // deletion removes every key under its prefix, so a key nobody was shown
    // (put there by another program, or left by a copy that failed) makes it
    // not empty rather than going with it.
    {
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(child->itemIdentifier());
    }
    if (const std::optional<ProviderError> failed = ensureListed(child->itemIdentifier()))
        return replyError(request, *failed);
    if (!m_cache.children(child->itemIdentifier()).empty() || (ino && !m_inodes.provisionalChildren(ino).empty()))
        return (void)fuse_reply_err(request, ENOTEMPTY);
    try {
        m_extension.deleteItem(child->itemIdentifier());
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(child->itemIdentifier());
    } catch (const std::exception& failure) {
        return replyError(request, toFileProviderError(failure));
    }
    fuse_reply_err(request, 0);
}

void FuseFileSystem::rename(fuse_req_t request, fuse_ino_t parent, const char* name, fuse_ino_t newParent,
    const char* newName, unsigned flags)
{
    for (const fuse_ino_t changed : {parent, newParent})
        if (const std::optional<InodeNode> folder = m_inodes.node(changed))
            folderChanged(folder->identifier);
    if (flags & RENAME_EXCHANGE)
        return (void)fuse_reply_err(request, EINVAL);
    // A new name must be one a user can give; a move may keep any name.
    if (std::string_view(newName) != name)
        if (const std::optional<int> refused = refusedName(newName))
            return (void)fuse_reply_err(request, *refused);
    fuse_ino_t ino = 0;
    const std::optional<Item> moving = childOf(parent, name, &ino);
    const std::optional<InodeNode> target = m_inodes.node(newParent);
    if (!moving || !target)
        return (void)fuse_reply_err(request, ENOENT);
    if (target->identifier == identifiers::root || moving->isBucket())
        return (void)fuse_reply_err(request, EPERM);
    // What stands at the new name is replaced by the copy onto its key, in
    // one step on S3: it is never deleted first, and forgotten only once the
    // object that takes its place is there.
    fuse_ino_t replacedIno = 0;
    const std::optional<Item> replaced = childOf(newParent, newName, &replacedIno);
    if (replaced) {
        if (replaced->itemIdentifier() == moving->itemIdentifier())
            return (void)fuse_reply_err(request, 0);
        if (flags & RENAME_NOREPLACE)
            return (void)fuse_reply_err(request, EEXIST);
        if (replaced->isContainer() && !moving->isContainer())
            return (void)fuse_reply_err(request, EISDIR);
        if (!replaced->isContainer() && moving->isContainer())
            return (void)fuse_reply_err(request, ENOTDIR);
        if (replaced->isContainer()) {
            if (ensureListed(replaced->itemIdentifier()) || !m_cache.children(replaced->itemIdentifier()).empty()
                || (replacedIno && !m_inodes.provisionalChildren(replacedIno).empty()))
                return (void)fuse_reply_err(request, ENOTEMPTY);
        }
    }
    const std::optional<InodeNode> replacedNode = replacedIno ? m_inodes.node(replacedIno) : std::nullopt;
    const bool replacesProvisional = replacedNode && replacedNode->provisional;
    const bool replacesStored = replaced && !replacesProvisional;
    // A file not uploaded yet only changes its name; onto a stored file it
    // becomes that file's new contents, uploaded over it when it is closed.
    if (const std::optional<InodeNode> node = ino ? m_inodes.node(ino) : std::nullopt; node && node->provisional) {
        // Its key changes: an upload kept from before is kept under the new
        // key at once, so a run that ends before the next upload still puts
        // the edit there.
        const auto rekeyed = [&](const Item& item, bool provisional, const std::function<void(WriteState&)>& change) {
            std::lock_guard lock(m_writesMutex);
            if (const auto writing = m_writes.find(ino); writing != m_writes.end()) {
                std::lock_guard stateLock(writing->second->mutex);
                change(*writing->second);
                if (writing->second->pendingUpload)
                    keepUpload(*writing->second, item, provisional);
            }
        };
        if (replacesStored) {
            markUnlinked(replacedIno);
            m_inodes.setProvisional(ino, std::nullopt);
            m_inodes.rebind(ino, replaced->itemIdentifier());
            rekeyed(*replaced, false, [&](WriteState& state) {
                state.baseETag = replaced->object().eTag;
                state.dirty = true;
            });
            m_contents.drop(replaced->itemIdentifier());
        } else {
            const auto resolved = m_extension.resolveBucketAndKey(target->identifier, newName);
            if (!resolved)
                return (void)fuse_reply_err(request, ENOENT);
            S3Object object = node->provisional->object();
            object.bucket = resolved->first.bucket().name;
            object.accountId = resolved->first.bucket().accountId;
            object.region = resolved->first.bucket().region;
            object.key = resolved->second;
            object.name = newName;
            const Item renamed = Item::forObject(object, node->identifier, target->identifier);
            m_inodes.setProvisional(ino, renamed);
            rekeyed(renamed, true, [](WriteState&) {});
        }
        m_inodes.moved(ino, newParent, newName);
        if (replacesProvisional)
            dropProvisional(replacedIno, *replacedNode);
        return (void)fuse_reply_err(request, 0);
    }
    FileProviderExtension::Change change;
    change.identifier = moving->itemIdentifier();
    change.filename = newName;
    change.parentItemIdentifier = target->identifier;
    change.fields = field::filename | field::parentItemIdentifier;
    if (replacesStored)
        change.replacing = replaced->itemIdentifier();
    try {
        (void)m_extension.modifyItem(change, nullptr);
    } catch (const std::exception& failure) {
        // S3 may stand part-way (the copy made, the old key still there):
        // both folders are listed afresh before they answer again.
        {
            std::lock_guard lock(m_listingMutex);
            m_listed.erase(target->identifier);
            if (const std::optional<InodeNode> from = m_inodes.node(parent))
                m_listed.erase(from->identifier);
        }
        return replyError(request, toFileProviderError(failure));
    }
    if (replacesStored) {
        markUnlinked(replacedIno);
        m_contents.drop(replaced->itemIdentifier());
        m_inodes.dropIdentifier(replaced->itemIdentifier());
    } else if (replacesProvisional) {
        dropProvisional(replacedIno, *replacedNode);
    }
    if (ino)
        m_inodes.moved(ino, newParent, newName);
    if (moving->isContainer()) {
        // Its contents have new keys: the folder is listed afresh.
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(moving->itemIdentifier());
    }
    fuse_reply_err(request, 0);
}

void FuseFileSystem::statfs(fuse_req_t request, fuse_ino_t)
{
    struct statvfs info {};
    info.f_bsize = 4096;
    info.f_frsize = 4096;
    info.f_blocks = info.f_bfree = info.f_bavail = uint64_t(1) << 38;
    info.f_files = info.f_ffree = info.f_favail = uint64_t(1) << 32;
    info.f_namemax = 255;
    fuse_reply_statfs(request, &info);
}

void FuseFileSystem::getxattr(fuse_req_t request, fuse_ino_t ino, const char* name, size_t size)
{
    const std::optional<Item> item = itemOf(ino);
    if (!item)
        return (void)fuse_reply_err(request, ENOENT);
    if (std::strcmp(name, uriAttribute) != 0 || (!item->isBucket() && !item->isObject()))
        return (void)fuse_reply_err(request, ENODATA);
    const std::string value = item->isBucket() ? "s3://" + item->bucket().name + "/"
                                               : "s3://" + item->object().bucket + "/" + item->object().key;
    if (size == 0)
        return (void)fuse_reply_xattr(request, value.size());
    if (size < value.size())
        return (void)fuse_reply_err(request, ERANGE);
    fuse_reply_buf(request, value.data(), value.size());
}

void FuseFileSystem::listxattr(fuse_req_t request, fuse_ino_t ino, size_t size)
{
    const std::optional<Item> item = itemOf(ino);
    if (!item)
        return (void)fuse_reply_err(request, ENOENT);
    const std::string names = item->isBucket() || item->isObject() ? std::string(uriAttribute) + '\0' : std::string();
    if (size == 0)
        return (void)fuse_reply_xattr(request, names.size());
    if (size < names.size())
        return (void)fuse_reply_err(request, ERANGE);
    fuse_reply_buf(request, names.data(), names.size());
}

// ---- the control socket's questions ----

namespace {

// The names below the mount point of the place `path` reaches, following
// the symbolic links on the way (the ~/s3 link, a link to a bucket's folder,
// links in the folders above the mount point); none when the place is not
// in the folder. Links are read only outside the mount point: inside it
// every name is the folder's own.
std::optional<QStringList> namesBelowMountPoint(const QString& mountPoint, const QString& path)
{
    const QString root = QDir::cleanPath(mountPoint);
    // The mount point as a path through links of the folders above it
    // reaches it (found without asking the mounted folder itself).
    const QString aboveRoot = QFileInfo(QFileInfo(root).absolutePath()).canonicalFilePath();
    const QString linkedRoot = aboveRoot.isEmpty() ? root : aboveRoot + u'/' + QFileInfo(root).fileName();
    const auto insideFrom = [&](const QString& resolved) -> std::optional<QString> {
        for (const QString& top : {root, linkedRoot})
            if (resolved == top || resolved.startsWith(top + u'/'))
                return top;
        return std::nullopt;
    };
    if (!path.startsWith(u'/'))
        return std::nullopt;
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved;
    std::optional<QString> top;
    for (int links = 0; !(top = insideFrom(resolved)) && !pending.isEmpty();) {
        const QString name = pending.takeFirst();
        if (name == u".")
            continue;
        if (name == u"..") {
            resolved.truncate(std::max<qsizetype>(0, resolved.lastIndexOf(u'/')));
            continue;
        }
        const QString next = resolved + u'/' + name;
        struct stat info {};
        if (!insideFrom(next) && ::lstat(QFile::encodeName(next).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (++links > 40)
                return std::nullopt;
            pending = QFileInfo(next).symLinkTarget().split(u'/', Qt::SkipEmptyParts) + pending;
            resolved.clear();
            continue;
        }
        resolved = next;
    }
    if (!top)
        return std::nullopt;
    QStringList names;
    for (const QString& name : resolved.mid(top->size()).split(u'/', Qt::SkipEmptyParts) + pending) {
        if (name == u".")
            continue;
        if (name == u"..") {
            if (names.isEmpty())
                return std::nullopt; // above the folder
            names.removeLast();
            continue;
        }
        names.append(name);
    }
    return names;
}

} // namespace

std::optional<ItemIdentifier> FuseFileSystem::identifierOfPath(const std::string& path)
{
    const std::optional<QStringList> names = namesBelowMountPoint(QString::fromStdString(m_options.mountPoint), QString::fromStdString(path));
    if (!names)
        return std::nullopt;
    ItemIdentifier current = identifiers::root;
    for (const QString& name : *names) {
        if (ensureListed(current))
            return std::nullopt;
        const std::optional<Item> child = m_cache.child(current, name.toStdString());
        if (!child)
            return std::nullopt;
        current = child->itemIdentifier();
    }
    return current;
}

void FuseFileSystem::retryPendingUploads()
{
    for (const PendingUpload& pending : m_cache.pendingUploads()) {
        if (!QFileInfo::exists(QString::fromStdString(pending.path))) {
            m_cache.removePendingUpload(pending.id);
            continue;
        }
        try {
            const std::shared_ptr<S3Connector> connector = m_extension.services().connectors->connector(pending.accountId, pending.region);
            if (!connector)
                throw ProviderFailure(ProviderError::fileProvider(fpcode::notAuthenticated));
            std::string key = pending.key;
            std::optional<std::string> current;
            try {
                current = connector->objectMetadata(pending.bucket, key).eTag;
            } catch (const std::exception&) {
            }
            if (current && *current != pending.baseETag) {
                // The object changed (or appeared) since the edit began: the edit goes beside it.
                const size_t slash = key.rfind('/');
                key = (slash == std::string::npos ? std::string() : key.substr(0, slash + 1))
                    + m_extension.conflictedCopyName(key.substr(slash == std::string::npos ? 0 : slash + 1));
            }
            Bucket bucket;
            bucket.name = pending.bucket;
            bucket.accountId = pending.accountId;
            bucket.region = pending.region;
            (void)connector->uploadItem(bucket, key, pending.path, nullptr);
            Log::info("✅ A kept upload reached S3: s3://" + pending.bucket + "/" + key);
            m_cache.removePendingUpload(pending.id);
            ::unlink(pending.path.c_str());
        } catch (const std::exception& failure) {
            const ProviderError error = toFileProviderError(failure);
            m_cache.setPendingUploadProblem(pending.id, error.description());
            Log::error("❌ A kept upload of s3://" + pending.bucket + "/" + pending.key + " failed again: " + error.description());
        }
    }
}

// ---- changes recorded by the watchers ----

void FuseFileSystem::changesRecorded()
{
    {
        std::lock_guard lock(m_changesMutex);
        m_changesPending = true;
        ++m_changesAsked;
    }
    m_changesWaiting.notify_all();
}

void FuseFileSystem::applyRecordedChanges(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_changesMutex);
    const uint64_t asked = ++m_changesAsked;
    m_changesPending = true;
    m_changesWaiting.notify_all();
    m_changesDone.wait_for(lock, timeout, [&] { return m_changesApplied >= asked || m_stopInvalidations; });
}

void FuseFileSystem::invalidationLoop()
{
    std::unique_lock lock(m_changesMutex);
    while (true) {
        m_changesWaiting.wait(lock, [this] { return m_changesPending || m_stopInvalidations; });
        if (m_stopInvalidations)
            return;
        m_changesPending = false;
        const uint64_t asked = m_changesAsked;
        lock.unlock();
        applyChanges();
        lock.lock();
        m_changesApplied = asked;
        m_changesDone.notify_all();
    }
}

void FuseFileSystem::applyChanges()
{
    std::optional<SyncChanges> changes;
    try {
        changes = m_cache.changes(*m_anchor);
    } catch (const std::exception& failure) {
        Log::error(std::string("❌ The changes cannot be read: ") + failure.what());
        return;
    }
    if (!changes)
        return;
    const bool live = m_session && m_mounted;
    std::vector<Item> touched = changes->added;
    touched.insert(touched.end(), changes->updated.begin(), changes->updated.end());
    for (const Item& item : touched) {
        folderChanged(item.parentItemIdentifier());
        if (const std::optional<fuse_ino_t> ino = m_inodes.inoOf(item.itemIdentifier())) {
            const std::optional<InodeNode> node = m_inodes.node(*ino);
            const std::optional<fuse_ino_t> parentIno = m_inodes.inoOf(item.parentItemIdentifier());
            if (node && (node->name != item.filename() || (parentIno && node->parent != *parentIno))) {
                if (live)
                    fuse_lowlevel_notify_inval_entry(m_session, node->parent, node->name.c_str(), node->name.size());
                m_inodes.moved(*ino, parentIno.value_or(node->parent), item.filename());
            }
            if (live)
                fuse_lowlevel_notify_inval_inode(m_session, *ino, 0, 0);
        }
        if (const std::optional<fuse_ino_t> parentIno = m_inodes.inoOf(item.parentItemIdentifier()); parentIno && live) {
            const std::string name = item.filename();
            fuse_lowlevel_notify_inval_entry(m_session, *parentIno, name.c_str(), name.size());
            fuse_lowlevel_notify_inval_inode(m_session, *parentIno, 0, 0);
        }
    }
    for (const ItemIdentifier& identifier : changes->deleted) {
        if (const std::optional<fuse_ino_t> ino = m_inodes.inoOf(identifier)) {
            if (const std::optional<InodeNode> parent = m_inodes.node(m_inodes.node(*ino) ? m_inodes.node(*ino)->parent : 0))
                folderChanged(parent->identifier);
            if (const std::optional<InodeNode> node = m_inodes.node(*ino); node && live) {
                fuse_lowlevel_notify_inval_entry(m_session, node->parent, node->name.c_str(), node->name.size());
                fuse_lowlevel_notify_inval_inode(m_session, node->parent, 0, 0);
            }
            m_inodes.dropIdentifier(identifier);
        }
        m_contents.drop(identifier);
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(identifier);
    }
    m_anchor = changes->anchor;
}

} // namespace vorn::fp
