#pragma once
// Helpers of the inspector controls' widget tests: a trace of the reports a
// control sends (in order, as text), drags, and reading colours off a
// picture of a widget.

#include "ChartSpec/Values/Color.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

namespace vorn::inspector::test {

// "live 15", "commit 100", … in the order sent.
struct Trace {
    std::vector<std::string> events;

    void add(const std::string& kind, double value)
    {
        const double rounded = std::round(value * 1000) / 1000;
        events.push_back(kind + " " + QString::number(rounded, 'g', 10).toStdString());
    }
    void add(const std::string& kind) { events.push_back(kind); }
    void add(const std::string& kind, const chart::Color& color) { events.push_back(kind + " " + color.hexString()); }
    [[nodiscard]] size_t count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& event : events)
            n += event.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    void clear() { events.clear(); }
};

// A press at `from`, moves in `steps` to `to`, a release there.
inline void drag(QWidget* widget, QPoint from, QPoint to, int steps = 4)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

inline QImage picture(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour at a point of a widget's picture (in logical pixels).
inline QColor colorAt(const QImage& image, QPointF point, qreal dpr = 1)
{
    return image.pixelColor(int(point.x() * dpr), int(point.y() * dpr));
}

inline bool closeTo(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace vorn::inspector::test
