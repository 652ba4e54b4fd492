#pragma once
// Which column of one frame a short reference points at: an identifier such
// as "C-01123", a fragment of a value, or a concept such as "revenue". Every
// column that matches comes with its evidence (literal hits among its sampled
// values, the share of values shaped like the query, token similarity to its
// name and description, sentence-vector similarity to the column and to its
// values), each piece with a weight; a column's score combines its weights.
//
// The search reads its input only through the two interfaces below, so the
// assistant hands it a snapshot taken on the main thread and ranks on a
// worker. A search is made for one call and run once; it keeps no state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

class DatasetSearchDataSource;
class DatasetSearchEmbedding;

class DatasetSearch {
public:
    struct SampleValue {
        std::string text;
        int64_t count = 0;
        friend bool operator==(const SampleValue&, const SampleValue&) = default;
    };

    struct Column {
        std::string name;
        // The engine's SQL name of the column's type.
        std::string typeName;
        std::optional<std::string> description;
        friend bool operator==(const Column&, const Column&) = default;
    };

    enum class Scope {
        automatic, // values, names, descriptions and semantics
        values,    // sampled values only
        columns,   // names, descriptions and the column as a whole; no values read
    };

    struct Request {
        std::string query; // trimmed when the search runs
        Scope scope = Scope::automatic;
        int64_t maximumMatches = 8;
        int64_t maximumValuesPerMatch = 5;
        int64_t sampleLimit = 1500;
    };

    enum class ValueMatchKind { exact, caseInsensitive, prefix, contained, semantic };

    struct ValueMatch {
        std::string text;
        int64_t count = 0;
        ValueMatchKind kind = ValueMatchKind::exact;
        friend bool operator==(const ValueMatch&, const ValueMatch&) = default;
    };

    // One reason why a column matched.
    struct Evidence {
        struct ExactValue { int64_t count; friend bool operator==(const ExactValue&, const ExactValue&) = default; };
        struct CaseInsensitiveValue { int64_t count; friend bool operator==(const CaseInsensitiveValue&, const CaseInsensitiveValue&) = default; };
        struct PrefixValue { int64_t count; friend bool operator==(const PrefixValue&, const PrefixValue&) = default; };
        struct ContainedValue { int64_t count; friend bool operator==(const ContainedValue&, const ContainedValue&) = default; };
        struct ValueShape { double fraction; friend bool operator==(const ValueShape&, const ValueShape&) = default; };
        struct ColumnName { double similarity; friend bool operator==(const ColumnName&, const ColumnName&) = default; };
        struct ColumnDescription { double similarity; friend bool operator==(const ColumnDescription&, const ColumnDescription&) = default; };
        struct SemanticColumn { double similarity; friend bool operator==(const SemanticColumn&, const SemanticColumn&) = default; };
        struct SemanticValues {
            double bestSimilarity;
            int64_t count; // distinct values similar enough
            friend bool operator==(const SemanticValues&, const SemanticValues&) = default;
        };
        using Case = std::variant<ExactValue, CaseInsensitiveValue, PrefixValue, ContainedValue, ValueShape, ColumnName,
            ColumnDescription, SemanticColumn, SemanticValues>;

        Case value;

        [[nodiscard]] double weight() const;
        // "exact value hit (12)", "66% of values share its shape", …
        [[nodiscard]] std::string explanation() const;
        friend bool operator==(const Evidence&, const Evidence&) = default;
    };

    struct Match {
        Column column;
        double score = 0;
        std::vector<Evidence> evidence; // highest weight first
        std::vector<ValueMatch> values; // highest count first
    };

    struct Result {
        std::vector<Match> matches; // best first
        // How many columns the data source listed; 0 when the search stopped
        // before asking it (a blank query, no data source).
        int64_t searchedColumnCount = 0;
    };

    // Both references are held weakly: the caller keeps them alive while the
    // search runs, and a source gone by then searches nothing.
    DatasetSearch(std::weak_ptr<DatasetSearchDataSource> dataSource, std::weak_ptr<DatasetSearchEmbedding> embedding, Request request);

    void setDataSource(std::weak_ptr<DatasetSearchDataSource> dataSource) { m_dataSource = std::move(dataSource); }
    void setEmbedding(std::weak_ptr<DatasetSearchEmbedding> embedding) { m_embedding = std::move(embedding); }
    [[nodiscard]] const Request& request() const noexcept { return m_request; }

    // Never fails.
    [[nodiscard]] Result run() const;

    // The text functions the ranking is made of, public for their tests.
    // Letters become "A", a run of number characters one "9", the rest stays:
    // "AB-1234" is "AA-9".
    [[nodiscard]] static std::string shape(const std::string& text);
    // At most 32 characters, no space, and a number or a character that is
    // neither letter nor number: "C-01123", "2024", "a.b".
    [[nodiscard]] static bool looksLikeValue(const std::string& query);
    // Distinct lower-cased runs of letters and numbers, split where an upper-
    // case letter follows a lower-case one ("orderID" is order, id).
    [[nodiscard]] static std::vector<std::string> tokens(const std::string& text);
    [[nodiscard]] static std::vector<double> unitVector(std::vector<double> vector);
    // Cosine of two unit vectors; none unless their lengths agree and are not 0.
    [[nodiscard]] static std::optional<double> similarity(const std::vector<double>& a, const std::vector<double>& b);
    [[nodiscard]] static std::optional<double> textSimilarity(const std::string& query, const std::string& text);
    // "name (TYPE) — description. Examples: a, b, c, d, e"
    [[nodiscard]] static std::string embeddingText(const Column& column, const std::vector<SampleValue>& samples);
    // The highest weight plus half of all the others.
    [[nodiscard]] static double score(const std::vector<Evidence>& evidence);

private:
    std::weak_ptr<DatasetSearchDataSource> m_dataSource;
    std::weak_ptr<DatasetSearchEmbedding> m_embedding;
    Request m_request;
};

// The columns to search and their sampled values.
class DatasetSearchDataSource {
public:
    virtual ~DatasetSearchDataSource() = default;
    // In the order they are considered.
    [[nodiscard]] virtual std::vector<DatasetSearch::Column> columns() = 0;
    // Up to `limit` values of the named column, distinct by text; none for a
    // name that is not a column. Never fails.
    [[nodiscard]] virtual std::vector<DatasetSearch::SampleValue> samples(const std::string& column, int64_t limit) = 0;
};

// Sentence vectors of texts; none when a text cannot be embedded.
class DatasetSearchEmbedding {
public:
    virtual ~DatasetSearchEmbedding() = default;
    [[nodiscard]] virtual std::optional<std::vector<double>> vector(const std::string& text) = 0;
    // The texts whose vectors are about to be asked for, so an embedding that
    // computes many at once can do so; vector() answers the same either way.
    virtual void prepare(const std::vector<std::string>& texts) { (void)texts; }
};

} // namespace vorn
