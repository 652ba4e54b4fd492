/*
 * Answers questions about a source's columns by name: type, data kind, or the list of names in
 * column order. The type and kind queries go through find, and an unknown name gives an empty
 * result rather than an error.
 */
#include "VornTrevani/Exploration/SourceColumnFacts.h"

#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <algorithm>

namespace vorn {

// Scans from the front, so the first of two columns with the same name wins. The pointer leads
// into m_columns and holds only as long as that vector is unchanged.
const SchemaItem* SourceColumnFacts::find(const std::string& name) const
{
    const auto found
        = std::find_if(m_columns.begin(), m_columns.end(), [&](const SchemaItem& item) { return item.name == name; });
    return found == m_columns.end() ? nullptr : &*found;
}

std::optional<CastableType> SourceColumnFacts::typeOf(const std::string& name) const
{
    const SchemaItem* item = find(name);
    return item ? std::optional<CastableType>(item->type) : std::nullopt;
}

std::optional<chart::DataKind> SourceColumnFacts::kindOf(const std::string& name) const
{
    const SchemaItem* item = find(name);
    return item ? std::optional<chart::DataKind>(dataKindOfColumnType(item->type)) : std::nullopt;
}

std::vector<std::string> SourceColumnFacts::names() const
{
    std::vector<std::string> out;
    out.reserve(m_columns.size());
    for (const SchemaItem& item : m_columns)
        out.push_back(item.name);
    return out;
}

} // namespace vorn
