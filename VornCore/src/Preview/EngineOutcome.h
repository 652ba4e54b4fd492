#pragma once
// What the preview engine's outcomes become at the core boundary, shared by
// the preview engine, the dynamic frame's fetches and materialized frames: a
// failure becomes the VornError of its error record, and a success that
// carries nothing throws VornError with the caller's own message.

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/ArrowStreamResult.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/Schema.h"

#include "CVornCore/Preview/CFrameShape.h"
#include "CVornCore/Preview/COutcome.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace vorn::detail {

// The value of a successful outcome, or the engine's error thrown.
template <class T>
T valueOf(cvorn::COutcome<T> outcome)
{
    if (!outcome.isSuccess())
        throw VornError(cvorn::GetOutcomeError(outcome));
    return std::move(outcome.getValue());
}

// The engine's stream, kept by the result; throws `missing` for none.
inline std::unique_ptr<ArrowStreamResult> streamOf(cvorn::CArrowStreamResultHandle handle, const std::string& missing)
{
    if (!handle.get())
        throw VornError(missing);
    return std::make_unique<ArrowStreamResult>(std::move(handle));
}

// The outcome's stream, kept by the result; `missing` when it carries none.
inline std::unique_ptr<ArrowStreamResult> streamOf(cvorn::COutcome<cvorn::CArrowStreamResultHandle> outcome,
    const std::string& missing)
{
    return streamOf(valueOf(std::move(outcome)), missing);
}

// The outcome's preview; `missing` when it carries none.
inline std::shared_ptr<MaterializedFrame> previewOf(
    cvorn::COutcome<std::shared_ptr<cvorn::CMaterializedFrame>> outcome, const std::string& missing)
{
    const std::shared_ptr<cvorn::CMaterializedFrame> result = valueOf(std::move(outcome));
    if (!result)
        throw VornError(missing);
    return std::make_shared<MaterializedFrame>(*result);
}

// The outcome's schema; `missing` when it carries none.
inline Schema schemaOf(cvorn::COutcome<std::shared_ptr<const cvorn::CSchema>> outcome, const std::string& missing)
{
    const std::shared_ptr<const cvorn::CSchema> schema = valueOf(std::move(outcome));
    if (!schema)
        throw VornError(missing);
    return Schema(*schema);
}

// The outcome's shape; `negative` when it reports a negative count.
inline FrameShape shapeOf(cvorn::COutcome<cvorn::CFrameShape> outcome, const std::string& negative)
{
    const cvorn::CFrameShape shape = valueOf(std::move(outcome));
    if (shape.nRows < 0 || shape.nColumns < 0)
        throw VornError(negative);
    return FrameShape(uint64_t(shape.nRows), uint64_t(shape.nColumns));
}

} // namespace vorn::detail
