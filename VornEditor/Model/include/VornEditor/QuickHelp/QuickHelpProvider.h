#pragma once
// Looks up the words of an editor text in its language: the function,
// built-in variable or data type a word names (letter case ignored), as a
// QuickHelpInfo. Keywords have no quick help. One per editor; the editor
// gives it each new theme, which colours the signatures it builds.
//
// Lookups scan the language's lists on each call (once per pointer move with
// Alt held). Main thread, like its editor.

#include "VornEditor/Language/VornEditorLanguage.h"
#include "VornEditor/QuickHelp/QuickHelpInfo.h"
#include "VornEditor/TextRange.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <optional>

namespace vorn::editor {

class QuickHelpProvider {
public:
    QuickHelpProvider(VornEditorLanguage language, VornEditorTheme theme);

    VornEditorLanguage language;
    VornEditorTheme theme;

    // Functions first, then built-in variables, then data types; none for an
    // empty word, a keyword or an unknown name.
    [[nodiscard]] std::optional<QuickHelpInfo> info(const QString& word) const;
    // The info of the word at `position` of `text`.
    [[nodiscard]] std::optional<QuickHelpInfo> info(qsizetype position, const QString& text) const;

    // The word (letters and numbers of any script, "_"; a surrogate ends it)
    // that holds the character at `position` or ends just before it.
    [[nodiscard]] static std::optional<TextRange> wordRange(qsizetype position, const QString& text);
};

// Where a call's parts lie, for the Alt highlight: scanned in UTF-16 units;
// quotes are " and ', inside which a backslash skips the next unit and
// parentheses and commas do not count.
class CallRanges {
public:
    CallRanges() = delete;

    // From the range's start through the first "(" inside it, or the whole range.
    [[nodiscard]] static TextRange throughOpeningParenthesis(TextRange range, const QString& text);
    // From the word's start through the ")" that closes the argument list
    // following it after blanks (not a line break); none without one.
    [[nodiscard]] static std::optional<TextRange> includingCallArguments(TextRange word, const QString& text);
    // The top-level arguments of `call` from `start` (just after its "("); the
    // last one runs through the closing parenthesis; empty ones are left out.
    [[nodiscard]] static std::vector<TextRange> argumentRanges(TextRange call, qsizetype start, const QString& text);
};

} // namespace vorn::editor
