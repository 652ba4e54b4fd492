/*
 * Sorts a column into a filter kind, lists the modes that kind offers, and reads or writes the
 * last chosen mode in the settings. A column name goes through its value counts to a type id and
 * from there to a kind. The kind then selects both the mode list and the settings key, so these
 * functions have to agree on it. Nothing is cached here: each call works from its arguments, and
 * the only lasting state is the QSettings entry.
 */
#include "VornTrevani/Filters/ColumnFilterDataType.h"

#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QCoreApplication>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace vorn {

// The returned text also forms the end of the settings key, so renaming a case here makes choices
// stored under the old name unreachable.
QString caseName(ColumnFilterDataType kind)
{
    switch (kind) {
    case ColumnFilterDataType::string: return QStringLiteral("string");
    case ColumnFilterDataType::int_: return QStringLiteral("int");
    case ColumnFilterDataType::float_: return QStringLiteral("float");
    case ColumnFilterDataType::bool_: return QStringLiteral("bool");
    case ColumnFilterDataType::date: return QStringLiteral("date");
    case ColumnFilterDataType::time: return QStringLiteral("time");
    case ColumnFilterDataType::array: return QStringLiteral("array");
    case ColumnFilterDataType::unknown: break;
    }
    return QStringLiteral("unknown");
}

ColumnFilterDataType columnFilterDataType(CastableTypeId type)
{
    switch (type) {
    case CastableTypeId::TinyInt:
    case CastableTypeId::SmallInt:
    case CastableTypeId::Integer:
    case CastableTypeId::BigInt:
    case CastableTypeId::UTinyInt:
    case CastableTypeId::USmallInt:
    case CastableTypeId::UInteger:
    case CastableTypeId::UBigInt: return ColumnFilterDataType::int_;
    case CastableTypeId::Bool: return ColumnFilterDataType::bool_;
    case CastableTypeId::Float:
    case CastableTypeId::Double:
    case CastableTypeId::Decimal: return ColumnFilterDataType::float_;
    case CastableTypeId::Time:
    case CastableTypeId::TimeTZ: return ColumnFilterDataType::time;
    case CastableTypeId::Date:
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return ColumnFilterDataType::date;
    case CastableTypeId::Array: return ColumnFilterDataType::array;
    // List takes the text fallback while Array has its own kind; a type id without a case would
    // also end up as string.
    case CastableTypeId::String:
    case CastableTypeId::List:
    case CastableTypeId::Invalid: break;
    }
    return ColumnFilterDataType::string;
}

ColumnFilterDataType columnFilterDataType(const std::string& column, const FrameDistributions& distributions)
{
    const auto found = distributions.readers.find(column);
    // The name may be absent, its reader null, or the reader without data; each is ruled out
    // before the data is used below.
    if (found == distributions.readers.end() || !found->second || !found->second->data())
        return ColumnFilterDataType::unknown;
    // A fresh reader: the shared one may carry a search of the value tables.
    const DistributionReader reader(found->second->data());
    // The count is tested first, so row 0 is read only when there is one.
    if (reader.count() <= 0 || !reader.getValueAt(0).first)
        return ColumnFilterDataType::unknown;
    return columnFilterDataType(reader.type().id);
}

std::vector<FilterModeDescriptor> filterModes(ColumnFilterDataType kind)
{
    // Shared by every kind, so each list has at least this entry. Titles are translated on each
    // call.
    const FilterModeDescriptor values{QCoreApplication::translate("FilterModes", "Values"), valuesMode};
    switch (kind) {
    case ColumnFilterDataType::int_:
    // Range comes first here, so numeric columns default to tag 10, while the other kinds start
    // with Values, tag 0.
    case ColumnFilterDataType::float_: return {{QCoreApplication::translate("FilterModes", "Range"), rangeMode}, values};
    case ColumnFilterDataType::date: return {values, {QCoreApplication::translate("FilterModes", "Date Range"), dateRangeMode}, {QCoreApplication::translate("FilterModes", "Date Lookup"), dateLookupMode},
        {QCoreApplication::translate("FilterModes", "Exact Date"), exactDateMode}, {QCoreApplication::translate("FilterModes", "Date Part"), datePartMode}};
    case ColumnFilterDataType::time: return {values, {QCoreApplication::translate("FilterModes", "Exact Time"), exactTimeMode}, {QCoreApplication::translate("FilterModes", "Time Range"), timeRangeMode}};
    case ColumnFilterDataType::string: return {values, {QCoreApplication::translate("FilterModes", "Text"), textMode}};
    case ColumnFilterDataType::bool_: return {values, {QCoreApplication::translate("FilterModes", "True / False"), trueFalseMode}};
    case ColumnFilterDataType::array:
    case ColumnFilterDataType::unknown: break;
    }
    return {values};
}

QString lastModeTagKey(ColumnFilterDataType kind) { return QStringLiteral("FilterPanel.lastModeTag.") + caseName(kind); }

int rememberedModeTag(const QSettings& settings, ColumnFilterDataType kind)
{
    const std::vector<FilterModeDescriptor> modes = filterModes(kind);
    const QVariant stored = settings.value(lastModeTagKey(kind));
    // Stays empty for a missing setting or a value of another type, which leads to the default
    // mode.
    std::optional<int> tag;
    if (stored.metaType() == QMetaType::fromType<int>() || stored.metaType() == QMetaType::fromType<qlonglong>()) {
        tag = stored.toInt();
    } else if (stored.metaType() == QMetaType::fromType<QString>()) {
        bool ok = false;
        // Text such as "10" gives 10; empty or non-numeric text clears ok and leaves the tag
        // unset.
        const int parsed = stored.toString().toInt(&ok);
        if (ok)
            tag = parsed;
    }
    // A readable number is not enough: 40 stored for the int kind matches neither 10 nor 0, so the
    // result is 10.
    if (tag && std::any_of(modes.begin(), modes.end(), [&](const FilterModeDescriptor& mode) { return mode.tag == *tag; }))
        return *tag;
    return modes.front().tag;
}

// The tag is stored unchecked; rememberedModeTag tests it against the kind's modes when reading.
void rememberModeTag(QSettings& settings, ColumnFilterDataType kind, int tag) { settings.setValue(lastModeTagKey(kind), tag); }

} // namespace vorn
