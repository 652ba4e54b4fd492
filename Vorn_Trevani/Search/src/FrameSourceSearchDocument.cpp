/*
 * Searches the items of a document by name in two steps: a snapshot copies the id, name and type
 * of the searchable items, and the search then works on that snapshot without touching the
 * document. Each call scores the whole snapshot afresh, with no index kept between calls.
 */
#include "VornTrevani/Search/FrameSourceSearchDocument.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItem.h"

#include <QRegularExpression>

#include <algorithm>

namespace vorn {

namespace {

bool isSearched(DocumentItemType type)
{
    return type == DocumentItemType::Frame || type == DocumentItemType::Exploration
        || type == DocumentItemType::CanvasChart;
}

} // namespace

DocumentSearchSnapshot documentSearchSnapshot(const Document* document)
{
    DocumentSearchSnapshot items;
    if (!document)
        return items;
    for (const DocumentItemPtr& item : document->items())
        if (item && isSearched(item->type()))
            items.push_back({item->id(), item->qName(), item->type()});
    return items;
}

QString normalizedDocumentQuery(const QString& query)
{
    // A run of separators counts as one and those at the ends vanish: "My__Frame - 2" becomes "my
    // frame 2".
    static const QRegularExpression separators(QStringLiteral("[ _-]+"));
    return query.toLower().split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

std::vector<OQSearchResultItem> searchDocumentItems(const DocumentSearchSnapshot& items, const QString& query)
{
    // A query of separators alone, such as "_-", becomes empty here and finds nothing.
    const QString q = normalizedDocumentQuery(query);
    std::vector<std::pair<OpenQuicklyDocumentItemSearchResult, FuzzySearchMatchResult>> matched;
    if (q.isEmpty())
        return {};
    for (const DocumentSearchItem& item : items) {
        OpenQuicklyDocumentItemSearchResult result{item.id, item.name, item.type};
        FuzzySearchMatchResult match = result.normalizedCharacters().fuzzyMatch(q);
        if (match.weight > 0)
            matched.emplace_back(std::move(result), std::move(match));
    }
    // The sort is stable so that items of equal weight keep their order in the snapshot.
    std::stable_sort(matched.begin(), matched.end(),
        [](const auto& a, const auto& b) { return a.second.weight > b.second.weight; });
    std::vector<OQSearchResultItem> results;
    results.reserve(matched.size());
    for (auto& [result, match] : matched)
        results.emplace_back(std::move(result), std::move(match));
    return results;
}

} // namespace vorn
