#pragma once
// JSON of the model values. Members are written in the order the model gives
// them (ordered_json); reading accepts any order and ignores unknown members.
//
// Every reader reports a bad document by throwing DecodingError, never by
// aborting: a project file is outside input.
//
// This header declares the JSON layer (the Json type, coding paths, errors,
// readers) without defining Json: enough for a header that declares a
// value's codec. Code that builds or walks JSON includes Json.h, which
// brings the whole of nlohmann::json (a second or more of every compile).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

using Json = nlohmann::ordered_json;

// A Json member of a class whose header leaves Json undefined (a plain Json
// member needs its definition). A value: it copies what it holds; it holds
// null until given a value.
class HeldJson {
public:
    HeldJson();
    HeldJson(Json value);
    HeldJson(const HeldJson& other);
    HeldJson(HeldJson&& other);
    HeldJson& operator=(const HeldJson& other);
    HeldJson& operator=(HeldJson&& other) noexcept;
    ~HeldJson();

    [[nodiscard]] Json& operator*() noexcept { return *m_value; }
    [[nodiscard]] const Json& operator*() const noexcept { return *m_value; }
    [[nodiscard]] Json* operator->() noexcept { return m_value.get(); }
    [[nodiscard]] const Json* operator->() const noexcept { return m_value.get(); }

private:
    std::unique_ptr<Json> m_value;
};

// One step on the way from a document's root to a value: a member name or an
// array index. Readers that know where they are put these on their errors.
class CodingKey {
public:
    CodingKey(std::string name)
        : m_key(std::move(name))
    {
    }
    CodingKey(const char* name)
        : m_key(std::string(name))
    {
    }
    CodingKey(std::string_view name)
        : m_key(std::string(name))
    {
    }
    CodingKey(size_t index)
        : m_key(index)
    {
    }

    [[nodiscard]] bool isIndex() const noexcept { return std::holds_alternative<size_t>(m_key); }
    // The member name; empty for an index.
    [[nodiscard]] std::string name() const { return isIndex() ? std::string() : std::get<std::string>(m_key); }
    // The array index; 0 for a member name.
    [[nodiscard]] size_t index() const noexcept { return isIndex() ? std::get<size_t>(m_key) : 0; }

    friend bool operator==(const CodingKey&, const CodingKey&) = default;

private:
    std::variant<std::string, size_t> m_key;
};

using CodingPath = std::vector<CodingKey>;

// The path as text: member names joined by dots, indices in brackets
// ("items[2].style.fill"); empty for the root.
std::string describeCodingPath(const CodingPath& path);

class DecodingError : public std::runtime_error {
public:
    enum class Kind {
        keyNotFound,   // a required member is missing
        valueNotFound, // a required member is null
        typeMismatch,  // a member has the wrong JSON type
        dataCorrupted, // the value has the right type but is not acceptable
    };

    // what() is the description alone; the coding path, when a reader
    // supplied one, is kept beside it.
    DecodingError(Kind kind, std::string message, CodingPath codingPath = {})
        : std::runtime_error(std::move(message))
        , m_kind(kind)
        , m_codingPath(std::move(codingPath))
    {
    }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // Where the problem is, from the root of what was being read.
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return m_codingPath; }
    // Called by each enclosing reader as the error leaves the value it read
    // under `key`, so the path grows from the failing value outwards.
    void prependToCodingPath(CodingKey key) { m_codingPath.insert(m_codingPath.begin(), std::move(key)); }

private:
    Kind m_kind;
    CodingPath m_codingPath;
};

// Writing a value that JSON cannot hold (a NaN or infinite number). Nothing
// is written; the caller decides what to tell the user.
class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const std::string& message, CodingPath codingPath = {})
        : std::runtime_error(message)
        , m_codingPath(std::move(codingPath))
    {
    }

    // Where the value that could not be written sits, as for DecodingError.
    [[nodiscard]] const CodingPath& codingPath() const noexcept { return m_codingPath; }
    void prependToCodingPath(CodingKey key) { m_codingPath.insert(m_codingPath.begin(), std::move(key)); }

private:
    CodingPath m_codingPath;
};

namespace json {

// The member `key` of `object`; throws keyNotFound when absent, typeMismatch
// when `object` is not an object.
const Json& member(const Json& object, std::string_view key);
// The member, or nullptr when absent or null.
const Json* optionalMember(const Json& object, std::string_view key);

void requireObject(const Json& value, std::string_view what);
void requireArray(const Json& value, std::string_view what);

// Typed readers of one member; they throw DecodingError with the key's name.
std::string string(const Json& object, std::string_view key);
bool boolean(const Json& object, std::string_view key);
int64_t int64(const Json& object, std::string_view key);
uint64_t uint64(const Json& object, std::string_view key);
double number(const Json& object, std::string_view key);
const Json& array(const Json& object, std::string_view key);
const Json& object(const Json& object, std::string_view key);

std::optional<std::string> optionalString(const Json& object, std::string_view key);
// The array of strings under `key` (a non-string entry is a typeMismatch).
std::vector<std::string> stringList(const Json& object, std::string_view key);
std::optional<bool> optionalBoolean(const Json& object, std::string_view key);
std::optional<int64_t> optionalInt64(const Json& object, std::string_view key);

// Typed readers of a bare value.
std::string asString(const Json& value, std::string_view what);
bool asBoolean(const Json& value, std::string_view what);
int64_t asInt64(const Json& value, std::string_view what);
double asNumber(const Json& value, std::string_view what);

// Enumerations without raw values are written as {"caseName":{}}.
Json caseObject(std::string_view caseName);
// The one case key of such an object; any other number of keys fails with
// "Invalid number of keys found, expected one.".
std::string caseName(const Json& value);

// Parses JSON text; a syntax error (or a number too large for a double)
// becomes a dataCorrupted DecodingError.
Json parse(std::string_view text);
// The same, refusing arrays and objects nested deeper than `maximumDepth`:
// every later walk over the tree (copy, write, reading) recurses, so text
// from outside is bounded here, before any of them runs.
Json parse(std::string_view text, int maximumDepth);

// Nesting guard for readers that recurse through model values (frames inside
// sources inside frames). A crafted document can nest without end; past the
// limit the read fails with a clear error instead of exhausting the stack.
class DepthGuard {
public:
    static constexpr int maximumDepth = 200;
    explicit DepthGuard(std::string_view what);
    ~DepthGuard();
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace json
} // namespace vorn
