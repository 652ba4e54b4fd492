#pragma once
// A value the assistant wrote as text, for a date or time column: parsed in
// the column's type (ISO-8601, read in UTC so no day shifts with the user's
// zone) and written as the engine's typed literal, TYPE 'text', with every
// apostrophe doubled. Other column types are the caller's.
//
// Plain values; any thread.

#include <VornCore/Preview/Schema.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <optional>
#include <string>

namespace vorn {

// None for a column that is no date or timestamp; throws
// IntelligenceDataStoreError (invalidTransformArguments) with the ISO-8601
// advice when the text does not parse.
[[nodiscard]] std::optional<AnyDatabaseValue> parseTemporalValue(const std::string& text, const SchemaItem& column);
// DATE '2024-01-31', TIMESTAMPTZ '2024-01-31 14:30:00.000000+00', TIME '14:30';
// none for a column without a temporal keyword. Throws as above.
[[nodiscard]] std::optional<std::string> temporalSQLLiteral(const std::string& text, const SchemaItem& column);

} // namespace vorn
