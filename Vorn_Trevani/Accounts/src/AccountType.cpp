/*
 * Maps account kinds and statuses to their fixed names and shown texts. One constant table feeds
 * the name lookups in both directions, while the rows of the new-account sheet also decide which
 * kinds count as reachable. Names from the table are untranslated identifiers; the status texts
 * and sheet rows go through Qt's translation.
 */
#include "VornTrevani/Accounts/AccountType.h"

#include <QCoreApplication>

namespace vorn {

namespace {

// Every name of a kind, in declaration order.
struct KindNames {
    AccountType type;
    const char* raw;
    const char* caseName;
    const char* entity;
    const char* relationship;
    const char* logo;
};

// The rows must stand in the order of the enumerators, because namesOf() uses the enum value as
// index: postgres is the fifth row, so its value must be 4. A new kind needs its row at the
// matching place. The spellings cannot be derived from one another: clickHouse has the
// relationship "clickhouseAccount".
constexpr KindNames kinds[] = {
    {AccountType::aws, "Amazon Web Services", "Aws", "AwsAccount", "awsAccount", "aws"},
    {AccountType::google, "Google", "Google", "GoogleAccount", "googleAccount", "google"},
    {AccountType::clickHouse, "ClickHouse", "ClickHouse", "ClickHouseAccount", "clickhouseAccount", "clickhouse"},
    {AccountType::motherDuck, "MotherDuck", "MotherDuck", "MotherDuckAccount", "motherduckAccount", "motherduck"},
    {AccountType::postgres, "Postgres", "Postgres", "PostgresAccount", "postgresAccount", "postgres"},
};

const KindNames& namesOf(AccountType type)
{
    return kinds[size_t(type)];
}

} // namespace

QString rawValue(AccountType type)
{
    return QLatin1String(namesOf(type).raw);
}

// The match is exact, including case: "Postgres" gives the kind, "postgres" gives none.
std::optional<AccountType> accountTypeFromRawValue(const QString& raw)
{
    for (const KindNames& kind : kinds)
        if (raw == QLatin1String(kind.raw))
            return kind.type;
    return std::nullopt;
}

// Unknown text also becomes aws, so a caller that must tell the two apart needs
// accountTypeFromRawValue().
AccountType accountTypeOrAws(const QString& raw)
{
    return accountTypeFromRawValue(raw).value_or(AccountType::aws);
}

QString caseName(AccountType type)
{
    return QLatin1String(namesOf(type).caseName);
}

const char* kindEntityName(AccountType type)
{
    return namesOf(type).entity;
}

const char* kindRelationshipName(AccountType type)
{
    return namesOf(type).relationship;
}

QString logoName(AccountType type)
{
    return QLatin1String(namesOf(type).logo);
}

QString displayText(AccountStatus status)
{
    switch (status) {
    case AccountStatus::connected:
        return QCoreApplication::translate("AccountStatus", "Connected");
    case AccountStatus::disconnected:
        return QCoreApplication::translate("AccountStatus", "Disconnected");
    case AccountStatus::connecting:
        return QCoreApplication::translate("AccountStatus", "Connecting...");
    case AccountStatus::refused:
        return QCoreApplication::translate("AccountStatus", "Keys refused");
    }
    return {};
}

// An empty reason means the kind can be reached. With the rows below only motherDuck has one; a
// kind without a row would count as reachable too.
QString unreachableKindReason(AccountType type)
{
    for (const NewAccountSheetItem& item : newAccountSheetItems())
        if (item.type == type)
            return item.unavailable;
    return {};
}

// The sheet's rows say which kinds cannot be reached, so the monitor and the
// sheet never disagree.
bool isReachableKind(AccountType type) { return unreachableKindReason(type).isEmpty(); }

// Built anew on each call, so the texts follow the translator installed at that moment. The
// optional third text is the reason a kind is unavailable; giving a row one makes
// isReachableKind() false for its kind, and leaving it out makes the kind reachable.
std::array<NewAccountSheetItem, 5> newAccountSheetItems()
{
    return {{
        {AccountType::aws, QCoreApplication::translate("NewAccountSheetItem", "Amazon Web Services"),
            QCoreApplication::translate("NewAccountSheetItem", "Connect with services like Amazon Athena or Amazon S3.")},
        {AccountType::google, QCoreApplication::translate("NewAccountSheetItem", "Google"),
            QCoreApplication::translate("NewAccountSheetItem", "Connect with services like Google BigQuery.")},
        {AccountType::clickHouse, QCoreApplication::translate("NewAccountSheetItem", "ClickHouse"),
            QCoreApplication::translate("NewAccountSheetItem", "Connect and access data in ClickHouse")},
        {AccountType::motherDuck, QCoreApplication::translate("NewAccountSheetItem", "MotherDuck"),
            QCoreApplication::translate("NewAccountSheetItem", "Connect and access data in MotherDuck"),
            QCoreApplication::translate("NewAccountSheetItem", "MotherDuck is not supported in this version")},
        {AccountType::postgres, QCoreApplication::translate("NewAccountSheetItem", "Postgres"),
            QCoreApplication::translate("NewAccountSheetItem", "Connect and access data in a Postgres database")},
    }};
}

} // namespace vorn
