#include "VornFileProvider/ContentCache.h"

#include "VornFileProvider/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace vorn::fp {

namespace {

constexpr const char* wholeSuffix = ".data";
constexpr const char* partialSuffix = ".partial";

uint64_t fnv(std::string_view text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

void RangeSet::add(int64_t start, int64_t end)
{
    if (end <= start)
        return;
    auto next = m_runs.upper_bound(start);
    if (next != m_runs.begin()) {
        auto previous = std::prev(next);
        if (previous->second >= start) {
            start = previous->first;
            end = std::max(end, previous->second);
            next = m_runs.erase(previous);
        }
    }
    while (next != m_runs.end() && next->first <= end) {
        end = std::max(end, next->second);
        next = m_runs.erase(next);
    }
    m_runs.emplace(start, end);
}

bool RangeSet::contains(int64_t start, int64_t end) const
{
    if (end <= start)
        return true;
    auto run = m_runs.upper_bound(start);
    if (run == m_runs.begin())
        return false;
    --run;
    return run->first <= start && run->second >= end;
}

int64_t RangeSet::coveredUntil(int64_t position) const
{
    auto run = m_runs.upper_bound(position);
    if (run == m_runs.begin())
        return position;
    --run;
    return run->second >= position ? run->second : position;
}

int64_t RangeSet::bytes() const
{
    int64_t total = 0;
    for (const auto& [start, end] : m_runs)
        total += end - start;
    return total;
}

ContentEntry::ContentEntry(std::string path, cvorn::OwnedDescriptor fd, int64_t size, bool complete)
    : m_path(std::move(path))
    , m_fd(std::move(fd))
    , m_size(size)
{
    if (complete)
        m_present.add(0, size);
}

bool ContentEntry::has(int64_t start, int64_t end) const
{
    std::lock_guard lock(m_mutex);
    return m_present.contains(start, std::min(end, m_size));
}

bool ContentEntry::isComplete() const
{
    std::lock_guard lock(m_mutex);
    return m_present.contains(0, m_size);
}

void ContentEntry::arrived(int64_t start, int64_t end)
{
    {
        std::lock_guard lock(m_mutex);
        m_present.add(start, std::min(end, m_size));
    }
    m_arrival.notify_all();
}

void ContentEntry::failed(const ProviderError& error)
{
    {
        std::lock_guard lock(m_mutex);
        m_failure = error;
    }
    m_arrival.notify_all();
}

void ContentEntry::clearFailure()
{
    std::lock_guard lock(m_mutex);
    m_failure.reset();
}

std::optional<ProviderError> ContentEntry::wait(int64_t start, int64_t end, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    end = std::min(end, m_size);
    const bool arrived = m_arrival.wait_for(lock, timeout, [&] { return m_present.contains(start, end) || m_failure; });
    if (m_present.contains(start, end))
        return std::nullopt;
    if (m_failure)
        return m_failure;
    if (!arrived)
        return ProviderError::fileProvider(fpcode::serverUnreachable, "the object's bytes did not arrive in time");
    return std::nullopt;
}

bool ContentEntry::claimStream(int64_t from)
{
    std::lock_guard lock(m_mutex);
    if (m_stream)
        return false;
    m_stream = from;
    m_failure.reset();
    return true;
}

void ContentEntry::streamEnded()
{
    {
        std::lock_guard lock(m_mutex);
        m_stream.reset();
    }
    m_arrival.notify_all();
}

std::optional<int64_t> ContentEntry::streamPosition() const
{
    std::lock_guard lock(m_mutex);
    return m_stream;
}

void ContentEntry::streamAt(int64_t position)
{
    std::lock_guard lock(m_mutex);
    if (m_stream)
        m_stream = position;
}

ContentCache::ContentCache(Options options)
    : m_options(std::move(options))
{
    const QString folder = QString::fromStdString(m_options.folder);
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "The cache folder " + m_options.folder + " cannot be made"));
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const std::string name = file.fileName().toStdString();
        if (name.ends_with(wholeSuffix)) {
            Stored stored;
            stored.path = file.absoluteFilePath().toStdString();
            stored.bytes = file.size();
            stored.complete = true;
            // The last use of a run before survives as the file's time.
            stored.used = std::chrono::steady_clock::now()
                - std::chrono::milliseconds(std::max<qint64>(0, file.lastModified().msecsTo(QDateTime::currentDateTime())));
            m_stored.emplace(name, std::move(stored));
        } else {
            QFile::remove(file.absoluteFilePath());
        }
    }
    std::lock_guard lock(m_mutex);
    evictLocked();
}

std::string ContentCache::fileOf(const ItemIdentifier& identifier, const std::string& etag) const
{
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv(etag)));
    // Identifiers are UUIDs; anything else is reduced to safe characters.
    std::string safe;
    for (const char c : identifier)
        safe.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_');
    return safe + "-" + hash;
}

