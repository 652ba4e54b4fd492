#pragma once
// Checking a change to a frame's pipeline for what it breaks further down,
// without blocking the window: the flows are copied on the main thread (the
// user may keep editing the originals), the schemas of their sources are
// read from the document's engine and the impact analysis runs on a worker,
// and the answer comes back on the main thread. The newest check wins: an
// older answer arriving late is dropped, and so is every answer after the
// checker is destroyed.

#include <VornCore/Analyses/NodeImpactAnalyzer.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Document;
class PreviewEngine;
class SharedCredentials;

using SourceSchemas = NodeImpactAnalyzer::SourceSchemas;

// The key of the node a problem falls on: frame id, "#", step index.
[[nodiscard]] std::string impactKey(const NodeImpact& impact);
// The problems of `found` that the unchanged pipeline did not already have.
// A known problem hides a new one only when both fall on the same node and
// are of the same kind: a column going missing where a type mismatch was
// known before is news.
[[nodiscard]] std::vector<NodeImpact> impactsNotInBaseline(
    const std::vector<NodeImpact>& found, const std::vector<NodeImpact>& baseline);

// An independent copy of a frame tree with the same ids and content, safe to
// hand to another thread. None when the frame does not serialise.
[[nodiscard]] FlowDataFramePtr flowSnapshot(const FlowDataFrame& flow);

// The schema of every leaf frame's source (a frame that reads a file or a
// table) keyed by its id, read synchronously from `engine`; none when any of
// them fails (the line "[ChangeHistory] Schema unavailable for leaf frame …"
// goes to standard output). Any thread; the flow must not be shared.
[[nodiscard]] std::optional<SourceSchemas> loadSourceSchemas(
    PreviewEngine& engine, const SharedCredentials& credentials, FlowDataFrame& flow);

// What a check answers: the problems the change brings (not in the
// baseline) and the baseline itself; `verified` is false when the schemas
// could not be read, and then both lists are empty.
struct ImpactCheckAnswer {
    bool verified = false;
    std::vector<NodeImpact> newImpacts;
    std::vector<NodeImpact> baseline;
};

class ImpactChecker final : public QObject {
    Q_OBJECT

public:
    explicit ImpactChecker(QObject* parent = nullptr);

    // Runs on the worker over the snapshots of the flows given to `check`
    // (in order) and their source schemas (one map per flow).
    using Analysis = std::function<ImpactCheckAnswer(
        const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas)>;
    using Done = std::function<void(const ImpactCheckAnswer&)>;

    // Starts a check; supersedes any check still running. `done` runs on the
    // main thread, never inside `check`. Without a document or an engine the
    // answer is unverified.
    void check(Document* document, const std::vector<FlowDataFramePtr>& flows, Analysis analysis, Done done);
    // Drops the answer of the running check.
    void cancel();
    [[nodiscard]] bool isChecking() const noexcept { return m_checking; }

signals:
    void checkingChanged(bool checking);

private:
    uint64_t m_generation = 0;
    bool m_checking = false;
};

} // namespace vorn
