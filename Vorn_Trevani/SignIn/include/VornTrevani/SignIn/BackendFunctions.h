#pragma once
// The two functions of the passwordless sign-in: the backend mails a
// one-time code to an address, and exchanges the address and the code for
// a sign-in link. Stateless; any number may run at once. The address and the
// code go exactly as the caller holds them (the sign-in view validates them).
//
// Main thread (see CallableFunctions).

#include "VornTrevani/SignIn/CallableFunctions.h"

#include <variant>

namespace vorn {

class BackendFunctions {
public:
    // "sendCodeEmail" {"email"}; whatever the answer holds is ignored.
    static void sendCodeEmail(const CallableFunctions& functions, const QString& email, QObject* context,
                              std::function<void(std::optional<CallableError>)> done);

    // "loginWithCode" {"email", "code"} → the "link" of the result; a success
    // without a string "link" fails with domain "loginWithCode", code 0,
    // "No link in response".
    static void loginWithCode(const CallableFunctions& functions, const QString& email, const QString& code,
                              QObject* context, std::function<void(std::variant<QString, CallableError>)> done);
};

} // namespace vorn
