/*
 * Renders the path given by locationPath, either as plain text joined with " > " or as a
 * breadcrumb, so a source kind only supplies the parts.
 */
#include "VornCore/Sources/RemoteTableFlowSource.h"

#include "LocationText.h"

namespace vorn {

RemoteTableFlowSource::RemoteTableFlowSource(const Uuid& id, std::string table)
    : m_id(id)
    , m_table(std::move(table))
{
}

std::string RemoteTableFlowSource::description() const
{
    std::string text;
    // No separator comes before the first text: { "Postgres", "shop" } gives "Postgres > shop".
    for (const std::string_view part : locationPath())
        text.append(text.empty() ? "" : " > ").append(part);
    return text;
}

RichText RemoteTableFlowSource::formattedUserFriendlyLocation() const
{
    return detail::breadcrumb(locationPath());
}

} // namespace vorn
