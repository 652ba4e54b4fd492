// libsecret's blocking calls. This file includes no Qt header: GLib's
// headers use names Qt defines as macros ("signals").

#include "VornTrevani/Accounts/SecretServiceKeyring.h"

#include <libsecret/secret.h>

#include <memory>

namespace vorn {

namespace {

// QtKeychain's schema, so that both libraries read the same item.
const SecretSchema* currentSchema()
{
    // Static, because the returned pointer must outlive the call. With
    // SECRET_SCHEMA_DONT_MATCH_NAME a lookup compares the attributes alone, so an item stored
    // under another schema name is found too. The entry with a null name ends the attribute list.
    static const SecretSchema schema = {"org.qt.keychain", SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"type", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// SECRET_SCHEMA_NONE, unlike the flag above, makes the schema name part of the match: with another
// name here the legacy items would no longer be found.
const SecretSchema* legacySchema()
{
    static const SecretSchema schema = {"com.vorntrevani.keychain.legacy", SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

struct HashTableFree {
    void operator()(GHashTable* table) const noexcept { g_hash_table_unref(table); }
};
struct ErrorFree {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
struct ObjectFree {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableFree>;

// The attributes that find the item (the texts stay owned by `item`). Items
// are written with the type too, as QtKeychain does; lookups leave it out.
Attributes attributesOf(const KeyringItem& item, bool forWriting)
{
    Attributes attributes(g_hash_table_new(g_str_hash, g_str_equal));
    // Stores bare pointers into the item's strings, so the item must stay alive and unchanged
    // until the libsecret call is over.
    const auto put = [&attributes](const char* name, const std::string& value) {
        g_hash_table_insert(attributes.get(), const_cast<char*>(name), const_cast<char*>(value.c_str()));
    };
    if (item.place == KeyringPlace::current) {
        put("server", item.service);
        put("user", item.account);
        // A lookup matches on the attributes it is given, so leaving the type out also finds an
        // item stored with another type.
        if (forWriting)
            g_hash_table_insert(attributes.get(), const_cast<char*>("type"), const_cast<char*>("plaintext"));
    } else {
        put("service", item.service);
        put("account", item.account);
    }
    return attributes;
}

// Must choose by the same test as attributesOf(): libsecret checks the attribute names against the
// schema, and `server` does not belong to the legacy one.
const SecretSchema* schemaOf(const KeyringItem& item)
{
    return item.place == KeyringPlace::current ? currentSchema() : legacySchema();
}

std::string describedFailure(const std::string& message)
{
    // Tested before the wider D-Bus case below. Example: "The name org.freedesktop.secrets was not
    // provided by any .service files" holds both parts, so the user reads that no keyring is
    // running, without the raw message.
    if (message.find("org.freedesktop.secrets") != std::string::npos
        && (message.find("not provided") != std::string::npos || message.find("ServiceUnknown") != std::string::npos))
        return "No keyring is running on this desktop: nothing answers for the Secret Service "
               "(org.freedesktop.secrets), such as GNOME Keyring or KWallet.";
    if (message.find("D-Bus") != std::string::npos || message.find("Could not connect") != std::string::npos
        || message.find("DBUS_SESSION_BUS_ADDRESS") != std::string::npos)
        return "No desktop keyring can be reached: there is no D-Bus session bus (" + message + ").";
    return "The desktop keyring refused: " + message;
}

} // namespace

// Checks in order what a secret needs: a reachable service, a default collection, and that
// collection unlocked. Returns the first obstacle as text for the user, or an empty string when
// none is found; it does not try to unlock.
std::string SecretServiceKeyring::serviceProblem()
{
    GError* raw = nullptr;
    std::unique_ptr<SecretService, ObjectFree> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw));
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (!service)
        return describedFailure(error ? error->message : "the Secret Service cannot be reached");
    // `raw` is still null here, as GLib requires of an error argument, because a failed first call
    // has already returned.
    std::unique_ptr<SecretCollection, ObjectFree> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw));
    error.reset(raw);
    if (error)
        return describedFailure(error->message);
    if (!collection)
        return "The desktop keyring has no default keyring to keep secrets in.";
    if (secret_collection_get_locked(collection.get()))
        return "The desktop keyring is locked: unlock it (for example by logging in again) and try once more.";
    return {};
}

KeyringAnswer SecretServiceKeyring::read(const KeyringItem& item)
{
    const Attributes attributes = attributesOf(item, false);
    GError* raw = nullptr;
    gchar* secret = secret_password_lookupv_sync(schemaOf(item), attributes.get(), nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    // A stored empty text comes back as a non-null pointer and so counts as found. The text is
    // copied before libsecret's own function releases the buffer.
    if (secret) {
        KeyringAnswer answer{std::string(secret), {}};
        secret_password_free(secret);
        return answer;
    }
    if (error)
        return {std::nullopt, describedFailure(error->message)};
    // Not found, or hidden by a locked keyring: only the second is a problem.
    // A keyring that was never made holds nothing yet.
    std::string problem = serviceProblem();
    // Matches on the wording of serviceProblem(): changing that sentence without this one would
    // report a keyring that was never made as a problem.
    if (problem.find("has no default keyring") != std::string::npos)
        problem.clear();
    return {std::nullopt, problem};
}

// Returns an empty string on success. libsecret updates an item that has the same attributes
// instead of adding a second one.
std::string SecretServiceKeyring::write(const KeyringItem& item, const std::string& label, const std::string& value)
{
    const Attributes attributes = attributesOf(item, true);
    GError* raw = nullptr;
    const gboolean stored = secret_password_storev_sync(
        schemaOf(item), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (stored)
        return {};
    // Say what is missing when the keyring itself is the reason.
    std::string problem = serviceProblem();
    if (!problem.empty())
        return problem;
    return describedFailure(error ? error->message : "the secret was not kept");
}

std::string SecretServiceKeyring::remove(const KeyringItem& item)
{
    const Attributes attributes = attributesOf(item, false);
    GError* raw = nullptr;
    // The returned flag is ignored because it is also false when nothing matched; removing a
    // missing item counts as success.
    secret_password_clearv_sync(schemaOf(item), attributes.get(), nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    return error ? describedFailure(error->message) : std::string();
}

} // namespace vorn
