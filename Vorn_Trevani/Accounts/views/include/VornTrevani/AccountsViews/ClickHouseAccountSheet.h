#pragma once
// The detail sheet of a ClickHouse account: name, host, port (9000 when
// empty), user name, password and "Use SSL", bound to a ClickHouseAccountForm.
// A refused test says "Could not connect to ClickHouse." and why.
//
// Main thread only.

#include "VornTrevani/AccountsViews/DatabaseAccountSheet.h"

class QCheckBox;

namespace vorn {

class ClickHouseAccountForm;
class ExternalAccount;

class ClickHouseAccountSheet final : public DatabaseAccountSheet {
    Q_OBJECT

public:
    [[nodiscard]] static ClickHouseAccountSheet* make(
        ExternalAccount& account, SetupGuideButton::Opener openGuide = {}, QWidget* parent = nullptr);

    [[nodiscard]] ClickHouseAccountForm& form() const noexcept { return m_form; }
    [[nodiscard]] QLineEdit* hostField() const noexcept { return m_host; }
    [[nodiscard]] QLineEdit* portField() const noexcept { return m_port; }
    [[nodiscard]] QLineEdit* userField() const noexcept { return m_user; }
    [[nodiscard]] QLineEdit* passwordField() const noexcept { return m_password; }
    [[nodiscard]] QCheckBox* sslCheckbox() const noexcept { return m_ssl; }

private:
    ClickHouseAccountSheet(ClickHouseAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent);

    ClickHouseAccountForm& m_form;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_ssl;
};

} // namespace vorn
