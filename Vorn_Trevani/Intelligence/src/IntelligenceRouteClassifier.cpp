/*
 * Sorts a short typed request into a task route by comparing its embedding with stored route
 * vectors. load reads and checks a model file, and shared keeps one instance made from the shipped
 * model. classify splits the text into words, turns them into vocabulary indexes, has the model
 * embed those and scores the routes the surface allows against the generic one. The same word
 * splitting feeds grounding, whose result a caller hands to classify, so both must keep
 * normalising text alike.
 */
#include "VornTrevani/Intelligence/IntelligenceRouteClassifier.h"

#include <QFile>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vorn {

namespace {

// The units differ: shortestText counts visible characters in classify but code points in
// grounding, mostWords counts punctuation signs too, and longestWord counts code points, not
// bytes.
constexpr size_t shortestText = 2;
constexpr size_t mostWords = 14;
constexpr size_t longestWord = 100;
constexpr size_t mostTermVectors = 1500;
constexpr size_t mostTerms = 4000;
constexpr float filterGroundingWeight = 0.12f;
// The best route must clear both bars. With a generic score of 0.35, a route at 0.40 fails, as
// 0.05 is under the margin; with a generic score of 0.05, a route at 0.14 has margin enough but
// stays under lowestScore.
constexpr float marginOverGeneric = 0.06f;
constexpr float lowestScore = 0.15f;

// Gives the cosine similarity when both vectors have length one, as those from embed do. An empty
// vector scores 0.
float dot(const std::vector<float>& a, const std::vector<float>& b)
{
    const size_t n = std::min(a.size(), b.size());
    float sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

bool isPunctuationOrSymbol(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other: return true;
    default: return false;
    }
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

std::string toUtf8(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

// Splits text into lower-case words without accents, with each punctuation sign or symbol as a
// word of its own. Decomposing to form D parts a letter from its accent, so that the loop can drop
// the mark: "Café, 12%" gives cafe, a comma, 12 and %. Classifying, tokenizing and grounding rely
// on this one form; a change here alters which vocabulary entries and terms match.
std::vector<std::u32string> basicWords32(std::string_view text)
{
    const QString prepared = QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().normalized(QString::NormalizationForm_D);
    std::vector<std::u32string> words;
    std::u32string current;
    for (const char32_t c : prepared.toStdU32String()) {
        if (isMark(c))
            continue;
        if (QChar::isSpace(c)) {
            if (!current.empty())
                words.push_back(std::move(current));
            current.clear();
        } else if (isPunctuationOrSymbol(c)) {
            if (!current.empty())
                words.push_back(std::move(current));
            current.clear();
            words.push_back(std::u32string(1, c));
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

// Characters as a reader counts them: an accent written apart from its
// letter, or an emoji with its skin tone, is one.
size_t characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    size_t count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// all_of holds for an empty word, hence the separate check. A mixed word such as 3d does not
// count.
bool allNumeric(const std::u32string& word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char32_t c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Number_DecimalDigit || category == QChar::Number_Letter || category == QChar::Number_Other;
    });
}

} // namespace

// These spellings are also the keys by which classify looks up centroids in the model. Renaming
// one here but not in the model file makes the lookup miss, and classify then passes the route
// over. The return after the switch serves a value outside the enumeration.
std::string_view routeName(IntelligenceTaskRoute route) noexcept
{
    switch (route) {
    case IntelligenceTaskRoute::lightningFilter: return "lightningFilter";
    case IntelligenceTaskRoute::chartChanges: return "chartChanges";
    case IntelligenceTaskRoute::expectations: return "expectations";
    case IntelligenceTaskRoute::genericQuestion: return "genericQuestion";
    }
    return "genericQuestion";
}

std::vector<std::string> IntelligenceWordPieceTokenizer::basicWords(std::string_view text)
{
    std::vector<std::string> words;
    for (const std::u32string& word : basicWords32(text))
        words.push_back(toUtf8(word));
    return words;
}

// Cuts each word greedily into the longest vocabulary pieces, those after the first carrying the
// ## prefix. With play and ##ing in the vocabulary, playing gives two indexes. If some part of a
// word has no piece, the whole word becomes one m_unkIndex and the pieces already found are
// dropped.
std::vector<int64_t> IntelligenceWordPieceTokenizer::tokenize(std::string_view text) const
{
    std::vector<int64_t> tokens;
    for (const std::u32string& word : basicWords32(text)) {
        // The piece search tries up to n + (n-1) + ... + 1 candidates, 5050 for a word of 100 code
        // points, so this limit bounds the work one long word can cause.
        if (word.size() > longestWord) {
            tokens.push_back(m_unkIndex);
            continue;
        }
        std::vector<int64_t> pieces;
        size_t start = 0;
        bool known = true;
        while (start < word.size()) {
            bool found = false;
            for (size_t end = word.size(); end > start; --end) {
                std::string candidate = toUtf8(word.substr(start, end - start));
                if (start > 0)
                    candidate = "##" + candidate;
                if (const auto entry = m_vocabulary.find(candidate); entry != m_vocabulary.end()) {
                    pieces.push_back(entry->second);
                    start = end;
                    found = true;
                    break;
                }
            }
            if (!found) {
                known = false;
                break;
            }
        }
        if (known)
            tokens.insert(tokens.end(), pieces.begin(), pieces.end());
        else
            tokens.push_back(m_unkIndex);
    }
    return tokens;
}

// The tokenizer is built from m_model, not from the parameter, which has already been moved from.
// Members initialise in declaration order, so m_model must stay declared before m_tokenizer.
IntelligenceRouteClassifier::IntelligenceRouteClassifier(IntelligenceRouteModel model)
    : m_model(std::move(model))
    , m_tokenizer(m_model.vocabulary, m_model.unkIndex)
{
}

// Returns either a classifier with an empty error or a null classifier with a sentence that says
// what failed. The size is checked before opening, so an oversized file is turned down unread.
IntelligenceRouteClassifier::Loaded IntelligenceRouteClassifier::load(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.exists())
        return {nullptr, "The route model " + path + " is missing."};
    if (file.size() > largestModelBytes)
        return {nullptr, "The route model " + path + " is " + std::to_string(file.size()) + " bytes, more than the "
                    + std::to_string(largestModelBytes) + " a route model may have."};
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, "The route model " + path + " cannot be read: " + file.errorString().toStdString()};
    // Read to the limit only, should the file have grown since.
    const QByteArray bytes = file.read(largestModelBytes + 1);
    if (bytes.size() > largestModelBytes)
        return {nullptr, "The route model " + path + " is larger than a route model may be."};
    auto loaded = IntelligenceRouteModel::load(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (auto* model = std::get_if<IntelligenceRouteModel>(&loaded))
        return {std::make_unique<IntelligenceRouteClassifier>(std::move(*model)), {}};
    const IntelligenceRouteModel::LoadError& error = std::get<IntelligenceRouteModel::LoadError>(loaded);
    std::string reason;
    switch (error.kind) {
    case IntelligenceRouteModel::LoadErrorKind::badMagic: reason = "it does not start as a route model does"; break;
    case IntelligenceRouteModel::LoadErrorKind::unsupportedVersion: reason = "its version " + std::to_string(error.found) + " is not 1"; break;
    case IntelligenceRouteModel::LoadErrorKind::unsupportedTokenizer:
        reason = "its tokenizer " + std::to_string(error.found) + " is not the word-piece tokenizer";
        break;
    case IntelligenceRouteModel::LoadErrorKind::truncated: reason = "it ends before its last field"; break;
    case IntelligenceRouteModel::LoadErrorKind::malformedString: reason = "a word or route name in it is not UTF-8"; break;
    }
    return {nullptr, "The route model " + path + " does not read: " + reason + "."};
}

std::unique_ptr<IntelligenceRouteClassifier> IntelligenceRouteClassifier::fromFile(const std::string& path)
{
    return load(path).classifier;
}

// A failed first load is kept as well: later callers get the same null pointer and the same
// reason. On success error is overwritten with an empty text, so a caller's old message does not
// linger.
std::shared_ptr<const IntelligenceRouteClassifier> IntelligenceRouteClassifier::shared(std::string* error)
{
    // Made once (a function-local static is safe against concurrent first
    // use) and never retried: the resource cannot change while we run.
    struct Once {
        std::shared_ptr<const IntelligenceRouteClassifier> classifier;
        std::string error;
    };
    static const Once once = [] {
        Loaded loaded = load(shippedModelPath);
        return Once{std::move(loaded.classifier), std::move(loaded.error)};
    }();
    if (error)
        *error = once.error;
    return once.classifier;
}

// Words left out of the lexical share, in English and Spanish. They are compared with words from
// basicWords32, so an entry must be lower case and without accents: más arrives as mas.
const std::set<std::string>& IntelligenceRouteClassifier::fillerWords()
{
    static const std::set<std::string> words{"the", "a", "an", "only", "just", "show", "me", "all", "of", "in", "on", "to", "with",
        "without", "and", "or", "is", "are", "for", "by", "not", "no", "hide", "filter", "where", "under", "over", "above", "below",
        "than", "less", "more", "los", "las", "el", "la", "un", "una", "de", "del", "con", "sin", "solo", "que", "es", "son",
        "para", "por", "y", "o", "en", "muestra", "filtra", "donde", "menos", "mas", "mayores", "menores"};
    return words;
}

// nullopt means no verdict, for text under two characters or without an embedding. genericQuestion
// is a verdict, given when the request is long, the surface has no routes or no route stands out.
// grounding may be null and counts only on a dataset surface.
std::optional<IntelligenceTaskRoute> IntelligenceRouteClassifier::classify(std::string_view text, IntelligenceRouteSurface surface,
    const IntelligenceRouteGrounding* grounding) const
{
    const QString trimmed = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    if (characterCount(trimmed) < shortestText)
        return std::nullopt;
    const std::string request = trimmed.toStdString();
    const std::vector<std::u32string> words = basicWords32(request);
    // Punctuation counts, so fourteen words and a question mark make fifteen and go to the generic
    // route without being embedded.
    if (words.size() > mostWords)
        return IntelligenceTaskRoute::genericQuestion;

    const bool grounded = surface == IntelligenceRouteSurface::dataset && grounding;
    const float lexical = lexicalGrounding(request, surface, grounding);
    const std::optional<std::vector<float>> embedding = m_model.embed(m_tokenizer.tokenize(request));
    if (!embedding)
        return std::nullopt;
    float semantic = 0;
    if (grounded) {
        for (const std::vector<float>& term : grounding->termVectors)
            semantic = std::max(semantic, dot(*embedding, term));
    }
    const auto generic = m_model.centroids.find("genericQuestion");
    // Without a generic centroid the baseline is 0, and lowestScore, the higher bar, then decides
    // alone.
    const float baseline = generic == m_model.centroids.end() ? 0.0f : dot(*embedding, generic->second);

    const std::vector<IntelligenceTaskRoute> candidates = candidateRoutes(surface);
    if (candidates.empty())
        return IntelligenceTaskRoute::genericQuestion;
    std::optional<std::pair<IntelligenceTaskRoute, float>> best;
    for (const IntelligenceTaskRoute candidate : candidates) {
        const auto centroid = m_model.centroids.find(std::string(routeName(candidate)));
        if (centroid == m_model.centroids.end())
            continue;
        float score = dot(*embedding, centroid->second);
        if (usesGrounding(candidate))
            score += filterGroundingWeight * std::max(lexical, semantic);
        if (!best || score > best->second)
            best = std::pair(candidate, score);
    }
    if (!best)
        return IntelligenceTaskRoute::genericQuestion;
    if (best->second - baseline >= marginOverGeneric && best->second >= lowestScore)
        return best->first;
    return IntelligenceTaskRoute::genericQuestion;
}

// The share of a request's content words that the dataset knows, from 0 to 1. With the term sale,
// "show sales over 100" leaves sales and 100 after the fillers; one matches without its s and the
// other as a number, giving 2/2 = 1. Signs are content too, so "sales > 100" gives 2/3, as
// grounding keeps no one-character terms.
float IntelligenceRouteClassifier::lexicalGrounding(std::string_view text, IntelligenceRouteSurface surface,
    const IntelligenceRouteGrounding* grounding)
{
    if (surface != IntelligenceRouteSurface::dataset || !grounding)
        return 0;
    size_t content = 0;
    size_t found = 0;
    for (const std::u32string& word32 : basicWords32(text)) {
        const std::string word = toUtf8(word32);
        if (fillerWords().count(word))
            continue;
        ++content;
        const bool plural = word32.size() > 3 && word32.back() == U's' && grounding->terms.count(word.substr(0, word.size() - 1));
        if (grounding->terms.count(word) || plural || allNumeric(word32))
            ++found;
    }
    return content > 0 ? float(found) / float(content) : 0.0f;
}

// The surface alone decides which routes compete. An empty list makes classify answer
// genericQuestion. Listing a route for the dataset surface that usesGrounding accepts also makes
// grounding compute term vectors, through groundingCounts.
std::vector<IntelligenceTaskRoute> IntelligenceRouteClassifier::candidateRoutes(IntelligenceRouteSurface surface)
{
    switch (surface) {
    case IntelligenceRouteSurface::dataset: return {IntelligenceTaskRoute::expectations};
    case IntelligenceRouteSurface::chart: return {IntelligenceTaskRoute::chartChanges};
    case IntelligenceRouteSurface::unknown: break;
    }
    return {};
}

bool IntelligenceRouteClassifier::usesGrounding(IntelligenceTaskRoute route)
{
    return route == IntelligenceTaskRoute::lightningFilter;
}

bool IntelligenceRouteClassifier::groundingCounts()
{
    const std::vector<IntelligenceTaskRoute> routes = candidateRoutes(IntelligenceRouteSurface::dataset);
    return std::any_of(routes.begin(), routes.end(), [](IntelligenceTaskRoute route) { return usesGrounding(route); });
}

IntelligenceRouteGrounding IntelligenceRouteClassifier::grounding(const std::vector<std::string>& texts) const
{
    // The texts' vectors are the costly part (one embedding each): made only
    // while a route the classifier can choose weighs them.
    return grounding(texts, groundingCounts());
}

// Collects one vector per distinct text and the set of their words. Texts are normalised before
// the duplicate check, so "Région" and "region " are embedded once. A text that does not embed
// adds no vector but can still supply words.
IntelligenceRouteGrounding IntelligenceRouteClassifier::grounding(const std::vector<std::string>& texts, bool vectors) const
{
    IntelligenceRouteGrounding result;
    std::set<std::string> seen;
    for (const std::string& text : texts) {
        if (!vectors)
            break;
        if (result.termVectors.size() >= mostTermVectors)
            break;
        std::string joined;
        for (const std::u32string& word : basicWords32(text)) {
            if (!joined.empty())
                joined += ' ';
            joined += toUtf8(word);
        }
        if (QString::fromStdString(joined).toStdU32String().size() < shortestText || !seen.insert(joined).second)
            continue;
        if (auto vector = m_model.embed(m_tokenizer.tokenize(joined)))
            result.termVectors.push_back(std::move(*vector));
    }
    for (const std::string& text : texts) {
        for (const std::u32string& word32 : basicWords32(text)) {
            if (word32.size() < 2)
                continue;
            const std::string word = toUtf8(word32);
            result.terms.insert(word);
            // Storing the singular beside the plural covers a request for region when the data
            // says regions; the opposite case is met by the plural test in lexicalGrounding.
            if (word32.size() > 3 && word32.back() == U's')
                result.terms.insert(word.substr(0, word.size() - 1));
            if (result.terms.size() >= mostTerms)
                break;
        }
    }
    return result;
}

} // namespace vorn
