/*
 * Decides what a completion item shows, inserts and is searched by. The entity answers where there
 * is one, with two exceptions: dot-chain methods call their LanguageFunction with a flag, and
 * columns are inserted as quoted identifiers built from the title. For the inserted and the search
 * text, the title is the fallback.
 */
#include "VornEditor/Completion/CompletionItem.h"

#include "VornEditor/Language/VornEditorLanguage.h"

#include <QCoreApplication>

namespace vorn::editor {

namespace {

// Null unless the item is flagged as a dot-chain method and its entity is a LanguageFunction;
// casting a null entity also gives null. The pointer is borrowed from the item and must not
// outlive its entity.
const LanguageFunction* dotChainFunction(const CompletionItem& item)
{
    if (!item.isDotChainMethod)
        return nullptr;
    return dynamic_cast<const LanguageFunction*>(item.entity.get());
}

} // namespace

StyledText CompletionItem::attributedTitle(const VornEditorTheme& theme) const
{
    if (const LanguageFunction* function = dotChainFunction(*this))
        return function->attributedSignature(theme, true);
    if (entity)
        return entity->attributedTitle(theme);
    // Without an entity the styled title is empty; the plain title is not used here.
    return {};
}

CompletionSymbol CompletionItem::symbolAndKindName() const
{
    // There is no default case, so compilers can warn when a new type is not handled; the empty
    // return below covers values outside the enumeration.
    switch (type) {
    case CompletionType::keyword:
        return {QStringLiteral("dot.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Keyword")};
    case CompletionType::function:
        return {QStringLiteral("f.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Function")};
    case CompletionType::variable:
        return {QStringLiteral("b.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Built-in Variable")};
    case CompletionType::dataType:
        return {QStringLiteral("t.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Data type")};
    case CompletionType::columnName:
        return {QStringLiteral("c.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Column")};
    case CompletionType::tableName:
        return {QStringLiteral("d.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Table")};
    case CompletionType::columnValue:
        return {QStringLiteral("a.square.fill"), QCoreApplication::translate("vorn::editor::CompletionItem", "Value")};
    case CompletionType::dateSuggestion:
        return {QStringLiteral("calendar"), QCoreApplication::translate("vorn::editor::CompletionItem", "Interpreted date")};
    }
    return {};
}

QString CompletionItem::insertionText() const
{
    // Comes before the entity is asked, since a column entity would give its name unquoted. Inner
    // quotes are doubled: «a"b» becomes «"a""b"».
    if (type == CompletionType::columnName) {
        QString escaped = title;
        escaped.replace(u'"', QStringLiteral("\"\""));
        return u'"' + escaped + u'"';
    }
    if (const LanguageFunction* function = dotChainFunction(*this))
        return function->insertionText(true);
    // An entity may decline by returning no text, and the title is then inserted.
    if (entity) {
        if (auto text = entity->insertionText())
            return *text;
    }
    return title;
}

QString CompletionItem::searchText() const
{
    return entity ? entity->searchText() : title;
}

} // namespace vorn::editor
