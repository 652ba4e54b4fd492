/*
 * Works out how to read a CSV file by trying settings on it until one gives at least two columns.
 * Callers hold a handle to a Session in a shared map and step it; a step does one piece of work
 * and reports progress, so a long search can be shown and cancelled. The first step detects the
 * encoding, makes a UTF-8 copy if needed and opens the database; later ones try the sniffer's
 * choice, then delimiters, quotes and skipped lines, and last a lenient read. A strict read of two
 * or more columns jumps straight to the final step, which turns the kept reading into the result.
 * A cancel may come from another thread while a step runs.
 */
#include "CVornCore/Readers/CCSVDiscoveryEngine.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "EncodingDetection.h"
#include "Readers/PrivateFolder.h"
#include "Sql/LocalFileReader.h"
#include "TextTranscoding.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace cvorn {

namespace {

// The values go out to callers as the step's phaseCode, so their order and numbers are part of the
// result, from 0 for detectingEncoding to 6 for finalizing.
enum Phase : int32_t { detectingEncoding = 0, sniffing, tryingDelimiters, tryingQuoting, tryingHeaderSkip, lenientFallback, finalizing };

// One way of reading the file; unset fields are left to DuckDB's sniffer.
struct Attempt {
    std::optional<std::string> delimiter;
    // Unset and empty differ here: unset lets the sniffer choose, while an empty string asks for a
    // read without quoting.
    std::optional<std::string> quote;
    std::optional<int64_t> skip;
    bool lenient = false;

