#include "CVornCore/CLocalFlowSource.h"

#include "SourceHashing.h"

#include <chrono>
#include <filesystem>
#include <system_error>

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
    namespace fs = std::filesystem;
    std::error_code error;
    // POSIX paths are bytes: the UTF-8 text is the path.
    const fs::path file(m_path);
    const auto size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto modified = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    uint64_t h = hash();
    stablehash::combine(h, static_cast<uint64_t>(size));
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    stablehash::combine(h, static_cast<uint64_t>(ticks));
    return h;
}

} // namespace cvorn
