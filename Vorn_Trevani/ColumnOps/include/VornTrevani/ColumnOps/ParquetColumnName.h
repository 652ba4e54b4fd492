#pragma once
// Column names that the Parquet format accepts: the characters it refuses in
// a name (space , ; { } ( ) line feed, tab, =) become "_"; a name then
// starting with "_" loses that one underscore; a name that is empty or starts
// with anything but a letter or digit gets the prefix "c". Used by the clean
// menus' "Make Parquet Compatible".

#include <QString>

namespace vorn {

[[nodiscard]] QString parquetCompatibleColumnName(const QString& name);

// The new names for `names`, in order, when each is made compatible: a name
// whose compatible form was already produced for an earlier one gets "_<k>"
// (k counting from 1 per form), so the results never collide among themselves.
[[nodiscard]] QStringList parquetCompatibleColumnNames(const QStringList& names);

} // namespace vorn
