/*
 * Finds the columns of a dataset that fit a free-text query and says why. run() classifies the
 * query, fetches columns and samples, and collects weighted evidence per column in a Draft: value
 * hits, value shape, name and description words and, unless the query looks like a value, sentence
 * vectors. score() folds the evidence into one number, by which rankedMatches filters, sorts and
 * cuts. The order of steps matters, since the semantic value pass picks its columns by the
 * evidence gathered before it. Data source and embedding are held weakly, and without an embedding
 * the search goes on literally.
 */
#include "VornTrevani/Search/DatasetSearch.h"

#include <QString>
#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>

namespace vorn {

namespace {

// Thresholds of the ranking.
constexpr double semanticThreshold = 0.45;
// Just above one third, so one shared word out of three distinct ones (0.333) is not enough, while
// two out of five (0.4) are.
constexpr double minimumJaccard = 0.34;
// Below the 1.0 of equal texts, because the text may hold further words that the query lacks.
constexpr double allQueryTokensSimilarity = 0.85;
// A weak description hit alone does not reach this: 0.4 × 0.34 = 0.136. A name hit of the same
// similarity does: 0.7 × 0.34 = 0.238.
constexpr double minimumScore = 0.15;
// Together with the next limit this caps the value texts handed to the embedding in one search at
// 12 × 150 = 1800.
constexpr size_t semanticValueDrafts = 12;
constexpr size_t semanticValueSamples = 150;
// Counted in user-perceived characters, not in bytes or UTF-16 units.
constexpr int maximumValueLength = 32;

// One user-perceived character: its first code point decides what it is.
struct Character {
    QString text;
    char32_t first;
};

// Splits at grapheme boundaries, so a letter followed by a combining accent is one Character whose
// first code point is the letter, and it is classified as a letter. Empty text gives no
// characters.
std::vector<Character> characters(const QString& text)
{
    std::vector<Character> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString piece = text.mid(start, end - start);
        const QList<uint> codePoints = piece.toUcs4();
        result.push_back({piece, codePoints.isEmpty() ? char32_t(0) : char32_t(codePoints.front())});
        start = end;
    }
    return result;
}

bool isLetter(char32_t c) { return QChar::isLetter(c); }
bool isNumber(char32_t c) { return QChar::isNumber(c); }

QString lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower();
}

// Grows with the logarithm of the count: 10 occurrences add 0.03, 100 add 0.06, and from about 465
// on the cap of 0.08 holds. Counts below 2 add nothing, which also keeps zero away from the
// logarithm.
double countBonus(int64_t count)
{
    if (count < 2)
        return 0;
    return std::min(0.03 * std::log10(static_cast<double>(count)), 0.08);
}

std::string twoDecimals(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Equal keys keep their earlier order, so ties fall back on the order in which the items were
// gathered. The key is computed anew at each comparison and must not change during the sort.
template <class T, class Key>
void stableSortDescending(std::vector<T>& items, Key key)
{
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) > key(b); });
}

// What is known of one column while the search runs. The evidence decides the score; the values
// are the single samples behind it, kept to be shown with the match.
struct Draft {
    DatasetSearch::Column column;
    std::vector<DatasetSearch::Evidence> evidence;
    std::vector<DatasetSearch::ValueMatch> values;
    std::vector<DatasetSearch::SampleValue> samples;
};

} // namespace

// The count bonus is at most 0.08, less than the gap between neighbouring kinds of literal hit, so
// frequency cannot lift a kind over the next: case-insensitive hits end at 0.98 under exact hits
// at 1.0, prefix hits at 0.73 under 0.9, contained hits at 0.58 under 0.65.
double DatasetSearch::Evidence::weight() const
{
    struct Weigh {
        double operator()(const ExactValue& e) const { return 1.0 + countBonus(e.count); }
        double operator()(const CaseInsensitiveValue& e) const { return 0.9 + countBonus(e.count); }
        double operator()(const PrefixValue& e) const { return 0.65 + countBonus(e.count); }
        double operator()(const ContainedValue& e) const { return 0.5 + countBonus(e.count); }
        double operator()(const ValueShape& e) const { return 0.5 * e.fraction; }
        double operator()(const ColumnName& e) const { return 0.7 * e.similarity; }
        double operator()(const ColumnDescription& e) const { return 0.4 * e.similarity; }
        double operator()(const SemanticColumn& e) const { return 0.6 * e.similarity; }
        double operator()(const SemanticValues& e) const { return 0.5 * e.bestSimilarity + countBonus(e.count); }
    };
    return std::visit(Weigh{}, value);
}

