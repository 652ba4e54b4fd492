/*
 * Draws and runs an HSB colour picker: a saturation and brightness square, an opacity strip, a hue
 * strip and five text fields. A pointer pick or a finished text edit goes into m_state, and
 * report() turns the outcome into refreshed views followed by colorEdited and colorCommitted. The
 * square and the strips work in fractions, convert them to pixels when painting or placing a knob,
 * and hand picks back by signal. showState() writes m_state to these child views through setters
 * that emit no pick, so a refresh cannot start another round.
 */
#include "VornTrevani/ChartInspectorViews/HsbColorPickerView.h"

#include "VornTrevani/ChartInspectorViews/ColorPainting.h"
#include "VornTrevani/ChartInspectorViews/TrackKnobView.h"
#include "VornTrevani/Controls/SharedDefaults.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vorn::inspector {
namespace {

double unit(double value) { return std::clamp(value, 0.0, 1.0); }

} // namespace

SaturationBrightnessView::SaturationBrightnessView(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Saturation and brightness"));
    setCursor(Qt::CrossCursor);
}

// Takes the values as given, without clamping, and emits no picked signal, so the owner can push
// its state here in answer to a pick.
void SaturationBrightnessView::setComponents(double hue, double saturation, double brightness)
{
    m_hue = hue;
    m_saturation = saturation;
    m_brightness = brightness;
    update();
}

// The inverse of the mapping in pickAt(). In a 200 by 200 square, saturation 0.25 and brightness
// 0.75 give the point (50, 50).
QPointF SaturationBrightnessView::indicatorCentre() const
{
    // Brightness grows upwards.
    return QPointF(m_saturation * width(), (1 - m_brightness) * height());
}

void SaturationBrightnessView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.save();
    clipToRoundedRect(painter, area, 4);
    // Three layers build the square: the pure hue, white fading out to the right, then black
    // fading out to the top. The top right corner therefore shows the pure hue, the top left white
    // and the whole bottom edge black. Black has to come last, or the white layer would lighten
    // the bottom edge.
    painter.fillRect(area, toQColor(colorFromHsba(Hsba {m_hue, 1, 1, 1})));
    QLinearGradient white(area.topLeft(), area.topRight());
    white.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
    white.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(area, white);
    QLinearGradient black(area.bottomLeft(), area.topLeft());
    black.setColorAt(0, QColor::fromRgbF(0, 0, 0, 1));
    black.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(area, black);
    painter.restore();
    const QPointF centre = indicatorCentre();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(centre, 7, 7);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3f), 1));
    painter.drawEllipse(centre, 5, 5);
}

void SaturationBrightnessView::pickAt(QPointF point)
{
    // A square without area would divide by zero below, so such a pick is dropped without a
    // signal.
    if (width() <= 0 || height() <= 0)
        return;
    m_saturation = unit(point.x() / width());
    // A drag keeps sending positions after the pointer leaves the widget, hence the clamp. At
    // height 200, y = -10 gives 1.05, which becomes 1.
    m_brightness = unit(1 - point.y() / height());
    update();
    Q_EMIT picked(m_saturation, m_brightness);
}

void SaturationBrightnessView::mousePressEvent(QMouseEvent* event) { pickAt(event->position()); }
void SaturationBrightnessView::mouseMoveEvent(QMouseEvent* event) { pickAt(event->position()); }
void SaturationBrightnessView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position is picked first, so the owner's state already holds the final colour
    // when released makes it commit.
    pickAt(event->position());
    Q_EMIT released();
}

ColorStripView::ColorStripView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_value(kind == Kind::alpha ? sharedDefaults::alphaSliderAlpha : 0)
    , m_base(sharedDefaults::alphaSliderBaseColor)
    , m_knob(new TrackKnobView(this))
{
    setFixedHeight(int(20 + 2 * edgeInset));
    setAccessibleName(kind == Kind::hue ? tr("Hue") : tr("Opacity"));
}

QRectF ColorStripView::trackRect() const
{
    // A widget narrower than both end insets gets an empty track instead of a negative one.
    // pickAt() relies on this when it tests the width.
    return QRectF(endInset, edgeInset, std::max<qreal>(0, width() - 2 * endInset), height() - 2 * edgeInset);
}

