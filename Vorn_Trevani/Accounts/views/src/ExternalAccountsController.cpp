#include "VornTrevani/AccountsViews/ExternalAccountsController.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/MotherDuckAccountSheet.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QDialog>

namespace vorn {

QDialog* makeAccountDetailSheet(ExternalAccount& account, const AccountSheetServices& services, QWidget* parent)
{
    switch (account.kind()) {
    case AccountType::aws: return AwsAccountDetailSheet::make(account, services, parent);
    case AccountType::google: return GoogleAccountDetailSheet::make(account, services, parent);
    case AccountType::clickHouse: return ClickHouseAccountSheet::make(account, services.openGuide, parent);
    case AccountType::motherDuck: return MotherDuckAccountSheet::make(account, services.openGuide, parent);
    case AccountType::postgres: return PostgresAccountSheet::make(account, services.openGuide, parent);
    }
    return nullptr;
}

ExternalAccountsController::ExternalAccountsController(ExternalAccountsManager& manager, ExternalAccountsModel& model,
    ExternalAccountsPane& pane, AccountSheetServices services, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_model(model)
    , m_pane(pane)
    , m_services(std::move(services))
{
    QString unchangeable;
    if (!manager.context().ensureWritable(&unchangeable))
        pane.setStoreProblem(unchangeable);
    connect(&pane, &ExternalAccountsPane::addAccountRequested, this, &ExternalAccountsController::showNewAccountSheet);
    connect(&pane, &ExternalAccountsPane::editAccountRequested, this, &ExternalAccountsController::openDetail);
    connect(&pane, &ExternalAccountsPane::removeAccountRequested, this, &ExternalAccountsController::confirmRemoval);
    // After the drag has ended: the move reads the list again.
    connect(&model, &ExternalAccountsModel::moveRequested, this, &ExternalAccountsController::moveAccount, Qt::QueuedConnection);
}

void ExternalAccountsController::tell(const QString& message, const QString& informative) const
{
    if (!m_services.alerts)
        return;
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = message;
    alert.informativeText = informative;
    alert.buttons = {tr("OK")};
    m_services.alerts->runModal(alert);
}

void ExternalAccountsController::reloadAccounts()
{
    m_manager.reloadAccounts();
}

void ExternalAccountsController::showNewAccountSheet()
{
    auto* sheet = new NewAccountSheet(m_pane.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The choice is acted on once the sheet has closed: the detail sheet
    // then opens over the pane, not over the closing sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (const std::optional<AccountType> chosen = sheet->chosenType())
            addAccount(*chosen);
    });
    m_newAccount = sheet;
    sheet->open();
}

void ExternalAccountsController::addAccount(AccountType type)
{
    const QString id = m_manager.createAccount(type);
    if (id.isEmpty()) {
        tell(tr("The account could not be added."), m_manager.lastProblem());
        return;
    }
    showAccount(id);
}

void ExternalAccountsController::showAccount(const QString& accountId)
{
    m_manager.reloadAccounts();
    m_pane.selectAccount(accountId);
    openDetail(accountId);
}

void ExternalAccountsController::openDetail(const QString& accountId)
{
    ExternalAccount* account = nullptr;
    for (ExternalAccount* each : m_manager.accounts())
        if (each->objectId() == accountId)
            account = each;
    if (!account)
        return;
    QDialog* sheet = makeAccountDetailSheet(*account, m_services, m_pane.window());
    if (!sheet) {
        tell(tr("Account configuration is unavailable"));
        return;
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] {
        m_manager.reloadAccounts();
        emit detailSheetClosed();
    });
    m_detail = sheet;
    sheet->open();
}

void ExternalAccountsController::confirmRemoval(const QString& accountId)
{
    if (accountId.isEmpty() || !m_services.alerts)
        return;
    m_services.screen(QStringLiteral("External Accounts Removal Confirmation Screen"));
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = tr("Are you sure you want to remove this account?");
    alert.informativeText
        = tr("You will no longer be able to connect to tables from this account, and account preferences will be lost.");
    alert.buttons = {tr("Remove"), tr("Cancel")};
    if (m_services.alerts->runModal(alert) != 0)
        return;
    const std::optional<QString> next = m_manager.removeAccount(accountId);
    if (next && *next == accountId && m_model.rowOf(accountId) >= 0) {
        // The removal failed: the account stays selected, and the user learns why.
        m_pane.selectAccount(accountId);
        tell(tr("The account could not be removed."), m_manager.lastProblem());
        return;
    }
    if (next)
        m_pane.selectAccount(*next);
    m_services.track(QStringLiteral("External Account Removed"));
}

void ExternalAccountsController::moveAccount(int from, int dropRow)
{
    const QList<ExternalAccount*> accounts = m_manager.accounts();
    if (from < 0 || from >= accounts.size())
        return;
    const QString moved = accounts[from]->objectId();
    if (!m_manager.moveAccount(from, dropRow))
        return;
    m_pane.selectAccount(moved);
}

} // namespace vorn
