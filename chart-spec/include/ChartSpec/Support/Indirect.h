#pragma once
// A value held in its own box, for a type that contains itself (a tick
// format wrapping an inner tick format). Copies are deep; equality and
// hashing look through the box.

#include "ChartSpec/Support/Hashing.h"

#include <memory>
#include <tuple>
#include <utility>

namespace vorn::chart {

template <class T>
class Indirect {
public:
    Indirect(T value)
        : m_value(std::make_unique<T>(std::move(value)))
    {
    }
    Indirect(const Indirect& other)
        : m_value(std::make_unique<T>(*other.m_value))
    {
    }
    Indirect(Indirect&&) noexcept = default;
    Indirect& operator=(const Indirect& other)
    {
        if (this != &other)
            m_value = std::make_unique<T>(*other.m_value);
        return *this;
    }
    Indirect& operator=(Indirect&&) noexcept = default;

    // A moved-from box is empty; only assignment and destruction may follow.
    [[nodiscard]] const T& operator*() const noexcept { return *m_value; }
    [[nodiscard]] const T* operator->() const noexcept { return m_value.get(); }

    friend bool operator==(const Indirect& a, const Indirect& b) { return *a.m_value == *b.m_value; }
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(*m_value); }

private:
    std::unique_ptr<T> m_value;
};

} // namespace vorn::chart
