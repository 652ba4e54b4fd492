#pragma once
// The JSON of a flat object of texts ({"key": "value", …}) — the descriptive
// fields of a cached table — written and read without a general JSON
// library: a listing of 50,000 tables writes and reads 50,000 of them.
// Anything that is not such an object (written by another program) is read
// by the general reader instead, keeping only the entries whose values are
// texts.
//
// Pure; any thread.

#include "VornTrevani/Accounts/MonitorTableResult.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vorn::flatjson {

// The JSON text of the entries, in their order.
[[nodiscard]] QString write(const TableFields& entries);
// The entries of a flat object of texts, in the text's order; none when the
// text is anything else.
[[nodiscard]] std::optional<TableFields> read(QStringView text);

} // namespace vorn::flatjson
