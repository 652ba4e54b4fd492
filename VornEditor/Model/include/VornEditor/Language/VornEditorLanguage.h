#pragma once
// The editor's view of a language: its identifier and kind, and the names it
// knows — keywords, functions, built-in variables and data types. The
// tokenizer colours text by these names, completion offers them, dot-chain
// detection filters the functions. The editor never changes a language it
// was given.
//
// Plain values: copies are independent. Lists keep the order they were given
// in and may hold repeated names; nothing here trims, sorts or de-duplicates.
// The four name types are also completion entities (CompletionEntities.cpp).

#include "VornEditor/Completion/CompletionItem.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vorn::editor {

enum class LanguageType {
    VornSQL,         // SQL query editors
    VornExpressions, // column-expression editors
};

// "VornSQL" or "VornExpressions".
[[nodiscard]] QString rawValue(LanguageType type);
// The case whose raw value is exactly `raw` (letter case counts); none otherwise.
[[nodiscard]] std::optional<LanguageType> languageType(const QString& raw);

enum class LanguageFunctionType {
    scalar,    // one result per row
    aggregate, // folds many rows into one value
    expand,    // produces rows
};

struct LanguageKeyword final : CompletionItemEntity {
    QString name;

    LanguageKeyword(QString keywordName) // NOLINT(google-explicit-constructor): a keyword may be written as its text
        : name(std::move(keywordName))
    {
    }
    LanguageKeyword(const char* keywordName) // NOLINT(google-explicit-constructor)
        : name(QString::fromUtf8(keywordName))
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

// A name usable without arguments, such as "CURRENT_DATE".
struct LanguageBuiltIn final : CompletionItemEntity {
    QString name;
    QString description; // one sentence shown in completion

    LanguageBuiltIn(QString builtInName, QString builtInDescription)
        : name(std::move(builtInName))
        , description(std::move(builtInDescription))
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

struct LanguageDataType final : CompletionItemEntity {
    QString name;
    QString description;
    QString documentation; // longer help

    LanguageDataType(QString typeName, QString typeDescription, QString typeDocumentation)
        : name(std::move(typeName))
        , description(std::move(typeDescription))
        , documentation(std::move(typeDocumentation))
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

struct LanguageFunctionParameter {
    QString name;
    // The type as shown to the user ("STRING", "ANY[]"); it need not name an
    // entry of the language's data types.
    QString dataType;
    QString description;

    friend bool operator==(const LanguageFunctionParameter&, const LanguageFunctionParameter&) = default;
};

struct LanguageFunction final : CompletionItemEntity {
    QString name;
    std::vector<LanguageFunctionParameter> parameters; // in call order
    std::optional<QString> returnType;                 // absent: the signature shows no result
    QString description;                               // one sentence shown in completion
    QString documentation;
    LanguageFunctionType type = LanguageFunctionType::scalar;

    LanguageFunction(QString functionName, std::vector<LanguageFunctionParameter> functionParameters,
        std::optional<QString> functionReturnType, QString functionDescription, QString functionDocumentation,
        LanguageFunctionType functionType)
        : name(std::move(functionName))
        , parameters(std::move(functionParameters))
        , returnType(std::move(functionReturnType))
        , description(std::move(functionDescription))
        , documentation(std::move(functionDocumentation))
        , type(functionType)
    {
    }

    // «split(string: STRING, separator: STRING) -> STRING[]», styled. In
    // dot-chain form the first parameter is the value before the point and
    // is shown dimmed. Also used by quick help.
    [[nodiscard]] StyledText attributedSignature(const VornEditorTheme& theme, bool isDotChain) const;
    // «split(<P#string#>, <P#separator#>)»: one placeholder pill per
    // parameter; in dot-chain form the first parameter is left out.
    [[nodiscard]] QString insertionText(bool isDotChain) const;

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    // «split(string:separator)».
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

// Not comparable: two languages are compared through their JSON form.
struct VornEditorLanguage {
    QString id; // the application uses "vorn-sql" and "vorn-expressions"
    LanguageType type = LanguageType::VornSQL;
    std::vector<LanguageKeyword> keywords;
    std::vector<LanguageFunction> functions;
    std::vector<LanguageBuiltIn> variables;
    std::vector<LanguageDataType> dataTypes;

    // A small ready-made SQL language, new on every call.
    [[nodiscard]] static VornEditorLanguage exampleVornSQL();

    // One entry per keyword, then per function, built-in variable and data
    // type, each group in the language's order. Built anew on every call.
    [[nodiscard]] std::vector<CompletionItem> completionItems() const;
};

// JSON form: objects with their keys in declaration order; a function's
// "returnType" is left out when absent; a LanguageType is its raw value; a
// LanguageFunctionType is {"caseName":{}}.
[[nodiscard]] Json toJson(const VornEditorLanguage& language);
[[nodiscard]] Json toJson(const LanguageKeyword& keyword);
[[nodiscard]] Json toJson(const LanguageBuiltIn& builtIn);
[[nodiscard]] Json toJson(const LanguageDataType& dataType);
[[nodiscard]] Json toJson(const LanguageFunctionParameter& parameter);
[[nodiscard]] Json toJson(const LanguageFunction& function);
[[nodiscard]] Json toJson(LanguageFunctionType type);

// Reading: every key is required except "returnType" (missing or null gives
// an absent return type); unknown keys are ignored. A bad value throws
// DecodingError and nothing is defaulted.
[[nodiscard]] VornEditorLanguage languageFromJson(const Json& json);
[[nodiscard]] LanguageKeyword keywordFromJson(const Json& json);
[[nodiscard]] LanguageBuiltIn builtInFromJson(const Json& json);
[[nodiscard]] LanguageDataType dataTypeFromJson(const Json& json);
[[nodiscard]] LanguageFunctionParameter parameterFromJson(const Json& json);
[[nodiscard]] LanguageFunction functionFromJson(const Json& json);
[[nodiscard]] LanguageFunctionType functionTypeFromJson(const Json& json);

} // namespace vorn::editor
