#pragma once
// JSON of the model values. Members are written in the order the model gives
// them (ordered_json); reading accepts any order and ignores unknown members.
//
// Every reader reports a bad document by throwing DecodingError, never by
// aborting: a project file is outside input.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

using Json = nlohmann::ordered_json;

class DecodingError : public std::runtime_error {
public:
    enum class Kind {
        keyNotFound,   // a required member is missing
        valueNotFound, // a required member is null
        typeMismatch,  // a member has the wrong JSON type
        dataCorrupted, // the value has the right type but is not acceptable
    };

    DecodingError(Kind kind, std::string message)
        : std::runtime_error(std::move(message))
        , m_kind(kind)
    {
    }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// Writing a value that JSON cannot hold (a NaN or infinite number). Nothing
// is written; the caller decides what to tell the user.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// Accepts every payload: the default check of onlyCase.
struct AnyPayload {
    void operator()(std::string_view, const Json&) const noexcept { }
};

// Reads an enumeration written as {"caseName": payload}: the one member of
// `value` whose name is the case name (`nameOf(case)`) of one of `cases`,
// with its payload. Members that name no case are ignored. `value` must be an
// object (else a typeMismatch about `what`); no case member, or several, fail
// with "Invalid number of keys found, expected one.". `checkEach(name,
// payload)` sees every case member in document order before that count is
// checked; the caller checks the returned payload's form itself.
template <typename Cases, typename NameOf, typename CheckEach = AnyPayload>
std::pair<typename Cases::value_type, const Json*> onlyCase(
    const Json& value, std::string_view what, const Cases& cases, NameOf nameOf, CheckEach checkEach = {})
{
    requireObject(value, what);
    const typename Cases::value_type* found = nullptr;
    const Json* payload = nullptr;
    int count = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
        for (const auto& candidate : cases) {
            if (it.key() == nameOf(candidate)) {
                checkEach(it.key(), it.value());
                found = &candidate;
                payload = &it.value();
                ++count;
                break;
            }
        }
    }
    if (count != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    return {*found, payload};
}

// Parses JSON text; a syntax error becomes a dataCorrupted DecodingError.
Json parse(std::string_view text);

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
