#pragma once
// The two kinds of conversation the assistant holds and what each gets: the
// full assistant (`generic`) and the short low-temperature quick filter of
// the focused frame (`lightningFilter`). For a profile: the runner's limits,
// the skills (our Markdown resources), the tools in their order, and the
// system text with its focused-dataset block.
//
// Main thread (the focused-dataset block reads the frame).

#include <VornTrevani/IntelligenceTools/IntelligenceRunner.h>
#include <VornTrevani/IntelligenceTools/IntelligenceToolOutput.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class DocumentIntelligenceDataStore;
class IntelligenceDescriptionRequestPresenting;
class IntelligenceFilterPreviewing;
class IntelligenceQuestionPresenting;

enum class IntelligenceSessionProfile { generic, lightningFilter };

// Where the skills live: the resources of this library.
inline constexpr const char* intelligenceSkillsFolder = ":/intelligence/skills";

struct IntelligenceSessionProfiles {
    static constexpr int maxListedColumns = 150;

    [[nodiscard]] static std::vector<std::string> skillNames(IntelligenceSessionProfile profile);
    // The runner's limits of the profile, with the given system text.
    [[nodiscard]] static IntelligenceRunner::Configuration configuration(IntelligenceSessionProfile profile, std::string systemText);

    [[nodiscard]] static const std::string& userLanguageBlock();
    // The block that names the focused frame to the model; none without a name.
    [[nodiscard]] static std::string focusedDatasetBlock(const DataFrame& frame);
    // Skills, the user-language block, and the focused frame's block.
    [[nodiscard]] static std::string systemText(const std::vector<IntelligenceSkill>& skills, const DataFrame* focusedFrame);

    // Whom the tools ask and show things through (all held weakly).
    struct Presenters {
        std::weak_ptr<IntelligenceQuestionPresenting> questions;
        std::weak_ptr<IntelligenceDescriptionRequestPresenting> descriptions;
        std::weak_ptr<IntelligenceFilterPreviewing> previewer;
    };
    // The tools of the profile in their order. Without a store the generic
    // toolbox holds only ask_user and present_summary, the quick filter's
    // nothing; the quick filter also needs the focused frame's id.
    [[nodiscard]] static std::shared_ptr<IntelligenceToolbox> toolbox(IntelligenceSessionProfile profile,
        const std::shared_ptr<DocumentIntelligenceDataStore>& store, const std::optional<std::string>& focusedDatasetId,
        const Presenters& presenters);
};

} // namespace vorn
