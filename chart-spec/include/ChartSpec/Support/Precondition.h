#pragma once
// Rules a constructor relies on that only a caller can break (an empty item
// id made by code, not read from a document). Breaking one is a programming
// error: the message goes to stderr and the program stops, in every build.
// Decoding never reaches these checks: a document that breaks such a rule
// fails to decode with a DecodingError instead.

namespace vorn::chart {

[[noreturn]] void preconditionFailure(const char* message);

inline void precondition(bool condition, const char* message)
{
    if (!condition)
        preconditionFailure(message);
}

} // namespace vorn::chart
