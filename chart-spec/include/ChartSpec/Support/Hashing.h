#pragma once
// Hashing of the model's values, consistent with their equality: a type
// lists its fields once in `members()` (a std::tie), and hashValue walks
// them. Doubles hash by numeric value, so 0 and -0 hash alike (they compare
// equal). These hashes live only in memory; nothing persists them.
//
// Each `members()` is a member template (`template <int = 0>`) though it
// takes nothing: a plain inline function is compiled, with its tuple type,
// in every source that includes the type's header, and the model's 185 of
// them cost a source that merely names a Chart some seconds. As a template
// it is built only where something hashes or walks the value.

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace vorn::chart {

class Hasher {
public:
    void combine(uint64_t value)
    {
        // The 64-bit finaliser of MurmurHash3 over the running state.
        uint64_t x = m_state ^ (value + 0x9e3779b97f4a7c15ULL + (m_state << 6) + (m_state >> 2));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        m_state = x;
    }
    [[nodiscard]] size_t finish() const noexcept { return static_cast<size_t>(m_state); }

private:
    uint64_t m_state = 0x84222325cbf29ce4ULL;
};

namespace detail {
template <class T, template <class...> class Template>
inline constexpr bool isSpecialization = false;
template <template <class...> class Template, class... Args>
inline constexpr bool isSpecialization<Template<Args...>, Template> = true;
} // namespace detail

template <class T>
void hashInto(Hasher& hasher, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        hasher.combine(value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        hasher.combine(static_cast<uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        const double number = value == 0 ? 0.0 : double(value); // -0 hashes as 0
        hasher.combine(std::bit_cast<uint64_t>(number));
    } else if constexpr (std::is_enum_v<T>) {
        hasher.combine(static_cast<uint64_t>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        hasher.combine(std::hash<std::string_view> {}(std::string_view(value)));
    } else if constexpr (detail::isSpecialization<T, std::optional>) {
        hasher.combine(value.has_value());
        if (value)
            hashInto(hasher, *value);
    } else if constexpr (detail::isSpecialization<T, std::vector>) {
        hasher.combine(value.size());
        for (const auto& element : value)
            hashInto(hasher, element);
    } else if constexpr (detail::isSpecialization<T, std::map>) {
        hasher.combine(value.size());
        for (const auto& [key, element] : value) {
            hashInto(hasher, key);
            hashInto(hasher, element);
        }
    } else if constexpr (detail::isSpecialization<T, std::variant>) {
        hasher.combine(value.index());
        std::visit([&](const auto& alternative) { hashInto(hasher, alternative); }, value);
    } else if constexpr (detail::isSpecialization<T, std::tuple>) {
        std::apply([&](const auto&... fields) { (hashInto(hasher, fields), ...); }, value);
    } else {
        hashInto(hasher, value.members());
    }
}

template <class T>
size_t hashValue(const T& value)
{
    Hasher hasher;
    hashInto(hasher, value);
    return hasher.finish();
}

// For unordered containers: std::unordered_set<Color, chart::Hash<Color>>.
template <class T>
struct Hash {
    size_t operator()(const T& value) const { return hashValue(value); }
};

} // namespace vorn::chart
