/*
 * Lets the user pick a lower and an upper value within a range, by dragging two thumbs or the bar
 * between them, or by typing into a field at either side. Setters, field edits and mouse drags all
 * end in updateFields(), which rewrites both texts and announces the new accessible value. Only
 * user input emits valuesChanged(); the setters stay silent. Painting and hit testing share the
 * same geometry helpers, with valueToX() and xToValue() translating between values and pixels. A
 * press chooses the drag region, moves act on it until the release clears it.
 */
#include "VornTrevani/ControlsViews/RangeSliderControl.h"

#include "VornTrevani/Controls/NumberText.h"
#include "VornTrevani/ControlsViews/ValueAccessibleWidget.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <charconv>

namespace vorn {

namespace {

constexpr int fieldWidth = 58;
constexpr int fieldSpacing = 6;

// A typed end: a number in the C locale, blanks and tabs around it allowed.
std::optional<double> readEnd(QString text)
{
    // The text is a copy, so trimming it leaves what the field shows untouched.
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return readNumber(text);
}

// A slider whose value reads "lower to upper".
QAccessibleInterface* rangeSliderFactory(const QString&, QObject* object)
{
    // Null for any other object tells Qt that this factory does not serve it.
    if (auto* slider = qobject_cast<RangeSliderControl*>(object))
        return new ValueAccessibleWidget(slider, QAccessible::Slider, [slider] { return slider->accessibleValue(); });
    return nullptr;
}

} // namespace

RangeSliderControl::RangeSliderControl(QWidget* parent)
    : QWidget(parent)
    , m_lowerField(new QLineEdit(this))
    , m_upperField(new QLineEdit(this))
{
    // The static runs the installation once, with the first control made, however many follow.
    static const bool factoryInstalled = (QAccessible::installFactory(rangeSliderFactory), true);
    (void)factoryInstalled;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Range"));
    for (QLineEdit* field : {m_lowerField, m_upperField}) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9);
        field->setFont(font);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(fieldWidth);
    }
    m_lowerField->setAccessibleName(tr("Lower bound"));
    m_upperField->setAccessibleName(tr("Upper bound"));
    // editingFinished comes with Return or when the field loses focus, so half-typed numbers are
    // not applied.
    connect(m_lowerField, &QLineEdit::editingFinished, this, [this] { fieldEdited(true); });
    connect(m_upperField, &QLineEdit::editingFinished, this, [this] { fieldEdited(false); });
    updateFields();
}

// Infinite and NaN limits are ignored, since the pixel mapping divides by the span between the
// limits. The current ends are pulled into the new range at once, without valuesChanged().
void RangeSliderControl::setMinValue(double value)
{
    if (!std::isfinite(value))
        return;
    m_minValue = value;
    clampValues();
}

void RangeSliderControl::setMaxValue(double value)
{
    if (!std::isfinite(value))
        return;
    m_maxValue = value;
    clampValues();
}

void RangeSliderControl::setFloat(bool isFloat)
{
    m_isFloat = isFloat;
    updateFields();
}

// A NaN leaves that end as it is, while an infinity lands on the limit. The lower end wins a
// conflict: with limits 0 and 10, setValues(8, 3) gives 8 and 8.
void RangeSliderControl::setValues(double lower, double upper)
{
    if (!std::isnan(lower))
        m_lower = std::min(std::max(lower, m_minValue), m_maxValue);
    if (!std::isnan(upper))
        m_upper = upper;
    // Runs even when upper was NaN, because a raised lower end may have passed the kept upper one.
    m_upper = std::min(std::max(m_upper, m_lower), m_maxValue);
    update();
    updateFields();
}

// The minimum is applied before the maximum, so if the limits are crossed the maximum wins:
// minimum 10 and maximum 5 put both ends at 5. std::clamp would be undefined for such limits.
void RangeSliderControl::clampValues()
{
    m_lower = std::min(std::max(m_lower, m_minValue), m_maxValue);
    m_upper = std::min(std::max(m_upper, m_lower), m_maxValue);
    update();
    updateFields();
}

QString RangeSliderControl::format(double value) const
{
    // Fixed notation as C's "%.2f" or "%.0f" writes it, whatever the locale.
    char text[400];
    // The largest double has 309 digits before the point, so with a sign, the point and two
    // decimals it still fits the buffer.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, m_isFloat ? 2 : 0);
    return written.ec == std::errc() ? QString::fromLatin1(text, written.ptr - text) : QString();
}

