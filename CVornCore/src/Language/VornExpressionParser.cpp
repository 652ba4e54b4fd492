#include "CVornCore/Language/VornExpressionParser.h"

#include "CVornCore/Sql/SqlTokenizer.h"

namespace cvorn {

std::vector<CFrameReferenceLocation> VornExpressionParser::ReferencedFrameIdsInQuery(std::string_view query)
{
    // Where the text holds an unterminated construct, the complete tokens
    // before it are what the text can be read as.
    const std::vector<SqlToken> tokens = tokenizeSqlLeniently(query);
    std::vector<CFrameReferenceLocation> references;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const FrameReferenceCall call = matchFrameReference(tokens, i, query);
        if (call.outcome != FrameReferenceCall::Outcome::matched)
            continue;
        references.push_back({sqlStringValue(query, tokens[call.id]), static_cast<int64_t>(tokens[i].begin)});
        i = call.close;
    }
    return references;
}

} // namespace cvorn
