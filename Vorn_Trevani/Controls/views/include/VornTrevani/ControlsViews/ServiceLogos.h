#pragma once
// The logos of the services and file formats the application reads and
// writes, drawn for this application (SVG, in this library's resources), by
// name: "Athena", "AmazonS3", "BigQuery", "Excel", "aws-icon",
// "google-icon", "clickhouse", "motherduck", "postgres".
//
// A logo sits on a backdrop with rounded corners. The AWS, Google and
// PostgreSQL logos sit inset on a white backdrop; the others fill a clear
// backdrop edge to edge. The import sheets, the accounts' screens and the
// change history's source nodes all draw them through here, so one service
// looks the same everywhere.
//
// Main thread only (GUI).

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace vorn {

// Whether the logo of `name` fills its backdrop edge to edge (no white
// backdrop, no inset).
[[nodiscard]] bool serviceLogoFillsBackdrop(const QString& name);
// Whether a logo of that name is known.
[[nodiscard]] bool hasServiceLogo(const QString& name);

// The logo on its backdrop in `rect`, the backdrop's corners rounded by
// `cornerRadius`, an inset logo `inset` inside each edge. An unknown name
// draws the backdrop's clip only (nothing visible).
void drawServiceLogo(QPainter& painter, const QString& name, const QRectF& rect, qreal cornerRadius, qreal inset);

// The logo of `name`, `size` points square, corners rounded by
// `cornerRadius`, an inset logo a tenth of the size inside each edge; an
// unknown name gives the folder symbol.
[[nodiscard]] QPixmap serviceLogo(const QString& name, int size, qreal cornerRadius, qreal dpr = 1.0);

} // namespace vorn
