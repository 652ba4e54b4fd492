#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"

#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vorn {

ClickHouseAccountSheet* ClickHouseAccountSheet::make(
    ExternalAccount& account, SetupGuideButton::Opener openGuide, QWidget* parent)
{
    ClickHouseAccountForm* form = ClickHouseAccountForm::make(account);
    return form ? new ClickHouseAccountSheet(*form, std::move(openGuide), parent) : nullptr;
}

ClickHouseAccountSheet::ClickHouseAccountSheet(ClickHouseAccountForm& form, SetupGuideButton::Opener openGuide, QWidget* parent)
    : DatabaseAccountSheet(form, tr("ClickHouse Account"), std::move(openGuide), parent)
    , m_form(form)
    , m_host(makeField(tr("Host URL or IP – e.g. localhost"), form.host(), [&form](const QString& text) { form.setHost(text); }))
    , m_port(makeField(QString::number(ClickHouseAccountForm::clickHousePort), form.port(),
          [&form](const QString& text) { form.setPort(text); }))
    , m_user(makeField(tr("Username to connect"), form.user(), [&form](const QString& text) { form.setUser(text); }))
    , m_password(makeField(tr("Password to connect"), form.password(),
          [&form](const QString& text) { form.setPassword(text); }, true))
    , m_ssl(new QCheckBox(tr("Use SSL"), this))
{
    setObjectName(QStringLiteral("clickHouseAccountSheet"));
    m_host->setObjectName(QStringLiteral("host"));
    m_port->setObjectName(QStringLiteral("port"));
    m_user->setObjectName(QStringLiteral("user"));
    m_password->setObjectName(QStringLiteral("password"));
    m_ssl->setObjectName(QStringLiteral("useSsl"));
    m_ssl->setChecked(form.useSsl());
    connect(m_ssl, &QCheckBox::toggled, this, [this](bool on) { m_form.setUseSsl(on); });
    formView()->addRow(tr("Host"), m_host, 300);
    formView()->addRow(tr("Port"), m_port, 80);
    formView()->addRow(tr("Username"), m_user, 300);
    formView()->addRow(tr("Password"), m_password, 300);
    formView()->addRow(QString(), m_ssl, 300);
    refresh();
}

} // namespace vorn
