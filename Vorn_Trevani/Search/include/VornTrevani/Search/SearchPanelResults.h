#pragma once
// What the small search panels list (Go to Column, Open Quickly): each hit is
// a SearchResultItem, the thing found (a SearchableItem, whose concrete type
// the panel that made it knows) with how it matched the term
// (SearchMatchResult: its weight, higher is better, and the parts of the
// item's text that matched, for the row to draw in bold).
//
// A panel tells its rows apart by searchResultRowIdentifier: the item's
// identifier, its weight and the term ("col_a-10.0-co"), so a new term
// redraws every row even when the same items match again, and the same term
// with the same hits changes nothing.
//
// SearchResultsModel is the list a panel's view reads: one row per result,
// the searchable text as its display text.
//
// Plain values, made on any thread and read on the main thread; the model is
// main thread only.

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace vorn {

// Positions in UTF-16 units of the item's text.
struct SearchMatchRange {
    qsizetype location = 0;
    qsizetype length = 0;
    friend bool operator==(const SearchMatchRange&, const SearchMatchRange&) = default;
};

struct SearchMatchResult {
    double weight = 0;
    std::vector<SearchMatchRange> matchedRanges;
    friend bool operator==(const SearchMatchResult&, const SearchMatchResult&) = default;
};

// The weight (negative and positive zero alike), then the ranges in order.
size_t qHash(const SearchMatchResult& result, size_t seed = 0);

// A thing a panel can find.
class SearchableItem {
public:
    virtual ~SearchableItem() = default;
    // Stable within its panel.
    [[nodiscard]] virtual QString identifier() const = 0;
    // Searched and shown.
    [[nodiscard]] virtual QString searchableText() const = 0;
    [[nodiscard]] virtual QVariantMap metadata() const { return {}; }
    // What assistive technology reads for the row (the text by default).
    [[nodiscard]] virtual QString accessibleText() const { return searchableText(); }
};

struct SearchResultItem {
    std::shared_ptr<const SearchableItem> item;
    SearchMatchResult matchResult;
};

// `weight` in its shortest round-trip decimal form, always with a fraction
// or an exponent ("10.0", "0.25", "1e+300").
[[nodiscard]] QString searchWeightText(double weight);
// "<identifier>-<weight>-<term>"; an empty text for a result without an item.
[[nodiscard]] QString searchResultRowIdentifier(const SearchResultItem& result, const QString& term);

class SearchResultsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdentifierRole = Qt::UserRole + 1, // the item's identifier
        WeightRole,                        // the match's weight (double)
        MatchedRangesRole,                 // QVariantList of QPoint(location, length)
    };

    explicit SearchResultsModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Replaces every row.
    void setResults(std::vector<SearchResultItem> results);
    [[nodiscard]] const std::vector<SearchResultItem>& results() const noexcept { return m_results; }
    // None outside the rows.
    [[nodiscard]] const SearchResultItem* resultAt(int row) const;

private:
    std::vector<SearchResultItem> m_results;
};

} // namespace vorn
