/*
 * Describes a new column computed from an expression, with its name, its type, the columns it
 * refers to and an optional column to be placed after. Column names occur in three places here:
 * the reference list, the placement and the expression text. A rename has to update them together,
 * or the step would contradict itself.
 */
#include "VornCore/Transforms/CustomColumnTransform.h"

#include "VornCore/Foundation/Json.h"
#include "StringListJson.h"

namespace vorn {

namespace {

// Every non-overlapping occurrence of `from`, scanning left to right.
std::string replacingOccurrences(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // `from` must not be empty: an empty string is found at `start` again and again, and the loop
    // would not end. The caller here adds quotes, so its search text has at least two characters.
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        out.append(text, start, found - start);
        out += to;
        // Searching resumes in the original text after the match, so inserted text is not searched
        // again and a `to` that contains `from` is harmless.
        start = found + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

} // namespace

CustomColumnTransform::CustomColumnTransform(std::string expressionText, std::string columnName,
    CastableType type, std::vector<std::string> columns, std::optional<std::string> afterColumn)
    : expression(std::move(expressionText))
    , name(std::move(columnName))
    , outputType(std::move(type))
    , referencedColumns(std::move(columns))
    , placedAfterColumn(std::move(afterColumn))
{
}

std::string CustomColumnTransform::title() const { return "Create Column"; }

std::string CustomColumnTransform::description() const
{
    return "New column: \"" + name + "\" of type: " + outputType.description();
}

Json CustomColumnTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["expression"] = expression;
    out["name"] = name;
    out["outputType"] = outputType.toJson();
    out["referencedColumns"] = referencedColumns;
    // An absent placement leaves the key out, and fromJson reads it back as optional.
    if (placedAfterColumn)
        out["placedAfterColumn"] = *placedAfterColumn;
    return out;
}

CustomColumnTransform CustomColumnTransform::fromJson(const Json& value)
{
    json::requireObject(value, "custom column step");
    json::readKindTag(value);
    // Read in its own statement, it comes before the other members, whose order as constructor
    // arguments is unspecified.
    std::vector<std::string> columns = detail::readStringList(value, "referencedColumns");
    return CustomColumnTransform(json::string(value, "expression"), json::string(value, "name"),
        CastableType::fromJson(json::member(value, "outputType")), std::move(columns),
        json::optionalString(value, "placedAfterColumn"));
}

std::unique_ptr<Transform> CustomColumnTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    auto out = std::make_unique<CustomColumnTransform>(*this);
    out->referencedColumns = detail::mappedColumns(referencedColumns, oldName, newName);
    if (placedAfterColumn)
        out->placedAfterColumn = mappedColumn(*placedAfterColumn, oldName, newName);
    // The quotes are part of the search, so renaming a to b turns "a" + "ab" into "b" + "ab" and
    // leaves the longer name alone. The new column's own `name` is not a reference and stays.
    out->expression = replacingOccurrences(expression, "\"" + oldName + "\"", "\"" + newName + "\"");
    return out;
}

} // namespace vorn
