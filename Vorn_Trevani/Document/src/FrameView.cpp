/*
 * Converts FrameView to and from its stored text, with rawValue as the only spelling table.
 */
#include "VornTrevani/Document/FrameView.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

std::string_view rawValue(FrameView view) noexcept
{
    return view == FrameView::distributions ? "distributions" : "preview";
}

std::optional<FrameView> frameViewFromRawValue(std::string_view text) noexcept
{
    for (FrameView view : allFrameViews)
        if (rawValue(view) == text)
            return view;
    return std::nullopt;
}

Json toJson(FrameView view)
{
    return std::string(rawValue(view));
}

// Unlike frameViewFromRawValue, which returns nullopt for unknown text, this throws, so a caller
// wanting a fallback has to catch DecodingError or use the other function.
FrameView frameViewFromJson(const Json& value)
{
    const std::string text = json::asString(value, "the frame view");
    if (auto view = frameViewFromRawValue(text))
        return *view;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize FrameView from invalid String value " + text + ".");
}

} // namespace vorn
