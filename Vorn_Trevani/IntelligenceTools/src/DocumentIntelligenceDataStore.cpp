/*
 * Answers an assistant's requests about an open document: lists its datasets and columns, counts a
 * column's values, runs SQL over its frames and adds computed columns. Document state is read and
 * edited inside onMainThread, which hands back copies; slow work then runs outside it, under a
 * time limit and a stop check. A query goes through a fixed order: history steps are pinned, names
 * become ids, remote rows are copied into files, and the query then runs in a process of its own.
 * Expected failures leave as IntelligenceDataStoreError, and a stopped run as
 * IntelligenceCancellation.
 */
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "ColumnTypeWords.h"
#include "IcuPattern.h"
#include "MainThreadCall.h"

#include <VornTrevani/ColumnOps/FrameEdits.h>
#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/LightningFilter/LightningFilterService.h>
#include <VornTrevani/Pipeline/DocumentCoreEngineManager.h>
#include <VornTrevani/Pipeline/FrameRunner.h>
#include <VornTrevani/Platform/PerformanceTracker.h>

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Json.h>
#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Values/ValueDisplayText.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>
#include <future>
#include <map>
#include <thread>

namespace vorn {

namespace {

// Changes bytes one for one, so the result has the length of the input and an offset found in it
// is valid in the original text too. findFrameReferences depends on that.
std::string lowered(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whole-string comparison ignoring letter case, independent of locale.
bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Gives nullopt both for a frame without a dictionary (JSON null) and for one that fails to parse,
// so a damaged dictionary costs the descriptions but does not fail the listing or the column page.
std::optional<FrameDictionary> dictionaryOf(const DataFrame& frame)
{
    if (frame.frameDictionary->is_null())
        return std::nullopt;
    try {
        return FrameDictionary::fromJson(*frame.frameDictionary);
    } catch (...) {
        return std::nullopt; // a dictionary that does not read describes nothing
    }
}

// An empty description counts as none, so callers need to test just the optional.
std::optional<std::string> datasetDescription(const DataFrame& frame)
{
    if (const auto dictionary = dictionaryOf(frame))
        if (const DescriptionEntry* entry = dictionary->frameEntry(); entry && entry->description && !entry->description->empty())
            return entry->description;
    return std::nullopt;
}

// The name the model sees and may refer to a dataset by. resolveDataset compares against this same
// function, so the names listed and the names accepted stay in step.
std::string datasetName(const DataFrame& frame)
{
    return frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
}

// Empty when the schema is not known yet, which callers can't tell apart from a frame without
// columns: valueCounts then reports the column as not found, and newColumnPlace accepts no index
// but 0.
std::vector<std::string> schemaColumnNames(const DataFrame& frame)
{
    std::vector<std::string> names;
    if (const auto schema = frame.state()->schema)
        for (const SchemaItem& item : schema->columns)
            names.push_back(item.name);
    return names;
}

// What engine work needs, copied on the main thread: the frame's record,
// the engine and the credentials (loaded afresh there), the memory a query
// may use and the document engine's folders (a query's own process reads
// its checkpoints).
struct EngineSnapshot {
    std::shared_ptr<PreviewEngine> engine;
    ExternalCredentials credentials;
    uint64_t memoryLimit = 0;
    EngineCacheFolders folders;
};

// Must run on the main thread. With reloadCredentials the shared credentials are read again if
// there are any; otherwise the manager's current ones are copied. Throws documentUnavailable
// rather than handing back a snapshot without an engine.
EngineSnapshot engineSnapshot(Document& document, bool reloadCredentials)
{
    // Both are tested because the folders below are read through manager->engine(), although the
    // engine put in the snapshot is the assistant's.
    DocumentCoreEngineManager* manager = coreEngineManager(document);
    if (!manager || !manager->engine())
        throw IntelligenceDataStoreError::documentUnavailable();
    EngineSnapshot snapshot;
    // The queries the model writes run under the memory limit of their own.
    snapshot.engine = manager->assistantEngine();
    snapshot.credentials = reloadCredentials && manager->sharedCredentials() ? manager->sharedCredentials()->reload()
                                                                             : manager->externalCredentials();
    // A limit of zero or less means that none is set, so the default applies; a query is not
    // handed a limit of 0 bytes from an unset value.
    snapshot.memoryLimit = manager->assistantQueryMemoryLimit() > 0 ? manager->assistantQueryMemoryLimit()
                                                                    : DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit();
    snapshot.folders = {manager->engine()->engine.prefetchCacheFolder(), manager->engine()->engine.checkpointsFolder()};
    return snapshot;
}

// "0.3 seconds", "1 second", "60 seconds": the limit to a tenth of a second.
std::string secondsText(std::chrono::milliseconds limit)
{
    // Integer division cuts rather than rounds: 300 ms gives 3 tenths and "0.3 seconds", 1000 ms
    // gives 10 and "1 second", 1050 ms also "1 second". Anything below 100 ms reads "0 seconds".
    const auto tenths = limit.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "")
        + (tenths == 10 ? " second" : " seconds");
}

IntelligenceDataStoreError ranTooLong(std::chrono::milliseconds limit)
{
    return IntelligenceDataStoreError::queryFailed(
        "the query ran longer than " + secondsText(limit) + " and was stopped. Aggregate, filter or limit it.");
}

// "4 KiB", "512 MiB", "1.5 GiB".
std::string bytesText(uint64_t bytes)
{
    constexpr uint64_t mebibyte = uint64_t(1) << 20;
    // KiB are rounded up, so 1 byte reads "1 KiB" and not "0 KiB"; 4096 bytes give (4096 + 1023) /
    // 1024 = 4.
    if (bytes < mebibyte)
        return std::to_string((bytes + 1023) / 1024) + " KiB";
    // MiB are rounded to the nearest whole number by adding half a mebibyte before dividing.
    if (bytes < (uint64_t(1) << 30))
        return std::to_string((bytes + mebibyte / 2) / mebibyte) + " MiB";
    // Tenths of a GiB, rounded by adding half of 2^30 before the shift: 1,610,612,736 bytes times
    // 10, plus 2^29, shifted by 30 gives 15, which reads "1.5 GiB".
    const uint64_t tenths = (bytes * 10 + (uint64_t(1) << 29)) >> 30;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " GiB";
}

// The failure of a query as the model reads it.
[[noreturn]] void throwQueryFailure(const AssistantQueryFailure& failure, std::chrono::milliseconds timeLimit, uint64_t memoryLimit)
{
    using Kind = AssistantQueryFailure::Kind;
    // There is no default case: the two kinds without a message of their own break out to the
    // general one at the end, which passes on the failure's own text. A stop by the user becomes a
    // cancellation and not a query error, so callers can tell the two apart.
    switch (failure.kind()) {
    case Kind::invalidQuery:
        throw IntelligenceDataStoreError::invalidQuery(failure.messages());
    case Kind::outOfMemory:
        throw IntelligenceDataStoreError::queryFailed("the query needed more memory than the assistant's queries may use ("
            + bytesText(memoryLimit)
            + ") and was stopped. Aggregate, filter or limit it, and build no huge values (long repeated texts, "
              "padding or lists).");
    case Kind::timedOut:
        throw ranTooLong(timeLimit);
    case Kind::cancelled:
        throw IntelligenceCancellation();
    case Kind::tooLarge:
        throw IntelligenceDataStoreError::queryFailed(
            "the result is larger than the assistant may read. Select fewer columns or rows, or shorter values.");
    case Kind::engine:
    case Kind::processFailed:
        break;
    }
    throw IntelligenceDataStoreError::queryFailed(failure.what());
}

// Runs `work` on a thread of its own and waits for it, polling the run's
// stop and `deadline` (the end of `limit`); on either, `cancel` asks the
// engine to stop and the wait ends (a detached worker finishes on its own:
// it holds only copies).
template <class Result>
Result runInterruptibly(std::function<Result()> work, const std::function<void()>& cancel, const IntelligenceToolContext& context,
    std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds limit)
{
    // Shared between this call and the worker, since the worker is detached and may set its result
    // after this function has thrown and its frame is gone. For the same reason `work` must own
    // what it uses; a captured reference could dangle. `cancel` is called here, on the waiting
    // thread, and may hold references.
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    std::thread([promise, work = std::move(work)] {
        // An exception must not escape the thread function, as that would terminate the program.
        // It is stored instead and thrown again on the caller's thread by future.get().
        try {
            promise->set_value(work());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    }).detach();
    // Short slices: the answer is handed on within a couple of milliseconds.
    while (future.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        // A result that is ready wins over both checks, because the loop ends first. A stop is
        // looked at before the deadline, so a run that is both stopped and late is reported as
        // cancelled.
        if (context.isCancelled()) {
            cancel();
            throw IntelligenceCancellation();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            cancel();
            throw ranTooLong(limit);
        }
    }
    return future.get();
}

bool isUuid(const std::string& text)
{
    return Uuid::fromString(text).has_value();
}

} // namespace

// Finds calls of the form frame_reference('text') by scanning, in any letter case and with space
// allowed between the parts. The offsets delimit the text between the quotes, without the quotes,
// so a caller can replace just that. Matches come in ascending order and don't overlap, which is
// what lets the callers replace from the back.
std::vector<FrameReferenceMatch> findFrameReferences(const std::string& sql)
{
    static const std::string word = "frame_reference";
    std::vector<FrameReferenceMatch> matches;
    const std::string lower = lowered(sql);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t at = 0;
    // For "FROM frame_reference('Sales')" the word is found at 5, the parenthesis is at 20, the
    // text runs from 22 to 27, and the search goes on at 29.
    while ((at = lower.find(word, at)) != std::string::npos) {
        size_t i = at + word.size();
        // Moved past the word before any check, so that each `continue` below resumes after it and
        // the loop can't find the same word again.
        at = i;
        // SQL allows space between a function's name and its parenthesis.
        while (i < sql.size() && isSpace(sql[i]))
            ++i;
        if (i >= sql.size() || sql[i] != '(')
            continue;
        ++i;
        while (i < sql.size() && isSpace(sql[i]))
            ++i;
        if (i >= sql.size() || sql[i] != '\'')
            continue;
        const size_t begin = ++i;
        // The text ends at the next single quote; doubled quotes are not read as an escape. In
        // ('a''b') the character after the second quote is another quote and not a parenthesis, so
        // the call is left out of the matches.
        const size_t end = sql.find('\'', begin);
        if (end == std::string::npos)
            continue;
        i = end + 1;
        while (i < sql.size() && isSpace(sql[i]))
            ++i;
        if (i >= sql.size() || sql[i] != ')')
            continue;
        matches.push_back({begin, end, sql.substr(begin, end - begin)});
        at = i + 1;
    }
    return matches;
}

Document* DocumentIntelligenceDataStore::document() const { return m_document.data(); }

// A null document is accepted here. The calls that need one throw documentUnavailable when they
// run, which also covers a document that is no longer there by then.
DocumentIntelligenceDataStore::DocumentIntelligenceDataStore(Document* document, std::chrono::milliseconds queryTimeLimit)
    : m_document(document)
    , m_queryTimeLimit(queryTimeLimit)
{
}

// The document's frames in item order; other items and empty entries are passed over. It does not
// switch threads itself, and neither do the private helpers built on it, so the caller must
// already be inside onMainThread.
std::vector<std::shared_ptr<DataFrame>> DocumentIntelligenceDataStore::dataFrames() const
{
    if (!m_document)
        throw IntelligenceDataStoreError::documentUnavailable();
    std::vector<std::shared_ptr<DataFrame>> frames;
    for (const DocumentItemPtr& item : m_document->items())
        if (item && item->type() == DocumentItemType::Frame)
            if (auto frame = std::dynamic_pointer_cast<DataFrame>(item))
                frames.push_back(std::move(frame));
    return frames;
}

// Counts the frame's own transforms plus those of the frames its source is built from,
// recursively. With 3 transforms of its own and two members with 2 and 1, the count is 6.
int64_t DocumentIntelligenceDataStore::changeCount(const FlowDataFrame& frame, std::set<Uuid>& visited)
{
    // A frame reached by two paths, say as both sides of a self-join, is counted once, and a cycle
    // would end here instead of recursing forever. The caller starts with an empty set for each
    // count.
    if (!visited.insert(frame.id()).second)
        return 0;
    auto count = static_cast<int64_t>(frame.transforms().size());
    for (const FlowDataFramePtr& member : frame.source().base().memberFrames())
        if (member)
            count += changeCount(*member, visited);
    return count;
}

// Row and column counts are filled in only when the frame's state knows them, so a dataset that
// has not been computed yet is still listed, without numbers.
IntelligenceDatasetSummary DocumentIntelligenceDataStore::summary(const DataFrame& frame) const
{
    IntelligenceDatasetSummary summary;
    summary.id = frame.id().toString();
    summary.name = datasetName(frame);
    if (frame.state()->shape)
        summary.rowCount = static_cast<int64_t>(frame.state()->shape->nRows);
    if (frame.state()->schema)
        summary.columnCount = static_cast<int64_t>(frame.state()->schema->columns.size());
    if (frame.flowDataFrame()) {
        std::set<Uuid> visited;
        summary.changeCount = changeCount(*frame.flowDataFrame(), visited);
    }
    summary.description = datasetDescription(frame);
    return summary;
}

// Asks the delegate to hold the frame's automatic refresh while the assistant edits it. The
// delegate is held weakly; if it is gone, the edit goes on without the hold.
void DocumentIntelligenceDataStore::noteEdit(const DataFrame& frame) const
{
    if (const auto delegate = m_delegate.lock())
        delegate->holdAutoRefresh(frame.id());
}

// Ids are tried before names, so a dataset named like another one's id can't hide that one. A name
// must fit exactly one dataset, ignoring case: with "Sales" and "sales" in the document, either
// spelling is ambiguous and has to be replaced by an id. The errors carry summaries, of the
// matching datasets or of the whole document, so that the model can choose again.
std::shared_ptr<DataFrame> DocumentIntelligenceDataStore::resolveDataset(const std::string& reference) const
{
    const auto frames = dataFrames();
    for (const auto& frame : frames)
        if (equalIgnoringCase(frame->id().toString(), reference))
            return frame;
    std::vector<std::shared_ptr<DataFrame>> named;
    for (const auto& frame : frames)
        if (equalIgnoringCase(datasetName(*frame), reference))
            named.push_back(frame);
    if (named.size() == 1)
        return named.front();
    const auto summaries = [&](const std::vector<std::shared_ptr<DataFrame>>& list) {
        std::vector<IntelligenceDatasetSummary> out;
        for (const auto& frame : list)
            out.push_back(summary(*frame));
        return out;
    };
    if (named.size() > 1)
        throw IntelligenceDataStoreError::ambiguousDataset(reference, summaries(named));
    throw IntelligenceDataStoreError::datasetNotFound(reference, summaries(frames));
}

std::string DocumentIntelligenceDataStore::resolveDatasetId(const std::string& dataset)
{
    return onMainThread([&] { return resolveDataset(dataset)->id().toString(); });
}

std::vector<IntelligenceDatasetSummary> DocumentIntelligenceDataStore::listDatasets()
{
    return onMainThread([&] {
        std::vector<IntelligenceDatasetSummary> list;
        for (const auto& frame : dataFrames())
            list.push_back(summary(*frame));
        return list;
    });
}

IntelligenceColumnPage DocumentIntelligenceDataStore::columns(const std::string& dataset, int64_t offset, int64_t limit)
{
    return onMainThread([&] {
        const auto frame = resolveDataset(dataset);
        const auto schema = frame->state()->schema;
        if (!schema)
            throw IntelligenceDataStoreError::schemaUnavailable(datasetName(*frame));
        const auto count = static_cast<int64_t>(schema->columns.size());
        // Offset and limit are clamped, not rejected. With 10 columns, offset 8 and limit 5 give
        // columns 8 and 9; offset 50 gives an empty page at 10. The page reports the clamped start
        // and the full column count, from which a caller can work out what is left.
        const int64_t start = std::min(count, std::max<int64_t>(0, offset));
        const int64_t end = std::min(count, start + std::max<int64_t>(0, limit));
        const auto dictionary = dictionaryOf(*frame);
        IntelligenceColumnPage page;
        page.datasetName = datasetName(*frame);
        page.datasetDescription = datasetDescription(*frame);
        page.totalColumnCount = count;
        page.offset = start;
        for (int64_t i = start; i < end; ++i) {
            const SchemaItem& item = schema->columns[static_cast<size_t>(i)];
            IntelligenceColumnInfo info{item.name, item.type.stringTypeRepresentation(), std::nullopt};
            if (dictionary)
                if (const DescriptionEntry* entry = dictionary->entry(item.name); entry && entry->description)
                    info.description = entry->description;
            page.columns.push_back(std::move(info));
        }
        return page;
    });
}

// Writes a value so that null and text can't be mixed up: null is the bare <NULL>, while the text
// "<NULL>" comes out in quotes. The caption in valueCounts explains this notation to the model, so
// the two must change together.
std::string DocumentIntelligenceDataStore::valueCountText(const OptionalDatabaseValue& value)
{
    if (!value)
        return "<NULL>";
    if (!value->isString())
        return value->toString();
    const std::string& text = value->toString();
    const std::string escaped = escapedForValueDisplay(text);
    const std::string upper = QString::fromStdString(text).toUpper().toStdString();
    // Text that already begins and ends with the same quote character gets an outer pair, or the
    // reader would take its own quotes for the added ones. The emptiness test comes first because
    // front() and back() need a character.
    const bool wrapped = !text.empty() && (text.front() == '\'' || text.front() == '"' || text.front() == '`')
        && text.back() == text.front();
    // Quotes are added where bare text would mislead: when it is empty, needs escapes, has space
    // at its ends, reads like null in any case, or is wrapped in quotes. Other text stays
    // verbatim, so it can be copied into a filter.
    if (text.empty() || escaped != text || trimmed(text) != text || upper == "NULL" || upper == "<NULL>" || wrapped)
        return "'" + escaped + "'";
    return text;
}

// Counts a column's distinct values and returns up to `limit` of them, optionally those that match
// a pattern. The column name must match the schema exactly, including case, unlike dataset names.
IntelligenceTable DocumentIntelligenceDataStore::valueCounts(const std::string& dataset, const std::string& column,
    const std::optional<std::string>& pattern, int64_t limit, const IntelligenceToolContext& context)
{
    struct Snapshot {
        std::string name;
        std::optional<AnalysisFrame> frame;
        EngineSnapshot engine;
    };
    // The main thread only copies state; the count runs here.
    Snapshot snapshot = onMainThread([&] {
        const auto frame = resolveDataset(dataset);
        const auto names = schemaColumnNames(*frame);
        if (std::find(names.begin(), names.end(), column) == names.end())
            throw IntelligenceDataStoreError::columnNotFound(column, names);
        Document* document = frame->document();
        // A frame without a flow has nothing the engine could count, so it is refused here, before
        // flowDataFrame() is dereferenced for the snapshot.
        if (!document || !frame->flowDataFrame())
            throw IntelligenceDataStoreError::documentUnavailable();
        Snapshot taken;
        taken.name = datasetName(*frame);
        taken.frame.emplace(*frame->flowDataFrame());
        taken.engine = engineSnapshot(*document, false);
        return taken;
    });
    std::optional<IcuPattern> regex = pattern ? IcuPattern::compile(*pattern, static_cast<int>(patternTimeLimit.count())) : std::nullopt;
    // The regex is empty both without a pattern and with one that does not compile, so the pattern
    // itself is tested too.
    if (pattern && !regex)
        throw IntelligenceDataStoreError::invalidPattern(*pattern);
    // Separate copies, captured by value below, because the detached worker may still be counting
    // after this function has left on a stop or a timeout.
    const auto engine = snapshot.engine.engine;
    const AnalysisFrame frame = *snapshot.frame;
    const ExternalCredentials credentials = snapshot.engine.credentials;
    const ValueCountsColumnPtr counts = runInterruptibly<ValueCountsColumnPtr>(
        [engine, frame, column, credentials] {
            SignpostInterval interval(PointOfInterest::getValueCounts);
            return engine->getValueCounts(frame, column, credentials, valueCountLimit);
        },
        [engine, frame] { engine->cancelTasks(frame); }, context, std::chrono::steady_clock::now() + m_queryTimeLimit,
        m_queryTimeLimit);

    DistributionReader reader(counts);
    // Sorting must come before the loop, which keeps the first rows it meets and would otherwise
    // return an arbitrary part of the values instead of the most frequent.
    reader.sort(false, true);
    const int64_t distinct = reader.count();
    int64_t matched = 0;
    IntelligenceTable table;
    table.columnTitles = {"Value", "Count"};
    // Without a pattern only the rows shown are read (of 50,000): the total
    // is the reader's count.
    const auto wanted = [&] { return pattern || static_cast<int64_t>(table.rows.size()) < limit; };
    for (int64_t row = 0; row < distinct && wanted(); ++row) {
        const auto [read, value] = reader.getValueAt(row);
        if (!read)
            continue;
        if (regex) {
            // The pattern is tried on the raw text, not on the quoted form shown in the table;
            // null takes part as "<NULL>". An empty result means that the match ran out of time,
            // which fails the whole call, since skipping the value would make the count of matches
            // wrong.
            const auto found = regex->search(value ? value->toString() : std::string("<NULL>"));
            if (!found)
                throw IntelligenceDataStoreError::invalidPattern(*pattern); // ran out of time
            if (!*found)
                continue;
        }
        // Counted before the limit is applied: with 40 matching values and a limit of 10, the
        // table holds 10 rows and reports a total of 40.
        ++matched;
        if (static_cast<int64_t>(table.rows.size()) < limit)
            table.rows.push_back({valueCountText(value), std::to_string(reader.getCountAt(row).second)});
    }
    const std::string quotedColumn = "\"" + column + "\"";
    if (!pattern)
        table.caption = "Values of " + quotedColumn + " in " + snapshot.name
            + ", by frequency. <NULL> is the null value, not text \u2014 filter for it with a null value, never the text "
              "'<NULL>'. Values in single quotes are text with backslash escapes (\\' \\\\ \\n \\t \\u{\u2026}) \u2014 the "
              "quotes and escapes are not part of the value. Unquoted values are verbatim.";
    else if (matched > 0)
        table.caption = "Values of " + quotedColumn + " in " + snapshot.name + " matching the pattern, by frequency ("
            + std::to_string(matched) + " of " + std::to_string(distinct) + " distinct values match; null matches as <NULL>).";
    else
        table.caption = "No values of " + quotedColumn + " match the pattern. The column has " + std::to_string(distinct)
            + " distinct values (a possible <NULL> included) \u2014 call again without a pattern to see them.";
    table.offset = 0;
    table.totalRowCount = pattern ? matched : distinct;
    return table;
}

// Splits "Sales@3" into "Sales" and 3. The last "@" separates, so "a@b@2" gives "a@b" and 2. An
// empty name, an empty step or anything but digits after the "@" is not a history step and gives
// nullopt.
std::optional<std::pair<std::string, int64_t>> DocumentIntelligenceDataStore::splitHistoryStep(const std::string& reference)
{
    const size_t at = reference.rfind('@');
    if (at == std::string::npos)
        return std::nullopt;
    const std::string name = reference.substr(0, at);
    const std::string step = reference.substr(at + 1);
    // At most 18 digits, because any such number fits in 64 bits; std::stoll below therefore can't
    // throw for being out of range.
    if (name.empty() || step.empty() || step.size() > 18)
        return std::nullopt;
    for (const char c : step)
        if (c < '0' || c > '9')
            return std::nullopt;
    return std::make_pair(name, std::stoll(step));
}

// Replaces dataset names inside frame_reference calls by the frames' ids and leaves ids as they
// are, even ones that no frame has. A name that does not resolve throws, apart from a history step
// of a known dataset, which stays in the text for pinHistorySteps.
std::string DocumentIntelligenceDataStore::rewriteNames(const std::string& sql) const
{
    std::string text = sql;
    const auto matches = findFrameReferences(sql);
    // From the last match to the first: an id seldom has the length of the name it replaces, and
    // going backwards keeps the offsets of the matches still to come valid.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        if (isUuid(match->text))
            continue;
        std::shared_ptr<DataFrame> frame;
        try {
            frame = resolveDataset(match->text);
        } catch (const IntelligenceDataStoreError&) {
            // A history-step reference whose name resolves is pinned instead.
            if (const auto split = splitHistoryStep(match->text)) {
                try {
                    (void)resolveDataset(split->first);
                    continue;
                } catch (const IntelligenceDataStoreError&) {
                }
            }
            // Throws the first error again, about the full reference as the model wrote it, and
            // not the one about the part before the "@".
            throw;
        }
        text.replace(match->textBegin, match->textEnd - match->textBegin, frame->id().toString());
    }
    return text;
}

// Returns the text with ids in place of names, without running it. References such as "Sales@3"
// come back unchanged, as no pinned copy is made here.
std::string DocumentIntelligenceDataStore::rewriteFrameReferences(const std::string& sql)
{
    return onMainThread([&] {
        if (!m_document)
            throw IntelligenceDataStoreError::documentUnavailable();
        return rewriteNames(sql);
    });
}

// What prepareQuery gathers on the main thread and runQuery then uses outside it, so the later
// steps need no access to the document.
struct DocumentIntelligenceDataStore::PreparedQuery {
    // A frame the query reads from a remote service, taken on the main
    // thread (under a call id of its own: stopping its copy stops nothing
    // else), and the file its rows are copied into.
    struct RemoteCopy {
        std::shared_ptr<const AnalysisFrame> frame;
        // The dataset's name for the messages when its rows exceed the copy budget; the file
        // itself is named by id.
        std::string name;
        std::string path;
    };

