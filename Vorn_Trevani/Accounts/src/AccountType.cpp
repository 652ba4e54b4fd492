#include "VornTrevani/Accounts/AccountType.h"

#include <QCoreApplication>

namespace vorn {

QString rawValue(AccountType type)
{
    switch (type) {
    case AccountType::aws:
        return QStringLiteral("Amazon Web Services");
    case AccountType::google:
        return QStringLiteral("Google");
    case AccountType::clickHouse:
        return QStringLiteral("ClickHouse");
    case AccountType::motherDuck:
        return QStringLiteral("MotherDuck");
    case AccountType::postgres:
        return QStringLiteral("Postgres");
    }
    return {};
}

std::optional<AccountType> accountTypeFromRawValue(const QString& raw)
{
    for (const AccountType type : allAccountTypes)
        if (raw == rawValue(type))
            return type;
    return std::nullopt;
}

AccountType accountTypeOrAws(const QString& raw)
{
    return accountTypeFromRawValue(raw).value_or(AccountType::aws);
}

QString caseName(AccountType type)
{
    switch (type) {
    case AccountType::aws:
        return QStringLiteral("Aws");
    case AccountType::google:
        return QStringLiteral("Google");
    case AccountType::clickHouse:
        return QStringLiteral("ClickHouse");
    case AccountType::motherDuck:
        return QStringLiteral("MotherDuck");
    case AccountType::postgres:
        return QStringLiteral("Postgres");
    }
    return {};
}

const char* kindEntityName(AccountType type)
{
    switch (type) {
    case AccountType::aws:
        return "AwsAccount";
    case AccountType::google:
        return "GoogleAccount";
    case AccountType::clickHouse:
        return "ClickHouseAccount";
    case AccountType::motherDuck:
        return "MotherDuckAccount";
    case AccountType::postgres:
        return "PostgresAccount";
    }
    return "";
}

const char* kindRelationshipName(AccountType type)
{
    switch (type) {
    case AccountType::aws:
        return "awsAccount";
    case AccountType::google:
        return "googleAccount";
    case AccountType::clickHouse:
        return "clickhouseAccount";
    case AccountType::motherDuck:
        return "motherduckAccount";
    case AccountType::postgres:
        return "postgresAccount";
    }
    return "";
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
    }
    return {};
}

std::array<NewAccountSheetItem, 5> newAccountSheetItems()
{
    return {{
        {AccountType::aws, QStringLiteral("Amazon Web Services"),
            QStringLiteral("Connect with services like Amazon Athena or Amazon S3.")},
        {AccountType::google, QStringLiteral("Google"), QStringLiteral("Connect with services like Google BigQuery.")},
        {AccountType::clickHouse, QStringLiteral("ClickHouse"), QStringLiteral("Connect and access data in ClickHouse")},
        {AccountType::motherDuck, QStringLiteral("MotherDuck"), QStringLiteral("Connect and access data in MotherDuck")},
        {AccountType::postgres, QStringLiteral("Postgres"),
            QStringLiteral("Connect and access data in a Postgres database")},
    }};
}

} // namespace vorn