// Moves the knob and repaints but emits nothing; picked comes from pickAt() alone, which calls
// this first and then reports the clamped value.
void ColorStripView::setValue(double value)
{
    m_value = unit(value);
    placeKnob();
    update();
}

void ColorStripView::setBaseColor(const chart::Color& color)
{
    m_base = color;
    update();
}

void ColorStripView::placeKnob()
{
    const QRectF track = trackRect();
    const qreal knobWidth = sharedDefaults::sliderKnobWidth;
    // The knob is centred on the value and spans the full height. With a track starting at x = 8,
    // 100 wide, and a knob 16 wide, value 0.5 puts the knob's left edge at 8 + 50 - 8 = 50.
    m_knob->setGeometry(QRectF(track.left() + m_value * track.width() - knobWidth / 2, 0, knobWidth, height()).toRect());
}

void ColorStripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The value is a fraction while the knob sits at a pixel position, so a new width needs a new
    // placement.
    placeKnob();
}

void ColorStripView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    painter.save();
    clipToRoundedRect(painter, track, 3);
    QLinearGradient gradient(QPointF(track.left(), track.center().y()), QPointF(track.right(), track.center().y()));
    if (m_kind == Kind::hue) {
        // Seven stops at sixths of the hue circle land on red, yellow, green, cyan, blue, magenta
        // and red again. Between neighbours one RGB channel changes, so the gradient's linear
        // blend follows the true hues; with fewer stops it would cut across them.
        for (int i = 0; i <= 6; ++i)
            gradient.setColorAt(i / 6.0, toQColor(colorFromHsba(Hsba {i / 6.0, 1, 1, 1})));
    } else {
        drawCheckerboard(painter, track, sharedDefaults::alphaSliderCheckerSize);
        // Both ends share the base colour and differ in alpha, so the checkerboard shows through
        // at the left and is covered at the right.
        gradient.setColorAt(0, toQColor(m_base.withAlpha(0)));
        gradient.setColorAt(1, toQColor(m_base.withAlpha(1)));
    }
    painter.fillRect(track, gradient);
    painter.restore();
    drawTrackGloss(painter, track, 3);
}

void ColorStripView::pickAt(QPointF point)
{
    const QRectF track = trackRect();
    if (track.width() <= 0)
        return;
    setValue((point.x() - track.left()) / track.width());
    Q_EMIT picked(m_value);
}

void ColorStripView::mousePressEvent(QMouseEvent* event) { pickAt(event->position()); }
void ColorStripView::mouseMoveEvent(QMouseEvent* event) { pickAt(event->position()); }
void ColorStripView::mouseReleaseEvent(QMouseEvent* event)
{
    pickAt(event->position());
    Q_EMIT released();
}

HsbColorPickerView::HsbColorPickerView(QWidget* parent)
    : QWidget(parent)
    , m_square(new SaturationBrightnessView(this))
    , m_alpha(new ColorStripView(ColorStripView::Kind::alpha, this))
    , m_hue(new ColorStripView(ColorStripView::Kind::hue, this))
{
    static const char* const captions[5] = {"#", "R", "G", "B", "A"};
    const QString names[5] = {tr("Hex"), tr("Red"), tr("Green"), tr("Blue"), tr("Opacity percent")};
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11);
    for (int i = 0; i < 5; ++i) {
        auto* field = new QLineEdit(this);
        field->setFont(mono);
        field->setAlignment(Qt::AlignCenter);
        field->setAccessibleName(names[i]);
        m_fields[size_t(i)] = field;
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
        QFont small = caption->font();
        small.setPointSizeF(10);
        caption->setFont(small);
        caption->setForegroundRole(QPalette::PlaceholderText);
        caption->setAlignment(Qt::AlignCenter);
        m_captions[size_t(i)] = caption;
        // The index is captured by value because the loop variable is gone by the time an edit
        // ends. It tells fieldEditEnded() which field to read.
        connect(field, &QLineEdit::editingFinished, this, [this, i] { fieldEditEnded(i); });
    }
    // Dragging reports edits through report(); letting go commits whatever m_state holds by then.
    // This signal is sent outside report(), so m_reporting does not block a setColor() made in
    // answer to it.
    const auto commit = [this] { Q_EMIT colorCommitted(m_state.color()); };
    connect(m_square, &SaturationBrightnessView::picked, this,
        [this](double s, double b) { report(m_state.setSaturationBrightness(s, b)); });
    connect(m_alpha, &ColorStripView::picked, this, [this](double a) { report(m_state.setAlpha(a)); });
    connect(m_hue, &ColorStripView::picked, this, [this](double h) { report(m_state.setHue(h)); });
    connect(m_square, &SaturationBrightnessView::released, this, commit);
    connect(m_alpha, &ColorStripView::released, this, commit);
    connect(m_hue, &ColorStripView::released, this, commit);
    showState();
    setMinimumSize(sizeHint());
}

