/*
 * Hands a listing request to the account kind it names and returns the tables that kind finds,
 * with the secrets reader and the notes passed through.
 */
#include "VornTrevani/Accounts/AccountListing.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

namespace vorn {

std::vector<MonitorTableResult> listAccountTables(
    const ListingRequest& request, const SecretReader& secrets, ListingNotes& notes)
{
    // Without a kind row there are no values to connect with, so the listing is empty and no kind
    // is called.
    if (!request.hasKindRow)
        return {};
    switch (request.kind) {
    case AccountType::aws:
        return AwsAccount::listTables(request.kindValues, secrets, request.endpoints, notes);
    case AccountType::google:
        return GoogleAccount::listTables(request.kindValues, secrets, request.endpoints, notes);
    case AccountType::clickHouse:
        return ClickHouseAccount::listTables(request.kindValues, secrets, notes);
    case AccountType::motherDuck:
        return MotherDuckAccount::listTables(request.kindValues, secrets, notes);
    case AccountType::postgres:
        return PostgresAccount::listTables(request.kindValues, secrets, notes);
    }
    // Reached only if the kind holds a value outside the cases above; the result is then empty.
    return {};
}

} // namespace vorn
