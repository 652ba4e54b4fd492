#pragma once
// The small embedding model the assistant classifies requests with
// ("route-model.bin"): a word-piece vocabulary, one quantised embedding row
// per piece and one centroid per task route.
//
// File (little-endian, no padding): "VTRM", u32 version 1, u32 tokenizer 1
// (word pieces), u32 dims D, u32 vocabulary count V, u32 unk index, u32 max
// tokens; V entries of u16 length + UTF-8 bytes; V f32 scales; V×D signed
// bytes; u32 centroid count C; C entries of u16 length + UTF-8 route name +
// D f32. Bytes after the last centroid are ignored. Every length is checked
// before it is used: a hostile file is refused, never read past its end.
//
// Immutable once loaded; any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

class IntelligenceRouteModel {
public:
    enum class LoadErrorKind { unsupportedVersion, unsupportedTokenizer, badMagic, truncated, malformedString };
    struct LoadError {
        LoadErrorKind kind;
        uint32_t found = 0; // the version or tokenizer read
        friend bool operator==(const LoadError&, const LoadError&) = default;
    };

    [[nodiscard]] static std::variant<IntelligenceRouteModel, LoadError> load(std::string_view bytes);

    // The unit-length mean of the rows of the first maxTokens indices (those
    // in range); none when nothing is left or the mean has no length.
    [[nodiscard]] std::optional<std::vector<float>> embed(const std::vector<int64_t>& tokens) const;

    int64_t dims = 0;
    std::map<std::string, int64_t> vocabulary;
    int64_t unkIndex = 0;
    int64_t maxTokens = 0;
    std::vector<float> scales;
    std::vector<int8_t> table;
    std::map<std::string, std::vector<float>> centroids;
};

// Writes a model in the file's form (the route-model tool, tests).
[[nodiscard]] std::string writeRouteModel(const std::vector<std::string>& vocabulary, int64_t unkIndex, int64_t maxTokens,
    int64_t dims, const std::vector<float>& scales, const std::vector<int8_t>& table,
    const std::vector<std::pair<std::string, std::vector<float>>>& centroids);

} // namespace vorn
