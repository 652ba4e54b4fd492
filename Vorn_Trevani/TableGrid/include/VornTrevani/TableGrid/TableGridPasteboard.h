#pragma once
// The grid's own drag payload. A column drag carries the dragged column
// indexes under "vorngrid.pasteboard.column" and a row drag the row indexes
// under "vorngrid.pasteboard.row", each as the index set's JSON
// ({"indexes":[{"location":…,"length":…}]}); both carry the identity of the
// data shown by the source grid (a frame id, canonical upper-case UUID text)
// under "vorngrid.pasteboard.data-source-id".
//
// Payloads arrive from other programs too: reading never trusts them and
// answers nothing for bytes that are no such value. Pure; any thread.

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorn::tableGridPasteboard {

inline const QString columnType = QStringLiteral("vorngrid.pasteboard.column");
inline const QString rowType = QStringLiteral("vorngrid.pasteboard.row");
inline const QString dataSourceIdType = QStringLiteral("vorngrid.pasteboard.data-source-id");

[[nodiscard]] QByteArray encodeIndexes(const IndexSet& indexes);
// Nothing for bytes that are no index set; a set is clipped to the positions
// a table can have.
[[nodiscard]] std::optional<IndexSet> decodeIndexes(const QByteArray& data);

[[nodiscard]] QByteArray encodeDataSourceId(const Uuid& id);
[[nodiscard]] std::optional<Uuid> decodeDataSourceId(const QByteArray& data);

} // namespace vorn::tableGridPasteboard
