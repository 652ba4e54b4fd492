#pragma once
// A decimal number held exactly: sign, significant digits and a power of ten.
// Kept normalised (no leading or trailing zeros in the digits, zero without
// sign), so equal numbers have equal parts however they were written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class Decimal {
public:
    // Zero.
    Decimal() = default;
    explicit Decimal(int64_t value);

    // Reads "12.50", "-3", ".5", "1e-3", "+2.0E+4" (ASCII only). Nothing for
    // any other text, or when the number needs more than 1000 digits to write.
    static std::optional<Decimal> fromString(std::string_view text);

    // Plain notation with "." and no exponent: "12.5", "-0.001", "120000".
    [[nodiscard]] std::string description() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;

private:
    bool m_negative = false;
    std::string m_digits = "0"; // significant digits, no leading/trailing zeros ("0" for zero)
    int32_t m_exponent = 0;     // value = digits × 10^exponent
};

} // namespace vorn
