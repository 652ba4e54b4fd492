#pragma once
// The result-or-error record of the engine's calls.
//
// Every call of the preview engine that can fail answers with an outcome: on
// success it holds the value, on failure the engine's error record, which
// GetOutcomeError reads. Never both, never neither. A plain value; copying
// copies the value (for the reference-counted results, another reference).

#include "CVornCore/Records/CError.h"

#include <stdexcept>
#include <utility>
#include <variant>

namespace cvorn {

template <class T>
class [[nodiscard]] COutcome {
public:
    static COutcome success(T value) { return COutcome(std::in_place_index<0>, std::move(value)); }
    static COutcome failure(CError error) { return COutcome(std::in_place_index<1>, std::move(error)); }

    [[nodiscard]] bool isSuccess() const noexcept { return m_state.index() == 0; }

    // The value; reading it from a failure is a programmer error and throws
    // std::logic_error.
    [[nodiscard]] const T& getValue() const
    {
        if (!isSuccess())
            throw std::logic_error("the value of a failed engine outcome was read");
        return std::get<0>(m_state);
    }
    [[nodiscard]] T& getValue()
    {
        if (!isSuccess())
            throw std::logic_error("the value of a failed engine outcome was read");
        return std::get<0>(m_state);
    }
    // The error record; an empty record for a success.
    [[nodiscard]] CError getError() const { return isSuccess() ? CError{} : std::get<1>(m_state); }

private:
    template <size_t Index, class V>
    COutcome(std::in_place_index_t<Index> index, V&& value)
        : m_state(index, std::forward<V>(value))
    {
    }

    std::variant<T, CError> m_state;
};

// The error record of a failed outcome (code, domain, message, detail keys,
// detail values); an empty record for a success.
template <class T>
[[nodiscard]] CError GetOutcomeError(const COutcome<T>& outcome)
{
    return outcome.getError();
}

} // namespace cvorn
