// The developer's dump of a frame: identity, steps, source and, indented
// below, every frame that the source reads.

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Sources/AthenaFlowSource.h"
#include "VornCore/Sources/BigQueryFlowSource.h"
#include "VornCore/Sources/ClickHouseFlowSource.h"
#include "VornCore/Sources/JoinFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"
#include "VornCore/Sources/MotherDuckFlowSource.h"
#include "VornCore/Sources/PostgresFlowSource.h"
#include "VornCore/Sources/SnowflakeFlowSource.h"
#include "VornCore/Sources/UnionFlowSource.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include <functional>
#include <iostream>
#include <string_view>

namespace vorn {

namespace {

// Splits at every character of the Unicode newline set (LF, VT, FF, CR, NEL,
// LS, PS); empty pieces stay, so CR LF gives an empty piece between the two.
std::vector<std::string> splitAtNewlines(std::string_view text)
{
    std::vector<std::string> pieces;
    std::string current;
    // The loop header does not advance, because a break takes one to three bytes and an ordinary
    // byte takes one.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t breakLength = 0;
        // In UTF-8, NEL is the bytes C2 85, and LS and PS are E2 80 A8 and E2 80 A9. The length
        // tests come before the later bytes are read, so a sequence cut off at the end of the text
        // is kept as ordinary bytes.
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r')
            breakLength = 1;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
            breakLength = 2;
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
            && (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            breakLength = 3;
        if (breakLength) {
            pieces.push_back(std::move(current));
            // A moved-from string has an unspecified content, so it is cleared before it collects
            // the next piece.
            current.clear();
            i += breakLength;
        } else {
            current.push_back(text[i]);
            ++i;
        }
    }
    // The last piece is added even when empty: an empty text gives one empty piece, and a text
    // ending in a newline gives an empty piece at the end.
    pieces.push_back(std::move(current));
    return pieces;
}

// Writes one line of the dump.
using DumpLine = std::function<void(const std::string&)>;
// Dumps a frame the source reads, that many levels in.
using DumpNested = std::function<void(const FlowDataFrame&, int level)>;

// A union's or a join's two frames, each dumped below its name.
void dumpFramePair(const FlowDataFramePtr& left, const FlowDataFramePtr& right, const std::string& p, int level,
    const DumpLine& line, const DumpNested& nested)
{
    // The labels are printed even for a null frame, with an empty name and no details below.
    line(p + "    Left Source: " + (left ? left->name() : std::string()));
    line(p + "    Left Frame Details:");
    // Three levels make six spaces, which puts the nested dump two columns further in than these
    // labels.
    if (left)
        nested(*left, level + 3);
    line(p + "    Right Source: " + (right ? right->name() : std::string()));
    line(p + "    Right Frame Details:");
    if (right)
        nested(*right, level + 3);
}

// A user's query: its lines, the frames it reads (each dumped) and where
// it names them.
void dumpUserQuery(const UserProvidedQueryFlowSource& query, const std::string& p, int level, const DumpLine& line,
    const DumpNested& nested)
{
    line(p + "  User Query Source: Custom SQL");
    line(p + "    Query:");
    for (const auto& piece : splitAtNewlines(query.query()))
        line(p + "      " + piece);
    // Without referenced frames the dump of the query ends here, so its reference locations are
    // not listed either.
    if (query.referencedFrames().empty()) {
        line(p + "    Referenced Frames: None");
        return;
    }
    line(p + "    Referenced Frames (" + std::to_string(query.referencedFrames().size()) + "):");
    for (size_t i = 0; i < query.referencedFrames().size(); ++i) {
        const auto& frame = query.referencedFrames()[i];
        // A null entry is passed over but keeps its number, so the printed indexes match the
        // positions in the list, and the count above includes it.
        if (!frame)
            continue;
        line(p + "      [" + std::to_string(i) + "] " + frame->name() + " (ID: " + frame->id().toString() + ")");
        line(p + "          Frame Details:");
        // Five levels make ten spaces, the same column as the label above.
        nested(*frame, level + 5);
    }
    line(p + "    Referenced Frame Locations (" + std::to_string(query.frameReferenceLocations().size()) + "):");
    for (size_t j = 0; j < query.frameReferenceLocations().size(); ++j) {
        const auto& location = query.frameReferenceLocations()[j];
        line(p + "      [" + std::to_string(j) + "] " + location.frameId() + " (in-Query Index: " + std::to_string(location.index()) + ")");
    }
}

// What each kind of source says of itself.
void dumpSourceDetails(const AnyFlowSource& src, const std::string& p, int level, const DumpLine& line,
    const DumpNested& nested)
{
    // Each cast gives null unless the source is of that kind, so the chain runs until one fits. A
    // kind without a branch adds no lines under the details heading.
    if (const auto* athena = src.as<AthenaFlowSource>()) {
        line(p + "  Athena Source: " + athena->table());
    } else if (const auto* bigQuery = src.as<BigQueryFlowSource>()) {
        line(p + "  BigQuery Source: " + bigQuery->table());
    } else if (const auto* clickhouse = src.as<ClickHouseFlowSource>()) {
        line(p + " ClickHouse Source: " + clickhouse->table());
    } else if (const auto* motherduck = src.as<MotherDuckFlowSource>()) {
        line(p + " MotherDuck Source: " + motherduck->table());
    } else if (const auto* postgres = src.as<PostgresFlowSource>()) {
        line(p + " Postgres Source: " + postgres->table());
    } else if (const auto* snowflake = src.as<SnowflakeFlowSource>()) {
        line(p + "  Snowflake Source: " + snowflake->table());
        line(p + "    Account: " + snowflake->account());
        line(p + "    Database: " + snowflake->database() + " > " + snowflake->schema() + " > " + snowflake->table());
    } else if (const auto* local = src.as<LocalFlowSource>()) {
        line(p + "  ID: " + local->id().toString());
        line(p + "  Local File URL: " + local->url().toString());
    } else if (const auto* unionSource = src.as<UnionFlowSource>()) {
        line(p + "  Union Source:");
        dumpFramePair(unionSource->frame1(), unionSource->frame2(), p, level, line, nested);
    } else if (const auto* join = src.as<JoinFlowSource>()) {
        line(p + "  Join Source:");
        dumpFramePair(join->frame1(), join->frame2(), p, level, line, nested);
    } else if (const auto* query = src.as<UserProvidedQueryFlowSource>()) {
        dumpUserQuery(*query, p, level, line, nested);
    }
}

} // namespace

void FlowDataFrame::printDebugRepresentation() const { printDebugRepresentation(std::cout); }

void FlowDataFrame::printDebugRepresentation(std::ostream& out) const
{
    // One set serves the whole dump: the nested calls receive it by reference, starting from empty
    // here.
    std::set<const FlowDataFrame*> path;
    printDebugRepresentation(out, 0, path);
}

void FlowDataFrame::printDebugRepresentation(std::ostream& out, int level, std::set<const FlowDataFrame*>& path) const
{
    // Each level indents by two spaces, so a frame at level 3 starts in the seventh column.
    const std::string p(size_t(level) * 2, ' ');
    const DumpLine line = [&out](const std::string& text) { out << text << '\n'; };

    if (level == 0)
        line("=== FlowDataFrame Debug Representation ===");
    else
        line(p + "--- Nested FlowDataFrame ---");
    // Id and name come before the cycle test, so a frame that is met again can still be matched
    // with its first appearance.
    line(p + "ID: " + m_id.toString());
    line(p + "Name: \"" + name() + "\"");

    // A frame that reads itself (a crafted, cyclic graph) is shown once per path.
    if (path.count(this)) {
        line(p + "(cycle: this frame is already shown above)");
        return;
    }
    // Entered before the source is dumped, since that is where the recursion could come back to
    // this frame.
    path.insert(this);

    const AnyFlowSource& src = source();
    line(p + "Source Type: " + std::string(caseName(src.flowSourceType())));
    line(p + "Source Title: \"" + src.title() + "\"");
    line(p + "Number of Transforms: " + std::to_string(transforms().size()));
    if (!transforms().empty()) {
        line(p + "Transforms:");
        for (size_t i = 0; i < transforms().size(); ++i) {
            const auto& step = transforms()[i];
            line(p + "  [" + std::to_string(i) + "] " + std::string(rawValue(step.transformType())) + " - " + step.base().title());
        }
    }
    line(p + "Source Details:");
    // The callback brings the recursion back to this method, with the same stream and path and the
    // level chosen by the source's own layout.
    dumpSourceDetails(src, p, level, line,
        [&out, &path](const FlowDataFrame& frame, int nestedLevel) { frame.printDebugRepresentation(out, nestedLevel, path); });

    // Taking the frame off again keeps the path to the frames still open above this point. A frame
    // read by both sides of a join is therefore dumped in full twice, and only one nested within
    // itself is cut short.
    path.erase(this);
    if (level == 0)
        line("==========================================");
}

} // namespace vorn
