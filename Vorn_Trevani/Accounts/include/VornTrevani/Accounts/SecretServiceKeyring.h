#pragma once
// The keyring through the desktop's Secret Service (GNOME Keyring, KWallet's
// Secret Service, KeePassXC, …), by libsecret's blocking calls, which any
// thread may make.
//
// Items of the current place are written in the schema QtKeychain uses
// ("org.qt.keychain": "server" = the service, "user" = the account, "type" =
// "plaintext"), so the application and its side processes, whichever library
// they read with, see the same item. The legacy place is the schema
// "com.vorntrevani.keychain.legacy" ("service", "account").
//
// Without a Secret Service nothing is written anywhere else: every call
// answers with the problem, naming what is missing. Stateless.

#include "VornTrevani/Accounts/KeyringBackend.h"

namespace vorn {

class SecretServiceKeyring final : public KeyringBackend {
public:
    [[nodiscard]] KeyringAnswer read(const KeyringItem& item) override;
    [[nodiscard]] std::string write(const KeyringItem& item, const std::string& label, const std::string& value) override;
    [[nodiscard]] std::string remove(const KeyringItem& item) override;

    // What keeps the keyring from being used now (no session bus, no Secret
    // Service, no default keyring, the keyring locked); empty when usable.
    [[nodiscard]] static std::string serviceProblem();
};

} // namespace vorn
