#pragma once
// The functions of the editors' catalogue that DuckDB does not have under the
// catalogue's name (concat_with_separator, regex_contains, average, z_score,
// day_of_week, …), defined on a database so that custom columns, filters and
// user queries can call every catalogue function alike, and the three
// DuckDB functions whose meaning differs from the catalogue's (millisecond,
// microsecond, from_base64) redefined to mean what the catalogue says. The
// rest of the catalogue's names are DuckDB's own functions.
//
// Most are SQL macros over DuckDB's functions; concat_with_separator takes
// any number of texts and is a native function. A macro whose body is an
// aggregate (average, correlation, first_value, …) aggregates where it is
// called, like the function it stands for (so DuckDB lists it as a macro;
// AggregateCalls.h tells the macros that aggregate).

#include "CVornCore/Duck/DuckDB.h"

namespace cvorn {

// Defines every such function on the database of `connection`, visible to
// all its connections. Run it once per database, before its configuration is
// locked; throws EngineError when DuckDB refuses a definition.
void defineCatalogueFunctions(const DuckConnection& connection);

} // namespace cvorn
