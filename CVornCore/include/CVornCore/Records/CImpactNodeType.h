#pragma once
// The kind of node an impact is about (NodeImpactAnalysis.h): a step of
// each kind, or a source. Kept with the records: the steps' nodes are those
// of the list of step kinds (CStepKinds.h), which also gives each kind's row
// of the step compiler's table (Sql/StepCompiler.h) its node.

#include "CVornCore/Records/CStepKinds.h"

#include <cstdint>

namespace cvorn {

// Case index = the engine's number (not the step kind codes): the step
// kinds' nodes (CStepKinds.h, in its order), then the sources', then unknown.
enum class CImpactNodeType : int32_t {
#define CVORN_IMPACT_NODE_CASE(name, rawText, Record) name,
    CVORN_STEP_KINDS(CVORN_IMPACT_NODE_CASE)
#undef CVORN_IMPACT_NODE_CASE
    compositeSource, // a union or join
    userQuerySource,
    unknown, // anything else (a file or table source)
};

} // namespace cvorn
