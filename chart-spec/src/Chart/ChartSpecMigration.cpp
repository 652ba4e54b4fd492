/*
 * Lifts a stored chart tree, one version at a time, to the shape the decoder reads. migrate takes
 * the version from the tree and looks up a step for it until the current version is reached, then
 * stamps that version. The one step here rewrites the items in place by their "type", filling in
 * or restructuring members that changed form. Values it does not recognise are mostly left for the
 * decoder to judge; the errors raised here concern the version or the top level.
 */
#include "ChartSpec/Chart/ChartSpecMigration.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace vorn::chart {

namespace {

// The upper bound is exclusive because 2^63 does not fit. NaN fails both comparisons, so a true
// result means the cast to int64_t is defined.
bool fitsInt64(double value) { return value >= -9223372036854775808.0 && value < 9223372036854775808.0; }

// A whole number within the 64-bit range prints as an integer ("3", not
// "3.0"); any other number in its shortest round-trip form ("2.5").
std::string versionText(double version)
{
    // Room enough for any 64-bit integer or shortest-form double, so the conversion's error code
    // needs no check.
    char buffer[64];
    const auto result = std::floor(version) == version && fitsInt64(version)
        ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(version))
        : std::to_chars(buffer, buffer + sizeof buffer, version);
    return std::string(buffer, result.ptr);
}

// Accepts the null pointer member() gives for a missing key, so lookups can be passed straight in.
bool isNumber(const Json* value) { return value && value->is_number(); }
bool isBoolean(const Json* value) { return value && value->is_boolean(); }

// The pointer refers into the object and must not be used once that member is replaced or erased.
// A key holding JSON null gives a pointer to that null, not nullptr.
const Json* member(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool absentOrNull(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return !value || value->is_null();
}

// Spreads a single radius over four corners: 4 becomes 4 at each corner, while -2, null or a
// missing key becomes 0. Any other value, such as an object already holding four radii, stays
// untouched.
void upgradeCornerRadius(Json& item)
{
    const Json* radius = member(item, "cornerRadius");
    Json corner;
    if (isNumber(radius))
        corner = radius->get<double>() >= 0 ? *radius : Json(0);
    else if (absentOrNull(item, "cornerRadius"))
        corner = 0;
    else
        return;
    Json radii = Json::object();
    for (const char* key : {"topLeft", "topRight", "bottomRight", "bottomLeft"})
        radii[key] = corner;
    item["cornerRadius"] = std::move(radii);
}

void upgradeSeries(Json& item)
{
    if (absentOrNull(item, "series"))
        item["series"] = Json::array();
}

// A plain name is wrapped, so "square" becomes {"type": "constant", "shape": "square"}. Missing or
// null becomes a constant circle, and an object is kept.
void upgradeShape(Json& item)
{
    const Json* shape = member(item, "shape");
    if (shape && shape->is_string())
        item["shape"] = Json {{"type", "constant"}, {"shape", *shape}};
    else if (absentOrNull(item, "shape"))
        item["shape"] = Json {{"type", "constant"}, {"shape", "circle"}};
}

constexpr std::array<std::string_view, 13> flatAnnotationKeys {"axis", "value", "stroke", "strokeWidth", "dashArray", "opacity",
    "hoverable", "hoverStroke", "selectable", "selectionStroke", "snapToRange", "snapRadiusPx", "haptic"};

// Moves the flat members of an annotation into nested "line" and "interaction" objects. A non-null
// "kind" marks an item already in the nested form, which is left alone.
void upgradeAnnotation(Json& item)
{
    if (!absentOrNull(item, "kind"))
        return;
    // The copy is the source for everything below, since the flat keys are erased from the item
    // first. The pointers taken later refer into it, so it must outlive them unchanged.
    const Json old = item;
    for (const std::string_view key : flatAnnotationKeys)
        item.erase(std::string(key));
    item["kind"] = "line";
    // Both keys were erased with the rest but belong in the new form too. They are put back as
    // they were, even when null, and a missing one stays missing.
    for (const char* key : {"axis", "value"}) {
        if (const Json* kept = member(old, key))
            item[key] = *kept;
    }
    // Accepts a value of any type but null, leaving its check to the decoder. The two helpers
    // below instead replace a value of the wrong type: a strokeWidth of "2" as text becomes 1.
    const auto presentOr = [&](std::string_view key, Json fallback) {
        const Json* value = member(old, key);
        return value && !value->is_null() ? *value : fallback;
    };
    const auto numberOr = [&](std::string_view key, Json fallback) {
        const Json* value = member(old, key);
        return isNumber(value) ? *value : fallback;
    };
    const auto booleanOr = [&](std::string_view key, bool fallback) {
        const Json* value = member(old, key);
        return isBoolean(value) ? *value : Json(fallback);
    };
    const Json* dashArray = member(old, "dashArray");
    const Json* haptic = member(old, "haptic");

    Json line = Json::object();
    line["stroke"] = presentOr("stroke", Json {{"r", 0.3}, {"g", 0.3}, {"b", 0.3}, {"a", 1}});
    line["strokeWidth"] = numberOr("strokeWidth", 1);
    line["dashArray"] = dashArray && dashArray->is_array() ? *dashArray : Json::array();
    line["opacity"] = numberOr("opacity", 1);
    // The flat keys have no counterpart for this, so a converted line is shown.
    line["visible"] = true;
    item["line"] = std::move(line);

    Json interaction = Json::object();
    interaction["hoverable"] = booleanOr("hoverable", false);
    interaction["hoverStroke"] = presentOr("hoverStroke", nullptr);
    interaction["selectable"] = booleanOr("selectable", false);
    interaction["selectionStroke"] = presentOr("selectionStroke", nullptr);
    // The member changes its name here, from "snapToRange" to "snapEnabled".
    interaction["snapEnabled"] = booleanOr("snapToRange", false);
    interaction["snapRadiusPx"] = numberOr("snapRadiusPx", 8);
    interaction["haptic"] = haptic && haptic->is_string() ? *haptic : Json("none");
    item["interaction"] = std::move(interaction);
}

// An item that is not an object, or has no text "type", passes through unchanged, as does one
// whose type is not listed.
void upgradeItem(Json& item)
{
    if (!item.is_object())
        return;
    const Json* type = member(item, "type");
    if (!type || !type->is_string())
        return;
    const std::string tag = type->get<std::string>();
    if (tag == "bar") {
        upgradeCornerRadius(item);
        upgradeSeries(item);
    } else if (tag == "cell") {
        upgradeCornerRadius(item);
    } else if (tag == "line" || tag == "area") {
        upgradeSeries(item);
    } else if (tag == "point") {
        upgradeShape(item);
    } else if (tag == "annotation") {
        upgradeAnnotation(item);
    }
}

Json upgradeV1ToV2(Json chart)
{
    // A missing or non-array list is no error at this stage. The "version" member is also left
    // alone, because migrate sets it after the last step.
    const auto items = chart.find("items");
    if (items != chart.end() && items->is_array()) {
        for (Json& item : *items)
            upgradeItem(item);
    }
    return chart;
}

using Step = std::function<Json(Json)>;

// From a version to the step that lifts a tree of it to the next.
const std::map<int64_t, Step>& steps()
{
    // Raising currentVersion needs an entry here for the version before it; otherwise migrate
    // stops at that version with noMigrationPath.
    static const std::map<int64_t, Step> table {{1, upgradeV1ToV2}};
    return table;
}

} // namespace

