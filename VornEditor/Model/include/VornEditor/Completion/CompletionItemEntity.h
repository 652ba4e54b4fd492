#pragma once
// What a completion candidate stands for — a keyword, function, built-in
// variable, data type, column, frame or value — and how it describes itself
// to the completion panel. Implementations are plain values; the panel holds
// them through CompletionItem and never changes them.

#include "VornEditor/Theme/VornEditorTheme.h"

#include <QString>

#include <optional>

namespace vorn::editor {

class CompletionItemEntity {
public:
    virtual ~CompletionItemEntity() = default;

    // The styled title shown in the detail view of the selected entry.
    [[nodiscard]] virtual StyledText attributedTitle(const VornEditorTheme& theme) const = 0;
    // A short trailing detail beside the title.
    [[nodiscard]] virtual std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const = 0;
    [[nodiscard]] virtual std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const = 0;
    // What choosing the entry inserts; none means the item's title.
    [[nodiscard]] virtual std::optional<QString> insertionText() const = 0;
    // Matched against what the user typed, and shown in a completion row.
    [[nodiscard]] virtual QString searchText() const = 0;
    // `theme` may be absent (nullptr).
    [[nodiscard]] virtual EditorColor iconColor(const VornEditorTheme* theme) const = 0;

protected:
    CompletionItemEntity() = default;
    CompletionItemEntity(const CompletionItemEntity&) = default;
    CompletionItemEntity(CompletionItemEntity&&) = default;
    CompletionItemEntity& operator=(const CompletionItemEntity&) = default;
    CompletionItemEntity& operator=(CompletionItemEntity&&) = default;
};

// An entity whose accepted value is written into a quoted literal: the
// editor puts its value (quotes doubled) between the literal's quotes
// instead of its insertion text. Column values and interpreted dates.
class StringLiteralValueProviding {
public:
    virtual ~StringLiteralValueProviding() = default;
    [[nodiscard]] virtual QString stringLiteralValue() const = 0;

protected:
    StringLiteralValueProviding() = default;
    StringLiteralValueProviding(const StringLiteralValueProviding&) = default;
    StringLiteralValueProviding& operator=(const StringLiteralValueProviding&) = default;
};

} // namespace vorn::editor
