#pragma once
// Hashes that stay the same from run to run, for every record hash that
// enters a frame's content hash (which the application persists as a key of
// remembered column and frame descriptions). Never std::hash: libstdc++'s
// string hash differs from this one, and nothing promises either is fixed.
//
// Pure functions of their arguments; safe on any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace cvorn::stablehash {

// The additive constant of the combine step (the 32-bit golden ratio, added
// as a 64-bit value).
inline constexpr uint64_t combineConstant = 0x9e3779b9ULL;

// Folds `v` into `h`: h = h XOR (v + 0x9e3779b9 + (h << 6) + (h >> 2)), in
// unsigned 64-bit arithmetic with wrap-around. Parts are folded in record order.
constexpr void combine(uint64_t& h, uint64_t v) noexcept
{
    h ^= v + combineConstant + (h << 6) + (h >> 2);
}

// A signed 32-bit code as it is folded: widened with its sign, so -1 becomes
// the all-ones value.
constexpr uint64_t widen(int32_t code) noexcept
{
    return static_cast<uint64_t>(static_cast<int64_t>(code));
}

// S(x): the 64-bit hash of the bytes of a text.
//
// The algorithm is the string hash of the LLVM project's C++ standard library
// on 64-bit targets: CityHash64 (version 1.0) without a seed, with one quirk
// (below). Words are read little-endian; k0…k3 are CityHash's four primes,
// mix(u, v) is CityHash's Hash128to64 (multiplier 0x9ddfea08eb382d69) and
// shiftMix(x) = x ^ (x >> 47).
//   0 bytes      k2
//   1–3 bytes    y = s[0] + (s[len/2] << 8), z = len + (s[len-1] << 2) (32-bit),
//                shiftMix(y*k2 ^ z*k3) * k2
//   4–8 bytes    mix(len + ((a << 3) mod 2^32), b), a and b the first and
//                last 32-bit words; the shift is done in 32 bits, which is
//                where this hash departs from CityHash64 proper
//   9–16 bytes   mix(a, rotr(b + len, len)) ^ b, a and b the first and last
//                64-bit words
//   17–32 bytes  CityHash's HashLen17to32
//   33–64 bytes  CityHash's HashLen33to64
//   more         CityHash64's 64-byte loop over 56 bytes of state
// Golden values are pinned in the tests.
uint64_t text(std::string_view bytes) noexcept;

// A hash as it appears in names and keys: 16 lower-case hexadecimal digits,
// zero-padded.
std::string hex16(uint64_t hash);

} // namespace cvorn::stablehash
