/*
 * Holds a bounded conversation with the model until a clause passes, the model gives up or a call
 * fails. A turn with tool calls is answered by running the tools; a turn of text is cut down to a
 * clause, built into a query and put to queryErrors(). Tool output and validation errors are
 * appended to one message list, which the next call sends whole. queryErrors() scans the clause's
 * text first and asks the diagnoser second, and applyLightningFilterQuery() repeats that check
 * before a query is used. cancel() reaches a running request through two flags that generate()
 * clears when it starts.
 */
#include "VornTrevani/LightningFilter/LightningFilterService.h"

#include "LightningFilterLogging.h"

#include <VornTrevani/Platform/Logging.h>
#include <VornTrevani/Platform/PerformanceTracker.h>

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Foundation/Json.h>
#include <VornCore/Language/Catalogue.h>
#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <unicode/uregex.h>
#include <unicode/ustring.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <set>

VORN_LOGGING_CATEGORY(lightningFilterLog, "LightningFilter")

namespace vorn {

namespace {

// Works on a half-open range, so text of nothing but white space ends with both indexes equal and
// gives an empty string. The casts matter: isspace() is undefined for the negative char values
// that UTF-8 bytes can have.
std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Changes the text byte by byte and keeps its length, so an index found in the lowered copy is
// valid in the original; extractWhereClause() relies on that.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// `from` must not be empty, as an empty text is found at each position and the loop would not end.
// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

IntelligenceMessage message(IntelligenceRole role, std::string content)
{
    IntelligenceMessage out;
    out.role = std::move(role);
    out.content = std::move(content);
    return out;
}

// The model's pattern, ICU syntax, matched case-insensitively with a time
// limit so that a pathological pattern cannot stall a request. A pattern that
// does not compile, or whose match fails or runs out of time, filters nothing.
class ValuePattern {
public:
    explicit ValuePattern(const std::string& pattern)
    {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        const QString text = QString::fromStdString(pattern);
        // The length is passed in UTF-16 units, which is what both QString::size() and ICU count.
        m_regex = uregex_open(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), UREGEX_CASE_INSENSITIVE,
            &parseError, &status);
        // Closing leaves the handle null, so isUsable() is false and matches() lets each value
        // through.
        if (U_FAILURE(status)) {
            close();
            return;
        }
        // About a tenth of a second of matching per value.
        uregex_setTimeLimit(m_regex, 100, &status);
    }
    ~ValuePattern() { close(); }
    // The object owns the ICU handle; a copy would close it a second time.
    ValuePattern(const ValuePattern&) = delete;
    ValuePattern& operator=(const ValuePattern&) = delete;

