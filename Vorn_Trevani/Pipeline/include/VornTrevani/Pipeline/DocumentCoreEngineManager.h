#pragma once
// The engines of one document: its preview engine (every frame of the
// document computes through this one), the export engine over it, the
// assistant's engine (its queries, under a memory limit of their own), CSV
// option discovery, and the credentials value handed to every engine call.
//
// One of the document's managers, made with the document (also anew when a
// project is read) and never stored: it holds only what lives while the
// project is open. When the document closes, every task its engine runs is
// cancelled, so no work outlives the project.
//
// Threads: made, bound and destroyed on the main thread. The engines are
// shared (std::shared_ptr) with the jobs that run on pool threads; their calls
// are synchronous and may come from several threads at once (see
// PreviewEngine). The credentials are read and replaced from any thread; each
// job takes one copy and uses it for all its calls.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"

#include <VornCore/Credentials/ExternalCredentials.h>

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorn {

// The engines are only declared: a source that calls one includes its header
// (VornCore/Preview/PreviewEngine.h, VornCore/Export/ExportEngine.h,
// VornCore/Sources/CSVDiscovery.h). The many that need only the preview
// engine and the credentials hold DocumentEngines (DocumentEngines.h) and do
// not compile this header.
class CSVDiscoveryEngine;
class Document;
class ExportEngine;
class FlowDataFrame;
class PreviewEngine;

class DocumentCoreEngineManager final : public DocumentManager, public DocumentEngines {
public:
    static constexpr const char* managerKey = "coreEngineManager";

    // Makes the preview engine over `engine` (the user's cache folders when
    // empty), the export engine over it and the discovery engine. Disk caching
    // of previews is off. The credentials start as `credentials()` gives them
    // (none when empty: remote accounts are read by their own feature).
    using EngineMaker = std::function<std::shared_ptr<PreviewEngine>()>;
    using CredentialsLoader = std::function<ExternalCredentials()>;
    explicit DocumentCoreEngineManager(const EngineMaker& engine = {}, const CredentialsLoader& credentials = {});
    ~DocumentCoreEngineManager() override;

    // Its registration with the documents; every document gets one.
    static DocumentManagerType managerType(EngineMaker engine = {}, CredentialsLoader credentials = {});

    [[nodiscard]] const std::shared_ptr<PreviewEngine>& engine() const noexcept override { return m_engine; }
    // The engine of the assistant's work in this process (value counts, the
    // copies of the remote datasets its queries read, which then run in a
    // process of their own): over the document engine's cache folders, but
    // its databases have a memory limit of their own
    // (assistantQueryMemoryLimit()), so that such work fails with DuckDB's
    // out-of-memory error rather than take the machine's memory from the
    // user's work.
    [[nodiscard]] const std::shared_ptr<PreviewEngine>& assistantEngine() const noexcept { return m_assistantEngine; }
    // The memory one query of the assistant may use (its engine's databases,
    // or its process); any thread.
    void setAssistantQueryMemoryLimit(uint64_t bytes) const;
    [[nodiscard]] uint64_t assistantQueryMemoryLimit() const noexcept { return m_assistantQueryMemoryLimit; }
    // A quarter of the machine's memory, at most 4 GiB.
    [[nodiscard]] static uint64_t defaultAssistantQueryMemoryLimit();
    // The memory the document engine's queries may take (every database it
    // opens: previews, value counts, profiles, charts, exports), from the
    // environment variable VORN_QUERY_MEMORY_LIMIT as `parseMemorySize`
    // reads it; unset or unreadable: DuckDB's own default for each database.
    static constexpr const char* queryMemoryLimitVariable = "VORN_QUERY_MEMORY_LIMIT";
    // "8GB", "512 MiB", "1073741824": a count of bytes, or of KB, MB, GB or TB
    // (powers of 1,024, with or without the "i"); nothing for any other text.
    [[nodiscard]] static std::optional<uint64_t> parseMemorySize(std::string_view text);
    [[nodiscard]] const std::shared_ptr<const ExportEngine>& exportEngine() const noexcept { return m_exportEngine; }
    [[nodiscard]] const std::shared_ptr<CSVDiscoveryEngine>& csvDiscoveryEngine() const noexcept
    {
        return m_csvDiscoveryEngine;
    }

    // A copy of the current credentials; any thread.
    [[nodiscard]] ExternalCredentials externalCredentials() const override;
    void setExternalCredentials(ExternalCredentials credentials);
    [[nodiscard]] const std::shared_ptr<SharedCredentials>& sharedCredentials() const noexcept override
    {
        return m_credentials;
    }

    // Stops the engine work of one frame (a chart query no longer needed).
    void cancelTasks(const FlowDataFrame& frame) const;
    // Stops every task of both engines (the document closes).
    void cancelAllTasks() const;
    [[nodiscard]] bool hasActiveTasks() const;

    [[nodiscard]] Document* document() const;

    // DocumentManager. Never written: the registration has no reader.
    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    // Keeps the document weakly and cancels every task when it closes.
    void bind(Document& document) override;

private:
    QPointer<Document> m_document;
    std::shared_ptr<PreviewEngine> m_engine;
    std::shared_ptr<PreviewEngine> m_assistantEngine;
    mutable std::atomic<uint64_t> m_assistantQueryMemoryLimit{0};
    std::shared_ptr<const ExportEngine> m_exportEngine;
    std::shared_ptr<CSVDiscoveryEngine> m_csvDiscoveryEngine;
    std::shared_ptr<SharedCredentials> m_credentials;
    // Cancels the tasks when the bound document closes.
    QMetaObject::Connection m_closing;
};

// The engine manager of a document (none when it was made without one).
[[nodiscard]] DocumentCoreEngineManager* coreEngineManager(const Document& document);

} // namespace vorn
