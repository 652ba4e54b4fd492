/*
 * Keeps a local SQLite copy of buckets and objects as items, and a log of how they changed.
 * Listings come in through syncBuckets and syncContainer, which compare them with the stored rows,
 * write the differences and log each one; a reader later passes its last anchor to changes to get
 * what is newer. Connection, prepared statements, savepoint depth and last stamp are shared under
 * m_mutex, which methods take again while already holding it, so it must be recursive. A cache
 * comes from open, which sets up the schema before handing it out.
 */
#include "VornFileProvider/FileProviderCache.h"

#include "VornFileProvider/NameEscaping.h"

#include "Sqlite.h"

#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vorn::fp {

namespace {

constexpr int64_t applicationId = 0x56544650; // "VTFP"
// Written to user_version at the end of the setup. A store with a higher number is refused by
// prepareSchema; one with the same or a lower number gets this one.
constexpr int64_t schemaVersion = 1;

// Every CREATE has IF NOT EXISTS because the whole text runs at each open. An item row points to
// an object or a bucket record, and the trigger removes that record with the item. The isFolder in
// the UNIQUE of S3ObjectEntity lets a folder and a file share a key. Working set and change rows
// outlive their item: ON DELETE SET NULL merely clears their s3Item, which later reads rely on to
// skip them.
constexpr std::string_view schema = R"sql(
CREATE TABLE IF NOT EXISTS S3BucketEntity (id INTEGER PRIMARY KEY, accountId INTEGER, name TEXT NOT NULL UNIQUE,
  region TEXT, isPublic INTEGER, arn TEXT, creationDate INTEGER);
CREATE TABLE IF NOT EXISTS S3ObjectEntity (id INTEGER PRIMARY KEY, accountId INTEGER, bucket TEXT NOT NULL,
  key TEXT NOT NULL, name TEXT, region TEXT, eTag TEXT, size INTEGER, isFolder INTEGER, lastModified INTEGER,
  UNIQUE (bucket, key, isFolder));
CREATE TABLE IF NOT EXISTS S3ItemEntity (id INTEGER PRIMARY KEY, itemIdentifier TEXT NOT NULL UNIQUE,
  parentItemIdentifier TEXT, filename TEXT,
  s3Object INTEGER UNIQUE REFERENCES S3ObjectEntity(id), s3Bucket INTEGER UNIQUE REFERENCES S3BucketEntity(id));
CREATE INDEX IF NOT EXISTS S3ItemEntityByParent ON S3ItemEntity (parentItemIdentifier, filename);
CREATE TABLE IF NOT EXISTS S3WorkingSet (id INTEGER PRIMARY KEY, itemIdentifier TEXT, category TEXT,
  s3Item INTEGER REFERENCES S3ItemEntity(id) ON DELETE SET NULL);
CREATE INDEX IF NOT EXISTS S3WorkingSetByIdentifier ON S3WorkingSet (itemIdentifier);
CREATE TABLE IF NOT EXISTS SyncStateEntity (id INTEGER PRIMARY KEY, itemIdentifier TEXT, containerIdentifier TEXT,
  change TEXT, syncAnchor INTEGER, s3Item INTEGER REFERENCES S3ItemEntity(id) ON DELETE SET NULL);
CREATE INDEX IF NOT EXISTS SyncStateEntityByAnchor ON SyncStateEntity (syncAnchor);
CREATE TABLE IF NOT EXISTS PendingUpload (id INTEGER PRIMARY KEY, itemIdentifier TEXT, accountId INTEGER,
  region TEXT, bucket TEXT, key TEXT, path TEXT, baseETag TEXT, problem TEXT);
CREATE TRIGGER IF NOT EXISTS S3ItemEntityRecords AFTER DELETE ON S3ItemEntity BEGIN
  DELETE FROM S3ObjectEntity WHERE id = OLD.s3Object;
  DELETE FROM S3BucketEntity WHERE id = OLD.s3Bucket;
END;
)sql";

// Every column an item is rebuilt from, in this order.
constexpr std::string_view itemSelect
    = "SELECT i.id, i.itemIdentifier, i.parentItemIdentifier, o.id, o.accountId, o.bucket, o.key, o.name, o.region, "
      "o.eTag, o.size, o.isFolder, o.lastModified, b.id, b.accountId, b.name, b.region, b.isPublic, b.arn, "
      "b.creationDate FROM S3ItemEntity i LEFT JOIN S3ObjectEntity o ON o.id = i.s3Object "
      "LEFT JOIN S3BucketEntity b ON b.id = i.s3Bucket ";

std::optional<int64_t> msOf(const std::optional<QDateTime>& time)
{
    if (!time)
        return std::nullopt;
    return time->toMSecsSinceEpoch();
}

std::optional<QDateTime> timeOf(const std::optional<int64_t>& ms)
{
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc());
}

std::string lastError(sqlite3* database) { return sqlite3_errmsg(database); }

// Object records: whether two listed states of an object differ.
bool eTagDiffers(const S3Object& a, const S3Object& b) { return a.eTag != b.eTag; }

// An object's identity in a listing: its key and its kind (a folder and its
// marker's data share a key).
std::string identityOf(const S3Object& object) { return object.key + (object.isFolder() ? '\x01' : '\x00'); }

} // namespace

std::string FileProviderCache::defaultPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("vorn-trevani/file-provider/FileProvider.sqlite")).toStdString();
}

