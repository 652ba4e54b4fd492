/*
 * Answers the file system requests that make, remove, rename and describe names, and carries
 * changes recorded elsewhere into the mounted tree. The request handlers look names up through the
 * inode table, pass changes of stored items to the extension, then bring the inodes, listings and
 * contents kept here into line. Provisional files, which have no object on S3 yet, are handled in
 * the inode table and the write states alone. A loop waits for recorded changes and tells the
 * kernel what it must no longer cache. The remaining code turns paths into identifiers and retries
 * uploads kept from earlier.
 */
#include "FuseFileSystem.h"
#include "FuseFileSystemHandles.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vorn::fp {

namespace {

// The one extended attribute offered: getxattr answers it and listxattr names it, for buckets and
// objects alike.
constexpr const char* uriAttribute = "user.s3.uri";

} // namespace

// ---- folders and names ----

std::optional<InodeNode> FuseFileSystem::folderForNewName(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    // Every refusal answers the request here, so a caller that gets no node must return without
    // replying a second time.
    const auto refuse = [request](int error) -> std::optional<InodeNode> {
        fuse_reply_err(request, error);
        return std::nullopt;
    };
    if (const std::optional<InodeNode> changed = m_inodes.node(parent))
        folderChanged(changed->identifier);
    const std::optional<InodeNode> node = m_inodes.node(parent);
    if (!node)
        return refuse(ENOENT);
    // What stands directly in the root is not made through this folder, so a new name there is
    // refused whatever it is.
    if (node->identifier == identifiers::root)
        return refuse(EPERM);
    if (childOf(parent, name, nullptr))
        return refuse(EEXIST);
    if (const std::optional<int> refused = refusedName(name))
        return refuse(*refused);
    return node;
}

// The new folder goes into m_listed under its own identifier straight away: it was just created,
// so there is nothing in it that a listing would have to fetch. The parent's checks, and the
// replies for them, are left to folderForNewName.
void FuseFileSystem::mkdir(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    const std::optional<InodeNode> node = folderForNewName(request, parent, name);
    if (!node)
        return;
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

// ino stays 0 when the child has no inode; the steps below then skip the inode table and go
// straight to the stored item.
void FuseFileSystem::unlink(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    fuse_ino_t ino = 0;
    const std::optional<Item> child = childLeaving(parent, name, &ino);
    if (!child)
        return (void)fuse_reply_err(request, ENOENT);
    if (child->isContainer())
        return (void)fuse_reply_err(request, EISDIR);
    markUnlinked(ino);
    // A provisional file has no object to delete, so forgetting it here is the whole removal, and
    // the request succeeds without asking S3.
    if (const std::optional<InodeNode> node = ino ? m_inodes.node(ino) : std::nullopt; node && node->provisional) {
        dropProvisional(ino, *node);
        return (void)fuse_reply_err(request, 0);
    }
    try {
        m_extension.deleteItem(child->itemIdentifier());
        // The cached contents go after the deletion has succeeded; when deleteItem throws, they
        // are still there for the file that remains.
        m_contents.drop(child->itemIdentifier());
        fuse_reply_err(request, 0);
    } catch (const std::exception& failure) {
        replyError(request, toFileProviderError(failure));
    }
}

// Does nothing for ino 0 or for a file nobody is writing. The flag is set on the write state that
// all open handles of the file share, so each of them sees it.
void FuseFileSystem::markUnlinked(fuse_ino_t ino)
{
    std::lock_guard lock(m_writesMutex);
    if (const auto writing = ino ? m_writes.find(ino) : m_writes.end(); writing != m_writes.end()) {
        // m_writesMutex is taken before the state's own mutex, as in renameProvisional; taking
        // them the other way round could make two threads wait for each other.
        std::lock_guard stateLock(writing->second->mutex);
        writing->second->unlinked = true;
    }
}

// Clearing the provisional item matters for more than lookups: InodeTable::forget keeps a node as
// long as it has one, so without this step the node would outlive the kernel's last reference. The
// node itself stays under its number until then, so handles still open on it keep a valid inode.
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
    // The cache knows what S3 listed; files made here and not uploaded yet are known to the inode
    // table alone. Both must be empty, or a folder holding just a new file would be taken away
    // under it.
    if (!m_cache.children(child->itemIdentifier()).empty() || (ino && !m_inodes.provisionalChildren(ino).empty()))
        return (void)fuse_reply_err(request, ENOTEMPTY);
    try {
        m_extension.deleteItem(child->itemIdentifier());
        // The listing made for the emptiness check is forgotten again, so a folder that later has
        // the same identifier is not taken as already listed.
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(child->itemIdentifier());
    } catch (const std::exception& failure) {
        return replyError(request, toFileProviderError(failure));
    }
    fuse_reply_err(request, 0);
}

