#pragma once
// What a listing run knows of its account, taken on the main thread when the
// run starts, and how a kind lists its service's tables from it on the run's
// own thread.
//
// A listing reads the account's secrets through `SecretReader` (the keyring,
// read once for the run) and calls the engine synchronously. It returns the
// rows, or throws (VornError from the engine) to keep the cached rows as
// they were. Missing credentials make it return no rows, which empties the
// cache. Any thread; nothing here touches an account object.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Accounts/MonitorTableResult.h"

#include "CVornCore/Records/CloudEndpoints.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The secret of a "…_" attribute of the kind row; none when absent.
using SecretReader = std::function<std::optional<std::string>(const QString& attribute)>;

struct ListingRequest {
    QString accountId;
    QString name;           // "<unnamed>" for an absent name
    QString rawAccountType; // as stored
    AccountType kind = AccountType::aws;
    bool hasKindRow = false;
    QVariantHash kindValues; // the kind row's attributes
    cvorn::CCloudEndpoints endpoints;
};

// What a listing met besides its rows: the secrets it read (so that no error
// text shows them) and the failures it stepped over (one project or region
// of several), for the crash-reporting hook.
struct ListingNotes {
    std::vector<std::string> secrets;
    QStringList skippedFailures;
};

// The rows of the account's kind; none without a kind row.
[[nodiscard]] std::vector<MonitorTableResult> listAccountTables(
    const ListingRequest& request, const SecretReader& secrets, ListingNotes& notes);

} // namespace vorn
