#pragma once
// One completion candidate and the three values derived from it: its styled
// title, its icon (a symbol name and a kind label; the widgets load the
// image) and the text that choosing it inserts.

#include "VornEditor/Completion/CompletionItemEntity.h"

#include <QString>

#include <memory>

namespace vorn::editor {

enum class CompletionType {
    keyword,
    function,
    variable,
    dataType,
    columnName,
    tableName,
    columnValue,
    dateSuggestion,
};

// The icon of a candidate's kind: the name of a symbol image shipped with
// the application, and the label that describes it to accessibility tools.
struct CompletionSymbol {
    QString symbolName;
    QString label;

    friend bool operator==(const CompletionSymbol&, const CompletionSymbol&) = default;
};

struct CompletionItem {
    QString title;    // shown, matched and inserted when there is no entity
    QString subtitle; // a description or a value's column; not shown by the list
    CompletionType type = CompletionType::keyword;
    // The object the candidate stands for; shared read-only between copies.
    std::shared_ptr<const CompletionItemEntity> entity;
    // A language function offered after a point, written in method-call form.
    bool isDotChainMethod = false;

    // The entity's title, or a function's dot-chain signature; empty without
    // an entity.
    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const;
    [[nodiscard]] CompletionSymbol symbolAndKindName() const;
    // A column's title as a quoted identifier (in double quotation marks,
    // each one inside doubled, so «say "hi"» reads back as that name); a
    // dot-chain function's call without its receiver; else the entity's
    // insertion text, else the title.
    [[nodiscard]] QString insertionText() const;
    // The text matched against what the user typed: the entity's search
    // text, else the title.
    [[nodiscard]] QString searchText() const;
};

} // namespace vorn::editor
