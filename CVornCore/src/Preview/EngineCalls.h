#pragma once
// The boundary of every engine call that answers with an outcome: what the
// call's body throws becomes the outcome's error record.

#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <exception>

namespace cvorn {

// Runs `body` and turns what it throws into a failed outcome: an
// EngineFailure keeps its record, any other exception becomes
// error.internal.failed with its message.
template <class T, class Body>
COutcome<T> guarded(Body&& body)
{
    try {
        return COutcome<T>::success(body());
    } catch (const EngineFailure& failure) {
        return COutcome<T>::failure(failure.error());
    } catch (const std::exception& error) {
        return COutcome<T>::failure(EngineFailure(errorcode::internalError, error.what()).error());
    }
}

} // namespace cvorn
