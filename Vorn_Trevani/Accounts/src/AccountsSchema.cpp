/*
 * Describes the stored entities as data, a list of attribute names and types for each, and derives
 * the SQL schema from it. The store builds its queries from the same descriptions, so tables and
 * queries agree. An attribute whose name ends in an underscore holds the keychain key of a secret,
 * not the secret, and is recognised by that ending alone.
 */
#include "VornTrevani/Accounts/AccountsSchema.h"

#include <CVornCore/Sql/SqlQuoting.h>

namespace vorn {

namespace {

using T = AttributeType;

// Has to agree with how the store binds and reads values: booleans as the integers 0 and 1, lists
// and maps as JSON text.
const char* sqlTypeOf(AttributeType type)
{
    switch (type) {
    case T::integer:
    case T::boolean:
        return "INTEGER";
    case T::real:
        return "REAL";
    case T::text:
    case T::textList:
    case T::textMap:
        return "TEXT";
    }
    return "TEXT";
}

QString quoted(const char* identifier)
{
    return QString::fromStdString(cvorn::quoteIdentifier(identifier));
}

} // namespace

// A linear search, null for an unknown name. The pointer leads into this description's own list.
const AttributeDescription* EntityDescription::attribute(const QString& name) const
{
    for (const AttributeDescription& each : attributes)
        if (name == QLatin1String(each.name))
            return &each;
    return nullptr;
}

const EntityDescription& externalAccountEntity()
{
    // Built on the first call and kept to the end of the process, so row changes can hold pointers
    // to it. The missing kind marks the account itself.
    static const EntityDescription entity{
        "ExternalAccount", {{"name", T::text}, {"rawAccountType", T::text}, {"sortOrder", T::integer}}, std::nullopt};
    return entity;
}

// The order of the attributes is the column order of CREATE TABLE and of the SELECT in fetchRows.
// A changed list does not reach a file already made: prepareSchema takes one with the current
// version as it is, and queries then name columns that it lacks.
const EntityDescription& kindEntity(AccountType type)
{
    static const EntityDescription aws{"AwsAccount",
        {{"accessKey", T::text}, {"accountId", T::integer}, {"rawAthenaRegionSettings", T::textList},
            {"rawRegions", T::textList}, {"rawSearchableRegions", T::textList}, {"resourceName", T::text},
            {"secretAccessKey_", T::text}, {"sessionToken_", T::text}},
        AccountType::aws};
    static const EntityDescription google{"GoogleAccount",
        {{"accessToken_", T::text}, {"idToken_", T::text}, {"refreshToken_", T::text},
            {"defaultCredentials_", T::text}, {"serviceCredentials_", T::text}, {"expiration", T::integer},
            {"issued", T::integer}, {"email", T::text}, {"name", T::text}, {"givenName", T::text},
            {"familyName", T::text}, {"locale", T::text}, {"emailVerified", T::boolean}, {"picture", T::text},
            {"rawProjects", T::textList}, {"rawSearchableProjects", T::textList}, {"rawBucketByProject", T::textMap}},
        AccountType::google};
    static const EntityDescription clickHouse{"ClickHouseAccount",
        {{"host", T::text}, {"port", T::integer}, {"use_ssl", T::boolean}, {"user_", T::text}, {"password_", T::text}},
        AccountType::clickHouse};
    static const EntityDescription motherDuck{"MotherDuckAccount", {{"token_", T::text}}, AccountType::motherDuck};
    static const EntityDescription postgres{"PostgresAccount",
        {{"host", T::text}, {"port", T::integer}, {"sslMode", T::text}, {"database", T::text}, {"user_", T::text},
            {"password_", T::text}},
        AccountType::postgres};
    switch (type) {
    case AccountType::aws:
        return aws;
    case AccountType::google:
        return google;
    case AccountType::clickHouse:
        return clickHouse;
    case AccountType::motherDuck:
        return motherDuck;
    case AccountType::postgres:
        return postgres;
    }
    // Only a value outside the cases above gets here; a reference has to be returned in any case.
    return aws;
}

const std::vector<const EntityDescription*>& accountEntities()
{
    // The account comes first, so that while loading, the kind rows find their account already
    // adopted.
    static const std::vector<const EntityDescription*> entities = {&externalAccountEntity(),
        &kindEntity(AccountType::aws), &kindEntity(AccountType::google), &kindEntity(AccountType::clickHouse),
        &kindEntity(AccountType::motherDuck), &kindEntity(AccountType::postgres)};
    return entities;
}

// So secretAccessKey_ counts, while accessKey does not and has its value in the table itself.
bool isSecretKeyAttribute(const QString& name)
{
    return name.endsWith(u'_');
}

std::vector<QString> secretKeyAttributes(const EntityDescription& entity)
{
    std::vector<QString> names;
    for (const AttributeDescription& attribute : entity.attributes)
        if (isSecretKeyAttribute(QLatin1String(attribute.name)))
            names.push_back(QLatin1String(attribute.name));
    return names;
}

// prepareSchema runs these in one transaction, in this order, on a file without tables.
std::vector<QString> accountsSchemaStatements()
{
    std::vector<QString> statements;
    for (const EntityDescription* entity : accountEntities()) {
        QString columns = QStringLiteral("id TEXT PRIMARY KEY NOT NULL");
        // UNIQUE allows an account one row of each kind. The cascade removes that row with its
        // account, but only on connections that have foreign keys switched on, as
        // AccountsStore::open does.
        if (entity->kind)
            columns += QStringLiteral(", externalAccount TEXT NOT NULL UNIQUE REFERENCES ExternalAccount(id) ON DELETE CASCADE");
        // The attribute port of type integer adds a column port INTEGER, with its name quoted.
        for (const AttributeDescription& attribute : entity->attributes)
            columns += QStringLiteral(", %1 %2").arg(quoted(attribute.name), QLatin1String(sqlTypeOf(attribute.type)));
        statements.push_back(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(entity->name), columns));
    }
    // The monitors' cache: one row per listed table, replaced account by account.
    statements.push_back(QStringLiteral(
        "CREATE TABLE ExternalTableResult (rowNumber INTEGER PRIMARY KEY, "
        "account TEXT NOT NULL REFERENCES ExternalAccount(id) ON DELETE CASCADE, "
        "id TEXT, rawAccountType TEXT, \"table\" TEXT, rawData TEXT)"));
    // Serves the lookups by account: the lowest and highest row number in accountRows, the delete
    // in planRewrite and the cascade.
    statements.push_back(QStringLiteral("CREATE INDEX ExternalTableResultByAccount ON ExternalTableResult(account)"));
    // The local file index's findings (written by the file monitor).
    statements.push_back(QStringLiteral("CREATE TABLE LocalSourceResult (rowNumber INTEGER PRIMARY KEY, name TEXT, "
                                        "path TEXT, contentType TEXT, isFolder INTEGER, size REAL)"));
    // An empty entity of the model nothing reads or writes.
    statements.push_back(QStringLiteral("CREATE TABLE Entity (id TEXT PRIMARY KEY NOT NULL)"));
    return statements;
}

} // namespace vorn
