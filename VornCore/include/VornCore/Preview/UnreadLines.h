#pragma once
// The lines of a CSV file that a frame leaves out: where the engine found a
// file of several columns with a few lines that do not fit them, it reads
// the columns and skips those lines (CPreviewEngine::getUnreadLines). A
// plain value; safe on any thread.

#include "CVornCore/Sql/CUnreadLines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct UnreadLines {
    std::string path;  // the file, as the frame's source names it
    int64_t count = 0; // the lines left out
    // The 1-based line numbers of the first of them (at most
    // cvorn::CUnreadLines::listedLines), ascending.
    std::vector<int64_t> firstLines;

    friend bool operator==(const UnreadLines&, const UnreadLines&) = default;

    [[nodiscard]] static UnreadLines fromCUnreadLines(const cvorn::CUnreadLines& record)
    {
        return {record.path, record.count, record.firstLines};
    }
};

} // namespace vorn
