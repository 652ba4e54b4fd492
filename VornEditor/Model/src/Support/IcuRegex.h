#pragma once
// ICU regular expressions over QStrings. The framework's patterns are
// written in ICU's syntax (what "." and "\s" match, which characters end a
// line), so they run on ICU rather than on another engine. QString and ICU
// both hold UTF-16, so every position here is a QString position.
//
// A compiled IcuRegex is immutable and may be shared between threads; each
// search makes its own matcher.

#include "VornEditor/TextRange.h"

#include <QString>

#include <unicode/regex.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>


namespace vorn::editor {

class IcuRegex {
public:
    struct Match {
        TextRange range;
        // Capture groups 1…n; none for a group that took no part.
        std::vector<std::optional<TextRange>> groups;

        // The text of group `number` (1-based); empty when it took no part.
        [[nodiscard]] QString group(const QString& text, int number) const;
    };

    // `flags` are ICU's URegexpFlag bits. Throws RegexError when the pattern
    // does not compile.
    explicit IcuRegex(const QString& pattern, uint32_t flags = 0);
    ~IcuRegex();
    IcuRegex(const IcuRegex&) = delete;
    IcuRegex& operator=(const IcuRegex&) = delete;

    // Leftmost, non-overlapping matches over the whole text, in order.
    [[nodiscard]] std::vector<Match> allMatches(const QString& text) const;
    // The matches inside [begin, end) of `text` (the rest of the text unseen,
    // as if the stretch stood alone), in order, with positions in `text`;
    // stops when `visit` returns false.
    template <typename Visit>
    void forEachMatch(const QString& text, qsizetype begin, qsizetype end, Visit visit) const
    {
        forEachMatchImpl(text, begin, end, [&](const Match& match) { return visit(match); });
    }
    // The match when the pattern matches the whole text, none otherwise.
    [[nodiscard]] std::optional<Match> wholeMatch(const QString& text) const;
    // Every match replaced by `replacement` (ICU's "$1" syntax).
    [[nodiscard]] QString replaceAll(const QString& text, const QString& replacement) const;

private:
    void forEachMatchImpl(const QString& text, qsizetype begin, qsizetype end,
        const std::function<bool(const Match&)>& visit) const;
    // A matcher over `input`, ICU's view of `text`; both must outlive it.
    // Null when the text is too long for ICU or no matcher can be made.
    [[nodiscard]] std::unique_ptr<icu::RegexMatcher> matcherFor(const QString& text, const icu::UnicodeString& input) const;

    std::unique_ptr<icu::RegexPattern> m_pattern;
};

} // namespace vorn::editor
