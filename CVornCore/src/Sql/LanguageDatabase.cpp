/*
 * Has DuckDB read SQL into JSON, and answers which names are functions or aggregates. The names
 * are learned once, while the shared database is being constructed, and are only read afterwards,
 * so lookups need no lock. Parse and plan requests go through one helper that checks the text,
 * binds it as a parameter and turns the result into a JSON object. Lookups lower the name they are
 * given, because both sets hold lower case.
 */
#include "LanguageDatabase.h"

#include "CVornCore/Sql/AggregateCalls.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "CVornCore/Sql/SqlTokenizer.h"

#include "Support/AsciiCase.h"
#include "Support/Utf8.h"

#include <charconv>
#include <utility>
#include <vector>

namespace cvorn::language {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ascii::lower(c);
    return out;
}

// DuckDB's kind of error for a text that does not parse.
nlohmann::json parserError(std::string message, size_t position)
{
    return {{"error", true}, {"error_type", "parser"}, {"error_message", std::move(message)},
        {"position", std::to_string(position)}};
}

// `function` is pasted into the statement and so must be a fixed function name; `sql` travels as a
// bound value, so quotes inside it need no escaping.
nlohmann::json serialized(const DuckConnection& connection, std::string_view function, std::string_view sql)
{
    // DuckDB refuses to hold such a text as a value (it throws through its C
    // API), and reads unclosed block comments in time that grows with the
    // square of the text: both are answered here, as DuckDB's parser would.
    if (const std::optional<size_t> invalid = utf8::firstInvalid(sql))
        return parserError("The text holds bytes that are not UTF-8 text", *invalid);
    const SqlScan scan = scanSql(sql);
    if (scan.unterminated == SqlScan::Unterminated::comment)
        return parserError("The text has an unterminated /* comment", scan.unterminatedAt);
    const std::string uncommented = withoutBlockComments(sql, scan);
    const DuckPreparedStatement statement(connection, "SELECT " + std::string(function) + "($1::VARCHAR)");
    // The length is passed along, so the text is not cut at a zero byte.
    const DuckValue text(duckdb_create_varchar_length(uncommented.data(), uncommented.size()));
    if (!text.isValid())
        throw EngineError("DuckDB cannot take the text as a string");
    statement.bind(1, text);
    const DuckResult result = statement.execute();
    const auto json = result.text(0, 0);
    if (!json)
        throw EngineError("DuckDB gave no reading of the text");
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check reports as EngineError like the other failures here.
    nlohmann::json reading = nlohmann::json::parse(*json, nullptr, false);
    if (reading.is_discarded() || !reading.is_object())
        throw EngineError("DuckDB's reading of the text is not a JSON object");
    return reading;
}

} // namespace

const LanguageDatabase& LanguageDatabase::shared()
{
    // Initialisation of a local static is thread-safe, and one whose constructor throws stays
    // uninitialised, which is what lets a later call try again.
    static const LanguageDatabase database;
    return database;
}

LanguageDatabase::LanguageDatabase()
    : m_database(std::vector<std::string> {})
{
    try {
        const DuckConnection connection = m_database.connect();
        // frame_reference('<id>'[, '<name>']) reads the frame's table; the
        // display name is only for the reader.
        (void)connection.query("CREATE MACRO frame_reference(id, name := NULL) AS TABLE "
                               "SELECT * FROM query_table('__vorn_frame_' || upper(id))");
        // Runs after the macro is created, so that frame_reference is itself listed among the
        // known functions.
        learnFunctions(connection);
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, std::string("The SQL reader could not be set up: ") + error.what());
    }
}

// Files each catalogue row by its type in one pass, then goes over the macros until the set of
// aggregates stops growing.
void LanguageDatabase::learnFunctions(const DuckConnection& connection)
{
    const DuckResult functions = connection.query(
        "SELECT lower(function_name), function_type, macro_definition FROM duckdb_functions()");
    std::vector<std::pair<std::string, std::string>> macros; // name, body
    for (uint64_t row = 0; row < functions.rowCount(); ++row) {
        // A function with several overloads has several rows; the sets absorb the repeats.
        std::string name = functions.text(0, row).value_or("");
        const std::string type = functions.text(1, row).value_or("");
        if (type == "aggregate")
            m_aggregates.insert(name);
        else if (type == "macro")
            macros.emplace_back(name, functions.text(2, row).value_or(""));
        // The name is moved only here, after the branches above have copied it.
        m_functions.insert(std::move(name));
    }
    // A macro aggregates when its body calls an aggregate (geomean is
    // exp(avg(ln(x)))); bodies may call other macros, so repeat until no
    // macro is added.
    const auto isAggregate = [this](std::string_view name) { return m_aggregates.contains(lowered(name)); };
    // Say macro a calls macro b, b calls avg, and a is listed first: the first pass adds only b,
    // the second adds a, the third adds nothing and ends the loop. Every further pass needs a
    // newly added name, so the loop must end.
    for (bool added = true; added;) {
        added = false;
        for (const auto& [name, body] : macros) {
            if (m_aggregates.contains(name))
                continue;
            const std::vector<SqlToken> tokens = tokenizeSqlLeniently(body);
            for (const AggregateCall& call : aggregateCalls(tokens, body, isAggregate)) {
                // A windowed call gives a value for each row instead of folding the rows into one,
                // so it does not make the macro an aggregate.
                if (!call.window) {
                    m_aggregates.insert(name);
                    added = true;
                    break;
                }
            }
        }
    }
}

bool LanguageDatabase::isFunction(std::string_view name) const { return m_functions.contains(lowered(name)); }

bool LanguageDatabase::isAggregate(std::string_view name) const { return m_aggregates.contains(lowered(name)); }

std::string frameTableName(std::string_view frameId)
{
    // The prefix and the upper-casing must match the text of the frame_reference macro, or a query
    // would look for a table that does not exist. The id ab1 gives __vorn_frame_AB1.
    std::string name = "__vorn_frame_";
    for (const char c : frameId)
        name.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    return name;
}

nlohmann::json serializedParse(const DuckConnection& connection, std::string_view sql)
{
    return serialized(connection, "json_serialize_sql", sql);
}

nlohmann::json serializedPlan(const DuckConnection& connection, std::string_view sql)
{
    return serialized(connection, "json_serialize_plan", sql);
}

std::optional<size_t> errorPosition(const nlohmann::json& serialized)
{
    const auto it = serialized.find("position");
    if (it == serialized.end() || !it->is_string())
        return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    size_t position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    // The whole string has to be a number: "17" gives 17, while "17a" stops early and "" or "-1"
    // fails to convert, so these give no position.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return position;
}

} // namespace cvorn::language
