#pragma once
// What the chart tools hold instead of a chart: a target that reads the
// chart, reads one item, applies property edits, carries out one encoding
// change, adds or removes an element — each under the revision the model
// read — and the one error every chart operation throws.
//
// A target's operations block their caller (the run's worker) until the
// chart work, done on the main thread, has answered; Stop ends the wait as
// IntelligenceCancellation.

#include "VornTrevani/IntelligenceTools/IntelligenceToolErrors.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <VornTrevani/Exploration/AssistantChartOperations.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class IntelligenceChartTargetError final : public IntelligenceRecoverableError {
public:
    using Kind = AssistantChartRefusal::Kind;

    explicit IntelligenceChartTargetError(AssistantChartRefusal refusal)
        : m_refusal(std::move(refusal))
    {
    }
    static IntelligenceChartTargetError stale(int64_t expected, int64_t current)
    {
        return IntelligenceChartTargetError(AssistantChartRefusal::stale(expected, current));
    }
    static IntelligenceChartTargetError itemUnavailable(std::string id)
    {
        return IntelligenceChartTargetError(AssistantChartRefusal::itemUnavailable(std::move(id)));
    }
    static IntelligenceChartTargetError rejected(std::string text)
    {
        return IntelligenceChartTargetError(AssistantChartRefusal::rejected(std::move(text)));
    }
    static IntelligenceChartTargetError unavailable() { return IntelligenceChartTargetError(AssistantChartRefusal::unavailable()); }
    static IntelligenceChartTargetError notReady() { return IntelligenceChartTargetError(AssistantChartRefusal::notReady()); }

    [[nodiscard]] Kind kind() const noexcept { return m_refusal.kind; }
    [[nodiscard]] const AssistantChartRefusal& refusal() const noexcept { return m_refusal; }
    [[nodiscard]] std::string message() const override;
    [[nodiscard]] std::optional<std::string> recoveryHint() const override;

private:
    AssistantChartRefusal m_refusal;
};

// The text a mutating chart tool answers the model with.
[[nodiscard]] std::string intelligenceChartMutationText(const IntelligenceChartMutation& mutation);

class IntelligenceChartTarget {
public:
    virtual ~IntelligenceChartTarget() = default;
    // Each throws IntelligenceChartTargetError (or IntelligenceCancellation).
    virtual IntelligenceChartSnapshot intelligenceChartOutline(const IntelligenceToolContext& context) = 0;
    virtual std::string intelligenceChartDetail(const std::string& itemId, const IntelligenceToolContext& context) = 0;
    virtual IntelligenceChartMutation applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision,
        const std::string& actionName, const IntelligenceToolContext& context)
        = 0;
    virtual IntelligenceChartMutation applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange& change,
        int64_t expectedRevision, const std::string& actionName, const IntelligenceToolContext& context)
        = 0;
    virtual IntelligenceChartMutation addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
        const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
        const IntelligenceToolContext& context)
        = 0;
    virtual IntelligenceChartMutation removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
        const IntelligenceToolContext& context)
        = 0;
};

struct CreateChartArguments {
    std::string dataset;
    std::string horizontalAxis;
    std::string verticalAxis;
    std::optional<std::string> series;
    std::optional<std::string> reason;
    static CreateChartArguments decode(const IntelligenceArguments& json);
};

struct IntelligenceChartCreation {
    std::string chartId;
    std::string name;
    std::string dataset;
    friend bool operator==(const IntelligenceChartCreation&, const IntelligenceChartCreation&) = default;
};

class IntelligenceChartCreationTarget {
public:
    virtual ~IntelligenceChartCreationTarget() = default;
    // Throws IntelligenceDataStoreError, IntelligenceChartTargetError.
    virtual IntelligenceChartCreation createChart(const CreateChartArguments& arguments, const std::string& actionName,
        const IntelligenceToolContext& context)
        = 0;
};

} // namespace vorn