// setText() does not emit editingFinished, so writing the fields here cannot lead back into
// fieldEdited().
void RangeSliderControl::updateFields()
{
    m_lowerField->setText(format(m_lower));
    m_upperField->setText(format(m_upper));
    updateAccessibleValue();
}

QString RangeSliderControl::accessibleValue() const
{
    return tr("%1 to %2").arg(decimalText(m_lower), decimalText(m_upper));
}

void RangeSliderControl::updateAccessibleValue()
{
    QAccessibleValueChangeEvent event(this, accessibleValue());
    QAccessible::updateAccessibility(&event);
}

// Applies a typed end, which stops at the other end instead of pushing it: with 2 to 6, typing 9
// in the lower field gives 6.
void RangeSliderControl::fieldEdited(bool lowerEnd)
{
    QLineEdit* field = lowerEnd ? m_lowerField : m_upperField;
    std::optional<double> typed = readEnd(field->text());
    if (!typed) {
        // Unreadable text is replaced by the current value, and nothing is reported.
        updateFields();
        return;
    }
    // Whole values only: what was typed loses its fraction, toward zero.
    if (!m_isFloat)
        typed = std::trunc(*typed);
    if (lowerEnd)
        m_lower = std::min(std::max(*typed, m_minValue), m_upper);
    else
        m_upper = std::min(std::max(*typed, m_lower), m_maxValue);
    update();
    updateFields();
    // Every end the user enters is reported, also one that changes nothing.
    emit valuesChanged();
}

// The room between the two fields. With the preferred width of 248, each side takes 58 + 6 = 64,
// which leaves 120. The width never goes below zero, however narrow the control gets.
QRectF RangeSliderControl::spacerRect() const
{
    const double left = fieldWidth + fieldSpacing;
    return QRectF(left, 0, std::max(0.0, width() - 2.0 * left), height());
}

// Inset by half a thumb on each side, so that a thumb centred on either limit still lies within
// the spacer and clear of the fields.
QRectF RangeSliderControl::trackRect() const
{
    const QRectF spacer = spacerRect();
    return QRectF(spacer.left() + thumbWidth / 2, spacer.center().y() - trackHeight / 2,
        std::max(0.0, spacer.width() - thumbWidth), trackHeight);
}

// Maps linearly along the track: with limits 0 and 10, the value 2.5 sits a quarter of the way
// along. Equal or crossed limits give the track's centre and avoid a division by zero.
double RangeSliderControl::valueToX(double value) const
{
    const QRectF track = trackRect();
    if (m_minValue < m_maxValue)
        return track.left() + track.width() * (value - m_minValue) / (m_maxValue - m_minValue);
    return track.center().x();
}

// The inverse of valueToX(). Positions past the track count as its nearest end, so a drag that
// leaves the control holds at the limit.
double RangeSliderControl::xToValue(double x) const
{
    const QRectF track = trackRect();
    if (track.width() <= 0)
        return m_minValue;
    double t = (x - track.left()) / track.width();
    // std::clamp lets a NaN through, so it has to be caught first.
    if (std::isnan(t))
        t = 0;
    t = std::clamp(t, 0.0, 1.0);
    return m_minValue + t * (m_maxValue - m_minValue);
}

QRectF RangeSliderControl::thumbRect(double value) const
{
    return QRectF(valueToX(value) - thumbWidth / 2, spacerRect().center().y() - thumbHeight / 2, thumbWidth, thumbHeight);
}

QSize RangeSliderControl::sizeHint() const { return QSize(2 * (fieldWidth + fieldSpacing) + 120, int(thumbHeight) + 4); }

QSize RangeSliderControl::minimumSizeHint() const { return QSize(2 * (fieldWidth + fieldSpacing) + 40, int(thumbHeight) + 4); }

void RangeSliderControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fields are in no layout, so each resize places them by hand: one at each side, centred
    // vertically.
    const int y = (height() - m_lowerField->sizeHint().height()) / 2;
    m_lowerField->move(0, y);
    m_upperField->move(width() - fieldWidth, y);
}

