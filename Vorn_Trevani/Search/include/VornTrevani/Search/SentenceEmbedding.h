#pragma once
// Sentence vectors for the dataset search, each text asked of the backend at
// most once for the life of the process (the answer that there is none
// included). A text is embedded lower-cased, so "Revenue" and "revenue" share
// a vector but not a cache entry.
//
// This platform has no built-in English sentence embedding, so the shared
// instance has no backend and answers nothing: the search then ranks on
// literal, shape, name and description evidence alone.
//
// No lock: the shared instance is used only from the dataset search's one
// serial worker.

#include "VornTrevani/Search/DatasetSearch.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace vorn {

class SentenceEmbedding final : public DatasetSearchEmbedding {
public:
    // The vector of an already lower-cased text, or none.
    using Backend = std::function<std::optional<std::vector<double>>(const std::string&)>;

    explicit SentenceEmbedding(Backend backend = {})
        : m_backend(std::move(backend))
    {
    }

    // Made once, on first use; lives until the process ends.
    static std::shared_ptr<SentenceEmbedding> shared();

    [[nodiscard]] std::optional<std::vector<double>> vector(const std::string& text) override;

private:
    Backend m_backend;
    std::unordered_map<std::string, std::optional<std::vector<double>>> m_cache;
};

} // namespace vorn
