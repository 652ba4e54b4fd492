#pragma once
// The stored forms of canvas geometry: a point is [x, y] and a rectangle is
// [[x, y], [width, height]], numbers in canvas coordinates.
//
// JSON cannot hold NaN or infinity. Writers pass every number through
// finiteOr(), which substitutes the field's default and reports the
// substitution, so one bad coordinate never blocks a save.

#include <VornCore/Foundation/JsonFwd.h>

#include <QPointF>
#include <QRectF>

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

// Called once for every non-finite number replaced while writing, with the
// place it was found (e.g. "rect").
using NonFiniteReporter = std::function<void(const std::string& where)>;

[[nodiscard]] double finiteOr(double value, double fallback, std::string_view where, const NonFiniteReporter& report);

[[nodiscard]] Json pointToJson(const QPointF& point, const NonFiniteReporter& report = {});
[[nodiscard]] Json rectToJson(const QRectF& rect, const NonFiniteReporter& report = {});
// Throw DecodingError naming `what` when the shape or a number is wrong.
[[nodiscard]] QPointF pointFromJson(const Json& value, std::string_view what);
[[nodiscard]] QRectF rectFromJson(const Json& value, std::string_view what);

} // namespace vorn
