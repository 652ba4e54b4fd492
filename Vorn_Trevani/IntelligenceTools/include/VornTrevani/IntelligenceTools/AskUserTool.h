#pragma once
// ask_user and the presenter it asks through: one clarifying question,
// waited for on the runner's worker while the presenter (the session) shows
// it on the main thread. The presenter is held weakly: a closed session
// answers "unavailable" instead of holding the run.

#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct IntelligenceUserQuestion {
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<std::string> options;
    bool allowsMultipleChoice = false;
    friend bool operator==(const IntelligenceUserQuestion&, const IntelligenceUserQuestion&) = default;
};

class IntelligenceQuestionPresenting {
public:
    virtual ~IntelligenceQuestionPresenting() = default;
    // Blocks the calling worker until the user answered; throws
    // IntelligenceCancellation when the run is stopped or the panel goes.
    virtual std::string presentQuestion(const IntelligenceUserQuestion& question) = 0;
};

class AskUserToolError final : public IntelligenceRecoverableError {
public:
    [[nodiscard]] std::string message() const override { return "There is no way to ask the user right now."; }
    [[nodiscard]] std::optional<std::string> recoveryHint() const override
    {
        return "Proceed with your best assumption and state that assumption clearly in the final summary.";
    }
};

struct AskUserTool {
    std::string name = "ask_user";
    std::string summary = "Asks the user one clarifying question and waits for their answer. The title carries the "
                          "overarching question; the subtitle carries the specifics behind it. Provide options when a fixed "
                          "set of choices exists; otherwise the user types freely. Use only when genuinely blocked \u2014 "
                          "prefer proceeding on a stated assumption.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::weak_ptr<IntelligenceQuestionPresenting> presenter;

    struct Arguments {
        IntelligenceUserQuestion question;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {{json.requiredString("title"), json.optionalString("subtitle"),
                json.optionalStringList("options").value_or(std::vector<std::string>{}), json.optionalBoolean("allowMultiple").value_or(false)}};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const
    {
        const auto shown = presenter.lock();
        if (!shown)
            throw AskUserToolError();
        std::string answer = shown->presentQuestion(arguments.question);
        context.checkCancelled();
        return IntelligenceToolOutput::text(std::move(answer));
    }
};

} // namespace vorn
