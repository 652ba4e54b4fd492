#pragma once
// request_column_description and the presenter it asks through: a card
// asking the user for one column's description, waited for on the runner's
// worker while the presenter (the session) shows it on the main thread. The
// user saves a text (stored at once, exactly as typed but trimmed), hands the
// job back to the model, or skips. The presenter is held weakly: without a
// session the tool answers "unavailable" instead of holding the run.

#include "VornTrevani/IntelligenceTools/AskUserTool.h"
#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vorn {

struct IntelligenceDescriptionRequest {
    std::string dataset;
    std::string column;
    std::string message;
    std::optional<std::string> currentDescription;
    friend bool operator==(const IntelligenceDescriptionRequest&, const IntelligenceDescriptionRequest&) = default;
};

struct IntelligenceDescriptionRequestOutcome {
    enum class Kind { save, generate, skipped };
    Kind kind = Kind::skipped;
    std::string description; // save: the trimmed text

    static IntelligenceDescriptionRequestOutcome save(std::string description) { return {Kind::save, std::move(description)}; }
    static IntelligenceDescriptionRequestOutcome generate() { return {Kind::generate, {}}; }
    static IntelligenceDescriptionRequestOutcome skipped() { return {Kind::skipped, {}}; }
    friend bool operator==(const IntelligenceDescriptionRequestOutcome&, const IntelligenceDescriptionRequestOutcome&) = default;
};

class IntelligenceDescriptionRequestPresenting {
public:
    virtual ~IntelligenceDescriptionRequestPresenting() = default;
    // Blocks the calling worker until the user answered; throws
    // IntelligenceCancellation when the run is stopped or the panel goes.
    virtual IntelligenceDescriptionRequestOutcome presentDescriptionRequest(const IntelligenceDescriptionRequest& request) = 0;
};

struct RequestDescriptionTool {
    std::string name = "request_column_description";
    std::string summary = "Shows the user a card asking for one column's description: your message explaining the gap, plus an "
                          "editable field. The user writes and saves the text (saved for you, exactly as typed), asks you to "
                          "generate it, or skips. Use when a column's meaning is unclear and the user likely knows it; to write "
                          "descriptions without asking, use resolve_column_advisory directly.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;
    std::weak_ptr<IntelligenceDescriptionRequestPresenting> presenter;

    struct Arguments {
        IntelligenceDescriptionRequest request;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {{json.requiredString("dataset"), json.requiredString("column"), json.requiredString("message"),
                json.optionalString("currentDescription")}};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

} // namespace vorn
