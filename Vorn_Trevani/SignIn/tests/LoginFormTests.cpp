/*
 * Checks the rules of the sign-in form that need no window: which text counts as an e-mail
 * address, which onboarding action a stored value leads to, and how tall each step is. The
 * functions are called directly with plain values, so there is no widget or event loop to set up.
 */
#include "VornTrevani/SignIn/LoginForm.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct AddressCase {
    const char* address;
    bool valid;
};

class EmailAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(EmailAddressTest, MatchesTheWholeAddressAsTyped)
{
    EXPECT_EQ(isValidEmailAddress(QString::fromUtf8(GetParam().address)), GetParam().valid) << GetParam().address;
}

// A good address fails with a space at either end or with a second line after it. The last part
// needs more than one letter: ".co" passes, ".c" does not.
INSTANTIATE_TEST_SUITE_P(LoginForm, EmailAddressTest,
                         testing::Values(AddressCase{"ada@example.com", true}, AddressCase{"ADA@EXAMPLE.COM", true},
                                         AddressCase{"a.b+c_d%e-f@sub.example.co", true},
                                         AddressCase{"ada@localhost", false},   // no dot after the at sign
                                         AddressCase{" ada@example.com", false}, AddressCase{"ada@example.com ", false},
                                         AddressCase{"ada@example.c", false}, AddressCase{"ada example@x.com", false},
                                         AddressCase{"ada@example.com\nx@y.com", false}, AddressCase{"", false}));

TEST(LoginForm, ResolvesTheOnboardingActionFromTheStoredValueOrTheUser)
{
    // A known stored value wins over the flag: the next line keeps createAccount although the flag
    // is true.
    EXPECT_EQ(resolveOnboardingAction(QStringLiteral("login"), false), OnboardingAction::login);
    EXPECT_EQ(resolveOnboardingAction(QStringLiteral("createAccount"), true), OnboardingAction::createAccount);
    EXPECT_EQ(resolveOnboardingAction(QStringLiteral("switchAccount"), false), OnboardingAction::switchAccount);
    // The match is case-sensitive, so "Login" is unknown, and an unknown value leaves the choice
    // to the flag: createAccount for false, switchAccount for true.
    EXPECT_EQ(resolveOnboardingAction(QStringLiteral("Login"), false), OnboardingAction::createAccount);
    EXPECT_EQ(resolveOnboardingAction(QStringLiteral("bogus"), true), OnboardingAction::switchAccount);
    // A missing value and one that is not a string take the same way out.
    EXPECT_EQ(resolveOnboardingAction(QVariant(), false), OnboardingAction::createAccount);
    EXPECT_EQ(resolveOnboardingAction(QVariant(3), true), OnboardingAction::switchAccount);
}

TEST(LoginForm, IsTallerWithTheNameFieldAndTallestForTheCode)
{
    EXPECT_EQ(loginPreferredHeight(LoginStep::initial, OnboardingAction::createAccount), 520);
    EXPECT_EQ(loginPreferredHeight(LoginStep::initial, OnboardingAction::login), 460);
    EXPECT_EQ(loginPreferredHeight(LoginStep::initial, OnboardingAction::switchAccount), 460);
    for (const auto action : {OnboardingAction::login, OnboardingAction::createAccount, OnboardingAction::switchAccount})
        EXPECT_EQ(loginPreferredHeight(LoginStep::checkEmail, action), 540);
}

} // namespace
} // namespace vorn
