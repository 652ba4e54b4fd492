#pragma once
// The engine records of pipeline steps: each step kind becomes the record of
// its engine class, wrapped in a CAnyTransform.
//
// Kept apart from the step kinds so that they stay free of engine types.
// Pure functions of their arguments, called on the caller's thread right
// before an engine call. The records are snapshots: every text and value is
// copied, so a record may be read on another thread while the step's frame
// is edited. Names, values and expressions travel as data; nothing here
// writes SQL.

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/FrameSortDescriptor.h"
#include "VornCore/Transforms/ReplaceValuesMap.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class CastableType;

// The engine record of `step`'s wrapped value; the step's id takes no part.
// Throws VornError when the step holds a column type the record cannot hold
// (a decimal precision or scale outside 0…255, an array size beyond 64
// signed bits), or when the wrapped value is not of the kind the envelope
// names (only a step built outside the kinds of TransformType can be).
[[nodiscard]] cvorn::CAnyTransform toCAnyTransform(const AnyTransform& step);

// The wrapped value of `step` as `Kind`. The envelope takes its kind from
// the value, so they disagree only for a step type made outside the kinds of
// TransformType; that throws VornError.
template <class Kind>
const Kind& stepAs(const AnyTransform& step)
{
    if (const Kind* kind = step.as<Kind>())
        return *kind;
    throw VornError("The step \"" + std::string(rawValue(step.transformType()))
        + "\" cannot be converted for the engine: it does not hold a step of that kind.");
}

// The engine record of a step of `Kind`: the kind's own overload of
// engineRecord(const Kind&). Instantiated once per kind of
// VORN_TRANSFORM_KINDS, beside that overload (TransformConversion.cpp for
// the kinds there, or the kind's own file), and declared so everywhere
// else; toCAnyTransform reaches each kind through it. Throws as
// toCAnyTransform does.
template <class Kind>
cvorn::CAnyTransform engineRecordOf(const AnyTransform& step)
{
    return engineRecord(stepAs<Kind>(step));
}

#define VORN_ENGINE_RECORD_DECLARATION(name, rawText, Kind) \
    extern template cvorn::CAnyTransform engineRecordOf<Kind>(const AnyTransform& step);
VORN_TRANSFORM_KINDS(VORN_ENGINE_RECORD_DECLARATION)
#undef VORN_ENGINE_RECORD_DECLARATION

// The (from, to) pairs of a replace-values step, in order, duplicates kept;
// an absent side is the engine's NULL.
[[nodiscard]] std::vector<cvorn::CValueMapping> engineValuePairs(const std::vector<ReplaceValuesMap>& mappings);

// One engine sort key per descriptor, in order: forward is ascending,
// reverse descending.
[[nodiscard]] std::vector<cvorn::CSortDescriptor> toCSortDescriptors(
    const std::vector<FrameSortDescriptor>& descriptors);

// `type`'s engine record, refusing what the record cannot hold instead of
// letting it turn into a different type: throws VornError naming `column`
// for a decimal precision or scale outside 0…255, or an array size beyond 64
// signed bits, at any depth of element types. Otherwise the same record as
// CastableType::toCCastableType().
[[nodiscard]] cvorn::CCastableType toCheckedCCastableType(const CastableType& type, std::string_view column);

} // namespace vorn
