/*
 * A one-line text input in a rounded box, with a clear button that fades in while there is text.
 * Typing calls onChange, the clear button calls onClear instead, and setText() calls neither; each
 * of these paths ends by fading the button to match the text. Focus and text together decide which
 * of two looks the box is painted in.
 */
#include "VornTrevani/ControlsViews/AccessoryBarTextInput.h"

#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolButton>

namespace vorn {

void AccessoryBarTextField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The keypad's Enter is another key (it carries the keypad modifier).
    if (event->key() == Qt::Key_Return && (modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier)
        && !(modifiers & Qt::KeypadModifier)) {
        // Returning here keeps the line edit's own Return handling from running for the same key
        // press.
        emit submitRequested();
        return;
    }
    FocusReportingLineEdit::keyPressEvent(event);
}

AccessoryBarTextInput::AccessoryBarTextInput(const QString& placeholder, const QString& text, bool clearable, QWidget* parent)
    : QWidget(parent)
    , m_clearable(clearable)
{
    setObjectName(QStringLiteral("AccessoryBarTextInput"));
    resize(200, 22);
    setCursor(Qt::ArrowCursor);
    m_field = new AccessoryBarTextField(text, this);
    m_field->setObjectName(QStringLiteral("AccessoryBarTextField"));
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(placeholder);
    m_field->setFrame(false);
    m_field->setCursor(Qt::IBeamCursor);
    QFont small = m_field->font();
    small.setPointSize(12);
    m_field->setFont(small);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette transparent = m_field->palette();
    // The field's own background would cover the box that paintEvent() draws beneath it.
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(transparent);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, clearable ? 4 : 8, 0);
    layout->setSpacing(8);
    layout->addWidget(m_field, 1, Qt::AlignVCenter);
    m_field->setFixedHeight(16);

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("AccessoryBarTextInputClear"));
    m_clear->setAccessibleName(tr("Clear"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setAutoRaise(true);
    // Clicking the clear button leaves the keyboard focus where it is, so the user can go on
    // typing.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setIconSize(QSize(12, 12));
    m_clear->setFixedSize(12, 12);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    // Fading the button rather than hiding it keeps its place in the layout, so the field does not
    // change width as text comes and goes.
    m_clearOpacity = new QGraphicsOpacityEffect(m_clear);
    m_clearOpacity->setOpacity(text.isEmpty() ? 0 : 1);
    m_clear->setGraphicsEffect(m_clearOpacity);
    m_fade = new QPropertyAnimation(m_clearOpacity, "opacity", this);
    m_fade->setDuration(200);
    // An input that is not clearable still has the button, hidden, so restyle() and
    // fadeClearButton() need no special case.
    if (clearable)
        layout->addWidget(m_clear, 0, Qt::AlignVCenter);
    else
        m_clear->hide();

    // textEdited reports the user's edits only, so clear() and setText() on the field do not reach
    // onChange.
    connect(m_field, &QLineEdit::textEdited, this, [this] { textChanged(); });
    connect(m_clear, &QToolButton::clicked, this, &AccessoryBarTextInput::clearText);
    connect(m_field, &FocusReportingLineEdit::focusChanged, this, [this](bool focused) {
        m_isFocused = focused;
        restyle();
    });
    connect(m_field, &AccessoryBarTextField::submitRequested, this, &AccessoryBarTextInput::submitRequested);
    restyle();
}

QString AccessoryBarTextInput::text() const
{
    return m_field->text();
}

bool AccessoryBarTextInput::isActive() const
{
    // Text alone is enough: a filled field keeps the active look after the focus leaves.
    return m_isFocused || !m_field->text().isEmpty();
}

qreal AccessoryBarTextInput::clearButtonOpacity() const
{
    return m_clearOpacity->opacity();
}

void AccessoryBarTextInput::fadeClearButton()
{
    // Starts from the opacity reached so far: if the text is deleted when the button is at 0.4, it
    // fades from 0.4 to 0 without a jump.
    m_fade->stop();
    m_fade->setStartValue(m_clearOpacity->opacity());
    m_fade->setEndValue(m_field->text().isEmpty() ? 0.0 : 1.0);
    m_fade->start();
}

void AccessoryBarTextInput::textChanged()
{
    if (onChange)
        onChange(m_field->text());
    fadeClearButton();
}

void AccessoryBarTextInput::clearText()
{
    m_field->clear();
    if (onClear)
        onClear();
    fadeClearButton();
}

void AccessoryBarTextInput::setText(const QString& text)
{
    // Setting a line edit's text moves its caret to the end, so an owner that echoes back the same
    // text must not get that far.
    if (m_field->text() == text)
        return;
    m_field->setText(text);
    fadeClearButton();
}

void AccessoryBarTextInput::focusField()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void AccessoryBarTextInput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void AccessoryBarTextInput::restyle()
{
    // The clear symbol in the secondary text colour of the bar, light or dark.
    m_clear->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText), QSize(12, 12)));
    update();
}

void AccessoryBarTextInput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance(palette());
    QColor fill = Qt::transparent;
    QColor border;
    // The active box has no fill and a stronger border; the idle one has a faint fill, with an
    // alpha of 61 of 255 on dark (0.24 * 255, cut to a whole number) and 15 on light.
    if (isActive()) {
        QColor tertiary = palette().color(QPalette::Text);
        tertiary.setAlphaF(0.26f);
        border = dark ? QColor::fromRgbF(0.6f, 0.6039f, 0.6039f) : tertiary;
    } else {
        fill = dark ? QColor(255, 255, 255, int(0.24 * 255)) : QColor(0, 0, 0, int(0.06 * 255));
        border = palette().color(QPalette::Text);
        border.setAlphaF(0.1f);
    }
    QPainterPath box;
    // The inset is half the 1.25 pen, so the whole stroke stays inside the widget: at a width of
    // 200 the outline runs from 0.625 to 199.375 and its outer edge from 0 to 200.
    box.addRoundedRect(QRectF(rect()).adjusted(0.625, 0.625, -0.625, -0.625), 6, 6);
    painter.fillPath(box, fill);
    painter.setPen(QPen(border, 1.25));
    painter.drawPath(box);
}

} // namespace vorn
