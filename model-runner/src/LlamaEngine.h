#pragma once
// The one object of the runner that talks to llama.cpp: the loaded model,
// its context, vocabulary and sampler chain, the prompt tokens the context's
// memory holds (so that a request decodes only what differs from the last),
// and an optional second model for sentence vectors.
//
// Every request carries its own cancellation flag: Stop in one feature ends
// only that feature's generation, a cancel sent before its request started
// still counts, and a cancelled generation ends with the failure
// "cancelled" (never an empty success). The flag is read before each
// sampled token and inside llama.cpp's decoding of a long prompt.
//
// The context holds the model's own length, capped by the caller's setting
// (16,384 by default); a prompt that does not fit fails naming both counts.
// Prompt contents are tokenised without special-token parsing (see
// PromptFormat.h); generated pieces are joined as bytes (Utf8Text.h).
//
// Thread-safe: one lock serialises all model work; isLoaded() and the
// cancellation flags are read without it.

#include "PromptFormat.h"

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include <llama.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::modelrunner {

// A failure of the engine: one of RunnerProtocol's failure codes and the
// message for the log and the client.
class EngineError : public std::runtime_error {
public:
    EngineError(std::string code, const std::string& message)
        : std::runtime_error(message)
        , m_code(std::move(code))
    {
    }
    [[nodiscard]] const std::string& code() const noexcept { return m_code; }

private:
    std::string m_code;
};

using CancelFlag = std::atomic<bool>;

struct EngineSettings {
    // The longest context to make (the model's own length when shorter).
    int contextLength = 16384;
    // Threads for generation and prompt decoding; 0: half the machine's, at most 8.
    int threads = 0;
};

class LlamaEngine {
public:
    // Loads the CPU back ends from `backendFolder` (none: llama.cpp's own
    // search) and initialises llama.cpp; no model is loaded.
    explicit LlamaEngine(const std::string& backendFolder = {});
    ~LlamaEngine();
    LlamaEngine(const LlamaEngine&) = delete;
    LlamaEngine& operator=(const LlamaEngine&) = delete;

    // Loads the model at `path` (a loaded one is released first, also when
    // it is the same file). Throws EngineError: invalidPath (not a regular
    // file), modelLoadFailed, contextCreationFailed; afterwards nothing is
    // loaded.
    void load(const std::string& path, const EngineSettings& settings = {});
    // The model for sentence vectors, or none (an empty path unloads it),
    // computed on the same threads as generation.
    void loadEmbedding(const std::string& path, const EngineSettings& settings = {});
    void unload();
    [[nodiscard]] bool isLoaded() const noexcept { return m_isLoaded.load(); }
    [[nodiscard]] bool hasEmbeddingModel() const;

    // Runs the prompt (without opening the model's turn) into the memory,
    // so that a generation of the same conversation decodes only the rest.
    void prefill(const IntelligenceRequest& request, const CancelFlag& cancel);
    // One generation; `onText` (optional) receives each new whole-character
    // piece of the text before the turn marker, in order, on this thread.
    [[nodiscard]] IntelligenceResponse generate(const IntelligenceRequest& request, const CancelFlag& cancel,
        const std::function<void(const std::string&)>& onText = {});
    // Unit-length mean-pooled vectors, one per text; none without an
    // embedding model.
    [[nodiscard]] std::optional<std::vector<std::vector<float>>> embed(const std::vector<std::string>& texts,
        const CancelFlag& cancel);

    // What the last prefill or generation did with the memory (tests, log).
    struct CacheUse {
        int promptTokens = 0;
        int reusedTokens = 0;
        int decodedTokens = 0;
    };
    [[nodiscard]] CacheUse lastCacheUse() const;
    [[nodiscard]] int contextLength() const;
    // The tokens of a formatted prompt, as generation decodes them.
    [[nodiscard]] std::vector<llama_token> tokenize(const FormattedPrompt& prompt) const;
    [[nodiscard]] FormattedPrompt format(const IntelligenceRequest& request, bool addAssistant) const;
    [[nodiscard]] llama_token tokenOf(const std::string& text) const; // -1 unless `text` is one token

private:
    struct Embedding;

    void unloadLocked();
    void requireLoaded() const;
    void configureSampler(double temperature);
    void decodeTokens(const std::vector<llama_token>& tokens, size_t from, int32_t position, const CancelFlag& cancel);
    // The prompt into the memory, reusing the common prefix with the tokens
    // it holds; the count reused.
    int bringPromptIntoMemory(const std::vector<llama_token>& tokens, const CancelFlag& cancel);
    // The token's text; a special token's own text with `special`, else none.
    std::string pieceBytes(llama_token token, bool special = false) const;
    static bool abortRequested(void* engine);

    mutable std::mutex m_lock;
    llama_model* m_model = nullptr;
    llama_context* m_context = nullptr;
    const llama_vocab* m_vocab = nullptr;
    llama_sampler* m_sampler = nullptr;
    std::atomic<bool> m_isLoaded{false};
    std::vector<llama_token> m_cachedTokens;
    double m_currentTemperature = 0.7;
    int m_contextLength = 0;
    CacheUse m_lastCacheUse;
    // The request whose decoding llama.cpp's abort callback watches.
    std::atomic<const CancelFlag*> m_decodingFor{nullptr};
    std::unique_ptr<Embedding> m_embedding;
};

} // namespace vorn::modelrunner
