/*
 * Supplies one fixed table of menu rows from which a cast menu can be built. The rows are in
 * display order, and each carries its kind, its source text and, for a type row, the type id to
 * cast to.
 */
#include "VornTrevani/ColumnOps/CastTargets.h"

#include <QtGlobal>

namespace vorn {

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<CastTargetEntry>& castTargetEntries()
{
    using Kind = CastTargetEntry::Kind;
    using Id = CastableTypeId;
    // QT_TRANSLATE_NOOP only marks a title for the translation tools and leaves the source text in
    // the table, so whoever shows a row must translate it in the context "vorn::CastTargets".
    // Separator and heading rows have no type: check the kind before reading it. A heading follows
    // its separator, while String and Boolean stand without one.
    static const std::vector<CastTargetEntry> entries = {
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "String"), Id::String},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, QT_TRANSLATE_NOOP("vorn::CastTargets", "Integers"), std::nullopt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Integer"), Id::Integer},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Int[8]"), Id::TinyInt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Int[16]"), Id::SmallInt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Int[64]"), Id::BigInt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Unsigned Integer"), Id::UInteger},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "UInt[8]"), Id::UTinyInt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "UInt[16]"), Id::USmallInt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "UInt[64]"), Id::UBigInt},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, QT_TRANSLATE_NOOP("vorn::CastTargets", "Decimals"), std::nullopt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Float"), Id::Float},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Double"), Id::Double},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, QT_TRANSLATE_NOOP("vorn::CastTargets", "Dates & Times"), std::nullopt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Timestamp"), Id::Timestamp},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Timestamp[s]"), Id::TimestampS},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Timestamp[ms]"), Id::TimestampMS},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Timestamp[ns]"), Id::TimestampNS},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Timestamp[µs-tz]"), Id::TimestampTZ},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Date"), Id::Date},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Time"), Id::Time},
        {Kind::separator, "", std::nullopt},
        {Kind::type, QT_TRANSLATE_NOOP("vorn::CastTargets", "Boolean"), Id::Bool},
    };
    return entries;
}

} // namespace vorn
