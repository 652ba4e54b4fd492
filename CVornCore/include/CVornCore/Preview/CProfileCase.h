#pragma once
// One profiling check asked of the engine: its kind (0…24, see
// ProfileCaseKind), its texts and the columns it applies to (none: every
// column the check suits).

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CProfileCase {
    uint8_t type = 0;
    std::string name;
    std::string description;
    std::string nameTranslationKey;
    std::string descriptionTranslationKey;
    std::vector<std::string> columns;
};

} // namespace cvorn
