#include "CVornCore/VornExpressionParser.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <charconv>

namespace cvorn {

namespace {

bool isSymbol(const SqlToken& token, std::string_view sql, std::string_view symbol)
{
    return token.kind == SqlTokenKind::symbol && token.text(sql) == symbol;
}

// The tokens of `sql`. Where the tokenizer meets an unterminated construct
// it reports where that construct starts; the text before it is made of
// complete tokens, so those are the tokens the text can be read as.
std::vector<SqlToken> lenientTokens(std::string_view sql)
{
    try {
        return tokenizeSql(sql);
    } catch (const EngineFailure& failure) {
        const std::string position = failure.detail("position");
        size_t oneBased = 0;
        const auto [end, error] = std::from_chars(position.data(), position.data() + position.size(), oneBased);
        if (error != std::errc() || end != position.data() + position.size() || oneBased == 0 || oneBased > sql.size())
            return {};
        try {
            return tokenizeSql(sql.substr(0, oneBased - 1));
        } catch (const EngineFailure&) {
            return {};
        }
    }
}

} // namespace

std::vector<CFrameReferenceLocation> VornExpressionParser::ReferencedFrameIdsInQuery(std::string_view query)
{
    const std::vector<SqlToken> tokens = lenientTokens(query);
    const auto at = [&](size_t k) -> const SqlToken* { return k < tokens.size() ? &tokens[k] : nullptr; };
    std::vector<CFrameReferenceLocation> references;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& word = tokens[i];
        if (word.kind != SqlTokenKind::word || !sqlWordIs(word.text(query), "frame_reference"))
            continue;
        // frame_reference ( 'id' [, 'name'] ): the form the compiler accepts.
        size_t k = i + 1;
        const SqlToken* open = at(k++);
        const SqlToken* id = at(k++);
        if (!open || !isSymbol(*open, query, "(") || !id || id->kind != SqlTokenKind::string)
            continue;
        const SqlToken* next = at(k++);
        if (next && isSymbol(*next, query, ",")) {
            const SqlToken* name = at(k++);
            if (!name || name->kind != SqlTokenKind::string)
                continue;
            next = at(k++);
        }
        if (!next || !isSymbol(*next, query, ")"))
            continue;
        references.push_back({sqlStringValue(query, *id), static_cast<int64_t>(word.begin)});
        i = k - 1;
    }
    return references;
}

} // namespace cvorn
