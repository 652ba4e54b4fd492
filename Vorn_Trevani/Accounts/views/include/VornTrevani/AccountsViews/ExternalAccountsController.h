#pragma once
// Carries out what the user asks of the accounts pane, through the accounts
// manager: adding an account (the new account sheet, then the new account's
// detail sheet once the first has closed), opening an account's detail
// sheet (by its kind; an account whose kind text names none opens as AWS;
// one without its kind's row says "Account configuration is unavailable"),
// removing an account after a confirmation (the next account is selected),
// and moving an account where it was dropped (the new order is stored).
// The list is read again whenever a sheet closes.
//
// showAccount and addAccount are also the entry points of the settings
// window (another part of the application asks to show an account or to
// add one of a kind).
//
// A store that cannot be changed (another instance writes it, or it is
// damaged) is said in an alert when the user tries to change it.
//
// Main thread only. Neither the manager, the pane nor the services are owned.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/AccountsViews/AccountSheetServices.h"
#include "VornTrevani/AccountsViews/NewAccountSheet.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

namespace vorn {

class ExternalAccount;
class ExternalAccountsManager;
class ExternalAccountsModel;
class ExternalAccountsPane;

// The detail sheet of an account's kind, a child of `parent`; null when the
// account lacks its kind's row.
[[nodiscard]] QDialog* makeAccountDetailSheet(ExternalAccount& account, const AccountSheetServices& services, QWidget* parent);

class ExternalAccountsController final : public QObject {
    Q_OBJECT

public:
    ExternalAccountsController(ExternalAccountsManager& manager, ExternalAccountsModel& model, ExternalAccountsPane& pane,
        AccountSheetServices services, QObject* parent = nullptr);

    // Reads the list again, selects the account and opens its detail sheet.
    void showAccount(const QString& accountId);
    // Makes an account of the kind at the end of the list, selects it and
    // opens its detail sheet.
    void addAccount(AccountType type);
    // Reads the list again (the pane keeps its selection).
    void reloadAccounts();

    // The sheets it shows, while they show.
    [[nodiscard]] NewAccountSheet* newAccountSheet() const { return m_newAccount; }
    [[nodiscard]] QDialog* detailSheet() const { return m_detail; }

signals:
    // A detail sheet closed (the list has been read again).
    void detailSheetClosed();

private:
    void showNewAccountSheet();
    void openDetail(const QString& accountId);
    void confirmRemoval(const QString& accountId);
    void moveAccount(int from, int dropRow);
    void tell(const QString& message, const QString& informative = {}) const;

    ExternalAccountsManager& m_manager;
    ExternalAccountsModel& m_model;
    ExternalAccountsPane& m_pane;
    AccountSheetServices m_services;
    QPointer<NewAccountSheet> m_newAccount;
    QPointer<QDialog> m_detail;
};

} // namespace vorn
