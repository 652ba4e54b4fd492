/*
 * Builds small geometry values and converts them to and from keyed JSON objects. Constructors
 * clamp negative lengths to 0, while the unclamped factories store numbers as given; the codecs
 * for sizes and corner radii use those factories, so a decoded value keeps what the document said.
 * Positions and item sizes are variants whose "type" key, mapped to text by the enum tables, picks
 * the other keys to read or write. Decoders and encoders share key names, so a key has to change
 * on both sides at once.
 */
#include "ChartSpec/Values/Geometry.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include <cmath>

namespace vorn::chart {

namespace {

// 0 or more; a negative value and NaN become 0.
double nonNegative(double value) { return value >= 0 ? value : 0; }

enum class PositionType { absolute, relative };
enum class SizeType { fixed, fill, fillHeight, automatic };

} // namespace

// Has to stand before the first codec that reads or writes the enum, since a template can't be
// specialised after it has been instantiated. It sits outside the unnamed namespace because
// EnumText belongs to the enclosing one.
template <>
struct EnumText<PositionType> {
    static constexpr std::string_view typeName = "ItemPosition.PositionType";
    static constexpr std::array<std::pair<PositionType, std::string_view>, 2> cases {{
        {PositionType::absolute, "absolute"},
        {PositionType::relative, "relative"},
    }};
};

template <>
struct EnumText<SizeType> {
    static constexpr std::string_view typeName = "ItemSize.SizeType";
    // In the document automatic is "auto", a word C++ reserves, so the enumerator needs another
    // name.
    static constexpr std::array<std::pair<SizeType, std::string_view>, 4> cases {{
        {SizeType::fixed, "fixed"},
        {SizeType::fill, "fill"},
        {SizeType::fillHeight, "fillHeight"},
        {SizeType::automatic, "auto"},
    }};
};

// Clamps corner by corner, so one bad radius leaves the others alone: (4, -2, NaN, 8) becomes 4,
// 0, 0, 8.
CornerRadii::CornerRadii(double topLeft, double topRight, double bottomRight, double bottomLeft)
    : topLeft(nonNegative(topLeft))
    , topRight(nonNegative(topRight))
    , bottomRight(nonNegative(bottomRight))
    , bottomLeft(nonNegative(bottomLeft))
{
}

CornerRadii CornerRadii::uniform(double radius) { return CornerRadii(radius, radius, radius, radius); }

CornerRadii CornerRadii::unclamped(double topLeft, double topRight, double bottomRight, double bottomLeft)
{
    // Starts from a default object and assigns the fields afterwards, because the four-argument
    // constructor would turn a negative radius into 0.
    CornerRadii radii;
    radii.topLeft = topLeft;
    radii.topRight = topRight;
    radii.bottomRight = bottomRight;
    radii.bottomLeft = bottomLeft;
    return radii;
}

// Compares exactly, without a tolerance. A NaN corner, which unclamped lets in, makes the answer
// false.
bool CornerRadii::isUniform() const { return topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft; }

bool CornerRadii::isZero() const { return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0; }

// Straight-line distance: (0, 0) to (3, 4) gives the root of 9 + 16, which is 5. Squaring drops
// the sign, so the order of the points doesn't matter.
double Point2D::distance(const Point2D& other) const { return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y)); }

SizeSpec::SizeSpec(double width, double height)
    : m_width(nonNegative(width))
    , m_height(nonNegative(height))
{
}

SizeSpec SizeSpec::unclamped(double width, double height)
{
    SizeSpec size(0, 0);
    size.m_width = width;
    size.m_height = height;
    return size;
}

Point2D Codec<Point2D>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    Point2D point;
    point.x = reader.read<double>("x");
    point.y = reader.read<double>("y");
    return point;
}

Json Codec<Point2D>::encode(const Point2D& point) { return KeyedWriter().write("x", point.x).write("y", point.y).take(); }

// A width of -5 in the document stays -5 and is written back as -5, whereas the SizeSpec
// constructor would make it 0.
SizeSpec Codec<SizeSpec>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const double width = reader.read<double>("width");
    const double height = reader.read<double>("height");
    return SizeSpec::unclamped(width, height);
}

Json Codec<SizeSpec>::encode(const SizeSpec& size)
{
    return KeyedWriter().write("width", size.width()).write("height", size.height()).take();
}

