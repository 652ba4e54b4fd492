#pragma once
// Per-column value lists a frame keeps while the project is open (never
// stored): a listed value with whether it is selected, and a value offered
// as a suggestion. An absent value stands for NULL. Values; any thread.

#include <VornCore/Values/AnyDatabaseValue.h>

#include <string>

namespace vorn {

struct FilterValue {
    std::string id;
    OptionalDatabaseValue value;
    bool selected = false;
    friend bool operator==(const FilterValue&, const FilterValue&) = default;
};

struct FilterSuggestion {
    OptionalDatabaseValue value;
    friend bool operator==(const FilterSuggestion&, const FilterSuggestion&) = default;
};

} // namespace vorn
