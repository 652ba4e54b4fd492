#pragma once
// Sentence vectors for the dataset search, each text asked of the backend at
// most once while its answer is kept (the answer that there is none
// included). A text is embedded lower-cased, so "Revenue" and "revenue" share
// a vector but not a cache entry.
//
// The backend answers many texts at once (the model runner's embed request),
// at most `batchLimit` a call: prepare() asks for every text not yet known,
// and vector() then answers from what was kept. The cache is bounded (least
// recently used entries go first), so a long session over many frames does
// not grow without end.
//
// A backend that could not be asked (no embedding model loaded, the runner
// not running or gone) leaves nothing behind: its "no vector" would
// otherwise stay for ever once the model is there. After such an answer,
// single texts are not asked again until the next prepare(), so one search
// costs at most a few failed requests, not one a text.
//
// The shared instance has no backend until the application gives it one;
// without one it answers nothing and the search ranks on literal, shape,
// name and description evidence alone.
//
// A caller that may be stopped (the assistant's search tool) passes its stop
// flag: the backend hands it on to the runner's request, and once it is set no
// further text is asked.
//
// Any thread; one lock, never held while the backend works.

#include "VornTrevani/Search/DatasetSearch.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vorn {

class SentenceEmbedding final : public DatasetSearchEmbedding {
public:
    // One answer per text asked, in order: the vector, or none when that text
    // has none.
    using Answers = std::vector<std::optional<std::vector<double>>>;
    // Set by the caller to stop asking; may be null (never stopped).
    using Stop = std::shared_ptr<std::atomic<bool>>;
    // The answers for already lower-cased texts (at most `batchLimit`), or
    // none when the backend could not be asked or was stopped.
    using Backend = std::function<std::optional<Answers>(const std::vector<std::string>&, const Stop&)>;

    static constexpr size_t batchLimit = 256;
    // About 64 MB of vectors: thousands of texts, many searches' worth.
    static constexpr size_t defaultCapacityBytes = size_t(64) << 20;

    explicit SentenceEmbedding(Backend backend = {}, size_t capacityBytes = defaultCapacityBytes);

    // Made once, on first use; lives until the process ends.
    static std::shared_ptr<SentenceEmbedding> shared();

    // A new backend forgets every answer of the old one (another model's
    // vectors do not compare with its).
    void setBackend(Backend backend);

    [[nodiscard]] std::optional<std::vector<double>> vector(const std::string& text) override { return vector(text, {}); }
    void prepare(const std::vector<std::string>& texts) override { prepare(texts, {}); }
    // As above, asking nothing more once `stop` is set.
    [[nodiscard]] std::optional<std::vector<double>> vector(const std::string& text, const Stop& stop);
    void prepare(const std::vector<std::string>& texts, const Stop& stop);

    [[nodiscard]] size_t cachedCount() const;
    [[nodiscard]] size_t cachedBytes() const;
    [[nodiscard]] bool isCached(const std::string& text) const;

private:
    struct Entry {
        std::string text;
        std::optional<std::vector<double>> vector;
        size_t bytes = 0;
    };

    // Asks the backend for `texts` (not cached, distinct) in batches and
    // keeps what it answered; false when it could not be asked.
    bool fetch(const std::vector<std::string>& texts, const Stop& stop);
    void keep(const std::string& text, std::optional<std::vector<double>> vector, uint64_t generation);

    mutable std::mutex m_lock;
    Backend m_backend;
    // Bumped by setBackend(): answers of an older backend are not kept.
    uint64_t m_generation = 0;
    bool m_unavailable = false;
    size_t m_capacityBytes;
    size_t m_bytes = 0;
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

// The shared embedding seen through one caller's stop flag, for a search
// that is to end when its caller stops.
class StoppableSentenceEmbedding final : public DatasetSearchEmbedding {
public:
    StoppableSentenceEmbedding(std::shared_ptr<SentenceEmbedding> embedding, SentenceEmbedding::Stop stop)
        : m_embedding(std::move(embedding))
        , m_stop(std::move(stop))
    {
    }
    [[nodiscard]] std::optional<std::vector<double>> vector(const std::string& text) override
    {
        return m_embedding->vector(text, m_stop);
    }
    void prepare(const std::vector<std::string>& texts) override { m_embedding->prepare(texts, m_stop); }

private:
    std::shared_ptr<SentenceEmbedding> m_embedding;
    SentenceEmbedding::Stop m_stop;
};

} // namespace vorn