    // The text goes right after the quoted path inside sniff_csv(...) or read_csv(...), so what is
    // added here starts with a comma. Both calls get the same arguments and so work under the same
    // settings.
    [[nodiscard]] std::string arguments() const
    {
        std::string out = sqlcompile::singleFileReading;
        if (delimiter)
            out += ", delim = " + quoteLiteral(*delimiter);
        // The escape is set to the quote itself, so a doubled quote inside a quoted value stands
        // for one quote.
        if (quote)
            out += ", quote = " + quoteLiteral(*quote) + ", escape = " + quoteLiteral(*quote);
        if (skip)
            out += ", skip = " + std::to_string(*skip);
        // Lenient reads leave out rows that fail to parse and fill short rows with NULL, which is
        // why they can lose data that a strict read would have failed on.
        if (lenient)
            out += ", ignore_errors = true, null_padding = true, strict_mode = false";
        return out;
    }
    // The wording for progress details and attempt summaries. A comma delimiter with an empty
    // quote gives "delimiter ',', no quoting"; an attempt with nothing set gives "detected
    // settings".
    [[nodiscard]] std::string describe() const
    {
        const auto shown = [](const std::string& text) { return text == "\t" ? std::string("tab") : "'" + text + "'"; };
        std::string out;
        if (delimiter)
            out += "delimiter " + shown(*delimiter);
        if (quote)
            out += std::string(out.empty() ? "" : ", ") + (quote->empty() ? "no quoting" : "quote " + shown(*quote));
        if (skip)
            out += std::string(out.empty() ? "" : ", ") + "skipping " + std::to_string(*skip) + " lines";
        if (lenient)
            out += std::string(out.empty() ? "" : ", ") + "lenient";
        return out.empty() ? "detected settings" : out;
    }
};

// What a successful read found.
struct Reading {
    std::string delimiter;
    std::string quote;
    std::string escape;
    bool header = false;
    int64_t skip = 0;
    std::vector<std::string> names;
    std::vector<std::string> types;
    int64_t rows = 0;
};

// Keeps an attempt's summary to one line, as engine messages can run over several.
std::string firstLine(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// sniff_csv writes an absent character as "(empty)".
std::string character(const std::optional<std::string>& text)
{
    return !text || *text == "(empty)" ? std::string() : *text;
}

// Nothing but a byte order mark, blanks and line breaks (in UTF-8 or UTF-16).
bool holdsNoText(std::string_view bytes)
{
    using namespace std::string_view_literals;
    // At most one mark is removed, since a file can start with only one. The bytes FF FE 0D 00 0A
    // 00, a UTF-16 line break after its mark, come out as no text.
    for (const std::string_view mark : {"\xEF\xBB\xBF"sv, "\xFF\xFE"sv, "\xFE\xFF"sv}) {
        if (bytes.starts_with(mark)) {
            bytes.remove_prefix(mark.size());
            break;
        }
    }
    // The sv suffix keeps the NUL in the set; as a plain C string the set would end before it.
    // UTF-16 blanks carry a NUL byte each, so without it such a file would seem to hold text.
    return bytes.find_first_not_of(" \t\r\n\0"sv) == std::string_view::npos;
}

// One discovery as a state machine: m_phase says what the next step does and m_index which attempt
// of that phase is due. Steps of one session must not overlap, as its state is not locked; only
// cancel may run beside a step, through the atomic flag and the connection's mutex.
class Session {
public:
    explicit Session(std::string path)
        : m_path(std::move(path))
    {
    }

    void cancel()
    {
        // The lock keeps finish from destroying the connection during the interrupt. If there is
        // no connection yet, the flag alone carries the cancel, and the next step or query sees
        // it.
        std::lock_guard lock(m_connectionMutex);
        m_cancelled = true;
        if (m_connection)
            m_connection->interrupt();
    }

    CCSVDiscoveryStep step()
    {
        CCSVDiscoveryStep step;
        // A finished session repeats its last result, so extra steps are harmless and a cancel
        // that comes after the end does not change the outcome.
        if (m_finished) {
            step = m_last;
            return step;
        }
        try {
            if (m_cancelled)
                return finish(cancelledStep());
            switch (m_phase) {
            case detectingEncoding:
                return detect();
            case sniffing:
                return attempt(sniffing, Attempt{}, 2, tryingDelimiters);
            case tryingDelimiters:
                return nextOf(tryingDelimiters, delimiterAttempts(), tryingQuoting);
            case tryingQuoting:
                return nextOf(tryingQuoting, quoteAttempts(), tryingHeaderSkip);
            case tryingHeaderSkip:
                return nextOf(tryingHeaderSkip, skipAttempts(), lenientFallback);
            case lenientFallback:
                return lenient();
            default:
                return finalize();
            }
        } catch (const EngineFailure& failure) {
            // Once a cancel was asked for, whatever failure comes up is reported as the cancel,
            // since an interrupted read may surface as some other error.
            if (m_cancelled || failure.code() == errorcode::taskCancelled)
                return finish(cancelledStep());
            CCSVDiscoveryStep failed = base(m_phase, failure.what());
            // The outcome kinds set in this file are 1 for a strict reading, 2 for a lenient one,
            // 3 for a failure and 4 for a cancel.
            failed.outcomeKind = 3;
            failed.errorCode = failure.code();
            failed.message = failure.what();
            failed.attemptSummaries = m_summaries;
            return finish(failed);
        }
    }

private:
    static constexpr int32_t estimate = 13;

    CCSVDiscoveryStep base(int32_t phase, std::string detail)
    {
        CCSVDiscoveryStep step;
        step.phaseCode = phase;
        step.detail = std::move(detail);
        step.attemptIndex = m_attempts;
        step.attemptTotalEstimate = estimate;
        // The total is only an estimate and a long run can count more attempts than it, so the
        // fraction is capped at 1.
        step.fraction = std::min(1.0, double(m_attempts) / estimate);
        return step;
    }

    CCSVDiscoveryStep cancelledStep()
    {
        CCSVDiscoveryStep step = base(m_phase, "Cancelled");
        step.outcomeKind = 4;
        return step;
    }

    // Ends the session: stores the result for later steps and gives up what the search held. The
    // order matters: the connection goes before its database, and the database before the folder
    // that may hold the file it reads.
    CCSVDiscoveryStep finish(CCSVDiscoveryStep step)
    {
        step.done = 1;
        m_finished = true;
        m_last = step;
        {
            // A cancel on another thread may be using the connection at this moment, so it is
            // dropped under the same mutex.
            std::lock_guard lock(m_connectionMutex);
            m_connection.reset();
        }
        m_database.reset();
        m_scratch.reset();
        return step;
    }

    CCSVDiscoveryStep detect()
    {
        std::ifstream file(m_path, std::ios::binary);
        // The regular-file test is needed beside the stream's state, because on some platforms
        // opening a directory succeeds and only reading from it fails.
        if (!std::filesystem::is_regular_file(m_path) || !file)
            throw EngineFailure(errorcode::fileNotFound, "The file \"" + m_path + "\" cannot be read", {{"path", m_path}});
        std::string sample(encodingSampleBytes, '\0');
        file.read(sample.data(), std::streamsize(sample.size()));
        // A sample shorter than its limit means the file was read to its end, so only then does
        // the emptiness test below speak for the whole file. A longer file that merely starts with
        // blanks goes on to the search.
        sample.resize(size_t(file.gcount()));
        // DuckDB reads a file without text as one made-up column: say what it is.
        if (sample.size() < encodingSampleBytes && holdsNoText(sample))
            throw EngineFailure(errorcode::fileEmpty,
                "The file \"" + m_path + "\" is empty: it has no header and no rows.", {{"path", m_path}});
        m_encoding = detectEncoding(sample);
        m_readPath = m_path;
        if (m_encoding != "utf-8") {
            // The copy is what the later statements read, while m_path stays the name used in
            // messages and m_encoding the encoding reported. The callback passes the cancel flag
            // on, as there is no connection to interrupt yet.
            m_scratch = std::make_unique<PrivateFolder>(std::filesystem::temp_directory_path().string(), "vorn-discovery-");
            m_readPath = m_scratch->path() + "/utf8.csv";
            transcodeToUtf8(m_path, m_encoding, m_readPath, [this] { return m_cancelled.load(); });
        }
        {
            std::lock_guard lock(m_connectionMutex);
            // The database is given the path to be read when it is made, so m_readPath must be
            // final by now.
            m_database = std::make_unique<RestrictedDatabase>(std::vector<std::string>{m_readPath});
            m_connection = std::make_unique<DuckConnection>(m_database->connect());
        }
        ++m_attempts;
        m_phase = sniffing;
        return base(detectingEncoding, "The text is " + m_encoding);
    }

    std::vector<Attempt> delimiterAttempts() const
    {
        std::vector<Attempt> attempts;
        for (const char* delimiter : {",", ";", "\t", "|"})
            attempts.push_back(Attempt{delimiter, std::nullopt, std::nullopt, false});
        return attempts;
    }
    std::vector<Attempt> quoteAttempts() const
    {
        std::vector<Attempt> attempts;
        // The last entry, an empty quote, reads quote characters as plain text, for files where a
        // stray one breaks the quoting.
        for (const char* quote : {"\"", "'", ""})
            attempts.push_back(Attempt{m_bestDelimiter, quote, std::nullopt, false});
        return attempts;
    }
    std::vector<Attempt> skipAttempts() const
    {
        std::vector<Attempt> attempts;
        // Files may open with a few lines of title or notes above the header. Delimiter and quote
        // are left to the sniffer, which then judges only what follows the skipped lines.
        for (int64_t skip = 1; skip <= 5; ++skip)
            attempts.push_back(Attempt{std::nullopt, std::nullopt, skip, false});
        return attempts;
    }

    // Runs the phase's next attempt, one per step. The list is built anew for each call, so it
    // must come out the same each time for m_index to point at the right entry. With four
    // delimiters, the fourth call is the last one: it passes `after` as the next phase and sets
    // m_index back to 0 for the phase that follows.
    CCSVDiscoveryStep nextOf(int32_t phase, const std::vector<Attempt>& attempts, int32_t after)
    {
        if (m_index >= attempts.size()) {
            m_index = 0;
            m_phase = after;
            return step();
        }
        const Attempt& next = attempts[m_index++];
        const bool last = m_index >= attempts.size();
        CCSVDiscoveryStep step = attempt(phase, next, 2, last ? after : phase);
        if (last)
            m_index = 0;
        return step;
    }

    // Reads the whole file strictly with `attempt`. A read of at least
    // `minimumColumns` columns ends the run with it.
    CCSVDiscoveryStep attempt(int32_t phase, const Attempt& attempt, size_t minimumColumns, int32_t nextPhase)
    {
        ++m_attempts;
        const std::optional<Reading> reading = read(attempt);
        // The next phase is set first and replaced by finalizing on success, so a failed or too
        // narrow read simply moves the search on.
        m_phase = nextPhase;
        if (reading && reading->names.size() >= minimumColumns) {
            m_found = *reading;
            m_foundLenient = false;
            m_phase = finalizing;
        } else if (reading && !m_single) {
            // Only the first one-column read is kept, and the search continues: one column may
            // mean a wrong delimiter as well as a file that truly has one.
            m_single = reading; // a file of one column reads so too
        }
        return base(phase, "Tried " + attempt.describe());
    }

    CCSVDiscoveryStep lenient()
    {
        // Counted as one attempt although it may read the file up to five times, all within a
        // single step.
        ++m_attempts;
        m_phase = finalizing;
        // The sniffer's own choice first, then each delimiter: the first
        // that splits the rows into columns.
        Attempt attempt;
        attempt.lenient = true;
        std::optional<Reading> reading = read(attempt);
        for (const char* delimiter : {",", ";", "\t", "|"}) {
            if (reading && reading->names.size() >= 2)
                break;
            attempt.delimiter = delimiter;
            // Another delimiter wins only with strictly more columns, so on a tie the sniffer's
            // choice or the earlier delimiter stays.
            if (std::optional<Reading> other = read(attempt); other && (!reading || other->names.size() > reading->names.size()))
                reading = std::move(other);
        }
        // A strict read of one column beats a lenient read of one column: a
        // file of a single column reads so.
        if (reading && (reading->names.size() >= 2 || !m_single)) {
            m_found = reading;
            m_foundLenient = true;
            // Of 100 non-empty lines, with 2 skipped, a header and 90 rows read, 7 count as
            // dropped. Blank lines among the skipped ones are in `skip` but not in the line count,
            // which can take the difference below zero, hence the floor.
            m_dropped = std::max<int64_t>(0, dataLines() - reading->rows - reading->skip - (reading->header ? 1 : 0));
        } else if (m_single) {
            // This reading was strict, so m_foundLenient stays false and the result does not ask
            // for errors to be ignored. With neither reading, m_found stays empty and finalize
            // reports the failure.
            m_found = m_single;
        }
        return base(lenientFallback, "Tried a lenient read");
    }

    // The file's non-empty lines (quoted line breaks counted too: an estimate).
    int64_t dataLines() const
    {
        std::ifstream file(m_readPath, std::ios::binary);
        std::string line;
        int64_t lines = 0;
        while (std::getline(file, line)) {
            // In a file with CRLF line breaks getline leaves the "\r" behind, so a blank line
            // arrives as that one character.
            if (!line.empty() && line != "\r")
                ++lines;
        }
        return lines;
    }

    CCSVDiscoveryStep finalize()
    {
        ++m_attempts;
        // Reached with nothing found when both the strict and the lenient reads failed; the
        // summaries then tell the user what each attempt ran into.
        if (!m_found) {
            CCSVDiscoveryStep failed = base(finalizing, "No way of reading the file was found");
            failed.outcomeKind = 3;
            failed.errorCode = std::string(errorcode::csvDiscoveryFailed);
            failed.message = "The file \"" + m_path + "\" could not be read as CSV with any of the settings tried.";
            failed.attemptSummaries = m_summaries;
            return finish(failed);
        }
        CCSVDiscoveryStep done = base(finalizing, "Found how to read the file");
        done.fraction = 1;
        done.outcomeKind = m_foundLenient ? 2 : 1;
        done.option.delimiter = m_found->delimiter;
        done.option.quote = m_found->quote;
        done.option.escape = m_found->escape;
        done.option.header = m_found->header;
        done.option.skipRows = int32_t(m_found->skip);
        done.option.encoding = m_encoding;
        done.option.ignoreErrors = m_foundLenient;
        done.option.nullPadding = m_foundLenient;
        done.columnNames = m_found->names;
        done.columnTypes = m_found->types;
        done.sampledRows = m_found->rows;
        done.approxDroppedRows = m_dropped;
        return finish(done);
    }

    // Runs one statement on the session's connection; a cancel interrupts it.
    DuckResult query(const std::string& sql)
    {
        // Checked before each statement, as a cancel that came between two statements had nothing
        // running to interrupt.
        if (m_cancelled)
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
        try {
            return m_connection->query(sql);
        } catch (const EngineError& error) {
            if (m_cancelled || error.errorType() == DUCKDB_ERROR_INTERRUPT)
                throw EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
            throw;
        }
    }

    // Tries one group of settings with three statements: what the sniffer settles on, the columns
    // this gives, and the row count. An EngineError from them becomes a summary line and an empty
    // result, so the search can go on.
    std::optional<Reading> read(const Attempt& attempt)
    {
        const std::string file = quoteFilePath(m_readPath);
        const std::string arguments = attempt.arguments();
        try {
            Reading reading;
            const DuckResult sniffed = query("SELECT Delimiter, Quote, Escape, HasHeader, SkipRows FROM sniff_csv("
                + file + arguments + ")");
            // Thrown to land in the handler below, which treats it like a failed read.
            if (sniffed.rowCount() != 1)
                throw EngineError("The sniffer found nothing");
            reading.delimiter = character(sniffed.text(0, 0));
            reading.quote = character(sniffed.text(1, 0));
            reading.escape = character(sniffed.text(2, 0));
            reading.header = sniffed.text(3, 0) == std::optional<std::string>("true");
            reading.skip = sniffed.isNull(4, 0) ? 0 : sniffed.int64(4, 0);
            const DuckResult described = query("DESCRIBE SELECT * FROM read_csv(" + file + arguments + ")");
            for (uint64_t r = 0; r < described.rowCount(); ++r) {
                reading.names.push_back(described.text(0, r).value_or(""));
                reading.types.push_back(described.text(1, r).value_or(""));
            }
            // The count goes through the whole file, so a strict attempt can still fail here on a
            // row beyond the part the sniffer sampled.
            const DuckResult counted = query("SELECT count(*) FROM read_csv(" + file + arguments + ")");
            reading.rows = counted.int64(0, 0);
            if (!attempt.lenient && reading.names.size() >= 2 && m_bestColumns < reading.names.size()) {
                m_bestColumns = reading.names.size();
                m_bestDelimiter = reading.delimiter;
            }
            m_summaries.push_back(attempt.describe() + ": " + std::to_string(reading.names.size()) + " columns, "
                + std::to_string(reading.rows) + " rows");
            return reading;
        } catch (const EngineError& error) {
            m_summaries.push_back(attempt.describe() + ": " + firstLine(error.what()));
            return std::nullopt;
        }
    }

    std::string m_path;
    std::string m_readPath;
    std::string m_encoding = "utf-8";
    // Members are destroyed in reverse order, so the connection, the database and the folder must
    // stay declared in this sequence for a session dropped before it finishes.
    std::unique_ptr<PrivateFolder> m_scratch;
    std::unique_ptr<RestrictedDatabase> m_database;
    // Guards the connection pointer where it is set, dropped and used by cancel. Queries do not
    // take it; otherwise a cancel would wait for the very statement it should interrupt.
    std::mutex m_connectionMutex;
    std::unique_ptr<DuckConnection> m_connection;
    std::atomic<bool> m_cancelled{false};
    int32_t m_phase = detectingEncoding;
    size_t m_index = 0;
    int32_t m_attempts = 0;
    std::vector<std::string> m_summaries;
    std::optional<Reading> m_found;
    // The first strict read of one column, used if no reading splits the rows.
    std::optional<Reading> m_single;
    bool m_foundLenient = false;
    int64_t m_dropped = 0;
    size_t m_bestColumns = 0;
    std::string m_bestDelimiter = ",";
    bool m_finished = false;
    CCSVDiscoveryStep m_last;
};

} // namespace

// The mutex covers the counter and the map only, not the sessions' work. Sessions are shared
// pointers so that a step under way keeps its session alive after the handle is removed.
struct CCSVDiscoveryEngine::State {
    std::mutex mutex;
    uint64_t next = 0;
    std::map<std::string, std::shared_ptr<Session>> sessions;