// The radii run clockwise from the top left, in the order unclamped takes them. The four are
// doubles, so a swapped pair would still compile and move a corner.
CornerRadii Codec<CornerRadii>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const double topLeft = reader.read<double>("topLeft");
    const double topRight = reader.read<double>("topRight");
    const double bottomRight = reader.read<double>("bottomRight");
    const double bottomLeft = reader.read<double>("bottomLeft");
    return CornerRadii::unclamped(topLeft, topRight, bottomRight, bottomLeft);
}

Json Codec<CornerRadii>::encode(const CornerRadii& radii)
{
    return KeyedWriter()
        .write("topLeft", radii.topLeft)
        .write("topRight", radii.topRight)
        .write("bottomRight", radii.bottomRight)
        .write("bottomLeft", radii.bottomLeft)
        .take();
}

EdgeInsets Codec<EdgeInsets>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EdgeInsets insets;
    insets.top = reader.read<double>("top");
    insets.right = reader.read<double>("right");
    insets.bottom = reader.read<double>("bottom");
    insets.left = reader.read<double>("left");
    return insets;
}

Json Codec<EdgeInsets>::encode(const EdgeInsets& insets)
{
    return KeyedWriter()
        .write("top", insets.top)
        .write("right", insets.right)
        .write("bottom", insets.bottom)
        .write("left", insets.left)
        .take();
}

// Decides by "type" first, then looks just at the keys of that case. An absolute position has no
// fallback for x and y; a relative one counts a left-out offset as 0.
ItemPosition Codec<ItemPosition>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<PositionType>("type")) {
    case PositionType::absolute: {
        const double x = reader.read<double>("x");
        const double y = reader.read<double>("y");
        return ItemPosition::absolute(x, y);
    }
    case PositionType::relative: {
        const Anchor anchor = reader.read<Anchor>("anchor");
        const double offsetX = reader.read<double>("offsetX", 0.0);
        const double offsetY = reader.read<double>("offsetY", 0.0);
        return ItemPosition::relative(anchor, offsetX, offsetY);
    }
    }
    dataCorrupted("Unknown position type");
}

// Offsets are written even when they are 0, so a relative position read without them gains both
// keys on the way out.
Json Codec<ItemPosition>::encode(const ItemPosition& position)
{
    KeyedWriter writer;
    if (const auto* absolute = std::get_if<ItemPosition::Absolute>(&position.value)) {
        writer.write("type", PositionType::absolute).write("x", absolute->x).write("y", absolute->y);
    } else {
        const auto& relative = std::get<ItemPosition::Relative>(position.value);
        writer.write("type", PositionType::relative)
            .write("anchor", relative.anchor)
            .write("offsetX", relative.offsetX)
            .write("offsetY", relative.offsetY);
    }
    return writer.take();
}

// Unlike SizeSpec, sides are clamped on the way in: a fixed size of -20 by 30 becomes 0 by 30, and
// NaN becomes 0 as well.
ItemSize Codec<ItemSize>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<SizeType>("type")) {
    case SizeType::fixed: {
        const double width = nonNegative(reader.read<double>("width"));
        const double height = nonNegative(reader.read<double>("height"));
        return ItemSize::fixed(width, height);
    }
    case SizeType::fillHeight:
        return ItemSize::fillHeight(nonNegative(reader.read<double>("width")));
    case SizeType::fill:
        return ItemSize::fill();
    case SizeType::automatic:
        return ItemSize::automatic();
    }
    dataCorrupted("Unknown size type");
}

Json Codec<ItemSize>::encode(const ItemSize& itemSize)
{
    // Negative sides are written as 0; NaN is kept so that writing it fails.
    const auto clamp = [](double side) { return side < 0 ? 0.0 : side; };
    KeyedWriter writer;
    std::visit(
        [&](const auto& size) {
            using Case = std::decay_t<decltype(size)>;
            // The branch is chosen at compile time for each alternative, which lets it name fields
            // the others lack. The last one writes "auto" for whatever is left, so a new
            // alternative without its own branch would be stored as automatic.
            if constexpr (std::is_same_v<Case, ItemSize::Fixed>)
                writer.write("type", SizeType::fixed).write("width", clamp(size.width)).write("height", clamp(size.height));
            else if constexpr (std::is_same_v<Case, ItemSize::FillHeight>)
                writer.write("type", SizeType::fillHeight).write("width", clamp(size.width));
            else if constexpr (std::is_same_v<Case, ItemSize::Fill>)
                writer.write("type", SizeType::fill);
            else
                writer.write("type", SizeType::automatic);
        },
        itemSize.value);
    return writer.take();
}

} // namespace vorn::chart
