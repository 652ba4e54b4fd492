/*
 * Searches the sources for Open Quickly across the open document, a local and an external index,
 * and merges the hits into one ranked list. startIndexing builds the indexes on a queue of its own
 * and then, through a step posted to the main thread, marks them ready; until then search()
 * returns nothing. m_mutex guards the index pointers and the usage scores, which search() copies
 * out so that it works without holding the lock. rankResults weighs match, name and usage, and
 * removes duplicates.
 */
#include "VornTrevani/Search/FrameSourceSearch.h"

#include "SearchLogging.h"

#include "VornTrevani/Platform/MainThread.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace vorn {

namespace {

// Lower case without diacritics ("É" reads "e").
QString folded(const QString& text)
{
    bool plain = true;
    for (const QChar unit : text)
        if (unit.unicode() >= 0x80) {
            plain = false;
            break;
        }
    // Plain ASCII has no diacritics, so the costly decomposition can be skipped.
    if (plain)
        return text.toLower();
    // Decomposing splits "é" into "e" and a combining accent, which the loop below then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar unit : decomposed)
        if (unit.category() != QChar::Mark_NonSpacing && unit.category() != QChar::Mark_Enclosing)
            result.append(unit);
    return result.toLower();
}

// A surrogate is half of a character beyond 16 bits and cannot be classified alone; counting it as
// part of a word keeps such characters whole.
bool isWordCharacter(QChar unit)
{
    return unit.isLetterOrNumber() || unit.isMark() || unit.isSurrogate();
}

// The name's words: split at every character that is no letter, mark or
// number, empty pieces kept.
QStringList words(const QString& name)
{
    // "net_sales" gives "net" and "sales"; "_id" gives an empty piece and "id". nameBoost relies
    // on that empty piece: without it "id" would be the first word and miss the boost for later
    // words.
    QStringList pieces;
    QString piece;
    for (const QChar unit : name) {
        if (isWordCharacter(unit)) {
            piece.append(unit);
        } else {
            pieces.append(piece);
            piece.clear();
        }
    }
    pieces.append(piece);
    return pieces;
}

} // namespace