    // As the query's own process is handed it, reading the copies.
    SandboxedQuery sandboxed;
    // Its engine and credentials make the remote copies; its memory limit and folders go to the
    // query's process.
    EngineSnapshot engine;
    std::vector<RemoteCopy> remoteCopies;
    // Where the copies are: removed once the query and every copy that
    // outlives a stopped query have let go of it.
    std::shared_ptr<const QueryFolder> folder;
};

// Turns each "name@step" reference into a temporary frame that holds the dataset's source and its
// first `step` transforms, and puts that frame's id into the text. The frames are not part of the
// document, so they are handed back in `pinned` for prepareQuery to find. It has to run before
// rewriteNames, which leaves these references unresolved.
std::string DocumentIntelligenceDataStore::pinHistorySteps(const std::string& sql,
    std::vector<FlowDataFramePtr>& pinned) const
{
    std::string text = sql;
    const auto matches = findFrameReferences(sql);
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        if (isUuid(match->text))
            continue;
        try {
            (void)resolveDataset(match->text);
            continue; // a dataset may have "@" in its name
        } catch (const IntelligenceDataStoreError&) {
        }
        const auto split = splitHistoryStep(match->text);
        if (!split)
            continue; // the name rewriting reports it
        const auto frame = resolveDataset(split->first);
        const FlowDataFramePtr& flow = frame->flowDataFrame();
        const auto steps = static_cast<int64_t>(flow ? flow->transforms().size() : 0);
        // Steps count transforms from the start: with 5 transforms, "@5" is the present state,
        // "@0" the bare source, and "@6" an error that tells the model the highest step.
        if (split->second > steps)
            throw IntelligenceDataStoreError::stepOutOfRange(split->second, steps);
        std::vector<AnyTransform> kept(flow->transforms().begin(), flow->transforms().begin() + split->second);
        auto copy = FlowDataFrame::make(Uuid::random(), flow->name() + "@" + std::to_string(split->second), flow->source(),
            std::move(kept));
        text.replace(match->textBegin, match->textEnd - match->textBegin, copy->id().toString());
        pinned.push_back(std::move(copy));
    }
    return text;
}