std::string DatasetSearch::Evidence::explanation() const
{
    struct Explain {
        std::string operator()(const ExactValue& e) const { return "exact value hit (" + std::to_string(e.count) + ")"; }
        std::string operator()(const CaseInsensitiveValue& e) const
        {
            return "case-insensitive value hit (" + std::to_string(e.count) + ")";
        }
        std::string operator()(const PrefixValue& e) const { return "values start with it (" + std::to_string(e.count) + ")"; }
        std::string operator()(const ContainedValue& e) const { return "values contain it (" + std::to_string(e.count) + ")"; }
        std::string operator()(const ValueShape& e) const
        {
            // The cast cuts the fraction off: two of three values read as 66%, not 67%.
            return std::to_string(static_cast<int64_t>(e.fraction * 100)) + "% of values share its shape";
        }
        std::string operator()(const ColumnName& e) const { return "column name similarity " + twoDecimals(e.similarity); }
        std::string operator()(const ColumnDescription& e) const { return "description similarity " + twoDecimals(e.similarity); }
        std::string operator()(const SemanticColumn& e) const { return "semantically similar column " + twoDecimals(e.similarity); }
        std::string operator()(const SemanticValues& e) const
        {
            return std::to_string(e.count) + " semantically similar value" + (e.count == 1 ? "" : "s") + " (best "
                + twoDecimals(e.bestSimilarity) + ")";
        }
    };
    return std::visit(Explain{}, value);
}

// The weak pointers do not keep the source or the embedding alive; run() locks the source for its
// whole duration, whereas the embedding is locked anew at each use and may vanish midway.
DatasetSearch::DatasetSearch(
    std::weak_ptr<DatasetSearchDataSource> dataSource, std::weak_ptr<DatasetSearchEmbedding> embedding, Request request)
    : m_dataSource(std::move(dataSource))
    , m_embedding(std::move(embedding))
    , m_request(std::move(request))
{
}

// Each letter becomes an A, so the number of letters counts, while a run of numbers becomes a
// single 9 whatever its length; other characters stay. "AB-1234" and "xy-7" both give "AA-9", but
// "ABC-1" gives "AAA-9".
std::string DatasetSearch::shape(const std::string& text)
{
    QString result;
    bool afterNumber = false;
    for (const Character& character : characters(QString::fromStdString(text))) {
        if (isLetter(character.first)) {
            result += u'A';
            afterNumber = false;
        } else if (isNumber(character.first)) {
            if (!afterNumber)
                result += u'9';
            afterNumber = true;
        } else {
            result += character.text;
            afterNumber = false;
        }
    }
    return result.toStdString();
}

// True for a text of at most 32 characters without a space that holds something other than
// letters. "AB-12" qualifies, and so does "order_id" because of the underscore; "revenue" does
// not, nor does empty text. A yes turns the vector search off for the query and the shape
// comparison on.
bool DatasetSearch::looksLikeValue(const std::string& query)
{
    const auto all = characters(QString::fromStdString(query));
    if (all.size() > static_cast<size_t>(maximumValueLength))
        return false;
    bool valueCharacter = false;
    for (const Character& character : all) {
        if (character.first == U' ')
            return false;
        if (isNumber(character.first) || !isLetter(character.first))
            valueCharacter = true;
    }
    return valueCharacter;
}

