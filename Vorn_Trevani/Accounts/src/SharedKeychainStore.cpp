/*
 * Keeps many secrets in one keyring item, as a JSON object that maps keys to texts. A change loads
 * the whole object, edits a copy and writes it back under m_writing. Loading looks at the current
 * place first and moves a legacy item there when the current one is absent; a key missing from the
 * object is also looked up as a single-value item. Problems travel as texts, where empty means
 * success, and an item that cannot be parsed is set aside under its own account before it is
 * replaced.
 */
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Foundation/Uuid.h>

namespace vorn {

namespace {

KeyringItem masterItem(KeyringPlace place)
{
    return {SharedKeychainStore::masterService, SharedKeychainStore::masterAccount, place};
}

KeyringItem singleValueItem(const std::string& key, KeyringPlace place)
{
    return {SharedKeychainStore::singleValueService, key, place};
}

const std::string damagedProblem = "The keyring item that keeps the account secrets (\"Vorn Trevani Master Data\") is "
                                   "damaged: it is not a JSON object of texts.";

} // namespace

SharedKeychainStore::SharedKeychainStore(KeyringBackend& backend)
    : m_backend(backend)
{
}

std::string SharedKeychainStore::newKey()
{
    return Uuid::random().toString();
}

// Separates three outcomes: no item (`found` is false, perhaps with a problem), a readable
// dictionary, and a damaged item, whose text is kept so that write() can store it aside.
SharedKeychainStore::Loaded SharedKeychainStore::read(KeyringPlace place)
{
    const KeyringAnswer answer = m_backend.read(masterItem(place));
    Loaded loaded;
    loaded.problem = answer.problem;
    if (!answer.value)
        return loaded;
    loaded.found = true;
    const Json json = Json::parse(*answer.value, nullptr, false);
    bool valid = json.is_object();
    if (valid) {
        for (const auto& [key, secret] : json.items()) {
            if (!secret.is_string()) {
                valid = false;
                break;
            }
            loaded.dictionary.emplace(key, secret.get<std::string>());
        }
    }
    if (!valid) {
        // Entries read before the bad one are dropped too: {"a":"x","b":1} gives an empty
        // dictionary, not one that holds `a`.
        loaded.dictionary.clear();
        loaded.damaged = true;
        loaded.problem = damagedProblem;
        loaded.damagedText = *answer.value;
    }
    return loaded;
}

SharedKeychainStore::Loaded SharedKeychainStore::load()
{
    Loaded current = read(KeyringPlace::current);
    // A problem at the current place ends the search: a locked keyring must not be taken for an
    // empty one and written over from the legacy item.
    if (current.found || !current.problem.empty())
        return current;
    Loaded legacy = read(KeyringPlace::legacy);
    if (!legacy.found || legacy.damaged || !legacy.problem.empty())
        return current;
    // An older version's item: moved to the current place, then removed there.
    std::lock_guard lock(m_writing);
    // The legacy item is removed after the write has succeeded, so a failed write leaves it in
    // place. The dictionary is then returned together with the problem: value() still finds its
    // key, while the methods that change something refuse.
    if (const std::string problem = write(legacy.dictionary, current); !problem.empty()) {
        legacy.problem = problem;
        return legacy;
    }
    (void)m_backend.remove(masterItem(KeyringPlace::legacy));
    return legacy;
}

std::string SharedKeychainStore::write(const Dictionary& dictionary, const Loaded& replaced)
{
    if (replaced.damaged) {
        const std::string kept = m_backend.write({masterService, damagedAccount, KeyringPlace::current},
            std::string(masterLabel) + " (damaged)", replaced.damagedText);
        if (!kept.empty())
            return kept;
    }
    Json json = Json::object();
    for (const auto& [key, secret] : dictionary)
        json[key] = secret;
    return m_backend.write(masterItem(KeyringPlace::current), masterLabel, json.dump());
}

std::optional<std::string> SharedKeychainStore::singleValue(const std::string& key, std::string* problem)
{
    const KeyringAnswer current = m_backend.read(singleValueItem(key, KeyringPlace::current));
    if (current.value)
        return current.value;
    const KeyringAnswer legacy = m_backend.read(singleValueItem(key, KeyringPlace::legacy));
    if (!legacy.value) {
        if (problem && !current.problem.empty())
            *problem = current.problem;
        return std::nullopt;
    }
    // Copied into the dictionary; the single-value item stays where it is.
    std::lock_guard lock(m_writing);
    Loaded loaded = load();
    if (loaded.problem.empty() || loaded.damaged) {
        // A damaged item starts again from an empty dictionary, since write() keeps its text. With
        // another problem nothing is copied, and the value found is returned all the same.
        Dictionary dictionary = loaded.damaged ? Dictionary() : loaded.dictionary;
        dictionary[key] = *legacy.value;
        (void)write(dictionary, loaded);
    }
    return legacy.value;
}

std::optional<std::string> SharedKeychainStore::value(const std::string& key, std::string* problem)
{
    const Loaded loaded = load();
    if (const auto found = loaded.dictionary.find(key); found != loaded.dictionary.end())
        return found->second;
    std::string singleProblem;
    std::optional<std::string> single = singleValue(key, &singleProblem);
    // The dictionary's problem comes first, since it may be why the key was not found. A value
    // that is found leaves `problem` untouched.
    if (!single && problem)
        *problem = !loaded.problem.empty() ? loaded.problem : singleProblem;
    return single;
}

std::string SharedKeychainStore::setValue(const std::optional<std::string>& value, const std::string& key)
{
    // Held from load() to write(), so that another writer cannot slip in between and lose its
    // change. load() may lock m_writing again on this thread, so the mutex has to be recursive.
    std::lock_guard lock(m_writing);
    const Loaded loaded = load();
    if (!loaded.problem.empty() && !loaded.damaged)
        return loaded.problem;
    Dictionary dictionary = loaded.dictionary;
    if (value) {
        const auto found = dictionary.find(key);
        // An unchanged value skips the keyring write, except over a damaged item, which is
        // replaced even so.
        if (found != dictionary.end() && found->second == *value && !loaded.damaged)
            return {};
        dictionary[key] = *value;
    } else if (dictionary.erase(key) == 0 && !loaded.damaged) {
        return {};
    }
    return write(dictionary, loaded);
}

SharedKeychainStore::Stored SharedKeychainStore::store(const std::string& value, const std::optional<std::string>& key)
{
    std::lock_guard lock(m_writing);
    const std::string chosen = key.value_or(newKey());
    const Loaded loaded = load();
    if (!loaded.problem.empty() && !loaded.damaged)
        return {std::nullopt, loaded.problem};
    Dictionary dictionary = loaded.dictionary;
    dictionary[chosen] = value;
    if (std::string problem = write(dictionary, loaded); !problem.empty())
        return {std::nullopt, std::move(problem)};
    return {chosen, {}};
}

std::string SharedKeychainStore::removeKeys(const std::vector<std::string>& keys)
{
    std::lock_guard lock(m_writing);
    const Loaded loaded = load();
    // Damage is refused here, unlike in setValue() and store(): an unreadable item does not tell
    // which keys it holds.
    if (!loaded.problem.empty())
        return loaded.problem;
    Dictionary dictionary = loaded.dictionary;
    size_t removed = 0;
    for (const std::string& key : keys)
        removed += dictionary.erase(key);
    return removed == 0 ? std::string() : write(dictionary, loaded);
}

std::variant<size_t, std::string> SharedKeychainStore::keepOnly(const std::set<std::string>& inUse)
{
    std::lock_guard lock(m_writing);
    const Loaded loaded = load();
    if (!loaded.problem.empty())
        return loaded.problem;
    Dictionary dictionary;
    for (const auto& [key, secret] : loaded.dictionary)
        if (inUse.contains(key))
            dictionary.emplace(key, secret);
    // Example: {a, b, c} with `a` and `d` in use keeps one entry, so `removed` is 2. A key in use
    // that is not stored changes nothing.
    const size_t removed = loaded.dictionary.size() - dictionary.size();
    if (removed == 0)
        return removed;
    if (std::string problem = write(dictionary, loaded); !problem.empty())
        return problem;
    return removed;
}

SharedKeychainStore::Snapshot SharedKeychainStore::snapshot()
{
    return Snapshot(*this, load());
}

std::optional<std::string> SharedKeychainStore::Snapshot::value(const std::string& key) const
{
    // The dictionary is the one loaded when the snapshot was taken, but a key missing from it is
    // asked of the store at the time of the call, so the store must outlive the snapshot.
    if (const auto found = m_loaded.dictionary.find(key); found != m_loaded.dictionary.end())
        return found->second;
    return m_store->singleValue(key, nullptr);
}

} // namespace vorn