// Runs on the main thread. It resolves the references, collects the frames they name, chooses
// whether the query can be checked beforehand, and swaps remote frames for files that are still to
// be filled by copyRemoteRows.
DocumentIntelligenceDataStore::PreparedQuery DocumentIntelligenceDataStore::prepareQuery(const std::string& sql) const
{
    if (!m_document)
        throw IntelligenceDataStoreError::documentUnavailable();
    std::vector<FlowDataFramePtr> pinned;
    // Pinning comes first, so rewriteNames sees the pinned frames as ids and leaves them alone.
    std::string text = rewriteNames(pinHistorySteps(sql, pinned));

    const std::vector<FrameReferenceLocation> locations = UserProvidedVornSQL::referencedFrames(text);
    // Text that refers to no frame is refused here; a query must read at least one dataset.
    if (locations.empty())
        throw IntelligenceDataStoreError::missingFrameReference();
    const auto frames = dataFrames();
    PreparedQuery prepared;
    std::map<std::string, Schema> schemaMap;
    bool isPinned = false;
    std::vector<FlowDataFramePtr> referenced;
    for (const FrameReferenceLocation& location : locations) {
        const std::string id = location.frameId();
        // Pinned frames are looked up first because the document does not know them; the search
        // below would report them as not found.
        const auto pin = std::find_if(pinned.begin(), pinned.end(), [&](const FlowDataFramePtr& frame) {
            return equalIgnoringCase(frame->id().toString(), id);
        });
        if (pin != pinned.end()) {
            referenced.push_back(*pin);
            isPinned = true;
            continue;
        }
        const auto found = std::find_if(frames.begin(), frames.end(), [&](const std::shared_ptr<DataFrame>& frame) {
            return equalIgnoringCase(frame->id().toString(), id);
        });
        if (found == frames.end() || !(*found)->flowDataFrame()) {
            std::vector<IntelligenceDatasetSummary> available;
            for (const auto& frame : frames)
                available.push_back(summary(*frame));
            throw IntelligenceDataStoreError::datasetNotFound(id, available);
        }
        referenced.push_back((*found)->flowDataFrame());
        if (const auto schema = (*found)->state()->schema)
            schemaMap.emplace((*found)->id().toString(), *schema);
    }
    // The check needs a schema for each reference. A pinned frame's schema is not known here, and
    // a frame without one adds nothing to the map, so in those cases the query runs without the
    // check instead of being judged on partial schemas.
    if (!isPinned && schemaMap.size() == locations.size())
        prepared.sandboxed.check = AssistantQueryCheck{text, std::move(schemaMap)};
    const auto query = FlowDataFrame::make(Uuid::random(), "Intelligence Query",
        AnyFlowSource(UserProvidedQueryFlowSource(text, std::move(referenced), locations)));
    // Credentials are loaded here, on the main thread, which every other
    // reader of the engine manager uses too.
    prepared.engine = engineSnapshot(*m_document, true);
    // Maps the remote frames' ids to the files their rows will be in. readingCopies uses it to
    // build the query that reads the files, and when it stays empty the query is sent as it is.
    std::map<Uuid, std::string> copies;
    try {
        for (const FlowDataFramePtr& remote : remoteFramesOf(*query)) {
            // The folder is made at the first remote frame, so a query over local data creates
            // none.
            if (!prepared.folder)
                prepared.folder = std::make_shared<const QueryFolder>();
            const std::string path = prepared.folder->file(remote->id().toString() + ".parquet");
            prepared.remoteCopies.push_back({AnalysisFrame(*remote).underCallId(), remote->name(), path});
            copies.emplace(remote->id(), path);
        }
    } catch (const AssistantQueryFailure& failure) {
        throw IntelligenceDataStoreError::queryFailed(failure.what());
    } catch (const VornError& error) {
        throw IntelligenceDataStoreError::queryFailed(error.what());
    }
    prepared.sandboxed.frame = (copies.empty() ? query : readingCopies(*query, copies))->toJson();
    prepared.sandboxed.folders = prepared.engine.folders;
    return prepared;
}