// Lowered words in order of first appearance, without duplicates. They end at characters that are
// neither letter nor number, and before an upper-case letter that follows a lower-case one:
// "orderID" gives "order" and "id", while "HTTPServer" stays whole because no lower-case letter
// precedes the S.
std::vector<std::string> DatasetSearch::tokens(const std::string& text)
{
    std::vector<std::string> result;
    std::set<std::string> seen;
    QString current;
    const auto finish = [&] {
        if (current.isEmpty())
            return;
        std::string token = current.toLower().toStdString();
        if (seen.insert(token).second)
            result.push_back(std::move(token));
        current.clear();
    };
    bool previousLower = false;
    for (const Character& character : characters(QString::fromStdString(text))) {
        const char32_t c = character.first;
        if (!isLetter(c) && !isNumber(c)) {
            finish();
            // Resetting this matters little for the split itself, since the word has just ended,
            // but keeps the flag about the current word.
            previousLower = false;
            continue;
        }
        if (QChar::isUpper(c) && previousLower)
            finish();
        current += character.text;
        previousLower = QChar::isLower(c);
    }
    // The last word has no separator after it and would be lost without this call.
    finish();
    return result;
}

std::vector<double> DatasetSearch::unitVector(std::vector<double> vector)
{
    const double length = std::sqrt(std::inner_product(vector.begin(), vector.end(), vector.begin(), 0.0));
    // A zero vector is returned as it is; dividing by its length would fill it with NaN.
    if (length == 0)
        return vector;
    for (double& component : vector)
        component /= length;
    return vector;
}

// The cosine of the angle between the vectors: both are scaled to length 1, so their dot product
// needs no further division. Empty vectors or vectors of different lengths cannot be compared and
// give no value.
std::optional<double> DatasetSearch::similarity(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.empty() || a.size() != b.size())
        return std::nullopt;
    const auto ua = unitVector(a);
    const auto ub = unitVector(b);
    return std::inner_product(ua.begin(), ua.end(), ub.begin(), 0.0);
}

// Compares by words, in falling order of certainty: equal but for case gives 1.0, every query word
// present gives 0.85, and otherwise the share of common words counts if it is large enough. No
// value means no evidence, which includes texts without a single letter or number, even when they
// are equal.
std::optional<double> DatasetSearch::textSimilarity(const std::string& query, const std::string& text)
{
    const auto queryTokens = tokens(query);
    const auto textTokens = tokens(text);
    if (queryTokens.empty() || textTokens.empty())
        return std::nullopt;
    if (QString::fromStdString(query).compare(QString::fromStdString(text), Qt::CaseInsensitive) == 0)
        return 1.0;
    const std::set<std::string> theirs(textTokens.begin(), textTokens.end());
    const auto shared = static_cast<size_t>(
        std::count_if(queryTokens.begin(), queryTokens.end(), [&](const std::string& token) { return theirs.count(token) > 0; }));
    if (shared == 0)
        return std::nullopt;
    if (shared == queryTokens.size())
        return allQueryTokensSimilarity;
    // Shared words over distinct words of both sides. "customer order total" against "order total
    // amount eur" shares 2 of 3 + 4 − 2 = 5 words, which gives 0.4. The token lists hold no
    // duplicates, so the sizes can be used as they are.
    const double jaccard = static_cast<double>(shared) / static_cast<double>(queryTokens.size() + theirs.size() - shared);
    if (jaccard < minimumJaccard)
        return std::nullopt;
    return jaccard;
}

// Puts name, type, description and up to five samples into one sentence for the embedding, such as
// "city (text) — Place of sale. Examples: Oslo, Rome". Parts that are missing or empty are left
// out with their punctuation.
std::string DatasetSearch::embeddingText(const Column& column, const std::vector<SampleValue>& samples)
{
    std::string text = column.name + " (" + column.typeName + ")";
    if (column.description && !column.description->empty())
        text += " \u2014 " + *column.description;
    if (!samples.empty()) {
        text += ". Examples: ";
        for (size_t i = 0; i < std::min<size_t>(samples.size(), 5); ++i)
            text += (i ? ", " : "") + samples[i].text;
    }
    return text;
}

