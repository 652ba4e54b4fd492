/*
 * Derives alerts from the profile figures of the columns and supplies their texts.
 * ProfileAlert::alerts visits the columns in display order, asks alertTypes which conditions hold
 * for each, and sorts the result with warnings first. The thresholds are shared by that decision
 * step, while title, badge and message only put an already chosen type into words. A figure that
 * has not been computed yet raises no alert of its own.
 */
#include "VornTrevani/Profile/ProfileAlert.h"

#include "VornTrevani/Profile/ProfileStatistic.h"
#include "VornTrevani/Profile/ProfileText.h"

#include <VornTrevani/Controls/NumberDisplayFormatting.h>

#include <algorithm>

namespace vorn {

namespace {

// Shares above these are alerts (strict comparisons).
constexpr double missingShareLimit = 0.05;
constexpr double zeroShareLimit = 0.05;
// High cardinality needs both limits exceeded: 51 distinct values in 55 rows qualify (about 0.93),
// 50 in 52 do not, although their share is higher.
constexpr double cardinalityShareLimit = 0.9;
constexpr int64_t cardinalityCountLimit = 50;

// An unknown share reads as 0%, so a message can be built even when its figures are absent.
QString shareText(std::optional<double> share)
{
    return share ? percentText(*share) : QStringLiteral("0%");
}

} // namespace

// These names are part of the translation keys and of the alert ids, so renaming one loses the
// translations stored under the old key.
std::string_view caseName(ProfileAlertType type)
{
    switch (type) {
    case ProfileAlertType::highMissing: return "highMissing";
    case ProfileAlertType::constant: return "constant";
    case ProfileAlertType::highCardinality: return "highCardinality";
    case ProfileAlertType::unique: return "unique";
    case ProfileAlertType::zeros: return "zeros";
    case ProfileAlertType::imbalance: return "imbalance";
    case ProfileAlertType::missing: break;
    }
    return "missing";
}

// Everything except imbalance and a small share of missing values is a warning; operator< relies
// on this to put warnings first.
bool isWarning(ProfileAlertType type)
{
    return type != ProfileAlertType::imbalance && type != ProfileAlertType::missing;
}

QString title(ProfileAlertType type)
{
    const QString key = QStringLiteral("profile.alert.type.") + QString::fromUtf8(caseName(type));
    switch (type) {
    case ProfileAlertType::highMissing: return profileText(key, QStringLiteral("High Missing"));
    case ProfileAlertType::constant: return profileText(key, QStringLiteral("Constant"));
    case ProfileAlertType::highCardinality: return profileText(key, QStringLiteral("High Cardinality"));
    case ProfileAlertType::unique: return profileText(key, QStringLiteral("Unique"));
    case ProfileAlertType::zeros: return profileText(key, QStringLiteral("Zeros"));
    case ProfileAlertType::imbalance: return profileText(key, QStringLiteral("Imbalance"));
    case ProfileAlertType::missing: break;
    }
    return profileText(key, QStringLiteral("Missing"));
}

// The two missing-value types share one English badge but have separate keys, so a translation can
// tell them apart.
QString badge(ProfileAlertType type)
{
    const QString key = QStringLiteral("profile.alert.badge.") + QString::fromUtf8(caseName(type));
    switch (type) {
    case ProfileAlertType::highMissing: return profileText(key, QStringLiteral("Missing"));
    case ProfileAlertType::constant: return profileText(key, QStringLiteral("Constant"));
    case ProfileAlertType::highCardinality: return profileText(key, QStringLiteral("High Card."));
    case ProfileAlertType::unique: return profileText(key, QStringLiteral("Unique"));
    case ProfileAlertType::zeros: return profileText(key, QStringLiteral("Zeros"));
    case ProfileAlertType::imbalance: return profileText(key, QStringLiteral("Imbalanced"));
    case ProfileAlertType::missing: break;
    }
    return profileText(key, QStringLiteral("Missing"));
}

// The %@ and %lld belong to the lookup keys and are never filled in. The figure goes into the %1
// of the text that was found, so a translation has to contain %1 as well.
QString message(ProfileAlertType type, const ProfileColumnData& column)
{
    // Guards the divisions below against an unknown or zero row count.
    const bool hasRows = column.totalRows && *column.totalRows >= 1;
    switch (type) {
    case ProfileAlertType::highMissing: {
        std::optional<double> share;
        if (column.missingCount && hasRows)
            share = static_cast<double>(*column.missingCount) / static_cast<double>(*column.totalRows);
        return profileText("profile.alert.desc.highMissing %@", "%1 of values are missing").arg(shareText(share));
    }
    case ProfileAlertType::constant: return profileText("profile.alert.desc.constant", "The column holds a single value");
    case ProfileAlertType::highCardinality:
        return profileText("profile.alert.desc.highCardinality %lld", "%1 distinct values")
            .arg(formatGroupedInteger(column.distinctCount.value_or(0), applicationLocaleName()));
    case ProfileAlertType::unique: return profileText("profile.alert.desc.unique", "Every value is different");
    case ProfileAlertType::zeros: {
        std::optional<double> share;
        // An unknown zero count is taken as 0 here, whereas the missing share above stays empty
        // without its count; both read as no share.
        if (hasRows)
            share = static_cast<double>(column.zeroCount.value_or(0)) / static_cast<double>(*column.totalRows);
        return profileText("profile.alert.desc.zeros %@", "%1 of values are zero").arg(shareText(share));
    }
    case ProfileAlertType::imbalance:
        return profileText("profile.alert.desc.imbalance", "One value dominates the column");
    case ProfileAlertType::missing: break;
    }
    return profileText("profile.alert.desc.missing %lld", "%1 missing values")
        .arg(formatGroupedInteger(column.missingCount.value_or(0), applicationLocaleName()));
}

// alertTypes lists a type at most once per column, so type and column name together tell the
// alerts of one list apart, provided the column order names no column twice.
std::string ProfileAlert::id() const
{
    return std::string(caseName(type)) + "_" + columnName;
}

bool operator<(const ProfileAlert& a, const ProfileAlert& b)
{
    const bool aWarns = isWarning(a.type);
    const bool bWarns = isWarning(b.type);
    if (aWarns != bWarns)
        return aWarns;
    // Alerts of one column within the same group compare as equal, which leaves their order to the
    // stable sort.
    return a.columnIndex < b.columnIndex;
}

// Each test runs only when the figures it needs are present, so the list can grow as results
// arrive. Several types can apply at once, for example missing values together with zeros.
std::vector<ProfileAlertType> ProfileAlert::alertTypes(const ProfileColumnData& column)
{
    std::vector<ProfileAlertType> types;
    if (column.missingCount && column.totalRows && *column.totalRows >= 1 && *column.missingCount >= 1) {
        const double share = static_cast<double>(*column.missingCount) / static_cast<double>(*column.totalRows);
        // One of the two missing types is chosen, never both: 5 missing in 100 rows is exactly
        // 0.05 and gives missing, 6 gives highMissing.
        types.push_back(share > missingShareLimit ? ProfileAlertType::highMissing : ProfileAlertType::missing);
    }
    if (column.distinctCount) {
        const int64_t distinct = *column.distinctCount;
        // A distinct count of 0 is treated as constant too, and the row count is not needed for
        // this test.
        if (distinct <= 1)
            types.push_back(ProfileAlertType::constant);
        // With a single row, one distinct value would also equal the row count; requiring two rows
        // keeps such a column from being both constant and unique.
        if (column.totalRows && *column.totalRows >= 2) {
            const int64_t rows = *column.totalRows;
            // Unique is tested first because it would also pass the share test: 100 distinct
            // values in 100 rows are unique, 95 are high cardinality, and 90 are neither since 0.9
            // is not exceeded.
            if (distinct == rows)
                types.push_back(ProfileAlertType::unique);
            else if (distinct > cardinalityCountLimit
                && static_cast<double>(distinct) / static_cast<double>(rows) > cardinalityShareLimit)
                types.push_back(ProfileAlertType::highCardinality);
        }
    }
    // The share is taken over all rows, including those whose value is missing.
    if (column.type.isNumeric() && column.zeroCount && column.totalRows && *column.totalRows >= 1
        && static_cast<double>(*column.zeroCount) / static_cast<double>(*column.totalRows) > zeroShareLimit)
        types.push_back(ProfileAlertType::zeros);
    if (column.imbalanceDetected)
        types.push_back(ProfileAlertType::imbalance);
    return types;
}

std::vector<ProfileAlert> ProfileAlert::alerts(
    const std::map<std::string, ProfileColumnData>& columnData, const std::vector<std::string>& columnOrder)
{
    std::vector<ProfileAlert> found;
    for (size_t index = 0; index < columnOrder.size(); ++index) {
        const auto entry = columnData.find(columnOrder[index]);
        // Columns without a record are skipped, but the index still advances, so columnIndex
        // remains the position in the column order.
        if (entry == columnData.end())
            continue;
        for (const ProfileAlertType type : alertTypes(entry->second))
            found.push_back({type, columnOrder[index], static_cast<int64_t>(index)});
    }
    // Stability keeps the alerts of one column in the order in which alertTypes tested them.
    std::stable_sort(found.begin(), found.end());
    return found;
}

} // namespace vorn
