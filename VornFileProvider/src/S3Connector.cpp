/*
 * Turns work on buckets, folders and objects into S3 requests through m_storage and shapes the
 * answers as Bucket and S3Object values. S3 knows keys, not folders, so deleting, renaming or
 * moving a folder first lists the keys below its prefix with listAllObjects and then handles those
 * keys. Listings share objectsOfPage, which names the entries, and ListingFollower, which decides
 * whether to go on. Renames and moves copy before they delete, so a failed copy leaves its source
 * in place. Failures travel as exceptions, and transfers clean up in their catch blocks before
 * passing them on.
 */
#include "VornFileProvider/S3Connector.h"

#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Support/OwnedDescriptor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace vorn::fp {

namespace {

constexpr size_t maximumListedBuckets = 100'000;
constexpr size_t concurrentRegionLookups = 100;

// The codes used with domains::connector here are 1001 (no upload ID), 1002 (a part without ETag),
// 1003 (file shorter than expected), 2001 (keys left by a batch delete) and 2002 (listing cut
// short).
[[noreturn]] void fail(std::string_view domain, int64_t code, std::string message)
{
    throw ProviderFailure(ProviderError::of(domain, code, std::move(message)));
}

// An upload whose file became shorter while it was read.
constexpr const char* fileChangedText = "The file changed while it was uploaded";

// Thrown instead of returned, so that a cancelled transfer passes through the same catch blocks
// that remove a partial file or abort a multipart upload.
[[noreturn]] void cancelled() { throw ProviderFailure(ProviderError::userCancelled()); }

// An HTTP status in the failure shows that the service answered. deleteItem uses this to tell a
// refusal by S3 from a request that got no answer or a local error.
bool isServiceError(const std::exception& failure)
{
    const auto* engine = dynamic_cast<const cvorn::EngineFailure*>(&failure);
    return engine && !engine->detail("http_status").empty();
}

// Empty for an exception of another type, so callers can compare the result with "AccessDenied"
// without checking the type first.
std::string serviceCodeOf(const std::exception& failure)
{
    const auto* engine = dynamic_cast<const cvorn::EngineFailure*>(&failure);
    return engine ? engine->detail("aws_code") : std::string();
}

// The file at `path` opened with `flags` (and close-on-exec), closed with
// its owner.
cvorn::OwnedDescriptor openFile(const std::string& path, int flags, mode_t mode = 0600)
{
    return cvorn::OwnedDescriptor(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

// pwrite may take fewer bytes than offered, so the rest is offered again further on: of 10 bytes
// for offset 100, if 4 are taken, the next call writes 6 at 104. The descriptor's own file
// position is neither used nor moved.
void writeAll(int fd, int64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            // Interrupted by a signal before anything was written: the same bytes go to the same
            // offset again.
            if (errno == EINTR)
                continue;
            throw cvorn::EngineFailure(cvorn::errorcode::fileWriteFailed, std::string("The cache file cannot be written: ") + strerror(errno));
        }
        bytes.remove_prefix(size_t(written));
        offset += written;
    }
}

// Reads until `length` bytes are there or the file ends. A result shorter than `length` is no
// error here; the upload methods compare the sizes and take a short one as a file that changed.
// `length` must not be negative.
std::string readAt(int fd, int64_t offset, int64_t length)
{
    std::string bytes(size_t(length), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + int64_t(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw cvorn::EngineFailure(cvorn::errorcode::fileReadFailed, std::string("The file cannot be read: ") + strerror(errno));
        }
        if (got == 0)
            break;
        done += size_t(got);
    }
    // Drops the zero bytes that filled the buffer beyond the end of the file; without this a short
    // read would look complete.
    bytes.resize(done);
    return bytes;
}

} // namespace

// The access key and the endpoint template are copied into their fields and then moved into
// m_storage, so m_storage has to be initialised after those fields. The secret key goes to
// m_storage alone.
S3Connector::S3Connector(int64_t accountId, std::string accessKeyId, std::string secretKey,
    std::optional<std::string> sessionToken, AWSRegion region, std::string endpointTemplate, Analytics analytics)
    : m_accountId(accountId)
    , m_accessKeyId(accessKeyId)
    , m_sessionToken(sessionToken)
    , m_region(region)
    , m_endpointTemplate(endpointTemplate)
    , m_analytics(std::move(analytics))
    , m_storage({std::move(accessKeyId), std::move(secretKey), sessionToken.value_or(std::string())},
          std::move(endpointTemplate), std::string(regionCode(region)))
{
}

// A failed lookup gives none instead of an exception, so one bucket without an answer does not end
// listBuckets, which then falls back to regionOrDefault.
std::optional<std::string> S3Connector::bucketRegion(const std::string& endpointTemplate, const std::string& bucket)
{
    cvorn::S3BucketRegionAnswer answer = cvorn::S3Storage::askBucketRegion(endpointTemplate, bucket);
    // Only a request that got no answer is worth a line: an answer without
    // the header (a bucket that does not exist) is simply none.
    if (!answer.failure.empty()) {
        Log::debug("No region found for bucket " + bucket + ": " + answer.failure);
        return std::nullopt;
    }
    if (answer.region.empty())
        return std::nullopt;
    return std::move(answer.region);
}

