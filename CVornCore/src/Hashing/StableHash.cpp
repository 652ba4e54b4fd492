/*
 * Hashes a byte string to 64 bits in the manner of CityHash, and prints such hashes as hex. text()
 * chooses a routine by length: up to 16 bytes, 17 to 32, 33 to 64, or a block loop for longer
 * input. Lengths that fill no whole word or block are covered by loads that overlap, counted back
 * from the end, so nothing is read outside the input. Changing a constant, a rotation or the order
 * of two steps changes the hashes, and with them the names built from hex16().
 */
#include "CVornCore/Hashing/StableHash.h"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace cvorn::stablehash {
namespace {

// CityHash's primes between 2^63 and 2^64.
constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;

// Little-endian loads, independent of the host's byte order.
uint64_t load64(const unsigned char* p) noexcept
{
    uint64_t value = 0;
    // Starts at the last byte so that p[0] ends up lowest: bytes 01 02 followed by zeros give
    // 0x0201.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

uint32_t load32(const unsigned char* p) noexcept
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t rotate(uint64_t value, unsigned shift) noexcept
{
    // Shifting a 64-bit value by 64 is undefined in C++, so a zero shift returns early.
    return shift == 0 ? value : (value >> shift) | (value << (64 - shift));
}

uint64_t shiftMix(uint64_t value) noexcept
{
    return value ^ (value >> 47);
}

// Not symmetric: v enters both rounds and u only the first, so swapping the arguments gives
// another hash.
uint64_t hashLen16(uint64_t u, uint64_t v) noexcept
{
    constexpr uint64_t mul = 0x9ddfea08eb382d69ULL;
    uint64_t a = (u ^ v) * mul;
    a ^= a >> 47;
    uint64_t b = (v ^ a) * mul;
    b ^= b >> 47;
    return b * mul;
}

uint64_t hashLen0to16(const unsigned char* s, uint64_t len) noexcept
{
    if (len > 8) {
        const uint64_t a = load64(s);
        // The two loads overlap below 16 bytes: at length 10 they cover bytes 0 to 7 and 2 to 9.
        const uint64_t b = load64(s + len - 8);
        // len is 9…16 here, so the rotation is never by zero.
        return hashLen16(a, rotate(b + len, unsigned(len))) ^ b;
    }
    if (len >= 4) {
        const uint32_t a = load32(s);
        const uint32_t b = load32(s + len - 4);
        // The shift stays in 32 bits (the quirk documented in the header).
        return hashLen16(len + uint32_t(a << 3), b);
    }
    if (len > 0) {
        // First, middle and last byte, which may coincide: length 1 reads index 0 three times,
        // length 2 reads 0, 1, 1, and length 3 reads 0, 1, 2.
        const uint32_t a = s[0];
        const uint32_t b = s[len >> 1];
        const uint32_t c = s[len - 1];
        const uint32_t y = a + (b << 8);
        const uint32_t z = uint32_t(len) + (c << 2);
        return shiftMix(y * k2 ^ z * k3) * k2;
    }
    // Empty input gets a fixed value without touching s, which may be null for an empty view.
    return k2;
}

uint64_t hashLen17to32(const unsigned char* s, uint64_t len) noexcept
{
    const uint64_t a = load64(s) * k1;
    const uint64_t b = load64(s + 8);
    const uint64_t c = load64(s + len - 8) * k2;
    const uint64_t d = load64(s + len - 16) * k0;
    return hashLen16(rotate(a - b, 43) + rotate(c, 30) + d, a + rotate(b ^ k3, 20) - c + len);
}

uint64_t hashLen33to64(const unsigned char* s, uint64_t len) noexcept
{
    uint64_t z = load64(s + 24);
    uint64_t a = load64(s) + (len + load64(s + len - 16)) * k0;
    uint64_t b = rotate(a + z, 52);
    uint64_t c = rotate(a, 37);
    a += load64(s + 8);
    c += rotate(a, 7);
    a += load64(s + 16);
    const uint64_t vf = a + z;
    const uint64_t vs = b + rotate(a, 31) + c;
    // The second pass takes the last 32 bytes, the first having taken the leading 32; at length 33
    // they share 31 bytes. z carries over from the first pass.
    a = load64(s + 16) + load64(s + len - 32);
    z += load64(s + len - 8);
    b = rotate(a + z, 52);
    c = rotate(a, 37);
    a += load64(s + len - 24);
    c += rotate(a, 7);
    a += load64(s + len - 16);
    const uint64_t wf = a + z;
    const uint64_t ws = b + rotate(a, 31) + c;
    const uint64_t r = shiftMix((vf + ws) * k2 + (wf + vs) * k0);
    return shiftMix(r * k0 + vs) * k2;
}

// A 16-byte hash of 32 bytes and two seeds ("quick and dirty" in CityHash).
std::pair<uint64_t, uint64_t> weakHashLen32WithSeeds(const unsigned char* s, uint64_t a, uint64_t b) noexcept
{
    const uint64_t w = load64(s);
    const uint64_t x = load64(s + 8);
    const uint64_t y = load64(s + 16);
    const uint64_t z = load64(s + 24);
    a += w;
    b = rotate(b + a + z, 21);
    const uint64_t c = a;
    a += x;
    a += y;
    b += rotate(a, 44);
    return {a + z, b + c};
}

} // namespace

uint64_t text(std::string_view bytes) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t len = bytes.size();
    if (len <= 16)
        return hashLen0to16(s, len);
    if (len <= 32)
        return hashLen17to32(s, len);
    if (len <= 64)
        return hashLen33to64(s, len);

    // Longer texts: hash the end first, then walk 64-byte blocks keeping 56
    // bytes of state (v, w, x, y, z).
    uint64_t x = load64(s + len - 40);
    uint64_t y = load64(s + len - 16) + load64(s + len - 56);
    uint64_t z = hashLen16(load64(s + len - 48) + len, load64(s + len - 24));
    // v and w start from the last 64 bytes, so a tail that the block loop does not reach still
    // counts.
    auto v = weakHashLen32WithSeeds(s + len - 64, len, z);
    auto w = weakHashLen32WithSeeds(s + len - 32, y + k1, x);
    x = x * k1 + load64(s);

    // Rounds len - 1 down to a multiple of 64: 65 and 128 both give 64 (one block), 129 gives 128
    // (two). It is at least 64 here, so the do loop ends exactly at zero.
    len = (len - 1) & ~uint64_t(63);
    do {
        x = rotate(x + y + v.first + load64(s + 8), 37) * k1;
        y = rotate(y + v.second + load64(s + 48), 42) * k1;
        x ^= w.second;
        y += v.first + load64(s + 40);
        z = rotate(z + w.first, 33) * k1;
        // Uses w.first from the previous block, so v must be updated before w.
        v = weakHashLen32WithSeeds(s, v.second * k1, x + w.first);
        w = weakHashLen32WithSeeds(s + 32, z + w.second, y + load64(s + 16));
        std::swap(z, x);
        s += 64;
        len -= 64;
    } while (len != 0);
    return hashLen16(hashLen16(v.first, w.first) + shiftMix(y) * k1 + z, hashLen16(v.second, w.second) + x);
}

std::string hex16(uint64_t hash)
{
    // Sixteen digits and the terminator; zero padding keeps the width fixed, so 255 becomes
    // 00000000000000ff.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace cvorn::stablehash