    [[nodiscard]] bool isUsable() const noexcept { return m_regex && !m_failed; }
    [[nodiscard]] bool matches(const std::string& value)
    {
        if (!isUsable())
            return true;
        // ICU keeps a pointer to this text instead of copying it, so the string has to live until
        // the find below is done. The next call sets a new text before it searches.
        const QString text = QString::fromStdString(value);
        UErrorCode status = U_ZERO_ERROR;
        uregex_setText(m_regex, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
        // A search from the start of the value, not a match of the whole: the pattern "ann" finds
        // "Joanna". A model that wants the whole value has to write ^ and $.
        const bool found = uregex_find(m_regex, 0, &status);
        if (U_FAILURE(status)) {
            // A time-out or a failure: the pattern is dropped for this call.
            m_failed = true;
            return true;
        }
        return found;
    }

private:
    void close()
    {
        if (m_regex)
            uregex_close(m_regex);
        m_regex = nullptr;
    }

    // Null when the pattern did not compile; m_failed marks one that compiled but broke off during
    // a match. Either makes the pattern unusable for the rest of the tool call.
    URegularExpression* m_regex = nullptr;
    bool m_failed = false;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Digits belong to a word here, but clauseProblems() does not let a word begin with one.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// SQL's own forms that look like calls.
const std::set<std::string>& sqlCallForms()
{
    // Words that may stand before a parenthesis without being looked up in the catalogue, as in
    // "a" IN (1, 2) or NOT (…). They are compared with lowered words, so a new entry must be in
    // lower case.
    static const std::set<std::string> forms{"in", "cast", "try_cast", "and", "or", "not", "like", "ilike", "between",
        "when", "then", "else", "case", "is", "coalesce", "nullif", "lower", "upper", "interval", "date", "timestamp",
        "time", "extract", "struct_extract", "list_contains", "regexp_matches", "contains", "starts_with", "ends_with",
        "length", "abs", "round", "trim", "strftime", "date_trunc", "date_part", "year", "month", "day"};
    return forms;
}

// The words that begin another query or statement.
const std::set<std::string>& queryWords()
{
    // Refused wherever they stand as a whole unquoted word, with or without a parenthesis. A
    // column named like one of them is still usable in double quotes: "from" = 'select' gives no
    // problem, since quoted parts are skipped before words are read.
    static const std::set<std::string> words{"select", "from", "with", "union", "intersect", "except", "into", "table",
        "values", "pragma", "attach", "detach", "copy", "install", "load", "call", "create", "drop", "insert", "update",
        "delete", "alter", "set", "export", "import"};
    return words;
}

const std::set<std::string>& catalogueScalarFunctions()
{
    // Built on first use and then kept; the language makes this initialisation safe when two
    // threads arrive together. Names are lowered because the clause's words are lowered before the
    // lookup. Functions of other types are left out, so a call to one is refused unless
    // sqlCallForms() names it.
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (const vornsql::LanguageFunction& function : vornsql::GetVornSQLLanguage().functions)
            if (function.type == vornsql::LanguageFunctionType::scalar)
                out.insert(lowered(function.name));
        return out;
    }();
    return names;
}

} // namespace

LightningFilterService::LightningFilterService(std::shared_ptr<IntelligenceClient> client) : m_client(std::move(client)) { }

void LightningFilterService::cancel()
{
    // Two flags for two readers: the loop in generate() looks at m_cancelled between its steps,
    // while m_stop was handed to the client and can break off the call it is blocked in.
    m_cancelled = true;
    m_stop->store(true);
}

// The text depends on nothing but the context, so prefill() and generate() produce the same system
// message for the same context. Anything that varies between two calls, such as a time, would make
// the prefilled prompt differ from the one sent.
std::string LightningFilterService::systemPrompt(const FilterContext& context)
{
    std::string prompt = "You are a data filter assistant. Given a user's natural language query, produce a valid DuckDB "
                         "SQL WHERE clause that filters the dataset to match their intent.\n\n\n## Dataset Schema\n\nDataset: ";
    prompt += context.frameName + " (";
    prompt += context.rowCount ? std::to_string(*context.rowCount) + " rows" : std::string("unknown rows");
    prompt += ")\n";
    if (context.datasetDescription)
        prompt += "Dataset description: " + *context.datasetDescription + "\n";
    prompt += "\nColumns:\n";
    // One line for a column, for example: - "age": BIGINT — Age in years. The name is shown in the
    // double quotes that the rules below ask the model to use.
    for (const FilterContextColumn& column : context.columns) {
        prompt += "  - \"" + column.name + "\": " + column.type;
        if (column.description)
            prompt += " \u2014 " + *column.description;
        prompt += "\n";
    }
    prompt += "\n\n## Interpretation logic \u2014 follow these steps IN ORDER:\n"
              "1. Try to map the user's input to specific columns, values, or tasks that make sense for this dataset. Be "
              "generous with typos, abbreviations, slang, and partial matches on string values or dates.\n"
              "2. If the user provides a number, code, or ID, first check whether that exact value exists in the relevant "
              "column using get_unique_values BEFORE falling back to LIKE or partial matching. Use exact match (=) when "
              "the value exists.\n"
              "3. For string values, be generous \u2014 use ILIKE or fuzzy matching when appropriate.\n"
              "4. If the input has NO plausible connection to any column, value, or analytical task in this dataset, "
              "respond with exactly: SHRUG\n"
              "   - Examples that should SHRUG: random punctuation, greetings, off-topic statements, gibberish.\n"
              "   - Examples that should NOT shrug: misspelled column references, partial values, terse but on-topic "
              "queries.\n";
    prompt += "\n## Rules\n\n1. Respond with ONLY the WHERE clause (no SELECT, no FROM, no semicolons).\n"
              "2. Column names must be wrapped in double quotes (e.g. \"column_name\").\n"
              "3. String comparisons should be case-insensitive using LOWER() when appropriate.\n"
              "4. If the user's query is a specific value, search across likely columns using OR.\n"
              "5. Use the tools to inspect actual column values when you are unsure which column or value to match.\n"
              "6. If you truly cannot determine a meaningful filter, respond with exactly: ";
    prompt += shrugToken;
    prompt += "\n7. Do not invent column names. Only use columns from the list above.\n"
              "8. Our SQL dialect is a subset of DuckDB. If unsure about available functions, call the "
              "get_available_functions tool.";
    return prompt;
}

std::vector<IntelligenceToolDefinition> LightningFilterService::toolDefinitions()
{
    // The names must equal those compared in answerToolCalls(), or the model's call is answered
    // with "Unknown tool". The limit in the first description is the constant that bounds the
    // tool's loop, so the two change together.
    return {
        {"get_unique_values",
            "Get unique values and their counts for a column, optionally filtered by a regex pattern. Returns up to "
                + std::to_string(valueLimit) + " values sorted by frequency.",
            R"({"type":"object","properties":{"column":{"type":"string","description":"The exact column name"},)"
            R"("pattern":{"type":"string","description":"Optional regex pattern to filter values"}},"required":["column"]})"},
        {"get_available_functions", "Get the list of available SQL functions in our dialect.",
            R"({"type":"object","properties":{},"required":[]})"},
    };
}

// Takes the clause out of the forms a model tends to wrap it in; what it returns is unchecked.
// Given WHERE "age" > 30; it drops the semicolon, then the keyword, and returns "age" > 30. Text
// without these wrappers comes back merely trimmed.
std::string LightningFilterService::extractWhereClause(std::string text)
{
    text = trimmed(text);
    while (!text.empty() && text.back() == ';')
        text = trimmed(text.substr(0, text.size() - 1));
    // True only when the text starts with a fence. The longer mark is replaced first; the other
    // way round the word "sql" would be left in front of the clause.
    if (text.rfind("```", 0) == 0) {
        replaceAll(text, "```sql", "");
        replaceAll(text, "```", "");
        text = trimmed(text);
    }
    // Searched in a lowered copy and cut from the original, so literals keep their case. The 6 is
    // the length of "where " with its space; whatever stands before it, such as a whole SELECT, is
    // dropped.
    const std::string lower = lowered(text);
    if (const size_t at = lower.find("where "); at != std::string::npos)
        text = trimmed(text.substr(at + 6));
    return text;
}

// Scans the text once from left to right, stepping over quoted parts whole and reading the rest as
// words and single characters. It collects the problems instead of stopping at the first, so that
// the model can mend them in one go. It knows nothing of columns or types; queryErrors() leaves
// those to the diagnoser.
std::vector<std::string> LightningFilterService::clauseProblems(const std::string& clause)
{
    std::vector<std::string> problems;
    // Keeps one copy of a message: a clause with three semicolons gives one line of feedback, not
    // three.
    const auto problem = [&](std::string text) {
        if (std::find(problems.begin(), problems.end(), text) == problems.end())
            problems.push_back(std::move(text));
    };
    if (trimmed(clause).empty())
        problem("The WHERE clause is empty.");
    size_t i = 0;
    while (i < clause.size()) {
        const char c = clause[i];
        if (c == '\'' || c == '"') {
            // A literal or a quoted name: doubled quotes stay inside.
            size_t j = i + 1;
            // Stops at a quote that is not followed by the same quote. In 'it''s' the pair at 3
            // and 4 is jumped over by two, and the loop ends at 6, the last character. Without the
            // jump the literal would end early and its remainder would be read as SQL.
            while (j < clause.size() && !(clause[j] == c && (j + 1 >= clause.size() || clause[j + 1] != c)))
                j += clause[j] == c ? 2 : 1;
            // With no closing quote the rest of the text has no clear meaning, so the scan ends
            // here with the problems found so far.
            if (j >= clause.size()) {
                problem("A quote is not closed.");
                break;
            }
            i = j + 1;
            continue;
        }
        if (c == ';') {
            problem("Only one expression is allowed: no semicolons.");
        } else if ((c == '-' && i + 1 < clause.size() && clause[i + 1] == '-') || (c == '/' && i + 1 < clause.size() && clause[i + 1] == '*')) {
            problem("Comments are not allowed.");
        } else if (c == '$' || c == '?') {
            problem("Parameters are not allowed.");
        } else if (isWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < clause.size() && isWordChar(clause[j]))
                ++j;
            const std::string word = lowered(clause.substr(i, j - i));
            // SQL allows white space between a function's name and its parenthesis, so it is
            // skipped: "foo (1)" is a call just as "foo(1)" is.
            size_t k = j;
            while (k < clause.size() && std::isspace(static_cast<unsigned char>(clause[k])))
                ++k;
            const bool isCall = k < clause.size() && clause[k] == '(';
            // The order matters for the message: a query word followed by a parenthesis is
            // reported as a query word, not as a missing function. A word that is no call passes
            // here, even if it names no column.
            if (queryWords().count(word))
                problem("Only a condition over this dataset's columns is allowed: \"" + word + "\" is not.");
            else if (isCall && !sqlCallForms().count(word) && !catalogueScalarFunctions().count(word))
                problem("The function " + word + "() is not available.");
            i = j;
            continue;
        }
        ++i;
    }
    return problems;
}

