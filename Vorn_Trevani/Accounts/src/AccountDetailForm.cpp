/*
 * Holds the editable state behind an account's detail view: a working copy of the name, a
 * connecting flag and an error text, laid over the live account. The account's status, table count
 * and status message are read through on each call, and its three change signals are passed on as
 * the form's own changed(), so a view has one signal to follow. Edits to the name stay in the form
 * until saveNameIfChanged() hands them to the account and has the context save the store.
 */
#include "VornTrevani/Accounts/AccountDetailForm.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/ExternalAccount.h"

namespace vorn {

// Empty text gives the fallback unchecked; otherwise one leading plus and one to five ASCII digits
// are accepted. "+5432" gives 5432 and "00080" gives 80, while "0", "70000", "+" and " 80" give
// none.
std::optional<int> portOfField(const QString& text, int fallback)
{
    if (text.isEmpty())
        return fallback;
    QStringView digits(text);
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    // Five digits reach 99999 at most, so the sum below cannot overflow an int before the range
    // check.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    int port = 0;
    for (const QChar character : digits) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        port = port * 10 + (character.unicode() - u'0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

AccountDetailForm::AccountDetailForm(ExternalAccount& account, AccountType type, QObject* parent)
    : QObject(parent)
    , m_account(&account)
    , m_type(type)
    , m_name(account.name().value_or(QString()))
{
    connect(&account, &ExternalAccount::statusChanged, this, &AccountDetailForm::changed);
    connect(&account, &ExternalAccount::externalTablesChanged, this, &AccountDetailForm::changed);
    connect(&account, &ExternalAccount::statusMessageChanged, this, &AccountDetailForm::changed);
}

AccountKindObject* AccountDetailForm::kindObject() const
{
    return m_account ? m_account->kindObject() : nullptr;
}

void AccountDetailForm::setField(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void AccountDetailForm::setName(const QString& name)
{
    setField(m_name, name);
}

void AccountDetailForm::saveNameIfChanged()
{
    if (!m_account)
        return;
    if (m_account->name() == m_name)
        return;
    m_account->setName(m_name);
    if (AccountsContext* context = m_account->context())
        context->saveAccountsStore();
}

AccountStatus AccountDetailForm::headerStatus() const
{
    // The form's own flag outranks the account's status, so a running attempt shows as connecting
    // whatever the account last reported.
    if (m_connecting)
        return AccountStatus::connecting;
    return m_account ? m_account->status() : AccountStatus::disconnected;
}

std::optional<int> AccountDetailForm::tableCount() const
{
    return m_account ? m_account->externalTables() : std::nullopt;
}

QString AccountDetailForm::statusMessage() const
{
    return m_account ? m_account->statusMessage() : QString();
}

void AccountDetailForm::setConnecting(bool connecting)
{
    if (m_connecting == connecting)
        return;
    m_connecting = connecting;
    emit changed();
}

void AccountDetailForm::showError(const QString& text)
{
    m_errorText = text;
    emit changed();
}

void AccountDetailForm::hideError()
{
    if (m_errorText.isEmpty())
        return;
    m_errorText.clear();
    emit changed();
}

QString AccountDetailForm::secretText(const QString& attribute) const
{
    const AccountKindObject* kind = kindObject();
    return kind ? kind->secureValue(attribute).value_or(QString()) : QString();
}

} // namespace vorn
