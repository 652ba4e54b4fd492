/*
 * Reads typed values out of JSON and turns each kind of failure into a DecodingError whose message
 * names the key or value concerned. The keyed readers build on member or optionalMember for the
 * lookup and on the as... functions for the type check, so missing, null and mistyped values are
 * reported the same way throughout. Parsing can be limited in depth, and DepthGuard does the same
 * for recursive decoding on a thread. The end of the file holds the text form of a coding path and
 * HeldJson, which owns a Json through a pointer.
 */
#include "VornCore/Foundation/Json.h"

#include <cmath>
#include <limits>

namespace vorn::json {

namespace {

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

const char* typeName(const Json& value)
{
    return value.type_name();
}

// Never returns, which is what lets asInt64 end with this call instead of a return statement.
[[noreturn]] void mismatch(std::string_view what, std::string_view expected, const Json& value)
{
    throw DecodingError(DecodingError::Kind::typeMismatch,
        "Expected " + std::string(expected) + " for " + std::string(what) + " but found " + typeName(value) + ".");
}

// Number of DepthGuard objects alive on this thread. Being per thread, decoding on one thread does
// not use up the depth of another.
thread_local int t_depth = 0;

} // namespace

void requireObject(const Json& value, std::string_view what)
{
    if (!value.is_object())
        mismatch(what, "an object", value);
}

void requireArray(const Json& value, std::string_view what)
{
    if (!value.is_array())
        mismatch(what, "an array", value);
}

// Looks up a required key and tells an absent key (keyNotFound) from one set to null
// (valueNotFound). The result refers into the given object, so it must not outlive it.
const Json& member(const Json& object, std::string_view key)
{
    if (!object.is_object())
        mismatch("the value holding " + quoted(key), "an object", object);
    const auto it = object.find(key);
    if (it == object.end())
        throw DecodingError(DecodingError::Kind::keyNotFound, "No value associated with key " + quoted(key) + ".");
    if (it->is_null())
        throw DecodingError(DecodingError::Kind::valueNotFound, "Expected a value for key " + quoted(key) + " but found null.");
    return *it;
}

// Absent and null both give a null pointer, but a value that is no object at all still throws. The
// pointer stays valid only as long as the object does.
const Json* optionalMember(const Json& object, std::string_view key)
{
    if (!object.is_object())
        mismatch("the value holding " + quoted(key), "an object", object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::string asString(const Json& value, std::string_view what)
{
    if (!value.is_string())
        mismatch(what, "a string", value);
    return value.get<std::string>();
}

bool asBoolean(const Json& value, std::string_view what)
{
    if (!value.is_boolean())
        mismatch(what, "a boolean", value);
    return value.get<bool>();
}

int64_t asInt64(const Json& value, std::string_view what)
{
    if (value.is_number_integer()) {
        // Unsigned numbers count as integers here too. Without this test 9223372036854775808, one
        // above the largest int64_t, would come out negative.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for " + std::string(what) + " does not fit a 64-bit integer.");
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A whole number written with a fraction part (2.0) still reads as an integer.
        if (std::isfinite(d) && std::floor(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for " + std::string(what) + " is not an integer.");
    }
    mismatch(what, "an integer", value);
}

double asNumber(const Json& value, std::string_view what)
{
    if (!value.is_number())
        mismatch(what, "a number", value);
    return value.get<double>();
}

// These readers pass the key in quotes as the description, so an error reads: Expected a string
// for "name" but found number.
std::string string(const Json& object, std::string_view key) { return asString(member(object, key), quoted(key)); }
bool boolean(const Json& object, std::string_view key) { return asBoolean(member(object, key), quoted(key)); }
int64_t int64(const Json& object, std::string_view key) { return asInt64(member(object, key), quoted(key)); }
double number(const Json& object, std::string_view key) { return asNumber(member(object, key), quoted(key)); }

uint64_t uint64(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    // Unsigned numbers are taken directly because asInt64 would refuse those above the int64_t
    // range. What is left goes through it: 2.0 gives 2, and -1 is refused below.
    if (value.is_number_unsigned())
        return value.get<uint64_t>();
    const int64_t v = asInt64(value, quoted(key));
    if (v < 0)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for " + quoted(key) + " must not be negative.");
    return static_cast<uint64_t>(v);
}

const Json& array(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    requireArray(value, quoted(key));
    return value;
}

const Json& object(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    requireObject(value, quoted(key));
    return value;
}

std::vector<std::string> stringList(const Json& object, std::string_view key)
{
    const Json& entries = array(object, key);
    // Errors name the list an entry belongs to, not its position. One entry of the wrong type
    // fails the whole list.
    const std::string what = "an entry of \"" + std::string(key) + "\"";
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const Json& entry : entries)
        out.push_back(asString(entry, what));
    return out;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key)
{
    // Optional covers a missing or null value only; one of the wrong type still throws. The other
    // optional readers follow the same rule.
    const Json* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    return asString(*value, quoted(key));
}

std::optional<bool> optionalBoolean(const Json& object, std::string_view key)
{
    const Json* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    return asBoolean(*value, quoted(key));
}

std::optional<int64_t> optionalInt64(const Json& object, std::string_view key)
{
    const Json* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    return asInt64(*value, quoted(key));
}

// Form of an enum case without payload: "BETWEEN" gives {"BETWEEN": {}}. caseName below reads the
// key back.
Json caseObject(std::string_view caseName)
{
    Json out = Json::object();
    out[std::string(caseName)] = Json::object();
    return out;
}

std::string caseName(const Json& value)
{
    // The size is checked before begin() is used, so an empty object throws instead of
    // dereferencing the end, and two keys are refused as ambiguous.
    if (!value.is_object() || value.size() != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    return value.begin().key();
}

Json parse(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        // Besides syntax errors the parser throws out_of_range for a number
        // that overflows a double (1e400).
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            std::string("The data is not valid JSON: ") + error.what());
    }
}

Json parse(std::string_view text, int maximumDepth)
{
    // Not derived from Json::exception, so it passes by that handler and gets a message of its
    // own.
    struct TooDeep { };
    const auto limitDepth = [maximumDepth](int depth, Json::parse_event_t event, Json&) {
        // The outermost object or array has depth 0. With a maximumDepth of 2, [[1]] is accepted
        // and [[[1]]] stops at its third bracket, before the parser goes any deeper. Returning
        // true keeps the parsed value.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= maximumDepth)
            throw TooDeep {};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "The data is not valid JSON: it is nested more than " + std::to_string(maximumDepth) + " levels deep.");
    } catch (const Json::exception& error) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            std::string("The data is not valid JSON: ") + error.what());
    }
}


