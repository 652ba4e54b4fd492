#include "CVornCore/Records/CLocalFlowSource.h"

#include "SourceHashing.h"

#include <chrono>

#include <sys/stat.h>

namespace cvorn {

uint64_t CLocalFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_path);
    if (!m_sourceOption) {
        combine(h, 0);
    } else if (const auto* csv = std::get_if<CCSVSourceOption>(&*m_sourceOption)) {
        combine(h, 1);
        combineText(h, csv->delimiter);
        combineText(h, csv->quote);
        combineText(h, csv->escape);
        combineBool(h, csv->header);
        combineCode(h, csv->skipRows);
        combineText(h, csv->encoding);
        combineText(h, csv->nullString);
        combineBool(h, csv->ignoreErrors);
        combineBool(h, csv->nullPadding);
        combineBool(h, csv->allVarchar);
        combineText(h, csv->comment);
        combineCode(h, csv->maxLineSize);
        combineBool(h, csv->discovered);
        combineBool(h, csv->lenient);
    } else {
        const auto& excel = std::get<CExcelSourceOption>(*m_sourceOption);
        combine(h, 2);
        combineText(h, excel.sheet);
        combineBool(h, excel.header);
        combineBool(h, excel.allVarchar);
        combineBool(h, excel.ignoreErrors);
        combineBool(h, excel.stopAtEmpty);
        combineBool(h, excel.emptyAsVarchar);
        combineBool(h, excel.normalizeNames);
    }
    return h;
}

std::optional<uint64_t> CLocalFlowSource::contentFingerprint() const
{
    using namespace std::chrono;
    // One stat for both parts. POSIX paths are bytes: the UTF-8 text is the
    // path. Only a regular file has a size (as std::filesystem::file_size).
    struct ::stat status {};
    if (::stat(m_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The modification time as std::filesystem::last_write_time gives it:
    // nanoseconds since the file clock's epoch (not the system clock's),
    // refused where the system clock's count since 1970 would overflow.
    const auto sinceUnixEpoch = seconds(status.st_mtim.tv_sec);
    if (sinceUnixEpoch >= floor<seconds>(system_clock::duration::max()))
        return std::nullopt;
    const auto modified = file_clock::from_sys(system_clock::time_point(sinceUnixEpoch + nanoseconds(status.st_mtim.tv_nsec)));
    uint64_t h = hash();
    stablehash::combine(h, static_cast<uint64_t>(status.st_size));
    stablehash::combine(h, static_cast<uint64_t>(modified.time_since_epoch().count()));
    return h;
}

} // namespace cvorn
