#pragma once
// The JSON layer with Json defined (see JsonFwd.h), and the readers that walk it.

#include <VornCore/Foundation/JsonFwd.h>

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace vorn::json {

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

} // namespace vorn::json
