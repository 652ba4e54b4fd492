/*
 * Scores how well column names fit a typed query and sorts the columns that fit. scoreColumn
 * compares both texts in lower case and takes the first rule that applies, from equality down to
 * scattered letters; rankColumns drops the columns of weight 0 and orders the rest by the coarser
 * bucket of that weight.
 */
#include "VornTrevani/Search/ColumnSearch.h"

#include <algorithm>

namespace vorn {

namespace {

// With the weights scoreColumn gives, 10 stays 10, 9 becomes 8, 6 becomes 5 and 2 stays 2, since
// weights under 5 pass through.
double bucketOf(double weight)
{
    if (weight >= 10)
        return 10;
    if (weight >= 8)
        return 8;
    if (weight >= 5)
        return 5;
    return weight;
}

// Greedy: taking the earliest place for each character leaves the most room for the next, so "cid"
// is found in "customer_id".
bool isSubsequence(const QString& query, const QString& name)
{
    qsizetype at = 0;
    for (const QChar unit : query) {
        at = name.indexOf(unit, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

ColumnSearchResult scoreColumn(const FrameColumn& column, const QString& query)
{
    ColumnSearchResult result{column, {}, 0};
    const QString name = QString::fromStdString(column.column.name);
    const QString q = query.toLower();
    const QString n = name.toLower();
    // Ranges are positions in the name: lower-casing that changes a length
    // (a full case mapping) leaves nothing to mark.
    const bool samePositions = n.size() == name.size();
    const auto range = [&](qsizetype location, qsizetype length) {
        if (samePositions)
            result.matchResult.matchedRanges.push_back({location, length});
    };
    if (q.isEmpty())
        return result;
    if (n == q) {
        result.matchResult.weight = 10;
        range(0, name.size());
    } else if (n.startsWith(q)) {
        result.matchResult.weight = 9;
        range(0, q.size());
    } else if (const qsizetype at = n.indexOf(q); at >= 0) {
        result.matchResult.weight = 6;
        range(at, q.size());
    } else if (isSubsequence(q, n)) {
        result.matchResult.weight = 2;
    }
    result.relevanceScore = bucketOf(result.matchResult.weight);
    return result;
}

std::vector<ColumnSearchResult> rankColumns(const std::vector<FrameColumn>& columns, const QString& query)
{
    std::vector<ColumnSearchResult> results;
    if (query.isEmpty())
        return results;
    for (const FrameColumn& column : columns) {
        ColumnSearchResult result = scoreColumn(column, query);
        if (result.matchResult.weight > 0)
            results.push_back(std::move(result));
    }
    // Within a bucket the names are compared as stored, so case counts here although it did not
    // count for the match.
    std::stable_sort(results.begin(), results.end(), [](const ColumnSearchResult& a, const ColumnSearchResult& b) {
        if (a.relevanceScore != b.relevanceScore)
            return a.relevanceScore > b.relevanceScore;
        return a.column.column.name < b.column.column.name;
    });
    return results;
}

} // namespace vorn
