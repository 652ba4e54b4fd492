/*
 * Keeps one live object for each stored account row and kind row, and moves changes between these
 * objects, the accounts store and the keychain. fetchAccounts turns rows into objects through
 * makeObject and adopt, which fill m_objects by id and m_kinds by account and kind. Insertions and
 * deletions only set marks on the objects; save turns the marks into one list of row changes and
 * clears them once the store has taken it. Secrets stay in the keychain under keys held in text
 * attributes, so the context also tracks which of those keys are present. Without a store it still
 * exists and hands out the reason.
 */
#include "VornTrevani/Accounts/AccountsContext.h"

#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Foundation/Uuid.h>

#include <QThreadPool>

#include <algorithm>
#include <set>

VORN_LOGGING_CATEGORY(lcAccounts, "Accounts")

namespace vorn {

namespace {

// Account "a1" and entity "AwsAccount" give "a1/AwsAccount", so m_kinds has room for one row per
// account and kind.
QString kindKey(const QString& accountId, const char* entity)
{
    return accountId + u'/' + QLatin1String(entity);
}

} // namespace

AccountsContext::AccountsContext(AccountsStore* store, SharedKeychainStore& keychain, AccountsEnvironment environment,
    QString storeProblem, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_keychain(keychain)
    , m_environment(std::move(environment))
    , m_storeProblem(std::move(storeProblem))
{
    // Queued signal connections copy their arguments through the metatype system, which has to
    // know the type.
    qRegisterMetaType<vorn::AccountsChanges>();
    // A missing store without a reason gets a general one, so that the methods failing on it have
    // a text to hand out.
    if (!m_store && m_storeProblem.isEmpty())
        m_storeProblem = tr("The accounts store cannot be opened.");
}

AccountsContext::~AccountsContext() = default;

// The two causes of refusal get different texts: with no store at all it is the reason kept since
// construction, with a store open for reading only the hint at the other window. A null problem is
// allowed. After true, m_store is known not to be null, which save and removeOrphanedSecrets rely
// on.
bool AccountsContext::ensureWritable(QString* problem) const
{
    if (m_store && m_store->access() == AccountsStore::Access::readWrite)
        return true;
    if (problem)
        *problem = !m_store ? m_storeProblem
                            : tr("Another Vorn Trevani window of this user keeps the accounts; changes can only be made there.");
    return false;
}

// Picks the class that matches the entity; an entity without a kind is the account itself. For a
// kind object the caller must set m_externalAccountId before adopt, which builds the m_kinds key
// from it.
AccountObject* AccountsContext::makeObject(const EntityDescription& entity, const QString& id)
{
    // The kind rows get their account when they are adopted.
    if (!entity.kind)
        return new ExternalAccount(id, *this);
    switch (*entity.kind) {
    case AccountType::aws:
        return new AwsAccount(id, QString(), *this);
    case AccountType::google:
        return new GoogleAccount(id, QString(), *this);
    case AccountType::clickHouse:
        return new ClickHouseAccount(id, QString(), *this);
    case AccountType::motherDuck:
        return new MotherDuckAccount(id, QString(), *this);
    case AccountType::postgres:
        return new PostgresAccount(id, QString(), *this);
    }
    // Reached only by a value outside the cases above. Without a default case, compilers can warn
    // when a new account type is not handled here.
    return nullptr;
}

// Enters the object in the maps and ties account and kind row together whichever of the two comes
// first: a kind row looks up its account, an account looks for kind rows already known. A kind row
// whose account is unknown is kept all the same, and the account picks it up when it is adopted
// itself.
void AccountsContext::adopt(AccountObject* object)
{
    m_objects.insert(object->objectId(), object);
    if (auto* kind = qobject_cast<AccountKindObject*>(object)) {
        m_kinds.insert(kindKey(kind->externalAccountId(), kind->entity().name), kind);
        if (ExternalAccount* owner = account(kind->externalAccountId()))
            owner->watchKind(kind);
    } else if (auto* owner = qobject_cast<ExternalAccount*>(object)) {
        for (const AccountType type : allAccountTypes)
            if (AccountKindObject* row = kindObject(owner->objectId(), type))
                owner->watchKind(row);
    }
}

// Merges the stored rows into the live objects instead of replacing them, so pointers to objects
// whose rows still exist stay valid. If an entity cannot be read, the result is nullopt and
// neither the removal pass nor accountsDidChange follows, though entities read before it have been
// merged by then.
std::optional<QList<ExternalAccount*>> AccountsContext::fetchAccounts(QString* problem)
{
    if (!m_store) {
        if (problem)
            *problem = m_storeProblem;
        return std::nullopt;
    }
    // Ids of accounts and kind rows share this set, as they share m_objects.
    QSet<QString> seen;
    for (const EntityDescription* entity : accountEntities()) {
        QString why;
        const std::optional<std::vector<StoredRow>> rows = m_store->fetchRows(*entity, &why);
        if (!rows) {
            if (problem)
                *problem = tr("The accounts cannot be read: %1").arg(why);
            return std::nullopt;
        }
        for (const StoredRow& row : *rows) {
            seen.insert(row.id);
            AccountObject* object = m_objects.value(row.id);
            const bool isNew = !object;
            if (isNew) {
                object = makeObject(*entity, row.id);
                // Must be set before adopt below, or the row would be entered in m_kinds under an
                // empty account id.
                if (auto* made = qobject_cast<AccountKindObject*>(object))
                    made->m_externalAccountId = row.externalAccount;
            }
            // An object marked for deletion keeps its values, so that cancelDeletion brings it
            // back as it was. Its id is in seen already, so the removal pass leaves it alone too.
            if (object->m_deleted)
                continue;
            // Unsaved changes of this process win over the stored values.
            const QVariantHash previous = object->m_values;
            QVariantHash merged = row.values;
            // With a stored name "A" and sort order 2, and an unsaved name "B" here, the merged
            // values are "B" and 2.
            for (const QString& changed : std::as_const(object->m_changed))
                merged.insert(changed, previous.value(changed));
            // A changed attribute without a value in previous was merged in as an invalid QVariant
            // and hides the stored one; erasing it makes the attribute read as absent.
            for (auto each = merged.begin(); each != merged.end();)
                each = each.value().isValid() ? std::next(each) : merged.erase(each);
            object->m_values = merged;
            object->m_loadProblems = row.problems;
            if (isNew) {
                adopt(object);
            } else {
                // The new values are in place by now, so a slot that reads the object sees them.
                // Only attributes whose merged value differs from the previous one are announced.
                for (const AttributeDescription& attribute : entity->attributes) {
                    const QString name = QLatin1String(attribute.name);
                    if (previous.value(name) != merged.value(name))
                        emit object->attributeChanged(name);
                }
            }
        }
    }
    // Rows gone from the store (removed by this process and saved).
    for (auto each = m_objects.begin(); each != m_objects.end();) {
        AccountObject* object = each.value();
        // An inserted object has no row yet, so its absence from the store does not mean that it
        // was removed.
        if (seen.contains(each.key()) || object->m_inserted) {
            ++each;
            continue;
        }
        // The entry in m_kinds has to go as well, or kindObject would return a pointer to an
        // object that is about to be destroyed.
        if (auto* kind = qobject_cast<AccountKindObject*>(object))
            m_kinds.remove(kindKey(kind->externalAccountId(), kind->entity().name));
        // deleteLater leaves the object alive until the event loop destroys it; in that time it no
        // longer points to this context.
        object->m_context = nullptr;
        object->deleteLater();
        each = m_objects.erase(each);
    }
    // Comes after the merge, as the keys looked up are attribute values that the merge may have
    // changed.
    refreshSecretPresence();
    // Problems of the account's row and of its kind row go into one status message. An account
    // without problems keeps the message it has.
    for (ExternalAccount* each : accounts()) {
        QStringList problems = each->loadProblems();
        if (AccountKindObject* kind = each->kindObject())
            problems += kind->loadProblems();
        if (!problems.isEmpty())
            each->setStatusMessage(tr("Some settings of this account cannot be read: %1").arg(problems.join(u"; ")));
    }
    emit accountsDidChange();
    return accounts();
}

// Null for an unknown id and for the id of a kind row. Unlike accounts(), it also finds an account
// marked for deletion.
ExternalAccount* AccountsContext::account(const QString& id) const
{
    return qobject_cast<ExternalAccount*>(m_objects.value(id));
}

QList<ExternalAccount*> AccountsContext::accounts() const
{
    QList<ExternalAccount*> list;
    for (AccountObject* object : m_objects)
        if (auto* each = qobject_cast<ExternalAccount*>(object); each && !each->isDeleted())
            list.append(each);
    // Sorted by sort order, then name, with a missing name counted as empty. The id as last key
    // makes the order the same on each call, whatever order m_objects yields.
    std::ranges::sort(list, [](const ExternalAccount* a, const ExternalAccount* b) {
        if (a->sortOrder() != b->sortOrder())
            return a->sortOrder() < b->sortOrder();
        if (a->name().value_or(QString()) != b->name().value_or(QString()))
            return a->name().value_or(QString()) < b->name().value_or(QString());
        return a->objectId() < b->objectId();
    });
    return list;
}

// A row marked for deletion is hidden but stays in m_kinds, so it shows up again after
// cancelDeletion.
AccountKindObject* AccountsContext::kindObject(const QString& accountId, AccountType type) const
{
    AccountKindObject* kind = m_kinds.value(kindKey(accountId, kindEntityName(type)));
    return kind && !kind->isDeleted() ? kind : nullptr;
}

ExternalAccount* AccountsContext::insertAccount(const QString& rawAccountType, const QString& name, qint64 sortOrder)
{
    auto* account = new ExternalAccount(QString::fromStdString(SharedKeychainStore::newKey()), *this);
    // Makes save write a whole row instead of an update, and keeps a fetchAccounts before that
    // from dropping the object.
    account->m_inserted = true;
    account->setValue(QStringLiteral("rawAccountType"), rawAccountType);
    account->setValue(QStringLiteral("name"), name);
    account->setValue(QStringLiteral("sortOrder"), sortOrder);
    adopt(account);
    emit accountsDidChange();
    return account;
}

// Nothing is written before save. The caller must not add a second row of one kind to an account:
// it would take the place of the first in m_kinds, and the table's UNIQUE account column refuses
// it at save.
AccountKindObject* AccountsContext::insertKindObject(ExternalAccount& account, AccountType type)
{
    AccountObject* object = makeObject(kindEntity(type), QString::fromStdString(SharedKeychainStore::newKey()));
    auto* kind = qobject_cast<AccountKindObject*>(object);
    if (!VORN_CHECK(kind != nullptr))
        return nullptr;
    kind->m_externalAccountId = account.objectId();
    kind->m_inserted = true;
    adopt(kind);
    return kind;
}

// Only sets marks; the rows and secrets stay until save. The kind rows are marked too, as save
// collects the secret keys from them.
void AccountsContext::deleteAccount(ExternalAccount& account)
{
    account.m_deleted = true;
    for (AccountObject* object : std::as_const(m_objects))
        if (auto* kind = qobject_cast<AccountKindObject*>(object); kind && kind->externalAccountId() == account.objectId())
            kind->m_deleted = true;
    emit accountsDidChange();
}

// Works until the next successful save, which drops the marked objects. It clears the marks that
// deleteAccount set on the account and its kind rows.
void AccountsContext::cancelDeletion(ExternalAccount& account)
{
    account.m_deleted = false;
    for (AccountObject* object : std::as_const(m_objects))
        if (auto* kind = qobject_cast<AccountKindObject*>(object); kind && kind->externalAccountId() == account.objectId())
            kind->m_deleted = false;
    emit accountsDidChange();
}

bool AccountsContext::hasChanges() const
{
    return std::ranges::any_of(m_objects, [](const AccountObject* object) { return object->hasChanges(); });
}

// Turns the marks into row changes, writes them together, and only after that clears the marks and
// drops removed objects. After a failed write everything is still marked, so save can be called
// again.
bool AccountsContext::save(QString* problem)
{
    // Tested before the access, so that a process which only reads the store succeeds when it has
    // nothing to save.
    if (!hasChanges())
        return true;
    if (!ensureWritable(problem))
        return false;
    std::vector<RowChange> changes;
    AccountsChanges saved;
    std::vector<std::string> orphanedKeys;
    QList<AccountObject*> removed;
    // Accounts before their kind rows, so an inserted kind row finds its account.
    QList<AccountObject*> ordered = m_objects.values();
    std::ranges::stable_sort(ordered, [](const AccountObject* a, const AccountObject* b) {
        return !a->entity().kind && b->entity().kind;
    });
    for (AccountObject* object : ordered) {
        if (object->m_deleted) {
            // Inserted and deleted with no save in between: the store has never held the row, so
            // only the object goes.
            if (object->m_inserted) {
                removed.append(object);
                continue;
            }
            if (!object->entity().kind) {
                // Kind rows and cached tables go with the account (one transaction).
                changes.push_back({RowChange::Kind::remove, &object->entity(), object->objectId(), {}, {}});
                saved.deletedAccountIds.append(object->objectId());
            } else {
                // The keys are noted now, since the cascade takes the rows and the objects leave
                // the maps below.
                for (const QString& attribute : secretKeyAttributes(object->entity()))
                    if (const std::optional<QString> key = object->text(attribute))
                        orphanedKeys.push_back(key->toStdString());
            }
            removed.append(object);
        } else if (object->m_inserted) {
            const auto* kind = qobject_cast<const AccountKindObject*>(object);
            changes.push_back({RowChange::Kind::insert, &object->entity(), object->objectId(),
                kind ? kind->externalAccountId() : QString(), object->m_values});
            saved.inserted.append(object);
        } else if (!object->m_changed.isEmpty()) {
            // Only the changed attributes are sent. One that was cleared has no entry in m_values,
            // so the lookup gives an invalid QVariant, which the store writes as NULL.
            QVariantHash values;
            for (const QString& attribute : std::as_const(object->m_changed))
                values.insert(attribute, object->m_values.value(attribute));
            changes.push_back({RowChange::Kind::update, &object->entity(), object->objectId(), {}, values});
            saved.updated.append(object);
        }
    }
    QString why;
    if (!m_store->write(changes, &why)) {
        if (problem)
            *problem = tr("The accounts could not be saved: %1").arg(why);
        return false;
    }
    for (AccountObject* object : std::as_const(m_objects)) {
        object->m_inserted = false;
        object->m_changed.clear();
    }
    for (AccountObject* object : std::as_const(removed)) {
        m_objects.remove(object->objectId());
        if (auto* kind = qobject_cast<AccountKindObject*>(object))
            m_kinds.remove(kindKey(kind->externalAccountId(), kind->entity().name));
        object->m_context = nullptr;
        object->deleteLater();
    }
    // The deleted accounts' secrets, after their rows are gone: a crash in
    // between leaves secrets without an account, which the next start removes.
    if (!orphanedKeys.empty()) {
        // The rows are committed by now, so a failure here is logged and save still succeeds. The
        // keys count as absent in either case.
        const std::string failure = m_keychain.removeKeys(orphanedKeys);
        if (!failure.empty())
            qCInfo(lcAccounts).noquote() << "The secrets of a removed account stay until the next start:"
                                         << QString::fromStdString(failure);
        for (const std::string& key : orphanedKeys)
            m_presentKeys.remove(QString::fromStdString(key));
    }
    // Sent when the marks are cleared and the removed objects are out of the maps, so that a slot
    // asking the context sees the saved state.
    emit didSave(saved);
    if (!removed.isEmpty())
        emit accountsDidChange();
    return true;
}

// For callers that want a failure logged and passed to the error reporter as well. The text is
// caught locally because problem may be null.
bool AccountsContext::saveAccountsStore(QString* problem)
{
    QString why;
    if (save(&why))
        return true;
    report(why);
    if (problem)
        *problem = why;
    return false;
}

// Returns an empty text on success and the problem otherwise. The keychain gets the keys to keep:
// with k1 and k2 in the store and k3 in an unsaved object, that is all three.
QString AccountsContext::removeOrphanedSecrets(size_t* removed)
{
    QString problem;
    if (!ensureWritable(&problem))
        return problem;
    // A failed read must end here, as a set with gaps would make keys in use look orphaned.
    const std::optional<QSet<QString>> inUse = m_store->secretKeysInUse(&problem);
    if (!inUse)
        return problem;
    std::set<std::string> keys;
    for (const QString& key : *inUse)
        keys.insert(key.toStdString());
    // Keys of unsaved objects of this process are in use too.
    for (const AccountObject* object : std::as_const(m_objects))
        for (const QString& attribute : secretKeyAttributes(object->entity()))
            if (const std::optional<QString> key = object->text(attribute))
                keys.insert(key->toStdString());
    const std::variant<size_t, std::string> outcome = m_keychain.keepOnly(keys);
    if (const auto* failure = std::get_if<std::string>(&outcome))
        return QString::fromStdString(*failure);
    if (removed)
        *removed = std::get<size_t>(outcome);
    return {};
}

// Updates the known presence without asking the keyring; unlike refreshSecretPresence, it does not
// notify the objects.
void AccountsContext::noteSecret(const QString& key, bool present)
{
    if (present)
        m_presentKeys.insert(key);
    else
        m_presentKeys.remove(key);
}

void AccountsContext::refreshSecretPresence()
{
    QSet<QString> keys;
    for (const AccountObject* object : std::as_const(m_objects))
        for (const QString& attribute : secretKeyAttributes(object->entity()))
            if (const std::optional<QString> key = object->text(attribute))
                keys.insert(*key);
    // No account keeps a secret (none at all, as at a first start): the
    // keyring, a round trip to the desktop's Secret Service, is not asked.
    QSet<QString> present;
    if (!keys.isEmpty()) {
        // One snapshot answers for all keys, instead of one lookup each.
        const SharedKeychainStore::Snapshot secrets = m_keychain.snapshot();
        for (const QString& key : std::as_const(keys))
            if (secrets.value(key.toStdString()))
                present.insert(key);
    }
    // The new set is in place before the objects are told, so they see the new state when they
    // ask. If it equals the old one, nobody is told.
    const QSet<QString> before = std::exchange(m_presentKeys, present);
    if (before == present)
        return;
    for (AccountObject* object : std::as_const(m_objects))
        object->secretPresenceChanged();
}

// Runs work on a pool thread; the function it returns then runs on the main thread, and an empty
// one means that nothing is left to do. The guard is tested only there, just before that second
// step, so the result for an object destroyed meanwhile is dropped. With a null guard the second
// step never runs. The work itself runs in any case, so it must not rely on the guard being alive.
void AccountsContext::runInBackground(QObject* guard, std::function<std::function<void()>()> work) const
{
    QThreadPool* pool = m_environment.pool ? m_environment.pool : &backgroundPool();
    QPointer<QObject> weakGuard(guard);
    pool->start([weakGuard, work = std::move(work)] {
        std::function<void()> then = work();
        postToMain([weakGuard, then = std::move(then)] {
            if (weakGuard && then)
                then();
        });
    });
}

// The log gets the message as it is, the error reporter, if one is set, a scrubbed copy.
void AccountsContext::report(const QString& message) const
{
    qCInfo(lcAccounts).noquote() << message;
    if (m_environment.reportError)
        m_environment.reportError(scrubbedForCrashReport(message));
}

} // namespace vorn
