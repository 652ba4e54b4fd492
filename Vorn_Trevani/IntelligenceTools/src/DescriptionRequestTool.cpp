/*
 * Asks the user, through a weakly held presenter, to describe a column and turns the choice into a
 * reply for the model. Skipping and delegating return at once with instructions; only a
 * description the user typed goes on to the store, which saves it before the reply says so.
 */
#include "VornTrevani/IntelligenceTools/DescriptionRequestTool.h"

namespace vorn {

using Kind = IntelligenceToolSchema::Kind;

IntelligenceToolSchema RequestDescriptionTool::schema()
{
    return {{{"dataset", Kind::string(), "Dataset name (or ID).", true},
        {"column", Kind::string(), "The column needing a description.", true},
        {"message", Kind::string(),
            "Why you're asking, shown as the card's title. MUST be in the user's language. One plain sentence about what's "
            "unclear, e.g. \"The descriptions are not good enough to know what this column represents\".",
            true},
        {"currentDescription", Kind::string(),
            "The column's existing description, prefilled for editing. Omit when there is none.", false}}};
}

IntelligenceToolOutput RequestDescriptionTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // The locked pointer keeps the presenter alive while the card is open.
    const auto shown = presenter.lock();
    if (!shown)
        throw AskUserToolError();
    const IntelligenceDescriptionRequest& request = arguments.request;
    const IntelligenceDescriptionRequestOutcome outcome = shown->presentDescriptionRequest(request);
    // Must come before the switch: a cancellation that arrived while the user was answering then
    // stops the call before anything is saved.
    context.checkCancelled();
    switch (outcome.kind) {
    case IntelligenceDescriptionRequestOutcome::Kind::skipped:
        return IntelligenceToolOutput::text("The user skipped describing \"" + request.column + "\". Continue without it.");
    case IntelligenceDescriptionRequestOutcome::Kind::generate:
        // Nothing is stored in this case. The model has to write the text and save it with a
        // second tool call.
        return IntelligenceToolOutput::text("The user asked you to write the description for \"" + request.column
            + "\" yourself. Compose one clear sentence about what it contains \u2014 check get_value_counts if you're "
              "unsure \u2014 and save it with resolve_column_advisory.");
    case IntelligenceDescriptionRequestOutcome::Kind::save:
        break;
    }
    // The store hops to the main thread and stores the text whether or not
    // an open advisory asks for it.
    const std::string confirmation = store->resolveAdvisory("missing_descriptions", request.column, request.dataset, outcome.description);
    return IntelligenceToolOutput::text("The user wrote the description themselves and it is already saved, exactly as typed: \""
        + outcome.description + "\". " + confirmation);
}

} // namespace vorn
