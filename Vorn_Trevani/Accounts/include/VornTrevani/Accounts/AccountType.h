#pragma once
// The kinds of remote account and the connection states an account shows.
//
// A kind is stored as its raw text ("Amazon Web Services", "Google",
// "ClickHouse", "MotherDuck", "Postgres") in the accounts store; a text that
// names no kind yields none, and the places that must still act on such an
// account treat it as an AWS account (accountTypeOrAws).
//
// Pure values; any thread.

#include <QString>

#include <array>
#include <optional>

namespace vorn {

enum class AccountType { aws, google, clickHouse, motherDuck, postgres };

// In declaration order (also the order of the new account sheet).
inline constexpr std::array<AccountType, 5> allAccountTypes
    = {AccountType::aws, AccountType::google, AccountType::clickHouse, AccountType::motherDuck, AccountType::postgres};

// "Amazon Web Services", "Google", "ClickHouse", "MotherDuck", "Postgres".
[[nodiscard]] QString rawValue(AccountType type);
// Exactly the five raw values, case-sensitive.
[[nodiscard]] std::optional<AccountType> accountTypeFromRawValue(const QString& raw);
// An unknown or missing raw value counts as AWS.
[[nodiscard]] AccountType accountTypeOrAws(const QString& raw);
// The case name a new account is named after: "Aws", "Google", "ClickHouse",
// "MotherDuck", "Postgres".
[[nodiscard]] QString caseName(AccountType type);
// The store's entity of the kind's own row ("AwsAccount", …) and the
// account's relationship to it ("awsAccount", …).
[[nodiscard]] const char* kindEntityName(AccountType type);
[[nodiscard]] const char* kindRelationshipName(AccountType type);
// The name of the kind's logo ("aws", "google", "clickhouse", "motherduck",
// "postgres").
[[nodiscard]] QString logoName(AccountType type);
// Whether this build can reach the kind's service at all (MotherDuck: no):
// an account of a kind it cannot reach may be stored, but is never added,
// connected or listed.
[[nodiscard]] bool isReachableKind(AccountType type);
// Why an account of the kind cannot be reached ("MotherDuck is not
// supported in this version", translated), or empty.
[[nodiscard]] QString unreachableKindReason(AccountType type);

// refused: keys are stored, and AWS refused them when they were checked
// again (they stay stored until replaced or disconnected).
enum class AccountStatus { connected, disconnected, connecting, refused };

// "Connected", "Disconnected", "Connecting..." (translated).
[[nodiscard]] QString displayText(AccountStatus status);

// One row of the new account sheet: the kind, its title and a one-line
// description (both shown verbatim, not translated), and why this build
// cannot add the kind (translated; empty when it can).
struct NewAccountSheetItem {
    AccountType type;
    QString name;
    QString legend;
    QString unavailable;
};
// The five rows, in the order Amazon Web Services, Google, ClickHouse,
// MotherDuck, Postgres. MotherDuck cannot be reached from this build, so
// its row says why instead of adding an account that can never connect.
[[nodiscard]] std::array<NewAccountSheetItem, 5> newAccountSheetItems();

} // namespace vorn
