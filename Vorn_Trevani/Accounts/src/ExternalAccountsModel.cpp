#include "VornTrevani/Accounts/ExternalAccountsModel.h"

#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"

#include <QMimeData>
#include <QRegularExpression>

namespace vorn {

ExternalAccountsModel::ExternalAccountsModel(ExternalAccountsManager& manager, QObject* parent)
    : QAbstractListModel(parent)
    , m_manager(&manager)
{
    QObject::connect(&manager, &ExternalAccountsManager::accountsChanged, this, &ExternalAccountsModel::reset);
    reset();
}

void ExternalAccountsModel::reset()
{
    beginResetModel();
    for (const QPointer<ExternalAccount>& account : std::as_const(m_rows))
        if (account)
            QObject::disconnect(account, nullptr, this, nullptr);
    m_rows.clear();
    if (m_manager) {
        for (ExternalAccount* account : m_manager->accounts()) {
            m_rows.append(account);
            for (auto signal : {&ExternalAccount::nameChanged, &ExternalAccount::statusChanged,
                     &ExternalAccount::statusMessageChanged, &ExternalAccount::externalTablesChanged})
                QObject::connect(account, signal, this, [this, account] { rowChanged(account); });
        }
    }
    endResetModel();
}

void ExternalAccountsModel::rowChanged(ExternalAccount* account)
{
    const int row = int(m_rows.indexOf(account));
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

int ExternalAccountsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExternalAccountsModel::rowOf(const QString& accountId) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row] && m_rows[row]->objectId() == accountId)
            return row;
    return -1;
}

QVariant ExternalAccountsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const ExternalAccount* account = m_rows.value(index.row());
    if (!account)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return account->displayName();
    case Qt::ToolTipRole:
        return rawValue(account->kind());
    case Qt::AccessibleDescriptionRole:
        // What a sighted user reads off the row: the kind, the status, the problem.
        return QStringList{rawValue(account->kind()), data(index, statusTextRole).toString(), account->statusMessage()}
            .filter(QRegularExpression(QStringLiteral(".")))
            .join(QStringLiteral(", "));
    case accountIdRole:
        return account->objectId();
    case kindRole:
        return int(account->kind());
    case logoRole:
        return logoName(account->kind());
    case statusRole:
        return int(account->status());
    case statusTextRole:
        if (account->status() == AccountStatus::connected && account->externalTables())
            return *account->externalTables() == 1 ? tr("1 table") : tr("%1 tables").arg(*account->externalTables());
        return displayText(account->status());
    case statusMessageRole:
        return account->statusMessage();
    case tableCountRole:
        return account->externalTablesValue();
    default:
        return {};
    }
}

Qt::ItemFlags ExternalAccountsModel::flags(const QModelIndex& index) const
{
    // Drops go between rows (the list itself), never onto a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ExternalAccountsModel::mimeTypes() const
{
    return {QLatin1String(rowMimeType)};
}

QMimeData* ExternalAccountsModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QLatin1String(rowMimeType), QByteArray::number(indexes.first().row()));
    return data;
}

std::optional<int> ExternalAccountsModel::draggedRow(const QMimeData* data)
{
    if (!data || !data->hasFormat(QLatin1String(rowMimeType)))
        return std::nullopt;
    QByteArray text = data->data(QLatin1String(rowMimeType));
    if (text.startsWith('+'))
        text = text.mid(1);
    bool ok = false;
    const int row = text.toInt(&ok, 10);
    // toInt takes a leading minus and blanks around; the payload has neither.
    if (!ok || text.isEmpty() || text.trimmed() != text || text.startsWith('+'))
        return std::nullopt;
    return row;
}

bool ExternalAccountsModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const
{
    // Onto a row (a valid parent) is refused; between rows and below the last is a move.
    return action == Qt::MoveAction && !parent.isValid() && draggedRow(data).has_value() && row <= rowCount();
}

bool ExternalAccountsModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = *draggedRow(data);
    // A drop below every row (or on the empty list) goes to the end.
    emit moveRequested(from, row < 0 ? rowCount() : row);
    return true;
}

QHash<int, QByteArray> ExternalAccountsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(accountIdRole, "accountId");
    names.insert(kindRole, "kind");
    names.insert(logoRole, "logo");
    names.insert(statusRole, "status");
    names.insert(statusTextRole, "statusText");
    names.insert(statusMessageRole, "statusMessage");
    names.insert(tableCountRole, "tableCount");
    return names;
}

} // namespace vorn
