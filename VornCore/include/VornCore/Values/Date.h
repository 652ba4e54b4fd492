#pragma once
// An instant as the platform keeps it: seconds since 2001-01-01 00:00:00 UTC,
// as a 64-bit float. A cell value kind of its own (distinct from the
// high-precision timestamps), compared by instant.

#include <compare>
#include <string>

namespace vorn {

struct Date {
    // 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC.
    static constexpr double referenceDateSince1970 = 978307200.0;

    double timeIntervalSinceReferenceDate = 0;

    static constexpr Date fromSecondsSince1970(double seconds) noexcept
    {
        return Date{seconds - referenceDateSince1970};
    }
    [[nodiscard]] constexpr double secondsSince1970() const noexcept
    {
        return timeIntervalSinceReferenceDate + referenceDateSince1970;
    }

    // The instant in UTC, e.g. "2001-01-01 00:00:00 +0000"; a fraction of a
    // second is dropped (rounded down).
    [[nodiscard]] std::string description() const;

    friend constexpr bool operator==(Date, Date) noexcept = default;
    friend constexpr std::partial_ordering operator<=>(Date, Date) noexcept = default;
};

} // namespace vorn
