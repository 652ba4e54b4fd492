/*
 * Keeps one account row as attribute values, where a secret attribute holds only the key under
 * which the shared keychain stores the secret. Changes go through setValue(), which records the
 * attribute and signals it; setSecureValue() keeps keychain, attribute and the context's record of
 * present secrets in step. Work that needs the keychain or the store goes through the context,
 * which is checked first because it may be gone.
 */
#include "VornTrevani/Accounts/AccountObject.h"

#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/Platform/ExactValue.h"
#include "VornTrevani/Platform/Logging.h"

namespace vorn {

// The context is also the QObject parent, so it deletes this object when it is destroyed itself.
AccountObject::AccountObject(const EntityDescription& entity, QString id, AccountsContext& context)
    : QObject(&context)
    , m_entity(entity)
    , m_id(std::move(id))
    , m_context(&context)
{
}

AccountsContext* AccountObject::context() const
{
    return static_cast<AccountsContext*>(m_context.data());
}

void AccountObject::setValue(const QString& attribute, const QVariant& value)
{
    // An attribute the entity does not describe is dropped before anything changes.
    if (!VORN_CHECK(m_entity.attribute(attribute) != nullptr))
        return;
    const bool clear = !value.isValid() || value.isNull();
    const QVariant current = m_values.value(attribute);
    // Clearing an absent attribute or setting an equal value ends here, so neither marks a change
    // nor emits a signal.
    if (clear ? !current.isValid() : current == value)
        return;
    if (clear)
        m_values.remove(attribute);
    else
        m_values.insert(attribute, value);
    m_changed.insert(attribute);
    emit attributeChanged(attribute);
}

std::optional<QString> AccountObject::text(const QString& attribute) const
{
    return exactValue<QString>(m_values.value(attribute));
}

qint64 AccountObject::integer(const QString& attribute, qint64 fallback) const
{
    return exactValue<qint64>(m_values.value(attribute)).value_or(fallback);
}

bool AccountObject::boolean(const QString& attribute) const
{
    return exactValue<bool>(m_values.value(attribute)).value_or(false);
}

QStringList AccountObject::textList(const QString& attribute) const
{
    return exactValue<QStringList>(m_values.value(attribute)).value_or(QStringList());
}

QVariantMap AccountObject::textMap(const QString& attribute) const
{
    return exactValue<QVariantMap>(m_values.value(attribute)).value_or(QVariantMap());
}

// Takes two steps: the attribute gives the key, the keychain gives the secret. None can mean no
// key, no context, no such secret or a keyring that failed, since the keychain's problem is not
// asked for here.
std::optional<QString> AccountObject::secureValue(const QString& attribute) const
{
    const std::optional<QString> key = text(attribute);
    if (!key || !context())
        return std::nullopt;
    std::optional<std::string> secret = context()->keychain().value(key->toStdString());
    if (!secret)
        return std::nullopt;
    return QString::fromStdString(*secret);
}

bool AccountObject::hasSecret(const QString& attribute) const
{
    const std::optional<QString> key = text(attribute);
    // Asks the context's record, not the keychain, so no secret is read to answer.
    return key && context() && context()->isSecretPresent(*key);
}

// Key and secret present: replaced under the same key. Key only: removed. Secret only: stored
// under a new key. Neither: nothing to do. An empty problem in the result means success; with save
// false, the caller has to save the store for a changed attribute to last.
SecretWrite AccountObject::setSecureValue(const std::optional<QString>& secret, const QString& attribute, bool save)
{
    if (!VORN_CHECK(isSecretKeyAttribute(attribute) && m_entity.attribute(attribute) != nullptr))
        return {QStringLiteral("%1 is not a secret of this account.").arg(attribute)};
    AccountsContext* context = this->context();
    if (!context)
        return {QStringLiteral("The account was removed.")};
    QString problem;
    if (!context->ensureWritable(&problem))
        return {problem};
    SharedKeychainStore& keychain = context->keychain();
    const std::optional<QString> key = text(attribute);
    // The key stays the same, so the row does not change and the store needs no saving.
    if (key && secret) {
        const std::string failure = keychain.setValue(secret->toStdString(), key->toStdString());
        if (!failure.empty())
            return {QStringLiteral("The secret was not saved. %1").arg(QString::fromStdString(failure))};
        context->noteSecret(*key, true);
        secretPresenceChanged();
        return {};
    }
    if (key) {
        // The attribute is cleared even when the keyring cannot be reached
        // now: the secret left behind is removed at the next start.
        const std::string failure = keychain.setValue(std::nullopt, key->toStdString());
        setValue(attribute, {});
        context->noteSecret(*key, false);
        secretPresenceChanged();
        if (save)
            context->saveAccountsStore(&problem);
        // A keyring failure is reported ahead of a failed save, whose problem is then not
        // returned.
        if (!failure.empty())
            return {QStringLiteral("The secret could not be removed from the keyring. %1").arg(QString::fromStdString(failure))};
        return {problem};
    }
    if (!secret)
        return {};
    // The secret is stored before the attribute is set, so a failed write leaves no key pointing
    // at nothing.
    const SharedKeychainStore::Stored stored = keychain.store(secret->toStdString());
    if (!stored.key)
        return {QStringLiteral("The secret was not saved. %1").arg(QString::fromStdString(stored.problem))};
    const QString newKey = QString::fromStdString(*stored.key);
    setValue(attribute, newKey);
    context->noteSecret(newKey, true);
    secretPresenceChanged();
    if (save)
        context->saveAccountsStore(&problem);
    return {problem};
}

// Gives the callback a hash from attribute to secret; attributes without a key or a secret are
// left out of it. Without a context the callback is never called.
void AccountObject::readSecretsInBackground(
    const QStringList& attributes, std::function<void(const QHash<QString, QString>&)> then)
{
    AccountsContext* context = this->context();
    if (!context)
        return;
    // Keys are collected before the background work starts, so that work uses its own copies and
    // the keychain and never touches this object's values.
    QHash<QString, QString> keys;
    for (const QString& attribute : attributes)
        if (const std::optional<QString> key = text(attribute))
            keys.insert(attribute, *key);
    SharedKeychainStore* keychain = &context->keychain();
    context->runInBackground(this, [keychain, keys, then = std::move(then)]() -> std::function<void()> {
        // One snapshot serves all the keys, so the dictionary is read once instead of once per
        // attribute.
        const SharedKeychainStore::Snapshot secrets = keychain->snapshot();
        QHash<QString, QString> found;
        for (auto each = keys.begin(); each != keys.end(); ++each)
            if (const std::optional<std::string> secret = secrets.value(each.value().toStdString()))
                found.insert(each.key(), QString::fromStdString(*secret));
        return [then, found] { then(found); };
    });
}

} // namespace vorn