std::unique_ptr<FileProviderCache> FileProviderCache::open(const std::string& path)
{
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    // Mode 0700 is set on the folder even if it was there already, so a path passed in should name
    // a folder of the cache's own: other accounts lose access to everything in it.
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "Core Data error: the folder " + folder.toStdString() + " cannot be made"));
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &database,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite usually hands out a connection even when opening fails; it carries the message and
    // still has to be closed. Without one, as when memory runs out, the text comes from the result
    // code, and closing null does nothing.
    if (opened != SQLITE_OK) {
        const std::string why = database ? lastError(database) : sqlite3_errstr(opened);
        sqlite3_close(database);
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "Core Data error: " + why));
    }
    ::chmod(path.c_str(), 0600);
    // The cache owns the connection from here on, so if prepareSchema throws, the destructor
    // closes it.
    std::unique_ptr<FileProviderCache> cache(new FileProviderCache(database, path));
    cache->prepareSchema();
    qCInfo(lcFileProviderCache).noquote() << "File Provider Core Data Storage URL:"
                                          << QUrl::fromLocalFile(QString::fromStdString(path)).toString();
    return cache;
}

FileProviderCache::FileProviderCache(sqlite3* database, std::string path)
    : m_database(database)
    , m_path(std::move(path))
{
}

FileProviderCache::~FileProviderCache()
{
    // The prepared statements go first: sqlite3_close refuses with SQLITE_BUSY while any is left,
    // and the connection would stay open.
    m_statements.clear();
    sqlite3_close(m_database);
}

// Checks whose file this is before writing to it, so that a foreign or newer store is left as it
// was, then runs the setup and picks up the stamp counter. Each failure is thrown as a
// ProviderFailure.
void FileProviderCache::prepareSchema()
{
    const auto fail = [this](const std::string& why) {
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "Core Data error: " + why));
    };
    sqlite3_busy_timeout(m_database, 5000);
    const auto scalar = [this](const char* sql) -> int64_t {
        sqlite::Statement query(m_database, sql);
        return query.isValid() && query.step() == SQLITE_ROW ? query.integer(0) : -1;
    };
    const int64_t owner = scalar("PRAGMA application_id");
    if (owner < 0)
        fail(m_path + " is not a database: " + lastError(m_database));
    // 0 is SQLite's default, found in a store just created, and so it is accepted beside the
    // cache's own number.
    if (owner != 0 && owner != applicationId)
        fail(m_path + " is not a cache store of this file system");
    if (scalar("PRAGMA user_version") > schemaVersion)
        fail(m_path + " was written by a newer version");
    char* error = nullptr;
    // WAL and foreign_keys are set before any table work, as neither can be switched inside a
    // transaction. foreign_keys holds per connection, so it is needed at each open; without it the
    // ON DELETE SET NULL rules do nothing. The two numbers come last: sqlite3_exec stops at the
    // first error, and a failed setup must not leave the store marked as done.
    const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
        + std::string(schema) + "PRAGMA application_id=" + std::to_string(applicationId)
        + "; PRAGMA user_version=" + std::to_string(schemaVersion) + ";";
    if (sqlite3_exec(m_database, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown";
        sqlite3_free(error);
        fail(why);
    }
    // Stamps go on from the newest stored one, so if the clock was set back between two runs, new
    // records still sort after the old ones.
    if (const int64_t newest = scalar("SELECT MAX(syncAnchor) FROM SyncStateEntity"); newest > 0)
        m_lastStamp = newest;
}

void FileProviderCache::setChangeSignal(std::function<void()> signal)
{
    std::lock_guard lock(m_mutex);
    m_changeSignal = std::move(signal);
}

// Returns the prepared statement for a text, preparing it on first use. The caller holds m_mutex.
// Values are bound and not pasted into the text, so the list stays as short as the set of queries
// in this class, and a plain search does. A statement has one cursor, so the same text must not be
// used again while an outer loop still steps through it.
sqlite::Statement& FileProviderCache::statement(std::string_view sql)
{
    for (auto& [text, prepared] : m_statements)
        if (text == sql)
            return *prepared;
    auto prepared = std::make_unique<sqlite::Statement>(m_database, sql);
    if (!prepared->isValid())
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "Core Data error: " + lastError(m_database)));
    // The unique_ptr keeps each Statement at its address, so references handed out earlier survive
    // the list growing.
    m_statements.emplace_back(std::string(sql), std::move(prepared));
    return *m_statements.back().second;
}

