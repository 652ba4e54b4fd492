#pragma once
// What the accounts' widget tests stand on: the accounts' own fixture (a
// store in a private folder, the program's private keyring, the manager and
// monitor), a window holding the External Accounts pane with its model and
// controller as the settings window makes them, alerts answered from a
// script, files chosen and guides opened on the test's word, and pictures
// kept in VORN_SCREENSHOTS for a person to look at.

#include "AccountsTestSupport.h"
#include "ScriptedAlertPresenter.h"

#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/AccountsViews/ExternalAccountsController.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace vorn::test {

// Saves a picture of `widget` as <VORN_SCREENSHOTS>/accounts/<name>.png.
inline void keepPicture(QWidget& widget, const QString& name)
{
#ifdef VORN_SCREENSHOTS
    const QString folder = qEnvironmentVariableIsSet("VORN_SCREENSHOTS") ? qEnvironmentVariable("VORN_SCREENSHOTS")
                                                                          : QStringLiteral(VORN_SCREENSHOTS);
    QDir().mkpath(folder + QStringLiteral("/accounts"));
    const QImage picture = widget.grab().toImage();
    EXPECT_GT(distinctColours(picture), 2) << name.toStdString() << " is blank";
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/accounts/") + name + QStringLiteral(".png"))) << name.toStdString();
#else
    (void)widget;
    (void)name;
#endif
}

class AccountsViewsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        services.alerts = &alerts;
        services.chooseFile = [this](QWidget*, const QString&, const QString&) { return chosenFile; };
        services.openGuide = [this](const QUrl& url) {
            openedGuides.append(url);
            return true;
        };
        services.trackEvent = [this](const QString& event) { usage.append(event); };
        services.trackScreen = [this](const QString& screen) { usage.append(QStringLiteral("screen: ") + screen); };
        makePane();
    }

    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget))
                widget->close();
        drainEvents();
        controller.reset();
        window.reset();
        model.reset();
        EXPECT_EQ(alerts.unansweredCount(), 0) << "an answer was scripted for an alert that never came";
        AccountsTest::TearDown();
    }

    void makePane()
    {
        model = std::make_unique<ExternalAccountsModel>(*manager);
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("settings"));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new ExternalAccountsPane(*model, window.get());
        layout->addWidget(pane);
        controller = std::make_unique<ExternalAccountsController>(*manager, *model, *pane, services);
        window->resize(620, 416);
    }

    // A launch of the application: what the window shows is made again.
    void relaunchWithPane()
    {
        controller.reset();
        window.reset();
        model.reset();
        relaunch();
        manager->reloadAccounts();
        makePane();
    }

    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    ExternalAccount* create(AccountType type, const QString& name)
    {
        const QString id = manager->createAccount(type);
        ExternalAccount* account = context->account(id);
        account->setName(name);
        EXPECT_TRUE(context->save());
        manager->reloadAccounts();
        return account;
    }

    [[nodiscard]] QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

    [[nodiscard]] QRect rowRect(int row) const { return pane->list()->visualRect(model->index(row, 0)); }

    void clickRow(int row)
    {
        QTest::mouseClick(pane->list()->viewport(), Qt::LeftButton, {}, rowRect(row).center());
    }

    // The dialog the controller shows over the window, once it shows.
    template <class T>
    T* waitForSheet()
    {
        T* sheet = nullptr;
        processEventsUntil([&] { return (sheet = openDialog<T>(window.get())) != nullptr; });
        return sheet;
    }

    ScriptedAlertPresenter alerts;
    AccountSheetServices services;
    QString chosenFile;
    QList<QUrl> openedGuides;
    // The usage events and screens the sheets recorded, in order.
    QStringList usage;
    std::unique_ptr<ExternalAccountsModel> model;
    std::unique_ptr<QWidget> window;
    ExternalAccountsPane* pane = nullptr;
    std::unique_ptr<ExternalAccountsController> controller;
};

} // namespace vorn::test
