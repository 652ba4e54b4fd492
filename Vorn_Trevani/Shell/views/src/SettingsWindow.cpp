#include "VornTrevani/ShellViews/SettingsWindow.h"

#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/ExternalAccountsController.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/ControlsViews/ClosingKeys.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ShellViews/BringToFront.h"
#include "VornTrevani/ShellViews/DialogAlertPresenter.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vorn {

namespace {

struct Tab {
    SettingsWindow::Pane pane;
    const char* label;
    const char* symbol;
};

constexpr Tab tabs[] = {
    {SettingsWindow::Pane::general, QT_TRANSLATE_NOOP("SettingsWindow", "General"), "gearshape"},
    {SettingsWindow::Pane::externalAccounts, QT_TRANSLATE_NOOP("SettingsWindow", "External Accounts"), "at"},
    {SettingsWindow::Pane::editor, QT_TRANSLATE_NOOP("SettingsWindow", "Editor"), "square.and.pencil"},
    {SettingsWindow::Pane::intelligence, QT_TRANSLATE_NOOP("SettingsWindow", "Intelligence"), "sparkles"},
};

} // namespace

SettingsWindow::SettingsWindow(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinimizeButtonHint)
    , m_services(std::move(services))
    , m_toolBar(new QToolBar(this))
    , m_tabs(new QActionGroup(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("Settings"));
    setAttribute(Qt::WA_QuitOnClose, false);
    if (!m_services.sheets.alerts) {
        m_ownAlerts = std::make_unique<DialogAlertPresenter>(this);
        m_services.sheets.alerts = m_ownAlerts.get();
    }

    m_toolBar->setObjectName(QStringLiteral("settingsTabs"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_tabs->setExclusive(true);

    auto* general = new GeneralSettingsPane(m_services.settings, nullptr, m_services.accountCard);
    if (m_services.shareUsageDataChanged)
        connect(general, &GeneralSettingsPane::shareUsageDataChanged, this, m_services.shareUsageDataChanged);
    m_stack->addWidget(general);
    if (m_services.accounts) {
        m_accountsModel = new ExternalAccountsModel(*m_services.accounts, this);
        m_accountsPane = new ExternalAccountsPane(*m_accountsModel);
        m_accountsController = new ExternalAccountsController(
            *m_services.accounts, *m_accountsModel, *m_accountsPane, m_services.sheets, this);
        m_stack->addWidget(m_accountsPane);
    } else {
        m_stack->addWidget(new QWidget);
    }
    m_stack->addWidget(new EditorSettingsPane(m_services.settings));
    if (m_services.intelligence && m_services.models)
        m_stack->addWidget(new IntelligenceSettingsPane(*m_services.intelligence, *m_services.models));
    else
        m_stack->addWidget(new IntelligenceSettingsPane(m_services.settings));

    // A pane whose rows come to need more room (a message grown longer)
    // makes the window fit it again.
    for (int i = 0; i < m_stack->count(); ++i)
        m_stack->widget(i)->installEventFilter(this);

    const QColor iconColor = palette().color(QPalette::WindowText);
    for (const Tab& tab : tabs) {
        QAction* action = m_toolBar->addAction(symbolIcon(QLatin1String(tab.symbol), iconColor, QSize(24, 24)), tr(tab.label));
        action->setCheckable(true);
        action->setObjectName(QLatin1String(tab.symbol));
        m_tabs->addAction(action);
        if (QWidget* button = m_toolBar->widgetForAction(action))
            button->setAccessibleName(action->text());
        connect(action, &QAction::triggered, this, [this, pane = tab.pane] { selectPane(pane); });
    }
    // The external accounts pane cannot work without the accounts.
    m_tabs->actions().at(int(Pane::externalAccounts))->setEnabled(m_services.accounts != nullptr);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolBar);
    column->addWidget(m_stack);

    // Ctrl+W (the platform's Close) and Escape close the window, as they
    // close others.
    closeOnEscapeAndCloseKey(*this);

    selectPane(Pane::general);
}

SettingsWindow::~SettingsWindow() = default;

QWidget* SettingsWindow::pane(Pane pane) const
{
    return m_stack->widget(int(pane));
}

void SettingsWindow::selectPane(Pane pane)
{
    m_current = pane;
    m_stack->setCurrentIndex(int(pane));
    m_tabs->actions().at(int(pane))->setChecked(true);
    if (pane == Pane::externalAccounts && m_accountsController)
        m_accountsController->reloadAccounts();
    fitToPane();
}

void SettingsWindow::fitToPane()
{
    // The window takes the size its pane prefers (it cannot be resized).
    QWidget* shown = m_stack->currentWidget();
    const QSize paneSize = shown ? shown->sizeHint() : QSize(620, 420);
    const QSize size(paneSize.width(), paneSize.height() + m_toolBar->sizeHint().height());
    setFixedSize(size);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && watched == m_stack->currentWidget())
        QMetaObject::invokeMethod(this, &SettingsWindow::fitToPane, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::present()
{
    show();
    if (!std::exchange(m_centred, true)) {
        layout()->activate();
        QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : QApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            move(available.center() - QPoint(width() / 2, height() / 2));
        }
    }
    bringToFront(*this);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit windowClosed();
}

void SettingsWindow::showExternalAccounts(std::optional<ExternalAccountsAction> action)
{
    present();
    selectPane(Pane::externalAccounts);
    if (!action || !m_accountsController)
        return;
    // After the pane has shown.
    QTimer::singleShot(0, m_accountsController, [controller = m_accountsController, action = *action] {
        if (action.addKind)
            controller->addAccount(*action.addKind);
        else if (!action.selectAccountId.isEmpty())
            controller->showAccount(action.selectAccountId);
    });
}

} // namespace vorn