// Joins the clause in as it stands, without checking or escaping it, so the result has to go
// through queryErrors() before it is used. The text up to the clause must stay equal to the prefix
// in lightningFilterClause(); a difference of one space would make that function refuse the
// service's own queries.
std::string LightningFilterService::filterQuery(const FilterContext& context, const std::string& clause)
{
    return "SELECT * FROM frame_reference('" + context.frameId + "') WHERE " + clause;
}

// An empty list means the query is accepted. The checks are staged: the form of the query, then
// the clause's text, then the schema, and a stage that finds something keeps the later ones from
// running.
std::vector<std::string> LightningFilterService::queryErrors(const FilterContext& context, const std::string& query)
{
    const std::optional<std::string> clause = lightningFilterClause(query, context.frameId);
    if (!clause)
        return {"The query is not a filter of this dataset."};
    std::vector<std::string> errors = clauseProblems(*clause);
    // Returning here keeps a clause with, say, a second statement from reaching the diagnoser, and
    // gives the model the plainer messages first.
    if (!errors.empty())
        return errors;
    try {
        for (const EditorDiagnostic& diagnostic : VornEditorDiagnostics::fetchDiagnostics(query, context.frameSchemaMap))
            if (diagnostic.severity() == DiagnosticSeverity::error)
                errors.push_back(diagnostic.message());
    } catch (const std::exception& failure) {
        // A check that breaks down counts as an error, so a query that could not be examined is
        // not accepted.
        errors.push_back(std::string("The query could not be checked: ") + failure.what());
    }
    return errors;
}

