#pragma once
// The entities of the accounts store and their attributes, as one table
// each (the SQL is generated from these descriptions; README.md shows it).
//
// Every attribute may be absent (NULL). Attributes whose names end in "_"
// never hold a secret: they hold the key (an upper-case UUID) under which the
// secret is kept in the keyring item of the shared keychain store. The
// transformable attributes of the model are kept as JSON text: a list of
// texts as a JSON array, a dictionary of texts as a JSON object.
//
// Each kind row names its account in the column "externalAccount" (a foreign
// key; deleting the account deletes the row). Pure data; any thread.

#include "VornTrevani/Accounts/AccountType.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

enum class AttributeType {
    text,     // TEXT
    integer,  // INTEGER (64-bit)
    boolean,  // INTEGER 0 or 1
    real,     // REAL
    textList, // TEXT: a JSON array of texts
    textMap,  // TEXT: a JSON object whose values are texts
};

struct AttributeDescription {
    const char* name;
    AttributeType type;
};

struct EntityDescription {
    const char* name;
    std::vector<AttributeDescription> attributes;
    // The kind whose own row this is; none for ExternalAccount.
    std::optional<AccountType> kind;

    [[nodiscard]] const AttributeDescription* attribute(const QString& name) const;
};

// The schema version this build writes ("PRAGMA user_version").
inline constexpr int accountsSchemaVersion = 1;
// "PRAGMA application_id" of an accounts store ("VTAS").
inline constexpr int accountsApplicationId = 0x56544153;

[[nodiscard]] const EntityDescription& externalAccountEntity();
[[nodiscard]] const EntityDescription& kindEntity(AccountType type);
// ExternalAccount, then the five kinds in declaration order.
[[nodiscard]] const std::vector<const EntityDescription*>& accountEntities();

// Whether an attribute holds a keychain key ("…_").
[[nodiscard]] bool isSecretKeyAttribute(const QString& name);
// The key attributes of an entity, in declaration order.
[[nodiscard]] std::vector<QString> secretKeyAttributes(const EntityDescription& entity);

// The statements that create the store at the current version.
[[nodiscard]] std::vector<QString> accountsSchemaStatements();

} // namespace vorn
