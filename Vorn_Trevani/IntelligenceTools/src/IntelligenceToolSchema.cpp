/*
 * Writes the JSON schema of a tool's parameters as text, without a JSON library. A kind describes
 * one value and may hold nested kinds or a list of fields; jsonText() walks that tree and returns
 * finished JSON for each level, which the level above inserts unchanged. Both a whole schema and
 * an object kind get their members from addFieldMembers(), so they come out in the same form.
 * Sorted members and sorted required names make the text the same for equal input.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceToolSchema.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace vorn {

namespace {

// A JSON object under construction: members by key, each already text. The
// map keeps them sorted by key, which is the writer's member order.
using Members = std::map<std::string, std::string>;

// Keys are escaped here but values are inserted as they are, so each value must already be valid
// JSON: a string needs its quotes, as in "\"object\"".
std::string objectText(const Members& members)
{
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first)
            text += ',';
        first = false;
        text += intelligenceJsonString(key);
        text += ':';
        text += value;
    }
    return text + "}";
}

std::string stringListText(const std::vector<std::string>& values)
{
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        text += intelligenceJsonString(values[i]);
    }
    return text + "]";
}

// "properties", "required", "type", "additionalProperties" of a list of fields.
void addFieldMembers(Members& members, const std::vector<IntelligenceToolSchemaField>& fields)
{
    std::map<std::string, std::string> properties;
    for (const IntelligenceToolSchemaField& field : fields)
        properties[field.name] = field.kind.jsonText(&field.summary); // a later field of a name replaces the earlier
    // A name is listed once, and is required if any field of that name is. Fields b (required), a
    // (optional) and b (required) give ["b"].
    std::vector<std::string> required;
    for (const IntelligenceToolSchemaField& field : fields)
        if (field.isRequired && std::find(required.begin(), required.end(), field.name) == required.end())
            required.push_back(field.name);
    std::sort(required.begin(), required.end());
    members["properties"] = objectText(properties);
    members["required"] = stringListText(required);
    members["type"] = "\"object\"";
    members["additionalProperties"] = "false";
}

// Covers just the cases whose schema is a lone "type"; the composite ones are written out in
// jsonText().
const char* caseName(IntelligenceToolSchemaKind::Case kind)
{
    switch (kind) {
    case IntelligenceToolSchemaKind::Case::string:
        return "string";
    case IntelligenceToolSchemaKind::Case::integer:
        return "integer";
    case IntelligenceToolSchemaKind::Case::number:
        return "number";
    case IntelligenceToolSchemaKind::Case::boolean:
        return "boolean";
    case IntelligenceToolSchemaKind::Case::null:
        return "null";
    default:
        return "";
    }
}

} // namespace

// Returns the text as a quoted JSON string. Bytes from 0x80 up are copied unchanged, so UTF-8
// stays UTF-8 and isn't checked.
std::string intelligenceJsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte is negative and would pass the test for control
        // characters below; the unsigned copy prevents that.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// m_fields starts as an empty list, not a null pointer, because comparison and jsonText()
// dereference it without a test. The list is const, so copies of a kind can share it without one
// changing another.
IntelligenceToolSchemaKind::IntelligenceToolSchemaKind(Case kind)
    : m_case(kind)
    , m_fields(std::make_shared<const std::vector<IntelligenceToolSchemaField>>())
{
}

IntelligenceToolSchemaKind IntelligenceToolSchemaKind::enumeration(std::vector<std::string> values)
{
    IntelligenceToolSchemaKind kind(Case::enumeration);
    kind.m_values = std::move(values);
    return kind;
}

IntelligenceToolSchemaKind IntelligenceToolSchemaKind::array(IntelligenceToolSchemaKind items)
{
    IntelligenceToolSchemaKind kind(Case::array);
    // An array kind has exactly one nested kind, its item type. jsonText() calls front() on the
    // list, so it must not be empty.
    kind.m_kinds.push_back(std::move(items));
    return kind;
}

IntelligenceToolSchemaKind IntelligenceToolSchemaKind::nonEmptyArray(IntelligenceToolSchemaKind items)
{
    IntelligenceToolSchemaKind kind(Case::nonEmptyArray);
    kind.m_kinds.push_back(std::move(items));
    return kind;
}

IntelligenceToolSchemaKind IntelligenceToolSchemaKind::object(std::vector<IntelligenceToolSchemaField> fields)
{
    IntelligenceToolSchemaKind kind(Case::object);
    kind.m_fields = std::make_shared<const std::vector<IntelligenceToolSchemaField>>(std::move(fields));
    return kind;
}

IntelligenceToolSchemaKind IntelligenceToolSchemaKind::anyOf(std::vector<IntelligenceToolSchemaKind> kinds)
{
    IntelligenceToolSchemaKind kind(Case::anyOf);
    kind.m_kinds = std::move(kinds);
    return kind;
}

// Field lists are compared by content, not by pointer, so two kinds built separately from equal
// parts are equal. Nested kinds are compared in the same way, level by level.
bool operator==(const IntelligenceToolSchemaKind& a, const IntelligenceToolSchemaKind& b)
{
    return a.m_case == b.m_case && a.m_values == b.m_values && a.m_kinds == b.m_kinds && *a.m_fields == *b.m_fields;
}

// The description, if given, becomes a member beside the type; nested item and anyOf kinds are
// written without one. An enumeration of a and b described as "Pick" gives
// {"description":"Pick","enum":["a","b"],"type":"string"}.
std::string IntelligenceToolSchemaKind::jsonText(const std::string* description) const
{
    Members members;
    switch (m_case) {
    case Case::enumeration:
        members["type"] = "\"string\"";
        members["enum"] = stringListText(m_values);
        break;
    case Case::array:
        members["type"] = "\"array\"";
        members["items"] = m_kinds.front().jsonText();
        break;
    case Case::nonEmptyArray:
        members["type"] = "\"array\"";
        members["items"] = m_kinds.front().jsonText();
        // A number, so it is written without quotes. A non-empty array of integers becomes
        // {"items":{"type":"integer"},"minItems":1,"type":"array"}.
        members["minItems"] = "1";
        break;
    case Case::object:
        addFieldMembers(members, *m_fields);
        break;
    case Case::anyOf: {
        std::string list = "[";
        for (size_t i = 0; i < m_kinds.size(); ++i) {
            if (i > 0)
                list += ',';
            list += m_kinds[i].jsonText();
        }
        members["anyOf"] = list + "]";
        break;
    }
    case Case::stringArray:
        members["type"] = "\"array\"";
        members["items"] = "{\"type\":\"string\"}";
        break;
    default:
        members["type"] = intelligenceJsonString(caseName(m_case));
    }
    if (description)
        members["description"] = intelligenceJsonString(*description);
    return objectText(members);
}

std::string IntelligenceToolSchema::jsonText() const
{
    Members members;
    addFieldMembers(members, fields);
    return objectText(members);
}

} // namespace vorn
