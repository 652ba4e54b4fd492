#pragma once
// The rules of the sign-in form, apart from its widgets: which kind of
// sign-in it offers, when an address is worth sending, and how tall the
// window is for each step.
//
// Values only; any thread.

#include <QString>
#include <QVariant>

namespace vorn {

// The stored strings ("login", "createAccount", "switchAccount") are the names.
enum class OnboardingAction { login, createAccount, switchAccount };

enum class LoginStep { initial, checkEmail };

// The settings key an administrator or a test may set to force the action.
inline constexpr const char* onboardingActionSettingsKey = "onboardingAction";
// The address a code was last sent to.
inline constexpr const char* emailForSignInSettingsKey = "EmailForSignIn";

// The stored value when it names an action; otherwise switching accounts
// while someone is signed in, creating one while nobody is.
[[nodiscard]] OnboardingAction resolveOnboardingAction(const QVariant& stored, bool signedIn);

// Whole-string, case-insensitive "^[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}$",
// on the address exactly as typed (surrounding spaces fail it).
[[nodiscard]] bool isValidEmailAddress(const QString& address);

// The form's width and height in pixels at the default font.
inline constexpr int loginFormWidth = 380;
[[nodiscard]] int loginPreferredHeight(LoginStep step, OnboardingAction action);

// A code the form verifies on its own: six characters or more.
[[nodiscard]] inline bool isCodeLongEnoughToVerify(const QString& code) { return code.size() >= 6; }

} // namespace vorn