// Fills the files that the prepared query reads, one dataset after another, against the one
// deadline shared with the query itself. A copy that stops at the row or byte budget is an error
// and not a shorter input: a sum or count over part of the rows would look like a right answer.
void DocumentIntelligenceDataStore::copyRemoteRows(const PreparedQuery& prepared,
    std::chrono::steady_clock::time_point deadline, const IntelligenceToolContext& context) const
{
    const auto engine = prepared.engine.engine;
    const ExternalCredentials credentials = prepared.engine.credentials;
    const RemoteCopyBudget budget = m_remoteCopyBudget;
    for (const PreparedQuery::RemoteCopy& copy : prepared.remoteCopies) {
        cvorn::CRowsCopyEnd end = cvorn::CRowsCopyEnd::whole;
        try {
            // The worker captures the folder although its body does not use it. That share keeps
            // the directory on disk while a stopped copy is still writing, after runQuery has let
            // go of its own.
            end = runInterruptibly<cvorn::CRowsCopyEnd>(
                [engine, frame = copy.frame, credentials, path = copy.path, folder = prepared.folder, budget] {
                    return engine->copyRows(*frame, credentials, path, budget.rows, budget.bytes);
                },
                [engine, frame = copy.frame] { engine->cancelCopy(*frame); }, context, deadline, m_queryTimeLimit);
        } catch (const VornError& error) {
            throw IntelligenceDataStoreError::queryFailed(error.message().empty() ? error.what() : error.message());
        }
        if (end == cvorn::CRowsCopyEnd::moreRows)
            throw IntelligenceDataStoreError::queryFailed("the dataset \"" + copy.name + "\" has more than "
                + std::to_string(budget.rows) + " rows on its remote service, more than the assistant may copy to query "
                "it. Query a dataset that filters or aggregates it, or ask the user to make one.");
        if (end == cvorn::CRowsCopyEnd::moreBytes)
            throw IntelligenceDataStoreError::queryFailed("the rows of the dataset \"" + copy.name + "\" take more than "
                + bytesText(budget.bytes) + ", more than the assistant may copy from its remote service to query it. "
                "Query a dataset that keeps fewer rows or columns, or ask the user to make one.");
    }
}

