// Bar, line, area, point, cell and rule marks: the defaults of constructors
// and of reading, the strict readers of the keys the migration rewrites, and
// the data fields each mark reads.

#include "ChartSpec/Chart/ChartItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

const ChannelBinding fieldA = ChannelBinding::field("a");
const ChannelBinding fieldB = ChannelBinding::field("b");
constexpr const char* zeroCorners = R"({"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0})";

// Takes its argument by value, so the caller's object keeps its keys. The remaining members stay
// in their written order, which lets the caller compare the dumped text.
Json withoutCommonKeys(Json object)
{
    for (const char* key : {"type", "id", "zIndex", "visible", "position", "size"})
        object.erase(key);
    return object;
}

// Ties one mark kind's two sets of defaults together: the constructed mark must write the first
// text, and reading the second must give the constructed mark back. A changed default has to be
// changed in the constructor, the reader and this row.
struct DefaultsCase {
    const char* name;
    ChartItem constructed;
    // The members after the common keys, as the constructor's mark writes them.
    const char* written;
    // The fewest keys a document needs for this kind.
    const char* minimal;
};

class MarkDefaults : public ::testing::TestWithParam<DefaultsCase> { };

// The first check runs from the constructor to text and also fixes the key order. The second runs
// from text to a whole item, common keys included, so the constructor's position must equal the
// absolute 0, 0 of the minimal documents.
TEST_P(MarkDefaults, TheConstructorAndAMinimalDocumentAgree)
{
    EXPECT_EQ(withoutCommonKeys(encodeChartItem(GetParam().constructed)).dump(), GetParam().written);
    EXPECT_EQ(decodeChartItem(Json::parse(GetParam().minimal)), GetParam().constructed);
}

