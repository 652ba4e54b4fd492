#pragma once
// Helpers of the widget tests: finding the window-modal dialog a view opened,
// pressing one of its buttons by title, telling whether a grabbed picture
// shows anything (more than one colour) or a given colour, and reading the
// texts a widget paints (and those its clip cuts).

#include <QAbstractButton>
#include <QColor>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QWidget>

#include <climits>

#include "VornTrevani/TestSupport/TestSupport.h"

#include <cstdlib>

namespace vorn::test {

// The visible dialog of type T (a QDialog or QMessageBox) whose parent window is `window`.
template <class T = QDialog>
T* openDialog(QWidget* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<T*>(widget);
        if (dialog && dialog->isVisible() && dialog->parentWidget() && dialog->parentWidget()->window() == window)
            return dialog;
    }
    return nullptr;
}

// Clicks the button of `dialog` titled `title`; false when there is none.
inline bool clickButton(QWidget* dialog, const QString& title)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == title && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The titles of the dialog's buttons, in their order in the widget tree.
inline QStringList buttonTitles(QWidget* dialog, bool enabledOnly = false)
{
    QStringList titles;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty() && (!enabledOnly || button->isEnabled()))
            titles.append(button->text());
    }
    return titles;
}

// The number of distinct colours in a picture (capped at `limit`).
inline int distinctColours(const QImage& image, int limit = 64)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            if (colours.size() >= limit)
                return limit;
        }
    }
    return static_cast<int>(colours.size());
}

// A paint device that keeps the texts drawn on it and draws nothing else.
// It also keeps the texts the painter's clip cuts at either side: a text
// drawn into a rectangle narrower than it (QPainter clips to the rectangle
// then), or past the clip its control set, shows only in part.
class TextRecorder final : public QPaintDevice {
public:
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const QStringList& texts() const { return m_engine.texts; }
    [[nodiscard]] const QStringList& cutTexts() const { return m_engine.cut; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 4000;
        case PdmWidthMM:
        case PdmHeightMM: return 1058;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            texts << item.text();
            // The clip and the text's origin are both in the painter's
            // logical coordinates; a sixty-fourth of a pixel is the layout's
            // own grain. A text cut with an ellipsis may come out a fraction
            // wider than the room it was cut for (elidedText measures the
            // ellipsis apart from the letters before it): less than a pixel
            // of it is no cut.
            const QPainter* active = painter();
            if (!active || !active->hasClipping())
                return;
            const QRectF clip = active->clipBoundingRect();
            const qreal slack = item.text().endsWith(QChar(0x2026)) ? 1 : 1.0 / 64;
            if (at.x() < clip.left() - slack || at.x() + item.width() > clip.right() + slack)
                cut << item.text();
        }
        [[nodiscard]] Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        QStringList cut;
    };
    mutable Engine m_engine;
};

// The texts `widget` and its shown children paint, in the order painted.
inline QStringList paintedTexts(QWidget& widget)
{
    TextRecorder recorder;
    widget.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.texts();
}

// The texts `widget` and its shown children paint that the painter's clip
// cuts (see TextRecorder), `widget`'s own edges included: empty when every
// text shows whole.
inline QStringList cutTexts(QWidget& widget)
{
    TextRecorder recorder;
    QPainter painter(&recorder);
    painter.setClipRect(widget.rect());
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return recorder.cutTexts();
}

// Whether some pixel of the picture shows `colour` (each channel within
// `tolerance`): text drawn in it has fully covered pixels of that colour.
inline bool paintsColour(const QImage& image, const QColor& colour, int tolerance = 16)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance && std::abs(pixel.green() - colour.green()) <= tolerance
                && std::abs(pixel.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace vorn::test
