#pragma once
// The grounding of the focused frame for the route classifier, computed off
// the main thread: the panel copies the frame's texts (names, descriptions,
// preview values) on the main thread and hands them over; embedding them
// (up to `maxTexts`) runs on backgroundPool(), and the newest request's
// result arrives on the main thread. An older request's result is dropped.
//
// Main thread, except the compute function.

#include <VornTrevani/Intelligence/IntelligenceRouteClassifier.h>
#include <VornCore/Foundation/Uuid.h>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class AnyMaterializedFrame;
class ArrowPreviewData;
struct FrameState;
struct Schema;

class IntelligenceRouteGrounder final : public QObject {
    Q_OBJECT

public:
    static constexpr size_t maxTexts = 1500;
    // Cell texts come from at most this many rows, and only short ones.
    static constexpr int64_t maxPreviewRows = 200;
    static constexpr size_t longestCellText = 24; // characters

    // What a frame offers to ground a request: every column name in schema
    // order; then, from the streamed preview, each text column's name and its
    // short cells, or else from the materialised preview every column's
    // short cells. Only rows the preview has already read are used (nothing
    // is queried or pulled: this runs on the main thread), at most
    // `maxTexts` texts.
    [[nodiscard]] static std::vector<std::string> groundingTexts(
        const Schema* schema, ArrowPreviewData* streamed, const AnyMaterializedFrame* materialized);
    [[nodiscard]] static std::vector<std::string> groundingTexts(const FrameState& state);
    using Compute = std::function<IntelligenceRouteGrounding(const std::vector<std::string>& texts)>;

    // `compute` runs on a worker; it holds what it needs (the classifier).
    explicit IntelligenceRouteGrounder(Compute compute, QObject* parent = nullptr);
    // The classifier's own grounding.
    explicit IntelligenceRouteGrounder(std::shared_ptr<const IntelligenceRouteClassifier> classifier, QObject* parent = nullptr);
    ~IntelligenceRouteGrounder() override;

    void request(std::vector<std::string> texts);
    // The frame's grounding texts, computed again only when the frame or
    // what it shows (schema, preview) changed since the last request.
    void requestForFrame(const Uuid& frameId, const FrameState& state);
    // Forgets the grounding (the focus left the frame); a running request's
    // result is dropped.
    void clear();
    // Shared, not copied: each classification hands it to a worker.
    [[nodiscard]] const std::shared_ptr<const IntelligenceRouteGrounding>& grounding() const noexcept { return m_grounding; }

signals:
    void groundingReady();

private:
    Compute m_compute;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    uint64_t m_generation = 0;
    std::shared_ptr<const IntelligenceRouteGrounding> m_grounding;
    // What the last frame request grounded: the frame and what it showed
    // then, held weakly (a new preview at a freed one's address is never
    // taken for the same).
    struct Grounded {
        Uuid frameId;
        std::weak_ptr<const void> schema;
        std::weak_ptr<const void> streamed;
        std::weak_ptr<const void> materialized;
        int64_t streamedRows = 0;
    };
    std::optional<Grounded> m_grounded;
};

} // namespace vorn