std::shared_ptr<ContentEntry> ContentCache::existing(const ItemIdentifier& identifier, const std::string& etag)
{
    std::lock_guard lock(m_mutex);
    const std::string base = fileOf(identifier, etag);
    for (const char* suffix : {wholeSuffix, partialSuffix}) {
        const auto found = m_stored.find(base + suffix);
        if (found == m_stored.end())
            continue;
        if (std::shared_ptr<ContentEntry> open = found->second.open.lock()) {
            found->second.used = std::chrono::steady_clock::now();
            return open;
        }
        if (!found->second.complete)
            continue;
        cvorn::OwnedDescriptor fd(::open(found->second.path.c_str(), O_RDWR | O_CLOEXEC));
        if (!fd.isOpen())
            continue;
        struct stat info {};
        ::fstat(fd.get(), &info);
        auto entry = std::make_shared<ContentEntry>(found->second.path, std::move(fd), info.st_size, true);
        found->second.open = entry;
        found->second.used = std::chrono::steady_clock::now();
        ::utimensat(AT_FDCWD, found->second.path.c_str(), nullptr, 0);
        return entry;
    }
    return nullptr;
}

std::shared_ptr<ContentEntry> ContentCache::entry(const ItemIdentifier& identifier, const std::string& etag, int64_t size)
{
    if (std::shared_ptr<ContentEntry> found = existing(identifier, etag); found && found->size() == size)
        return found;
    std::lock_guard lock(m_mutex);
    const std::string name = fileOf(identifier, etag) + partialSuffix;
    const std::string path = m_options.folder + "/" + name;
    cvorn::OwnedDescriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "The cache file " + path + " cannot be made"));
    if (::ftruncate(fd.get(), size) != 0)
        throw ProviderFailure(ProviderError::of(domains::provider, 1, "The cache file " + path + " cannot hold the object"));
    auto made = std::make_shared<ContentEntry>(path, std::move(fd), size, size == 0);
    Stored stored;
    stored.open = made;
    stored.path = path;
    stored.used = std::chrono::steady_clock::now();
    m_stored[name] = std::move(stored);
    return made;
}

void ContentCache::completed(const std::shared_ptr<ContentEntry>& entry)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_stored.begin(); it != m_stored.end(); ++it) {
        if (it->second.open.lock() != entry || it->second.complete)
            continue;
        std::string whole = it->first.substr(0, it->first.size() - std::string_view(partialSuffix).size()) + wholeSuffix;
        const std::string path = m_options.folder + "/" + whole;
        if (::rename(it->second.path.c_str(), path.c_str()) != 0)
            return;
        Stored stored = std::move(it->second);
        m_stored.erase(it);
        stored.path = path;
        stored.complete = true;
        stored.bytes = entry->size();
        stored.used = std::chrono::steady_clock::now();
        m_stored[whole] = std::move(stored);
        entry->m_path = path;
        break;
    }
    evictLocked();
}

void ContentCache::adopt(const ItemIdentifier& identifier, const std::string& etag, const std::string& file)
{
    drop(identifier);
    std::lock_guard lock(m_mutex);
    const std::string name = fileOf(identifier, etag) + wholeSuffix;
    const std::string path = m_options.folder + "/" + name;
    if (::rename(file.c_str(), path.c_str()) != 0) {
        ::unlink(file.c_str());
        return;
    }
    ::chmod(path.c_str(), 0600);
    struct stat info {};
    ::stat(path.c_str(), &info);
    Stored stored;
    stored.path = path;
    stored.bytes = info.st_size;
    stored.complete = true;
    stored.used = std::chrono::steady_clock::now();
    m_stored[name] = std::move(stored);
    evictLocked();
}

void ContentCache::drop(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    const std::string prefix = fileOf(identifier, {}).substr(0, fileOf(identifier, {}).rfind('-') + 1);
    for (auto it = m_stored.begin(); it != m_stored.end();) {
        if (it->first.starts_with(prefix)) {
            ::unlink(it->second.path.c_str());
            it = m_stored.erase(it);
        } else {
            ++it;
        }
    }
}

void ContentCache::evict()
{
    std::lock_guard lock(m_mutex);
    evictLocked();
}

void ContentCache::evictLocked()
{
    int64_t total = 0;
    for (const auto& [name, stored] : m_stored)
        if (stored.complete)
            total += stored.bytes;
    while (total > m_options.maximumBytes) {
        auto oldest = m_stored.end();
        for (auto it = m_stored.begin(); it != m_stored.end(); ++it) {
            if (!it->second.complete || !it->second.open.expired())
                continue;
            if (oldest == m_stored.end() || it->second.used < oldest->second.used)
                oldest = it;
        }
        if (oldest == m_stored.end())
            break;
        total -= oldest->second.bytes;
        ::unlink(oldest->second.path.c_str());
        m_stored.erase(oldest);
    }
}

int64_t ContentCache::storedBytes() const
{
    std::lock_guard lock(m_mutex);
    int64_t total = 0;
    for (const auto& [name, stored] : m_stored)
        if (stored.complete)
            total += stored.bytes;
    return total;
}

} // namespace vorn::fp
