#pragma once
// A free-form JSON value from the model (a chart property's value, an
// annotation's anchor): its kind is kept as the model wrote it, so 1 and
// 1.0 stay apart, and it goes on as bare JSON data — never as code.
//
// Plain values; any thread.

#include <VornCore/Foundation/Json.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

class IntelligenceJSONValue {
public:
    enum class Kind { string, integer, number, boolean, object, array, null };
    using Object = std::map<std::string, IntelligenceJSONValue>;
    using Array = std::vector<IntelligenceJSONValue>;

    IntelligenceJSONValue() = default;
    static IntelligenceJSONValue string(std::string value);
    static IntelligenceJSONValue integer(int64_t value);
    static IntelligenceJSONValue number(double value);
    static IntelligenceJSONValue boolean(bool value);
    static IntelligenceJSONValue object(Object value);
    static IntelligenceJSONValue array(Array value);
    static IntelligenceJSONValue null() { return {}; }

    // Null, Boolean, a 64-bit signed integer, a double, a string, an object,
    // an array — the first that fits. Throws IntelligenceToolCallError
    // ("Expected a JSON value.") for anything else.
    static IntelligenceJSONValue decode(const Json& json);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(m_value.index()); }
    [[nodiscard]] const std::string* asString() const { return std::get_if<std::string>(&m_value); }
    [[nodiscard]] const int64_t* asInteger() const { return std::get_if<int64_t>(&m_value); }
    [[nodiscard]] const double* asNumber() const { return std::get_if<double>(&m_value); }
    [[nodiscard]] const bool* asBoolean() const { return std::get_if<bool>(&m_value); }
    [[nodiscard]] const Object* asObject() const;
    [[nodiscard]] const Array* asArray() const;

    friend bool operator==(const IntelligenceJSONValue& a, const IntelligenceJSONValue& b);

private:
    struct Null {
        friend bool operator==(Null, Null) { return true; }
    };
    using Boxed = std::variant<std::string, int64_t, double, bool, std::shared_ptr<const Object>,
        std::shared_ptr<const Array>, Null>;
    Boxed m_value = Null {};
};

} // namespace vorn
