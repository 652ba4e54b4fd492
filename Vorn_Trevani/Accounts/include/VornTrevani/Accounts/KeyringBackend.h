#pragma once
// The desktop keyring as the shared keychain store uses it: items found by a
// service and an account name, each holding one text. Two places: the
// current one, where everything is written, and the legacy one of older
// versions, which is only read and cleaned up.
//
// An answer either has the value, or says that there is none, or names the
// problem that kept the keyring from answering (no keyring running, the
// keyring locked, …) in words a user can act on. Nothing here caches, logs
// or writes a file: the value lives only in the answer.
//
// Implementations are safe to call from any thread.

#include <optional>
#include <string>

namespace vorn {

enum class KeyringPlace { current, legacy };

struct KeyringItem {
    std::string service;
    std::string account;
    KeyringPlace place = KeyringPlace::current;
};

struct KeyringAnswer {
    std::optional<std::string> value; // present: the item's text
    std::string problem;              // not empty: the keyring could not be asked
};

class KeyringBackend {
public:
    virtual ~KeyringBackend() = default;

    // The item's text; no value and no problem: there is no such item.
    [[nodiscard]] virtual KeyringAnswer read(const KeyringItem& item) = 0;
    // Adds or replaces the item (in the current place); the problem, or
    // empty when it was kept. `label` is what keyring managers show.
    [[nodiscard]] virtual std::string write(const KeyringItem& item, const std::string& label, const std::string& value) = 0;
    // Removes the item; removing one that is not there is no problem.
    [[nodiscard]] virtual std::string remove(const KeyringItem& item) = 0;
};

} // namespace vorn
