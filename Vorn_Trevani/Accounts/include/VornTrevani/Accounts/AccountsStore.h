#pragma once
// The accounts store: one SQLite file (WAL) under the user's data folder,
// "$XDG_DATA_HOME/vorn-trevani/AccountsAndSources.sqlite", with one table per
// entity (AccountsSchema.h) and the caches of listed tables and local files.
//
// Exactly one process writes it: the application instance that holds the
// single-instance lock opens it read-write and creates or migrates it; every
// other process (a second instance, the S3 file system) opens it read-only
// and never creates it. The schema is versioned ("PRAGMA user_version") and
// stamped as ours ("PRAGMA application_id"); a file that is not an accounts
// store, or is damaged, is reported and never written over, so a bad file
// loses no account list. A store of a newer version opens read-only.
//
// Values that cannot be read (a JSON column that is not the expected JSON, a
// number that is text) are left out of their row and named in the row's
// problems; the rest of the row and every other row still read.
//
// One connection per object: use each object on one thread at a time. Other
// threads open their own (the monitors' background writes, the credentials
// loader); SQLite serialises the writers (busy timeout 5 s), and a reader
// sees each transaction whole.

#include "VornTrevani/Accounts/AccountsSchema.h"
#include "VornTrevani/Accounts/MonitorTableResult.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace vorn {

// One row of the file index: a data file, data folder or project of the
// user's home folder.
struct LocalSourceResult {
    QString name;
    QString path;
    QString contentType; // the extension's kind, as the index names it
    bool isFolder = false;
    std::optional<double> size; // bytes

    bool operator==(const LocalSourceResult&) const = default;
};

// One stored row of an account entity.
struct StoredRow {
    QString id;
    QString externalAccount; // kind rows: the id of their account
    QVariantHash values;     // attribute → value; an absent attribute is NULL
    QStringList problems;    // what could not be read, per attribute
};

// One change of a save: a row inserted (with every attribute given), updated
// (the attributes given) or deleted.
struct RowChange {
    enum class Kind { insert, update, remove };
    Kind kind = Kind::update;
    const EntityDescription* entity = nullptr;
    QString id;
    QString externalAccount; // for an inserted kind row
    QVariantHash values;
};

class AccountsStore {
public:
    enum class Access { readWrite, readOnly };

    // "$XDG_DATA_HOME/vorn-trevani/AccountsAndSources.sqlite" (the XDG
    // default when the variable is unset).
    [[nodiscard]] static QString defaultPath();

    // Opens the store at `path`. The writer makes the folder (0700) and the
    // file (0600) when missing and brings the schema to this version. None,
    // with the reason in `problem`, when the file cannot be opened, is not an
    // accounts store or is damaged; a read-only open of a missing file gives
    // none with an empty problem (no account was ever stored). A store of a
    // newer version opens read-only, with the reason in `problem`.
    [[nodiscard]] static std::unique_ptr<AccountsStore> open(const QString& path, Access access, QString* problem);

    ~AccountsStore();
    AccountsStore(const AccountsStore&) = delete;
    AccountsStore& operator=(const AccountsStore&) = delete;

    [[nodiscard]] Access access() const noexcept { return m_access; }
    [[nodiscard]] const QString& path() const noexcept { return m_path; }

    // Every row of an entity, in the store's order; none on a failed read.
    [[nodiscard]] std::optional<std::vector<StoredRow>> fetchRows(const EntityDescription& entity, QString* problem) const;

    // The changes in one transaction (deleting an account deletes its kind
    // row and its cached tables with it); false and nothing changed on failure.
    bool write(const std::vector<RowChange>& changes, QString* problem);

    // Replaces every cached table of the account with `rows`, in one
    // transaction; false and the old rows kept on failure (an account that
    // is gone included).
    bool replaceTables(const QString& accountId, const QString& rawAccountType,
        const std::vector<MonitorTableResult>& rows, QString* problem);
    bool deleteTables(const QString& accountId, QString* problem);
    // The cached tables of one account (of every account when empty), in
    // listing order.
    [[nodiscard]] std::optional<std::vector<ExternalTableResult>> tables(const QString& accountId, QString* problem) const;

    // The file index (LocalFileMonitor of the search): every row replaced in
    // one transaction; false and the old rows kept on failure.
    bool replaceLocalSources(const std::vector<LocalSourceResult>& rows, QString* problem);
    [[nodiscard]] std::optional<std::vector<LocalSourceResult>> localSources(QString* problem) const;

    // Every keychain key the accounts' "…_" attributes hold.
    [[nodiscard]] std::optional<QSet<QString>> secretKeysInUse(QString* problem) const;

private:
    AccountsStore(sqlite3* database, QString path, Access access);
    bool prepareSchema(QString* problem, bool* readOnlyFromNowOn);
    bool isWritable(QString* problem) const;

    sqlite3* m_database = nullptr;
    QString m_path;
    Access m_access;
};

} // namespace vorn
