/*
 * Runs CSV option discovery one step at a time and turns the engine's records into typed steps.
 * The engine object opens a session, step() is called until a step comes back with done set, and
 * finish() ends the handle. cancel() does not mark the session as ended, so finish() still has
 * work to do after it.
 */
#include "VornCore/Sources/CSVDiscovery.h"

#include "Support/Utf8.h"

namespace vorn {

std::optional<CSVDiscoveryPhase> csvDiscoveryPhaseFromRawValue(int64_t rawValue)
{
    if (rawValue < 0 || rawValue > 6)
        return std::nullopt;
    return static_cast<CSVDiscoveryPhase>(rawValue);
}

CSVDiscoveryStep CSVDiscoveryStep::fromRecord(const cvorn::CCSVDiscoveryStep& record)
{
    using detail::validUtf8;
    // An unknown phase code is shown as finalizing rather than refused, and a done value other
    // than exactly 1 counts as still running.
    CSVDiscoveryStep step{csvDiscoveryPhaseFromRawValue(record.phaseCode).value_or(CSVDiscoveryPhase::finalizing),
        validUtf8(record.detail), record.fraction, record.attemptIndex, record.attemptTotalEstimate, record.done == 1,
        std::nullopt};
    if (!step.done)
        return step;
    const auto option = [&](bool lenient) {
        const cvorn::CCSVSourceOption& found = record.option;
        return CSVSourceOption(validUtf8(found.delimiter), validUtf8(found.quote), validUtf8(found.escape), found.header,
            found.skipRows, validUtf8(found.encoding), validUtf8(found.nullString), found.ignoreErrors, found.nullPadding,
            found.allVarchar, validUtf8(found.comment), found.maxLineSize, true, lenient);
    };
    const auto columns = [&] {
        std::vector<DiscoveredColumn> out;
        // Names and types pair up by position and the shorter list sets the length: three names
        // with two types give two columns.
        for (size_t i = 0; i < std::min(record.columnNames.size(), record.columnTypes.size()); ++i)
            out.push_back({validUtf8(record.columnNames[i]), validUtf8(record.columnTypes[i])});
        return out;
    };
    switch (record.outcomeKind) {
    case 1:
        step.result = CSVDiscoveryResult{CSVDiscoveryResult::Success{option(false), columns(), record.sampledRows}};
        break;
    case 2:
        step.result = CSVDiscoveryResult{
            CSVDiscoveryResult::Lenient{option(true), columns(), record.sampledRows, record.approxDroppedRows}};
        break;
    case 4:
        step.result = CSVDiscoveryResult{CSVDiscoveryResult::Cancelled{}};
        break;
    // Takes in every other code, 3 among them, so an outcome unknown here surfaces as a failure.
    default: {
        std::vector<std::string> summaries;
        for (const std::string& summary : record.attemptSummaries)
            summaries.push_back(validUtf8(summary));
        step.result = CSVDiscoveryResult{
            CSVDiscoveryResult::Failure{validUtf8(record.errorCode), validUtf8(record.message), std::move(summaries)}};
        break;
    }
    }
    return step;
}

// shared_from_this needs the engine to be owned by a shared_ptr already; the session's pointer
// then keeps the engine alive for its later calls.
std::shared_ptr<CSVDiscoverySession> CSVDiscoveryEngine::makeDiscoverySession(const FileUrl& url)
{
    std::string handle = engine.beginCSVDiscovery(url.path());
    return std::make_shared<CSVDiscoverySession>(url, shared_from_this(), std::move(handle));
}

CSVDiscoverySession::CSVDiscoverySession(FileUrl url, std::shared_ptr<CSVDiscoveryEngine> engine, std::string handle)
    : m_url(std::move(url))
    , m_engine(std::move(engine))
    , m_handle(std::move(handle))
{
}

CSVDiscoveryStep CSVDiscoverySession::step()
{
    return CSVDiscoveryStep::fromRecord(m_engine->engine.stepCSVDiscovery(m_handle));
}

void CSVDiscoverySession::cancel() { m_engine->engine.cancelCSVDiscovery(m_handle); }

void CSVDiscoverySession::finish()
{
    if (m_ended)
        return;
    // Set before the engine call so that a repeated finish() does not end the same handle twice.
    m_ended = true;
    m_engine->engine.endCSVDiscovery(m_handle);
}

} // namespace vorn
