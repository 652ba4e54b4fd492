#pragma once
// The in-place text editor's set-up, made from the page's text-edit request,
// and the pure parts of its styling: the page's colour text, the weight and
// the families of a CSS font list. The views' InlineTextEditor applies it.

#include <ChartSpec/Interactions/EditingEvent.h>

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn::charts {

enum class InlineTextSizing { fixed, fit };

struct InlineTextEditorConfig {
    QString text;
    QString fontFamily; // a CSS-like list, comma separated
    double fontSize = 12;
    bool bold = false;
    bool italic = false;
    std::optional<double> fontWeight;
    QColor textColor;
    Qt::Alignment horizontalAlignment = Qt::AlignLeft;
    QRectF frame;
    InlineTextSizing widthSizing = InlineTextSizing::fit;
    InlineTextSizing heightSizing = InlineTextSizing::fit;
    double rotation = 0;
};

InlineTextEditorConfig inlineTextConfig(const chart::TextEditRequestedEvent& event, const QColor& labelColor);

// "#rgb", "#rrggbb", "rgb(…)" and "rgba(…)" (case-insensitive); anything
// else is `fallback` (the platform's label colour).
QColor parseChartColor(const QString& text, const QColor& fallback);

// The CSS weight to use: fontWeight, else 700 when bold, else 400.
double effectiveFontWeight(const InlineTextEditorConfig& config);
// A CSS weight (100…900) as QFont's weight.
int qtFontWeight(double cssWeight);
// The families of a CSS list, unquoted, in order, empty pieces dropped; a
// generic system name ("system-ui", "sans-serif"…) stops the list there and
// is returned as the empty string, meaning the system font.
QStringList cssFontFamilies(const QString& list);

} // namespace vorn::charts
