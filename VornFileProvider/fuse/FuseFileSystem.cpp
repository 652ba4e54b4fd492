/*
 * Answers the kernel's FUSE requests for the mounted folder out of the shared cache, which is
 * filled from S3 when a container is first needed. A table of callbacks hands each request to the
 * object given as the session's user data; m_inodes turns an inode number into an identifier, and
 * m_cache turns that into an Item. Name lookups and opendir go through ensureListed first, so they
 * read a container that has been listed. Requests run on several threads, so listings, generations
 * and open writes are guarded by mutexes. The order is construct, mount, run, exit, destroy.
 */
#include "FuseFileSystem.h"
#include "FuseFileSystemHandles.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <QDir>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vorn::fp {

namespace {

// The user data is the `this` that mount passes to fuse_session_new, so the object has to outlive
// the session.
FuseFileSystem& self(fuse_req_t request) { return *static_cast<FuseFileSystem*>(fuse_req_userdata(request)); }

// The lambdas capture nothing, which is what lets them become the plain C function pointers
// libfuse wants. An operation left null in the table is answered by libfuse itself.
const fuse_lowlevel_ops operations = [] {
    fuse_lowlevel_ops ops{};
    ops.init = [](void* data, fuse_conn_info* connection) { static_cast<FuseFileSystem*>(data)->init(connection); };
    ops.lookup = [](fuse_req_t r, fuse_ino_t parent, const char* name) { self(r).lookup(r, parent, name); };
    // The kernel expects no answer to a forget, but the request still has to be ended, which
    // fuse_reply_none does.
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
    // Shares readdir with the callback above; the last argument asks for full attributes with each
    // name, and each such entry then counts as a lookup.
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
    // The data-only flag is dropped, so fdatasync and fsync do the same work.
    ops.fsync = [](fuse_req_t r, fuse_ino_t ino, int, fuse_file_info* fi) { self(r).fsync(r, ino, fi); };
    ops.release = [](fuse_req_t r, fuse_ino_t ino, fuse_file_info* fi) { self(r).release(r, ino, fi); };
    // The mode asked for is dropped: permissions are derived from the item's capabilities in
    // attributesOf.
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

// Splits milliseconds into whole seconds and nanoseconds: 1500 ms gives 1 s and 500,000,000 ns.
timespec timespecOf(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    return {time_t(ms / 1000), long((ms % 1000) * 1'000'000)};
}

// Gathers what an enumerator reports over the pages of one listing. Objects pile up from page to
// page, while `next` holds only the latest page's token and has to be cleared by the caller
// between pages.
class Collector final : public EnumerationObserver {
public:
    void didEnumerateItems(std::vector<Item> items) override
    {
        // Items that are not objects are dropped, so the buckets of the root never arrive in
        // `objects`.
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

// The state of one open directory handle. opendir makes it, info->fh carries it, readdir fills it
// once, and releasedir deletes it.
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
    // Uploads wait in this folder as plain files, so it is closed to other users.
    QDir().mkpath(QString::fromStdString(m_options.stagingFolder));
    ::chmod(m_options.stagingFolder.c_str(), 0700);
    // With no anchor in the cache yet, changes count from the present time.
    m_anchor = m_cache.currentSyncAnchor().value_or(syncAnchorOf(QDateTime::currentDateTimeUtc()));
    // Started last, once the other setup is done, because the thread uses this object at once.
    m_invalidations = std::thread([this] { invalidationLoop(); });
}

// run must have returned by now, since the session it loops on is destroyed here. The invalidation
// thread is joined before that, so it cannot meet a destroyed session.
FuseFileSystem::~FuseFileSystem()
{
    {
        // The flag is set under the mutex so that a thread between checking it and going to sleep
        // cannot miss the wake-up that follows.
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

// The observer is read without a lock, so it has to be set before run starts. It is called on
// request threads, not on the thread that sets it.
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
    // libfuse wants a C argv of mutable pointers. They point into `arguments`, which stays alive
    // until the end of the method.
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
        // The pointer is cleared along with the session, so that exit and the destructor find
        // nothing to unmount or destroy twice.
        fuse_session_destroy(m_session);
        m_session = nullptr;
        return false;
    }
    m_mounted = true;
    return true;
}

// Blocks the calling thread until the session ends, while libfuse's worker threads serve the
// requests.
int FuseFileSystem::run()
{
    fuse_loop_config* config = fuse_loop_cfg_create();
    // The workers share one /dev/fuse descriptor instead of cloning one each.
    fuse_loop_cfg_set_clone_fd(config, 0);
    fuse_loop_cfg_set_max_threads(config, m_options.maximumThreads);
    const int result = fuse_session_loop_mt(m_session, config);
    fuse_loop_cfg_destroy(config);
    return result;
}

void FuseFileSystem::exit()
{
    // Both the daemon's stop and the destructor come here; the atomic exchange lets only the first
    // caller do the work.
    if (m_exiting.exchange(true))
        return;
    if (m_session && m_mounted) {
        // The session is marked as ended before the unmount, so a loop thread that the unmount
        // wakes finds the mark and leaves.
        fuse_session_exit(m_session);
        fuse_session_unmount(m_session);
        m_mounted = false;
    }
}

void FuseFileSystem::init(fuse_conn_info* connection)
{
    // O_TRUNC then arrives among the flags of open, instead of as a separate setattr that sets the
    // size to 0.
    connection->want |= FUSE_CAP_ATOMIC_O_TRUNC;
    // Splicing is requested only when the kernel offers it, because libfuse refuses a session that
    // wants a capability the kernel lacks.
    if (connection->capable & FUSE_CAP_SPLICE_WRITE)
        connection->want |= FUSE_CAP_SPLICE_WRITE | FUSE_CAP_SPLICE_MOVE;
    if (connection->capable & FUSE_CAP_READDIRPLUS)
        connection->want |= FUSE_CAP_READDIRPLUS;
    // With the automatic mode off, the kernel does not choose between plain and attribute-carrying
    // reads by its own guess.
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    // 1 << 20 is 1,048,576 bytes, the same piece size that attributesOf reports as st_blksize.
    connection->max_readahead = 1 << 20;
    connection->max_write = 1 << 20;
}

// ---- items and attributes ----

std::optional<Item> FuseFileSystem::itemOf(fuse_ino_t ino)
{
    const std::optional<InodeNode> node = m_inodes.node(ino);
    if (!node)
        return std::nullopt;
    // A provisional item lives in its inode node, not in the cache, so it has to be tried before
    // the cache.
    if (node->provisional)
        return node->provisional;
    // The root is built on the spot and needs no cache entry.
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
    // Stands in for items that carry no date of their own, such as folders inside a bucket.
    QDateTime time = m_started;
    // What the item allows, as permissions: the folder of buckets takes no
    // new item (and so no bucket is renamed or deleted in it), a file
    // manager greys out what would be refused.
    const bool writable = (item.capabilities() & capability::writing) != 0;
    if (item.isContainer()) {
        // The mount option default_permissions makes the kernel enforce these bits: in a folder
        // shown as 0555, creating an entry is refused before a request gets here.
        attributes.st_mode = S_IFDIR | (writable ? 0755 : 0555);
        attributes.st_nlink = 2;
        if (item.isBucket() && item.bucket().creationDate)
            time = *item.bucket().creationDate;
    } else {
        attributes.st_mode = S_IFREG | (writable ? 0644 : 0444);
        attributes.st_nlink = 1;
        // An object of unknown size is shown as empty.
        attributes.st_size = item.object().size.value_or(0);
        if (item.object().lastModified)
            time = *item.object().lastModified;
        // While a file is open for writing, its staged copy is newer than the cached item. An
        // object cached at 100 bytes with 4096 bytes staged is shown with 4096 and the staged
        // file's time.
        std::lock_guard lock(m_writesMutex);
        if (const auto writing = m_writes.find(ino); writing != m_writes.end() && writing->second->fd.isOpen()) {
            struct stat staged {};
            if (::fstat(writing->second->fd.get(), &staged) == 0) {
                attributes.st_size = staged.st_size;
                time = QDateTime::fromSecsSinceEpoch(staged.st_mtim.tv_sec, QTimeZone::utc());
            }
        }
    }
    // Counted in units of 512 bytes, rounded up: 1000 bytes give 1511 / 512 = 2 blocks, and 0
    // bytes give 0.
    attributes.st_blocks = (attributes.st_size + 511) / 512;
    attributes.st_mtim = attributes.st_ctim = attributes.st_atim = timespecOf(time);
    return attributes;
}

// Answers the request, so a caller must return right after it and not reply again. The observer
// runs first, on the request's thread, and delays the answer for as long as it takes.
void FuseFileSystem::replyError(fuse_req_t request, const ProviderError& error)
{
    if (m_errorObserver)
        m_errorObserver(error);
    fuse_reply_err(request, errnoOf(error));
}

void FuseFileSystem::replyEntry(fuse_req_t request, fuse_ino_t parent, const Item& item)
{
    fuse_entry_param entry{};
    // The last argument counts one kernel lookup on the inode, which a later forget from the
    // kernel takes back.
    entry.ino = m_inodes.remember(item.itemIdentifier(), parent, item.filename(), true);
    entry.generation = 1;
    entry.attr = attributesOf(entry.ino, item);
    entry.attr_timeout = m_options.attrTimeout;
    entry.entry_timeout = m_options.entryTimeout;
    // When the reply did not reach the kernel, no forget will ever come for it, so the count is
    // taken back here.
    if (fuse_reply_entry(request, &entry) != 0)
        m_inodes.forget(entry.ino, 1);
}

// ---- listings ----

std::optional<ProviderError> FuseFileSystem::ensureListed(const ItemIdentifier& container)
{
    {
        // One thread lists a container while others that need it wait. After a success the waiters
        // find it in m_listed and return; after a failure the next one lists it again itself.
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
            // Cleared before each page, so that a page which reports no successor cannot leave the
            // previous token to be followed again.
            collector.next.reset();
            const size_t before = collector.objects.size();
            enumerator->enumerateItems(collector, page);
            // The follower gets the number of objects this page added (1000 before and 1500 after
            // give 500) and the next token, empty at the end. It must answer false to an empty
            // token, because the next step dereferences collector.next.
            if (collector.error || !follower.follow(collector.objects.size() - before, collector.next.value_or(std::string())))
                break;
            page = *collector.next;
        }
        if (follower.cut())
            Log::error("⚠️ The listing of " + container + " was cut " + *follower.cut() + ": the "
                + std::to_string(collector.objects.size()) + " items listed are shown, nothing past them");
        // The last argument is false for a cut listing, since keys past the cut were not seen and
        // their absence proves nothing. The root is left out because the collector holds none of
        // its buckets.
        if (!collector.error && container != identifiers::root)
            m_cache.syncContainer(container, collector.objects, !follower.cut());
        // A new generation makes the next opendir drop the listing the kernel kept.
        folderChanged(container);
    } catch (const std::exception& failure) {
        // Failures are caught and kept as a value so that the container is still taken out of
        // m_listing below; otherwise its waiters would sleep forever.
        collector.error = toFileProviderError(failure);
    }
    {
        std::lock_guard lock(m_listingMutex);
        m_listing.erase(container);
        // Only a success is remembered, so a failed listing is tried again at the next request.
        if (!collector.error)
            m_listed.insert(container);
    }
    // Waiters for different containers share this condition variable, so all are woken and each
    // checks its own container.
    m_listingDone.notify_all();
    if (!collector.error)
        return std::nullopt;
    // The failure is logged and observed even when cached children then let the request succeed;
    // this is how a refused sign-in still reaches the prompt.
    Log::error("❌ The listing of " + container + " failed: " + collector.error->description());
    if (m_errorObserver)
        m_errorObserver(*collector.error);
    // What the cache holds is shown when S3 cannot be asked.
    if (!m_cache.children(container).empty())
        return std::nullopt;
    return collector.error;
}

// Finds a child by name without answering a request. A failed listing and a missing name both come
// back as nothing, and childIno may be null when the caller needs no number.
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
    // 0, which is no valid inode number, says that the child exists but has no inode number here
    // yet.
    if (child && childIno)
        *childIno = m_inodes.inoOf(child->itemIdentifier()).value_or(0);
    return child;
}

// childOf for a child about to go from its folder. The folder is marked as changed even when the
// name turns out not to exist, which costs no more than one fresh read by the kernel.
std::optional<Item> FuseFileSystem::childLeaving(fuse_ino_t parent, const std::string& name, fuse_ino_t* childIno)
{
    if (const std::optional<InodeNode> folder = m_inodes.node(parent))
        folderChanged(folder->identifier);
    return childOf(parent, name, childIno);
}

// Gives the errno to refuse a name with, or nothing when the name can be used.
std::optional<int> FuseFileSystem::refusedName(std::string_view name)
{
    // The length is counted in bytes, not letters: 128 letters of two bytes each make 256 and are
    // too long.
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
    // A provisional child is answered before the listing, so it needs no call to S3 and no cache
    // entry.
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
        // Inode 0 with a timeout is a negative entry: the kernel remembers for one second that the
        // name is missing and does not ask again. A plain ENOENT would not be remembered.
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
    // The listing is made here because a failure can still be reported at the open; readdir has no
    // error answer.
    if (const std::optional<ProviderError> failed = ensureListed(node->identifier))
        return replyError(request, *failed);
    // The entries are read when the kernel first asks for them: a listing it
    // keeps from last time needs none.
    auto listed = std::make_unique<Listed>();
    listed->container = node->identifier;
    // The handle now owns the object, so there must be no early return between here and the reply.
    info->fh = reinterpret_cast<uint64_t>(listed.release());
    // The kernel may keep the listing it read last time while nothing in
    // the folder changed; it may cache what it reads now.
    {
        // If the first opendir lists the folder and brings its generation to 1, nothing has been
        // seen yet and keep_cache is 0. The next opendir finds 1 equal to 1 and sets it to 1.
        // After a folderChanged the generation is 2, and the kernel reads the folder again.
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
    // Filled once per handle, so that an offset given out by one call still means the same entry
    // in the next, even if the cache changes in between.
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
    // The two extra places are "." and "..", at indexes 0 and 1, so entry n of the vector has
    // index n + 2.
    const size_t count = listed->entries.size() + 2;
    // The offset is the index to go on from. The entry at index 2 carries offset 3, and a call
    // with offset 3 starts at entries[1]. An offset at or past the end leaves the buffer empty.
    for (size_t index = size_t(offset); index < count; ++index) {
        const bool dot = index < 2;
        const char* name = index == 0 ? "." : index == 1 ? ".." : listed->entries[index - 2].first.c_str();
        size_t wanted = 0;
        if (plus) {
            fuse_entry_param entry{};
            if (dot) {
                // entry.ino stays 0 for the dot entries, so the kernel counts no lookup for them
                // and nothing is remembered.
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
            // libfuse returns the room the entry needs even when it does not fit, and then writes
            // nothing.
            wanted = fuse_add_direntry_plus(request, buffer.data() + used, size - used, name, &entry, off_t(index + 1));
            if (wanted > size - used) {
                // The entry was not sent, so the lookup counted above is taken back. The next call
                // starts at this same index and counts it again.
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
                // A plain listing counts no lookup. An item without an inode number is shown with
                // one made from its place, at index 2 this is 1 + 1 + 2 = 4, and gets its real one
                // when it is looked up.
                attributes.st_ino = m_inodes.inoOf(item.itemIdentifier()).value_or(FUSE_ROOT_ID + 1 + index);
                attributes.st_mode = item.isContainer() ? S_IFDIR : S_IFREG;
            }
            wanted = fuse_add_direntry(request, buffer.data() + used, size - used, name, &attributes, off_t(index + 1));
            if (wanted > size - used)
                break;
        }
        used += wanted;
    }
    // An empty answer tells the kernel that the directory has ended.
    fuse_reply_buf(request, buffer.data(), used);
}

// Raises the generation that opendir compares. A container met for the first time starts from 0.
void FuseFileSystem::folderChanged(const ItemIdentifier& container)
{
    std::lock_guard lock(m_generationsMutex);
    ++m_generations[container];
}

void FuseFileSystem::releasedir(fuse_req_t request, fuse_ino_t, fuse_file_info* info)
{
    // Ends the ownership that opendir gave to the handle; the reply of 0 below means success.
    delete reinterpret_cast<Listed*>(info->fh);
    fuse_reply_err(request, 0);
}

} // namespace vorn::fp
