/*
 * Tells the model which arguments the advisory tools take, as schema values built afresh on each
 * call. The summaries lead from one tool to the next: get_advisories supplies the column names and
 * type keys that the other two ask for. Nothing here decodes or checks an argument.
 */
#include "VornTrevani/IntelligenceTools/AdvisoryTools.h"

namespace vorn {

namespace {
using Kind = IntelligenceToolSchema::Kind;
} // namespace

IntelligenceToolSchema GetAdvisoriesTool::schema()
{
    // Each row reads name, kind, summary, required. dataset is the one optional argument here; the
    // two tools below require it.
    return {{{"dataset", Kind::string(), "Dataset name to filter by. Omit for every dataset.", false},
        {"reason", Kind::string(),
            "Why you are checking, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Looking for data problems\".",
            true}}};
}

IntelligenceToolSchema GetAdvisoryDetailsTool::schema()
{
    return {{{"dataset", Kind::string(), "Dataset name (or ID).", true},
        {"column", Kind::string(), "The exact column name from get_advisories.", true},
        {"reason", Kind::string(),
            "Why you are checking, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Inspecting the age column\".",
            true}}};
}

IntelligenceToolSchema ResolveColumnAdvisoryTool::schema()
{
    // description stays optional because a flat field list cannot tie it to one advisoryType; its
    // summary carries that condition instead.
    return {{{"dataset", Kind::string(), "Dataset name (or ID).", true},
        {"column", Kind::string(), "The column the advisory is on.", true},
        {"advisoryType",
            Kind::enumeration({"trailing_characters", "potential_nulls", "cast_to_integer", "cast_to_number", "missing_descriptions"}),
            "The advisory type key from get_advisories.", true},
        {"description", Kind::string(), "Required only for missing_descriptions: the column description to save.", false},
        {"reason", Kind::string(),
            "Why this fix, shown to the user. MUST be in the user's language. Short, present tense, no period: \"Trimming "
            "stray spaces\".",
            true}}};
}

} // namespace vorn
