#pragma once
// The cached tables of one account (or of every account), as import sheets,
// destination pickers and search read them: from the store, never from the
// services. Reloaded when a listing run of a shown account finishes.
//
// Per row: the display text is the table's name; idRole the listed table's
// identifier; accountIdRole the account; dataRole the descriptive fields
// (a QVariantMap of texts: "database", "schema", "region", …).
//
// Main thread only.

#include <QAbstractListModel>
#include <QPointer>

#include <vector>

#include "VornTrevani/Accounts/MonitorTableResult.h"

namespace vorn {

class AccountsContext;
class ExternalTableMonitor;

class ExternalTablesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { idRole = Qt::UserRole + 1, accountIdRole, rawAccountTypeRole, dataRole };

    // `monitor` may be null (no reloads on its own then).
    ExternalTablesModel(AccountsContext& context, ExternalTableMonitor* monitor, QString accountId = {},
        QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Reads the rows again; false (the rows kept) when the store cannot.
    bool reload();
    [[nodiscard]] const std::vector<ExternalTableResult>& rows() const noexcept { return m_rows; }

private:
    QPointer<AccountsContext> m_context;
    QString m_accountId;
    std::vector<ExternalTableResult> m_rows;
};

} // namespace vorn