// Replies exactly once on each path. The checks come first and change no name; then a provisional
// file is handed to renameProvisional, while a stored item goes through modifyItem. The inode
// table is updated after S3 has accepted the change, so a failed rename leaves the old names in
// it.
void FuseFileSystem::rename(fuse_req_t request, fuse_ino_t parent, const char* name, fuse_ino_t newParent,
    const char* newName, unsigned flags)
{
    for (const fuse_ino_t changed : {parent, newParent})
        if (const std::optional<InodeNode> folder = m_inodes.node(changed))
            folderChanged(folder->identifier);
    // Swapping two names would need two objects to change places at once, which the single change
    // sent below cannot express.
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
    // The root is no place for a file or folder to move to, and a bucket can be neither renamed
    // nor moved.
    if (target->identifier == identifiers::root || moving->isBucket())
        return (void)fuse_reply_err(request, EPERM);
    // What stands at the new name is replaced by the copy onto its key, in
    // one step on S3: it is never deleted first, and forgotten only once the
    // object that takes its place is there.
    fuse_ino_t replacedIno = 0;
    const std::optional<Item> replaced = childOf(newParent, newName, &replacedIno);
    if (replaced)
        if (const std::optional<int> refused = replacementRefusal(*moving, *replaced, replacedIno, flags))
            return (void)fuse_reply_err(request, *refused);
    // The node is a copy taken before anything changes: dropProvisional needs its identifier
    // later. An item at the new name is either provisional, and then forgotten locally, or stored,
    // and then named in the change as the one being replaced.
    const std::optional<InodeNode> replacedNode = replacedIno ? m_inodes.node(replacedIno) : std::nullopt;
    const bool replacesProvisional = replacedNode && replacedNode->provisional;
    const bool replacesStored = replaced && !replacesProvisional;
    // A file not uploaded yet only changes its name; onto a stored file it
    // becomes that file's new contents, uploaded over it when it is closed.
    if (const std::optional<InodeNode> node = ino ? m_inodes.node(ino) : std::nullopt; node && node->provisional)
        return renameProvisional(request, ino, *node, *target, newParent, newName, replaced, replacedIno, replacedNode);
    FileProviderExtension::Change change;
    change.identifier = moving->itemIdentifier();
    change.filename = newName;
    change.parentItemIdentifier = target->identifier;
    // Both fields are sent even when one of them keeps its value, so a rename, a move and the two
    // together take the same path.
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
    // The replaced file's writers are told it is gone, and its contents and identifier are let go.
    // Its inode keeps its number until the kernel forgets it, but a lookup by identifier no longer
    // leads there.
    if (replacesStored) {
        markUnlinked(replacedIno);
        m_contents.drop(replaced->itemIdentifier());
        m_inodes.dropIdentifier(replaced->itemIdentifier());
    } else if (replacesProvisional) {
        dropProvisional(replacedIno, *replacedNode);
    }
    // The moving item keeps its inode number, so what the kernel holds open or cached under that
    // number stays attached to it.
    if (ino)
        m_inodes.moved(ino, newParent, newName);
    if (moving->isContainer()) {
        // Its contents have new keys: the folder is listed afresh.
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(moving->itemIdentifier());
    }
    fuse_reply_err(request, 0);
}

// Gives the error to answer with, or none when the replacement may go on. The kinds must match,
// and a folder can be replaced only when it is empty.
std::optional<int> FuseFileSystem::replacementRefusal(const Item& moving, const Item& replaced, fuse_ino_t replacedIno,
    unsigned flags)
{
    // Zero is a value here, not the absence of one: the caller replies with it at once, so
    // renaming a.txt onto itself succeeds with nothing done, even under RENAME_NOREPLACE.
    if (replaced.itemIdentifier() == moving.itemIdentifier())
        return 0;
    if (flags & RENAME_NOREPLACE)
        return EEXIST;
    if (replaced.isContainer() && !moving.isContainer())
        return EISDIR;
    if (!replaced.isContainer() && moving.isContainer())
        return ENOTDIR;
    if (replaced.isContainer()) {
        // A folder that cannot be listed counts as not empty, since nothing shows that it is.
        // Provisional files inside it count as well, though S3 does not know them.
        if (ensureListed(replaced.itemIdentifier()) || !m_cache.children(replaced.itemIdentifier()).empty()
            || (replacedIno && !m_inodes.provisionalChildren(replacedIno).empty()))
            return ENOTEMPTY;
    }
    return std::nullopt;
}

