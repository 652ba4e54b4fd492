#pragma once
// Which columns of a list pass the filter tokens of a list filter field: the
// rule of the exploration's column list, which the inspector's column list
// shares.
//
// Tokens whose option is named "type" (any letter case) are type tokens; all
// others are name tokens. A column passes when it satisfies at least one
// type token (or there is none) and at least one name token (or there is
// none). A type token compares the column's type group with its value (Is:
// equal, IsNot: different; its other kinds are never satisfied); a name token
// tests the column's name (Is, IsNot, Contains, DoesNotContain, BeginsWith,
// EndsWith). Both sides are compared lower-cased.
//
// Pure; any thread.

#include "VornTrevani/Controls/FilterState.h"

#include <VornCore/Preview/Schema.h>
#include <VornCore/Types/CastableTypeId.h>

#include <QString>

#include <vector>

namespace vorn {

// "Invalid", "Boolean", "Integer", "Decimal", "String", "Time" or "Array".
[[nodiscard]] QString columnTypeGroup(CastableTypeId id);

// The "Type" option of a column search field: the type groups a token can
// name (not translated: they are what the search compares).
[[nodiscard]] FilterOption columnTypeFilterOption();

// The columns that pass, in their given order (all of them without tokens).
[[nodiscard]] std::vector<SchemaItem> filterColumnsBySearch(const std::vector<SchemaItem>& columns,
    const std::vector<Filter>& filters);

// The columns a search field's whole state leaves: those that pass its
// tokens, narrowed by its free text (trimmed; a name must contain it, in any
// letter case). The text always narrows, even beside name tokens that are
// alternatives to one another.
[[nodiscard]] std::vector<SchemaItem> searchColumns(const std::vector<SchemaItem>& columns, const FilterState& state);

} // namespace vorn
