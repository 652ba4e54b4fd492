#pragma once
// The in-place text editor's set-up, made from the page's text-edit request,
// and the pure parts of its styling: the page's colour text, the weight and
// the families of a CSS font list. The views' InlineTextEditor applies it.

#include <ChartSpec/Interactions/EditingEvent.h>

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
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
// The family a CSS list resolves to: the first piece (unquoted, trimmed)
// that is installed; none (the system font) when a generic system name
// ("system-ui", "sans-serif"…) comes first, or nothing in the list is there.
std::optional<QString> resolvedFontFamily(const QString& list, const std::function<bool(const QString&)>& isInstalled);

} // namespace vorn::charts
