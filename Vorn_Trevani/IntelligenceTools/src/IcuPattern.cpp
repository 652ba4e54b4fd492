/*
 * Wraps an ICU regular expression: compile opens the handle, search reuses it for one text after
 * another, and the destructor closes it.
 */
#include "IcuPattern.h"

#include <QString>

#include <unicode/uregex.h>

namespace vorn {

std::optional<IcuPattern> IcuPattern::compile(const std::string& pattern, int timeLimitMs)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const QString text = QString::fromStdString(pattern);
    URegularExpression* regex = uregex_open(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
        UREGEX_CASE_INSENSITIVE, &parseError, &status);
    if (U_FAILURE(status)) {
        if (regex)
            uregex_close(regex);
        return std::nullopt;
    }
    uregex_setTimeLimit(regex, timeLimitMs, &status);
    return IcuPattern(regex);
}

IcuPattern::~IcuPattern()
{
    if (m_regex)
        uregex_close(m_regex);
}

// Clearing the source handle leaves a single owner; otherwise both destructors would close the
// same regex.
IcuPattern::IcuPattern(IcuPattern&& other) noexcept
    : m_regex(other.m_regex)
{
    other.m_regex = nullptr;
}

std::optional<bool> IcuPattern::search(const std::string& value)
{
    const QString text = QString::fromStdString(value);
    UErrorCode status = U_ZERO_ERROR;
    // ICU keeps a pointer to this text instead of copying it, so the QString must live until the
    // find below is done. The next search sets its own text first.
    uregex_setText(m_regex, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    const bool found = uregex_find(m_regex, 0, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return found;
}

} // namespace vorn
