/*
 * Reduces the locations of a set of frames to the one location that describes reading them
 * together. The locations and sources are gathered first; a mix of locations is decided from the
 * set alone, and a single shared service also has to be the same account throughout. Working out a
 * frame's location can lead back to the same frame, so the frames in progress are tracked per
 * thread.
 */
#include "VornCore/Frame/CombinedSourceLocation.h"

#include "VornCore/Frame/FlowDataFrame.h"

#include "Support/ThreadPathGuard.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vorn {

namespace {

// Frames whose location is being worked out on this thread. A frame met
// again through its own sources is cyclic and contributes nothing more.
using Locating = detail::ThreadPathGuard<const FlowDataFrame*, struct LocatingTag>;

// The account a table source is read with; sources of one service read
// together in one place only when these agree.
template <class Kind, class Identity>
bool sameAccount(const std::vector<const AnyFlowSource*>& sources, Identity identity)
{
    // Needs at least one source. The caller has returned by then if it gathered none.
    const Kind* first = sources.front()->as<Kind>();
    if (!first)
        return false;
    return std::all_of(sources.begin(), sources.end(), [&](const AnyFlowSource* source) {
        const Kind* table = source->as<Kind>();
        // A source at the right location but of another type has no account to compare, so it
        // counts as not agreeing.
        return table && identity(*table) == identity(*first);
    });
}

bool shareOneAccount(FlowSourceLocation location, const std::vector<const AnyFlowSource*>& sources)
{
    switch (location) {
    case FlowSourceLocation::athena:
        return sameAccount<AthenaFlowSource>(
            sources, [](const AthenaFlowSource& s) { return std::make_tuple(s.accountId(), s.region()); });
    case FlowSourceLocation::bigQuery:
        return sameAccount<BigQueryFlowSource>(sources, [](const BigQueryFlowSource& s) { return s.projectId(); });
    case FlowSourceLocation::clickhouse:
        return sameAccount<ClickHouseFlowSource>(
            sources, [](const ClickHouseFlowSource& s) { return std::make_tuple(s.host(), s.port(), s.useSsl()); });
    case FlowSourceLocation::snowflake:
        return sameAccount<SnowflakeFlowSource>(sources, [](const SnowflakeFlowSource& s) { return s.account(); });
    case FlowSourceLocation::postgres:
        return sameAccount<PostgresFlowSource>(sources,
            [](const PostgresFlowSource& s) { return std::make_tuple(s.host(), s.port(), s.sslMode(), s.database()); });
    // For a location without an account rule nothing shows that the sources belong together, and
    // the caller then reports mixedInformation.
    default:
        return false;
    }
}

} // namespace

FlowSourceLocation combinedFlowSourceLocation(const std::vector<FlowDataFramePtr>& frames)
{
    std::set<FlowSourceLocation> locations;
    std::vector<const AnyFlowSource*> sources;
    for (const auto& frame : frames) {
        if (!frame || Locating::contains(frame.get()))
            continue;
        // Has to be alive during the flowSourceLocation call, because that is when the frame may
        // be met again. It ends with each pass of the loop, so a frame listed twice side by side
        // is not taken for a cycle.
        const Locating locating(frame.get());
        locations.insert(frame->source().flowSourceLocation());
        sources.push_back(&frame->source());
    }

    if (locations.empty())
        return FlowSourceLocation::local;
    // Local is tested before the count: local with postgres gives mixedLocation, while postgres
    // with snowflake, both remote, gives mixedInformation below.
    if (locations.count(FlowSourceLocation::local))
        return locations.size() == 1 ? FlowSourceLocation::local : FlowSourceLocation::mixedLocation;
    if (locations.size() >= 2)
        return FlowSourceLocation::mixedInformation;

    const FlowSourceLocation only = *locations.begin();
    // Exactly one location is left, and it is not local. The three cases here are passed on
    // without comparing accounts.
    switch (only) {
    case FlowSourceLocation::motherduck:
    case FlowSourceLocation::mixedLocation:
    case FlowSourceLocation::mixedInformation:
        return only;
    default:
        // Two postgres sources on the same host, port and SSL mode but in different databases
        // still give mixedInformation, since the database is part of what must agree.
        return shareOneAccount(only, sources) ? only : FlowSourceLocation::mixedInformation;
    }
}

} // namespace vorn
