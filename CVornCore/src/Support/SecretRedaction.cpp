#include "CVornCore/Support/SecretRedaction.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace cvorn {

namespace {

// ICU's \s, \w and \b are Unicode's; the settings are ASCII words, told from
// their neighbours by ASCII letters, digits and "_" only, and values end at
// ASCII white space.
constexpr char16_t addressCredentials[] = uR"(([A-Za-z][A-Za-z0-9+.\-]*://)[^\t\n\x0B\f\r /@'"]*@)";
constexpr char16_t credentialSetting[]
    = uR"((?<![A-Za-z0-9_])(password|passwd|pwd|secret|token|api[_-]?key|access[_-]?key|secret[_-]?key|session[_-]?token|key)([\t\n\x0B\f\r ]*[=:][\t\n\x0B\f\r ]*)('[^']*'|"[^"]*"|[^\t\n\x0B\f\r ;,&'"]+))";

// A compiled pattern, shared by every call (ICU makes matchers of one
// pattern on any thread).
const icu::RegexPattern& pattern(const char16_t* text, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    icu::RegexPattern* compiled = icu::RegexPattern::compile(icu::UnicodeString(text), flags, where, status);
    if (U_FAILURE(status) || !compiled)
        throw std::logic_error("ICU refuses a redaction pattern");
    return *compiled;
}

// Whether `pattern` matched (and `text` changed).
bool replaceAll(icu::UnicodeString& text, const icu::RegexPattern& pattern, const char16_t* replacement)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status) || !matcher->find())
        return false;
    matcher->reset();
    icu::UnicodeString replaced = matcher->replaceAll(icu::UnicodeString(replacement), status);
    if (U_FAILURE(status))
        return false;
    text = std::move(replaced);
    return true;
}

} // namespace

std::string redactSecrets(std::string text, std::vector<std::string_view> secrets)
{
    std::ranges::sort(secrets, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view secret : secrets) {
        if (secret.empty())
            continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "…");
    }
    static const icu::RegexPattern& addresses = pattern(addressCredentials, 0);
    static const icu::RegexPattern& settings = pattern(credentialSetting, UREGEX_CASE_INSENSITIVE);
    // A text with nothing to take out keeps its bytes (ICU would repair
    // what is not UTF-8).
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    const bool addressed = replaceAll(unicode, addresses, u"$1<redacted>@");
    const bool set = replaceAll(unicode, settings, u"$1$2<redacted>");
    if (!addressed && !set)
        return text;
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace cvorn