// The strongest evidence counts in full and the rest by half, so further hints help without
// outweighing a good hit easily: weights 0.3, 1.0 and 0.7 give 1.0 + 0.5 × (0.7 + 0.3) = 1.5. The
// sort is what brings the strongest to the front.
double DatasetSearch::score(const std::vector<Evidence>& evidence)
{
    if (evidence.empty())
        return 0;
    std::vector<double> weights;
    for (const Evidence& item : evidence)
        weights.push_back(item.weight());
    std::sort(weights.begin(), weights.end(), std::greater<>());
    return weights.front() + 0.5 * std::accumulate(weights.begin() + 1, weights.end(), 0.0);
}

namespace {

// The query as the search compares it: as typed, lowered, and by its shape.
struct SearchQuery {
    std::string text;
    QString loweredText;
    std::string shape;
    bool valueLike = false;
};

// The query's sentence vector, and what is similar enough to it.
struct QueryVector {
    std::weak_ptr<DatasetSearchEmbedding> embedding;
    std::vector<double> unit; // empty: no semantic search

    [[nodiscard]] bool isSemantic() const { return !unit.empty(); }
    // No value stands for several cases alike: the embedding is gone, it has no vector for the
    // text, the lengths differ, or the similarity lies below the threshold. Callers therefore
    // treat a value as evidence without testing it again.
    [[nodiscard]] std::optional<double> similarityTo(const std::string& text) const
    {
        const auto model = embedding.lock();
        if (!model)
            return std::nullopt;
        const auto vector = model->vector(text);
        if (!vector || vector->empty())
            return std::nullopt;
        const auto value = DatasetSearch::similarity(DatasetSearch::unitVector(*vector), unit);
        if (!value || *value < semanticThreshold)
            return std::nullopt;
        return value;
    }
    // Hands over a whole batch in one call, before similarityTo asks for the vectors one by one.
    void prepare(const std::vector<std::string>& texts) const
    {
        if (const auto model = embedding.lock())
            model->prepare(texts);
    }
};

// A value-like query asks for no vector: it is found among the values.
QueryVector queryVectorOf(const SearchQuery& query, std::weak_ptr<DatasetSearchEmbedding> embedding)
{
    QueryVector result{std::move(embedding), {}};
    if (query.valueLike)
        return result;
    // When the embedding is gone or has no vector for the query, the unit vector stays empty and
    // run() skips both semantic passes.
    if (const auto model = result.embedding.lock()) {
        model->prepare({query.text});
        if (auto vector = model->vector(query.text))
            result.unit = DatasetSearch::unitVector(std::move(*vector));
    }
    return result;
}

// The sampled values equal to the query (exactly or but for case), starting
// with it or containing it, and the share shaped like a value-like query.
void addValueEvidence(Draft& draft, const SearchQuery& query)
{
    using Evidence = DatasetSearch::Evidence;
    using Kind = DatasetSearch::ValueMatchKind;
    // The first four add up occurrences, whereas sameShape counts samples, because it is later
    // divided by the number of samples.
    int64_t exact = 0, caseInsensitive = 0, prefix = 0, contained = 0, sameShape = 0;
    for (const DatasetSearch::SampleValue& sample : draft.samples) {
        const QString lowerText = lowered(sample.text);
        // Each sample counts for one kind of hit, the strongest. The order of the tests is
        // essential: an equal text also starts with the query and contains it.
        if (sample.text == query.text) {
            exact += sample.count;
            draft.values.push_back({sample.text, sample.count, Kind::exact});
        } else if (lowerText == query.loweredText) {
            caseInsensitive += sample.count;
            draft.values.push_back({sample.text, sample.count, Kind::caseInsensitive});
        } else if (lowerText.startsWith(query.loweredText)) {
            prefix += sample.count;
            draft.values.push_back({sample.text, sample.count, Kind::prefix});
        } else if (lowerText.contains(query.loweredText)) {
            contained += sample.count;
            draft.values.push_back({sample.text, sample.count, Kind::contained});
        }
        // Tested apart from the chain above, so a sample can be a hit and share the shape as well.
        if (query.valueLike && DatasetSearch::shape(sample.text) == query.shape)
            ++sameShape;
    }
    // Keeps the division below from dividing by zero, as when the search is limited to columns and
    // no samples were fetched.
    if (draft.samples.empty())
        return;
    if (exact >= 1)
        draft.evidence.push_back({Evidence::ExactValue{exact}});
    if (caseInsensitive >= 1)
        draft.evidence.push_back({Evidence::CaseInsensitiveValue{caseInsensitive}});
    if (prefix >= 1)
        draft.evidence.push_back({Evidence::PrefixValue{prefix}});
    if (contained >= 1)
        draft.evidence.push_back({Evidence::ContainedValue{contained}});
    // With 3 of 4 samples of the same shape the fraction is 0.75, which later weighs 0.5 × 0.75 =
    // 0.375.
    const double fraction = static_cast<double>(sameShape) / static_cast<double>(draft.samples.size());
    if (query.valueLike && fraction >= 0.5)
        draft.evidence.push_back({Evidence::ValueShape{fraction}});
}

// Name and description are judged separately, so a column can earn evidence from both.
void addNameEvidence(Draft& draft, const SearchQuery& query)
{
    using Evidence = DatasetSearch::Evidence;
    const DatasetSearch::Column& column = draft.column;
    if (const auto name = DatasetSearch::textSimilarity(query.text, column.name))
        draft.evidence.push_back({Evidence::ColumnName{*name}});
    if (column.description && !column.description->empty())
        if (const auto description = DatasetSearch::textSimilarity(query.text, *column.description))
            draft.evidence.push_back({Evidence::ColumnDescription{*description}});
}

// The columns as a whole, their vectors asked for together.
void addSemanticColumnEvidence(std::vector<Draft>& drafts, const QueryVector& query)
{
    std::vector<std::string> texts;
    texts.reserve(drafts.size());
    for (const Draft& draft : drafts)
        texts.push_back(DatasetSearch::embeddingText(draft.column, draft.samples));
    // texts[d] belongs to drafts[d]; the drafts must not be reordered between building the texts
    // and the loop below.
    query.prepare(texts);
    for (size_t d = 0; d < drafts.size(); ++d)
        if (const auto similar = query.similarityTo(texts[d]))
            drafts[d].evidence.push_back({DatasetSearch::Evidence::SemanticColumn{*similar}});
}

// The first samples of a draft that no value evidence names yet.
std::vector<const DatasetSearch::SampleValue*> unnotedSamples(const Draft& draft)
{
    std::set<std::string> noted;
    for (const DatasetSearch::ValueMatch& match : draft.values)
        noted.insert(match.text);
    // The pointers lead into draft.samples and hold only while that vector is left unchanged. The
    // limit applies to the samples looked at, noted ones included, so fewer may come back.
    std::vector<const DatasetSearch::SampleValue*> result;
    for (size_t s = 0; s < std::min(draft.samples.size(), semanticValueSamples); ++s)
        if (!noted.count(draft.samples[s].text))
            result.push_back(&draft.samples[s]);
    return result;
}

// Only the most promising columns are worth embedding their values for.
void addSemanticValueEvidence(std::vector<Draft>& drafts, const QueryVector& query)
{
    // Reorders the caller's drafts for good, which also settles how drafts of equal final score
    // are ordered later.
    stableSortDescending(drafts, [](const Draft& draft) { return DatasetSearch::score(draft.evidence); });
    const size_t promising = std::min(drafts.size(), semanticValueDrafts);
    std::vector<std::string> valueTexts;
    for (size_t d = 0; d < promising; ++d)
        for (const DatasetSearch::SampleValue* sample : unnotedSamples(drafts[d]))
            valueTexts.push_back(sample->text);
    query.prepare(valueTexts);
    // Stops early once the embedding is gone. The list is built again here and equals the one
    // prepared above, since a draft's values grow only after its own list has been made.
    for (size_t d = 0; d < promising && query.embedding.lock(); ++d) {
        Draft& draft = drafts[d];
        int64_t similarCount = 0;
        double best = 0;
        for (const DatasetSearch::SampleValue* sample : unnotedSamples(draft)) {
            if (const auto similar = query.similarityTo(sample->text)) {
                best = similarCount == 0 ? *similar : std::max(best, *similar);
                ++similarCount;
                draft.values.push_back({sample->text, sample->count, DatasetSearch::ValueMatchKind::semantic});
            }
        }
        // One entry of evidence for the whole column, with the best similarity and the number of
        // similar samples, not the sum of their occurrences.
        if (similarCount > 0)
            draft.evidence.push_back({DatasetSearch::Evidence::SemanticValues{best, similarCount}});
    }
}

// A negative count is taken as 0 and empties the list; a list that is already short enough stays
// as it is.
template <class T>
void keepFirst(std::vector<T>& items, int64_t count)
{
    if (items.size() > static_cast<size_t>(std::max<int64_t>(0, count)))
        items.resize(static_cast<size_t>(std::max<int64_t>(0, count)));
}

// The drafts that score enough, best first, each with its strongest
// evidence and most frequent values first.
std::vector<DatasetSearch::Match> rankedMatches(std::vector<Draft>& drafts, const DatasetSearch::Request& request)
{
    std::vector<DatasetSearch::Match> matches;
    for (Draft& draft : drafts) {
        // Taken before the evidence is moved into the match. Cutting the values further down does
        // not touch it, so hits that are no longer listed still count.
        const double draftScore = DatasetSearch::score(draft.evidence);
        if (draftScore < minimumScore)
            continue;
        stableSortDescending(draft.evidence, [](const DatasetSearch::Evidence& evidence) { return evidence.weight(); });
        stableSortDescending(draft.values, [](const DatasetSearch::ValueMatch& value) { return value.count; });
        keepFirst(draft.values, request.maximumValuesPerMatch);
        matches.push_back({std::move(draft.column), draftScore, std::move(draft.evidence), std::move(draft.values)});
    }
    stableSortDescending(matches, [](const DatasetSearch::Match& match) { return match.score; });
    keepFirst(matches, request.maximumMatches);
    return matches;
}

} // namespace

