/*
 * Checks asEditorLanguage(), which turns a core language into the editor's own type of the same
 * name. In this namespace the unqualified names are the core's and those with editor:: are the
 * converted ones. Core text is std::string and the editor's is QString, so most comparisons go
 * back through toStdString(). The built-in languages are compared entry by entry, a small
 * hand-made one shows what is dropped or kept empty, and the last test feeds the converted SQL to
 * the tokenizer and to completion.
 */
#include "VornEditorBridge/EditorLanguageBridge.h"

#include "VornEditor/Tokenizer/LanguageTokenizer.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Works for any two lists whose entries have a name, and compares by index, so a changed order
// fails as well as a changed name. The sizes are asserted first because the loop indexes the
// converted list by the core's count.
template <typename Core, typename Editor>
void expectSameNames(const std::vector<Core>& core, const std::vector<Editor>& converted)
{
    ASSERT_EQ(core.size(), converted.size());
    for (size_t i = 0; i < core.size(); ++i)
        EXPECT_EQ(converted[i].name.toStdString(), core[i].name) << "entry " << i;
}

class ConvertingACoreLanguage : public testing::TestWithParam<LanguageType> { };

// Runs once for each language type, with the expectations taken from the core value itself, so
// adding a function or keyword to the core needs no change here.
TEST_P(ConvertingACoreLanguage, KeepsEveryListInItsOrderAndCount)
{
    const VornEditorLanguage core(GetParam());
    const editor::VornEditorLanguage converted = asEditorLanguage(core);
    EXPECT_EQ(converted.id.toStdString(), core.id);
    EXPECT_EQ(converted.type,
        GetParam() == LanguageType::VornSQL ? editor::LanguageType::VornSQL : editor::LanguageType::VornExpressions);
    // Core keywords are plain strings without a name field, so they cannot go through
    // expectSameNames().
    ASSERT_EQ(converted.keywords.size(), core.keywords.size());
    for (size_t i = 0; i < core.keywords.size(); ++i)
        EXPECT_EQ(converted.keywords[i].name.toStdString(), core.keywords[i]);
    expectSameNames(core.functions, converted.functions);
    expectSameNames(core.variables, converted.variables);
    expectSameNames(core.dataTypes, converted.dataTypes);
    for (size_t i = 0; i < core.variables.size(); ++i)
        EXPECT_EQ(converted.variables[i].description.toStdString(), core.variables[i].description);
    for (size_t i = 0; i < core.dataTypes.size(); ++i) {
        EXPECT_EQ(converted.dataTypes[i].description.toStdString(), core.dataTypes[i].description);
        // Documentation is not carried over, whatever the core entry holds.
        EXPECT_TRUE(converted.dataTypes[i].documentation.isEmpty());
    }
    for (size_t i = 0; i < core.functions.size(); ++i) {
        const editor::LanguageFunction& function = converted.functions[i];
        EXPECT_EQ(function.description.toStdString(), core.functions[i].description);
        // The return type can be absent in the editor's function, so its presence is asserted
        // before it is dereferenced.
        ASSERT_TRUE(function.returnType);
        EXPECT_EQ(function.returnType->toStdString(), core.functions[i].returnType);
        ASSERT_EQ(function.parameters.size(), core.functions[i].parameters.size());
        for (size_t p = 0; p < function.parameters.size(); ++p) {
            EXPECT_EQ(function.parameters[p].name.toStdString(), core.functions[i].parameters[p].name);
            EXPECT_EQ(function.parameters[p].dataType.toStdString(), core.functions[i].parameters[p].type);
            // The converted parameter has a description that the conversion leaves empty, filling
            // only the name and the type.
            EXPECT_TRUE(function.parameters[p].description.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ConvertingACoreLanguage,
    testing::Values(LanguageType::VornSQL, LanguageType::VornExpressions),
    [](const testing::TestParamInfo<LanguageType>& row) { return std::string(rawValue(row.param)); });

TEST(EditorLanguageBridge, FunctionKindsCarryOverAndDocumentationStaysBehind)
{
    // Holds one function of each kind. The long text on unnest and on DATE is there to be dropped,
    // and the empty return type of sum is there to be kept.
    VornEditorLanguage core("custom", LanguageType::VornExpressions, {"AND"},
        {
            {"unnest", {{"list", "ANY[]"}}, "ROWS", "Unnests", "Long text", LanguageFunctionType::expand},
            {"sum", {{"arg", "DOUBLE"}}, "", "Adds", "", LanguageFunctionType::aggregate},
            {"pi", {}, "DOUBLE", "Pi", "", LanguageFunctionType::scalar},
        },
        {}, {{"DATE", "A day", "Dates and more", "2024-01-01"}});
    const editor::VornEditorLanguage converted = asEditorLanguage(core);
    EXPECT_EQ(converted.id, u"custom");
    EXPECT_EQ(converted.functions[0].type, editor::LanguageFunctionType::expand);
    EXPECT_TRUE(converted.functions[0].documentation.isEmpty());
    EXPECT_EQ(converted.functions[1].type, editor::LanguageFunctionType::aggregate);
    // An empty return type is present and empty, never absent.
    ASSERT_TRUE(converted.functions[1].returnType);
    // An empty return type has to stay distinct from a missing one, as code reading it may rely on
    // the value being there.
    EXPECT_TRUE(converted.functions[1].returnType->isEmpty());
    EXPECT_EQ(converted.functions[2].type, editor::LanguageFunctionType::scalar);
    EXPECT_TRUE(converted.dataTypes[0].documentation.isEmpty());
    // The core value is left as it was.
    EXPECT_EQ(core.functions[0].documentation, "Long text");
}

TEST(EditorLanguageBridge, TheConvertedLanguageDrivesTheTokenizerAndCompletion)
{
    const editor::VornEditorLanguage sql = asEditorLanguage(VornEditorLanguage(LanguageType::VornSQL));
    const editor::LanguageTokenizer tokenizer(sql);
    // The four tokens are SELECT, unnest, one in between that is counted but not checked by type,
    // and CURRENT_DATE. The function and the variable are recognised only if their converted names
    // reached the tokenizer with the right kind.
    const std::vector<editor::Token> tokens = tokenizer.tokenize(QStringLiteral("SELECT unnest(l), CURRENT_DATE"));
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].type, editor::TokenType::keyword);
    EXPECT_EQ(tokens[1].type, editor::TokenType::expandFunction);
    EXPECT_EQ(tokens[3].type, editor::TokenType::variable);
    // Every entry of the four lists gives exactly one completion item, so none is merged or left
    // out.
    EXPECT_EQ(sql.completionItems().size(), sql.keywords.size() + sql.functions.size() + sql.variables.size() + sql.dataTypes.size());
}

} // namespace
} // namespace vorn
