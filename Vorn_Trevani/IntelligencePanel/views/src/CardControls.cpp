/*
 * Draws the small parts of a card: wrapped labels, capsule buttons, symbol badges and a text field
 * that shortens its text while unfocused. Colours are kept as roles and turned into real ones at
 * paint time from the widget's palette, so a change of appearance needs no stored colour to be
 * refreshed. The label measures and paints through one line breaker, which keeps its height and
 * its drawn lines in step. The text field likewise shares one rectangle between cutting and
 * drawing.
 */
#include "VornTrevani/IntelligencePanelViews/CardControls.h"

#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <cmath>

namespace vorn {

// Text roles are black or white ink at a given alpha, so they blend with whatever lies below:
// secondaryLabel is white at 0.55 in the dark and black at 0.5 in the light.
QColor resolveCardColor(CardColor color, const QPalette& palette)
{
    const bool dark = isDarkAppearance(palette);
    const auto pick = [dark](QColor light, QColor night) { return dark ? night : light; };
    const auto ink = [dark](qreal alpha) {
        QColor c = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        c.setAlphaF(alpha);
        return c;
    };
    switch (color) {
    case CardColor::label: return ink(0.85);
    case CardColor::secondaryLabel: return ink(dark ? 0.55 : 0.5);
    case CardColor::tertiaryLabel: return ink(dark ? 0.25 : 0.26);
    case CardColor::quaternaryLabel: return ink(0.1);
    case CardColor::placeholder: return ink(0.25);
    case CardColor::separator: return ink(dark ? 0.1 : 0.1);
    case CardColor::controlBackground: return pick(QColor(255, 255, 255), QColor(30, 30, 30));
    case CardColor::accent: return pick(QColor(0x00, 0x7A, 0xFF), QColor(0x0A, 0x84, 0xFF));
    case CardColor::white: return QColor(255, 255, 255);
    case CardColor::red: return pick(QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x45, 0x3A));
    case CardColor::green: return pick(QColor(0x28, 0xCD, 0x41), QColor(0x32, 0xD7, 0x4B));
    case CardColor::blue: return pick(QColor(0x00, 0x7A, 0xFF), QColor(0x0A, 0x84, 0xFF));
    case CardColor::indigo: return pick(QColor(0x58, 0x56, 0xD6), QColor(0x5E, 0x5C, 0xE6));
    case CardColor::yellow: return pick(QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0xD6, 0x0A));
    case CardColor::purple: return pick(QColor(0xAF, 0x52, 0xDE), QColor(0xBF, 0x5A, 0xF2));
    case CardColor::teal: return pick(QColor(0x30, 0xB0, 0xC7), QColor(0x40, 0xC8, 0xE0));
    case CardColor::orange: return pick(QColor(0xFF, 0x95, 0x00), QColor(0xFF, 0x9F, 0x0A));
    }
    // Reached by a value that no case names; it is drawn like a plain label.
    return ink(0.85);
}

QFont cardFont(qreal size, QFont::Weight weight, bool monospaced)
{
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    // The cards measure in logical pixels, as their geometry does.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

// The limit excludes the ellipsis: with a limit of 5, "abcdefg" becomes "abcde…", six characters
// long.
QString cappedCardText(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit) + QChar(0x2026);
}

// ---- CardLabel

CardLabel::CardLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a layout that the height follows from the width, as wrapping makes it do.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardLabel::setText(const QString& text)
{
    const QString capped = cappedCardText(text);
    // The capped texts are compared, so a change beyond the cap costs neither a new layout nor a
    // repaint.
    if (capped == m_text)
        return;
    m_text = capped;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void CardLabel::setColorRole(CardColor role)
{
    // A colour leaves the size as it is, so a repaint is enough and the layout is not asked again.
    m_role = role;
    update();
}

void CardLabel::setMaximumLines(int lines)
{
    // At least one line is kept, since linesForWidth tests for a count of 1 and textHeightForWidth
    // uses the count as its upper bound.
    lines = qMax(1, lines);
    if (lines == m_maximumLines)
        return;
    m_maximumLines = lines;
    updateGeometry();
    update();
}

int CardLabel::lineHeight() const
{
    const QFontMetricsF metrics(font());
    // Rounded up to whole pixels; the height hint and the paint step both use this value, so n
    // lines fill n steps.
    return static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()));
}

