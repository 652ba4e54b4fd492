#include "VornTrevani/Accounts/ExternalAccount.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

#include <QCoreApplication>

namespace vorn {

ExternalAccount::ExternalAccount(const QString& id, AccountsContext& context)
    : AccountObject(externalAccountEntity(), id, context)
{
    QObject::connect(this, &AccountObject::attributeChanged, this, [this](const QString& attribute) {
        if (attribute == u"name") {
            emit nameChanged();
            if (AccountsContext* owner = this->context())
                emit owner->accountsDidChange();
        }
    });
}

QString ExternalAccount::displayName() const
{
    const std::optional<QString> stored = name();
    return stored ? *stored : QCoreApplication::translate("ExternalAccount", "Unnamed Account");
}

void ExternalAccount::setName(const QString& name)
{
    setValue(QStringLiteral("name"), name);
}

void ExternalAccount::setSortOrder(qint64 order)
{
    setValue(QStringLiteral("sortOrder"), order);
}

AccountKindObject* ExternalAccount::kindObject() const
{
    AccountsContext* owner = context();
    return owner ? owner->kindObject(objectId(), kind()) : nullptr;
}

AwsAccount* ExternalAccount::awsAccount() const
{
    AccountsContext* owner = context();
    return owner ? qobject_cast<AwsAccount*>(owner->kindObject(objectId(), AccountType::aws)) : nullptr;
}

GoogleAccount* ExternalAccount::googleAccount() const
{
    AccountsContext* owner = context();
    return owner ? qobject_cast<GoogleAccount*>(owner->kindObject(objectId(), AccountType::google)) : nullptr;
}

ClickHouseAccount* ExternalAccount::clickhouseAccount() const
{
    AccountsContext* owner = context();
    return owner ? qobject_cast<ClickHouseAccount*>(owner->kindObject(objectId(), AccountType::clickHouse)) : nullptr;
}

MotherDuckAccount* ExternalAccount::motherduckAccount() const
{
    AccountsContext* owner = context();
    return owner ? qobject_cast<MotherDuckAccount*>(owner->kindObject(objectId(), AccountType::motherDuck)) : nullptr;
}

PostgresAccount* ExternalAccount::postgresAccount() const
{
    AccountsContext* owner = context();
    return owner ? qobject_cast<PostgresAccount*>(owner->kindObject(objectId(), AccountType::postgres)) : nullptr;
}

AccountStatus ExternalAccount::status() const
{
    const AccountKindObject* kind = kindObject();
    return kind ? kind->status() : AccountStatus::disconnected;
}

QString ExternalAccount::statusMessage() const
{
    return m_statusMessage;
}

void ExternalAccount::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}

void ExternalAccount::setExternalTables(std::optional<int> count)
{
    if (m_externalTables == count)
        return;
    m_externalTables = count;
    emit externalTablesChanged();
}

void ExternalAccount::monitor()
{
    AccountsContext* owner = context();
    if (owner && owner->listingScheduler())
        owner->listingScheduler()->startListing(*this);
}

void ExternalAccount::handleConnectionResult(bool success)
{
    AccountsContext* owner = context();
    if (!owner || !owner->listingScheduler())
        return;
    if (success)
        owner->listingScheduler()->startListing(*this);
    else
        owner->listingScheduler()->clearCachedTables(objectId());
}

void ExternalAccount::watchKind(AccountKindObject* kind)
{
    QObject::connect(kind, &AccountKindObject::statusChanged, this, &ExternalAccount::statusChanged, Qt::UniqueConnection);
}

AccountKindObject::AccountKindObject(AccountType type, const QString& id, QString externalAccountId, AccountsContext& context)
    : AccountObject(kindEntity(type), id, context)
    , m_externalAccountId(std::move(externalAccountId))
{
}

ExternalAccount* AccountKindObject::externalAccount() const
{
    AccountsContext* owner = context();
    return owner ? owner->account(m_externalAccountId) : nullptr;
}

void AccountKindObject::setConnecting(bool connecting)
{
    if (m_connecting == connecting)
        return;
    m_connecting = connecting;
    emit statusChanged();
}

AccountStatus AccountKindObject::status() const
{
    return m_connecting ? AccountStatus::connecting : AccountStatus::disconnected;
}

AccountStatus AccountKindObject::statusFromSecrets(std::initializer_list<const char*> attributes) const
{
    bool all = true;
    for (const char* attribute : attributes)
        all = all && hasSecret(QLatin1String(attribute));
    if (all)
        return AccountStatus::connected;
    return AccountKindObject::status();
}

} // namespace vorn
