#pragma once
// Which kind of task a request to the assistant is, offline and in
// milliseconds: the text split into word pieces, embedded with the route
// model and compared with one centroid per route, among the routes that fit
// where the user works (a dataset table, a chart, or neither).
//
// Immutable; any thread.

#include "VornTrevani/Intelligence/IntelligenceRouteModel.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class IntelligenceTaskRoute { lightningFilter, chartChanges, expectations, genericQuestion };
[[nodiscard]] std::string_view routeName(IntelligenceTaskRoute route) noexcept;

enum class IntelligenceRouteSurface { dataset, chart, unknown };

// What a data frame offers to ground a request: its normalised words and
// the embeddings of its names and values.
struct IntelligenceRouteGrounding {
    std::set<std::string> terms;
    std::vector<std::vector<float>> termVectors;
};

class IntelligenceWordPieceTokenizer {
public:
    IntelligenceWordPieceTokenizer(const std::map<std::string, int64_t>& vocabulary, int64_t unkIndex)
        : m_vocabulary(vocabulary)
        , m_unkIndex(unkIndex)
    {
    }

    // Lower case, marks removed ("Año" → "ano"), split at white space;
    // punctuation and symbols are words of their own.
    [[nodiscard]] static std::vector<std::string> basicWords(std::string_view text);
    [[nodiscard]] std::vector<int64_t> tokenize(std::string_view text) const;

private:
    const std::map<std::string, int64_t>& m_vocabulary;
    int64_t m_unkIndex;
};

class IntelligenceRouteClassifier {
public:
    explicit IntelligenceRouteClassifier(IntelligenceRouteModel model);
    // The tokenizer refers to the model's own vocabulary: never copied or moved.
    IntelligenceRouteClassifier(const IntelligenceRouteClassifier&) = delete;
    IntelligenceRouteClassifier& operator=(const IntelligenceRouteClassifier&) = delete;

    // The route model the application builds in (tools/route-model makes
    // it; the application carries it as a resource).
    static constexpr const char* shippedModelPath = ":/vorn-trevani/route-model.bin";
    // A route model is tens of kilobytes; anything far larger is not ours
    // and is refused before it is read.
    static constexpr int64_t largestModelBytes = int64_t(16) << 20;

    struct Loaded {
        std::unique_ptr<IntelligenceRouteClassifier> classifier;
        std::string error; // why there is none
    };
    // Reads and checks the route model at `path` (a file or a resource):
    // refused with its reason when absent, unreadable, too large or not a
    // route model. Nothing is logged here.
    [[nodiscard]] static Loaded load(const std::string& path);
    // The classifier of the route model at `path`, or none.
    [[nodiscard]] static std::unique_ptr<IntelligenceRouteClassifier> fromFile(const std::string& path);
    // The process's classifier over the shipped model, loaded once on first
    // use (also from several threads at once); none when it does not load,
    // and `error` (when given) says why.
    [[nodiscard]] static std::shared_ptr<const IntelligenceRouteClassifier> shared(std::string* error = nullptr);

    [[nodiscard]] std::optional<IntelligenceTaskRoute> classify(std::string_view text, IntelligenceRouteSurface surface,
        const IntelligenceRouteGrounding* grounding) const;
    // The routes a request on `surface` may take besides genericQuestion.
    [[nodiscard]] static std::vector<IntelligenceTaskRoute> candidateRoutes(IntelligenceRouteSurface surface);
    // Whether the grounding adds to `route`'s score.
    [[nodiscard]] static bool usesGrounding(IntelligenceTaskRoute route);
    // Whether a grounding can change any route (a candidate uses it).
    [[nodiscard]] static bool groundingCounts();
    // The texts' terms, and their vectors only when groundingCounts().
    [[nodiscard]] IntelligenceRouteGrounding grounding(const std::vector<std::string>& texts) const;
    // The same, the vectors made when `vectors`.
    [[nodiscard]] IntelligenceRouteGrounding grounding(const std::vector<std::string>& texts, bool vectors) const;
    // The share of the request's content words (fillers left out) that the
    // grounding's terms hold, singular for plural, numbers always: 0 off the
    // dataset surface or without a grounding.
    [[nodiscard]] static float lexicalGrounding(std::string_view text, IntelligenceRouteSurface surface,
        const IntelligenceRouteGrounding* grounding);

    [[nodiscard]] const IntelligenceRouteModel& model() const noexcept { return m_model; }
    [[nodiscard]] static const std::set<std::string>& fillerWords();

private:
    IntelligenceRouteModel m_model;
    IntelligenceWordPieceTokenizer m_tokenizer;
};

} // namespace vorn