DatasetSearch::Result DatasetSearch::run() const
{
    const QString trimmed = QString::fromStdString(m_request.query).trimmed();
    const auto source = m_dataSource.lock();
    // A blank query or a vanished source ends the search with a default result, before columns are
    // asked for.
    if (trimmed.isEmpty() || !source)
        return {};
    SearchQuery query{trimmed.toStdString(), trimmed.toLower(), {}, false};
    query.shape = shape(query.text);
    query.valueLike = looksLikeValue(query.text);
    const QueryVector queryVector = queryVectorOf(query, m_embedding);

    const auto columns = source->columns();
    std::vector<Draft> drafts;
    for (const Column& column : columns) {
        Draft draft{column, {}, {}, {}};
        // Without samples, addValueEvidence finds nothing, and that is how the columns scope
        // leaves values out.
        if (m_request.scope != Scope::columns)
            draft.samples = source->samples(column.name, m_request.sampleLimit);
        addValueEvidence(draft, query);
        if (m_request.scope != Scope::values)
            addNameEvidence(draft, query);
        drafts.push_back(std::move(draft));
    }
    // Must come before the removal below, so that a column whose sole evidence is its meaning
    // survives.
    if (queryVector.isSemantic() && m_request.scope != Scope::values)
        addSemanticColumnEvidence(drafts, queryVector);
    // Columns without evidence go before the values are compared by meaning, so that pass can
    // strengthen a column but does not bring one in.
    drafts.erase(std::remove_if(drafts.begin(), drafts.end(), [](const Draft& draft) { return draft.evidence.empty(); }),
        drafts.end());
    if (queryVector.isSemantic() && m_request.scope != Scope::columns)
        addSemanticValueEvidence(drafts, queryVector);

    Result result;
    // Counts the columns looked at, including those dropped without evidence.
    result.searchedColumnCount = static_cast<int64_t>(columns.size());
    result.matches = rankedMatches(drafts, m_request);
    return result;
}

} // namespace vorn
