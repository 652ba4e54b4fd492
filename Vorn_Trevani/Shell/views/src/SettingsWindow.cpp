/*
 * Builds a fixed-size settings window: a row of checkable tool buttons above a stack of panes. The
 * integer value of a pane indexes both the actions and the stack, so the two are filled in the
 * same order. Clicks, arrow keys, Ctrl shortcuts and the show methods all end in selectPane, which
 * records the current pane, moves the Tab stop and refits the window. An event filter on the
 * buttons and panes supplies the arrow keys and notices when a pane's layout changes.
 */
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
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The label is only marked for translation here; tr() looks it up when the window is built. The
// symbol serves as icon name and as the action's object name.
struct Tab {
    SettingsWindow::Pane pane;
    const char* label;
    const char* symbol;
};

// The order is binding: int(pane) picks the action made from the row at that position, and the
// stack page with the same index.
constexpr Tab tabs[] = {
    {SettingsWindow::Pane::general, QT_TRANSLATE_NOOP("vorn::SettingsWindow", "General"), "gearshape"},
    {SettingsWindow::Pane::externalAccounts, QT_TRANSLATE_NOOP("vorn::SettingsWindow", "External Accounts"), "at"},
    {SettingsWindow::Pane::editor, QT_TRANSLATE_NOOP("vorn::SettingsWindow", "Editor"), "square.and.pencil"},
    {SettingsWindow::Pane::intelligence, QT_TRANSLATE_NOOP("vorn::SettingsWindow", "Intelligence"), "sparkles"},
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
    // A presenter given by the caller wins. The fallback has to be in place before the accounts
    // controller is handed the sheets further down.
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
        // An empty page holds index 1. Without it the editor pane would slide from 2 to 1 and
        // every later tab would show the wrong pane.
        m_stack->addWidget(new QWidget);
    }
    m_stack->addWidget(new EditorSettingsPane(m_services.settings));
    // Both services are needed for the first form; if either is null the pane works from the
    // settings alone. The type is the same, so the cast in showIntelligence succeeds either way.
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
        // The filter sits on each button because the focused button receives the arrow keys first.
        if (QWidget* button = m_toolBar->widgetForAction(action)) {
            button->setAccessibleName(action->text());
            button->installEventFilter(this);
        }
        // triggered comes from a user's activation and not from setChecked, so selectPane can
        // check the action without being called again.
        connect(action, &QAction::triggered, this, [this, pane = tab.pane] { selectPane(pane); });
    }
    // The external accounts pane cannot work without the accounts.
    m_tabs->actions().at(int(Pane::externalAccounts))->setEnabled(m_services.accounts != nullptr);
    // Between panes as between the pages of a tab widget: Ctrl+Tab and
    // Ctrl+Page Down go to the next, Ctrl+Shift+Tab and Ctrl+Page Up to the
    // previous, wherever the keyboard is in the window.
    const auto stepKeys = [this](const QList<QKeySequence>& keys, int step) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setObjectName(QStringLiteral("settingsPaneStep"));
            connect(shortcut, &QShortcut::activated, this,
                [this, step] { showPaneByKeys(enabledPane(int(m_current) + step, step)); });
        }
    };
    stepKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Qt usually reports Shift+Tab as Backtab, so both spellings are registered.
    stepKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        -1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolBar);
    column->addWidget(m_stack);

    // Ctrl+W (the platform's Close) and Escape close the window, as they
    // close others.
    closeOnEscapeAndCloseKey(*this);

    // Comes last: it needs the actions, the pages and the tool bar, and it gives the window its
    // first size.
    selectPane(Pane::general);
}

// DialogAlertPresenter is a complete type here, as the unique_ptr holding it needs in order to
// delete it.
SettingsWindow::~SettingsWindow() = default;

QWidget* SettingsWindow::pane(Pane pane) const
{
    return m_stack->widget(int(pane));
}

QToolButton* SettingsWindow::paneButton(Pane pane) const
{
    return qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_tabs->actions().at(int(pane))));
}

// Returns the first enabled pane from start onwards, start included, wrapping at both ends. With
// four tabs and accounts disabled, start 1 and direction 1 give 2; start -1 and direction -1 give
// 3.
std::optional<SettingsWindow::Pane> SettingsWindow::enabledPane(int start, int direction) const
{
    const int count = int(m_tabs->actions().size());
    for (int tried = 0, index = start; tried < count; ++tried, index += direction) {
        // The remainder of a negative number is negative in C++, hence the second step: -1 % 4 is
        // -1, plus 4 is 3.
        index = (index % count + count) % count;
        if (m_tabs->actions().at(index)->isEnabled())
            return Pane(index);
    }
    return std::nullopt;
}