FrameSourceSearch::FrameSourceSearch(SourceSearchEnvironment environment, std::vector<SourceSearchScope> scopes,
    QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_scopes(std::move(scopes))
{
    qRegisterMetaType<SearchIndexState>();
    m_buildQueue.setMaxThreadCount(1);
}

FrameSourceSearch::~FrameSourceSearch()
{
    // Set before waiting, so that a build under way skips the indexes it has not begun. The wait
    // is needed because the queued work uses this object.
    m_invalidated = true;
    m_buildQueue.waitForDone();
}

bool FrameSourceSearch::has(SourceSearchScope scope) const
{
    return std::find(m_scopes.begin(), m_scopes.end(), scope) != m_scopes.end();
}

void FrameSourceSearch::setState(SearchIndexState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit indexStateChanged(state);
}

void FrameSourceSearch::startIndexing()
{
    // The exchange both tests and sets the flag, so a second call does not queue a second build.
    if (std::exchange(m_hasStartedBuilding, true) || m_invalidated)
        return;
    setState(SearchIndexState::building);
    QPointer<FrameSourceSearch> self(this);
    m_buildQueue.start([this, self] {
        // Low priority: the index is built while the user works.
        QThread::currentThread()->setPriority(QThread::LowPriority);
        QElapsedTimer timer;
        timer.start();
        std::shared_ptr<FrameSourceSearchLocal> local;
        std::shared_ptr<FrameSourceSearchExternal> external;
        if (has(SourceSearchScope::local) && !m_invalidated) {
            local = std::make_shared<FrameSourceSearchLocal>(m_environment.local);
            local->buildIndex();
        }
        if (has(SourceSearchScope::external) && !m_invalidated) {
            external = std::make_shared<FrameSourceSearchExternal>(m_environment.external, [self](bool gathering) {
                if (self && self->m_gathering != gathering) {
                    self->m_gathering = gathering;
                    emit self->gatheringListingsChanged(gathering);
                }
            });
            external->buildIndex();
        }
        {
            // The flag is tested under the same lock with which invalidate() takes the indexes
            // away. Since invalidate() sets it before locking, either the build sees it here and
            // publishes nothing, or its indexes are in place in time to be taken and cleared.
            std::lock_guard lock(m_mutex);
            if (m_invalidated)
                return;
            m_local = std::move(local);
            m_external = std::move(external);
        }
        qCDebug(lcSearch).nospace() << "Total search context build time: " << timer.elapsed() << " ms";
        postToMain(this, [this] {
            if (m_invalidated)
                return;
            m_ready = true;
            setState(SearchIndexState::ready);
            // Counts that arrived during the build found no external index to go to; they were
            // kept and are passed on now.
            if (m_counts)
                listingsChanged(*m_counts);
        });
    });
}

void FrameSourceSearch::invalidate()
{
    m_invalidated = true;
    m_ready = false;
    std::shared_ptr<FrameSourceSearchLocal> local;
    std::shared_ptr<FrameSourceSearchExternal> external;
    {
        // The pointers are taken out under the lock, but the clearing happens after it, so a long
        // clearing does not hold up others. A search that copied a pointer earlier keeps its index
        // alive until it is done.
        std::lock_guard lock(m_mutex);
        local = std::exchange(m_local, nullptr);
        external = std::exchange(m_external, nullptr);
    }
    if (local)
        local->clearIndex();
    if (external)
        external->clearIndex();
    m_hasStartedBuilding = false;
    setState(SearchIndexState::notStarted);
}

void FrameSourceSearch::setUsageScores(QHash<QString, double> scores)
{
    std::lock_guard lock(m_mutex);
    m_usageScores = std::move(scores);
}

void FrameSourceSearch::listingsChanged(const std::vector<std::optional<int>>& counts)
{
    // Kept even when there is no external index yet, for the replay at the end of the build.
    m_counts = counts;
    std::shared_ptr<FrameSourceSearchExternal> external;
    {
        std::lock_guard lock(m_mutex);
        external = m_external;
    }
    if (external)
        external->listingsChanged(counts);
}

void FrameSourceSearch::waitForIndex()
{
    // The queue must be empty before the external index is looked up, because the build publishes
    // it. The posted step that sets m_ready is not waited for here.
    m_buildQueue.waitForDone();
    std::shared_ptr<FrameSourceSearchExternal> external;
    {
        std::lock_guard lock(m_mutex);
        external = m_external;
    }
    if (external)
        external->waitForBuilds();
}

std::vector<OQSearchResultItem> FrameSourceSearch::search(const QString& query, int limit,
    const DocumentSearchSnapshot& document) const
{
    // The query's length is measured in characters by characterCount, not in UTF-16 units.
    if (!m_ready || characterCount(query) < minimumQueryLength || limit <= 0)
        return {};
    std::shared_ptr<FrameSourceSearchLocal> local;
    std::shared_ptr<FrameSourceSearchExternal> external;
    QHash<QString, double> scores;
    {
        std::lock_guard lock(m_mutex);
        local = m_local;
        external = m_external;
        scores = m_usageScores;
    }
    std::vector<OQSearchResultItem> results;
    if (has(SourceSearchScope::document))
        results = searchDocumentItems(document, query);
    if (has(SourceSearchScope::local) && local)
        for (OQSearchResultItem& item : local->search(query))
            results.push_back(std::move(item));
    if (has(SourceSearchScope::external) && external)
        for (OQSearchResultItem& item : external->search(query))
            results.push_back(std::move(item));
    // The parts are ranked together, so a local hit and an external one compete by score; the
    // order of appending matters only for ties.
    return rankResults(std::move(results), query, limit, scores);
}

// For the query "sal", "Sales 2024" gives 4, "net_sales" gives 2 because a later word starts with
// it, and "universal" gives 1. Case and diacritics do not count.
double FrameSourceSearch::nameBoost(const QString& name, const QString& query)
{
    // Every text starts with the empty text, so without this test an empty query would boost each
    // name by 4.
    if (query.isEmpty())
        return 1;
    const QString foldedQuery = folded(query);
    if (folded(name).startsWith(foldedQuery))
        return 4;
    const QStringList pieces = words(name);
    if (pieces.size() < 2)
        return 1;
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (folded(pieces[i]).startsWith(foldedQuery))
            return 2;
    return 1;
}

std::vector<OQSearchResultItem> FrameSourceSearch::rankResults(std::vector<OQSearchResultItem> results,
    const QString& query, int limit, const QHash<QString, double>& usageScores)
{
    struct Ranked {
        OQSearchResultItem item;
        double score;
        bool isDocumentItem;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(results.size());
    for (OQSearchResultItem& item : results) {
        const auto usage = usageScores.constFind(item.usageIdentityKey());
        // Usage multiplies by 1 to 4: an unknown source keeps its score, and use beyond 3.0 adds
        // nothing more. A name boost of 2, a weight of 6 and a usage of 1.5 give 2 × 6 × 2.5 = 30.
        const double factor = usage == usageScores.cend() ? 1.0 : 1.0 + std::min(*usage, 3.0);
        const double score = nameBoost(item.name(), query) * double(item.matchResult().weight) * factor;
        const bool document = item.kind() == OQSearchResultItem::Kind::documentItem;
        // The item is moved here, so key, score and kind have to be read from it beforehand.
        ranked.push_back({std::move(item), score, document});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Items of the document come before the others whatever their scores; the score decides
        // within each group.
        if (a.isDocumentItem != b.isDocumentItem)
            return a.isDocumentItem;
        return a.score > b.score;
    });
    std::vector<OQSearchResultItem> out;
    QSet<size_t> seenHashes;
    for (Ranked& entry : ranked) {
        if (int(out.size()) >= limit)
            break;
        // The hash is a quick filter and equality decides, so two different items with the same
        // hash both stay. As the list is already sorted, the best-ranked copy of a duplicate is
        // kept, and dropped copies do not use up the limit.
        const size_t hash = qHash(entry.item);
        if (seenHashes.contains(hash)
            && std::find(out.begin(), out.end(), entry.item) != out.end())
            continue;
        seenHashes.insert(hash);
        out.push_back(std::move(entry.item));
    }
    return out;
}

} // namespace vorn
