// How the language's names describe themselves in completion: titles,
// descriptions, icon colours, and a function's signature and insertion text.

#include "VornEditor/Completion/CompletionItem.h"
#include "VornEditor/Language/VornEditorLanguage.h"
#include "VornEditor/Pills/Pill.h"

#include "Completion/EntityText.h"

#include <QStringList>

namespace vorn::editor {

namespace {

// Returns a reference into the theme, so the result must not be kept longer than the theme passed
// in. A scalar function leaves the switch and takes the general function style.
const EntityStyle& functionStyle(LanguageFunctionType type, const VornEditorTheme& theme)
{
    switch (type) {
    case LanguageFunctionType::aggregate:
        return theme.aggregateFunctionNameStyle;
    case LanguageFunctionType::expand:
        return theme.expandFunctionNameStyle;
    case LanguageFunctionType::scalar:
        break;
    }
    return theme.functionNameStyle;
}

// The receiver of a dot-chain call is written before the point, so its
// parameter is shown but faded.
constexpr double kReceiverAlpha = 0.35;

} // namespace

// Keywords

StyledText LanguageKeyword::attributedTitle(const VornEditorTheme& theme) const
{
    return StyledText().append(name, theme.keywordStyle);
}

std::optional<StyledText> LanguageKeyword::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> LanguageKeyword::attributedDescription(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<QString> LanguageKeyword::insertionText() const
{
    return name;
}

QString LanguageKeyword::searchText() const
{
    return name;
}

// The theme pointer is not read here, so null is fine. The same holds for built-in variables and
// data types; only a function's icon can take its colour from the theme.
EditorColor LanguageKeyword::iconColor(const VornEditorTheme*) const
{
    return EditorColor::named(EditorColor::System::gray);
}

// Built-in variables

StyledText LanguageBuiltIn::attributedTitle(const VornEditorTheme& theme) const
{
    return StyledText().append(name, theme.builtinStyle);
}

std::optional<StyledText> LanguageBuiltIn::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> LanguageBuiltIn::attributedDescription(const VornEditorTheme& theme) const
{
    return descriptionText(description, theme);
}

std::optional<QString> LanguageBuiltIn::insertionText() const
{
    return name;
}

QString LanguageBuiltIn::searchText() const
{
    return name;
}

EditorColor LanguageBuiltIn::iconColor(const VornEditorTheme*) const
{
    return EditorColor::named(EditorColor::System::orange);
}

// Data types

StyledText LanguageDataType::attributedTitle(const VornEditorTheme& theme) const
{
    return StyledText().append(name, theme.dataTypeStyle);
}

std::optional<StyledText> LanguageDataType::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> LanguageDataType::attributedDescription(const VornEditorTheme& theme) const
{
    return descriptionText(description, theme);
}

std::optional<QString> LanguageDataType::insertionText() const
{
    return name;
}

QString LanguageDataType::searchText() const
{
    return name;
}

EditorColor LanguageDataType::iconColor(const VornEditorTheme*) const
{
    return EditorColor::named(EditorColor::System::teal);
}

// Functions

StyledText LanguageFunction::attributedSignature(const VornEditorTheme& theme, bool isDotChain) const
{
    // The pieces are appended in reading order. A function round with the parameters value of type
    // DOUBLE and digits of type INTEGER, returning DOUBLE, reads "round(value: DOUBLE, digits:
    // INTEGER) -> DOUBLE".
    const EntityStyle& plain = theme.plainTextStyle;
    const EntityStyle& dataType = theme.dataTypeStyle;
    const EditorFont punctuation = EditorFont::monospaced(12);

    StyledText signature;
    signature.append(name, functionStyle(type, theme));
    signature.append(QStringLiteral("("), punctuation, plain.color);
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Only the first parameter can be the receiver. It stays visible here but is left out by
        // insertionText(true), so both methods must agree that the receiver is at index 0.
        const bool faded = isDotChain && i == 0;
        if (i > 0)
            signature.append(QStringLiteral(", "), punctuation, plain.color);
        signature.append(parameters[i].name + QStringLiteral(": "), plain.font,
            faded ? plain.color.withAlpha(kReceiverAlpha) : plain.color);
        signature.append(parameters[i].dataType, dataType.font,
            faded ? dataType.color.withAlpha(kReceiverAlpha) : dataType.color);
    }
    signature.append(QStringLiteral(")"), plain);
    // Without a return type the signature ends at the closing bracket, with no arrow.
    if (returnType) {
        signature.append(QStringLiteral(" -> "), plain);
        signature.append(*returnType, dataType);
    }
    return signature;
}

// Each parameter becomes a pill made from its name. For parameters a and b, false gives both
// pills, while true gives only the one for b, since a already stands before the point. With no
// parameters both forms give the name and "()", because a start index of 1 is already past the end
// and the loop never runs.
QString LanguageFunction::insertionText(bool isDotChain) const
{
    QStringList placeholders;
    for (size_t i = isDotChain ? 1 : 0; i < parameters.size(); ++i)
        placeholders.append(Pill::markup(parameters[i].name));
    return name + u'(' + placeholders.join(QStringLiteral(", ")) + u')';
}

StyledText LanguageFunction::attributedTitle(const VornEditorTheme& theme) const
{
    // A title has no knowledge of where the function will be inserted, so no parameter is faded
    // here. The dot-chain form has to be asked for through attributedSignature.
    return attributedSignature(theme, false);
}

std::optional<StyledText> LanguageFunction::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> LanguageFunction::attributedDescription(const VornEditorTheme& theme) const
{
    return descriptionText(description, theme);
}

std::optional<QString> LanguageFunction::insertionText() const
{
    // Writes out every parameter, the first included. A caller that completes after a point needs
    // the overload that takes the flag.
    return insertionText(false);
}

// Adds the parameter names to the searched text, but not their types: substring with text and
// start gives "substring(text:start)", and a function without parameters gives its name and "()".
QString LanguageFunction::searchText() const
{
    QStringList names;
    for (const LanguageFunctionParameter& parameter : parameters)
        names.append(parameter.name);
    return name + u'(' + names.join(u':') + u')';
}

EditorColor LanguageFunction::iconColor(const VornEditorTheme* theme) const
{
    // The null test has to come first, because functionStyle needs a real theme. Scalar functions
    // stay blue even when a theme is given, so the theme colours only aggregate and expand
    // functions here.
    if (!theme || type == LanguageFunctionType::scalar)
        return EditorColor::named(EditorColor::System::blue);
    return functionStyle(type, *theme).color;
}

// The language's entries

std::vector<CompletionItem> VornEditorLanguage::completionItems() const
{
    // The order is fixed: keywords, functions, variables, then data types, each in the order of
    // its own list. Nothing is merged, so a name found in two lists gives two items. Every item
    // holds its own shared copy of the entry and does not point back into this language object.
    std::vector<CompletionItem> items;
    // One entry makes exactly one item, so this sum is the final size and the vector does not grow
    // while it is filled.
    items.reserve(keywords.size() + functions.size() + variables.size() + dataTypes.size());
    // Keywords have no description to pass on, hence the empty string, in line with
    // attributedDescription returning nothing for them.
    for (const LanguageKeyword& keyword : keywords)
        items.push_back({keyword.name, QString(), CompletionType::keyword, std::make_shared<LanguageKeyword>(keyword)});
    for (const LanguageFunction& function : functions)
        items.push_back({function.name, function.description, CompletionType::function,
            std::make_shared<LanguageFunction>(function)});
    for (const LanguageBuiltIn& variable : variables)
        items.push_back({variable.name, variable.description, CompletionType::variable,
            std::make_shared<LanguageBuiltIn>(variable)});
    for (const LanguageDataType& dataType : dataTypes)
        items.push_back({dataType.name, dataType.description, CompletionType::dataType,
            std::make_shared<LanguageDataType>(dataType)});
    return items;
}

} // namespace vorn::editor
