/*
 * Defines the module's logging categories and converts routes to and from the text they are stored
 * as.
 */
#include "VornTrevani/Intelligence/IntelligenceClient.h"

#include "IntelligenceLogging.h"

#include "VornTrevani/Platform/Logging.h"

namespace vorn {

VORN_LOGGING_CATEGORY(lcIntelligence, "Intelligence")
VORN_LOGGING_CATEGORY(lcModelDownload, "ModelDownload")
VORN_LOGGING_CATEGORY(lcModelProvisioning, "ModelProvisioning")

std::string_view rawValue(IntelligenceLocalityRoute route) noexcept
{
    switch (route) {
    case IntelligenceLocalityRoute::local: return "local";
    case IntelligenceLocalityRoute::remote: return "remote";
    case IntelligenceLocalityRoute::hybrid: return "hybrid";
    }
    // Reached only by a value outside the enumerators.
    return "local";
}

std::optional<IntelligenceLocalityRoute> localityRouteFromRawValue(std::string_view raw) noexcept
{
    // Comparing with rawValue() keeps one spelling for both directions. The match is exact, so
    // "Local" gives none, and a new route must join this list to be parsed.
    for (IntelligenceLocalityRoute route :
        {IntelligenceLocalityRoute::local, IntelligenceLocalityRoute::remote, IntelligenceLocalityRoute::hybrid}) {
        if (rawValue(route) == raw)
            return route;
    }
    return std::nullopt;
}

} // namespace vorn
