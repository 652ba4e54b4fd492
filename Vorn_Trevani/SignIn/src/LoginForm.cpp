/*
 * Pure functions that answer the form's questions from their arguments alone, so the widgets hold
 * none of these rules.
 */
#include "VornTrevani/SignIn/LoginForm.h"

#include <QRegularExpression>

namespace vorn {

OnboardingAction resolveOnboardingAction(const QVariant& stored, bool signedIn)
{
    // The match is exact: "Login", a number or an unset value falls through to the choice by
    // `signedIn`.
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        const QString name = stored.toString();
        if (name == u"login")
            return OnboardingAction::login;
        if (name == u"createAccount")
            return OnboardingAction::createAccount;
        if (name == u"switchAccount")
            return OnboardingAction::switchAccount;
    }
    return signedIn ? OnboardingAction::switchAccount : OnboardingAction::createAccount;
}

bool isValidEmailAddress(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(address).hasMatch();
}

int loginPreferredHeight(LoginStep step, OnboardingAction action)
{
    if (step == LoginStep::checkEmail)
        return 540;
    return action == OnboardingAction::createAccount ? 520 : 460;
}

} // namespace vorn
