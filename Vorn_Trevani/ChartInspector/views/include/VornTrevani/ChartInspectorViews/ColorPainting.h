#pragma once
// Painting the chart's colours: conversion to QColor (which only paints),
// the checkerboard behind translucent colours, a stop list as a linear or
// stepped swatch, and the glossy highlight over a slider track.
//
// Main thread only (painting).

#include "VornTrevani/ChartInspector/GradientStops.h"

#include "ChartSpec/Values/Color.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace vorn::inspector {

// Components limited to 0...1.
[[nodiscard]] QColor toQColor(const chart::Color& color);
[[nodiscard]] chart::Color fromQColor(const QColor& color);

// Further painting stays inside the rectangle rounded by `radius`.
void clipToRoundedRect(QPainter& painter, const QRectF& rect, qreal radius);

// White, with light grey squares of `square` points wherever column + row
// is even, from the rectangle's top-left corner.
void drawCheckerboard(QPainter& painter, const QRectF& rect, qreal square);

// The stops over a checkerboard of 4-point squares: one stop fills the
// rectangle; two or more a linear gradient (the end colours continued to
// the edges) or, in step mode, bands from each stop to the next. Translucent
// colours show the checkerboard through.
void drawStops(QPainter& painter, const QRectF& rect, const ColorStops& stops, bool stepMode);

// The gloss of a slider track over what is painted: a white highlight from
// the top edge to the middle, a dark shade from the bottom edge a quarter up
// and a light inner edge, clipped to the rectangle rounded by `radius`. The
// painter's state is restored.
void drawTrackGloss(QPainter& painter, const QRectF& rect, qreal radius);

} // namespace vorn::inspector
