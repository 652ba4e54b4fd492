#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"

#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

ExternalAccountsPane::ExternalAccountsPane(ExternalAccountsModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_list(new AccountsListView(this))
    , m_empty(new QLabel(tr("No external accounts"), this))
    , m_storeProblem(new QLabel(this))
    , m_add(new QToolButton(this))
    , m_remove(new QToolButton(this))
    , m_edit(new QPushButton(tr("Edit"), this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("externalAccountsPane"));
    m_list->setModel(&m_model);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    useSecondaryText(*m_empty);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QColor iconColor = palette().color(QPalette::ButtonText);
    m_add->setIcon(symbolIcon(QStringLiteral("plus"), iconColor));
    m_add->setAccessibleName(tr("Add Account..."));
    m_add->setToolTip(tr("Add Account..."));
    m_add->setObjectName(QStringLiteral("addAccount"));
    m_remove->setIcon(symbolIcon(QStringLiteral("minus"), iconColor));
    m_remove->setAccessibleName(tr("Remove"));
    m_remove->setToolTip(tr("Remove"));
    m_remove->setObjectName(QStringLiteral("removeAccount"));
    for (QToolButton* button : {m_add, m_remove}) {
        button->setFixedSize(32, 24);
        button->setAutoRaise(false);
    }
    m_edit->setObjectName(QStringLiteral("editAccount"));
    m_edit->setAutoDefault(false);

    QAction* edit = m_menu->addAction(tr("Edit"));
    m_menu->addSeparator();
    QAction* remove = m_menu->addAction(tr("Remove"));
    connect(edit, &QAction::triggered, this, [this] {
        if (!m_menuTarget.isEmpty())
            emit editAccountRequested(m_menuTarget);
    });
    connect(remove, &QAction::triggered, this, [this] {
        if (!m_menuTarget.isEmpty())
            emit removeAccountRequested(m_menuTarget);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        prepareContextMenu(point);
        m_menu->popup(m_list->viewport()->mapToGlobal(point));
    });

    // The list with the empty text over it.
    auto* listArea = new QGridLayout;
    listArea->setContentsMargins(0, 0, 0, 0);
    listArea->addWidget(m_list, 0, 0);
    listArea->addWidget(m_empty, 0, 0, Qt::AlignCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(m_edit);

    m_storeProblem->setWordWrap(true);
    m_storeProblem->setObjectName(QStringLiteral("storeProblem"));
    useErrorText(*m_storeProblem);
    m_storeProblem->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(m_storeProblem);
    column->addLayout(listArea, 1);
    column->addLayout(buttons);

    connect(m_add, &QToolButton::clicked, this, &ExternalAccountsPane::addAccountRequested);
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (const QString id = selectedAccountId(); !id.isEmpty())
            emit removeAccountRequested(id);
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const QString id = selectedAccountId(); !id.isEmpty())
            emit editAccountRequested(id);
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const QString id = accountIdOfRow(index.row()); !id.isEmpty())
            emit editAccountRequested(id);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ExternalAccountsPane::updateState);
    // The selection stays with its account when the list is read again.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_selectionBeforeReset = selectedAccountId(); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_selectionBeforeReset.isEmpty())
            selectAccount(std::exchange(m_selectionBeforeReset, QString()));
        updateState();
    });
    updateState();
}

QString ExternalAccountsPane::accountIdOfRow(int row) const
{
    if (row < 0 || row >= m_model.rowCount())
        return {};
    return m_model.index(row, 0).data(ExternalAccountsModel::accountIdRole).toString();
}

QString ExternalAccountsPane::selectedAccountId() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    return selected.size() == 1 ? accountIdOfRow(selected.first().row()) : QString();
}

void ExternalAccountsPane::selectAccount(const QString& accountId)
{
    const int row = m_model.rowOf(accountId);
    if (row < 0)
        return;
    const QModelIndex index = m_model.index(row, 0);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(index);
    updateState();
}

QString ExternalAccountsPane::prepareContextMenu(const QPoint& viewportPoint)
{
    const QString clicked = accountIdOfRow(m_list->rowAt(viewportPoint));
    m_menuTarget = clicked.isEmpty() ? selectedAccountId() : clicked;
    for (QAction* action : m_menu->actions())
        action->setEnabled(!m_menuTarget.isEmpty());
    return m_menuTarget;
}

void ExternalAccountsPane::setStoreProblem(const QString& problem)
{
    m_storeProblem->setText(problem);
    m_storeProblem->setVisible(!problem.isEmpty());
}

void ExternalAccountsPane::updateState()
{
    const bool one = !selectedAccountId().isEmpty();
    m_remove->setEnabled(one);
    m_edit->setEnabled(one);
    m_empty->setVisible(m_model.rowCount() == 0);
}

} // namespace vorn
