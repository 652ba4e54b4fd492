#pragma once
// How the engine reads a CSV file: the options of a local file source.

#include <cstdint>
#include <string>

namespace cvorn {

struct CCSVSourceOption {
    std::string delimiter;
    std::string quote;
    std::string escape;
    bool header = false;
    int32_t skipRows = 0;
    std::string encoding;
    std::string nullString;
    bool ignoreErrors = false;
    bool nullPadding = false;
    bool allVarchar = false;
    std::string comment;
    int32_t maxLineSize = 0;
    bool discovered = false;
    bool lenient = false;

    friend bool operator==(const CCSVSourceOption&, const CCSVSourceOption&) = default;
};

} // namespace cvorn
