/*
 * Runs ICU regular expressions on QStrings without copying the searched text. The constructor
 * compiles the pattern once; each search then makes a view of the text, gets a matcher over it
 * from matcherFor and turns hits into Match values through currentMatch. A pattern that does not
 * compile throws, while a failing search yields no further matches, or the unchanged text from
 * replaceAll.
 */
#include "Support/IcuRegex.h"

#include "VornEditor/RegexError.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <limits>
#include <string>

namespace vorn::editor {

namespace {

// A read-only ICU view of the QString's UTF-16 buffer; valid while the
// QString lives and is not changed.
icu::UnicodeString view(const QString& text)
{
    // A text too long for ICU is viewed empty and never searched (searchable()).
    const int32_t length = text.size() <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(text.size()) : 0;
    // The false promises no terminator at `length`, which matters for a too long text, where 0 is
    // not its end.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), length);
}

QString fromIcu(const icu::UnicodeString& text)
{
    // Copies the characters, so the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU counts in 32 bits; longer texts are not searched.
bool searchable(const QString& text)
{
    return text.size() <= std::numeric_limits<int32_t>::max();
}

IcuRegex::Match currentMatch(const icu::RegexMatcher& matcher)
{
    UErrorCode status = U_ZERO_ERROR;
    IcuRegex::Match match;
    const int32_t start = matcher.start(status);
    match.range = {start, matcher.end(status) - start};
    const int32_t groups = matcher.groupCount();
    // Group 0 is the whole match, already in `range`, so group n is stored at index n - 1.
    for (int32_t group = 1; group <= groups; ++group) {
        const int32_t groupStart = matcher.start(group, status);
        // ICU gives -1 for a group that took no part, which keeps it apart from an empty capture:
        // (a)|(b) on "b" gives none and {0, 1}.
        if (groupStart < 0)
            match.groups.emplace_back(std::nullopt);
        else
            match.groups.emplace_back(TextRange {groupStart, matcher.end(group, status) - groupStart});
    }
    return match;
}

} // namespace

QString IcuRegex::Match::group(const QString& text, int number) const
{
    // Group 0 and numbers past the last group also give an empty string.
    if (number < 1 || size_t(number) > groups.size() || !groups[size_t(number) - 1])
        return {};
    const TextRange& range = *groups[size_t(number) - 1];
    return text.mid(range.location, range.length);
}

IcuRegex::IcuRegex(const QString& pattern, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError {};
    m_pattern.reset(icu::RegexPattern::compile(view(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !m_pattern)
        throw RegexError("The pattern \"" + pattern.toStdString() + "\" is not a valid regular expression ("
            + u_errorName(status) + " at offset " + std::to_string(parseError.offset) + ").");
}

IcuRegex::~IcuRegex() = default;

std::unique_ptr<icu::RegexMatcher> IcuRegex::matcherFor(const QString& text, const icu::UnicodeString& input) const
{
    // The view of a too long text is empty, and a pattern such as a* would match it, so no matcher
    // may be made.
    if (!searchable(text))
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    return U_FAILURE(status) ? nullptr : std::move(matcher);
}

std::vector<IcuRegex::Match> IcuRegex::allMatches(const QString& text) const
{
    std::vector<Match> matches;
    const icu::UnicodeString input = view(text);
    const auto matcher = matcherFor(text, input);
    if (!matcher)
        return matches;
    UErrorCode status = U_ZERO_ERROR;
    // An error during the search ends the loop and keeps the matches found so far.
    while (matcher->find(status) && U_SUCCESS(status))
        matches.push_back(currentMatch(*matcher));
    return matches;
}

void IcuRegex::forEachMatchImpl(const QString& text, qsizetype begin, qsizetype end,
    const std::function<bool(const Match&)>& visit) const
{
    // An empty or out-of-bounds stretch visits nothing, even if the pattern can match the empty
    // string.
    if (begin < 0 || end > text.size() || begin >= end)
        return;
    const icu::UnicodeString input = view(text);
    const auto matcher = matcherFor(text, input);
    if (!matcher)
        return;
    UErrorCode status = U_ZERO_ERROR;
    // The casts cannot overflow, as matcherFor has refused longer texts. With ICU's default
    // bounds, ^ and $ match at the region's edges and lookaround does not see past them.
    matcher->region(int32_t(begin), int32_t(end), status);
    if (U_FAILURE(status))
        return;
    while (matcher->find(status) && U_SUCCESS(status)) {
        if (!visit(currentMatch(*matcher)))
            return;
    }
}

std::optional<IcuRegex::Match> IcuRegex::wholeMatch(const QString& text) const
{
    const icu::UnicodeString input = view(text);
    const auto matcher = matcherFor(text, input);
    UErrorCode status = U_ZERO_ERROR;
    // The null test must come first, before the matcher is used.
    if (!matcher || !matcher->matches(status) || U_FAILURE(status))
        return std::nullopt;
    return currentMatch(*matcher);
}

QString IcuRegex::replaceAll(const QString& text, const QString& replacement) const
{
    const icu::UnicodeString input = view(text);
    const auto matcher = matcherFor(text, input);
    if (!matcher)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = matcher->replaceAll(view(replacement), status);
    // A replacement that names a group the pattern lacks makes ICU report an error, and the text
    // comes back unchanged.
    return U_FAILURE(status) ? text : fromIcu(result);
}

} // namespace vorn::editor
