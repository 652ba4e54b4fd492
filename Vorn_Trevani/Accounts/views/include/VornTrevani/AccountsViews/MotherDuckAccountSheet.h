#pragma once
// The detail sheet of a MotherDuck account (one stored by another build):
// name and token, bound to a MotherDuckAccountForm. This build cannot reach
// MotherDuck, so the token field and Connect are disabled and the header
// says "MotherDuck is not supported in this version"; the account can be
// renamed and removed.
//
// Main thread only.

#include "VornTrevani/AccountsViews/DatabaseAccountSheet.h"

namespace vorn {

class ExternalAccount;
class MotherDuckAccountForm;

class MotherDuckAccountSheet final : public DatabaseAccountSheet {
    Q_OBJECT

public:
    [[nodiscard]] static MotherDuckAccountSheet* make(
        ExternalAccount& account, SetupGuideButton::Opener openGuide = {}, QWidget* parent = nullptr);

    [[nodiscard]] MotherDuckAccountForm& form() const noexcept { return m_form; }
    [[nodiscard]] QLineEdit* tokenField() const noexcept { return m_token; }

private:
    MotherDuckAccountSheet(MotherDuckAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent);

    MotherDuckAccountForm& m_form;
    QLineEdit* m_token;
};

} // namespace vorn
