#pragma once
// A minimal observer list for the core's observable model objects. The core
// has no Qt; the document layer adapts these signals to Qt's.
//
// Thread affinity: a signal is emitted and connected on the thread that owns
// its object (the main thread for frames). Slots may disconnect themselves or
// others while the signal is being emitted.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

// Qt defines emit, signals and slots as macros; this header may be read after
// Qt's in the document layer, so they are set aside while it is read.
#pragma push_macro("emit")
#pragma push_macro("signals")
#pragma push_macro("slots")
#undef emit
#undef signals
#undef slots

namespace vorn {

// Disconnects its slot when destroyed or reset. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::function<void()> disconnect)
        : m_disconnect(std::move(disconnect))
    {
    }
    ~Connection() { reset(); }
    Connection(Connection&& other) noexcept
        : m_disconnect(std::exchange(other.m_disconnect, nullptr))
    {
    }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void reset()
    {
        if (auto disconnect = std::exchange(m_disconnect, nullptr))
            disconnect();
    }
    [[nodiscard]] bool isConnected() const noexcept { return bool(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    [[nodiscard]] Connection connect(Slot slot)
    {
        const uint64_t key = m_state->next++;
        m_state->slots.emplace(key, std::make_shared<Slot>(std::move(slot)));
        std::weak_ptr<State> weak = m_state;
        return Connection([weak, key] {
            if (auto state = weak.lock())
                state->slots.erase(key);
        });
    }

    void emit(Args... args) const
    {
        // Copy first: a slot may connect or disconnect while we iterate.
        const auto snapshot = m_state->slots;
        for (const auto& [key, slot] : snapshot) {
            if (m_state->slots.count(key))
                (*slot)(args...);
        }
    }

    [[nodiscard]] size_t slotCount() const noexcept { return m_state->slots.size(); }

private:
    struct State {
        uint64_t next = 0;
        std::map<uint64_t, std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// An observable property: subscribers get the current value on attaching and
// every value assigned afterwards.
template <class T>
class Published {
public:
    Published() = default;
    explicit Published(T value)
        : m_value(std::move(value))
    {
    }

    [[nodiscard]] const T& get() const noexcept { return m_value; }

    // Assigns and publishes. `willChange` fires first so owners can signal
    // "about to change" before any observer sees the new value.
    void set(T value, const std::function<void()>& willChange = {})
    {
        if (willChange)
            willChange();
        m_value = std::move(value);
        m_stream.emit(m_value);
    }

    [[nodiscard]] Connection subscribe(std::function<void(const T&)> subscriber)
    {
        subscriber(m_value);
        return m_stream.connect(std::move(subscriber));
    }

private:
    T m_value{};
    Signal<const T&> m_stream;
};

} // namespace vorn

#pragma pop_macro("slots")
#pragma pop_macro("signals")
#pragma pop_macro("emit")
