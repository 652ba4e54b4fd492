/*
 * Checks what the completion entries show, insert and search by, using plain values and the
 * example SQL language as input. An entity holds one suggestion's content and turns it into styled
 * text, an icon colour, insertion text and search text. A CompletionItem wraps a shared entity and
 * passes requests on to it, falling back to its own title when it has none. Expected colours and
 * fonts are mostly read from the same theme that was passed in, so recolouring a theme leaves
 * those checks valid. The language is built once and shared by the tests as constant data.
 */
#include "VornEditor/Completion/CompletionEntities.h"
#include "VornEditor/Language/VornEditorLanguage.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// The function-local static is built on first use and lives until the program ends, so references
// into it, such as those from exampleFunction, stay valid across tests. Returning a copy here
// would leave those references dangling.
const VornEditorLanguage& example()
{
    static const VornEditorLanguage language = VornEditorLanguage::exampleVornSQL();
    return language;
}

// Scans the shared language by exact, case-sensitive name and returns a reference into its
// function list. An unknown name throws rather than returning a placeholder, so a renamed example
// function shows up as an exception in the test that asked for it.
const LanguageFunction& exampleFunction(const char* name)
{
    for (const LanguageFunction& function : example().functions) {
        if (function.name == QLatin1String(name))
            return function;
    }
    throw std::logic_error("no such function");
}

TEST(CompletionEntries, AnAggregateSignatureIsStyledByItsKind)
{
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    const LanguageFunction& count = exampleFunction("count");
    const StyledText signature = count.attributedSignature(theme, false);
    EXPECT_EQ(signature.plainText(), u"count(arg: ANY) -> INTEGER");
    // The name is the first run and the return type the last, so front() and back() reach both
    // without fixing how many runs lie between them.
    EXPECT_EQ(signature.runs.front().font, theme.aggregateFunctionNameStyle.font);
    EXPECT_EQ(signature.runs.front().color, theme.aggregateFunctionNameStyle.color);
    EXPECT_EQ(signature.runs.back().text, u"INTEGER");
    EXPECT_EQ(signature.runs.back().color, theme.dataTypeStyle.color);
    // The parameter becomes a <P#...#> placeholder holding its name alone, without the type. The
    // search text keeps the bare name too, so typing a type name does not match through the
    // signature.
    EXPECT_EQ(count.insertionText(false), u"count(<P#arg#>)");
    EXPECT_EQ(count.searchText(), u"count(arg)");
    EXPECT_EQ(count.attributedTitle(theme), signature);
}

TEST(CompletionEntries, ADotChainSignatureFadesTheReceiverAndItsCallLeavesItOut)
{
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    const LanguageFunction& split = exampleFunction("split");
    const StyledText signature = split.attributedSignature(theme, true);
    // The receiver stays in the text of a dot-chain signature and is merely faded. It is the
    // inserted call that drops it, since the receiver is already written before the dot.
    EXPECT_EQ(signature.plainText(), u"split(string: STRING, separator: STRING) -> STRING[]");
    // name, "(", "string: ", "STRING", ", ", "separator: ", "STRING", ")", " -> ", "STRING[]"
    ASSERT_EQ(signature.runs.size(), 10u);
    // Runs 2 and 3 are the receiver's name and type, each at 0.35 opacity of its usual colour.
    // Runs 5 and 6 are the second parameter at full strength, so the fading has to stop after the
    // first parameter.
    EXPECT_EQ(signature.runs[2].text, u"string: ");
    EXPECT_EQ(signature.runs[2].color, theme.plainTextStyle.color.withAlpha(0.35));
    EXPECT_EQ(signature.runs[3].color, theme.dataTypeStyle.color.withAlpha(0.35));
    EXPECT_EQ(signature.runs[4].font, EditorFont::monospaced(12));
    EXPECT_EQ(signature.runs[5].color, theme.plainTextStyle.color);
    EXPECT_EQ(signature.runs[6].color, theme.dataTypeStyle.color);
    // With two parameters, string and separator, the dot-chain call keeps just the separator
    // placeholder, while the plain call keeps both, in declaration order.
    EXPECT_EQ(split.insertionText(true), u"split(<P#separator#>)");
    EXPECT_EQ(split.insertionText(false), u"split(<P#string#>, <P#separator#>)");
    EXPECT_EQ(split.searchText(), u"split(string:separator)");

    // The item gets its own shared copy of the function and starts with isDotChainMethod false.
    // Title and insertion text therefore first match the plain form.
    CompletionItem item {split.name, split.description, CompletionType::function, std::make_shared<LanguageFunction>(split)};
    EXPECT_EQ(item.attributedTitle(theme), split.attributedSignature(theme, false));
    EXPECT_EQ(item.insertionText(), u"split(<P#string#>, <P#separator#>)");
    // The flag belongs to the item and not to the entity. Setting it has to change title and
    // insertion together, or the list would show one call and insert another.
    item.isDotChainMethod = true;
    EXPECT_EQ(item.attributedTitle(theme), signature);
    EXPECT_EQ(item.insertionText(), u"split(<P#separator#>)");
}

