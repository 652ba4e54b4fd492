#include "VornTrevani/Filters/ValueSelection.h"

#include <algorithm>

namespace vorn {

namespace {

bool contains(const std::vector<OptionalDatabaseValue>& values, const OptionalDatabaseValue& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool ValueSelection::isTicked(const OptionalDatabaseValue& value) const
{
    switch (kind) {
    case Kind::include: return contains(values, value);
    case Kind::exclude: return !contains(values, value);
    case Kind::all: return true;
    case Kind::none: break;
    }
    return false;
}

void ValueSelection::setTicked(const OptionalDatabaseValue& value, bool ticked, int64_t available)
{
    if (kind == Kind::all || kind == Kind::none) {
        if (ticked == (kind == Kind::all))
            return;
        kind = kind == Kind::all ? Kind::exclude : Kind::include;
        values = {value};
        return;
    }
    // Adding to the list ticks in an include list and unticks in an exclude list.
    const bool adds = (kind == Kind::include) == ticked;
    if (adds) {
        if (!contains(values, value))
            values.push_back(value);
        if (int64_t(values.size()) >= available) {
            kind = kind == Kind::include ? Kind::all : Kind::none;
            values.clear();
        }
    } else {
        std::erase(values, value);
        if (values.empty())
            kind = kind == Kind::include ? Kind::none : Kind::all;
    }
}

} // namespace vorn
