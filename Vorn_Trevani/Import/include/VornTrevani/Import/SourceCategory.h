#pragma once
// The kinds of source the source picker offers, their names, the account
// each needs, the lists the picker shows for import and for the export of a
// frame of each location, and the user-defaults key under which the picker
// remembers its last choice.
//
// Pure values; any thread.

#include "VornTrevani/Accounts/AccountType.h"

#include <VornCore/Sources/FlowSource.h>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

// Stored as one byte; the raw value is also the display name.
enum class SourceCategory : uint8_t {
    local,
    awsS3,
    awsAthena,
    googleBigQuery,
    googleCloudStorage,
    snowflake,
    clickhouse,
    motherduck,
    postgres,
};

inline constexpr std::array<SourceCategory, 9> allSourceCategories = {SourceCategory::local, SourceCategory::awsS3,
    SourceCategory::awsAthena, SourceCategory::googleBigQuery, SourceCategory::googleCloudStorage,
    SourceCategory::snowflake, SourceCategory::clickhouse, SourceCategory::motherduck, SourceCategory::postgres};

// "Local", "Amazon S3", "Athena", "BigQuery", "Google Cloud Storage",
// "Snowflake", "ClickHouse", "MotherDuck", "Postgres": the tile's title and
// the value stored in the user defaults (product names, not translated).
[[nodiscard]] QString rawValue(SourceCategory category);
// Exactly the nine raw values, case-sensitive.
[[nodiscard]] std::optional<SourceCategory> sourceCategoryFromRawValue(const QString& raw);

// The kind of account a category needs a connected one of: Amazon S3 and
// Athena an AWS account, BigQuery a Google one, ClickHouse, MotherDuck and
// Postgres their own; none for Local, Google Cloud Storage and Snowflake.
[[nodiscard]] std::optional<AccountType> requiredAccountType(SourceCategory category);
// The kind of account "Connect Account..." opens for a category: as above,
// and Google for Google Cloud Storage; none for Local and Snowflake.
[[nodiscard]] std::optional<AccountType> connectAccountType(SourceCategory category);

// One tile of the picker. (The picker's sheet request already carries the
// name SourceImportItem, ImportSheetRequests.h.)
struct SourcePickerItem {
    SourceCategory category = SourceCategory::local;
    bool operator==(const SourcePickerItem&) const = default;
};

// The tiles, in order: for import (no location) Local, Amazon S3, Athena,
// BigQuery, ClickHouse, MotherDuck, Postgres; for the export of a frame of a
// location, Local and Amazon S3 and the location's own service (MotherDuck
// for a local frame); Snowflake and the mixed locations get the import list.
[[nodiscard]] std::vector<SourcePickerItem> sourcePickerItems(std::optional<FlowSourceLocation> exportSourceLocation);
// "lastSelectedSource.import", or "lastSelectedSource." and the location's
// case name ("lastSelectedSource.bigQuery").
[[nodiscard]] QString lastSelectedSourceKey(std::optional<FlowSourceLocation> exportSourceLocation);

// The items, in order, whose display name contains `text` ignoring case (the
// text as typed, blanks included); every item for an empty text.
[[nodiscard]] std::vector<SourcePickerItem> filterSourceItems(const std::vector<SourcePickerItem>& items, const QString& text);

} // namespace vorn
