#pragma once
// Arrow inputs made to break a reader, each small: the tests read them, and
// the Arrow fuzzer starts from them (ArrowFuzzSeedsTests checks that its
// seeds are these very bytes, and writes them anew when asked).

#include "ArrowIpcFixture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace cvorn::testing::hostile {

using namespace cvorn::testing::ipc;

// The little-endian bytes of `value`'s lowest `bits` bits.
inline std::string lowBytes(uint64_t value, int32_t bits)
{
    std::string out(size_t(bits / 8), '\0');
    std::memcpy(out.data(), &value, out.size());
    return out;
}

// A column "d" coded by the dictionary of the texts "a" and "b", its indices
// of `bits` bits (signed or not) 1 and then `index`.
inline std::string dictionaryIndices(int32_t bits, bool isSigned, uint64_t index)
{
    Field coded = text("d");
    coded.dictionary = 0;
    coded.indexBits = bits;
    coded.indexSigned = isSigned;
    return stream({schema({coded}), dictionaryBatch(0, Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{0, 1, 2}), "ab"}}),
        recordBatch(Batch{2, {{2, 0}}, {"", lowBytes(1, bits) + lowBytes(index, bits)}})});
}

} // namespace cvorn::testing::hostile