void SettingsWindow::showPaneByKeys(std::optional<Pane> pane)
{
    if (!pane || *pane == m_current)
        return;
    // Read before the switch, since hiding the old pane can move the focus.
    QWidget* focus = QApplication::focusWidget();
    const bool onTheBar = focus && m_toolBar->isAncestorOf(focus);
    selectPane(*pane);
    // The keyboard stays on the pane list, or goes to the first control of
    // the pane shown.
    if (onTheBar) {
        paneButton(m_current)->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget* shown = m_stack->currentWidget();
    // The focus chain is a ring through the whole window, so widgets outside the pane are passed
    // over and the walk ends on coming back to the pane itself.
    for (QWidget* next = shown->nextInFocusChain(); next && next != shown; next = next->nextInFocusChain())
        if (shown->isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    // The pane has no control that Tab can reach, so its button takes the focus.
    paneButton(m_current)->setFocus(Qt::TabFocusReason);
}

void SettingsWindow::selectPane(Pane pane)
{
    m_current = pane;
    m_stack->setCurrentIndex(int(pane));
    // The group is exclusive, so checking this action unchecks the previous one, also when the
    // change came from the keyboard or from code.
    m_tabs->actions().at(int(pane))->setChecked(true);
    // The pane list is one stop of the Tab chain, as a tab bar is: the
    // button of the pane shown; the arrows go to the others.
    for (int i = 0; i < m_tabs->actions().size(); ++i)
        if (QToolButton* button = paneButton(Pane(i)))
            button->setFocusPolicy(i == int(pane) ? Qt::TabFocus : Qt::NoFocus);
    // The accounts are reloaded at each selection, even if the pane was already showing.
    if (pane == Pane::externalAccounts && m_accountsController)
        m_accountsController->reloadAccounts();
    // Must follow setCurrentIndex, as the size is taken from the stack's current page.
    fitToPane();
}

void SettingsWindow::fitToPane()
{
    // The window takes the size its pane prefers (it cannot be resized).
    QWidget* shown = m_stack->currentWidget();
    const QSize paneSize = shown ? shown->sizeHint() : QSize(620, 420);
    // The column has no margins or spacing, so the heights simply add up: a 600 x 400 pane under a
    // 60 high bar gives 600 x 460.
    const QSize size(paneSize.width(), paneSize.height() + m_toolBar->sizeHint().height());
    setFixedSize(size);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_toolBar->isAncestorOf(static_cast<QWidget*>(watched))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Some platforms set the keypad flag on ordinary arrow keys; left in, it would fail the
        // test for no modifiers.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const int count = int(m_tabs->actions().size());
        const int current = int(m_current);
        // The outer optional says whether the key is a navigation key, the inner one whether an
        // enabled pane was found. A navigation key is consumed even when there is nowhere to go.
        std::optional<std::optional<Pane>> chosen;
        switch (key->key()) {
        // In a right-to-left layout the next tab lies to the left, so Left steps by 1 and Right by
        // -1.
        case Qt::Key_Left: chosen = enabledPane(current + (rightToLeft ? 1 : -1), rightToLeft ? 1 : -1); break;
        case Qt::Key_Right: chosen = enabledPane(current + (rightToLeft ? -1 : 1), rightToLeft ? -1 : 1); break;
        case Qt::Key_Up: chosen = enabledPane(current - 1, -1); break;
        case Qt::Key_Down: chosen = enabledPane(current + 1, 1); break;
        case Qt::Key_Home: chosen = enabledPane(0, 1); break;
        case Qt::Key_End: chosen = enabledPane(count - 1, -1); break;
        default: break;
        }
        if (chosen && modifiers == Qt::NoModifier) {
            showPaneByKeys(*chosen);
            return true;
        }
    }
    // Queued, so the window is resized after the pane has handled the request itself. Hidden panes
    // are ignored: selectPane fits them when they are shown.
    if (event->type() == QEvent::LayoutRequest && watched == m_stack->currentWidget())
        QMetaObject::invokeMethod(this, &SettingsWindow::fitToPane, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::present()
{
    show();
    // exchange returns the old value, so only the first call centres the window; later ones leave
    // it where the user put it.
    if (!std::exchange(m_centred, true)) {
        // Settles the layout so that width() and height() below are current.
        layout()->activate();
        QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : QApplication::primaryScreen();
        if (screen) {
            const QRect available = screen->availableGeometry();
            // On a 1920 x 1080 area at the origin the centre is (959, 539), so a 600 x 460 window
            // goes to (659, 309).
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
    if (m_services.trackScreen)
        m_services.trackScreen(QStringLiteral("External Accounts Screen"));
    if (!action || !m_accountsController)
        return;
    // After the pane has shown.
    QTimer::singleShot(0, m_accountsController, [controller = m_accountsController, action = *action] {
        // Adding takes precedence over selecting; with no kind and an empty id nothing more
        // happens.
        if (action.addKind)
            controller->addAccount(*action.addKind);
        else if (!action.selectAccountId.isEmpty())
            controller->showAccount(action.selectAccountId);
    });
}

void SettingsWindow::showIntelligence(IntelligenceSetupNeed::Place place)
{
    present();
    // The pane must be selected first, since the next line takes whatever page is current.
    selectPane(Pane::intelligence);
    if (auto* pane = qobject_cast<IntelligenceSettingsPane*>(m_stack->currentWidget()))
        pane->focusSetup(place);
}

} // namespace vorn
