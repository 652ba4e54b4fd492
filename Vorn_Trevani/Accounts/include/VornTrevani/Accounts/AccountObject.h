#pragma once
// One row of an account entity as the main thread works with it: the
// common account row (ExternalAccount) or the row of its kind (AwsAccount,
// …). Attributes are read and written by name, as the store names them;
// a change is kept in the object until its context saves.
//
// Secure attributes: an attribute whose name ends in "_" holds the keychain
// key of a secret, never the secret. secureValue() reads the secret afresh
// from the keyring; setSecureValue() stores, replaces or clears it (see
// there). Whether a key's secret exists is known from the context's record
// of the keyring (refreshed on every fetch and kept by every write), so a
// status can be shown without asking the keyring again.
//
// Owned by its AccountsContext; main thread only. context() is null once
// the object was deleted and saved, or its context is gone.

#include "VornTrevani/Accounts/AccountsSchema.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>
#include <optional>

namespace vorn {

class AccountsContext;

// The outcome of a secret write: the keyring's or the store's problem, in
// words to show, or none.
struct SecretWrite {
    QString problem;
    [[nodiscard]] bool succeeded() const noexcept { return problem.isEmpty(); }
};

class AccountObject : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] const EntityDescription& entity() const noexcept { return m_entity; }
    [[nodiscard]] const QString& objectId() const noexcept { return m_id; }
    [[nodiscard]] AccountsContext* context() const;

    // The stored value (an invalid QVariant when absent).
    [[nodiscard]] QVariant value(const QString& attribute) const { return m_values.value(attribute); }
    // Sets a value (an invalid QVariant clears it); unknown names are refused.
    void setValue(const QString& attribute, const QVariant& value);
    [[nodiscard]] const QVariantHash& values() const noexcept { return m_values; }

    // Typed readers: none (or the fallback) when absent or of another type.
    [[nodiscard]] std::optional<QString> text(const QString& attribute) const;
    [[nodiscard]] qint64 integer(const QString& attribute, qint64 fallback = 0) const;
    [[nodiscard]] bool boolean(const QString& attribute) const;
    [[nodiscard]] QStringList textList(const QString& attribute) const;
    [[nodiscard]] QVariantMap textMap(const QString& attribute) const;

    // The secret the key in `attribute` names, read from the keyring now;
    // none when the attribute holds no key or the keyring has no such secret.
    [[nodiscard]] std::optional<QString> secureValue(const QString& attribute) const;
    // Whether the keyring holds the attribute's secret (as last known).
    [[nodiscard]] bool hasSecret(const QString& attribute) const;
    // Stores, replaces or clears the secret of `attribute`:
    // - a key there and a secret: the secret is written under that key; the
    //   attribute does not change (nothing to save);
    // - a key there and no secret: the key is removed from the keyring, the
    //   attribute cleared and the store saved;
    // - no key and a secret: the secret is stored under a new key, which the
    //   attribute then holds, and the store is saved; when the keyring
    //   refuses, the attribute stays without a key;
    // - no key and no secret: nothing.
    // An empty text is a secret like any other. The problem says what went
    // wrong (no keyring, a read-only store, …). A flow that stores several
    // values at once passes `save` false and saves once at its end (so one
    // save, and one listing run, follows one connection).
    SecretWrite setSecureValue(const std::optional<QString>& secret, const QString& attribute, bool save = true);

    // Reads the secrets of `attributes` off the main thread (the keyring can
    // take a moment); `then` gets them on the main thread, absent ones left
    // out, unless this object is gone by then.
    void readSecretsInBackground(const QStringList& attributes, std::function<void(const QHash<QString, QString>&)> then);

    // What of this row could not be read from the store.
    [[nodiscard]] const QStringList& loadProblems() const noexcept { return m_loadProblems; }

    [[nodiscard]] bool isInserted() const noexcept { return m_inserted; }
    [[nodiscard]] bool isDeleted() const noexcept { return m_deleted; }
    [[nodiscard]] bool hasChanges() const noexcept { return m_inserted || m_deleted || !m_changed.isEmpty(); }

signals:
    void attributeChanged(const QString& attribute);

protected:
    AccountObject(const EntityDescription& entity, QString id, AccountsContext& context);
    // The keyring's record changed for one of this object's keys.
    virtual void secretPresenceChanged() { }

private:
    friend class AccountsContext;

    const EntityDescription& m_entity;
    QString m_id;
    QPointer<QObject> m_context; // the AccountsContext
    QVariantHash m_values;
    QSet<QString> m_changed;
    QStringList m_loadProblems;
    bool m_inserted = false;
    bool m_deleted = false;
};

} // namespace vorn
