/*
 * Carries the settings for reading a CSV file, with JSON conversion and a hash. The same fourteen
 * fields are listed in the constructor, toJson, fromJson and the hash, so a new field has to be
 * added to all four.
 */
#include "VornCore/Sources/CSVSourceOption.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

// Arguments go by position, and neighbours often share a type, so swapping quote and escape, or
// ignoreErrors and nullPadding, still compiles. fromJson and CSVDiscoveryStep::fromRecord both
// depend on this order.
CSVSourceOption::CSVSourceOption(std::string delimiter_, std::string quote_, std::string escape_, bool header_,
    int64_t skipRows_, std::string encoding_, std::string nullString_, bool ignoreErrors_, bool nullPadding_,
    bool allVarchar_, std::string comment_, int64_t maxLineSize_, bool discovered_, bool lenient_)
    : delimiter(std::move(delimiter_))
    , quote(std::move(quote_))
    , escape(std::move(escape_))
    , header(header_)
    , skipRows(skipRows_)
    , encoding(std::move(encoding_))
    , nullString(std::move(nullString_))
    , ignoreErrors(ignoreErrors_)
    , nullPadding(nullPadding_)
    , allVarchar(allVarchar_)
    , comment(std::move(comment_))
    , maxLineSize(maxLineSize_)
    , discovered(discovered_)
    , lenient(lenient_)
{
}

Json CSVSourceOption::toJson() const
{
    Json out = Json::object();
    out["delimiter"] = delimiter;
    out["quote"] = quote;
    out["escape"] = escape;
    out["header"] = header;
    out["skipRows"] = skipRows;
    out["encoding"] = encoding;
    out["nullString"] = nullString;
    out["ignoreErrors"] = ignoreErrors;
    out["nullPadding"] = nullPadding;
    out["allVarchar"] = allVarchar;
    out["comment"] = comment;
    out["maxLineSize"] = maxLineSize;
    out["discovered"] = discovered;
    out["lenient"] = lenient;
    return out;
}

// Fields are found by key, so their order in the JSON does not matter. C++ leaves open the order
// in which these arguments are evaluated, so with several bad fields the one met first can differ
// between compilers.
CSVSourceOption CSVSourceOption::fromJson(const Json& value)
{
    json::requireObject(value, "CSV options");
    return CSVSourceOption(json::string(value, "delimiter"), json::string(value, "quote"),
        json::string(value, "escape"), json::boolean(value, "header"), json::int64(value, "skipRows"),
        json::string(value, "encoding"), json::string(value, "nullString"), json::boolean(value, "ignoreErrors"),
        json::boolean(value, "nullPadding"), json::boolean(value, "allVarchar"), json::string(value, "comment"),
        json::int64(value, "maxLineSize"), json::boolean(value, "discovered"), json::boolean(value, "lenient"));
}

} // namespace vorn

// discovered and lenient count too, so the same delimiter and quotes found by discovery and set by
// hand feed different input to the hash.
size_t std::hash<vorn::CSVSourceOption>::operator()(const vorn::CSVSourceOption& o) const noexcept
{
    using vorn::detail::hashCombine;
    size_t seed = 0;
    hashCombine(seed, o.delimiter);
    hashCombine(seed, o.quote);
    hashCombine(seed, o.escape);
    hashCombine(seed, o.header);
    hashCombine(seed, o.skipRows);
    hashCombine(seed, o.encoding);
    hashCombine(seed, o.nullString);
    hashCombine(seed, o.ignoreErrors);
    hashCombine(seed, o.nullPadding);
    hashCombine(seed, o.allVarchar);
    hashCombine(seed, o.comment);
    hashCombine(seed, o.maxLineSize);
    hashCombine(seed, o.discovered);
    hashCombine(seed, o.lenient);
    return seed;
}
