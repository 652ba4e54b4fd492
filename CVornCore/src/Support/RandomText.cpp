/*
 * Draws each hex digit straight from std::random_device, so there is no seed; a count of 0 gives
 * an empty string.
 */
#include "CVornCore/Support/RandomText.h"

#include <random>

namespace cvorn {

std::string randomHexDigits(size_t count)
{
    std::random_device random;
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits;
    digits.reserve(count);
    for (size_t i = 0; i < count; ++i)
        digits.push_back(hex[random() % 16]);
    return digits;
}

} // namespace cvorn