// Runs the query in three stages: preparation on the main thread, remote copies, then the query's
// process. `prepared` lives until the return, which keeps the copied files in place while the
// process reads them.
IntelligenceTable DocumentIntelligenceDataStore::runQuery(const std::string& sql, int64_t rowLimit, const IntelligenceToolContext& context)
{
    PreparedQuery prepared = onMainThread([&] { return prepareQuery(sql); });
    // The clock starts after the preparation, so time spent on the main thread does not count
    // against the query.
    const auto deadline = std::chrono::steady_clock::now() + m_queryTimeLimit;
    // A request for 0 rows or fewer becomes 1, and 5,000,000 becomes 100,000, which also makes the
    // narrowing to 32 bits lossless.
    const auto limit = static_cast<int32_t>(std::clamp<int64_t>(rowLimit, 1, 100000));
    const uint64_t memoryLimit = prepared.engine.memoryLimit;
    AssistantQueryAnswer answer;
    try {
        copyRemoteRows(prepared, deadline, context);
        prepared.sandboxed.rowLimit = limit;
        // What the copies left of the time limit, a moment at least (the
        // process then answers or is stopped as the limit has passed).
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
            std::chrono::milliseconds(1));
        QuerySandboxLimits limits;
        limits.time = left;
        limits.memoryBytes = memoryLimit;
        answer = m_sandbox.run(prepared.sandboxed, limits, [&context] { return context.isCancelled(); });
    } catch (const AssistantQueryFailure& failure) {
        // Passes the full time limit, not what was left of it, so the message names the limit that
        // the copies and the query share.
        throwQueryFailure(failure, m_queryTimeLimit, memoryLimit);
    }
    IntelligenceTable table;
    table.columnTitles = std::move(answer.columnTitles);
    table.rows = std::move(answer.rows);
    table.totalRowCount = answer.totalRowCount;
    if (!answer.warnings.empty()) {
        std::string line = "VornSQL warnings: ";
        for (size_t i = 0; i < answer.warnings.size(); ++i)
            line += (i > 0 ? " \u00b7 " : "") + answer.warnings[i];
        table.caption = line;
    }
    return table;
}

