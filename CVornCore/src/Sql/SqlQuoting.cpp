#include "CVornCore/Sql/SqlQuoting.h"

#include "CVornCore/Sql/EngineFailure.h"

namespace cvorn {

namespace {

std::string quoted(std::string_view text, char quote, const char* what)
{
    if (text.find('\0') != std::string_view::npos)
        throw EngineFailure(errorcode::queryInvalidStep, std::string(what) + " holds a NUL character");
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (const char c : text) {
        out.push_back(c);
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

} // namespace

std::string quoteIdentifier(std::string_view name) { return quoted(name, '"', "A name"); }

std::string quoteLiteral(std::string_view text) { return quoted(text, '\'', "A text"); }

} // namespace cvorn
