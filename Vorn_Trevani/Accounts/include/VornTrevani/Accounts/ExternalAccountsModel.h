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

#include <optional>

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

    static constexpr const char* rowMimeType = "com.vorntrevani.account-row";

    explicit ExternalAccountsModel(ExternalAccountsManager& manager, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    [[nodiscard]] Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    // The row a payload names: a decimal integer (an optional leading "+" or
    // "-"); none when there is none or it is not a number.
    [[nodiscard]] static std::optional<int> draggedRow(const QMimeData* data);

    // The row of an account; −1 when it is not listed.
    [[nodiscard]] int rowOf(const QString& accountId) const;

signals:
    // The account at `from` is to go before the row `dropRow` (the row count:
    // to the end).
    void moveRequested(int from, int dropRow);

private:
    void reset();
    void rowChanged(ExternalAccount* account);

    QPointer<ExternalAccountsManager> m_manager;
    QList<QPointer<ExternalAccount>> m_rows;
};

} // namespace vorn