ChartSpecMigrationError::ChartSpecMigrationError(Case errorCase, double version, int64_t supported, const std::string& message)
    : std::runtime_error(message)
    , m_case(errorCase)
    , m_version(version)
    , m_supported(supported)
{
}

ChartSpecMigrationError ChartSpecMigrationError::newerThanSupported(double version, int64_t supported)
{
    return ChartSpecMigrationError(Case::newerThanSupported, version, supported,
        "ChartSpecMigration: spec version " + versionText(version) + " is newer than this build supports ("
            + std::to_string(supported) + ")");
}

ChartSpecMigrationError ChartSpecMigrationError::noMigrationPath(double from)
{
    // The supported version is 0 here because it plays no part in this error.
    return ChartSpecMigrationError(Case::noMigrationPath, from, 0, "ChartSpecMigration: no migration from version " + versionText(from));
}

ChartSpecMigrationError ChartSpecMigrationError::notAnObject()
{
    return ChartSpecMigrationError(Case::notAnObject, 0, 0, "ChartSpecMigration: expected an object");
}

Json ChartSpecMigration::migrate(Json object)
{
    const Json* stored = member(object, "version");
    // A missing version, or one that is not a number, counts as 1. The value is copied out now
    // because the steps below move the tree that the pointer refers into.
    double version = isNumber(stored) ? stored->get<double>() : 1.0;
    if (version > double(currentVersion))
        throw ChartSpecMigrationError::newerThanSupported(version, currentVersion);
    // On each pass the number names the shape the tree has at that moment, so a tree at version 1
    // runs the step stored under 1 and then counts as 2. A tree already current skips the loop.
    while (version < double(currentVersion)) {
        // Guards the cast below: 1.5 or -1e300 ends here, while 0 passes and fails at the lookup
        // because no step starts from it.
        if (std::floor(version) != version || !fitsInt64(version))
            throw ChartSpecMigrationError::noMigrationPath(version);
        const auto step = steps().find(static_cast<int64_t>(version));
        if (step == steps().end())
            throw ChartSpecMigrationError::noMigrationPath(version);
        object = step->second(std::move(object));
        version += 1;
    }
    // Set even when no step ran, so the result carries the current version as an integer whatever
    // form was stored.
    object["version"] = currentVersion;
    return object;
}

} // namespace vorn::chart