void HsbColorPickerView::setColor(const chart::Color& color)
{
    // A listener that answers colorEdited by writing the colour back must not overwrite m_state. A
    // grey read back from RGB, for one, carries no hue to restore.
    if (m_reporting)
        return;
    m_state.setColor(color);
    showState();
}

void HsbColorPickerView::showState()
{
    const Hsba& c = m_state.components();
    m_square->setComponents(c.hue, c.saturation, c.brightness);
    m_hue->setValue(c.hue);
    m_alpha->setValue(c.alpha);
    m_alpha->setBaseColor(m_state.opaqueColor());
    const HsbFieldTexts texts = m_state.fieldTexts();
    const QString values[5] = {texts.hex, texts.red, texts.green, texts.blue, texts.alpha};
    for (int i = 0; i < 5; ++i) {
        // setText() moves the cursor to the end and drops the selection, so a field that already
        // shows the right text is left alone.
        if (m_fields[size_t(i)]->text() != values[i])
            m_fields[size_t(i)]->setText(values[i]);
    }
}

void HsbColorPickerView::report(HsbReport outcome)
{
    // The views are refreshed even when nothing changed, so a field whose text was not accepted
    // goes back to the text of m_state. This precedes the signals, so listeners find the picker up
    // to date.
    showState();
    m_reporting = true;
    if (outcome.changed)
        Q_EMIT colorEdited(m_state.color());
    if (outcome.committed)
        Q_EMIT colorCommitted(m_state.color());
    m_reporting = false;
}

// Hex and opacity are read on their own, while an edit in red, green or blue reads all three
// together, since one channel alone does not make a colour.
void HsbColorPickerView::fieldEditEnded(int index)
{
    HsbReport outcome;
    if (index == 0)
        outcome = m_state.enterHex(m_fields[0]->text());
    else if (index == 4)
        outcome = m_state.enterAlpha(m_fields[4]->text());
    else
        outcome = m_state.enterRgb(m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text());
    report(outcome);
}

void HsbColorPickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = this->width();
    m_square->setGeometry(0, 0, width, width);
    // Each strip's track stands in from its ends by half a knob, so a knob
    // at either end stays whole.
    m_alpha->setGeometry(0, width + 6, width, m_alpha->height());
    // QRect::bottom() is the last row inside the rectangle, so the 1 steps past it and the 2 is
    // the gap. For a strip at y = 206 that is 24 high, bottom() is 229 and the next strip starts
    // at 232.
    m_hue->setGeometry(0, m_alpha->geometry().bottom() + 1 + 2, width, m_hue->height());
    const int fieldsTop = m_hue->geometry().bottom() + 1 + 10;
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        // The field widths are fixed, whatever the picker's width: the left edges fall at 0, 74,
        // 113, 152 and 191, and the last field ends at 226.
        const int fieldWidth = i == 0 ? 70 : 35;
        m_fields[size_t(i)]->setGeometry(x, fieldsTop, fieldWidth, 22);
        m_captions[size_t(i)]->setGeometry(x, fieldsTop + 22 + 2, fieldWidth, 14);
        x += fieldWidth + 4;
    }
}

} // namespace vorn::inspector
