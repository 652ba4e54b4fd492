#pragma once
// The chart targets of a document: the focused chart (the exploration shown
// in the window's selected tab, found anew for every call, so a user who
// switches tabs redirects the next call) and the creation of a dataset's
// chart for create_chart. Both adapt the operations the exploration offers
// (AssistantChartOperations, found in the document's registry) to the
// tools' blocking calls.
//
// Calls come from the run's worker: each hops to the main thread, starts the
// exploration's operation and waits for its answer; Stop ends the wait as
// IntelligenceCancellation, and a wait past `maxWait` (a tab torn down
// without answering) as unavailable; a call the main thread takes only after
// its wait ended starts nothing. Called on the main thread (tests), the
// wait runs the event loop. The document is held weakly.

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceChartTarget.h"

#include <QPointer>

#include <chrono>
#include <memory>

namespace vorn {

class Document;

class FocusedIntelligenceChartTarget final : public IntelligenceChartTarget {
public:
    static constexpr std::chrono::seconds maxWait {120};

    explicit FocusedIntelligenceChartTarget(Document* document);

    IntelligenceChartSnapshot intelligenceChartOutline(const IntelligenceToolContext& context) override;
    std::string intelligenceChartDetail(const std::string& itemId, const IntelligenceToolContext& context) override;
    IntelligenceChartMutation applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision,
        const std::string& actionName, const IntelligenceToolContext& context) override;
    IntelligenceChartMutation applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange& change,
        int64_t expectedRevision, const std::string& actionName, const IntelligenceToolContext& context) override;
    IntelligenceChartMutation addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
        const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
        const IntelligenceToolContext& context) override;
    IntelligenceChartMutation removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
        const IntelligenceToolContext& context) override;

    // Main thread: the exploration of the selected tab, or none.
    [[nodiscard]] AssistantChartOperations* focusedOperations() const;
    // For tests: a shorter bound on the wait.
    void setMaxWait(std::chrono::milliseconds wait) { m_maxWait = wait; }

private:
    QPointer<Document> m_document;
    std::chrono::milliseconds m_maxWait = maxWait;
};

// create_chart's target: the dataset resolved by the data store, the axis
// columns checked against its schema, its chart opened in a tab (the
// frame's own chart when it has one), then the axes bound by the
// exploration once its tab has loaded (at most `loadWait`).
class DocumentIntelligenceChartCreation final : public IntelligenceChartCreationTarget {
public:
    static constexpr std::chrono::seconds loadWait {15};

    DocumentIntelligenceChartCreation(Document* document, std::shared_ptr<DocumentIntelligenceDataStore> store);

    IntelligenceChartCreation createChart(const CreateChartArguments& arguments, const std::string& actionName,
        const IntelligenceToolContext& context) override;
    void setLoadWait(std::chrono::milliseconds wait) { m_loadWait = wait; }

private:
    QPointer<Document> m_document;
    std::shared_ptr<DocumentIntelligenceDataStore> m_store;
    std::chrono::milliseconds m_loadWait = loadWait;
};

} // namespace vorn