TEST(CompletionEntries, FunctionsWithoutParametersOrReturnTypeShowAndInsertEmptyParentheses)
{
    const VornEditorTheme theme = VornEditorTheme::darkTheme();
    // An empty parameter list together with an absent return type covers both optional parts of a
    // signature: the parentheses remain, and no arrow is written.
    const LanguageFunction pi(QStringLiteral("pi"), {}, std::nullopt, QString(), QString(), LanguageFunctionType::scalar);
    EXPECT_EQ(pi.attributedSignature(theme, false).plainText(), u"pi()");
    EXPECT_EQ(pi.insertionText(false), u"pi()");
    EXPECT_EQ(pi.searchText(), u"pi()");
    const LanguageFunction& unnest = exampleFunction("unnest");
    // The single parameter of unnest is the receiver in a dot chain, so nothing is left to fill in
    // and the parentheses are inserted empty.
    EXPECT_EQ(unnest.insertionText(true), u"unnest()");
}

TEST(CompletionEntries, TheLanguageOffersKeywordsFunctionsVariablesThenDataTypes)
{
    const std::vector<CompletionItem> items = example().completionItems();
    // The indexes below depend on this total and on the group order. The checks at 46 and 47, 50
    // and 51, and 51 and 52 sit on either side of the group boundaries, so adding one keyword to
    // the example language shifts them all. The assertion also stops the test before a shorter
    // list could be indexed out of range.
    ASSERT_EQ(items.size(), 66u);
    EXPECT_EQ(items[0].title, u"SELECT");
    EXPECT_EQ(items[0].type, CompletionType::keyword);
    EXPECT_TRUE(items[46].subtitle.isEmpty());
    EXPECT_EQ(items[47].title, u"split");
    EXPECT_EQ(items[47].type, CompletionType::function);
    EXPECT_EQ(items[47].subtitle, u"Splits the string along the separator.");
    EXPECT_EQ(items[51].title, u"CURRENT_DATE");
    EXPECT_EQ(items[51].type, CompletionType::variable);
    EXPECT_EQ(items[51].subtitle, u"Current date (at start of query) in UTC.");
    EXPECT_EQ(items[52].type, CompletionType::dataType);
    EXPECT_EQ(items[65].title, u"TIMESTAMP");
    // Holds for the whole list: the language does not decide about dot chains, so the flag starts
    // false, and an entity is present each time. Functions are skipped in the insertion check
    // because they add parentheses and placeholders to their title.
    for (const CompletionItem& item : items) {
        EXPECT_FALSE(item.isDotChainMethod);
        ASSERT_TRUE(item.entity);
        if (item.type != CompletionType::function) {
            EXPECT_EQ(item.insertionText(), item.title);
        }
    }
    EXPECT_EQ(items[50].searchText(), u"unnest(list)");
}

TEST(CompletionEntries, NameEntitiesTakeTheirStylesAndIconColours)
{
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    const LanguageKeyword keyword("SELECT");
    // Comparing whole StyledText values checks text, font and colour at once, and also that the
    // title is a single run.
    EXPECT_EQ(keyword.attributedTitle(theme), StyledText().append(QStringLiteral("SELECT"), theme.keywordStyle));
    EXPECT_FALSE(keyword.attributedDescription(theme));
    // A keyword's icon is gray even when a theme is given. The theme's keyword colour is used for
    // the title alone.
    EXPECT_EQ(keyword.iconColor(&theme), EditorColor::named(EditorColor::System::gray));

    const LanguageBuiltIn& variable = example().variables.front();
    // The optional description is dereferenced directly, so the first variable of the example
    // language has to carry one.
    const StyledText description = *variable.attributedDescription(theme);
    EXPECT_EQ(description.plainText(), variable.description);
    EXPECT_EQ(description.runs.front().font, EditorFont::system(12));
    EXPECT_EQ(description.runs.front().color, theme.descriptionColor);
    EXPECT_EQ(variable.iconColor(nullptr), EditorColor::named(EditorColor::System::orange));
    EXPECT_EQ(example().dataTypes.front().iconColor(nullptr), EditorColor::named(EditorColor::System::teal));

    // Aggregate and expanding functions take their icon colour from the theme's matching name
    // style and turn blue when no theme is given. The icon of split is blue even with a theme, so
    // the function's kind decides whether the theme is consulted.
    EXPECT_EQ(exampleFunction("count").iconColor(&theme), theme.aggregateFunctionNameStyle.color);
    EXPECT_EQ(exampleFunction("unnest").iconColor(&theme), theme.expandFunctionNameStyle.color);
    EXPECT_EQ(exampleFunction("count").iconColor(nullptr), EditorColor::named(EditorColor::System::blue));
    EXPECT_EQ(exampleFunction("split").iconColor(&theme), EditorColor::named(EditorColor::System::blue));
}