void RangeSliderControl::paintEvent(QPaintEvent*)
{
    if (spacerRect().width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QColor trackColor = palette().color(QPalette::Mid);
    trackColor.setAlphaF(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    const QRectF range(valueToX(m_lower), track.top(), valueToX(m_upper) - valueToX(m_lower), track.height());
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawRoundedRect(range, trackHeight / 2, trackHeight / 2);
    for (const auto& [value, region] : {std::pair{m_lower, DragRegion::lowerThumb}, std::pair{m_upper, DragRegion::upperThumb}}) {
        // Drawn half a pixel inside the thumb's rectangle, so that the border does not spill over
        // its edge.
        const QRectF thumb = thumbRect(value).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(m_dragRegion == region ? QColor::fromRgbF(0.85, 0.85, 0.85) : QColor(Qt::white));
        QColor border = palette().color(QPalette::Dark);
        border.setAlphaF(0.6);
        painter.setPen(QPen(border, 0.5));
        painter.drawRoundedRect(thumb, 3, 3);
    }
}

void RangeSliderControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    const QPointF point = event->position();
    if (!spacerRect().adjusted(0, -6, 0, 6).contains(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The thumbs can be grabbed up to 4 pixels outside their outline. They are tested before the
    // bar, which runs from centre to centre and so lies partly under them.
    const QRectF lowerHit = thumbRect(m_lower).adjusted(-4, -4, 4, 4);
    const QRectF upperHit = thumbRect(m_upper).adjusted(-4, -4, 4, 4);
    const QRectF track = trackRect();
    const QRectF bar = QRectF(valueToX(m_lower), track.top(), valueToX(m_upper) - valueToX(m_lower), track.height())
                           .adjusted(0, -6, 0, 6);
    if (lowerHit.contains(point) && upperHit.contains(point)) {
        m_dragRegion = std::abs(point.x() - valueToX(m_lower)) <= std::abs(point.x() - valueToX(m_upper))
            ? DragRegion::lowerThumb
            : DragRegion::upperThumb;
    } else if (lowerHit.contains(point)) {
        m_dragRegion = DragRegion::lowerThumb;
    } else if (upperHit.contains(point)) {
        m_dragRegion = DragRegion::upperThumb;
    } else if (bar.contains(point)) {
        // The ends and the grabbed value are kept as they were at the press; nothing changes until
        // the pointer moves.
        m_dragRegion = DragRegion::rangeBar;
        m_dragStartLower = m_lower;
        m_dragStartUpper = m_upper;
        m_dragStartValue = xToValue(point.x());
    } else {
        // A press on the bare track brings the nearer thumb there.
        const double value = xToValue(point.x());
        if (std::abs(value - m_lower) < std::abs(value - m_upper)) {
            m_lower = std::min(std::max(value, m_minValue), m_upper);
            // The thumb that was brought here stays grabbed, so the same press can go on as a
            // drag.
            m_dragRegion = DragRegion::lowerThumb;
        } else {
            m_upper = std::min(std::max(value, m_lower), m_maxValue);
            m_dragRegion = DragRegion::upperThumb;
        }
        updateFields();
        emit valuesChanged();
    }
    update();
}

void RangeSliderControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || m_dragRegion == DragRegion::none)
        return;
    const double value = xToValue(event->position().x());
    switch (m_dragRegion) {
    case DragRegion::lowerThumb: m_lower = std::min(std::max(value, m_minValue), m_upper); break;
    case DragRegion::upperThumb: m_upper = std::min(std::max(value, m_lower), m_maxValue); break;
    case DragRegion::rangeBar: {
        // Both ends are worked out from the press, not from the last move, so the width survives a
        // stop at a limit. With limits 0 and 100, a bar from 20 to 50 grabbed at 30 and pulled to
        // 95 would reach 85 to 115, and becomes 70 to 100.
        const double width = m_dragStartUpper - m_dragStartLower;
        const double delta = value - m_dragStartValue;
        double lower = m_dragStartLower + delta;
        double upper = m_dragStartUpper + delta;
        if (lower < m_minValue) {
            lower = m_minValue;
            upper = m_minValue + width;
        }
        if (upper > m_maxValue) {
            upper = m_maxValue;
            lower = m_maxValue - width;
        }
        m_lower = lower;
        m_upper = upper;
        break;
    }
    case DragRegion::none: break;
    }
    updateFields();
    update();
    emit valuesChanged();
}

void RangeSliderControl::mouseReleaseEvent(QMouseEvent*)
{
    m_dragRegion = DragRegion::none;
    update();
}

} // namespace vorn
