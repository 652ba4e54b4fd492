#pragma once
// The detail sheet of a PostgreSQL account: name, host, port (5432 when
// empty), database (shown when a database other than "postgres" is stored or
// the server said the one asked for does not exist), user name, password and
// SSL mode, bound to a PostgresAccountForm.
//
// Main thread only.

#include "VornTrevani/AccountsViews/DatabaseAccountSheet.h"

class QComboBox;

namespace vorn {

class ExternalAccount;
class PostgresAccountForm;

class PostgresAccountSheet final : public DatabaseAccountSheet {
    Q_OBJECT

public:
    // Null when the account has no PostgreSQL row (the form reports it).
    [[nodiscard]] static PostgresAccountSheet* make(
        ExternalAccount& account, SetupGuideButton::Opener openGuide = {}, QWidget* parent = nullptr);

    [[nodiscard]] PostgresAccountForm& form() const noexcept { return m_form; }
    [[nodiscard]] QLineEdit* hostField() const noexcept { return m_host; }
    [[nodiscard]] QLineEdit* portField() const noexcept { return m_port; }
    [[nodiscard]] QLineEdit* databaseField() const noexcept { return m_database; }
    [[nodiscard]] QLineEdit* userField() const noexcept { return m_user; }
    [[nodiscard]] QLineEdit* passwordField() const noexcept { return m_password; }
    [[nodiscard]] QComboBox* sslModePopUp() const noexcept { return m_sslMode; }
    [[nodiscard]] bool isDatabaseRowVisible() const;

protected:
    void refresh() override;

private:
    PostgresAccountSheet(PostgresAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent);

    PostgresAccountForm& m_form;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QComboBox* m_sslMode;
    int m_databaseRow = -1;
};

} // namespace vorn
