#include "VornCore/Transforms/AnyTransform.h"

#include "VornCore/Transforms/TransformKinds.h"

namespace vorn {

namespace {

// `Kind` is the kind of `type`, whose row in transformTypeTable (its raw
// value) the build requires: a case added to the enum and the list of kinds
// but not to the table fails to compile.
template <class Kind, TransformType type>
std::unique_ptr<Transform> decode(const Json& base)
{
    static_assert(static_cast<size_t>(type) < transformTypeTable.size(), "a kind without its row in transformTypeTable");
    return std::make_unique<Kind>(Kind::fromJson(base));
}

} // namespace

std::unique_ptr<Transform> decodeTransform(TransformType type, const Json& base)
{
    // One case per kind of VORN_TRANSFORM_KINDS; no default, so a kind the
    // list misses fails to compile (-Wswitch).
    switch (type) {
#define VORN_DECODE_CASE(name, Kind) \
    case TransformType::name:        \
        return decode<Kind, TransformType::name>(base);
        VORN_TRANSFORM_KINDS(VORN_DECODE_CASE)
#undef VORN_DECODE_CASE
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown step kind.");
}

} // namespace vorn
