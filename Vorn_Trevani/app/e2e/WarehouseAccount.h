#pragma once
// The PostgreSQL account a road's user connected in an earlier run, put in
// place before the application starts: "Warehouse", connected to the real
// server (RemoteServersEnvironment.h), its password in the program's own
// keyring (AccountsTestSupport.h), its tables listed. The store is the one
// the environment's data folder names at the call, which the application
// then reads. And the steps a person takes to one of its tables in the
// source picker.
//
// Main thread only.

#include "RemoteServersEnvironment.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QListView>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace vorn::test {

// The shown top-level dialog of that type once the window system has put
// it on screen; none after `timeoutMs`.
template <class Dialog>
Dialog* exposedDialog(int timeoutMs)
{
    Dialog* dialog = nullptr;
    processEventsUntil([&] {
        dialog = visibleTopLevel<Dialog>();
        return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
    },
        timeoutMs);
    return dialog;
}

inline void storeWarehouseAccount(int answerTimeoutMs, int listingTimeoutMs)
{
    using vorntest::PostgresTestServer;
    using vorntest::RemoteServers;
    AccountsServices::Options options;
    AccountsServices accounts(options);
    accounts.openStore();
    ExternalAccountsManager& manager = accounts.createManager();
    accounts.startTableMonitor();
    ASSERT_TRUE(processEventsUntil([&] { return accounts.isReady(); }, answerTimeoutMs));
    const QString id = manager.createAccount(AccountType::postgres);
    ASSERT_FALSE(id.isEmpty()) << manager.lastProblem().toStdString();
    manager.accounts().back()->setName(QStringLiteral("Warehouse"));
    PostgresAccount* postgres = manager.accounts().back()->postgresAccount();
    std::optional<QString> outcome;
    postgres->testConnection(QStringLiteral("127.0.0.1"), RemoteServers::shared().postgres().port(),
        QLatin1String(PostgresTestServer::user), QLatin1String(PostgresTestServer::password), QStringLiteral("prefer"),
        QString(), [&](const QString& problem) { outcome = problem; });
    ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, answerTimeoutMs));
    ASSERT_EQ(*outcome, QString());
    ASSERT_TRUE(processEventsUntil([&] { return accounts.monitor()->isIdle(); }, listingTimeoutMs));
    accounts.stop();
    drainEvents();
}

// From `window`: Ctrl+N (File › New Source), the picker filtered to "post"
// and Return, then the account's `database`, `schema` and `table` clicked in
// the PostgreSQL sheet, which it returns with the table chosen; none (and a
// failure) when a step does not come.
[[nodiscard]] inline RemoteImportSheet* chooseWarehouseTable(QWidget* window, const QString& database, const QString& schema,
    const QString& table, int answerTimeoutMs, int listingTimeoutMs)
{
    press(window, Qt::Key_N, Qt::ControlModifier);
    SourceImportSheet* picker = exposedDialog<SourceImportSheet>(answerTimeoutMs);
    if (!picker) {
        ADD_FAILURE() << "Ctrl+N opened no source picker";
        return nullptr;
    }
    if (!processEventsUntil([&] { return picker->pickerView()->picker().selectedIndex().has_value(); }, answerTimeoutMs)) {
        ADD_FAILURE() << "the picker chose no source";
        return nullptr;
    }
    click(picker->pickerView()->filterField());
    type(picker->pickerView()->filterField(), QStringLiteral("post"));
    if (!processEventsUntil([&] { return picker->pickerView()->nextButton()->isEnabled(); }, answerTimeoutMs)) {
        ADD_FAILURE() << "the stored PostgreSQL account is not connected";
        return nullptr;
    }
    press(picker->pickerView()->filterField(), Qt::Key_Return);
    RemoteImportSheet* remote = exposedDialog<RemoteImportSheet>(answerTimeoutMs);
    if (!remote || !processEventsUntil([&] { return remote->chooserView() != nullptr; }, listingTimeoutMs)) {
        ADD_FAILURE() << "no PostgreSQL sheet with the account's tables";
        return nullptr;
    }
    ImportTableSelectionView* chooser = remote->chooserView();
    const auto clickRow = [](QListView* list, const QString& name) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == name) {
                click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
                return true;
            }
        ADD_FAILURE() << name.toStdString() << " is not listed";
        return false;
    };
    if (!clickRow(chooser->databaseList()->listView(), database) || !clickRow(chooser->schemaList()->listView(), schema)
        || !clickRow(chooser->tableList()->listView(), table))
        return nullptr;
    return remote;
}

} // namespace vorn::test
