/*
 * Converts canvas points and rectangles to and from nested JSON arrays, [x, y] and [[x, y],
 * [width, height]]. Writing replaces a non-finite number with 0 and reports which field it was, so
 * one bad coordinate does not stop a save. Reading is strict about shape and throws a
 * DecodingError.
 */
#include "VornTrevani/Document/CanvasGeometry.h"

#include "VornCore/Foundation/Json.h"
#include <cmath>

namespace vorn {

double finiteOr(double value, double fallback, std::string_view where, const NonFiniteReporter& report)
{
    if (std::isfinite(value))
        return value;
    // An empty reporter is allowed; the fallback is then used silently.
    if (report)
        report(std::string(where));
    return fallback;
}

Json pointToJson(const QPointF& point, const NonFiniteReporter& report)
{
    return Json::array({finiteOr(point.x(), 0, "x", report), finiteOr(point.y(), 0, "y", report)});
}

Json rectToJson(const QRectF& rect, const NonFiniteReporter& report)
{
    Json origin = Json::array({finiteOr(rect.x(), 0, "x", report), finiteOr(rect.y(), 0, "y", report)});
    Json size = Json::array({finiteOr(rect.width(), 0, "width", report), finiteOr(rect.height(), 0, "height", report)});
    return Json::array({std::move(origin), std::move(size)});
}

namespace {

std::pair<double, double> pair(const Json& value, std::string_view what)
{
    // Checked before indexing. Elements after the second are ignored, so [1, 2, 3] reads as 1 and
    // 2.
    if (!value.is_array() || value.size() < 2)
        throw DecodingError(DecodingError::Kind::typeMismatch,
            "Expected two numbers for " + std::string(what) + ".");
    return {json::asNumber(value[0], what), json::asNumber(value[1], what)};
}

} // namespace

QPointF pointFromJson(const Json& value, std::string_view what)
{
    const auto [x, y] = pair(value, what);
    return {x, y};
}

QRectF rectFromJson(const Json& value, std::string_view what)
{
    if (!value.is_array() || value.size() < 2)
        throw DecodingError(DecodingError::Kind::typeMismatch,
            "Expected [[x, y], [width, height]] for " + std::string(what) + ".");
    // Each half is checked again by pair, so [[1, 2], [3]] is refused too.
    const auto [x, y] = pair(value[0], what);
    const auto [width, height] = pair(value[1], what);
    return {x, y, width, height};
}

} // namespace vorn
