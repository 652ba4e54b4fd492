#pragma once
// What most users of a document's engines need of them, and only that: the
// preview engine every frame of the document computes through, and the
// credentials handed to each of its calls. The document's engine manager
// (DocumentCoreEngineManager) is the one implementation; a source that runs
// queries for a document holds this interface and does not compile the
// manager, its document-manager plumbing or its other engines. The few that
// need those (the export, CSV discovery and assistant engines, cancelling
// every task) include DocumentCoreEngineManager.h.
//
// Threads: the interface is reached and held on the main thread; the engine
// and the credentials it hands out are shared (std::shared_ptr) with the
// jobs that run on pool threads (see DocumentCoreEngineManager.h).

#include <VornCore/Credentials/ExternalCredentials.h>

#include <functional>
#include <memory>
#include <mutex>

namespace vorn {

// The engine is only declared: a source that calls it includes
// VornCore/Preview/PreviewEngine.h.
class Document;
class PreviewEngine;

// The credentials value every engine call of a document is given, shared with
// the jobs (which may outlive the manager by a moment): copies and
// replacements are serialised by one lock, and a job uses the one copy it
// took for all its calls. Any thread.
class SharedCredentials {
public:
    using Loader = std::function<ExternalCredentials()>;
    explicit SharedCredentials(Loader loader = {});

    [[nodiscard]] ExternalCredentials copy() const;
    void replace(ExternalCredentials credentials);
    // Loads anew (when there is a loader), replaces and returns a copy.
    ExternalCredentials reload();

private:
    Loader m_load;
    mutable std::mutex m_mutex;
    ExternalCredentials m_credentials;
};

// Owned by the document (as its engine manager); valid while the document is.
class DocumentEngines {
public:
    DocumentEngines(const DocumentEngines&) = delete;
    DocumentEngines& operator=(const DocumentEngines&) = delete;

    // The engine every frame of the document computes through.
    [[nodiscard]] virtual const std::shared_ptr<PreviewEngine>& engine() const noexcept = 0;
    // A copy of the current credentials; any thread.
    [[nodiscard]] virtual ExternalCredentials externalCredentials() const = 0;
    // The credentials value itself, for the jobs that take their own copy.
    [[nodiscard]] virtual const std::shared_ptr<SharedCredentials>& sharedCredentials() const noexcept = 0;

protected:
    DocumentEngines() = default;
    // Never destroyed through the interface: the document owns the manager.
    ~DocumentEngines() = default;
};

// The engines of a document (none when it was made without an engine
// manager).
[[nodiscard]] DocumentEngines* documentEngines(const Document& document);

} // namespace vorn
