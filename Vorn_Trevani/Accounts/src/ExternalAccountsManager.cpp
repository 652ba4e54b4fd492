#include "VornTrevani/Accounts/ExternalAccountsManager.h"

#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

#include <algorithm>

namespace vorn {

ExternalAccountsManager::ExternalAccountsManager(AccountsContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}

QList<ExternalAccount*> ExternalAccountsManager::accounts() const
{
    QList<ExternalAccount*> list;
    for (const QPointer<ExternalAccount>& account : m_accounts)
        if (account && !account->isDeleted())
            list.append(account);
    return list;
}

QList<ExternalAccount*> ExternalAccountsManager::accountsOfType(AccountType type) const
{
    QList<ExternalAccount*> list;
    for (ExternalAccount* account : accounts())
        if (account->kind() == type)
            list.append(account);
    return list;
}

void ExternalAccountsManager::fail(const QString& problem)
{
    m_lastProblem = problem;
    m_context.report(problem);
}

bool ExternalAccountsManager::reloadAccounts()
{
    QString problem;
    const std::optional<QList<ExternalAccount*>> fetched = m_context.fetchAccounts(&problem);
    if (!fetched) {
        fail(problem);
        return false;
    }
    m_accounts.clear();
    for (ExternalAccount* account : *fetched)
        m_accounts.append(account);
    emit accountsChanged();
    return true;
}

QString ExternalAccountsManager::createAccount(AccountType type)
{
    QString problem;
    if (!m_context.ensureWritable(&problem)) {
        m_lastProblem = problem;
        return {};
    }
    reloadAccounts();
    const QList<ExternalAccount*> current = accounts();
    qint64 order = 0;
    if (!current.isEmpty())
        order = std::ranges::max(current, {}, &ExternalAccount::sortOrder)->sortOrder() + 1;
    ExternalAccount* account = m_context.insertAccount(
        rawValue(type), QStringLiteral("New ") + caseName(type) + QStringLiteral(" Account"), order);
    m_context.insertKindObject(*account, type);
    const QString id = account->objectId();
    if (!m_context.save(&problem))
        fail(problem);
    reloadAccounts();
    return id;
}

std::optional<QString> ExternalAccountsManager::removeAccount(const QString& accountId)
{
    reloadAccounts();
    const QList<ExternalAccount*> current = accounts();
    const auto found = std::ranges::find_if(current, [&accountId](const ExternalAccount* each) { return each->objectId() == accountId; });
    if (found == current.end())
        return accountId;
    ExternalAccount* account = *found;
    const qsizetype index = found - current.begin();
    std::optional<QString> next;
    if (index + 1 < current.size())
        next = current[index + 1]->objectId();
    else if (index > 0)
        next = current[index - 1]->objectId();
    const bool awsLike = !account->accountType() || *account->accountType() == AccountType::aws;
    m_context.deleteAccount(*account);
    QString problem;
    if (!m_context.save(&problem)) {
        m_context.cancelDeletion(*account);
        fail(problem);
        return accountId;
    }
    reloadAccounts();
    if (awsLike)
        emit awsAccountsChanged();
    return next;
}

bool ExternalAccountsManager::moveAccount(int from, int dropRow)
{
    QList<ExternalAccount*> list = accounts();
    if (from < 0 || from >= list.size())
        return false;
    ExternalAccount* moved = list.takeAt(from);
    int destination = from < dropRow ? dropRow - 1 : dropRow;
    destination = std::clamp(destination, 0, int(list.size()));
    list.insert(destination, moved);
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->sortOrder() != i)
            list[i]->setSortOrder(i);
    QString problem;
    if (!m_context.save(&problem))
        fail(problem);
    reloadAccounts();
    return true;
}

void ExternalAccountsManager::containerDidBecomeReady()
{
    if (!reloadAccounts())
        return;
    attachMissingKindAccounts();
    // Secrets whose account went while the process ended are removed now.
    if (m_context.ensureWritable(nullptr)) {
        size_t removed = 0;
        if (const QString problem = m_context.removeOrphanedSecrets(&removed); !problem.isEmpty())
            qCDebug(lcAccounts).noquote() << "Secrets without an account stay for now:" << problem;
        else if (removed > 0)
            qCDebug(lcAccounts) << "Removed" << removed << "secrets left by removed accounts.";
    }
    reconnectAccounts();
}

void ExternalAccountsManager::attachMissingKindAccounts()
{
    bool attached = false;
    for (ExternalAccount* account : accounts()) {
        if (account->kindObject())
            continue;
        m_context.insertKindObject(*account, account->kind());
        attached = true;
    }
    QString problem;
    if (attached && !m_context.save(&problem))
        fail(problem);
}

void ExternalAccountsManager::reconnectAccounts()
{
    for (ExternalAccount* account : accounts()) {
        AccountKindObject* kind = account->kindObject();
        if (!kind)
            continue;
        if (auto* postgres = qobject_cast<PostgresAccount*>(kind)) {
            postgres->reconnect();
        } else if (qobject_cast<MotherDuckAccount*>(kind)) {
            account->monitor();
        } else if (auto* clickhouse = qobject_cast<ClickHouseAccount*>(kind)) {
            clickhouse->reconnect();
        } else if (auto* aws = qobject_cast<AwsAccount*>(kind)) {
            aws->reconnect();
        } else if (auto* google = qobject_cast<GoogleAccount*>(kind)) {
            QPointer<ExternalAccount> weak(account);
            google->connect([weak](bool success) {
                if (weak)
                    weak->handleConnectionResult(success);
            });
        }
    }
}

} // namespace vorn