// Compares the prefix character by character, with the frame's id in it, so a query over another
// frame or with other spacing gives none.
std::optional<std::string> lightningFilterClause(const std::string& query, const std::string& frameId)
{
    const std::string prefix = "SELECT * FROM frame_reference('" + frameId + "') WHERE ";
    // The "<=" also refuses a query that ends right after WHERE. An answer of ";" is cut to an
    // empty clause and so fails here, while a clause of blanks gets as far as clauseProblems().
    if (query.size() <= prefix.size() || query.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return query.substr(prefix.size());
}

// Answers with text in each outcome it handles, errors included, because the text goes back to the
// model, which can then correct its call. The arguments come from the model and are checked for
// shape before use.
std::string LightningFilterService::runUniqueValuesTool(const std::string& arguments, const FilterContext& context)
{
    const std::string invalid = "Error: invalid arguments. Provide a 'column' name.";
    // With the last argument false a text that is not JSON gives a discarded value instead of an
    // exception. The tests after it run in order: the type is looked at only once the key is known
    // to exist.
    Json parsed = Json::parse(arguments, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || parsed.empty() || !parsed.contains("column")
        || !parsed["column"].is_string())
        return invalid;
    const std::string column = parsed["column"].get<std::string>();
    std::optional<std::string> pattern;
    // A pattern that is not a string, such as null, is treated as absent, so the values come back
    // unfiltered.
    if (parsed.contains("pattern") && parsed["pattern"].is_string())
        pattern = parsed["pattern"].get<std::string>();
    // Compared exactly, case included. Names that are not the frame's do not reach the engine; the
    // answer lists the real ones so the model can choose again.
    const bool known = std::any_of(context.columns.begin(), context.columns.end(),
        [&](const FilterContextColumn& entry) { return entry.name == column; });
    if (!known) {
        std::string names;
        for (const FilterContextColumn& entry : context.columns)
            names += (names.empty() ? "" : ", ") + entry.name;
        return "Error: column \"" + column + "\" not found. Available columns: " + names;
    }
    ValueCountsColumnPtr counts;
    try {
        // Thrown in order to share the handler below: a missing engine, an empty result and a
        // failure in the engine are logged with their cause, while the model gets one general
        // message.
        if (!context.engine || !context.flow)
            throw std::runtime_error("the document is closed");
        const SignpostInterval call(PointOfInterest::getValueCounts);
        // Two limits work here: the engine's counts stop at valueCountLimit, and the loop below
        // keeps at most valueLimit of them. The wider one lets a pattern find values far down the
        // list.
        counts = context.engine->getValueCounts(*context.flow, column, context.credentials, valueCountLimit);
        if (!counts)
            throw std::runtime_error("the engine gave no value counts");
    } catch (const std::exception& failure) {
        qCWarning(lightningFilterLog).noquote() << QStringLiteral("Failed to get value counts for %1: %2")
                                                       .arg(QString::fromStdString(column), QString::fromUtf8(failure.what()));
        return "Error: could not retrieve values for column \"" + column + "\".";
    }
    const DistributionReader reader(counts);
    const int64_t total = reader.count();
    std::optional<ValuePattern> matcher;
    if (pattern)
        matcher.emplace(*pattern);
    std::vector<std::pair<std::string, int64_t>> pairs;
    // Goes on until enough values are kept, not until enough rows are read. With a pattern that
    // fits one value in ten, about 500 rows are read to fill the 50 places.
    for (int64_t row = 0; row < total && int64_t(pairs.size()) < valueLimit; ++row) {
        const auto [found, value] = reader.getValueAt(row);
        if (!found || !value)
            continue;
        const std::string text = value->toString();
        if (matcher && !matcher->matches(text))
            continue;
        pairs.emplace_back(text, reader.getCountAt(row).second);
    }
    if (pairs.empty()) {
        std::string out = "No values found for column \"" + column + "\"";
        if (pattern)
            out += " matching pattern \"" + *pattern + "\"";
        return out + ".";
    }
    // One value to a line with its count, for example: Paris (12). The line added at the end
    // speaks of the column's values before the pattern is applied.
    std::string out = "Unique values for \"" + column + "\":\n";
    for (size_t i = 0; i < pairs.size(); ++i)
        out += (i ? "\n" : "") + pairs[i].first + " (" + std::to_string(pairs[i].second) + ")";
    // The counts stop at their own limit: past it the total is unknown, and
    // the model is told so rather than given the limit as the total.
    if (counts->isTruncated())
        out += "\n\u2026 more than " + std::to_string(total) + " unique values, showing top "
            + std::to_string(valueLimit) + " by frequency.";
    else if (total > valueLimit)
        out += "\n\u2026 " + std::to_string(total) + " unique values total, showing top " + std::to_string(valueLimit)
            + " by frequency.";
    return out;
}

// One line for a function, in the form name(parameter: type, …) → return type: description.
// Entries come in the catalogue's own order.
std::string LightningFilterService::availableFunctionsText()
{
    std::string out = "Available functions:\n";
    bool first = true;
    for (const vornsql::LanguageFunction& function : vornsql::GetVornSQLLanguage().functions) {
        std::string parameters;
        for (const vornsql::LanguageFunctionParameter& parameter : function.parameters)
            parameters += (parameters.empty() ? "" : ", ") + parameter.name + ": " + parameter.type;
        out += (first ? "" : "\n") + function.name + "(" + parameters + ") \u2192 " + function.returnType + ": "
            + function.description;
        first = false;
    }
    return out;
}

// The system message and the tools match what prefill() sends, so a change to either belongs in
// both. The context is not needed here, since generate() has already put its prompt into the
// messages.
IntelligenceRequest LightningFilterService::request(const std::vector<IntelligenceMessage>& messages, const FilterContext&) const
{
    IntelligenceRequest out;
    out.messages = messages;
    out.tools = toolDefinitions();
    // Bounds the length of one answer; a clause is short. The low temperature on the next line
    // keeps answers to the same question close to each other.
    out.maxTokens = 512;
    out.temperature = 0.1;
    out.reasoning = false;
    out.toolChoice = "required";
    return out;
}

void LightningFilterService::prefill(const FilterContext& context)
{
    // A client that is missing or not ready is passed over in silence: prefilling saves time later
    // but is no condition for generate(), which makes the same test and reports it.
    if (!m_client || !m_client->isReady())
        return;
    IntelligenceRequest out;
    out.messages = {message(IntelligenceRole::system(), systemPrompt(context))};
    out.tools = toolDefinitions();
    out.reasoning = false;
    // Given the same stop flag as generate(), so cancel() reaches a running prefill too.
    const IntelligenceStatus status = m_client->prefill(out, m_stop);
    if (status.ok())
        qCInfo(lightningFilterLog) << "System prompt prefilled for Lightning Filter.";
    else
        qCWarning(lightningFilterLog).noquote()
            << "System prompt prefill failed:" << QString::fromStdString(status.error().debugDescription());
}

int64_t LightningFilterService::estimatedTokens(size_t characters)
{
    // The fraction is cut off: 100 characters give 28, and fewer than 4 characters give 0.
    return int64_t(double(characters) / charactersPerToken);
}

std::string LightningFilterService::callLogLine(int call, double seconds, const IntelligenceResponse& response,
    int64_t inputTokens, int64_t outputTokens)
{
    const QString head = QStringLiteral("LLM call #%1: %2s wall | ").arg(call).arg(seconds, 0, 'f', 2);
    // Both times are needed for the long form. With either one missing the line gives just the
    // token figures, marked "~".
    if (!response.prefillTimeMs || !response.generationTimeMs)
        return (head + QStringLiteral("~%1 in \u2192 ~%2 out").arg(inputTokens).arg(outputTokens)).toStdString();
    // The transport's times are in milliseconds and the line shows seconds. A prompt of 1200
    // tokens read in 400 ms is shown as 0.40s @ 3000 tok/s.
    const double prefill = *response.prefillTimeMs / 1000;
    const double generation = *response.generationTimeMs / 1000;
    // No rate for a figure below one token or a time the transport gives as nothing.
    const double prefillRate = inputTokens >= 1 && prefill > 0 ? double(inputTokens) / prefill : 0;
    const double generationRate = outputTokens >= 1 && generation > 0 ? double(outputTokens) / generation : 0;
    return (head
        + QStringLiteral("%1 in \u2192 %2 out | prefill %3s @ %4 tok/s, gen %5s @ %6 tok/s")
              .arg(inputTokens)
              .arg(outputTokens)
              .arg(prefill, 0, 'f', 2)
              .arg(prefillRate, 0, 'f', 0)
              .arg(generation, 0, 'f', 2)
              .arg(generationRate, 0, 'f', 1))
        .toStdString();
}

// The output is taken by value because it is changed here; the text that goes to the model keeps
// its line breaks and its full length.
std::string LightningFilterService::toolLogLine(const IntelligenceToolCall& tool, double seconds, std::string output)
{
    replaceAll(output, "\n", " ");
    QString shown = QString::fromStdString(output);
    // Counted in UTF-16 units after the line breaks are replaced: an output of 250 is shown as its
    // first 200 and "…".
    if (shown.size() > toolOutputLogLength)
        shown = shown.left(toolOutputLogLength) + QStringLiteral("\u2026");
    // One substitution: the model's arguments may hold "%2" themselves.
    return QStringLiteral("Tool %1(%2): %3s \u2192 %4")
        .arg(QString::fromStdString(tool.name), QString::fromStdString(tool.arguments), QString::number(seconds, 'f', 2), shown)
        .toStdString();
}

// The arguments are filled in one after another, so an outcome holding "%2" would be taken for a
// place to fill. Callers pass fixed words without a percent sign.
void LightningFilterService::logCompletion(const char* outcome, Clock::time_point start, int llmCalls, int toolCalls,
    int64_t inputTokens, int64_t outputTokens)
{
    qCInfo(lightningFilterLog).noquote()
        << QStringLiteral("Lightning Filter complete \u2014 %1 | %2s wall | %3 LLM call(s), %4 tool call(s) | %5 in \u2192 %6 out")
               .arg(QString::fromLatin1(outcome))
               .arg(secondsSince(start), 0, 'f', 2)
               .arg(llmCalls)
               .arg(toolCalls)
               .arg(inputTokens)
               .arg(outputTokens);
}

namespace {

// The tokens a call's prompt held: the transport's figure, else one
// estimated from the text sent.
int64_t inputTokensOf(const IntelligenceResponse& response, const IntelligenceRequest& call)
{
    if (response.usage && response.usage->promptTokens)
        return *response.usage->promptTokens;
    size_t characters = 0;
    // Measured through QString so that UTF-16 units are counted, not UTF-8 bytes: "é" counts once,
    // although it takes two bytes.
    for (const IntelligenceMessage& sent : call.messages)
        characters += sent.content ? size_t(QString::fromStdString(*sent.content).size()) : 0;
    return LightningFilterService::estimatedTokens(characters);
}

// The tokens a call put out: the transport's figure, else one estimated from
// its text and tool arguments.
int64_t outputTokensOf(const IntelligenceResponse& response)
{
    // When a call asks for tools its text may be empty, so the arguments are added to the estimate
    // below.
    if (response.usage && response.usage->outputTokens)
        return *response.usage->outputTokens;
    size_t characters = response.content ? size_t(QString::fromStdString(*response.content).size()) : 0;
    if (response.toolCalls)
        for (const IntelligenceToolCall& tool : *response.toolCalls)
            characters += size_t(QString::fromStdString(tool.arguments).size());
    return LightningFilterService::estimatedTokens(characters);
}

// The model's turn and each tool's answer to it, added to the conversation.
void answerToolCalls(std::vector<IntelligenceMessage>& messages, const IntelligenceResponse& response,
    const FilterContext& context, int& toolCalls)
{
    // Needs response.toolCalls to be set, which generate() tests before it calls. The model's turn
    // goes in ahead of the results, because a tool message answers a call that the conversation
    // must already hold.
    IntelligenceMessage turn = message(IntelligenceRole::assistant(), response.content.value_or(""));
    turn.toolCalls = response.toolCalls;
    messages.push_back(turn);
    for (const IntelligenceToolCall& tool : *response.toolCalls) {
        const SignpostInterval toolInterval(PointOfInterest::lightningFilterToolCall);
        const auto toolStart = std::chrono::steady_clock::now();
        std::string output;
        if (tool.name == "get_unique_values")
            output = LightningFilterService::runUniqueValuesTool(tool.arguments, context);
        else if (tool.name == "get_available_functions")
            output = LightningFilterService::availableFunctionsText();
        else
            output = "Unknown tool: " + tool.name;
        qCDebug(lightningFilterLog).noquote()
            << QString::fromStdString(LightningFilterService::toolLogLine(tool, secondsSince(toolStart), output));
        // The id ties the result to its call, which matters when one turn asks for several tools.
        // A name that is not known gets a result as well, so no call is left unanswered.
        IntelligenceMessage result = message(IntelligenceRole::tool(), output);
        result.toolCallId = tool.id;
        messages.push_back(result);
        ++toolCalls;
    }
}

// The model's clause and why it failed validation, added to the conversation.
void askForFix(std::vector<IntelligenceMessage>& messages, const std::string& text, const std::vector<std::string>& errors,
    int attempts)
{
    // `attempts` already includes the failure at hand, so the first one is logged as 1/5. The
    // fifth does not get here, as generate() ends the request first.
    qCInfo(lightningFilterLog).noquote() << QStringLiteral("Validation attempt %1/%2: %3 error(s)")
                                                .arg(attempts)
                                                .arg(LightningFilterService::maxValidationAttempts)
                                                .arg(errors.size());
    std::string feedback = "The query failed validation with these errors:\n";
    for (size_t i = 0; i < errors.size(); ++i)
        feedback += (i ? "\n" : "") + errors[i];
    feedback += "\n\nPlease fix the WHERE clause. Remember to reply with ONLY the WHERE clause, or ";
    feedback += LightningFilterService::shrugToken;
    feedback += " if you cannot.";
    // The model's own words are stored, not the clause cut from them, so it sees what it really
    // answered. The errors follow as a user message, which asks for the next turn.
    messages.push_back(message(IntelligenceRole::assistant(), text));
    messages.push_back(message(IntelligenceRole::user(), feedback));
}

} // namespace

// Each pass of the loop is one model call and ends in one of three ways: tools are answered and
// the loop goes on, a clause fails and the model is asked again, or the function returns. The
// messages and counters are local, so nothing of one request carries over to the next but the two
// cancel flags, which are cleared first.
LightningFilterResult LightningFilterService::generate(const std::string& query, const FilterContext& context)
{
    m_cancelled = false;
    m_stop->store(false);
    if (!m_client || !m_client->isReady())
        return LightningFilterResult::failure(IntelligenceError::of(IntelligenceError::Kind::serviceNotReady));
    // Every return below ends the request's interval.
    const SignpostInterval request(PointOfInterest::lightningFilterGenerate);
    const Clock::time_point start = Clock::now();
    std::vector<IntelligenceMessage> messages{
        message(IntelligenceRole::system(), systemPrompt(context)), message(IntelligenceRole::user(), query)};
    int llmCalls = 0;
    int toolCalls = 0;
    int attempts = 0;
    int64_t inputTokens = 0;
    int64_t outputTokens = 0;
    // Captures the counters by reference, so the log shows their values at the moment of the
    // return and not those from here. It serves the endings that give up; success logs for itself
    // because it returns a query.
    const auto complete = [&](const char* outcome) {
        logCompletion(outcome, start, llmCalls, toolCalls, inputTokens, outputTokens);
        return LightningFilterResult::shrug();
    };
    while (true) {
        if (m_cancelled)
            return LightningFilterResult::shrug();
        // Model output is outside input: a model that never stops calling tools is stopped here.
        if (llmCalls == maxModelCalls) {
            qCWarning(lightningFilterLog).noquote() << QStringLiteral("Exceeded max model calls (%1).").arg(maxModelCalls);
            return complete("shrug (max calls)");
        }
        // The local `request` above hides the method of that name, hence "this->".
        const IntelligenceRequest call = this->request(messages, context);
        SignpostInterval callInterval(PointOfInterest::lightningFilterLLMCall);
        const Clock::time_point callStart = Clock::now();
        IntelligenceResult<IntelligenceResponse> answer = m_client->generate(call, m_stop);
        // Ended by hand so that the interval covers the model's call alone, not the logging and
        // the tools that come after it in this pass.
        callInterval.end();
        // A call broken off by cancel() fails: the person stopped the run, nothing went wrong.
        if (!answer.ok() && m_cancelled) {
            qCInfo(lightningFilterLog).noquote() << "Generation cancelled";
            return LightningFilterResult::shrug();
        }
        if (!answer.ok()) {
            qCWarning(lightningFilterLog).noquote()
                << "Generation failed:" << QString::fromStdString(answer.error().debugDescription());
            return LightningFilterResult::failure(IntelligenceError::generationFailed(answer.error().debugDescription()));
        }
        const IntelligenceResponse& response = answer.value();
        ++llmCalls;
        // Assigned, while the output is added up: each prompt repeats the conversation so far, so
        // the latest figure already covers the earlier ones. Calls with 900 and 1100 in, 20 and 15
        // out, end as 1100 in → 35 out.
        inputTokens = inputTokensOf(response, call);
        const int64_t callOutput = outputTokensOf(response);
        outputTokens += callOutput;
        qCInfo(lightningFilterLog).noquote()
            << QString::fromStdString(callLogLine(llmCalls, secondsSince(callStart), response, inputTokens, callOutput));
        // The answer may have arrived just as the user cancelled; it is dropped before a tool runs
        // or a query is accepted.
        if (m_cancelled)
            return LightningFilterResult::shrug();
        if (response.content && !response.content->empty())
            qCDebug(lightningFilterLog).noquote()
                << QStringLiteral("Response #%1: %2").arg(llmCalls).arg(QString::fromStdString(*response.content));

        // All three conditions have to hold. If the model reports tool calls but lists none, its
        // text is taken as the final answer instead, and if there is no text either the request
        // ends as a shrug.
        if (response.finishReason.kind() == IntelligenceFinishReason::Kind::toolCall && response.toolCalls
            && !response.toolCalls->empty()) {
            answerToolCalls(messages, response, context, toolCalls);
            continue;
        }

        const std::string text = trimmed(response.content.value_or(""));
        if (text.empty())
            return complete("shrug (empty)");
        // Looked for anywhere in the text and in any case, since the model may wrap the token in a
        // sentence. It has to come before the clause is extracted, or the refusal would be
        // validated as a filter and use up an attempt.
        if (lowered(text).find(shrugToken) != std::string::npos)
            return complete("shrug");
        // Built into the full query before the check, so what is validated is exactly the text
        // that is returned on success.
        const std::string filter = filterQuery(context, extractWhereClause(text));
        const std::vector<std::string> errors = queryErrors(context, filter);
        if (errors.empty()) {
            logCompletion("success", start, llmCalls, toolCalls, inputTokens, outputTokens);
            return LightningFilterResult::success(filter);
        }
        // Counts failures over the whole request; tool calls in between do not reset it. Five
        // failures end it, so the model is asked for a correction at most four times.
        if (++attempts >= maxValidationAttempts) {
            qCWarning(lightningFilterLog).noquote()
                << QStringLiteral("Exceeded max validation retries (%1).").arg(maxValidationAttempts);
            return complete("shrug (max retries)");
        }
        askForFix(messages, text, errors, attempts);
    }
}

} // namespace vorn
