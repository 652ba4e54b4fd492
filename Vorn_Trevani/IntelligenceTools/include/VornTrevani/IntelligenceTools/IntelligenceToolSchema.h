#pragma once
// The arguments a tool takes, as a small schema model, and its JSON Schema
// text, which is what the model reads as the tool's parameters.
//
// The text is written by our own writer, not by a JSON library's dump: the
// members of every object sorted by key, no spaces, UTF-8 kept as it is and
// "/" escaped as "\/", so the same schema always gives the same bytes.
//
// Plain immutable values; any thread.

#include <memory>
#include <string>
#include <vector>

namespace vorn {

struct IntelligenceToolSchemaField;

// One kind of argument value. A recursive value type: lists of kinds and of
// fields are held by value.
class IntelligenceToolSchemaKind {
public:
    enum class Case { enumeration, array, nonEmptyArray, object, anyOf, string, integer, number, boolean, stringArray, null };

    static IntelligenceToolSchemaKind enumeration(std::vector<std::string> values);
    static IntelligenceToolSchemaKind array(IntelligenceToolSchemaKind items);
    static IntelligenceToolSchemaKind nonEmptyArray(IntelligenceToolSchemaKind items);
    static IntelligenceToolSchemaKind object(std::vector<IntelligenceToolSchemaField> fields);
    static IntelligenceToolSchemaKind anyOf(std::vector<IntelligenceToolSchemaKind> kinds);
    static IntelligenceToolSchemaKind string() { return IntelligenceToolSchemaKind(Case::string); }
    static IntelligenceToolSchemaKind integer() { return IntelligenceToolSchemaKind(Case::integer); }
    static IntelligenceToolSchemaKind number() { return IntelligenceToolSchemaKind(Case::number); }
    static IntelligenceToolSchemaKind boolean() { return IntelligenceToolSchemaKind(Case::boolean); }
    static IntelligenceToolSchemaKind stringArray() { return IntelligenceToolSchemaKind(Case::stringArray); }
    static IntelligenceToolSchemaKind null() { return IntelligenceToolSchemaKind(Case::null); }

    [[nodiscard]] Case kind() const noexcept { return m_case; }
    [[nodiscard]] const std::vector<std::string>& values() const noexcept { return m_values; }
    [[nodiscard]] const std::vector<IntelligenceToolSchemaKind>& kinds() const noexcept { return m_kinds; }
    [[nodiscard]] const std::vector<IntelligenceToolSchemaField>& fields() const noexcept { return *m_fields; }

    // The kind's JSON Schema object as compact text (see the header).
    [[nodiscard]] std::string jsonText(const std::string* description = nullptr) const;

    friend bool operator==(const IntelligenceToolSchemaKind& a, const IntelligenceToolSchemaKind& b);

private:
    explicit IntelligenceToolSchemaKind(Case kind);

    Case m_case;
    std::vector<std::string> m_values;             // enumeration
    std::vector<IntelligenceToolSchemaKind> m_kinds; // array, nonEmptyArray (one), anyOf
    std::shared_ptr<const std::vector<IntelligenceToolSchemaField>> m_fields; // object (never null)
};

struct IntelligenceToolSchemaField {
    std::string name;
    IntelligenceToolSchemaKind kind = IntelligenceToolSchemaKind::string();
    std::string summary;
    bool isRequired = false;
    friend bool operator==(const IntelligenceToolSchemaField&, const IntelligenceToolSchemaField&) = default;
};

struct IntelligenceToolSchema {
    using Field = IntelligenceToolSchemaField;
    using Kind = IntelligenceToolSchemaKind;

    std::vector<Field> fields;

    // {"additionalProperties":false,"properties":{…},"required":[…],"type":"object"}
    [[nodiscard]] std::string jsonText() const;
    friend bool operator==(const IntelligenceToolSchema&, const IntelligenceToolSchema&) = default;
};

// A JSON string literal as this writer writes it: quotes, the escapes JSON
// needs, "\/" for a slash, every other character as its UTF-8 bytes.
[[nodiscard]] std::string intelligenceJsonString(const std::string& text);

} // namespace vorn