// Runs body as a unit: true keeps its writes, false or a std::exception undoes them, and the
// result tells whether they were kept. Savepoints are used because they nest: inside a Batch, op1
// is part of the batch and is undone alone if its body fails, while with nothing open around it
// its RELEASE commits.
bool FileProviderCache::transact(const std::function<bool()>& body)
{
    std::lock_guard lock(m_mutex);
    const std::string name = "op" + std::to_string(++m_savepoints);
    if (sqlite3_exec(m_database, ("SAVEPOINT " + name).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        --m_savepoints;
        return false;
    }
    bool kept = false;
    try {
        kept = body();
    } catch (const std::exception& failure) {
        qCWarning(lcFileProviderCache).noquote() << "Fetching error occured:" << failure.what();
        kept = false;
    }
    if (kept) {
        kept = sqlite3_exec(m_database, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE must follow, or
    // everything written later would stay inside it uncommitted. A failed first RELEASE, such as a
    // commit that finds the store busy, ends here too.
    if (!kept) {
        sqlite3_exec(m_database, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_database, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    }
    --m_savepoints;
    return kept;
}

// Holds the lock and one open savepoint for as long as it lives, so that many small transact calls
// share a single commit. If the savepoint cannot be opened, m_open is false and each of them
// commits by itself.
FileProviderCache::Batch::Batch(FileProviderCache& cache)
    : m_cache(cache)
    , m_lock(cache.m_mutex)
{
    m_open = sqlite3_exec(cache.m_database, "SAVEPOINT batch", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The savepoint is released in the body, which runs before m_lock is destroyed, so the commit
// happens under the lock. If it fails, the whole batch is undone.
FileProviderCache::Batch::~Batch()
{
    if (m_open && sqlite3_exec(m_cache.m_database, "RELEASE batch", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(m_cache.m_database, "ROLLBACK TO batch", nullptr, nullptr, nullptr);
        sqlite3_exec(m_cache.m_database, "RELEASE batch", nullptr, nullptr, nullptr);
    }
}

// Rebuilds an item from a row of itemSelect; the column numbers follow that list, so a column put
// into its middle shifts those after it here. The joined ids tell the kind: column 3 set means an
// object, column 13 a bucket. A row with neither gives nothing.
std::optional<Item> FileProviderCache::itemOfRow(sqlite::Statement& row) const
{
    const std::string identifier = row.text(1);
    const std::string parent = row.text(2);
    if (!row.isNull(3)) {
        S3Object object;
        object.accountId = row.integer(4);
        object.bucket = row.text(5);
        object.key = row.text(6);
        object.name = row.text(7);
        object.region = regionOrDefault(row.text(8));
        object.eTag = row.optionalText(9);
        object.size = row.optionalInteger(10).value_or(0);
        object.type = row.integer(11) ? S3ObjectType::folder : S3ObjectType::file;
        object.lastModified = timeOf(row.optionalInteger(12));
        return Item::forObject(std::move(object), identifier, parent);
    }
    if (!row.isNull(13)) {
        Bucket bucket;
        bucket.accountId = row.integer(14);
        bucket.name = row.text(15);
        bucket.region = regionOrDefault(row.text(16));
        bucket.isPublic = row.integer(17) != 0;
        bucket.arn = row.optionalText(18);
        bucket.creationDate = timeOf(row.optionalInteger(19));
        return Item::forBucket(std::move(bucket));
    }
    return std::nullopt;
}

std::optional<Item> FileProviderCache::item(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement(std::string(itemSelect) + "WHERE i.itemIdentifier = ?1 LIMIT 1"));
    query->bind(1, identifier);
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return itemOfRow(*query);
}

// The type travels as 1 for a folder, 0 for a file and -1 for either, which the ?3 < 0 test lets
// through. With -1 and both kinds under one key, the descending order puts the folder first.
std::optional<Item> FileProviderCache::s3Item(const std::string& bucket, const std::string& key,
    std::optional<S3ObjectType> type)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement(std::string(itemSelect)
        + "WHERE o.bucket = ?1 AND o.key = ?2 AND (?3 < 0 OR o.isFolder = ?3) ORDER BY o.isFolder DESC LIMIT 1"));
    query->bind(1, bucket).bind(2, key).bind(3, type ? int64_t(*type == S3ObjectType::folder) : int64_t(-1));
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return itemOfRow(*query);
}

// Same match as s3Item, but it returns the id of the S3ItemEntity row and not that of the object
// record; this is the id that change records refer to. The join leaves out an object record
// without an item.
std::optional<ObjectID> FileProviderCache::objectID(const std::string& bucket, const std::string& key,
    std::optional<S3ObjectType> type)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement("SELECT i.id FROM S3ObjectEntity o JOIN S3ItemEntity i ON i.s3Object = o.id "
                                "WHERE o.bucket = ?1 AND o.key = ?2 AND (?3 < 0 OR o.isFolder = ?3) ORDER BY o.isFolder DESC LIMIT 1"));
    query->bind(1, bucket).bind(2, key).bind(3, type ? int64_t(*type == S3ObjectType::folder) : int64_t(-1));
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return query->integer(0);
}

std::optional<ObjectID> FileProviderCache::bucketObjectID(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement(
        "SELECT i.id FROM S3BucketEntity b JOIN S3ItemEntity i ON i.s3Bucket = b.id WHERE b.name = ?1 LIMIT 1"));
    query->bind(1, name);
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return query->integer(0);
}

// Adds an item with its bucket or object record and returns the item row's id. The caller holds
// m_mutex. Nothing comes back for an item of another kind, an identifier that is already stored,
// or a failed write; an existing row is not touched, which update is for.
std::optional<ObjectID> FileProviderCache::insertLocked(const Item& item)
{
    if (!item.isBucket() && !item.isObject())
        return std::nullopt;
    {
        sqlite::Use existing(statement("SELECT id FROM S3ItemEntity WHERE itemIdentifier = ?1 LIMIT 1"));
        existing->bind(1, item.itemIdentifier());
        const int found = existing->step();
        if (found == SQLITE_ROW)
            return std::nullopt;
        if (found != SQLITE_DONE) {
            qCWarning(lcFileProviderCache).noquote() << "Fetching error occured:" << lastError(m_database).c_str();
            return std::nullopt;
        }
    }
    std::optional<ObjectID> made;
    // Both rows go in or neither does: a record without its item would be found by no lookup here,
    // yet its UNIQUE key would block a later insert.
    const bool saved = transact([&] {
        int64_t record = 0;
        if (item.isBucket()) {
            const Bucket& bucket = item.bucket();
            sqlite::Use insert(statement("INSERT INTO S3BucketEntity (accountId, name, region, isPublic, arn, creationDate) "
                                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
            insert->bind(1, bucket.accountId).bind(2, bucket.name).bind(3, regionCode(bucket.region))
                .bind(4, int64_t(bucket.isPublic)).bind(5, bucket.arn).bindOptional(6, msOf(bucket.creationDate));
            if (!insert->run())
                return false;
        } else {
            const S3Object& object = item.object();
            sqlite::Use insert(statement("INSERT INTO S3ObjectEntity (accountId, bucket, key, name, region, eTag, size, "
                                         "isFolder, lastModified) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
            insert->bind(1, object.accountId).bind(2, object.bucket).bind(3, object.key).bind(4, object.name)
                .bind(5, regionCode(object.region)).bind(6, object.eTag).bind(7, object.size.value_or(0))
                .bind(8, int64_t(object.isFolder())).bindOptional(9, msOf(object.lastModified));
            if (!insert->run())
                return false;
        }
        // The item row needs this id, so the record is written first. SQLite keeps the last rowid
        // per connection, and the held lock keeps other inserts from changing it in between.
        record = sqlite3_last_insert_rowid(m_database);
        sqlite::Use entry(statement(item.isBucket()
                ? "INSERT INTO S3ItemEntity (itemIdentifier, parentItemIdentifier, filename, s3Bucket) VALUES (?1, ?2, ?3, ?4)"
                : "INSERT INTO S3ItemEntity (itemIdentifier, parentItemIdentifier, filename, s3Object) VALUES (?1, ?2, ?3, ?4)"));
        entry->bind(1, item.itemIdentifier())
            .bind(2, item.isBucket() ? identifiers::root : item.parentItemIdentifier())
            .bind(3, item.filename())
            .bind(4, record);
        if (!entry->run())
            return false;
        made = sqlite3_last_insert_rowid(m_database);
        return true;
    });
    // Checked before made is used, because made is already set when the final RELEASE fails.
    if (!saved) {
        qCWarning(lcFileProviderCache).noquote()
            << (item.isBucket() ? "Failed to save s3Bucket:" : "Failed to save s3Object:") << lastError(m_database).c_str();
        return std::nullopt;
    }
    return made;
}

std::optional<ObjectID> FileProviderCache::insert(const Item& item)
{
    std::lock_guard lock(m_mutex);
    return insertLocked(item);
}

// Looks by bucket name, or by bucket, key and type, and not by identifier: an object already
// stored under another identifier keeps that one, and its row id is returned without a refresh.
// The lock spans lookup and insert, so two callers cannot both miss and both insert.
std::optional<ObjectID> FileProviderCache::findOrInsert(const Item& item)
{
    std::lock_guard lock(m_mutex);
    if (item.isBucket()) {
        if (const std::optional<ObjectID> found = bucketObjectID(item.bucket().name))
            return found;
    } else if (item.isObject()) {
        if (const std::optional<ObjectID> found = objectID(item.object().bucket, item.object().key, item.object().type))
            return found;
    }
    return insertLocked(item);
}

// Overwrites the stored row that has the item's identifier, so an object whose key changed stays
// the same item. An unknown identifier falls back to findOrInsert. Returns the item row's id, or
// nothing on failure.
std::optional<ObjectID> FileProviderCache::update(const Item& item)
{
    std::lock_guard lock(m_mutex);
    std::optional<ObjectID> entryId;
    std::optional<int64_t> record;
    {
        sqlite::Use existing(statement("SELECT id, s3Object, s3Bucket FROM S3ItemEntity WHERE itemIdentifier = ?1 LIMIT 1"));
        existing->bind(1, item.itemIdentifier());
        const int found = existing->step();
        if (found == SQLITE_ROW) {
            entryId = existing->integer(0);
            // Column 2 is s3Bucket and column 1 is s3Object. A null link means the item has no
            // record of this kind yet, and the write below inserts one.
            record = existing->optionalInteger(item.isBucket() ? 2 : 1);
        } else if (found != SQLITE_DONE) {
            qCWarning(lcFileProviderCache).noquote() << "Failed to update item:" << lastError(m_database).c_str();
            return std::nullopt;
        }
    }
    if (!entryId)
        return findOrInsert(item);
    if (!item.isBucket() && !item.isObject())
        return std::nullopt;
    const bool saved = transact([&] {
        if (item.isBucket()) {
            const Bucket& bucket = item.bucket();
            sqlite::Use write(statement(record
                    ? "UPDATE S3BucketEntity SET accountId = ?1, name = ?2, region = ?3, isPublic = ?4, arn = ?5, creationDate = ?6 WHERE id = ?7"
                    : "INSERT INTO S3BucketEntity (accountId, name, region, isPublic, arn, creationDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
            write->bind(1, bucket.accountId).bind(2, bucket.name).bind(3, regionCode(bucket.region))
                .bind(4, int64_t(bucket.isPublic)).bind(5, bucket.arn).bindOptional(6, msOf(bucket.creationDate));
            if (record)
                write->bind(7, *record);
            if (!write->run())
                return false;
        } else {
            const S3Object& object = item.object();
            sqlite::Use write(statement(record
                    ? "UPDATE S3ObjectEntity SET accountId = ?1, bucket = ?2, key = ?3, name = ?4, region = ?5, eTag = ?6, size = ?7, isFolder = ?8, lastModified = ?9 WHERE id = ?10"
                    : "INSERT INTO S3ObjectEntity (accountId, bucket, key, name, region, eTag, size, isFolder, lastModified) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
            write->bind(1, object.accountId).bind(2, object.bucket).bind(3, object.key).bind(4, object.name)
                .bind(5, regionCode(object.region)).bind(6, object.eTag).bind(7, object.size.value_or(0))
                .bind(8, int64_t(object.isFolder())).bindOptional(9, msOf(object.lastModified));
            if (record)
                write->bind(10, *record);
            if (!write->run())
                return false;
        }
        // After an UPDATE this is the old record id. The last rowid is used when an INSERT has
        // just run; an UPDATE would not have set it.
        const int64_t linked = record.value_or(sqlite3_last_insert_rowid(m_database));
        sqlite::Use entry(statement(item.isBucket()
                ? "UPDATE S3ItemEntity SET itemIdentifier = ?1, parentItemIdentifier = ?2, filename = ?3, s3Bucket = ?4 WHERE id = ?5"
                : "UPDATE S3ItemEntity SET itemIdentifier = ?1, parentItemIdentifier = ?2, filename = ?3, s3Object = ?4 WHERE id = ?5"));
        entry->bind(1, item.itemIdentifier())
            .bind(2, item.isBucket() ? identifiers::root : item.parentItemIdentifier())
            .bind(3, item.filename())
            .bind(4, linked)
            .bind(5, *entryId);
        return entry->run();
    });
    if (!saved) {
        qCWarning(lcFileProviderCache).noquote() << "Failed to update item:" << lastError(m_database).c_str();
        return std::nullopt;
    }
    return entryId;
}

// Deletes the item row; the trigger takes the bucket or object record along, and the foreign keys
// clear s3Item in working set and change rows. Rows whose parent is this item stay. Returns the
// identifier if a row went, nothing if there was none or the write failed.
std::optional<ItemIdentifier> FileProviderCache::deleteItem(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    bool removed = false;
    const bool saved = transact([&] {
        sqlite::Use remove(statement("DELETE FROM S3ItemEntity WHERE itemIdentifier = ?1"));
        remove->bind(1, identifier);
        if (!remove->run())
            return false;
        removed = sqlite3_changes(m_database) > 0;
        return true;
    });
    if (!saved || !removed)
        return std::nullopt;
    return identifier;
}

std::vector<Item> FileProviderCache::items(const std::optional<ItemIdentifier>& parent)
{
    std::lock_guard lock(m_mutex);
    std::vector<Item> found;
    sqlite::Use query(statement(parent ? std::string(itemSelect) + "WHERE i.parentItemIdentifier = ?1 AND o.id IS NOT NULL"
                                       : std::string(itemSelect) + "WHERE o.id IS NOT NULL"));
    if (parent)
        query->bind(1, *parent);
    int result = SQLITE_ROW;
    while ((result = query->step()) == SQLITE_ROW)
        if (std::optional<Item> item = itemOfRow(*query))
            found.push_back(std::move(*item));
    // A read that breaks off gives an empty list and not the rows so far.
    if (result != SQLITE_DONE) {
        Log::debug("Could not fetch s3 items");
        return {};
    }
    return found;
}

std::vector<Item> FileProviderCache::bucketItems()
{
    std::lock_guard lock(m_mutex);
    std::vector<Item> found;
    sqlite::Use query(statement(std::string(itemSelect) + "WHERE b.id IS NOT NULL"));
    int result = SQLITE_ROW;
    while ((result = query->step()) == SQLITE_ROW)
        if (std::optional<Item> item = itemOfRow(*query))
            found.push_back(std::move(*item));
    if (result != SQLITE_DONE)
        return {};
    return found;
}

std::vector<Item> FileProviderCache::publicBucketItems()
{
    std::vector<Item> all = bucketItems();
    std::erase_if(all, [](const Item& item) { return !item.bucket().isPublic; });
    return all;
}

// Several items of a parent may share a filename, as the table does not forbid it. The lowest key
// wins, and children sorts the same way, so a lookup by name and a listing agree on the item.
std::optional<Item> FileProviderCache::child(const ItemIdentifier& parent, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement(std::string(itemSelect)
        + "WHERE i.parentItemIdentifier = ?1 AND i.filename = ?2 ORDER BY o.key, b.name LIMIT 1"));
    query->bind(1, parent).bind(2, name);
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return itemOfRow(*query);
}

std::vector<Item> FileProviderCache::children(const ItemIdentifier& parent)
{
    std::lock_guard lock(m_mutex);
    std::vector<Item> found;
    sqlite::Use query(statement(std::string(itemSelect) + "WHERE i.parentItemIdentifier = ?1 ORDER BY i.filename, o.key, b.name"));
    query->bind(1, parent);
    std::set<std::string> names;
    while (query->step() == SQLITE_ROW) {
        std::optional<Item> item = itemOfRow(*query);
        if (item && names.insert(item->filename()).second)
            found.push_back(std::move(*item));
    }
    return found;
}

// ---- change records ----

int64_t FileProviderCache::nextStamp()
{
    // Strictly rising, because changes asks for syncAnchor > since and a record sharing the
    // reader's stamp would be missed. With the last stamp at 1000, a clock at 1000 or set back to
    // 900 gives 1001, and a clock at 1500 gives 1500. The caller holds m_mutex.
    m_lastStamp = std::max<int64_t>(QDateTime::currentMSecsSinceEpoch(), m_lastStamp + 1);
    return m_lastStamp;
}

// Appends one row to the change log. A failed write is logged and not thrown, so a sync goes on.
// Deletions pass no objectID, since their item row is gone by then.
void FileProviderCache::record(std::optional<ObjectID> objectID, const ItemIdentifier& identifier,
    const ItemIdentifier& container, std::string_view change)
{
    std::lock_guard lock(m_mutex);
    // A row id that no longer exists would break the foreign key on s3Item; such a change is
    // dropped without a log line.
    if (objectID) {
        sqlite::Use entry(statement("SELECT id FROM S3ItemEntity WHERE id = ?1"));
        entry->bind(1, *objectID);
        if (entry->step() != SQLITE_ROW)
            return;
    }
    const bool saved = transact([&] {
        sqlite::Use insert(statement("INSERT INTO SyncStateEntity (itemIdentifier, containerIdentifier, change, syncAnchor, "
                                     "s3Item) VALUES (?1, ?2, ?3, ?4, ?5)"));
        insert->bind(1, identifier).bind(2, container).bind(3, change).bind(4, nextStamp()).bindOptional(5, objectID);
        return insert->run();
    });
    if (!saved) {
        // The record is lost (nothing retries it): the line names its kind.
        const char* kind = change == "added" ? "add" : change == "updated" ? "update" : "delete";
        qCInfo(lcFileProviderCache, "Failed to save sync anchor (%s)", kind);
    }
}

void FileProviderCache::recordAdded(ObjectID objectID, const ItemIdentifier& identifier, const ItemIdentifier& container,
    const SyncAnchor&)
{
    record(objectID, identifier, container, "added");
}

void FileProviderCache::recordUpdated(ObjectID objectID, const ItemIdentifier& identifier,
    const ItemIdentifier& container, const SyncAnchor&)
{
    record(objectID, identifier, container, "updated");
}

void FileProviderCache::recordDeleted(const ItemIdentifier& identifier, const ItemIdentifier& container, const SyncAnchor&)
{
    record(std::nullopt, identifier, container, "deleted");
}

std::optional<SyncAnchor> FileProviderCache::currentSyncAnchor()
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement("SELECT syncAnchor FROM SyncStateEntity ORDER BY syncAnchor DESC LIMIT 1"));
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return syncAnchorOf(QDateTime::fromMSecsSinceEpoch(query->integer(0), QTimeZone::utc()));
}

// Gives what was recorded after an anchor, in the order it was written, with items as they stand
// now and not as they were then; an item added and then updated appears in both lists. Nothing is
// returned when no record is newer, and a failed read throws rather than looking like that case.
std::optional<SyncChanges> FileProviderCache::changes(const SyncAnchor& since)
{
    std::lock_guard lock(m_mutex);
    // An anchor that cannot be read counts as 1970, so the whole log is returned.
    const int64_t after = syncAnchorDate(since).value_or(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())).toMSecsSinceEpoch();
    sqlite::Use query(statement("SELECT itemIdentifier, containerIdentifier, change, s3Item FROM SyncStateEntity "
                                "WHERE syncAnchor > ?1 ORDER BY id"));
    query->bind(1, after);
    struct Row {
        std::string identifier, container, change;
        std::optional<int64_t> entry;
    };
    std::vector<Row> rows;
    int result = SQLITE_ROW;
    while ((result = query->step()) == SQLITE_ROW)
        rows.push_back({query->text(0), query->text(1), query->text(2), query->optionalInteger(3)});
    if (result != SQLITE_DONE)
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "Core Data error: " + lastError(m_database)));
    if (rows.empty())
        return std::nullopt;
    SyncChanges changes;
    for (const Row& row : rows) {
        if (row.change == "deleted") {
            changes.deleted.push_back(row.identifier);
            continue;
        }
        if (row.change != "added" && row.change != "updated")
            continue;
        // The link was cleared when the item was deleted. A sync records that deletion too, so an
        // add followed by a delete comes out as the deletion alone.
        if (!row.entry)
            continue;
        sqlite::Use entry(statement(std::string(itemSelect) + "WHERE i.id = ?1"));
        entry->bind(1, *row.entry);
        if (entry->step() != SQLITE_ROW)
            continue;
        std::optional<Item> item = itemOfRow(*entry);
        if (!item)
            continue;
        if (item->isObject()) {
            item->setItemIdentifier(row.identifier);
            item->setParentItemIdentifier(row.container);
        }
        (row.change == "added" ? changes.added : changes.updated).push_back(std::move(*item));
    }
    // Newer records exist, but none can be reported; the reader keeps its old anchor.
    if (changes.added.empty() && changes.updated.empty() && changes.deleted.empty()) {
        changes.anchor = since;
        return changes;
    }
    // Later than every record seen; every later record is stamped after it.
    m_lastStamp = std::max<int64_t>(QDateTime::currentMSecsSinceEpoch(), m_lastStamp);
    changes.anchor = syncAnchorOf(QDateTime::fromMSecsSinceEpoch(m_lastStamp, QTimeZone::utc()));
    return changes;
}

// ---- reconciliation ----

void FileProviderCache::signalChanges()
{
    // The function is copied under the lock and called after this block frees it, so a receiver
    // that waits for another thread using the cache does not block that thread.
    std::function<void()> signal;
    {
        std::lock_guard lock(m_mutex);
        signal = m_changeSignal;
    }
    if (signal)
        signal();
}

// Brings the stored buckets in line with a list that must be full, as absent ones are deleted.
// Buckets are matched by name, and public ones are not removed for being absent. Stored a and b
// against listed b, c, c gives c added once and a deleted. Without a difference nothing is written
// and no signal is sent.
void FileProviderCache::syncBuckets(const std::vector<Bucket>& listed)
{
    std::vector<Bucket> added;
    std::vector<Item> deleted;
    {
        std::lock_guard lock(m_mutex);
        const std::vector<Item> cached = bucketItems();
        std::set<std::string> cachedNames;
        for (const Item& item : cached)
            if (!item.bucket().isPublic)
                cachedNames.insert(item.bucket().name);
        std::set<std::string> listedNames;
        for (const Bucket& bucket : listed)
            listedNames.insert(bucket.name);
        for (const Bucket& bucket : listed)
            if (!cachedNames.contains(bucket.name) && std::none_of(added.begin(), added.end(), [&](const Bucket& b) { return b.name == bucket.name; }))
                added.push_back(bucket);
        std::set<std::string> removed;
        for (const std::string& name : cachedNames)
            if (!listedNames.contains(name))
                removed.insert(name);
        for (const Item& item : cached)
            if (removed.contains(item.bucket().name))
                deleted.push_back(item);
        if (added.empty() && deleted.empty())
            return;
        // Still under the lock taken above, so the comparison holds while it is applied; the
        // signal waits until this block has ended.
        applyBucketChanges(added, deleted);
    }
    signalChanges();
}

void FileProviderCache::applyBucketChanges(const std::vector<Bucket>& added, const std::vector<Item>& deleted)
{
    Batch batch(*this);
    const SyncAnchor anchor = makeSyncAnchor();
    for (const Bucket& bucket : added) {
        const Item item = Item::forBucket(bucket);
        std::optional<ObjectID> id = bucketObjectID(bucket.name);
        if (!id)
            id = insertLocked(item);
        if (id)
            recordAdded(*id, item.itemIdentifier(), identifiers::root, anchor);
    }
    for (const Item& item : deleted) {
        (void)deleteItem(item.itemIdentifier());
        recordDeleted(item.itemIdentifier(), identifiers::root, anchor);
    }
}

// Compares a container's listing with its stored objects and sorts the differences into added,
// updated, renamed and deleted. The lock is held for the comparison and freed before applying, so
// that a long change lets lookups in between. Pass complete as true just when the listing holds
// the whole container: what is absent is then deleted.
void FileProviderCache::syncContainer(const ItemIdentifier& container, const std::vector<S3Object>& listing, bool complete)
{
    // The whole listing is here: a file and a folder of one name are told apart now.
    std::vector<S3Object> listed = listing;
    nameFilesBesideFolders(listed);
    std::vector<S3Object> added;
    std::vector<std::pair<Item, Item>> updates;
    std::vector<std::pair<Item, Item>> renames;
    std::vector<Item> deleted;
    {
        std::lock_guard lock(m_mutex);
        // The maps below point into cached and listed, so neither may change until the differences
        // are collected.
        const std::vector<Item> cached = items(container);
        std::unordered_map<std::string, const Item*> cachedByKey;
        for (const Item& item : cached)
            cachedByKey.emplace(identityOf(item.object()), &item);
        std::unordered_map<std::string, const S3Object*> listedByKey;
        for (const S3Object& object : listed)
            listedByKey.emplace(identityOf(object), &object);
        std::unordered_map<std::string, std::vector<const Item*>> cachedByETag;
        for (const Item& item : cached)
            if (item.object().eTag)
                cachedByETag[*item.object().eTag].push_back(&item);
        // What a cut listing does not hold may well be there still: it is
        // neither deleted nor taken for a renamed object's old key.
        std::unordered_set<std::string> removedKeys;
        if (complete)
            for (const auto& [key, item] : cachedByKey)
                if (!listedByKey.contains(key))
                    removedKeys.insert(key);
        std::unordered_set<std::string> renamedKeys;
        for (const S3Object& object : listed) {
            const auto cachedEntry = cachedByKey.find(identityOf(object));
            if (cachedEntry == cachedByKey.end()) {
                // Added, or a cached object under a new key (same eTag).
                const Item* renamedFrom = nullptr;
                // Stored a.txt with eTag E, listed b.txt with eTag E: if a.txt is gone from the
                // listing this is a rename, and b.txt takes over its identifier; if a.txt is still
                // listed it counts as a copy, and b.txt is added as a new item.
                if (object.eTag) {
                    if (const auto group = cachedByETag.find(*object.eTag); group != cachedByETag.end())
                        for (const Item* candidate : group->second)
                            if (removedKeys.contains(identityOf(candidate->object()))) {
                                renamedFrom = candidate;
                                break;
                            }
                }
                if (renamedFrom) {
                    Item renamed = Item::forObject(object, renamedFrom->itemIdentifier(), renamedFrom->parentItemIdentifier());
                    renames.emplace_back(*renamedFrom, std::move(renamed));
                    renamedKeys.insert(identityOf(renamedFrom->object()));
                } else {
                    added.push_back(object);
                }
                continue;
            }
            // An update needs another eTag or name, or for a file another size. A lastModified
            // that differs alone does not count, and a folder's size is ignored.
            const S3Object& old = cachedEntry->second->object();
            bool changed = eTagDiffers(old, object) || old.name != object.name;
            if (!old.isFolder())
                changed = changed || old.size != object.size;
            if (changed)
                updates.emplace_back(*cachedEntry->second,
                    Item::forObject(object, cachedEntry->second->itemIdentifier(), cachedEntry->second->parentItemIdentifier()));
        }
        // Old keys of renamed objects are left out: update rewrites their row, and deleting by
        // identifier would remove the item just renamed.
        for (const std::string& key : removedKeys)
            if (!renamedKeys.contains(key))
                deleted.push_back(*cachedByKey.at(key));
        if (added.empty() && updates.empty() && renames.empty() && deleted.empty())
            return;
        updates.insert(updates.end(), std::make_move_iterator(renames.begin()), std::make_move_iterator(renames.end()));
    }
    applyContainerChanges(container, added, updates, deleted);
    signalChanges();
}

// Calls step for 0 to count - 1, with one Batch, and so one commit, per changesPerBatch calls.
// Were that 2, a count of 5 would give 0-1, 2-3 and 4 with two pauses; a count of 0 does nothing.
// The caller must not hold m_mutex, or the pause would free it for nobody.
void FileProviderCache::inBatches(size_t count, const std::function<void(size_t)>& step)
{
    for (size_t start = 0; start < count; start += changesPerBatch) {
        {
            Batch batch(*this);
            for (size_t i = start; i < std::min(count, start + changesPerBatch); ++i)
                step(i);
        }
        // The lock is free now: a lookup waiting for it takes it in this
        // pause (a lock taken again at once would go to this thread first).
        if (start + changesPerBatch < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writes each difference and its change record in the same step, so both belong to one batch. A
// reader may see the container partly updated between batches.
void FileProviderCache::applyContainerChanges(const ItemIdentifier& container, const std::vector<S3Object>& added,
    const std::vector<std::pair<Item, Item>>& updated, const std::vector<Item>& deleted)
{
    // Added, then updated, then deleted, in transactions of their own: a
    // folder that lost a million keys must not hold every lookup of every
    // bucket until the last of them is gone.
    const SyncAnchor anchor = makeSyncAnchor();
    // One running index covers the three lists. With 3 added, 2 updated and 1 deleted, index 4
    // becomes 1 and means updated[1]; index 5 becomes 2, past the updated ones, and means
    // deleted[0].
    inBatches(added.size() + updated.size() + deleted.size(), [&](size_t index) {
        if (index < added.size()) {
            const S3Object& object = added[index];
            const Item item = Item::forObject(object, newItemIdentifier(), container);
            // Asked again although the comparison found it missing: the lock was free in between,
            // and another caller may have stored the object, in which case the insert would break
            // the UNIQUE rule.
            std::optional<ObjectID> id = objectID(object.bucket, object.key, object.type);
            if (!id)
                id = insertLocked(item);
            if (id)
                recordAdded(*id, item.itemIdentifier(), container, anchor);
            return;
        }
        index -= added.size();
        if (index < updated.size()) {
            const auto& [old, fresh] = updated[index];
            if (const std::optional<ObjectID> id = update(fresh))
                recordUpdated(*id, old.itemIdentifier(), container, anchor);
            return;
        }
        const Item& item = deleted[index - updated.size()];
        (void)deleteItem(item.itemIdentifier());
        recordDeleted(item.itemIdentifier(), container, anchor);
    });
}

// ---- the working set ----

bool FileProviderCache::addToWorkingSet(const ItemIdentifier& identifier, std::string_view category)
{
    // The result is true just when a new entry was stored: false means the identifier is there
    // already, has no item, or the write failed. The category of an existing entry is left as it
    // is.
    std::lock_guard lock(m_mutex);
    {
        sqlite::Use existing(statement("SELECT id FROM S3WorkingSet WHERE itemIdentifier = ?1 LIMIT 1"));
        existing->bind(1, identifier);
        const int found = existing->step();
        if (found == SQLITE_ROW)
            return false;
        if (found != SQLITE_DONE) {
            qCWarning(lcWorkingSetManager).noquote() << "Error adding to working set:" << lastError(m_database).c_str();
            return false;
        }
    }
    int64_t entry = 0;
    {
        sqlite::Use item(statement("SELECT id FROM S3ItemEntity WHERE itemIdentifier = ?1 LIMIT 1"));
        item->bind(1, identifier);
        if (item->step() != SQLITE_ROW) {
            qCWarning(lcWorkingSetManager).noquote()
                << QStringLiteral("Failed to add to Working Set as item with identifier: %1 does not have an associated S3 Item.")
                       .arg(QString::fromStdString(identifier));
            return false;
        }
        entry = item->integer(0);
    }
    const bool saved = transact([&] {
        sqlite::Use insert(statement("INSERT INTO S3WorkingSet (itemIdentifier, category, s3Item) VALUES (?1, ?2, ?3)"));
        insert->bind(1, identifier).bind(2, category).bind(3, entry);
        return insert->run();
    });
    if (!saved)
        qCWarning(lcWorkingSetManager).noquote() << "Error adding to working set:" << lastError(m_database).c_str();
    return saved;
}

// Gives objects in the order they were added. An entry whose item was deleted has a null s3Item
// and drops out of the join, while workingSetCategory, which looks by identifier, still finds it.
std::vector<Item> FileProviderCache::workingSetItems()
{
    std::lock_guard lock(m_mutex);
    std::vector<Item> found;
    sqlite::Use query(statement(std::string(itemSelect)
        + "JOIN S3WorkingSet w ON w.s3Item = i.id WHERE o.id IS NOT NULL ORDER BY w.id"));
    while (query->step() == SQLITE_ROW)
        if (std::optional<Item> item = itemOfRow(*query))
            found.push_back(std::move(*item));
    return found;
}

std::optional<std::string> FileProviderCache::workingSetCategory(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    sqlite::Use query(statement("SELECT category FROM S3WorkingSet WHERE itemIdentifier = ?1 ORDER BY id LIMIT 1"));
    query->bind(1, identifier);
    if (query->step() != SQLITE_ROW)
        return std::nullopt;
    return query->text(0);
}

// ---- uploads kept for a retry ----

int64_t FileProviderCache::addPendingUpload(const PendingUpload& upload)
{
    // The result is the id to pass to setPendingUploadProblem and removePendingUpload. It stays 0
    // if the insert fails, a value SQLite does not pick for a row by itself.
    std::lock_guard lock(m_mutex);
    int64_t id = 0;
    transact([&] {
        sqlite::Use insert(statement("INSERT INTO PendingUpload (itemIdentifier, accountId, region, bucket, key, path, "
                                     "baseETag, problem) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        insert->bind(1, upload.itemIdentifier).bind(2, upload.accountId).bind(3, regionCode(upload.region))
            .bind(4, upload.bucket).bind(5, upload.key).bind(6, upload.path).bind(7, upload.baseETag).bind(8, upload.problem);
        if (!insert->run())
            return false;
        id = sqlite3_last_insert_rowid(m_database);
        return true;
    });
    return id;
}

// The new text replaces the old one. An id without a row changes nothing, and the caller is not
// told of a failed write.
void FileProviderCache::setPendingUploadProblem(int64_t id, const std::string& problem)
{
    std::lock_guard lock(m_mutex);
    transact([&] {
        sqlite::Use write(statement("UPDATE PendingUpload SET problem = ?1 WHERE id = ?2"));
        write->bind(1, problem).bind(2, id);
        return write->run();
    });
}

void FileProviderCache::removePendingUpload(int64_t id)
{
    std::lock_guard lock(m_mutex);
    transact([&] {
        sqlite::Use remove(statement("DELETE FROM PendingUpload WHERE id = ?1"));
        remove->bind(1, id);
        return remove->run();
    });
}

// Oldest first, by id. The columns are selected in the order of PendingUpload's fields, because
// the braces below fill them by position.
std::vector<PendingUpload> FileProviderCache::pendingUploads()
{
    std::lock_guard lock(m_mutex);
    std::vector<PendingUpload> found;
    sqlite::Use query(statement("SELECT id, itemIdentifier, accountId, region, bucket, key, path, baseETag, problem "
                                "FROM PendingUpload ORDER BY id"));
    while (query->step() == SQLITE_ROW)
        found.push_back({query->integer(0), query->text(1), query->integer(2), regionOrDefault(query->text(3)),
            query->text(4), query->text(5), query->text(6), query->text(7), query->text(8)});
    return found;
}

} // namespace vorn::fp
