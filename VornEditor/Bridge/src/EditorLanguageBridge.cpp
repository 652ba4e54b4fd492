/*
 * Converts a core language into the editor's by copying its texts into QStrings and walking its
 * four lists in turn, so later changes to the core value do not reach the result. The entry point
 * hands each function to a helper, which builds the parameter list first and then the function
 * around it. Nothing is kept between calls.
 */
#include "VornEditorBridge/EditorLanguageBridge.h"

namespace vorn {

namespace {

// The core's texts are valid UTF-8 (it decodes its catalogue that way).
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

editor::LanguageFunctionType functionType(LanguageFunctionType type)
{
    switch (type) {
    case LanguageFunctionType::aggregate:
        return editor::LanguageFunctionType::aggregate;
    case LanguageFunctionType::expand:
        return editor::LanguageFunctionType::expand;
    case LanguageFunctionType::scalar:
        break;
    }
    // Reached by scalar and by any value without a case above, so a new core type comes out as
    // scalar until it gets its own case.
    return editor::LanguageFunctionType::scalar;
}

editor::LanguageFunction function(const LanguageFunction& core)
{
    std::vector<editor::LanguageFunctionParameter> parameters;
    parameters.reserve(core.parameters.size());
    for (const LanguageFunctionParameter& parameter : core.parameters)
        parameters.push_back({text(parameter.name), text(parameter.type), QString()});
    // The parameters are moved because the local list ends here; core stays untouched.
    return editor::LanguageFunction(text(core.name), std::move(parameters), text(core.returnType),
        text(core.description), QString(), functionType(core.type));
}

} // namespace

editor::VornEditorLanguage asEditorLanguage(const VornEditorLanguage& core)
{
    editor::VornEditorLanguage language;
    language.id = text(core.id);
    // Every core type other than VornSQL becomes VornExpressions, so a third language type needs a
    // branch here.
    language.type = core.type == LanguageType::VornSQL ? editor::LanguageType::VornSQL
                                                       : editor::LanguageType::VornExpressions;
    language.keywords.reserve(core.keywords.size());
    for (const std::string& keyword : core.keywords)
        language.keywords.emplace_back(text(keyword));
    language.functions.reserve(core.functions.size());
    for (const LanguageFunction& coreFunction : core.functions)
        language.functions.push_back(function(coreFunction));
    language.variables.reserve(core.variables.size());
    for (const LanguageBuiltIn& variable : core.variables)
        language.variables.emplace_back(text(variable.name), text(variable.description));
    language.dataTypes.reserve(core.dataTypes.size());
    for (const LanguageDataType& dataType : core.dataTypes)
        language.dataTypes.emplace_back(text(dataType.name), text(dataType.description), QString());
    return language;
}

} // namespace vorn
