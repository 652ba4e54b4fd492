/*
 * Serves the stored external tables to Qt views as a flat, read-only list. The rows are a snapshot
 * that reload() takes from the accounts store, at construction and again when the monitor reports
 * a finished listing that concerns this model. data() and rowCount() answer from that snapshot and
 * do not query the store.
 */
#include "VornTrevani/Accounts/ExternalTablesModel.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"

namespace vorn {

ExternalTablesModel::ExternalTablesModel(
    AccountsContext& context, ExternalTableMonitor* monitor, QString accountId, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(&context)
    , m_accountId(std::move(accountId))
{
    if (monitor)
        QObject::connect(monitor, &ExternalTableMonitor::listingFinished, this, [this](const QString& listed) {
            // A model without an account id reloads after any account's listing; one with an id
            // ignores the listings of other accounts.
            if (m_accountId.isEmpty() || listed == m_accountId)
                reload();
        });
    reload();
}

bool ExternalTablesModel::reload()
{
    AccountsStore* store = m_context ? m_context->store() : nullptr;
    if (!store)
        return false;
    QString problem;
    std::optional<std::vector<ExternalTableResult>> rows = store->tables(m_accountId, &problem);
    // A failed read leaves the old rows in place and sends no reset, because m_rows is replaced
    // only after this check.
    if (!rows) {
        m_context->report(problem);
        return false;
    }
    beginResetModel();
    m_rows = std::move(*rows);
    endResetModel();
    return true;
}

int ExternalTablesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExternalTablesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const ExternalTableResult& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.result.table;
    case idRole:
        return row.result.id;
    case accountIdRole:
        return row.accountId;
    case rawAccountTypeRole:
        return row.rawAccountType;
    case dataRole: {
        // The map sorts by key and keeps the last value of a repeated key, so the stored order of
        // the fields is not passed on.
        QVariantMap data;
        for (const auto& [key, value] : row.result.data)
            data.insert(key, value);
        return data;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ExternalTablesModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(idRole, "id");
    names.insert(accountIdRole, "accountId");
    names.insert(rawAccountTypeRole, "rawAccountType");
    names.insert(dataRole, "data");
    return names;
}

} // namespace vorn
