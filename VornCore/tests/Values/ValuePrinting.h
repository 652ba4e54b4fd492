#pragma once
// Readable failure messages for cell values in tests.

#include "VornCore/Values/AnyDatabaseValue.h"

#include <ostream>

namespace vorn {

inline void PrintTo(const AnyDatabaseValue& value, std::ostream* out)
{
    *out << "kind " << static_cast<int>(value.kind()) << ": " << value.toString();
}

} // namespace vorn
