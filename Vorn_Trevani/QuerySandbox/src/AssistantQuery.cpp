/*
 * Answers one checked query through the preview engine and rewrites a query frame so that it reads
 * local copies in place of remote tables. For an answer, the text check runs first and can end the
 * query before the engine is asked; then the rows are read, cut to short texts and counted, and
 * engine errors are turned into the failure kinds callers know. For remote data, the frames found
 * by remoteFramesOf give the ids under which readingCopies expects its files. Nothing is kept
 * between calls.
 */
#include "VornTrevani/QuerySandbox/AssistantQuery.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <VornSupport/Graphemes.h>

#include <algorithm>
#include <array>
#include <new>
#include <set>
#include <utility>

namespace vorn {

namespace {

// Read in both directions, by nameOf and kindNamed. A kind without an entry here would be written
// as "processFailed" and so read back as a different kind.
constexpr std::array kindNames = {
    std::pair(AssistantQueryFailure::Kind::invalidQuery, "invalidQuery"),
    std::pair(AssistantQueryFailure::Kind::engine, "engine"),
    std::pair(AssistantQueryFailure::Kind::outOfMemory, "outOfMemory"),
    std::pair(AssistantQueryFailure::Kind::timedOut, "timedOut"),
    std::pair(AssistantQueryFailure::Kind::cancelled, "cancelled"),
    std::pair(AssistantQueryFailure::Kind::tooLarge, "tooLarge"),
    std::pair(AssistantQueryFailure::Kind::processFailed, "processFailed"),
};

// The most bytes of a cell read for its first characters: far more than
// the characters shown take in any script, and a cell of gigabytes is not
// copied whole to be cut.
constexpr size_t cellPrefixBytes = size_t(64) << 10;

// Cuts in two steps: first by bytes, so that the character count never walks a huge text, then by
// characters.
std::string cellText(const std::string& text)
{
    if (text.size() <= cellPrefixBytes)
        return leadingCharacters(text, AssistantQueryAnswer::maxCellLength);
    // text[end] is the first byte left out. If a three-byte character fills bytes 65535 to 65537,
    // end steps back from 65536 to 65535 and the whole character is dropped rather than split.
    size_t end = cellPrefixBytes;
    // Not inside a character's UTF-8 sequence (its continuation bytes are 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return leadingCharacters(text.substr(0, end), AssistantQueryAnswer::maxCellLength);
}

std::vector<std::vector<std::string>> cellsOf(const MaterializedFrame& preview)
{
    std::vector<std::vector<std::string>> rows;
    const size_t columns = preview.columnNames().size();
    for (int64_t row = 0; row < preview.nRows(); ++row) {
        std::vector<std::string> cells;
        cells.reserve(columns);
        for (size_t column = 0; column < columns; ++column) {
            // The engine takes the column first, while the answer is built row by row. The pair's
            // first part tells whether the cell could be read, its second is unset for a NULL; a
            // text cell that says NULL looks the same in the answer.
            const CellText cell = preview.getStringAt(static_cast<int64_t>(column), row);
            if (!cell.first)
                cells.emplace_back();
            else if (!cell.second)
                cells.emplace_back("NULL");
            else
                cells.push_back(cellText(*cell.second));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The check's warnings; its errors fail the query. A checker that cannot
// check leaves the text to the engine's own run.
std::vector<std::string> checked(const AssistantQueryCheck& check)
{
    std::vector<EditorDiagnostic> diagnostics;
    try {
        diagnostics = VornEditorDiagnostics::fetchDiagnostics(check.sql, check.schemas);
    } catch (const std::bad_alloc&) {
        // Must stay ahead of the general handler, which would otherwise take lost memory for a
        // checker that cannot check; answerAssistantQuery turns it into outOfMemory.
        throw;
    } catch (const std::exception&) {
        return {};
    }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Runs through the whole list even when the warnings are full, since a later error must still
    // fail the query. Repeated warnings are dropped, repeated errors are not, and other severities
    // are ignored.
    for (const EditorDiagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity() == DiagnosticSeverity::error) {
            if (errors.size() < AssistantQueryAnswer::maxErrors)
                errors.push_back(diagnostic.message());
        } else if (diagnostic.severity() == DiagnosticSeverity::warning && warnings.size() < AssistantQueryAnswer::maxWarnings
            && std::find(warnings.begin(), warnings.end(), diagnostic.message()) == warnings.end()) {
            warnings.push_back(diagnostic.message());
        }
    }
    if (!errors.empty())
        throw AssistantQueryFailure(AssistantQueryFailure::Kind::invalidQuery, std::move(errors));
    return warnings;
}

bool isRemote(FlowSourceType type)
{
    // Unions, joins and user queries are not remote in themselves; readsRemoteTables looks at the
    // frames they read.
    switch (type) {
    case FlowSourceType::local:
    case FlowSourceType::union_:
    case FlowSourceType::join:
    case FlowSourceType::userProvidedQuery:
        return false;
    case FlowSourceType::athena:
    case FlowSourceType::bigQuery:
    case FlowSourceType::clickhouse:
    case FlowSourceType::motherduck:
    case FlowSourceType::snowflake:
    case FlowSourceType::postgres:
        return true;
    }
    return true; // a kind added later is remote until it is known not to be
}

bool readsRemoteTables(const FlowDataFrame& frame, std::set<const FlowDataFrame*>& visited)
{
    // A frame met again, through two joins for example, can answer false: had it been remote, the
    // walk would have ended with true the first time. This holds only if the set starts empty for
    // each walk.
    if (!visited.insert(&frame).second)
        return false;
    if (isRemote(frame.source().flowSourceType()))
        return true;
    for (const FlowDataFramePtr& member : frame.source().base().memberFrames())
        if (member && readsRemoteTables(*member, visited))
            return true;
    return false;
}

} // namespace

// m_what is built from m_messages, not from the parameter, which has been moved from by then. This
// relies on m_messages being declared before m_what.
AssistantQueryFailure::AssistantQueryFailure(Kind kind, std::vector<std::string> messages)
    : m_kind(kind)
    , m_messages(std::move(messages))
    , m_what(m_messages.empty() ? nameOf(kind) : m_messages.front())
{
}

const char* AssistantQueryFailure::nameOf(Kind kind) noexcept
{
    for (const auto& [each, name] : kindNames)
        if (each == kind)
            return name;
    return "processFailed";
}

std::optional<AssistantQueryFailure::Kind> AssistantQueryFailure::kindNamed(const std::string& name)
{
    for (const auto& [each, known] : kindNames)
        if (name == known)
            return each;
    return std::nullopt;
}

AssistantQueryAnswer answerAssistantQuery(const AnalysisFrame& frame, const std::optional<AssistantQueryCheck>& check,
    int32_t rowLimit, const PreviewEngine& engine, const ExternalCredentials& credentials)
{
    try {
        std::vector<std::string> warnings = check ? checked(*check) : std::vector<std::string>();
        const int32_t limit = std::max<int32_t>(rowLimit, 1);
        // Each call fills a fresh answer, so a failed first try leaves nothing behind. With a
        // limit of 100, a preview of 40 rows gives a total of 40; one of exactly 100 may have been
        // cut, so getShape counts.
        const auto read = [&] {
            AssistantQueryAnswer answer;
            const auto preview = engine.getPreview(frame, credentials, limit);
            answer.columnTitles = preview->columnNames();
            answer.rows = cellsOf(*preview);
            // A result shorter than the limit is whole: its length is the
            // total, and the query need not run a second time to count.
            answer.totalRowCount = preview->nRows() < limit
                ? preview->nRows()
                : static_cast<int64_t>(engine.getShape(frame, credentials).nRows);
            return answer;
        };
        AssistantQueryAnswer answer;
        try {
            answer = read();
        } catch (const VornError& error) {
            // Other categories go straight to the outer handlers, and so does an error of the
            // second try: there is no third.
            if (error.category() != VornError::Category::schema)
                throw;
            answer = read(); // once more: a schema the engine had not read yet
        }
        // Set after the reading, because each try replaces the whole answer.
        answer.warnings = std::move(warnings);
        return answer;
    } catch (const VornError& error) {
        // Memory the engine ran out of arrives as an ordinary engine error and is told apart only
        // by this code. The invalidQuery failure thrown by the check matches neither handler and
        // passes through unchanged.
        if (error.errorCode() == "error.query.out_of_memory")
            throw AssistantQueryFailure(AssistantQueryFailure::Kind::outOfMemory, {error.message()});
        throw AssistantQueryFailure(AssistantQueryFailure::Kind::engine, {error.message().empty() ? error.what() : error.message()});
    } catch (const std::bad_alloc&) {
        throw AssistantQueryFailure(AssistantQueryFailure::Kind::outOfMemory);
    }
}

bool readsRemoteTables(const FlowDataFrame& frame)
{
    std::set<const FlowDataFrame*> visited;
    return readsRemoteTables(frame, visited);
}

std::vector<FlowDataFramePtr> remoteFramesOf(const FlowDataFrame& query)
{
    std::vector<FlowDataFramePtr> remote;
    const auto* source = query.source().as<UserProvidedQueryFlowSource>();
    if (!source)
        return remote;
    // Only frames the query reads directly are listed. A local join over a remote table is listed
    // itself, not the table beneath it, so its result is what gets copied.
    for (const FlowDataFramePtr& frame : source->referencedFrames()) {
        if (!frame)
            continue;
        // Compared by id, not by address: two frame objects with the same id count as one, and the
        // first is kept.
        const bool listed = std::any_of(remote.begin(), remote.end(), [&](const FlowDataFramePtr& each) {
            return each->id() == frame->id();
        });
        if (!listed && readsRemoteTables(*frame))
            remote.push_back(frame);
    }
    return remote;
}

FlowDataFramePtr readingCopies(const FlowDataFrame& query, const std::map<Uuid, std::string>& copies)
{
    const auto* source = query.source().as<UserProvidedQueryFlowSource>();
    if (!source)
        return FlowDataFrame::make(query.id(), query.name(), query.source(), query.transforms());
    std::vector<FlowDataFramePtr> frames;
    for (const FlowDataFramePtr& frame : source->referencedFrames()) {
        // A null frame finds no copy and stays in its place, so the new list keeps the length and
        // order of the old one. Ids of frames nested deeper are not looked up and have no effect
        // here.
        const auto copy = frame ? copies.find(frame->id()) : copies.end();
        frames.push_back(copy == copies.end()
                ? frame
                : FlowDataFrame::make(frame->id(), frame->name(), AnyFlowSource(LocalFlowSource(FileUrl(copy->second)))));
    }
    return FlowDataFrame::make(query.id(), query.name(),
        AnyFlowSource(UserProvidedQueryFlowSource(source->id(), source->query(), std::move(frames), source->frameReferenceLocations())),
        query.transforms());
}

} // namespace vorn