namespace {

// The engine's check of a new column's expression over the frame's schema:
// its first errors, if any.
void checkColumnExpression(const std::string& expression, const std::string& frameId,
    const std::map<std::string, Schema>& schemaMap)
{
    std::vector<std::string> errors;
    try {
        for (const EditorDiagnostic& diagnostic : VornEditorDiagnostics::fetchDiagnostics(
                 "SELECT " + expression + " FROM frame_reference('" + frameId + "')", schemaMap))
            if (diagnostic.severity() == DiagnosticSeverity::error && errors.size() < 5)
                errors.push_back(diagnostic.message());
    } catch (const std::exception& error) {
        errors.emplace_back(error.what());
    }
    if (!errors.empty())
        throw IntelligenceDataStoreError::invalidQuery(errors);
}

// The type a model's word names (none: text).
CastableTypeId castableTypeNamed(const std::optional<std::string>& type)
{
    if (!type || type->empty())
        return CastableTypeId::String;
    const auto word = columnTypeNamed(*type);
    if (!word)
        throw IntelligenceDataStoreError::invalidColumnType(*type);
    return word->id;
}

// The frame's columns an expression names, quoted or as a whole word.
std::vector<std::string> columnsReferenced(const std::string& expression, const std::vector<std::string>& columns)
{
    std::vector<std::string> referenced;
    const QString text = QString::fromStdString(expression);
    for (const std::string& column : columns) {
        if (expression.find("\"" + column + "\"") != std::string::npos) {
            referenced.push_back(column);
            continue;
        }
        // The name is escaped so that characters such as a dot in it stand for themselves and not
        // for regex syntax.
        const QRegularExpression pattern("\\b" + QRegularExpression::escape(QString::fromStdString(column)) + "\\b",
            QRegularExpression::CaseInsensitiveOption);
        if (pattern.isValid() && pattern.match(text).hasMatch())
            referenced.push_back(column);
    }
    return referenced;
}

// Where a new column goes: after a named column, at an index (0: in front),
// or at the end.
struct ColumnPlace {
    std::optional<std::string> follow;
    bool front = false;
};

// Without either argument the place stays empty, which means the end. A column name that is not
// empty wins over an index, which is then not even checked for range.
ColumnPlace newColumnPlace(const std::optional<std::string>& afterColumn, std::optional<int64_t> atIndex,
    const std::vector<std::string>& columns)
{
    ColumnPlace place;
    if (afterColumn && !afterColumn->empty()) {
        // The exact name first; another case only when it names one column.
        std::vector<std::string> found;
        if (std::find(columns.begin(), columns.end(), *afterColumn) != columns.end())
            found.push_back(*afterColumn);
        else
            for (const std::string& column : columns)
                if (equalIgnoringCase(column, *afterColumn))
                    found.push_back(column);
        // Fails for no match and for several: "ID" against the columns "Id" and "id" finds two,
        // and picking one would be a guess.
        if (found.size() != 1)
            throw IntelligenceDataStoreError::columnNotFound(*afterColumn, columns);
        place.follow = found.front();
    } else if (atIndex) {
        // The size itself is a valid index. With columns a, b, c, index 0 is the front, 2 follows
        // b, 3 follows c and so is the end, and 4 is out of range.
        if (*atIndex < 0 || *atIndex > static_cast<int64_t>(columns.size()))
            throw IntelligenceDataStoreError::invalidTransformArguments("atIndex " + std::to_string(*atIndex)
                + " is out of range; valid positions are 0 through " + std::to_string(columns.size()) + ".");
        if (*atIndex == 0)
            place.front = true;
        else
            place.follow = columns[static_cast<size_t>(*atIndex - 1)];
    }
    return place;
}

} // namespace

