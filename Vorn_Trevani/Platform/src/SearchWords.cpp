#include "VornTrevani/Platform/SearchWords.h"

#include "VornSupport/Graphemes.h"

namespace vorn {

namespace {

bool isSeparator(const QString& character)
{
    return character == u" " || character == u"_" || character == u"-";
}

} // namespace

std::vector<SearchCharacter> searchWords(const QString& text)
{
    // Lower-casing may change a character's length (full case mapping), so
    // the written and the lower-cased text are walked side by side, character
    // by character, and the walk stops when either ends.
    const std::vector<QString> written = graphemeClusters(text);
    const std::vector<QString> lowered = graphemeClusters(text.toLower());

    std::vector<SearchCharacter> result;
    bool previousWasSeparator = false;
    for (size_t i = 0; i < written.size() && i < lowered.size(); ++i) {
        if (isSeparator(lowered[i])) {
            if (!previousWasSeparator)
                result.push_back({written[i], QStringLiteral(" ")});
            previousWasSeparator = true;
        } else {
            result.push_back({written[i], lowered[i]});
            previousWasSeparator = false;
        }
    }
    if (!result.empty() && result.back().normalised == u" ")
        result.pop_back();
    return result;
}

QString searchText(const std::vector<SearchCharacter>& characters)
{
    QString text;
    for (const SearchCharacter& character : characters)
        text += character.normalised;
    return text;
}

} // namespace vorn
