#pragma once
// The kind of a column for filtering, the filter modes each kind offers and
// the mode the user chose last for a kind.
//
// The kind comes from the frame's value counts: a column without counts, or
// whose counts list no value, is `unknown` (its panel offers "Values" only).
// The memory is one setting per kind, "FilterPanel.lastModeTag.<kind>",
// holding the tag of the mode chosen last; it is shared by every frame and
// host, so choosing "Values" on one integer column opens every integer column
// in "Values" while float columns keep their own choice.
//
// Values; the settings functions run on the main thread.

#include <VornCore/Types/CastableTypeId.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QSettings;

namespace vorn {

struct FrameDistributions;

enum class ColumnFilterDataType { string, int_, float_, bool_, date, time, array, unknown };

// "string", "int", "float", "bool", "date", "time", "array", "unknown".
[[nodiscard]] QString caseName(ColumnFilterDataType kind);
// By the column's type: the integer kinds int, Bool bool, Float, Double and
// Decimal float, the two time kinds time, Date and every timestamp date,
// Array array, anything else string.
[[nodiscard]] ColumnFilterDataType columnFilterDataType(CastableTypeId type);
// From the frame's value counts of `column` (see above).
[[nodiscard]] ColumnFilterDataType columnFilterDataType(const std::string& column, const FrameDistributions& distributions);

// The mode tags; any other tag shows the value list.
enum FilterModeTag : int {
    valuesMode = 0,
    exactTimeMode = 4,
    rangeMode = 10,
    dateRangeMode = 20,
    dateLookupMode = 21,
    exactDateMode = 22,
    datePartMode = 23,
    timeRangeMode = 30,
    textMode = 40,
    trueFalseMode = 50,
};

struct FilterModeDescriptor {
    QString title;
    int tag = valuesMode;
    friend bool operator==(const FilterModeDescriptor&, const FilterModeDescriptor&) = default;
};

// In menu order; the first is the kind's default mode. Titles are translated.
[[nodiscard]] std::vector<FilterModeDescriptor> filterModes(ColumnFilterDataType kind);

// "FilterPanel.lastModeTag.<kind>".
[[nodiscard]] QString lastModeTagKey(ColumnFilterDataType kind);
// The stored tag when it is a whole number (an int, or its decimal text as a
// settings file gives it back) that names one of the kind's modes; else the
// kind's first mode. Reading never writes.
[[nodiscard]] int rememberedModeTag(const QSettings& settings, ColumnFilterDataType kind);
void rememberModeTag(QSettings& settings, ColumnFilterDataType kind, int tag);

} // namespace vorn