// Works in three stages: copy the id and schema on the main thread, check the expression outside
// it, then make the edit back on the main thread. Returns a sentence for the model; whether the
// expression computes is known only later, which is why that text points to the advisories.
std::string DocumentIntelligenceDataStore::addCustomColumn(const std::string& dataset, const std::string& name,
    const std::string& expression, const std::optional<std::string>& type, const std::optional<std::string>& afterColumn,
    std::optional<int64_t> atIndex)
{
    // The checks that need no engine run on the main thread with the edit;
    // the engine's check of the expression runs here first.
    struct Checked {
        std::string id;
        std::map<std::string, Schema> schemaMap;
    };
    const Checked checked = onMainThread([&] {
        if (!m_document)
            throw IntelligenceDataStoreError::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        Checked out;
        out.id = frame->id().toString();
        if (const auto schema = frame->state()->schema)
            out.schemaMap.emplace(out.id, *schema);
        return out;
    });
    // Model text: one scalar expression over the frame's columns, nothing that
    // reads another table or runs a statement.
    if (const auto problems = LightningFilterService::clauseProblems(expression); !problems.empty())
        throw IntelligenceDataStoreError::invalidTransformArguments(
            "The expression is not one expression over the dataset's columns: " + problems.front());
    // Without a known schema there is nothing to check against, so the column is added on the
    // clause check alone.
    if (!checked.schemaMap.empty())
        checkColumnExpression(expression, checked.id, checked.schemaMap);

    return onMainThread([&] {
        // Resolved again because the document may have changed between the two main-thread calls:
        // the dataset can be gone, renamed or have other columns by now.
        const auto frame = resolveDataset(dataset);
        Document* document = frame->document();
        if (!document)
            throw IntelligenceDataStoreError::documentUnavailable();
        const std::vector<std::string> columns = schemaColumnNames(*frame);
        // The trimmed name is used for the duplicate test, the transform and the reply alike, so "
        // Total " can't be added next to "total".
        const std::string trimmedName = trimmed(name);
        for (const std::string& column : columns)
            if (equalIgnoringCase(column, trimmedName))
                throw IntelligenceDataStoreError::duplicateColumn(trimmedName);
        const CastableTypeId typeId = castableTypeNamed(type);
        const std::vector<std::string> referenced = columnsReferenced(expression, columns);
        const ColumnPlace place = newColumnPlace(afterColumn, atIndex, columns);

        // The checks that can reject the request stand above this line, so a refused column
        // neither holds the refresh nor changes the profiling order.
        noteEdit(*frame);
        // The columns the new one is computed from are profiled first.
        frameRunner(*frame).prioritizeColumns(referenced);
        // The custom column step can name a column to follow but not the front. For the front, the
        // column is added without a place and a second step moves it there; both go into one
        // addTransforms call, together with the document's undo manager.
        std::vector<AnyTransform> steps;
        steps.emplace_back(CustomColumnTransform(expression, trimmedName, CastableType(typeId), referenced,
            place.front ? std::nullopt : place.follow));
        if (place.front)
            steps.emplace_back(ReorderColumnsTransform({trimmedName}));
        addTransforms(*frame, std::move(steps), &document->undoManager());
        return "Added column \"" + trimmedName + "\" to " + datasetName(*frame)
            + ". If the expression fails, a custom_column_error advisory will appear \u2014 check get_advisories.";
    });
}

} // namespace vorn
