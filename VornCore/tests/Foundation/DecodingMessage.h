#pragma once
// Helper for tests of readers: the message a read that must fail reports.

#include "VornCore/Foundation/JsonFwd.h"

#include <string>

namespace vorn::testing {

// The message of the DecodingError that `read()` throws, or `otherwise` when
// it throws none (so a comparison with the expected message fails clearly).
template <class Read>
std::string decodingMessageOf(Read read, const std::string& otherwise)
{
    try {
        read();
    } catch (const DecodingError& error) {
        return error.what();
    }
    return otherwise;
}

} // namespace vorn::testing
