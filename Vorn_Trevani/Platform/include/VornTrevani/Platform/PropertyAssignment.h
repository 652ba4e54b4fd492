#pragma once
// The body of a published property's setter: store the new value in the
// owner's member and emit the owner's change signal. Called on the owner's
// thread (the main thread for the document model); the signal is emitted
// synchronously after the member holds the new value.

#include <functional>
#include <utility>

namespace vorn {

// Stores `value` and emits `changed` only when the member held a different
// value, so that setting a property to what it already is notifies no one.
template <class Owner, class Slot, class Value, class Signal>
void assignAndNotify(Owner* owner, Slot& slot, Value&& value, Signal changed)
{
    if (slot == value)
        return;
    slot = std::forward<Value>(value);
    std::invoke(changed, owner);
}

// Stores `value` and always emits `changed`: for values with no equality, or
// where every assignment is a new request even when it repeats the last one.
template <class Owner, class Slot, class Value, class Signal>
void assignAndNotifyAlways(Owner* owner, Slot& slot, Value&& value, Signal changed)
{
    slot = std::forward<Value>(value);
    std::invoke(changed, owner);
}

} // namespace vorn
