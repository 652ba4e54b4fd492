// Builds the assistant's route model ("route-model.bin") from example
// requests per route (examples/<route>.txt, English and Spanish, one request
// a line): the vocabulary is every word of the examples, each word gets a
// seeded random row (words that carry no meaning about the data weigh less),
// and each route's centroid is the unit mean of its examples' embeddings.
// The model is lexical: requests sharing words with a route's examples lie
// near its centroid.
//
//   route-model EXAMPLES_FOLDER OUTPUT_FILE

#include "VornTrevani/Intelligence/IntelligenceRouteClassifier.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace vorn;

namespace {

constexpr int64_t dims = 256;
constexpr int64_t maxTokens = 64;
constexpr uint32_t seed = 20261219;

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: route-model EXAMPLES_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> routes{"lightningFilter", "chartChanges", "expectations", "genericQuestion"};
    std::map<std::string, std::vector<std::string>> examples;
    std::vector<std::string> vocabulary{"[UNK]"};
    std::map<std::string, int64_t> index{{"[UNK]", 0}};
    for (const std::string& route : routes) {
        examples[route] = readLines(folder + "/" + route + ".txt");
        if (examples[route].empty()) {
            std::fprintf(stderr, "route-model: no examples for %s\n", route.c_str());
            return 1;
        }
        for (const std::string& request : examples[route]) {
            for (const std::string& word : IntelligenceWordPieceTokenizer::basicWords(request)) {
                if (index.emplace(word, int64_t(vocabulary.size())).second)
                    vocabulary.push_back(word);
            }
        }
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-127, 127);
    std::vector<float> scales;
    std::vector<int8_t> table;
    for (const std::string& piece : vocabulary) {
        const bool unknown = piece == "[UNK]";
        const bool filler = IntelligenceRouteClassifier::fillerWords().count(piece) > 0;
        scales.push_back(unknown ? 0.0f : (filler ? 0.25f : 1.0f) / 127.0f);
        for (int64_t j = 0; j < dims; ++j)
            table.push_back(int8_t(value(random)));
    }
    // The model without centroids embeds the examples.
    const std::string bare = writeRouteModel(vocabulary, 0, maxTokens, dims, scales, table, {});
    auto loaded = IntelligenceRouteModel::load(bare);
    const IntelligenceRouteModel& model = std::get<IntelligenceRouteModel>(loaded);
    const IntelligenceWordPieceTokenizer tokenizer(model.vocabulary, model.unkIndex);
    std::vector<std::pair<std::string, std::vector<float>>> centroids;
    for (const std::string& route : routes) {
        std::vector<float> sum(dims, 0.0f);
        for (const std::string& request : examples[route]) {
            if (const auto vector = model.embed(tokenizer.tokenize(request))) {
                for (int64_t j = 0; j < dims; ++j)
                    sum[size_t(j)] += (*vector)[size_t(j)];
            }
        }
        double norm = 0;
        for (const float v : sum)
            norm += double(v) * v;
        norm = std::sqrt(norm);
        for (float& v : sum)
            v = norm > 0 ? float(v / norm) : 0.0f;
        centroids.emplace_back(route, std::move(sum));
    }
    const std::string bytes = writeRouteModel(vocabulary, 0, maxTokens, dims, scales, table, centroids);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "route-model: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
