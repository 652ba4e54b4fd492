#pragma once
// An interpreted date offered while a date, timestamp or time value is typed
// inside a quoted literal: the date input parser's reading of the typed text
// as a completion entry. It is found under what the user typed (its search
// text), shows and inserts the canonical value in quotes, and writes the bare
// canonical value into a literal the user has opened.

#include "VornEditor/Completion/CompletionItemEntity.h"
#include "VornEditor/Dates/DateInputParser.h"

#include <utility>

namespace vorn::editor {

struct DateSuggestionEntity final : CompletionItemEntity, StringLiteralValueProviding {
    DateInputSuggestion suggestion;
    QString sourceText; // the text typed when the suggestion was made

    DateSuggestionEntity(DateInputSuggestion dateSuggestion, QString typedText)
        : suggestion(std::move(dateSuggestion))
        , sourceText(std::move(typedText))
    {
    }

    // «'2025-03-04'» in the string style, then « Date» in the data-type style.
    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    // «Interpreted as » and the display text.
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override { return sourceText; }
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
    [[nodiscard]] QString stringLiteralValue() const override { return suggestion.canonicalValue; }
};

} // namespace vorn::editor
