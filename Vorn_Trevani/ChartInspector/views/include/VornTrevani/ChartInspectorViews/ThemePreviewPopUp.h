#pragma once
// The theme pop-up of the background panel: each theme's name beside a small
// picture of it (its background, five bars in its palette's colours). The
// closed pop-up draws the chosen theme's picture 40 × 22 at its left and the
// title from x = 52. A choice reports the theme's identifier.
//
// Main thread only.

#include "ChartSpec/Themes/ChartTheme.h"

#include <QComboBox>
#include <QPixmap>
#include <QString>

#include <vector>

namespace vorn::inspector {

// Draws a theme's picture into `rect`.
void drawThemePreview(QPainter& painter, const chart::ChartTheme& theme, const QRectF& rect);
[[nodiscard]] QPixmap themePreviewPixmap(const chart::ChartTheme& theme, QSize size = QSize(40, 22), qreal dpr = 2);

struct ThemeEntry {
    QString identifier;
    QString title;
    chart::ChartTheme theme;
};

class ThemePreviewPopUp : public QComboBox {
    Q_OBJECT

public:
    // Selects the first entry whose identifier is `selected` (none: the first).
    ThemePreviewPopUp(const std::vector<ThemeEntry>& entries, const QString& selected, QWidget* parent = nullptr);

Q_SIGNALS:
    void themeChosen(const QString& identifier);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorn::inspector