    std::shared_ptr<Session> find(const std::string& handle)
    {
        std::lock_guard lock(mutex);
        const auto found = sessions.find(handle);
        return found == sessions.end() ? nullptr : found->second;
    }
};

CCSVDiscoveryEngine::CCSVDiscoveryEngine()
    : m_state(std::make_shared<State>())
{
}

CCSVDiscoveryEngine::~CCSVDiscoveryEngine() = default;

// Only registers the session; the file is not touched until the first step, so a bad path shows up
// there as a failed step. The counter only goes up, from "csv-discovery-1", so an ended handle is
// not given out again.
std::string CCSVDiscoveryEngine::beginCSVDiscovery(const std::string& path) const
{
    std::lock_guard lock(m_state->mutex);
    const std::string handle = "csv-discovery-" + std::to_string(++m_state->next);
    m_state->sessions.emplace(handle, std::make_shared<Session>(path));
    return handle;
}

// The map is locked only for the lookup, so a long step holds up neither a cancel nor other
// discoveries. An unknown or ended handle gives a finished, failed step instead of an exception,
// so a caller's stepping loop ends.
CCSVDiscoveryStep CCSVDiscoveryEngine::stepCSVDiscovery(const std::string& handle) const
{
    const std::shared_ptr<Session> session = m_state->find(handle);
    if (!session) {
        CCSVDiscoveryStep step;
        step.phaseCode = finalizing;
        step.done = 1;
        step.outcomeKind = 3;
        step.errorCode = std::string(errorcode::internalError);
        step.message = "There is no discovery \"" + handle + "\".";
        return step;
    }
    return session->step();
}

void CCSVDiscoveryEngine::cancelCSVDiscovery(const std::string& handle) const
{
    if (const std::shared_ptr<Session> session = m_state->find(handle))
        session->cancel();
}

// Removes the handle first, so no new step can find the session, then cancels outside the map's
// lock. A step still running ends as cancelled, and the session goes when its last holder lets go.
// An unknown handle is ignored, so ending twice does no harm.
void CCSVDiscoveryEngine::endCSVDiscovery(const std::string& handle) const
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(m_state->mutex);
        const auto found = m_state->sessions.find(handle);
        if (found == m_state->sessions.end())
            return;
        session = std::move(found->second);
        m_state->sessions.erase(found);
    }
    session->cancel();
}

} // namespace cvorn