// Asks for a single key. True needs a key in the answer: an empty bucket gives false, as does a
// failed request.
bool S3Connector::canListItems(const std::string& bucket) const
{
    try {
        return !m_storage.listObjects(bucket, {}, {}, {}, 1).contents.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- listing ----

std::vector<Bucket> S3Connector::listBuckets() const
{
    // ListBuckets without parameters answers every bucket in one page; the
    // maximum only bounds what is kept of an answer that would never end.
    std::vector<cvorn::S3Bucket> listed;
    try {
        listed = m_storage.listBuckets(maximumListedBuckets);
    } catch (const std::exception& failure) {
        Log::error(std::string("Failed to list buckets: ") + failure.what());
        throw;
    }
    // The regions are looked up as a window that slides: at most 100 at
    // once, and each finished lookup starts the next, so a slow answer holds
    // up no other. Each bucket keeps its place in S3's answer (by name), so
    // a listing comes back in the same order every time, however the
    // lookups finish.
    std::vector<std::optional<Bucket>> converted(listed.size());
    // Hands each index to one thread. The threads therefore write different elements of
    // `converted` and need no lock for them; the lock guards `failure`, which they share.
    std::atomic<size_t> next = 0;
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto lookUp = [&] {
        for (size_t i = next++; i < listed.size(); i = next++) {
            try {
                const cvorn::S3Bucket& entry = listed[i];
                // The place in `converted` stays empty and is left out when the results are
                // gathered below.
                if (entry.name.empty())
                    continue;
                Bucket bucket;
                bucket.accountId = m_accountId;
                bucket.name = entry.name;
                bucket.region = regionOrDefault(bucketRegion(m_endpointTemplate, entry.name).value_or(std::string()));
                bucket.isPublic = false;
                if (!entry.arn.empty())
                    bucket.arn = entry.arn;
                bucket.creationDate = parseServiceTime(entry.creationDate);
                converted[i] = std::move(bucket);
            } catch (...) {
                // An exception that left a thread's function would end the process, so it is kept
                // here and thrown again on the calling thread. The first one wins.
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                // Moves the counter to the end: the other threads finish the lookup they are in
                // and take no new one.
                next = listed.size();
            }
        }
    };
    {
        // The block ends by joining the threads, as a jthread does in its destructor. Only after
        // that may `failure` and `converted` be read without the lock.
        std::vector<std::jthread> lookups;
        // 30 buckets start 30 threads, 250 start 100, and an empty list starts none.
        for (size_t i = 0; i < std::min(listed.size(), concurrentRegionLookups); ++i)
            lookups.emplace_back(lookUp);
    }
    if (failure)
        std::rethrow_exception(failure);
    std::vector<Bucket> buckets;
    for (std::optional<Bucket>& bucket : converted)
        if (bucket)
            buckets.push_back(std::move(*bucket));
    return buckets;
}

// Takes off every closing slash first, so "a/b/" and "a/b//" both give "b". A key made of slashes
// alone gives an empty string.
std::string lastKeyComponent(std::string_view key)
{
    while (!key.empty() && key.back() == '/')
        key.remove_suffix(1);
    const size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

std::optional<std::string> folderNameOf(std::string_view commonPrefix, std::string_view prefix)
{
    // Under a prefix that ends a folder, the CommonPrefix is the prefix, one
    // segment and "/": that segment, the empty one included ("a//" in "a/",
    // "/" at the top), is the folder.
    const bool atFolder = prefix.empty() || prefix.back() == '/';
    // With prefix "a/", the CommonPrefix "a/b/" leaves 4 - 2 - 1 = 1 byte, "b". "a//" leaves 0
    // bytes, and displayName writes that empty segment as "%".
    if (atFolder && commonPrefix.starts_with(prefix) && commonPrefix.size() > prefix.size() && commonPrefix.back() == '/')
        return displayName(commonPrefix.substr(prefix.size(), commonPrefix.size() - prefix.size() - 1));
    std::string_view rest = commonPrefix;
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    std::string name;
    if (rest.starts_with(prefix)) {
        rest.remove_prefix(prefix.size());
        while (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        name = std::string(rest.substr(0, rest.find('/')));
    } else {
        name = lastKeyComponent(rest);
    }
    // Happens when the prefix stops before the slash: for prefix "a" and CommonPrefix "a/" nothing
    // is left after the prefix, so there is no folder to show below it.
    if (name.empty())
        return std::nullopt;
    return displayName(name);
}

// The closing slash keeps a folder's listing to that folder: the prefix "photos" would also match
// "photos2/x", and deleteFolder or moveFolder would then act on keys of another folder.
std::string folderKey(std::string key)
{
    if (key.empty() || key.back() != '/')
        key.push_back('/');
    return key;
}

// Fills in the place alone; type, name, ETag, size and time are left to the caller. The region is
// the connector's own.
S3Object S3Connector::objectOf(const std::string& bucket, const std::string& key) const
{
    S3Object object;
    object.accountId = m_accountId;
    object.region = m_region;
    object.bucket = bucket;
    object.key = key;
    return object;
}

// Serves two uses. Delimited, it makes one level for display: folders from the common prefixes,
// then files, with names passed through displayName. Otherwise it returns an object for each key
// found, markers included, with the plain last component as name, because renaming, moving and
// deleting a folder must reach its markers as well.
std::vector<S3Object> S3Connector::objectsOfPage(const cvorn::S3ListingPage& page, const std::string& bucket,
    const std::string& prefix, bool delimited) const
{
    std::vector<S3Object> objects;
    // A prefix that ends a folder: every segment after it is a name of its
    // own, the empty one included ("a//b" has a folder "" in "a/").
    const bool atFolder = prefix.empty() || prefix.back() == '/';
    if (delimited) {
        for (const std::string& common : page.commonPrefixes) {
            std::optional<std::string> name = folderNameOf(common, prefix);
            if (!name)
                continue;
            S3Object folder = objectOf(bucket, common);
            folder.type = S3ObjectType::folder;
            folder.name = std::move(*name);
            objects.push_back(std::move(folder));
        }
    }
    for (const cvorn::S3ListedObject& entry : page.contents) {
        // A key that ends in "/" stands for a folder; with data in it, the delimited form shows it
        // as a file, so that the data can be reached.
        const bool marker = !entry.key.empty() && entry.key.back() == '/';
        S3Object object = objectOf(bucket, entry.key);
        if (delimited) {
            if (entry.key == prefix) {
                // The folder's own marker: skipped, unless it holds data,
                // which is then shown inside the folder.
                if (!entry.size || *entry.size == 0 || !atFolder)
                    continue;
                // The name "%2F" cannot meet that of a real file: displayName turns a segment
                // spelled "%2F" into "%252F".
                object.name = markerFileName();
            } else if (marker && (!entry.size || *entry.size == 0)) {
                continue;
            } else {
                // Under prefix "a/" the key "a/b.txt" leaves "b.txt", which is the name. Under a
                // prefix that stops inside a segment, such as "a/b", the whole key is kept and
                // lastKeyComponent finds "b.txt" in it.
                const std::string_view rest = atFolder && entry.key.starts_with(prefix)
                    ? std::string_view(entry.key).substr(prefix.size())
                    : std::string_view(entry.key);
                object.name = rest.find('/') == std::string_view::npos ? displayName(rest) : displayName(lastKeyComponent(rest));
            }
            object.type = S3ObjectType::file;
        } else {
            object.type = marker ? S3ObjectType::folder : S3ObjectType::file;
            object.name = lastKeyComponent(entry.key);
        }
        // What the answer does not carry stays unset, so an unknown size can be told from a size
        // of 0.
        if (!entry.etag.empty())
            object.eTag = entry.etag;
        if (entry.size)
            object.size = int64_t(*entry.size);
        object.lastModified = parseServiceTime(entry.lastModified);
        objects.push_back(std::move(object));
    }
    return objects;
}

// Fetches one page. The caller passes the returned token back in for the next page and stops when
// there is none.
std::pair<std::vector<S3Object>, std::optional<std::string>> S3Connector::listItems(const std::string& bucket,
    const std::string& prefix, const std::optional<std::string>& continuationToken, int maxKeys) const
{
    Log::debug("listItems | containerIdentifier: " + bucket + " " + prefix);
    const cvorn::S3ListingPage page = m_storage.listObjects(bucket, prefix, "/", continuationToken.value_or(std::string()), maxKeys);
    std::optional<std::string> next;
    if (!page.nextToken.empty())
        next = page.nextToken;
    return {objectsOfPage(page, bucket, prefix, true), next};
}

// Follows the pages of one level: with the delimiter "/", deeper keys come back folded into common
// prefixes. A listing that hits a bound is still returned, and `cut` says where it stopped;
// listAllObjects throws in that case.
FolderListing S3Connector::listTree(const std::string& bucket, const std::string& prefix, const ListingBounds& bounds) const
{
    Log::debug("listItems | containerIdentifier: " + bucket + " " + prefix);
    FolderListing listing;
    ListingFollower follower(bounds);
    std::string token;
    do {
        const cvorn::S3ListingPage page = m_storage.listObjects(bucket, prefix, "/", token, 0);
        std::vector<S3Object> objects = objectsOfPage(page, bucket, prefix, true);
        listing.objects.insert(listing.objects.end(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
        // Folders and files both count against the bound. An empty token ends the loop, whether
        // the pages ran out or a bound was reached; follower.cut() tells the two apart afterwards.
        token = follower.follow(page.contents.size() + page.commonPrefixes.size(), page.nextToken) ? page.nextToken : std::string();
    } while (!token.empty());
    listing.cut = follower.cut();
    return listing;
}

// Without a delimiter the keys of all depths come back, the folder's own marker among them. The
// result is held in memory as a whole, which the bounds keep in check.
std::vector<S3Object> S3Connector::listAllObjects(const std::string& bucket, const std::string& prefix,
    const ListingBounds& bounds) const
{
    std::vector<S3Object> all;
    ListingFollower follower(bounds);
    std::string token;
    do {
        const cvorn::S3ListingPage page = m_storage.listObjects(bucket, prefix, {}, token, 0);
        std::vector<S3Object> objects = objectsOfPage(page, bucket, prefix, false);
        all.insert(all.end(), std::make_move_iterator(objects.begin()), std::make_move_iterator(objects.end()));
        token = follower.follow(page.contents.size(), page.nextToken) ? page.nextToken : std::string();
    } while (!token.empty());
    // Half a rename or a move would leave the folder in two places.
    if (follower.cut())
        fail(domains::connector, 2002,
            "The folder s3://" + bucket + "/" + prefix + " holds too many objects to be handled at once (the listing stopped "
                + *follower.cut() + ")");
    return all;
}

// ---- reading ----

S3Object S3Connector::downloadObjectTo(const S3Object& object, const std::string& path,
    const std::shared_ptr<Progress>& progress, const std::string& etag) const
{
    Log::debug("Start download for " + object.key);
    // Declared outside the try block so that the catch block can close it. It is opened by the
    // first piece to arrive, or after the request when the object had no data.
    cvorn::OwnedDescriptor file;
    int64_t received = 0;
    try {
        if (progress && progress->isCancelled())
            cancelled();
        bool stopped = false;
        bool started = false;
        const cvorn::S3ObjectInfo info = m_storage.getObject(object.bucket, object.key, std::nullopt, etag,
            [&](std::string_view piece) {
                if (!started) {
                    started = true;
                    file = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
                    if (!file.isOpen())
                        throw cvorn::EngineFailure(cvorn::errorcode::fileWriteFailed, std::string("The file cannot be made: ") + strerror(errno));
                }
                if (progress && progress->isCancelled()) {
                    // Returning false asks the client to stop. The flag remembers why, so that a
                    // normal return of getObject with half the data still ends as a cancellation
                    // below.
                    stopped = true;
                    return false;
                }
                // `received` is the count of bytes so far and also the place of the next piece,
                // since the pieces follow one another from byte 0.
                writeAll(file.get(), received, piece);
                received += int64_t(piece.size());
                if (progress)
                    progress->setCompletedUnitCount(received);
                return true;
            },
            readPieceSize);
        if (stopped || (progress && progress->isCancelled()))
            cancelled();
        if (!file.isOpen()) {
            // An empty object: an empty file.
            file = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
            if (!file.isOpen())
                throw cvorn::EngineFailure(cvorn::errorcode::fileWriteFailed, std::string("The file cannot be made: ") + strerror(errno));
        }
        if (progress) {
            // The size is known only from the answer, so the total is set at the end. A missing or
            // zero length becomes 100, which keeps the total above zero.
            progress->setTotalUnitCount(info.contentLength && *info.contentLength > 0 ? int64_t(*info.contentLength) : 100);
            progress->setCompletedUnitCount(received);
        }
        Log::debug("Finish download of " + object.key + ". Output URL: " + path);
        // Keeps the identity of the object asked for, but takes ETag, size and time from this
        // answer, so they belong to the bytes just written. Values missing from the answer are
        // cleared, not kept from the old listing.
        S3Object result = object;
        result.eTag = info.etag.empty() ? std::nullopt : std::optional<std::string>(info.etag);
        result.size = info.contentLength ? std::optional<int64_t>(int64_t(*info.contentLength)) : std::nullopt;
        result.lastModified = parseServiceTime(info.lastModified);
        return result;
    } catch (...) {
        // Closes the descriptor, then removes the file, on cancellation as on any failure: a
        // partial file must not be taken for the object.
        file.reset();
        ::unlink(path.c_str());
        throw;
    }
}

// mkpath makes missing parent folders too and succeeds when the folder is already there. The file
// is called after object.name, not after the key.
std::pair<std::string, S3Object> S3Connector::downloadObject(const S3Object& object, const std::string& directory,
    const std::shared_ptr<Progress>& progress) const
{
    if (!QDir().mkpath(QString::fromStdString(directory)))
        throw cvorn::EngineFailure(cvorn::errorcode::fileWriteFailed, "The folder " + directory + " cannot be made");
    const std::string destination = directory + "/" + object.name;
    return {destination, downloadObjectTo(object, destination, progress)};
}

// Unlike in the listings, the name is the whole key and the type is file whatever the key ends in.
S3Object S3Connector::objectMetadata(const std::string& bucket, const std::string& key) const
{
    const cvorn::S3ObjectInfo info = m_storage.headObject(bucket, key);
    S3Object object = objectOf(bucket, key);
    object.type = S3ObjectType::file;
    object.name = key;
    if (!info.etag.empty())
        object.eTag = info.etag;
    if (info.contentLength)
        object.size = int64_t(*info.contentLength);
    object.lastModified = parseServiceTime(info.lastModified);
    return object;
}

// A negative `length` reads to the end. Otherwise the range sent to S3 includes its last byte:
// offset 100 and length 50 ask for bytes 100 to 149. A length of 0 cannot be written that way, so
// callers must not pass it. `write` gets each piece with its position and returns false to stop.
S3Object S3Connector::readRange(const S3Object& object, int64_t offset, int64_t length, const std::string& etag,
    const std::function<bool(int64_t, std::string_view)>& write, const cvorn::S3Storage::Cancel& cancel) const
{
    const std::optional<std::pair<uint64_t, uint64_t>> range
        = length < 0 ? std::optional<std::pair<uint64_t, uint64_t>>()
                     : std::optional<std::pair<uint64_t, uint64_t>>({uint64_t(offset), uint64_t(offset + length - 1)});
    // Counts from the start of the object, not of the range, so the first piece of a read at
    // offset 100 is reported at 100.
    int64_t position = offset;
    const auto sink = [&](std::string_view piece) {
        const bool more = write(position, piece);
        position += int64_t(piece.size());
        return more;
    };
    cvorn::S3ObjectInfo info;
    if (length < 0) {
        // To the end: a range with an open end is not in the client; ask
        // for every byte after the offset up to the largest size S3 stores.
        info = m_storage.getObject(object.bucket, object.key, std::pair<uint64_t, uint64_t>(uint64_t(offset), uint64_t(5) << 40),
            etag, sink, readPieceSize, cancel);
    } else {
        // The piece size is no larger than the range, so a small read does not ask for pieces of
        // readPieceSize.
        info = m_storage.getObject(object.bucket, object.key, range, etag, sink,
            std::min<size_t>(size_t(length), readPieceSize), cancel);
    }
    S3Object result = object;
    result.eTag = info.etag.empty() ? std::nullopt : std::optional<std::string>(info.etag);
    result.size = info.contentLength ? std::optional<int64_t>(int64_t(*info.contentLength)) : std::nullopt;
    result.lastModified = parseServiceTime(info.lastModified);
    return result;
}

std::pair<std::string, S3Object> S3Connector::downloadRange(const S3Object& object, int64_t offset, int64_t length,
    const std::string& destination, const std::shared_ptr<Progress>& progress) const
{
    Log::debug("Range download for " + object.key + ": bytes=" + std::to_string(offset) + "-" + std::to_string(offset + length - 1));
    cvorn::OwnedDescriptor file;
    try {
        // Opened before the request, so a range that brings no bytes still leaves an empty file.
        file = openFile(destination, O_WRONLY | O_CREAT | O_TRUNC);
        if (!file.isOpen())
            throw cvorn::EngineFailure(cvorn::errorcode::fileWriteFailed, std::string("The file cannot be made: ") + strerror(errno));
        int64_t total = 0;
        bool stopped = false;
        S3Object result = readRange(object, offset, length, {}, [&](int64_t position, std::string_view piece) {
            if (progress && progress->isCancelled()) {
                stopped = true;
                return false;
            }
            // `position` is the place in the object, and the bytes land at the same place in the
            // file. With offset 1000 the first 1000 bytes of the file are a gap that reads as
            // zeros.
            writeAll(file.get(), position, piece);
            // Counted apart from `position`, which starts at the offset: progress covers the bytes
            // of the range alone.
            total += int64_t(piece.size());
            if (progress)
                progress->setCompletedUnitCount(total);
            return true;
        });
        if (stopped || (progress && progress->isCancelled()))
            cancelled();
        if (progress)
            progress->setTotalUnitCount(result.size && *result.size > 0 ? *result.size : 100);
        Log::debug("Finished range download of " + object.key);
        result.accountId = object.accountId;
        result.region = object.region;
        return {destination, result};
    } catch (...) {
        file.reset();
        ::unlink(destination.c_str());
        throw;
    }
}

// ---- deleting, renaming, moving ----

void S3Connector::deleteItem(const Item& item) const
{
    try {
        if (item.object().isFolder())
            deleteFolder(item.object());
        else
            deleteObject(item.object());
    } catch (const std::exception& failure) {
        // Without an HTTP status nothing shows that the service decided anything, so the failure
        // goes on to the caller and the item is not taken as deleted.
        if (!isServiceError(failure))
            throw;
        if (serviceCodeOf(failure) == "AccessDenied")
            throw ProviderFailure(ProviderError::deletionRejected(item.itemIdentifier()));
        // Any other answer of the service (a key or bucket already gone among them) ends the deletion.
    }
}

void S3Connector::deleteObject(const S3Object& object) const
{
    m_storage.deleteObject(object.bucket, object.key);
    Log::debug("🗑️ Deleted original object at " + object.key);
}

// Collects the keys before the first delete, the folder's own marker among them, since it matches
// the prefix. A batch that fails throws, and the later batches are then not sent, so part of the
// folder can remain.
void S3Connector::deleteFolder(const S3Object& folder) const
{
    const std::string prefix = folderKey(folder.key);
    Log::debug("🗑️ Starting batch deletion for folder: " + prefix + " in bucket: " + folder.bucket);
    const std::vector<S3Object> objects = listAllObjects(folder.bucket, prefix);
    if (objects.empty()) {
        Log::debug("📂 No objects found in folder " + prefix + ", nothing to delete");
        return;
    }
    Log::debug("🗑️ Found " + std::to_string(objects.size()) + " objects to delete in folder");
    std::vector<std::string> keys;
    for (const S3Object& object : objects)
        keys.push_back(object.key);
    // S3 limits how many keys one delete request may name.
    const auto runs = chunked(keys, deleteBatchSize);
    for (size_t i = 0; i < runs.size(); ++i) {
        Log::debug("🗑️ Deleting chunk " + std::to_string(i + 1) + "/" + std::to_string(runs.size()) + " ("
            + std::to_string(runs[i].size()) + " objects)");
        deleteObjects(folder.bucket, runs[i]);
    }
    Log::debug("✅ Successfully deleted folder " + prefix + " and all " + std::to_string(objects.size()) + " objects");
}

// S3 can answer a batch with success and still list keys it did not delete, so the error list has
// to be looked at. One such key makes the call throw, although the other keys of the batch are
// gone by then.
void S3Connector::deleteObjects(const std::string& bucket, const std::vector<std::string>& keys) const
{
    const cvorn::S3DeleteResult result = m_storage.deleteObjects(bucket, keys);
    if (!result.errors.empty()) {
        Log::error("❌ Batch delete had " + std::to_string(result.errors.size()) + " errors:");
        const auto known = [](const std::string& text) { return text.empty() ? std::string("unknown") : text; };
        for (const cvorn::S3DeleteError& error : result.errors)
            Log::error("  - Key: " + known(error.key) + ", Code: " + known(error.code) + ", Message: " + known(error.message));
        fail(domains::connector, 2001,
            "Failed to delete " + std::to_string(result.errors.size()) + " out of " + std::to_string(keys.size()) + " objects");
    }
    Log::debug("✅ Successfully deleted " + std::to_string(result.deleted.size()) + " objects in batch");
}

// Replaces the last segment and keeps the rest: the file "a/x.txt" renamed to "y.txt" gives
// "a/y.txt", the folder "a/b/" renamed to "c" gives "a/c/", and "b/" at the top gives "c/". A
// folder's key has to end in "/", because its last byte is dropped unseen.
std::string keyAfterRename(const S3Object& object, const std::string& newName)
{
    if (object.isFolder()) {
        std::string_view withoutSlash = object.key;
        if (!withoutSlash.empty())
            withoutSlash.remove_suffix(1);
        const size_t slash = withoutSlash.rfind('/');
        const std::string parent = slash == std::string_view::npos ? std::string() : std::string(withoutSlash.substr(0, slash + 1));
        return parent + newName + "/";
    }
    const size_t slash = object.key.rfind('/');
    return slash == std::string::npos ? newName : object.key.substr(0, slash + 1) + newName;
}

// S3 has no rename for this, so the object is copied and the old key deleted. If the copy throws,
// the delete is not reached; if the delete throws, both keys exist.
S3Object S3Connector::renameObject(const S3Object& object, const std::string& newName) const
{
    const std::string newKey = keyAfterRename(object, newName);
    const cvorn::S3CopyResult copied = m_storage.copyObject(object.bucket, newKey, object.bucket, object.key, true);
    m_storage.deleteObject(object.bucket, object.key);
    S3Object renamed = object;
    renamed.key = newKey;
    renamed.name = newName;
    renamed.eTag = copied.etag.empty() ? std::nullopt : std::optional<std::string>(copied.etag);
    renamed.lastModified = parseServiceTime(copied.lastModified);
    return renamed;
}

// Copies every object before deleting the first, so a copy that fails half way leaves the old
// folder whole, with some copies under the new prefix. moveFolder instead deletes as it goes.
S3Object S3Connector::renameFolder(const S3Object& folder, const std::string& newName) const
{
    const std::string oldKey = folder.key;
    const std::string newKey = keyAfterRename(folder, newName);
    const std::vector<S3Object> objects = listAllObjects(folder.bucket, oldKey);
    std::vector<std::string> oldKeys;
    for (const S3Object& object : objects) {
        // Swaps the prefix and keeps the path below it: renaming "a/b/" to "a/x/" turns
        // "a/b/c/d.txt" into "a/x/c/d.txt". The folder's marker has nothing after the prefix and
        // becomes "a/x/".
        const std::string key = newKey + object.key.substr(oldKey.size());
        (void)m_storage.copyObject(folder.bucket, key, folder.bucket, object.key, true);
        oldKeys.push_back(object.key);
    }
    const auto runs = chunked(oldKeys, deleteBatchSize);
    if (runs.empty())
        deleteObjects(folder.bucket, {});
    for (const auto& run : runs)
        deleteObjects(folder.bucket, run);
    S3Object renamed = folder;
    renamed.key = newKey;
    renamed.name = newName;
    return renamed;
}

// The copy goes to the destination's bucket, the delete to the object's old one. ETag and time
// stay those of the source when the answer has none, whereas renameObject clears them.
S3Object S3Connector::moveObject(const S3Object& object, const Bucket& destination, const std::string& newKey) const
{
    const cvorn::S3CopyResult copied = m_storage.copyObject(destination.name, newKey, object.bucket, object.key, false);
    m_storage.deleteObject(object.bucket, object.key);
    S3Object moved = object;
    moved.accountId = destination.accountId;
    moved.region = destination.region;
    moved.bucket = destination.name;
    moved.key = newKey;
    if (!copied.etag.empty())
        moved.eTag = copied.etag;
    if (std::optional<QDateTime> time = parseServiceTime(copied.lastModified))
        moved.lastModified = time;
    return moved;
}

S3Object S3Connector::moveFolder(const S3Object& folder, const Bucket& destination, const std::string& newKey) const
{
    const std::string source = folderKey(folder.key);
    const std::string target = folderKey(newKey);
    // The listing is complete before the first copy, so keys written under the target cannot enter
    // the loop. Each source is deleted right after its own copy: a failure part way leaves some
    // objects moved and the others still at the source.
    for (const S3Object& object : listAllObjects(folder.bucket, source)) {
        (void)m_storage.copyObject(destination.name, target + object.key.substr(source.size()), folder.bucket, object.key, false);
        m_storage.deleteObject(folder.bucket, object.key);
    }
    S3Object moved;
    moved.accountId = destination.accountId;
    moved.region = destination.region;
    moved.bucket = destination.name;
    moved.key = target;
    moved.type = S3ObjectType::folder;
    moved.name = folder.name;
    // No request is made for the moved folder itself, so these values are set here: an empty ETag,
    // size 0 and the current time.
    moved.eTag = std::string();
    moved.size = 0;
    moved.lastModified = QDateTime::currentDateTimeUtc();
    return moved;
}

// ---- writing ----

S3Object S3Connector::uploadItem(const Bucket& bucket, const std::string& key, const std::optional<std::string>& fileURL,
    const std::shared_ptr<Progress>& progress) const
{
    try {
        // Without a file there is nothing to upload but the folder itself.
        if (!fileURL)
            return createFolder(bucket.name, key);
        struct stat attributes {};
        if (::stat(fileURL->c_str(), &attributes) != 0)
            throw cvorn::EngineFailure(cvorn::errorcode::fileReadFailed, "The file " + *fileURL + " cannot be read");
        // Size and time are read once, before any byte is sent, and the rest of the upload holds
        // to them. Bytes added to the file later are not sent.
        const int64_t fileSize = attributes.st_size;
        // Nanoseconds are cut to whole milliseconds: 250,900,000 ns adds 250 ms.
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(attributes.st_mtim.tv_sec, QTimeZone::utc())
                                       .addMSecs(attributes.st_mtim.tv_nsec / 1'000'000);
        if (m_analytics)
            m_analytics("FileProvider - Upload S3 Object", {{"fileSize", fileSize}});
        if (progress) {
            progress->setTotalUnitCount(fileSize);
            progress->setCompletedUnitCount(0);
        }
        // A file of exactly multipartThreshold bytes still goes up in one request. That branch
        // holds the whole file in memory, so the threshold also bounds the memory it takes.
        if (fileSize > multipartThreshold) {
            Log::debug("🔄 Using multipart upload for large file: " + std::to_string(fileSize) + " bytes");
            return multipartUpload(bucket.name, key, *fileURL, fileSize, modified, progress);
        }
        Log::debug("🔄 Using standard upload for file: " + std::to_string(fileSize) + " bytes");
        const cvorn::OwnedDescriptor file = openFile(*fileURL, O_RDONLY);
        if (!file.isOpen())
            throw cvorn::EngineFailure(cvorn::errorcode::fileReadFailed, "The file " + *fileURL + " cannot be read");
        std::string body = readAt(file.get(), 0, fileSize);
        if (int64_t(body.size()) != fileSize)
            fail(domains::connector, 1003, fileChangedText);
        const std::string etag = m_storage.putObject(bucket.name, key, std::move(body));
        if (progress)
            progress->setCompletedUnitCount(progress->totalUnitCount());
        Log::debug("✅ Successfully uploaded file " + key + " to bucket " + bucket.name);
        S3Object stored = objectOf(bucket.name, key);
        stored.type = S3ObjectType::file;
        stored.name = lastKeyComponent(key);
        if (!etag.empty())
            stored.eTag = etag;
        // The put returns an ETag and no time, so the stored object carries the local file's time.
        stored.lastModified = modified;
        return stored;
    } catch (const std::exception& failure) {
        // Covers the folder, single and multipart paths alike, since they all run inside this try
        // block. Other failures pass unchanged.
        if (serviceCodeOf(failure) == "AccessDenied")
            throw ProviderFailure(ProviderError::fileProvider(fpcode::cannotSynchronize));
        throw;
    }
}

// Creates the upload, sends the parts one after another, and completes it with their numbers and
// ETags. S3 puts the object under its key at completion, so until then readers keep getting the
// old one. Cancellation is looked at before each step that sends something.
S3Object S3Connector::multipartUpload(const std::string& bucket, const std::string& key, const std::string& fileURL,
    int64_t fileSize, const QDateTime& modificationDate, const std::shared_ptr<Progress>& progress) const
{
    const auto isCancelled = [&] { return progress && progress->isCancelled(); };
    // Set once S3 has given an ID, which tells the catch block whether there is an upload to
    // abort.
    std::optional<std::string> uploadId;
    cvorn::OwnedDescriptor file;
    try {
        if (isCancelled())
            cancelled();
        const UploadPlan plan = uploadPlan(fileSize);
        Log::debug("🚀 Starting multipart upload: " + std::to_string(plan.partCount) + " parts of "
            + std::to_string(plan.partSize) + " bytes each for " + std::to_string(fileSize) + " byte file");
        if (isCancelled())
            cancelled();
        const std::string id = m_storage.createMultipartUpload(bucket, key);
        if (id.empty())
            fail(domains::connector, 1001, "Failed to get upload ID");
        uploadId = id;
        Log::debug("🔧 Created multipart upload with ID: " + id);
        file = openFile(fileURL, O_RDONLY);
        if (!file.isOpen())
            throw cvorn::EngineFailure(cvorn::errorcode::fileReadFailed, "The file " + fileURL + " cannot be read");
        std::vector<std::pair<int, std::string>> parts;
        for (int64_t number = 1; number <= plan.partCount; ++number) {
            if (isCancelled())
                cancelled();
            // Part numbers start at 1. With 10 MiB parts and a 25 MiB file, part 3 starts at 2 *
            // 10 = 20 MiB and takes min(10, 5) = 5 MiB.
            const int64_t offset = (number - 1) * plan.partSize;
            const int64_t length = std::min(plan.partSize, fileSize - offset);
            // A file shorter than when the upload began would make an object
            // of parts of two versions: the upload fails (and is aborted)
            // instead, leaving the old object.
            std::string body = readAt(file.get(), offset, length);
            if (int64_t(body.size()) != length)
                fail(domains::connector, 1003, fileChangedText);
            const int64_t sent = int64_t(body.size());
            const std::string etag = m_storage.uploadPart(bucket, key, id, int(number), std::move(body));
            // Completion has to name the ETag of each part, so a part without one cannot be used.
            if (etag.empty())
                fail(domains::connector, 1002, "Failed to get ETag for part " + std::to_string(number));
            // S3 wants the parts in ascending order of number, which the loop gives.
            parts.emplace_back(int(number), etag);
            if (progress)
                progress->setCompletedUnitCount(offset + sent);
            Log::debug("✅ Uploaded part " + std::to_string(number) + "/" + std::to_string(plan.partCount) + " (size: "
                + std::to_string(sent) + " bytes) - Progress: " + std::to_string(offset + sent) + "/" + std::to_string(fileSize));
        }
        // The last chance to cancel: after completion the new object is in place.
        if (isCancelled())
            cancelled();
        const std::string etag = m_storage.completeMultipartUpload(bucket, key, id, parts);
        if (progress)
            progress->setCompletedUnitCount(progress->totalUnitCount());
        Log::debug("🎉 Multipart upload completed successfully for " + key);
        S3Object stored = objectOf(bucket, key);
        stored.type = S3ObjectType::file;
        stored.name = lastKeyComponent(key);
        if (!etag.empty())
            stored.eTag = etag;
        stored.size = fileSize;
        stored.lastModified = modificationDate;
        return stored;
    } catch (const std::exception& failure) {
        file.reset();
        if (uploadId) {
            // S3 keeps the parts already sent until the upload is completed or aborted. A failing
            // abort is caught and logged here, so that the `throw` at the end still passes on the
            // first failure.
            try {
                m_storage.abortMultipartUpload(bucket, key, *uploadId);
                Log::debug("🗑️ Aborted failed multipart upload with ID: " + *uploadId);
            } catch (const std::exception& abortFailure) {
                Log::error(std::string("⚠️ Failed to abort multipart upload: ") + abortFailure.what());
            }
        }
        // A cancellation is the user's wish and is not logged as an error.
        if (!errorOf(failure).isCancelled())
            Log::error("❌ Multipart upload failed for " + key + ": " + failure.what());
        throw;
    }
}

// A folder is an empty object whose key ends in "/". `key` comes without the slash: "a/b" makes
// the marker "a/b/" and the name "b".
S3Object S3Connector::createFolder(const std::string& bucket, const std::string& key) const
{
    const std::string marker = key + "/";
    Log::debug("🔧 Creating folder: bucket=" + bucket + ", key=" + marker);
    const std::string etag = m_storage.putObject(bucket, marker, {});
    Log::debug("✅ Successfully created folder marker: " + marker);
    Log::debug("✅ PutObject result: ETag " + etag);
    S3Object folder = objectOf(bucket, marker);
    folder.type = S3ObjectType::folder;
    folder.name = lastKeyComponent(marker);
    if (!etag.empty())
        folder.eTag = etag;
    return folder;
}

} // namespace vorn::fp
