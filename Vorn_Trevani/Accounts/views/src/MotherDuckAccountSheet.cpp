#include "VornTrevani/AccountsViews/MotherDuckAccountSheet.h"

#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"

#include <QLineEdit>

namespace vorn {

MotherDuckAccountSheet* MotherDuckAccountSheet::make(
    ExternalAccount& account, SetupGuideButton::Opener openGuide, QWidget* parent)
{
    MotherDuckAccountForm* form = MotherDuckAccountForm::make(account);
    return form ? new MotherDuckAccountSheet(*form, std::move(openGuide), parent) : nullptr;
}

MotherDuckAccountSheet::MotherDuckAccountSheet(MotherDuckAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent)
    : DatabaseAccountSheet(form, tr("MotherDuck Account"), std::move(openGuide), parent)
    , m_form(form)
    , m_token(makeField(tr("MotherDuck Token"), form.token(), [&form](const QString& text) { form.setToken(text); }, true))
{
    setObjectName(QStringLiteral("motherDuckAccountSheet"));
    m_token->setObjectName(QStringLiteral("token"));
    // This build cannot reach MotherDuck: a token typed here could never be
    // tested, and a stored one would read as "Connected".
    m_token->setEnabled(false);
    formView()->addRow(tr("Token"), m_token, 300);
    refresh();
}

} // namespace vorn