TEST(CompletionEntries, AColumnShowsItsTypeAndIsInsertedQuotedAsWritten)
{
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    // The values are the column name, its table, its data type and an optional description. The
    // second row has a quote in its name and a description, to contrast with the plain first row.
    const std::vector<CompletionItem> items = columnCompletionItems({
        {QStringLiteral("price"), QStringLiteral("Sales"), QStringLiteral("DOUBLE"), std::nullopt},
        {QStringLiteral("say \"hi\""), QStringLiteral("Sales"), QStringLiteral("STRING"), QStringLiteral("Greeting")},
    });
    ASSERT_EQ(items.size(), 2u);
    const CompletionItem& price = items[0];
    EXPECT_EQ(price.type, CompletionType::columnName);
    EXPECT_TRUE(price.subtitle.isEmpty());
    const StyledText title = price.attributedTitle(theme);
    EXPECT_EQ(title.plainText(), u"price: DOUBLE");
    // Three runs make up the title: the name, the separator and the type. The size is asserted
    // first because the next checks index into them.
    ASSERT_EQ(title.runs.size(), 3u);
    EXPECT_EQ(title.runs[0].color, theme.plainTextStyle.color);
    EXPECT_EQ(title.runs[1].font, EditorFont::monospaced(12));
    EXPECT_EQ(title.runs[2].color, theme.dataTypeStyle.color);
    // The title shows the bare name, while the inserted text wraps it in double quotes. Searching
    // uses the bare name, so a user need not type a quote to find the column.
    EXPECT_EQ(price.insertionText(), u"\"price\"");
    EXPECT_EQ(price.searchText(), u"price");
    // A column without a description of its own falls back to this generic text, whereas the
    // second column returns the one it was given.
    EXPECT_EQ(price.entity->attributedDescription(theme)->plainText(), u"A column");
    EXPECT_EQ(price.entity->iconColor(&theme), EditorColor::named(EditorColor::System::green));
    // A quote inside the name is doubled, so the identifier reads back as the
    // column's name (left as it was, it would end the identifier early).
    EXPECT_EQ(items[1].insertionText(), u"\"say \"\"hi\"\"\"");
    EXPECT_EQ(items[1].entity->attributedDescription(theme)->plainText(), u"Greeting");
}

TEST(CompletionEntries, AFrameIsInsertedAsAFrameReference)
{
    const VornEditorTheme theme = VornEditorTheme::lightTheme();
    // The second value is the frame's identifier, and it alone goes into the inserted reference.
    // The display name, which may hold spaces, serves for the title and the search.
    const std::vector<CompletionItem> items = frameCompletionItems({
        {QStringLiteral("Sales 2024"), QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("Costs"), QStringLiteral("def"), QStringLiteral("Monthly costs")},
    });
    EXPECT_EQ(items[0].type, CompletionType::tableName);
    EXPECT_EQ(items[0].attributedTitle(theme).plainText(), u"Sales 2024: Frame");
    EXPECT_EQ(items[0].insertionText(), u"frame_reference('abc')");
    EXPECT_EQ(items[0].searchText(), u"Sales 2024");
    // Unlike a column, a frame without a description returns none instead of a generic text.
    EXPECT_FALSE(items[0].entity->attributedDescription(theme));
    EXPECT_EQ(items[1].entity->attributedDescription(theme)->plainText(), u"Monthly costs");
    EXPECT_EQ(items[0].entity->iconColor(nullptr), EditorColor::named(EditorColor::System::purple));
}

