/*
 * Caches sentence vectors in a least-recently-used list bounded by bytes, and asks a replaceable
 * backend for the missing ones. prepare fetches many texts in batches, while vector answers one
 * and asks the backend itself on a miss. m_lock guards the cache, the backend and its state, but
 * is released while the backend works. Answers therefore carry the generation they were asked
 * under, and keep drops those that a setBackend has overtaken.
 */
#include "VornTrevani/Search/SentenceEmbedding.h"

#include <QString>

#include <unordered_set>

namespace vorn {

namespace {

// What an entry costs besides its text and components: the list node, the
// index's node and the optional's bookkeeping, roughly.
constexpr size_t entryOverheadBytes = 96;

bool isStopped(const SentenceEmbedding::Stop& stop)
{
    return stop && stop->load();
}

std::string lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

} // namespace

SentenceEmbedding::SentenceEmbedding(Backend backend, size_t capacityBytes)
    : m_backend(std::move(backend))
    , m_capacityBytes(capacityBytes)
{
}

std::shared_ptr<SentenceEmbedding> SentenceEmbedding::shared()
{
    static const auto instance = std::make_shared<SentenceEmbedding>();
    return instance;
}

void SentenceEmbedding::setBackend(Backend backend)
{
    const std::lock_guard lock(m_lock);
    m_backend = std::move(backend);
    // Requests still running against the former backend hold the old number, so their vectors
    // cannot enter the emptied cache.
    ++m_generation;
    m_unavailable = false;
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

size_t SentenceEmbedding::cachedCount() const
{
    const std::lock_guard lock(m_lock);
    return m_entries.size();
}

size_t SentenceEmbedding::cachedBytes() const
{
    const std::lock_guard lock(m_lock);
    return m_bytes;
}

bool SentenceEmbedding::isCached(const std::string& text) const
{
    const std::lock_guard lock(m_lock);
    return m_index.count(text) > 0;
}

void SentenceEmbedding::keep(const std::string& text, std::optional<std::vector<double>> vector, uint64_t generation)
{
    // Called with m_lock held.
    if (generation != m_generation || m_index.count(text))
        return;
    // A 20-byte text with 512 components counts 96 + 20 + 4096 = 4212 bytes. A text without a
    // vector is kept too, so it is not asked for again.
    const size_t bytes = entryOverheadBytes + text.size() + (vector ? vector->size() * sizeof(double) : 0);
    // An entry larger than the whole cache is refused; otherwise the loop below would evict
    // everything, itself included.
    if (bytes > m_capacityBytes)
        return;
    m_entries.push_front({text, std::move(vector), bytes});
    // The index holds list iterators, which stay valid while other entries come and go.
    m_index.emplace(text, m_entries.begin());
    m_bytes += bytes;
    while (m_bytes > m_capacityBytes) {
        const Entry& oldest = m_entries.back();
        m_bytes -= oldest.bytes;
        // The index entry goes first, since oldest refers into the list node that pop_back
        // destroys.
        m_index.erase(oldest.text);
        m_entries.pop_back();
    }
}

bool SentenceEmbedding::fetch(const std::vector<std::string>& texts, const Stop& stop)
{
    Backend backend;
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_lock);
        backend = m_backend;
        generation = m_generation;
    }
    if (!backend)
        return true;
    for (size_t start = 0; start < texts.size(); start += batchLimit) {
        const size_t end = std::min(texts.size(), start + batchLimit);
        std::vector<std::string> batch;
        batch.reserve(end - start);
        // Only the question is lower-cased. The cache key is the text as given, so "Sales" and
        // "sales" are two entries.
        for (size_t i = start; i < end; ++i)
            batch.push_back(lowered(texts[i]));
        if (isStopped(stop))
            return false;
        std::optional<Answers> answers = backend(batch, stop);
        // Taken after the backend returns and released at the end of each batch, so other threads
        // can read the cache between batches. Batches already kept survive a later failure.
        const std::lock_guard lock(m_lock);
        // A stopped request says nothing of the backend: nothing is marked.
        if (isStopped(stop))
            return false;
        // An answer that does not fit the question is as good as none.
        if (!answers || answers->size() != batch.size()) {
            m_unavailable = true;
            return false;
        }
        for (size_t i = start; i < end; ++i)
            keep(texts[i], std::move((*answers)[i - start]), generation);
    }
    return true;
}

void SentenceEmbedding::prepare(const std::vector<std::string>& texts, const Stop& stop)
{
    std::vector<std::string> missing;
    {
        const std::lock_guard lock(m_lock);
        // A new prepare gives a backend that failed earlier another chance.
        m_unavailable = false;
        if (!m_backend)
            return;
        std::unordered_set<std::string> seen;
        for (const std::string& text : texts)
            if (!m_index.count(text) && seen.insert(text).second)
                missing.push_back(text);
    }
    (void)fetch(missing, stop);
}

std::optional<std::vector<double>> SentenceEmbedding::vector(const std::string& text, const Stop& stop)
{
    Backend backend;
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_lock);
        if (const auto found = m_index.find(text); found != m_index.end()) {
            // Moves the entry to the front as the most recently used. splice keeps the iterator
            // valid, so the index needs no update.
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return found->second->vector;
        }
        // After a failure, uncached texts return at once instead of asking again, until prepare or
        // setBackend clears the mark.
        if (!m_backend || m_unavailable || isStopped(stop))
            return std::nullopt;
        backend = m_backend;
        generation = m_generation;
    }
    std::optional<Answers> answers = backend({lowered(text)}, stop);
    const std::lock_guard lock(m_lock);
    if (isStopped(stop))
        return std::nullopt;
    if (!answers || answers->size() != 1) {
        m_unavailable = true;
        return std::nullopt;
    }
    std::optional<std::vector<double>> answer = std::move(answers->front());
    // keep gets a copy because it may refuse the entry, and the caller receives the answer either
    // way.
    keep(text, answer, generation);
    return answer;
}

} // namespace vorn
