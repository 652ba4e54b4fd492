/*
 * Maps each import source to its text, to the account type it depends on and to its place in the
 * picker's tile lists. The text from rawValue does triple duty: it is the shown name, the text a
 * filter is matched against and the value stored to remember a choice. A tile list starts in
 * sourcePickerItems and is narrowed by filterSourceItems, which keeps its order. The functions
 * share no mutable state, so they can be called in any order.
 */
#include "VornTrevani/Import/SourceCategory.h"

namespace vorn {

QString rawValue(SourceCategory category)
{
    switch (category) {
    case SourceCategory::local: return QStringLiteral("Local");
    case SourceCategory::awsS3: return QStringLiteral("Amazon S3");
    case SourceCategory::awsAthena: return QStringLiteral("Athena");
    case SourceCategory::googleBigQuery: return QStringLiteral("BigQuery");
    case SourceCategory::googleCloudStorage: return QStringLiteral("Google Cloud Storage");
    case SourceCategory::snowflake: return QStringLiteral("Snowflake");
    case SourceCategory::clickhouse: return QStringLiteral("ClickHouse");
    case SourceCategory::motherduck: return QStringLiteral("MotherDuck");
    case SourceCategory::postgres: return QStringLiteral("Postgres");
    }
    return {};
}

// Exact, case-sensitive inverse of rawValue: "Athena" is found, "athena" gives nullopt. Changing a
// text in rawValue therefore makes choices stored under the old text unreadable.
std::optional<SourceCategory> sourceCategoryFromRawValue(const QString& raw)
{
    for (const SourceCategory category : allSourceCategories)
        if (rawValue(category) == raw)
            return category;
    return std::nullopt;
}

std::optional<AccountType> requiredAccountType(SourceCategory category)
{
    switch (category) {
    case SourceCategory::awsS3:
    case SourceCategory::awsAthena: return AccountType::aws;
    case SourceCategory::googleBigQuery: return AccountType::google;
    case SourceCategory::clickhouse: return AccountType::clickHouse;
    case SourceCategory::motherduck: return AccountType::motherDuck;
    case SourceCategory::postgres: return AccountType::postgres;
    // For these, nullopt means that no account is needed, which hasConnectedAccount answers with
    // true.
    case SourceCategory::local:
    case SourceCategory::googleCloudStorage:
    case SourceCategory::snowflake: return std::nullopt;
    }
    return std::nullopt;
}

// Differs from requiredAccountType for one category only: Google Cloud Storage needs no account to
// count as connected, yet connecting leads to a Google account.
std::optional<AccountType> connectAccountType(SourceCategory category)
{
    if (category == SourceCategory::googleCloudStorage)
        return AccountType::google;
    return requiredAccountType(category);
}

std::vector<SourcePickerItem> sourcePickerItems(std::optional<FlowSourceLocation> exportSourceLocation)
{
    using C = SourceCategory;
    const auto items = [](std::initializer_list<C> categories) {
        std::vector<SourcePickerItem> out;
        for (const C category : categories)
            out.push_back({category});
        return out;
    };
    const std::vector<SourcePickerItem> importItems
        = items({C::local, C::awsS3, C::awsAthena, C::googleBigQuery, C::clickhouse, C::motherduck, C::postgres});
    if (!exportSourceLocation)
        return importItems;
    switch (*exportSourceLocation) {
    case FlowSourceLocation::athena: return items({C::local, C::awsS3, C::awsAthena});
    case FlowSourceLocation::local: return items({C::local, C::awsS3, C::motherduck});
    case FlowSourceLocation::bigQuery: return items({C::local, C::awsS3, C::googleBigQuery});
    case FlowSourceLocation::clickhouse: return items({C::local, C::awsS3, C::clickhouse});
    case FlowSourceLocation::motherduck: return items({C::local, C::awsS3, C::motherduck});
    case FlowSourceLocation::postgres: return items({C::local, C::awsS3, C::postgres});
    // No single service belongs to these locations, so they get the full import list.
    case FlowSourceLocation::snowflake:
    case FlowSourceLocation::mixedLocation:
    case FlowSourceLocation::mixedInformation: return importItems;
    }
    return importItems;
}

QString lastSelectedSourceKey(std::optional<FlowSourceLocation> exportSourceLocation)
{
    // Imports and each export location have their own key, so a choice remembered for one does not
    // replace another's.
    if (!exportSourceLocation)
        return QStringLiteral("lastSelectedSource.import");
    const std::string_view name = rawValue(*exportSourceLocation);
    // A string_view need not end in a zero byte, so its length is passed along.
    return QStringLiteral("lastSelectedSource.") + QString::fromUtf8(name.data(), qsizetype(name.size()));
}

std::vector<SourcePickerItem> filterSourceItems(const std::vector<SourcePickerItem>& items, const QString& text)
{
    if (text.isEmpty())
        return items;
    std::vector<SourcePickerItem> out;
    // Typing "post" keeps only Postgres. The order stays, so index 0 of the result is the first
    // match in tile order.
    for (const SourcePickerItem& item : items)
        if (rawValue(item.category).contains(text, Qt::CaseInsensitive))
            out.push_back(item);
    return out;
}

} // namespace vorn
