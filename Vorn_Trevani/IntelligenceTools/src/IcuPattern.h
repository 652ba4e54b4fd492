#pragma once
// A model's pattern: ICU syntax, case-insensitive, searched anywhere in a
// text, with a time limit per match so a pathological pattern cannot hold a
// worker. One thread at a time.

#include <optional>
#include <string>

struct URegularExpression;

namespace vorn {

class IcuPattern {
public:
    // None when the pattern does not compile.
    static std::optional<IcuPattern> compile(const std::string& pattern, int timeLimitMs);
    ~IcuPattern();
    IcuPattern(IcuPattern&& other) noexcept;
    IcuPattern& operator=(IcuPattern&&) = delete;
    IcuPattern(const IcuPattern&) = delete;
    IcuPattern& operator=(const IcuPattern&) = delete;

    // Whether the pattern finds a match in `text`; none when matching failed
    // or ran out of time.
    [[nodiscard]] std::optional<bool> search(const std::string& text);

private:
    explicit IcuPattern(URegularExpression* regex)
        : m_regex(regex)
    {
    }
    URegularExpression* m_regex = nullptr;
};

} // namespace vorn
