#pragma once
// Narrows a long list of named items (local files, remote tables) to the few
// worth matching fuzzily: every item is indexed under the three-character
// substrings ("grams") of its lower-cased name, a query's candidates are the
// items that share the most grams with it (at most three times the result
// limit), and only those are matched (FuzzySearchString::fuzzyMatch), best
// weight first. A query shorter than the minimum length answers nothing; a
// text shorter than a gram is indexed under itself, so a two-character query
// finds only the items whose whole lower-cased name is those characters.
// Items sharing no gram with the query are never found, even when the fuzzy
// match alone would take them ("acd" does not find "abcd").
//
// An item type T offers `QString searchedText() const` and
// `FuzzySearchString normalizedCharacters() const` (made when asked: the
// index keeps only the lower-cased text of each item).
//
// NGramIndex has no lock: one thread at a time. ConcurrentNGramIndex lets
// searches run side by side on any threads, and a build or a clear wait for
// the running searches and hold off new ones.

#include "VornTrevani/Search/FuzzySearch.h"

#include <QHash>
#include <QReadWriteLock>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorn {

// The grams of `text` (characters, not code units), in order, repeats kept:
// none for an empty text, the text itself when it is shorter than `n`.
[[nodiscard]] std::vector<QString> ngramsOf(const QString& text, int n);

template <class T>
class NGramIndex {
public:
    using Result = std::pair<T, FuzzySearchMatchResult>;

    NGramIndex(int n, int minQueryLength)
        : m_n(n)
        , m_minQueryLength(minQueryLength)
    {
    }

    [[nodiscard]] int n() const noexcept { return m_n; }
    [[nodiscard]] int minQueryLength() const noexcept { return m_minQueryLength; }

    // Replaces the whole content.
    void build(std::vector<T> items)
    {
        m_items = std::move(items);
        m_index.clear();
        m_normalizedStrings.clear();
        m_normalizedStrings.reserve(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i) {
            QString lowered = normalizedQuery(m_items[i].searchedText());
            for (QString& gram : ngramsOf(lowered, m_n))
                m_index[std::move(gram)].push_back(int32_t(i));
            m_normalizedStrings.push_back(std::move(lowered));
        }
    }

    void clear()
    {
        m_items.clear();
        m_index.clear();
        m_normalizedStrings.clear();
    }

    [[nodiscard]] const std::vector<T>& items() const noexcept { return m_items; }
    [[nodiscard]] size_t gramCount() const noexcept { return size_t(m_index.size()); }

    // The positions of the items sharing the most grams with the lower-cased
    // query `q`, most shared first (equal counts by position), at most
    // `limit`; for an empty query the items indexed under "" (none).
    [[nodiscard]] std::vector<int32_t> candidates(const QString& q, size_t limit) const
    {
        const std::vector<QString> grams = ngramsOf(q, m_n);
        std::vector<int32_t> result;
        if (grams.empty()) {
            const auto found = m_index.constFind(q);
            if (found != m_index.cend())
                result.assign(found->begin(), found->begin() + std::ptrdiff_t(std::min(limit, found->size())));
            return result;
        }
        // Dense counters: a common gram lists most items, and counting into
        // an array costs a fraction of a hash table's per entry.
        std::vector<uint32_t> counts(m_items.size(), 0);
        std::vector<int32_t> touched;
        for (const QString& gram : grams) {
            const auto found = m_index.constFind(gram);
            if (found == m_index.cend())
                continue;
            for (const int32_t position : *found) {
                if (counts[size_t(position)]++ == 0)
                    touched.push_back(position);
            }
        }
        const auto better = [&](int32_t a, int32_t b) {
            const uint32_t ca = counts[size_t(a)];
            const uint32_t cb = counts[size_t(b)];
            return ca != cb ? ca > cb : a < b;
        };
        const size_t kept = std::min(limit, touched.size());
        std::partial_sort(touched.begin(), touched.begin() + std::ptrdiff_t(kept), touched.end(), better);
        touched.resize(kept);
        return touched;
    }

    // At most `limit` items with their matches, best weight first (equal
    // weights in candidate order).
    [[nodiscard]] std::vector<Result> search(const QString& query, size_t limit) const
    {
        const QString q = normalizedQuery(query);
        if (characterCount(q) < m_minQueryLength)
            return {};
        std::vector<Result> results;
        for (const int32_t position : candidates(q, 3 * limit)) {
            const T& item = m_items[size_t(position)];
            FuzzySearchMatchResult match = item.normalizedCharacters().fuzzyMatch(q);
            if (match.weight >= 1)
                results.emplace_back(item, std::move(match));
        }
        std::stable_sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.second.weight > b.second.weight; });
        if (results.size() > limit)
            results.resize(limit);
        return results;
    }

private:
    int m_n;
    int m_minQueryLength;
    std::vector<T> m_items;
    QHash<QString, std::vector<int32_t>> m_index;
    std::vector<QString> m_normalizedStrings;
};

template <class T>
class ConcurrentNGramIndex {
public:
    ConcurrentNGramIndex(int n, int minQueryLength)
        : m_index(n, minQueryLength)
    {
    }

    void build(std::vector<T> items)
    {
        QWriteLocker lock(&m_lock);
        m_index.build(std::move(items));
    }
    void clear()
    {
        QWriteLocker lock(&m_lock);
        m_index.clear();
    }
    [[nodiscard]] std::vector<typename NGramIndex<T>::Result> search(const QString& query, size_t limit) const
    {
        QReadLocker lock(&m_lock);
        return m_index.search(query, limit);
    }
    [[nodiscard]] size_t gramCount() const
    {
        QReadLocker lock(&m_lock);
        return m_index.gramCount();
    }
    [[nodiscard]] size_t itemCount() const
    {
        QReadLocker lock(&m_lock);
        return m_index.items().size();
    }

private:
    // Writers first: a build waits for the running searches only, never
    // for the ones that keep arriving.
    mutable QReadWriteLock m_lock;
    NGramIndex<T> m_index;
};

} // namespace vorn
