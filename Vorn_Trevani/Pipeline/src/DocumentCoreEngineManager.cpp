#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include "VornCore/Foundation/Json.h"
#include "PipelineLogging.h"

#include "VornTrevani/Document/Document.h"

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace vorn {

DocumentCoreEngineManager::DocumentCoreEngineManager(const EngineMaker& engine, const CredentialsLoader& credentials)
    : m_engine(engine ? engine() : std::make_shared<PreviewEngine>())
    , m_csvDiscoveryEngine(std::make_shared<CSVDiscoveryEngine>())
    , m_credentials(std::make_shared<SharedCredentials>(credentials))
{
    if (!VORN_CHECK(m_engine))
        m_engine = std::make_shared<PreviewEngine>();
    m_engine->setDiskCaching(false);
    m_exportEngine = std::make_shared<const ExportEngine>(*m_engine);
    // Over the document engine's folders (a maker may hand out one engine only).
    m_assistantEngine = std::make_shared<PreviewEngine>(
        EngineCacheFolders{m_engine->engine.prefetchCacheFolder(), m_engine->engine.checkpointsFolder()});
    m_assistantEngine->setDiskCaching(false);
    setAssistantQueryMemoryLimit(defaultAssistantQueryMemoryLimit());
}

uint64_t DocumentCoreEngineManager::defaultAssistantQueryMemoryLimit()
{
    constexpr uint64_t ceiling = uint64_t(4) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return ceiling;
    return std::min(ceiling, uint64_t(pages) * uint64_t(pageSize) / 4);
}

void DocumentCoreEngineManager::setAssistantQueryMemoryLimit(uint64_t bytes) const
{
    m_assistantQueryMemoryLimit = bytes;
    m_assistantEngine->engine.SetQueryMemoryLimit(bytes);
}

DocumentCoreEngineManager::~DocumentCoreEngineManager()
{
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
    QObject::disconnect(m_closing);
    m_closing = QObject::connect(&document, &Document::closing, &document, [this] { cancelAllTasks(); });
}

DocumentCoreEngineManager* coreEngineManager(const Document& document)
{
    return document.manager<DocumentCoreEngineManager>();
}

} // namespace vorn
