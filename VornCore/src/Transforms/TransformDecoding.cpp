#include "VornCore/Transforms/AnyTransform.h"

namespace vorn {

std::unique_ptr<Transform> decodeTransform(TransformType type, [[maybe_unused]] const Json& base)
{
    switch (type) {
    default:
        break;
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Steps of kind \"" + std::string(rawValue(type)) + "\" cannot be read yet.");
}

} // namespace vorn