DepthGuard::DepthGuard(std::string_view what)
{
    // The test comes before the increment: a constructor that throws gets no destructor call, so
    // counting first would leave t_depth one too high for the rest of the thread's life.
    if (t_depth >= maximumDepth)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            std::string(what) + " is nested more than " + std::to_string(maximumDepth) + " levels deep.");
    ++t_depth;
}

DepthGuard::~DepthGuard() { --t_depth; }

} // namespace vorn::json

namespace vorn {

// Joins names with dots and puts indexes in brackets: the keys items, 2, name give items[2].name.
// No dot is written at the start, and an index never gets one before it.
std::string describeCodingPath(const CodingPath& path)
{
    std::string text;
    for (const CodingKey& key : path) {
        if (key.isIndex()) {
            text += '[' + std::to_string(key.index()) + ']';
        } else {
            if (!text.empty())
                text += '.';
            text += key.name();
        }
    }
    return text;
}

// Starts out with a null Json rather than a null pointer, so dereferencing works from the
// beginning.
HeldJson::HeldJson()
    : m_value(std::make_unique<Json>())
{
}

HeldJson::HeldJson(Json value)
    : m_value(std::make_unique<Json>(std::move(value)))
{
}

HeldJson::HeldJson(const HeldJson& other)
    : m_value(std::make_unique<Json>(*other))
{
}

// Every HeldJson holds a Json, a moved-from one too (null after a move, the
// old value after a move assignment), so that reading one is always defined.
HeldJson::HeldJson(HeldJson&& other)
    : m_value(std::make_unique<Json>(std::move(*other)))
{
}

// The value is copied into the Json already held, so the two objects never share one.
HeldJson& HeldJson::operator=(const HeldJson& other)
{
    *m_value = *other;
    return *this;
}

// Swapping pointers allocates nothing, which is why this can be noexcept while the move
// constructor, which allocates a Json, is not.
HeldJson& HeldJson::operator=(HeldJson&& other) noexcept
{
    m_value.swap(other.m_value);
    return *this;
}

HeldJson::~HeldJson() = default;

} // namespace vorn