TEST(CompletionEntries, AValueIsInsertedBetweenSingleQuotesWithACompactCount)
{
    const VornEditorTheme theme = VornEditorTheme::darkTheme();
    // The values are the text, its column, an optional number of occurrences and the value's type.
    // Leaving the count out of the second row checks that the detail disappears rather than
    // reading as zero.
    const std::vector<CompletionItem> items = valueCompletionItems({
        {QStringLiteral("it's"), QStringLiteral("city"), 1234, ColumnValueEntity::ValueType::string},
        {QStringLiteral("Zürich"), QStringLiteral("city"), std::nullopt, ColumnValueEntity::ValueType::string},
    });
    const CompletionItem& first = items[0];
    EXPECT_EQ(first.type, CompletionType::columnValue);
    EXPECT_EQ(first.title, u"it's");
    EXPECT_EQ(first.subtitle, u"city");
    EXPECT_EQ(first.insertionText(), u"'it's'");
    EXPECT_EQ(first.attributedTitle(theme), StyledText().append(QStringLiteral("'it's'"), theme.stringStyle));
    const StyledText detail = *first.entity->attributedDetail(theme);
    // The count is shortened to one decimal: 1234 is 1.234 thousand and reads 1.2K.
    EXPECT_EQ(detail.plainText(), u"1.2K");
    EXPECT_EQ(detail.runs.front().font, EditorFont::monospaced(11));
    EXPECT_EQ(first.entity->attributedDescription(theme)->plainText(), u"Value from \"city\"");
    EXPECT_FALSE(items[1].entity->attributedDetail(theme));
    // The icon follows the theme's string colour and falls back to red without a theme.
    EXPECT_EQ(items[1].entity->iconColor(&theme), theme.stringStyle.color);
    EXPECT_EQ(items[1].entity->iconColor(nullptr), EditorColor::named(EditorColor::System::red));
}

TEST(CompletionEntries, AnEntryWithoutEntityShowsNothingAndInsertsItsTitle)
{
    // A null entity is a supported state. The styled title is then empty because styling comes
    // from the entity, but inserting and searching still work from the item's own title.
    const CompletionItem bare {QStringLiteral("raw"), QString(), CompletionType::keyword, nullptr};
    EXPECT_TRUE(bare.attributedTitle(VornEditorTheme::lightTheme()).runs.empty());
    EXPECT_EQ(bare.insertionText(), u"raw");
    EXPECT_EQ(bare.searchText(), u"raw");
}

TEST(CompletionEntries, EachKindHasItsSymbolAndLabel)
{
    // Symbol and label depend on the type alone, so the items below need neither title nor entity.
    // A new CompletionType needs its own row here to be covered.
    const std::vector<std::pair<CompletionType, CompletionSymbol>> expected {
        {CompletionType::keyword, {QStringLiteral("dot.square.fill"), QStringLiteral("Keyword")}},
        {CompletionType::function, {QStringLiteral("f.square.fill"), QStringLiteral("Function")}},
        {CompletionType::variable, {QStringLiteral("b.square.fill"), QStringLiteral("Built-in Variable")}},
        {CompletionType::dataType, {QStringLiteral("t.square.fill"), QStringLiteral("Data type")}},
        {CompletionType::columnName, {QStringLiteral("c.square.fill"), QStringLiteral("Column")}},
        {CompletionType::tableName, {QStringLiteral("d.square.fill"), QStringLiteral("Table")}},
        {CompletionType::columnValue, {QStringLiteral("a.square.fill"), QStringLiteral("Value")}},
        {CompletionType::dateSuggestion, {QStringLiteral("calendar"), QStringLiteral("Interpreted date")}},
    };
    // The extra parentheses around the item keep the commas inside its braces from being taken as
    // separators between macro arguments.
    for (const auto& [type, symbol] : expected)
        EXPECT_EQ((CompletionItem {QString(), QString(), type, nullptr}.symbolAndKindName()), symbol);
}

TEST(EditorTheme, BuiltInThemesAreEqualPerCallAndAnyChangeMakesThemDiffer)
{
    // Each call may return a fresh theme, so equality has to compare contents. The altered number
    // colour below shows that a difference in one nested style is enough to make two themes
    // unequal.
    EXPECT_EQ(VornEditorTheme::lightTheme(), VornEditorTheme::lightTheme());
    EXPECT_NE(VornEditorTheme::lightTheme(), VornEditorTheme::darkTheme());
    VornEditorTheme changed = VornEditorTheme::lightTheme();
    changed.numberStyle.color = changed.numberStyle.color.withAlpha(0.5);
    EXPECT_NE(changed, VornEditorTheme::lightTheme());
    EXPECT_EQ(VornEditorTheme::darkTheme().keywordStyle.font, EditorFont::monospaced(12, EditorFont::Weight::semibold));
    // Light strings and data types share a colour; dark functions and data types do.
    EXPECT_EQ(VornEditorTheme::lightTheme().stringStyle, VornEditorTheme::lightTheme().dataTypeStyle);
    EXPECT_EQ(VornEditorTheme::darkTheme().functionNameStyle, VornEditorTheme::darkTheme().dataTypeStyle);
}

} // namespace
} // namespace vorn::editor
