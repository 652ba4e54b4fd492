/*
 * Turns a query's answer or failure into compact JSON text and back. Both writers build a body
 * object, wrap it under one key that tells the two apart, and serialize it the same way. The
 * reader parses with a depth bound, looks at that key and rebuilds the matching type. Writers and
 * reader share the member names only as literals, so a renamed member has to change on both sides.
 */
#include "SandboxAnswers.h"

#include <VornCore/Foundation/Json.h>

namespace vorn::sandbox {

namespace {

// Cell texts are the user's data: a sequence that is not UTF-8 is written
// as U+FFFD rather than failing the answer.
std::string written(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json stringList(const std::vector<std::string>& texts)
{
    // Starts as an array because a default Json is null: an empty list has to travel as [], which
    // stringsOf accepts.
    Json list = Json::array();
    for (const std::string& text : texts)
        list.push_back(text);
    return list;
}

std::vector<std::string> stringsOf(const Json& list, std::string_view what)
{
    // Comes before the loop, since iterating a JSON object would walk its values as if they were a
    // list.
    json::requireArray(list, what);
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const Json& each : list)
        texts.push_back(json::asString(each, what));
    return texts;
}

// An answer is at most three levels deep (answer, rows, a row's cells).
constexpr int deepestLevel = 4;

} // namespace

std::string answerText(const AssistantQueryAnswer& answer)
{
    Json rows = Json::array();
    for (const auto& row : answer.rows)
        rows.push_back(stringList(row));
    Json body = Json::object();
    body["columnTitles"] = stringList(answer.columnTitles);
    body["rows"] = std::move(rows);
    body["totalRowCount"] = answer.totalRowCount ? Json(*answer.totalRowCount) : Json(nullptr);
    body["warnings"] = stringList(answer.warnings);
    Json out = Json::object();
    out["answer"] = std::move(body);
    return written(out);
}

std::string failureText(const AssistantQueryFailure& failure)
{
    Json body = Json::object();
    body["kind"] = AssistantQueryFailure::nameOf(failure.kind());
    body["messages"] = stringList(failure.messages());
    Json out = Json::object();
    out["failure"] = std::move(body);
    return written(out);
}

std::variant<AssistantQueryAnswer, AssistantQueryFailure> readAnswer(const std::string& text)
{
    bool tooDeep = false;
    const Json value = Json::parse(
        text,
        [&](int depth, Json::parse_event_t, Json&) {
            // The outermost object is depth 0, so in {"answer":{"rows":[["x"]]}} the cell is at
            // depth 4 and passes, while x inside [["x"]] as a cell's own list would be at 5.
            // Returning false only drops values and parsing goes on, so the flag records the
            // excess for the check below.
            tooDeep = tooDeep || depth > deepestLevel;
            return !tooDeep;
        },
        false);
    if (value.is_discarded() || tooDeep)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The query's answer is not JSON of an answer.");
    // Looked for first: a text with both members is read as a failure.
    if (const Json* failure = json::optionalMember(value, "failure")) {
        const std::string name = json::asString(json::member(*failure, "kind"), "\"kind\"");
        const auto kind = AssistantQueryFailure::kindNamed(name);
        if (!kind)
            throw DecodingError(DecodingError::Kind::dataCorrupted, "No failure is named \"" + name + "\".");
        return AssistantQueryFailure(*kind, stringsOf(json::member(*failure, "messages"), "\"messages\""));
    }
    const Json& body = json::member(value, "answer");
    AssistantQueryAnswer answer;
    answer.columnTitles = stringsOf(json::member(body, "columnTitles"), "\"columnTitles\"");
    const Json& rows = json::array(body, "rows");
    answer.rows.reserve(rows.size());
    for (const Json& row : rows)
        answer.rows.push_back(stringsOf(row, "a row"));
    if (const Json* total = json::optionalMember(body, "totalRowCount"))
        answer.totalRowCount = json::asInt64(*total, "\"totalRowCount\"");
    answer.warnings = stringsOf(json::member(body, "warnings"), "\"warnings\"");
    return answer;
}

} // namespace vorn::sandbox