// With elide set, this gives the lines to paint, at most m_maximumLines of them. Without it, text
// that may wrap is broken to its end, for counting. Empty text gives no lines in either mode.
QStringList CardLabel::linesForWidth(int width, bool elide) const
{
    QStringList lines;
    if (m_text.isEmpty())
        return lines;
    const QFontMetricsF metrics(font());
    // A single-line label skips wrapping: newlines become spaces, and without elide the line may
    // be wider than the width.
    if (m_maximumLines == 1) {
        const QString single = QString(m_text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << (elide ? metrics.elidedText(single, Qt::ElideRight, qMax(1, width)) : single);
        return lines;
    }
    QTextLayout layout(m_text, font());
    QTextOption option;
    // A word wider than the label is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, width));
        lines << m_text.mid(line.textStart(), line.textLength());
        if (!elide)
            continue;
        if (lines.size() == m_maximumLines) {
            // Text is left over, so the last allowed line is rebuilt from its start to the end of
            // the whole text. Eliding just the wrapped slice would add no ellipsis, because that
            // slice already fits.
            if (line.textStart() + line.textLength() < m_text.size()) {
                QString rest = m_text.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
                lines.back() = metrics.elidedText(rest, Qt::ElideRight, qMax(1, width));
            }
            break;
        }
    }
    layout.endLayout();
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
    }
    return lines;
}

int CardLabel::lineCountForWidth(int width) const
{
    return static_cast<int>(linesForWidth(width, false).size());
}

int CardLabel::textHeightForWidth(int width) const
{
    // Empty text still takes one line's height. Five wrapped lines with a maximum of 3 and a line
    // height of 16 give 48.
    const int lines = qMin(m_maximumLines, qMax(1, lineCountForWidth(width)));
    return lines * lineHeight();
}

QStringList CardLabel::visibleLines() const
{
    return linesForWidth(width(), true);
}

QSize CardLabel::sizeHint() const
{
    // The hinted width is that of the text before the first newline, at most 2000, while the
    // height is worked out for the width the label has now.
    const int natural = textWidth(font(), m_text.section(QLatin1Char('\n'), 0, 0));
    return {qMin(natural, 2000), textHeightForWidth(qMax(1, width()))};
}

QSize CardLabel::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the label, which then wraps or elides.
    return {0, lineHeight()};
}

void CardLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(resolveCardColor(m_role, palette()));
    const int step = lineHeight();
    const QFontMetricsF metrics(font());
    // drawText takes the baseline, so the first line starts one ascent below the top edge.
    qreal y = metrics.ascent();
    for (const QString& line : visibleLines()) {
        painter.drawText(QPointF(0, y), line);
        y += step;
    }
}

// ---- PillButton

PillButton::PillButton(const QString& title, CardColor fill, CardColor titleColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_title(titleColor)
{
    setText(title);
    setFont(cardFont(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not take the keyboard focus from another widget.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(28);
}

QSize PillButton::sizeHint() const
{
    // The title's own width, and 16 points of capsule on each side.
    return {textWidth(font(), text()) + 32, 28};
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QColor fill = resolveCardColor(m_fill, palette());
    QColor title = resolveCardColor(m_title, palette());
    if (isDown())
        fill = fill.darker(115);
    // Halving the existing alpha, rather than setting it to 0.5, keeps translucent roles fainter
    // than solid ones.
    if (!isEnabled()) {
        fill.setAlphaF(fill.alphaF() * 0.5);
        title.setAlphaF(title.alphaF() * 0.5);
    }
    // A capsule at every height: the radius is half the height.
    const qreal radius = bounds.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    if (hasFocus()) {
        // In the title's colour, inside the capsule's edge: it reads on every
        // fill as the title does (a ring of the accent vanished on the
        // accent's own fill).
        painter.setPen(QPen(title, 2));
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks by the same 3 as the rectangle, so both outlines stay parallel: at
        // height 28 the capsule has radius 14 and the ring 11.
        painter.drawRoundedRect(bounds.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
    painter.setPen(title);
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}

// ---- ToolBadge

ToolBadge::ToolBadge(const QString& symbol, CardColor background, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_background(background)
{
    setFixedSize(25, 25);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolveCardColor(m_background, palette()));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // 12 pt symbol, centred; an unknown name draws nothing.
    const QRectF symbolRect(rect().center().x() - 7.5 + 0.5, rect().center().y() - 7.5 + 0.5, 15, 15);
    // rect().center() is a whole pixel, 12 for a side of 25. The added 0.5 makes the symbol start
    // at 5, and its 15 pixels leave 5 on the far side too.
    drawSymbol(painter, m_symbol, symbolRect, Qt::white);
}

CardTextField::CardTextField(QWidget* parent)
    : QLineEdit(parent)
{
}

// Both the cutting and the drawing of shortened text use this rectangle, so the ellipsis ends
// where the drawing area does.
QRect CardTextField::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The line edit's own inner margin (2 pixels either side) on top of the
    // style's contents rectangle and the text margins.
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
}

QString CardTextField::shownText() const
{
    // Returning the full text makes paintEvent leave the drawing to QLineEdit. That keeps cursor
    // and selection right during editing, and lets the line edit apply a password echo instead of
    // the characters being painted here.
    if (hasFocus() || echoMode() != Normal)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

void CardTextField::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    // Equal strings mean nothing was cut, so the line edit paints itself in full.
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The frame as the style draws it, then the cut text where the line
    // edit would start it.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace vorn
