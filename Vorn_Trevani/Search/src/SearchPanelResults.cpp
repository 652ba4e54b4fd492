/*
 * Supports the search panel: it hashes matches, writes weights as text, builds row identifiers and
 * serves results through a list model. setResults swaps the whole list inside a model reset, and
 * data reads rows through the bounds check in resultAt.
 */
#include "VornTrevani/Search/SearchPanelResults.h"

#include <QHashFunctions>
#include <QPoint>

#include <array>
#include <charconv>
#include <cmath>

namespace vorn {

size_t qHash(const SearchMatchResult& result, size_t seed)
{
    // -0.0 == 0.0, so they must hash alike.
    const double weight = result.weight == 0 ? 0.0 : result.weight;
    // Ranges are mixed in one after another, so the same ranges in another order generally hash
    // differently.
    seed = qHashMulti(seed, weight);
    for (const SearchMatchRange& range : result.matchedRanges)
        seed = qHashMulti(seed, range.location, range.length);
    return seed;
}

QString searchWeightText(double weight)
{
    // The shortest text that reads back as the same double, as a double
    // writes itself: exponential from 2^53 up and below 1e-4, otherwise with
    // a fraction (10 as "10.0").
    std::array<char, 64> buffer {};
    const double magnitude = std::fabs(weight);
    // 0.0001 stays "0.0001", while 0.00005 becomes "5e-05". These limits also keep the fixed form
    // short enough for the buffer.
    const bool exponential = std::isfinite(weight) && weight != 0 && (magnitude >= 9007199254740992.0 || magnitude < 1e-4);
    const auto [end, error] = exponential
        ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), weight, std::chars_format::scientific)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), weight, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(weight);
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // Infinity and NaN are written as words and must not get a fraction.
    if (!exponential && std::isfinite(weight) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString searchResultRowIdentifier(const SearchResultItem& result, const QString& term)
{
    if (!result.item)
        return {};
    // An item "a" with weight 10 and term "sal" gives "a-10.0-sal", so a row's identifier changes
    // when its weight or the term does.
    return result.item->identifier() + QLatin1Char('-') + searchWeightText(result.matchResult.weight) + QLatin1Char('-')
        + term;
}

SearchResultsModel::SearchResultsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    const SearchResultItem* result = index.isValid() ? resultAt(index.row()) : nullptr;
    if (!result || !result->item)
        return {};
    switch (role) {
    case Qt::DisplayRole: return result->item->searchableText();
    case Qt::AccessibleTextRole: return result->item->accessibleText();
    case IdentifierRole: return result->item->identifier();
    case WeightRole: return result->matchResult.weight;
    case MatchedRangesRole: {
        QVariantList ranges;
        // A range travels as a point: x is the location and y the length.
        for (const SearchMatchRange& range : result->matchResult.matchedRanges)
            ranges.append(QPoint(int(range.location), int(range.length)));
        return ranges;
    }
    default: return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    // Starting from the base names keeps the standard roles reachable beside the added ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdentifierRole, "identifier");
    names.insert(WeightRole, "weight");
    names.insert(MatchedRangesRole, "matchedRanges");
    return names;
}

void SearchResultsModel::setResults(std::vector<SearchResultItem> results)
{
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

const SearchResultItem* SearchResultsModel::resultAt(int row) const
{
    // The sign is tested first because the cast would turn -1 into a huge index. The pointer leads
    // into m_results and is good only until the next setResults.
    return row >= 0 && size_t(row) < m_results.size() ? &m_results[size_t(row)] : nullptr;
}

} // namespace vorn