// Nothing is copied or deleted on S3 here. Onto a stored file, the inode takes over that file's
// identifier and stops being provisional; otherwise it keeps its identifier and its provisional
// item is rebuilt with the new key.
void FuseFileSystem::renameProvisional(fuse_req_t request, fuse_ino_t ino, const InodeNode& node, const InodeNode& target,
    fuse_ino_t newParent, const char* newName, const std::optional<Item>& replaced, fuse_ino_t replacedIno,
    const std::optional<InodeNode>& replacedNode)
{
    const bool replacesProvisional = replacedNode && replacedNode->provisional;
    const bool replacesStored = replaced && !replacesProvisional;
    // Its key changes: an upload kept from before is kept under the new
    // key at once, so a run that ends before the next upload still puts
    // the edit there.
    const auto rekeyed = [&](const Item& item, bool provisional, const std::function<void(WriteState&)>& change) {
        std::lock_guard lock(m_writesMutex);
        if (const auto writing = m_writes.find(ino); writing != m_writes.end()) {
            std::lock_guard stateLock(writing->second->mutex);
            // The change runs before keepUpload, so the kept record is made from the new base and
            // not from the old one. A file with no write state is left alone.
            change(*writing->second);
            if (writing->second->pendingUpload)
                keepUpload(*writing->second, item, provisional);
        }
    };
    if (replacesStored) {
        markUnlinked(replacedIno);
        m_inodes.setProvisional(ino, std::nullopt);
        // From here the stored file's identifier leads to the inode being renamed, and no longer
        // to the replaced one.
        m_inodes.rebind(ino, replaced->itemIdentifier());
        rekeyed(*replaced, false, [&](WriteState& state) {
            // The edit now builds on the replaced object, so that object's ETag becomes its base.
            // retryPendingUploads compares the base with what S3 has: with the former value, the
            // rename itself would look like a change by someone else and end in a conflicted copy.
            state.baseETag = replaced->object().eTag;
            state.dirty = true;
        });
        m_contents.drop(replaced->itemIdentifier());
    } else {
        // Resolved before any state is touched, so a target that gives no bucket and key leaves
        // the file under its old name.
        const auto resolved = m_extension.resolveBucketAndKey(target.identifier, newName);
        if (!resolved)
            return (void)fuse_reply_err(request, ENOENT);
        S3Object object = node.provisional->object();
        // The target may lie in another bucket, account or region, so all of these are replaced
        // along with the key. Size and the other fields of the object are carried over.
        object.bucket = resolved->first.bucket().name;
        object.accountId = resolved->first.bucket().accountId;
        object.region = resolved->first.bucket().region;
        object.key = resolved->second;
        object.name = newName;
        const Item renamed = Item::forObject(object, node.identifier, target.identifier);
        m_inodes.setProvisional(ino, renamed);
        rekeyed(renamed, true, [](WriteState&) {});
    }
    m_inodes.moved(ino, newParent, newName);
    // The moved file already has its new name when the provisional one it replaces is dropped, so
    // the name does not go missing in between.
    if (replacesProvisional)
        dropProvisional(replacedIno, *replacedNode);
    return (void)fuse_reply_err(request, 0);
}

