/*
 * Shows the connection fields of a Postgres account and passes each edit on to its form. The
 * constructor fills the fields from the form, adds them as rows and refreshes once at the end.
 * Later refreshes do the shared work of the base sheet first and then show or hide the database
 * row as the form says.
 */
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"

#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"

#include <QComboBox>
#include <QLineEdit>

namespace vorn {

// Gives null when the account yields no Postgres form, so callers have to check the result.
PostgresAccountSheet* PostgresAccountSheet::make(ExternalAccount& account, SetupGuideButton::Opener openGuide, QWidget* parent)
{
    PostgresAccountForm* form = PostgresAccountForm::make(account);
    return form ? new PostgresAccountSheet(*form, std::move(openGuide), parent) : nullptr;
}

// The field lambdas capture the form by reference. That refers to the form object itself and not
// to this parameter, so they work after the constructor returns, for as long as the form lives.
PostgresAccountSheet::PostgresAccountSheet(PostgresAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent)
    : DatabaseAccountSheet(form, tr("Postgres Account"), std::move(openGuide), parent)
    , m_form(form)
    , m_host(makeField(tr("Host URL or IP – e.g. localhost"), form.host(), [&form](const QString& text) { form.setHost(text); }))
    , m_port(makeField(QString::number(PostgresAccountForm::postgresPort), form.port(),
          [&form](const QString& text) { form.setPort(text); }))
    , m_database(makeField(tr("Database name – e.g. postgres"), form.database(),
          [&form](const QString& text) { form.setDatabase(text); }))
    , m_user(makeField(tr("Username to connect"), form.user(), [&form](const QString& text) { form.setUser(text); }))
    , m_password(makeField(tr("Password to connect"), form.password(),
          [&form](const QString& text) { form.setPassword(text); }, true))
    , m_sslMode(new QComboBox(this))
{
    setObjectName(QStringLiteral("postgresAccountSheet"));
    m_host->setObjectName(QStringLiteral("host"));
    m_port->setObjectName(QStringLiteral("port"));
    m_database->setObjectName(QStringLiteral("database"));
    m_user->setObjectName(QStringLiteral("user"));
    m_password->setObjectName(QStringLiteral("password"));
    m_sslMode->setObjectName(QStringLiteral("sslMode"));
    m_sslMode->addItems(PostgresAccountForm::sslModes());
    m_sslMode->setCurrentText(form.sslMode());
    // Connected after the list is filled and the stored mode is set. Connected earlier, adding the
    // items would report the first one and overwrite the form's mode.
    connect(m_sslMode, &QComboBox::currentTextChanged, this, [this](const QString& mode) { m_form.setSslMode(mode); });
    formView()->addRow(tr("Host"), m_host, 300);
    formView()->addRow(tr("Port"), m_port, 80);
    // The row number is kept because refresh switches this row; it has to be set before the
    // refresh below.
    m_databaseRow = formView()->addRow(tr("Database"), m_database, 300);
    formView()->addRow(tr("Username"), m_user, 300);
    formView()->addRow(tr("Password"), m_password, 300);
    formView()->addRow(tr("SSL Mode"), m_sslMode, 160);
    refresh();
}

bool PostgresAccountSheet::isDatabaseRowVisible() const
{
    // Asks the view and not the form, so it tells what the last refresh applied.
    return formView()->isRowVisible(m_databaseRow);
}

void PostgresAccountSheet::refresh()
{
    DatabaseAccountSheet::refresh();
    formView()->setRowVisible(m_databaseRow, m_form.isDatabaseRowVisible());
}

} // namespace vorn