// Several documents spell out null to show that it reads like a missing key: a bar's null y0
// becomes the constant 0, not an empty binding. The line's document also carries fill and y0,
// which a line doesn't write, and they must leave no trace. Defaults differ by kind: strokeWidth
// is 1.5 for a line, 1 for a rule and 0 for the others, and a point's opacity is 0.8 where the
// rest use 1.
INSTANTIATE_TEST_SUITE_P(Marks, MarkDefaults,
    ::testing::Values(
        DefaultsCase {"bar", BarMark("m", fieldB),
            R"({"x":null,"y":{"type":"field","field":"b"},"x0":null,"x1":null,"y0":{"type":"value","value":0},"fill":{"type":"constant","color":{"r":0.35,"g":0.34,"b":0.84,"a":1}},"stroke":null,"strokeWidth":0,"dashArray":[],"opacity":{"type":"constant","value":1},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[],"label":null})",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":{"type":"field","field":"b"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[],"zIndex":null,"visible":null,"x":null,"y0":null,"fill":null,"dashArray":null,"opacity":null,"positionPinned":null})"},
        DefaultsCase {"line", LineMark("m", fieldA, fieldB),
            R"({"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"stroke":{"type":"constant","color":{"r":0.1,"g":0.1,"b":0.1,"a":1}},"strokeWidth":1.5,"dashArray":[],"opacity":{"type":"constant","value":1},"curve":"linear","gaps":false,"ordered":false,"series":[],"label":null})",
            R"({"type":"line","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"series":[],"curve":null,"stroke":null,"fill":{"type":"constant","color":{"r":1,"g":0,"b":0}},"y0":{"type":"value","value":3}})"},
        DefaultsCase {"area", AreaMark("m", fieldA, fieldB),
            R"({"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"y0":{"type":"value","value":0},"x0":null,"fill":{"type":"constant","color":{"r":0.35,"g":0.34,"b":0.84,"a":1}},"stroke":null,"strokeWidth":0,"dashArray":[],"opacity":{"type":"constant","value":1},"curve":"linear","gaps":false,"ordered":false,"series":[],"label":null})",
            R"({"type":"area","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"series":[]})"},
        DefaultsCase {"point", PointMark("m", fieldA, fieldB),
            R"({"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"markerSize":{"type":"constant","value":36},"shape":{"type":"constant","shape":"circle"},"fill":{"type":"constant","color":{"r":0.35,"g":0.34,"b":0.84,"a":1}},"stroke":null,"strokeWidth":0,"opacity":{"type":"constant","value":0.8},"label":null})",
            R"({"type":"point","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"shape":{"type":"constant","shape":"circle"},"markerSize":null,"fill":null,"opacity":null})"},
        DefaultsCase {"cell", CellMark("m", fieldA, fieldB),
            R"({"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"fill":{"type":"constant","color":{"r":0.35,"g":0.34,"b":0.84,"a":1}},"stroke":null,"strokeWidth":0,"opacity":{"type":"constant","value":1},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"label":null})",
            R"({"type":"cell","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0}})"},
        DefaultsCase {"rule", RuleMark("m", std::nullopt, std::nullopt),
            R"({"x":null,"y":null,"stroke":{"type":"constant","color":{"r":0.1,"g":0.1,"b":0.1,"a":1}},"strokeWidth":1,"dashArray":[],"opacity":{"type":"constant","value":1}})",
            R"({"type":"rule","id":"m","position":{"type":"absolute","x":0,"y":0},"dashArray":null})"}),
    [](const ::testing::TestParamInfo<DefaultsCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The error is the full output of describe(): kind, path and message. A missing key is reported at
// the path of the object that lacks it, so at the top level the path is empty and the text reads
// "keyNotFound at : ...".
struct StrictCase {
    const char* name;
    const char* json;
    const char* error;
};

class StrictMarkKeys : public ::testing::TestWithParam<StrictCase> { };

TEST_P(StrictMarkKeys, FirstFormatShapesAreRefusedWithTheirMessages)
{
    // The lambda can do without a capture because GetParam() is a static member in googletest.
    EXPECT_EQ(describe(decodingErrorOf([] { (void)decodeChartItem(Json::parse(GetParam().json)); })), GetParam().error);
}

constexpr const char* scalarAbsent
    = "expected a cornerRadius object \u2014 legacy scalar/absent forms are upgraded by ChartSpecMigration.migrate(_:)";
constexpr const char* scalar = "expected a cornerRadius object \u2014 legacy scalar forms are upgraded by ChartSpecMigration.migrate(_:)";
constexpr const char* series = "expected a \"series\" array \u2014 legacy payloads are upgraded by ChartSpecMigration.migrate(_:)";
constexpr const char* shape
    = "expected a \"shape\" binding object \u2014 legacy bare-string/absent shapes are upgraded by ChartSpecMigration.migrate(_:)";

// Each row breaks one key and supplies the others its kind requires, since another missing key
// could be reported first. For cornerRadius, absent and null give the same keyNotFound at the top
// level, the number 4 gives a typeMismatch at the key, and an empty object gets as far as the
// missing topLeft. A bad corner inside the object still carries the message about scalar forms,
// but with the longer path. A null y differs from a null cornerRadius: it is a valueNotFound at y,
// not a missing key.
INSTANTIATE_TEST_SUITE_P(Keys, StrictMarkKeys,
    ::testing::Values(
        StrictCase {"barWithoutCorners", R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":{"type":"value","value":1},"series":[]})",
            "keyNotFound at : expected a cornerRadius object \u2014 legacy scalar/absent forms are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"barWithNullCorners",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":{"type":"value","value":1},"cornerRadius":null,"series":[]})",
            "keyNotFound at : expected a cornerRadius object \u2014 legacy scalar/absent forms are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"barWithScalarCorners",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":{"type":"value","value":1},"cornerRadius":4,"series":[]})",
            "typeMismatch at cornerRadius: expected a cornerRadius object \u2014 legacy scalar forms are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"barWithEmptyCorners",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":{"type":"value","value":1},"cornerRadius":{},"series":[]})",
            R"(keyNotFound at cornerRadius: No value associated with key "topLeft".)"},
        StrictCase {"cellWithTextCorner",
            R"({"type":"cell","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1},"cornerRadius":{"topLeft":"0","topRight":0,"bottomRight":0,"bottomLeft":0}})",
            "typeMismatch at cornerRadius.topLeft: expected a cornerRadius object \u2014 legacy scalar forms are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"cellWithoutCorners",
            R"({"type":"cell","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1}})",
            "keyNotFound at : expected a cornerRadius object \u2014 legacy scalar/absent forms are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"lineWithoutSeries",
            R"({"type":"line","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1}})",
            "keyNotFound at : expected a \"series\" array \u2014 legacy payloads are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"areaWithNullSeries",
            R"({"type":"area","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1},"series":null})",
            "keyNotFound at : expected a \"series\" array \u2014 legacy payloads are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"pointWithoutShape",
            R"({"type":"point","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1}})",
            "keyNotFound at : expected a \"shape\" binding object \u2014 legacy bare-string/absent shapes are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"pointWithBareShape",
            R"({"type":"point","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1},"shape":"circle"})",
            "dataCorrupted at shape: ShapeBinding: expected an object \u2014 legacy shape strings are upgraded by ChartSpecMigration.migrate(_:)"},
        StrictCase {"lineWithUnknownCurve",
            R"({"type":"line","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1},"curve":"Linear","series":[]})",
            "dataCorrupted at curve: Cannot initialize CurveType from invalid String value Linear"},
        StrictCase {"lineWithNumericCurve",
            R"({"type":"line","id":"m","position":{"type":"absolute","x":0,"y":0},"x":{"type":"value","value":1},"y":{"type":"value","value":1},"curve":1,"series":[]})",
            R"(typeMismatch at curve: Expected a string for "curve" but found number.)"},
        StrictCase {"barWithoutY",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[]})",
            R"(keyNotFound at : No value associated with key "y".)"},
        StrictCase {"barWithNullY",
            R"({"type":"bar","id":"m","position":{"type":"absolute","x":0,"y":0},"y":null,"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[]})",
            R"(valueNotFound at y: Expected a value for key "y" but found null.)"}),
    [](const ::testing::TestParamInfo<StrictCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The names come in the order of the mark's members, one for each binding to a field. Callers that
// want distinct names have to remove repeats themselves.
TEST(MarkReferencedFields, ListEveryFieldBindingInOrderWithRepeats)
{
    // Four bindings name the same column: x, y, fill and series. The result therefore holds "a"
    // four times, and the default y0, a constant 0, adds nothing.
    BarMark bar("b", fieldA);
    bar.x = fieldA;
    bar.fill = ColorBinding::field("a", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    bar.series = {SeriesEncoding {"a", SeriesLayout::stacked, std::nullopt, 0.1}};
    EXPECT_EQ(bar.referencedFields(), (std::vector<std::string> {"a", "a", "a", "a"}));
    // With a constant y and the default fill and opacity, which are constants too, no name is left
    // to list.
    EXPECT_TRUE(BarMark("b", ChannelBinding::value(1.0)).referencedFields().empty());

    // Different names make the order visible: x gives a, y gives b, fill gives b again and series
    // gives c.
    AreaMark area("a", fieldA, fieldB);
    area.fill = ColorBinding::field("b", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    area.series = {SeriesEncoding {"c", SeriesLayout::stacked, std::nullopt, 0.1}};
    EXPECT_EQ(area.referencedFields(), (std::vector<std::string> {"a", "b", "b", "c"}));

    // The y binding is a constant whose value happens to be the text "x". It must not be taken for
    // a column name, so after a come just the opacity's o and the label's t.
    LineMark line("l", fieldA, ChannelBinding::value("x"));
    line.opacity = NumberBinding::field("o", 0, 1);
    line.label = MarkLabel {TextBinding::field("t")};
    EXPECT_EQ(line.referencedFields(), (std::vector<std::string> {"a", "o", "t"}));

    // The bindings are assigned as fill, shape, markerSize, stroke, yet the result lists m, s, a,
    // k after the two positions. The order belongs to the mark and doesn't follow the assignments.
    PointMark point("p", fieldA, fieldA);
    point.fill = ColorBinding::field("a", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    point.shape = ShapeBinding::field("s", {}, {PointShape::cross});
    point.markerSize = NumberBinding::field("m", 1, 2);
    point.stroke = ColorBinding::field("k", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    EXPECT_EQ(point.referencedFields(), (std::vector<std::string> {"a", "a", "m", "s", "a", "k"}));

    CellMark cell("c", fieldA, fieldB);
    // A label with fixed text reads no column, so the cell lists its two positions and nothing for
    // the label.
    cell.label = MarkLabel {TextBinding::constant("fixed")};
    EXPECT_EQ(cell.referencedFields(), (std::vector<std::string> {"a", "b"}));

    // A rule may lack either position. The missing x is skipped and leaves no empty name in the
    // list.
    EXPECT_EQ(RuleMark("r", std::nullopt, ChannelBinding::field("y")).referencedFields(), (std::vector<std::string> {"y"}));
    EXPECT_TRUE(RuleMark("r", std::nullopt, std::nullopt).referencedFields().empty());
}

// Being optional covers absence and null, as the rule's row in MarkDefaults shows for dashArray. A
// value that is present must still have the right type. The index in the path counts from zero, so
// [1] is the second element, the text "2".
TEST(Marks, OptionalKeysOfTheWrongTypeFailToo)
{
    EXPECT_EQ(describe(decodingErrorOf([] {
        (void)decodeChartItem(Json::parse(
            R"({"type":"rule","id":"m","position":{"type":"absolute","x":0,"y":0},"dashArray":[1,"2"]})"));
    })),
        R"(typeMismatch at dashArray[1]: Expected a number for an element but found string.)");
}

// The members set here differ from their defaults, because a key lost in writing or reading would
// otherwise be filled in by the default and go unnoticed.
TEST(Marks, RoundTripsKeepEveryField)
{
    PointMark point("p", fieldA, fieldB);
    point.stroke = ColorBinding::constant(Color::srgb(0.2, 0.4, 0.6, 0.8));
    point.strokeWidth = 1.25;
    // The placement moves the label by 1 and -2, and the last two numbers are opacity 0.5 and
    // rotation 45, away from their defaults of 1 and 0. The font stays at its default, so this
    // case says nothing about a changed one.
    point.label = MarkLabel {TextBinding::field("a", TickFormat::siCompact(true)), LabelPlacement {Anchor::top, false, 1, -2},
        MarkLabel::defaultFont(), Color::srgb(0, 0, 0), 0.5, 45};
    // The decoder returns a ChartItem, so the mark is wrapped before comparing. Equality then
    // covers the kind of item as well as its members.
    EXPECT_EQ(decodeChartItem(encodeChartItem(point)), ChartItem(point));
    AreaMark area("a", fieldA, fieldB);
    // A horizontal baseline is null by default, so setting it shows that the optional binding is
    // written and read back, not merely left empty.
    area.x0 = fieldA;
    area.ordered = true;
    area.curve = CurveType::stepAfter;
    EXPECT_EQ(decodeChartItem(encodeChartItem(area)), ChartItem(area));
    RuleMark rule("r", fieldA, fieldB);
    // The default opacity is the constant 1, so 0.25 has to come from the document.
    rule.opacity = NumberBinding::constant(0.25);
    EXPECT_EQ(decodeChartItem(encodeChartItem(rule)), ChartItem(rule));
}

} // namespace
