#include "CVornCore/Sql/CsvLayoutCache.h"

#include <algorithm>

#include <sys/stat.h>

namespace cvorn {

std::optional<FileStamp> FileStamp::of(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
        int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + int64_t(status.st_mtim.tv_nsec)};
}

std::optional<CsvLayout> CsvLayoutCache::find(const std::string& path, const std::string& options) const
{
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp)
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& e) { return e.path == path && e.options == options && e.stamp == *stamp; });
    if (entry == m_entries.end())
        return std::nullopt;
    return entry->layout;
}

void CsvLayoutCache::store(const std::string& path, const std::string& options, const FileStamp& stamp, CsvLayout layout)
{
    const std::lock_guard lock(m_mutex);
    m_entries.remove_if([&](const Entry& e) { return e.path == path && e.options == options; });
    m_entries.push_front(Entry{path, options, stamp, std::move(layout)});
    if (m_entries.size() > capacity)
        m_entries.pop_back();
}

void CsvLayoutCache::forget(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    m_entries.remove_if([&](const Entry& e) { return e.path == path; });
}

void CsvLayoutCache::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace cvorn
