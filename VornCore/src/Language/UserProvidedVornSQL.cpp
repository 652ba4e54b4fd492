/*
 * Asks the engine's parser which frames a query refers to and returns one entry per reported
 * reference, in the parser's order and without merging repeated ids.
 */
#include "VornCore/Language/UserProvidedVornSQL.h"

#include "Support/Utf8.h"

#include "CVornCore/Language/VornExpressionParser.h"

namespace vorn {

std::vector<FrameReferenceLocation> UserProvidedVornSQL::referencedFrames(const std::string& query)
{
    std::vector<FrameReferenceLocation> references;
    for (const auto& reference : cvorn::VornExpressionParser::ReferencedFrameIdsInQuery(query))
        references.emplace_back(detail::validUtf8(reference.frameId), reference.index);
    return references;
}

} // namespace vorn
