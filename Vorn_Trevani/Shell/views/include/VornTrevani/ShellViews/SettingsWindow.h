#pragma once
// The settings window: one window for the life of the process (closing
// hides it), titled "Settings", not resizable, with four panes chosen from
// its toolbar — General, External Accounts, Editor and Intelligence. The
// window takes the size the chosen pane prefers. The application menu's
// "Settings…" shows it (present); "External Accounts..." and any part of
// the application that needs an account show it on its External Accounts
// pane (showExternalAccounts), optionally selecting an account or adding one
// of a kind once the pane shows. The assistant shows it on its Intelligence
// pane with the keyboard on the control that sets up what it lacks
// (showIntelligence).
//
// By keys: the pane list is one stop of the Tab chain (the button of the
// pane shown), whose arrows and Home/End choose a pane; Ctrl+Tab and
// Ctrl+Page Down go to the next pane from anywhere in the window,
// Ctrl+Shift+Tab and Ctrl+Page Up to the previous.
//
// The first time it is shown it is centred; later it keeps where the user
// put it. The account sheets are window-modal over it; its alerts too.
//
// Main thread only. Owned by the composition of the application.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/AccountsViews/AccountSheetServices.h"
#include "VornTrevani/Intelligence/IntelligenceSetupNeed.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QSettings;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace vorn {

class IntelligenceProvider;
class ModelProvisioningCoordinator;

class AlertPresenter;
class ExternalAccountsController;
class ExternalAccountsManager;
class ExternalAccountsModel;
class ExternalAccountsPane;
class SettingsPane;

// What the External Accounts pane does once it shows.
struct ExternalAccountsAction {
    QString selectAccountId;           // select and open this account, or
    std::optional<AccountType> addKind; // add an account of this kind
};

class SettingsWindow final : public QWidget {
    Q_OBJECT

public:
    enum class Pane { general, externalAccounts, editor, intelligence };

    struct Services {
        // The accounts the External Accounts pane lists (not owned; must outlive the window).
        ExternalAccountsManager* accounts = nullptr;
        // The sheets' services; alerts modal to this window when none is given.
        AccountSheetServices sheets;
        // Where the form panes' values live (the application's settings when null).
        QSettings* settings = nullptr;
        // The assistant's model services; the Intelligence pane is read-only without them.
        IntelligenceProvider* intelligence = nullptr;
        ModelProvisioningCoordinator* models = nullptr;
        // The signed-in user's card atop General (made with the pane as its
        // parent); empty: this build has no sign-in, and no card shows.
        std::function<QWidget*(QWidget* parent)> accountCard;
        // "Share usage data" was switched (after it is stored).
        std::function<void(bool shared)> shareUsageDataChanged;
        // Records a screen view of the usage analytics; may be empty.
        std::function<void(const QString& screen)> trackScreen;
    };

    explicit SettingsWindow(Services services, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window in front (centred the first time).
    void present();
    // Shows it on the External Accounts pane, then performs `action`.
    void showExternalAccounts(std::optional<ExternalAccountsAction> action = std::nullopt);
    // Shows it on the Intelligence pane, the keyboard on the control of `place`.
    void showIntelligence(IntelligenceSetupNeed::Place place);

    [[nodiscard]] Pane currentPane() const noexcept { return m_current; }
    void selectPane(Pane pane);

    [[nodiscard]] QToolBar* toolBar() const noexcept { return m_toolBar; }
    [[nodiscard]] QWidget* pane(Pane pane) const;
    [[nodiscard]] ExternalAccountsPane* externalAccountsPane() const noexcept { return m_accountsPane; }
    [[nodiscard]] ExternalAccountsController* externalAccountsController() const noexcept { return m_accountsController; }

signals:
    void windowClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToPane();
    [[nodiscard]] QToolButton* paneButton(Pane pane) const;
    // The first enabled pane from `start` on, going by `direction` (±1)
    // and cycling; none when no pane is enabled.
    [[nodiscard]] std::optional<Pane> enabledPane(int start, int direction) const;
    // Shows `pane`, the keyboard kept on the pane list or moved into it.
    void showPaneByKeys(std::optional<Pane> pane);

    Services m_services;
    std::unique_ptr<AlertPresenter> m_ownAlerts;
    QToolBar* m_toolBar;
    QActionGroup* m_tabs;
    QStackedWidget* m_stack;
    ExternalAccountsModel* m_accountsModel = nullptr;
    ExternalAccountsPane* m_accountsPane = nullptr;
    ExternalAccountsController* m_accountsController = nullptr;
    Pane m_current = Pane::general;
    bool m_centred = false;
};

} // namespace vorn
