#pragma once
// How decoding reaches a kind's class without its header: decodeKind<Kind>
// is instantiated once per kind of VORN_TRANSFORM_KINDS, in a file that
// sees the kind's class (TransformDecoding.cpp for the kinds there, or the
// kind's own file), and declared so everywhere else.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Transforms/Transform.h"

#include <memory>

namespace vorn {

// A step of `Kind` read from its JSON object by the kind's own fromJson.
template <class Kind>
std::unique_ptr<Transform> decodeKind(const Json& object)
{
    return std::make_unique<Kind>(Kind::fromJson(object));
}

#define VORN_DECODE_KIND_DECLARATION(name, rawText, Kind) \
    extern template std::unique_ptr<Transform> decodeKind<Kind>(const Json& object);
VORN_TRANSFORM_KINDS(VORN_DECODE_KIND_DECLARATION)
#undef VORN_DECODE_KIND_DECLARATION

} // namespace vorn
