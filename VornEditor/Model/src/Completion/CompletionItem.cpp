#include "VornEditor/Completion/CompletionItem.h"

#include "VornEditor/Language/VornEditorLanguage.h"

namespace vorn::editor {

namespace {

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
    return {};
}

CompletionSymbol CompletionItem::symbolAndKindName() const
{
    switch (type) {
    case CompletionType::keyword:
        return {QStringLiteral("dot.square.fill"), QStringLiteral("Keyword")};
    case CompletionType::function:
        return {QStringLiteral("f.square.fill"), QStringLiteral("Function")};
    case CompletionType::variable:
        return {QStringLiteral("b.square.fill"), QStringLiteral("Built-in Variable")};
    case CompletionType::dataType:
        return {QStringLiteral("t.square.fill"), QStringLiteral("Data type")};
    case CompletionType::columnName:
        return {QStringLiteral("c.square.fill"), QStringLiteral("Column")};
    case CompletionType::tableName:
        return {QStringLiteral("d.square.fill"), QStringLiteral("Table")};
    case CompletionType::columnValue:
        return {QStringLiteral("a.square.fill"), QStringLiteral("Value")};
    case CompletionType::dateSuggestion:
        return {QStringLiteral("calendar"), QStringLiteral("Interpreted date")};
    }
    return {};
}

QString CompletionItem::insertionText() const
{
    if (type == CompletionType::columnName) {
        QString escaped = title;
        escaped.replace(u'"', QStringLiteral("\"\""));
        return u'"' + escaped + u'"';
    }
    if (const LanguageFunction* function = dotChainFunction(*this))
        return function->insertionText(true);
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