// S3 has no fixed capacity, so fixed figures are given: 2^38 blocks of 4096 bytes make 2^50 bytes,
// 1 PiB, all reported free. Programs that check for room before they copy therefore find it.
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
    // Each name in the list ends with a null byte, which counts towards its size: the one name
    // here takes 11 characters and the null, 12 bytes. Other items get an empty list.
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
        // The added slash keeps a neighbour apart: with the mount point /home/u/S3, the path
        // /home/u/S3x is not inside.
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
    // Walks the path name by name until it stands in the mount point. With /home/u/s3 linking to
    // /home/u/S3, the path /home/u/s3/photos/../docs stops at s3, starts again from the link's
    // target with photos, .. and docs still pending, and ends the walk at /home/u/S3. The test for
    // the top runs before the one for pending names, so a path that is the mount point itself is
    // found too.
    for (int links = 0; !(top = insideFrom(resolved)) && !pending.isEmpty();) {
        const QString name = pending.takeFirst();
        if (name == u".")
            continue;
        if (name == u"..") {
            // Links were already followed on the way, so cutting the last name gives the real
            // parent. At the top there is nothing to cut and the path stays empty.
            resolved.truncate(std::max<qsizetype>(0, resolved.lastIndexOf(u'/')));
            continue;
        }
        const QString next = resolved + u'/' + name;
        struct stat info {};
        // The mount point is recognised before lstat could touch it, since that call would come
        // back as a request to this file system.
        if (!insideFrom(next) && ::lstat(QFile::encodeName(next).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            // Links that lead to each other would never end the walk; the 41st link gives up
            // instead.
            if (++links > 40)
                return std::nullopt;
            // symLinkTarget gives an absolute path, also for a relative link, so the walk begins
            // again at the top with the names not yet used behind it.
            pending = QFileInfo(next).symLinkTarget().split(u'/', Qt::SkipEmptyParts) + pending;
            resolved.clear();
            continue;
        }
        resolved = next;
    }
    if (!top)
        return std::nullopt;
    QStringList names;
    // Inside the folder the names are settled as text: photos, .., docs leaves docs, while photos,
    // .., .. leads above the folder and gives nothing.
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

// Goes down from the root one folder at a time, listing each before looking for the next name in
// it. The mount point itself has no names below it and gives the root. A failed listing and an
// unknown name both give nothing, and names are sought in the cache alone, not among provisional
// files.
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
        // Without its local copy there is nothing left to upload, so the record is dropped rather
        // than tried again each time.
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
                // Only the last part of the key gets the new name: docs/a.txt is split after the
                // slash at position 4, docs/ stays and a.txt is renamed. A key without a slash is
                // renamed whole.
                key = (slash == std::string::npos ? std::string() : key.substr(0, slash + 1))
                    + m_extension.conflictedCopyName(key.substr(slash == std::string::npos ? 0 : slash + 1));
            }
            Bucket bucket;
            bucket.name = pending.bucket;
            bucket.accountId = pending.accountId;
            bucket.region = pending.region;
            (void)connector->uploadItem(bucket, key, pending.path, nullptr);
            Log::info("✅ A kept upload reached S3: s3://" + pending.bucket + "/" + key);
            // Reached when the upload has not thrown: the record and the local copy stay for the
            // next try otherwise.
            m_cache.removePendingUpload(pending.id);
            ::unlink(pending.path.c_str());
        } catch (const std::exception& failure) {
            const ProviderError error = toFileProviderError(failure);
            // The problem is noted with the record, and the loop goes on, so one failing upload
            // does not hold back those after it.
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

// Asks for a pass over the changes and waits until one that began after the question is done, the
// loop is stopping, or the time is up. It does not tell the caller which of these it was.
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
        // The number is taken before the pass begins. If a pass took 4 and a caller then asks as
        // number 5, the end of that pass sets 4 and the caller waits on; the flag it set starts
        // another pass, which takes 5 and releases it.
        const uint64_t asked = m_changesAsked;
        // The mutex is free while changes are applied, so new questions can be recorded meanwhile
        // without waiting for the cache or the kernel.
        lock.unlock();
        applyChanges();
        lock.lock();
        m_changesApplied = asked;
        m_changesDone.notify_all();
    }
}

// Reads what changed since m_anchor, which must be set by then. The anchor moves forward at the
// very end, so changes that could not be read are asked for again by the next pass.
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
    // Without a mounted session there is no kernel cache to tell, but the inode table, contents
    // and listings are still brought up to date.
    const bool live = m_session && m_mounted;
    std::vector<Item> touched = changes->added;
    touched.insert(touched.end(), changes->updated.begin(), changes->updated.end());
    for (const Item& item : touched) {
        folderChanged(item.parentItemIdentifier());
        if (const std::optional<fuse_ino_t> ino = m_inodes.inoOf(item.itemIdentifier())) {
            const std::optional<InodeNode> node = m_inodes.node(*ino);
            const std::optional<fuse_ino_t> parentIno = m_inodes.inoOf(item.parentItemIdentifier());
            // The table's name or folder differs from the item's, so the item was renamed or
            // moved. node is a copy with the old place, which is the entry the kernel must drop;
            // the table then takes the new one. When the new folder has no inode, the old parent
            // is kept.
            if (node && (node->name != item.filename() || (parentIno && node->parent != *parentIno))) {
                if (live)
                    fuse_lowlevel_notify_inval_entry(m_session, node->parent, node->name.c_str(), node->name.size());
                m_inodes.moved(*ino, parentIno.value_or(node->parent), item.filename());
            }
            // Offset 0 with length 0 covers the whole file: its cached attributes and all its
            // cached data.
            if (live)
                fuse_lowlevel_notify_inval_inode(m_session, *ino, 0, 0);
        }
        // This is done for items without an inode too: a file that just appeared changes its
        // folder's contents, and the kernel may still hold its name as missing.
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
            // Dropped after the notices, which need the node's parent and name. The contents and
            // the listing below are let go even when the item never had an inode here.
            m_inodes.dropIdentifier(identifier);
        }
        m_contents.drop(identifier);
        std::lock_guard lock(m_listingMutex);
        m_listed.erase(identifier);
    }
    m_anchor = changes->anchor;
}

} // namespace vorn::fp
