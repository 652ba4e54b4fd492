#pragma once
// Every account secret (passwords, tokens, secret keys, credential files) in
// ONE keyring item, shared with the side processes: service
// "com.vorntrevani.masterdata", account "com.vorntrevani.secure-data",
// label "Vorn Trevani Master Data", holding a JSON object that maps a key
// (an upper-case UUID, the value of an account's "…_" attribute) to its
// secret. Nothing is cached: every operation reads the item afresh (and a
// write rewrites it), so a changed secret is seen at once everywhere.
//
// Older forms are still read: the item in the legacy place (moved to the
// current place on first read, then deleted there), and one item per secret
// under service "com.vorntrevani.single" with the key as account (current
// place: returned and left; legacy place: copied into the dictionary and
// left).
//
// Unlike the forms this replaces, failures are not silent: every operation
// reports the keyring's problem (no keyring, locked, …) in words to show. An
// item that is not a JSON object of texts is damaged: reads report it, and
// the next write first keeps the damaged text in an item of its own
// (account "com.vorntrevani.secure-data.damaged") so no secret is lost.
//
// Any thread: writes of this process are serialised (read-modify-write);
// readers see the old or the new item.

#include "VornTrevani/Accounts/KeyringBackend.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

class SharedKeychainStore {
public:
    static constexpr const char* masterService = "com.vorntrevani.masterdata";
    static constexpr const char* masterAccount = "com.vorntrevani.secure-data";
    static constexpr const char* damagedAccount = "com.vorntrevani.secure-data.damaged";
    static constexpr const char* singleValueService = "com.vorntrevani.single";
    static constexpr const char* masterLabel = "Vorn Trevani Master Data";

    using Dictionary = std::map<std::string, std::string>;

    // The dictionary as one read found it.
    struct Loaded {
        Dictionary dictionary;
        std::string problem; // not empty: the keyring could not be read, or the item is damaged
        bool damaged = false;
        bool found = false;       // the item exists
        std::string damagedText;  // the damaged item's text, kept aside before it is replaced
    };

    // A key and its secret, or the problem.
    struct Stored {
        std::optional<std::string> key;
        std::string problem;
    };

    explicit SharedKeychainStore(KeyringBackend& backend);

    // A fresh key: the upper-case text of a random UUID.
    [[nodiscard]] static std::string newKey();

    // The current dictionary; one in the legacy place is moved first.
    [[nodiscard]] Loaded load();
    // The secret under `key`, from the dictionary or a single-value item;
    // none when there is none (`problem` says why when the keyring failed).
    [[nodiscard]] std::optional<std::string> value(const std::string& key, std::string* problem = nullptr);
    // Stores a secret under an existing key, or removes the key when `value`
    // is none; the problem, or empty.
    [[nodiscard]] std::string setValue(const std::optional<std::string>& value, const std::string& key);
    // Stores a secret under `key`, or under a new key; the key when the write
    // succeeded.
    [[nodiscard]] Stored store(const std::string& value, const std::optional<std::string>& key = std::nullopt);
    // Removes the keys (an account's secrets) in one write.
    [[nodiscard]] std::string removeKeys(const std::vector<std::string>& keys);
    // Removes every key not in `inUse` (secrets of accounts that are gone);
    // the number removed, or the problem.
    [[nodiscard]] std::variant<size_t, std::string> keepOnly(const std::set<std::string>& inUse);

    // The secrets of one moment, for a reader that needs several (the
    // credentials loader, a listing run): one read of the dictionary, and
    // single-value items looked up only for keys it lacks.
    class Snapshot {
    public:
        [[nodiscard]] std::optional<std::string> value(const std::string& key) const;
        [[nodiscard]] const std::string& problem() const noexcept { return m_loaded.problem; }

    private:
        friend class SharedKeychainStore;
        Snapshot(SharedKeychainStore& store, Loaded loaded)
            : m_store(&store)
            , m_loaded(std::move(loaded))
        {
        }
        SharedKeychainStore* m_store;
        Loaded m_loaded;
    };
    [[nodiscard]] Snapshot snapshot();

private:
    [[nodiscard]] Loaded read(KeyringPlace place);
    [[nodiscard]] std::string write(const Dictionary& dictionary, const Loaded& replaced);
    [[nodiscard]] std::optional<std::string> singleValue(const std::string& key, std::string* problem);

    KeyringBackend& m_backend;
    std::recursive_mutex m_writing;
};

} // namespace vorn
