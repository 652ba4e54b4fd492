/*
 * Owns a document's engines and the credentials they are used with. One engine serves the document
 * and feeds the export engine; a second, with its own query memory limit, serves the assistant
 * over the same cache folders. The credentials sit in a shared holder that locks around each read
 * and replacement, so callers work on copies. Once bound, the manager cancels the work of both
 * preview engines when the document closes.
 */
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include "VornCore/Export/ExportEngine.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/CSVDiscovery.h"
#include "PipelineLogging.h"

#include "VornTrevani/Document/Document.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <unistd.h>

namespace vorn {

DocumentCoreEngineManager::DocumentCoreEngineManager(const EngineMaker& engine, const CredentialsLoader& credentials)
    : m_engine(engine ? engine() : std::make_shared<PreviewEngine>())
    , m_csvDiscoveryEngine(std::make_shared<CSVDiscoveryEngine>())
    , m_credentials(std::make_shared<SharedCredentials>(credentials))
{
    // A maker that returns null is replaced by a plain engine here, before the lines below
    // dereference the pointer.
    if (!VORN_CHECK(m_engine))
        m_engine = std::make_shared<PreviewEngine>();
    m_engine->setDiskCaching(false);
    if (const char* limit = std::getenv(queryMemoryLimitVariable)) {
        // Text that does not parse and a size of zero are both ignored with a warning, so the
        // engine keeps the limit it had.
        if (const std::optional<uint64_t> bytes = parseMemorySize(limit); bytes && *bytes > 0)
            m_engine->engine.SetQueryMemoryLimit(*bytes);
        else
            qCWarning(lcPipeline) << queryMemoryLimitVariable << "is no size of memory, and is ignored:" << limit;
    }
    m_exportEngine = std::make_shared<const ExportEngine>(*m_engine);
    // Over the document engine's folders (a maker may hand out one engine only).
    m_assistantEngine = std::make_shared<PreviewEngine>(
        EngineCacheFolders{m_engine->engine.prefetchCacheFolder(), m_engine->engine.checkpointsFolder()});
    m_assistantEngine->setDiskCaching(false);
    setAssistantQueryMemoryLimit(defaultAssistantQueryMemoryLimit());
}

// A quarter of physical memory, at most 4 GiB: a machine with 8 GiB gives 2 GiB, one with 32 GiB
// gives 4 GiB. If sysconf fails, which it signals with -1, the ceiling is used.
uint64_t DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit()
{
    constexpr uint64_t ceiling = uint64_t(4) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return ceiling;
    return std::min(ceiling, uint64_t(pages) * uint64_t(pageSize) / 4);
}

// Reads a whole number and an optional unit in powers of 1024, in either case. "4 GiB" gives count
// 4 and unit "GIB", which shrinks to "GB", so the result is 4 << 30 = 4294967296. A bare "512"
// means bytes.
std::optional<uint64_t> DocumentCoreEngineManager::parseMemorySize(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    uint64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Refuses text without leading digits, a minus sign, and a number too large for 64 bits.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    std::string unit;
    // All that follows the digits becomes the unit, so "1.5GB" leaves ".5GB" and is refused below
    // rather than read as 1.
    for (const char* at = end; at != text.data() + text.size(); ++at) {
        if (!blank(*at))
            unit += char(std::toupper(static_cast<unsigned char>(*at)));
    }
    if (unit.size() == 3 && unit[1] == 'I')
        unit.erase(1, 1);
    int shift = 0;
    if (unit == "KB")
        shift = 10;
    else if (unit == "MB")
        shift = 20;
    else if (unit == "GB")
        shift = 30;
    else if (unit == "TB")
        shift = 40;
    else if (!unit.empty() && unit != "B")
        return std::nullopt;
    // Checked before shifting, because the high bits would be lost silently: 16777215 TB still
    // fits, 16777216 TB does not.
    if (shift > 0 && count > (UINT64_MAX >> shift))
        return std::nullopt;
    return count << shift;
}

void DocumentCoreEngineManager::setAssistantQueryMemoryLimit(uint64_t bytes) const
{
    m_assistantQueryMemoryLimit = bytes;
    m_assistantEngine->engine.SetQueryMemoryLimit(bytes);
}

DocumentCoreEngineManager::~DocumentCoreEngineManager()
{
    // The connection's context is the document, not this manager, so it would outlive the manager
    // and call into a destroyed object.
    QObject::disconnect(m_closing);
}

DocumentManagerType DocumentCoreEngineManager::managerType(EngineMaker engine, CredentialsLoader credentials)
{
    return {managerKey,
        [engine = std::move(engine), credentials = std::move(credentials)] {
            return std::make_unique<DocumentCoreEngineManager>(engine, credentials);
        },
        {}};
}

// The second initialiser calls m_load, so m_load must stay declared before m_credentials. Without
// a loader the credentials start out empty.
SharedCredentials::SharedCredentials(Loader loader)
    : m_load(std::move(loader))
    , m_credentials(m_load ? m_load() : ExternalCredentials())
{
}

ExternalCredentials SharedCredentials::copy() const
{
    std::lock_guard lock(m_mutex);
    return m_credentials;
}

void SharedCredentials::replace(ExternalCredentials credentials)
{
    std::lock_guard lock(m_mutex);
    m_credentials = std::move(credentials);
}

ExternalCredentials SharedCredentials::reload()
{
    // The loader runs under the lock: two jobs reloading at once never
    // interleave their reads and replacements.
    std::lock_guard lock(m_mutex);
    // With no loader, the current credentials are returned unchanged. Other readers and writers
    // wait until the loader is done.
    if (m_load)
        m_credentials = m_load();
    return m_credentials;
}

ExternalCredentials DocumentCoreEngineManager::externalCredentials() const
{
    return m_credentials->copy();
}

void DocumentCoreEngineManager::setExternalCredentials(ExternalCredentials credentials)
{
    m_credentials->replace(std::move(credentials));
}

void DocumentCoreEngineManager::cancelTasks(const FlowDataFrame& frame) const
{
    qCDebug(lcPipeline).noquote() << "[DocumentCoreEngineManager] cancelTasks called frameId="
                                  << QString::fromStdString(frame.id().toString());
    // Reaches the document's engine only; the assistant's work on the frame goes on.
    m_engine->cancelTasks(frame);
}

void DocumentCoreEngineManager::cancelAllTasks() const
{
    m_engine->cancelAllTasks();
    m_assistantEngine->cancelAllTasks();
}

bool DocumentCoreEngineManager::hasActiveTasks() const
{
    return m_engine->hasActiveTasks() || m_assistantEngine->hasActiveTasks();
}

Document* DocumentCoreEngineManager::document() const
{
    return m_document.data();
}

Json DocumentCoreEngineManager::write(SaveFindings&) const
{
    VORN_CHECK(false); // never stored: its registration has no reader
    return Json();
}

void DocumentCoreEngineManager::bind(Document& document)
{
    m_document = &document;
    // Binding again drops the earlier connection first, so closing triggers a single cancellation.
    QObject::disconnect(m_closing);
    m_closing = QObject::connect(&document, &Document::closing, &document, [this] { cancelAllTasks(); });
}

DocumentCoreEngineManager* coreEngineManager(const Document& document)
{
    return document.manager<DocumentCoreEngineManager>();
}

DocumentEngines* documentEngines(const Document& document)
{
    return coreEngineManager(document);
}

} // namespace vorn
