#pragma once
// The rows of the accounts list: one per account of the manager, in its
// order, reset whenever the list changes; a row changes when its account's
// name, status, status message or table count does.
//
// Per row: the display text is the name ("Unnamed Account" without one);
// the tooltip is the kind's raw text ("Amazon Web Services" for an unknown
// kind); logoRole names the kind's logo ("aws", "google", "clickhouse",
// "motherduck", "postgres"); statusRole is an AccountStatus, statusTextRole
// its words ("Connected", "Connecting...", "Disconnected"; "N tables" once
// a connected account's listing finished), statusMessageRole the last
// problem; tableCountRole −1 before a listing finished.
//
// Main thread only.

#include <QAbstractListModel>
#include <QPointer>

namespace vorn {

class ExternalAccount;
class ExternalAccountsManager;

class ExternalAccountsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        accountIdRole = Qt::UserRole + 1,
        kindRole,
        logoRole,
        statusRole,
        statusTextRole,
        statusMessageRole,
        tableCountRole,
    };

    explicit ExternalAccountsModel(ExternalAccountsManager& manager, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row of an account; −1 when it is not listed.
    [[nodiscard]] int rowOf(const QString& accountId) const;

private:
    void reset();
    void rowChanged(ExternalAccount* account);

    QPointer<ExternalAccountsManager> m_manager;
    QList<QPointer<ExternalAccount>> m_rows;
};

} // namespace vorn
