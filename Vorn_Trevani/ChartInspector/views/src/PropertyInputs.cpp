/*
 * Implements the inspector's input widgets: a checkbox holder, the rounded row that frames a
 * field, and number, text and hex inputs built on that row. The number input keeps its value in
 * m_editor, and typing, stepping and setValue() pass through it before showEditorText() refreshes
 * the field. The text input keeps its text in the line edit and runs an optional rule when editing
 * ends. The hex input is a text input with such a rule and its own look.
 */
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include "NumberFieldWiring.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn::inspector {
namespace {

QLabel* captionLabel(QWidget* parent)
{
    auto* caption = new QLabel(parent);
    QFont small = caption->font();
    small.setPointSizeF(10);
    caption->setFont(small);
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setAlignment(Qt::AlignCenter);
    return caption;
}

void setPointSize(QWidget* widget, double size)
{
    QFont font = widget->font();
    font.setPointSizeF(size);
    widget->setFont(font);
}

} // namespace

BoolInput::BoolInput(QWidget* parent)
    : QWidget(parent)
    , m_checkbox(new QCheckBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_checkbox, 0, Qt::AlignVCenter);
}

InputRow::InputRow(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(23);
}

void InputRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // Without a field set, the row is drawn as unfocused.
    const bool focused = m_field && m_field->hasFocus();
    painter.setPen(QPen(focused ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid), focused ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset by one so that the 2-wide focus pen, which is centred on the path,
    // still falls inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

NumberInputView::NumberInputView(QWidget* parent)
    : QWidget(parent)
    , m_row(new InputRow(this))
    , m_field(bareField(m_row))
    , m_suffix(new QLabel(m_row))
    , m_stepper(new StepperButtons(m_row))
    , m_caption(captionLabel(this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    // A starting value for use before any setValue(). It is set ahead of the wiring, so no signal
    // announces it.
    m_editor.setValue(50);
    setMinimumWidth(50);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row->setFocusField(m_field);
    setPointSize(m_field, 13);
    setPointSize(m_suffix, 11);
    m_suffix->setForegroundRole(QPalette::PlaceholderText);
    m_suffix->setAlignment(Qt::AlignCenter);
    m_suffix->hide();
    m_stepper->hide();
    m_caption->hide();
    m_field->setAccessibleName(tr("Number"));

    // The suffix sits where the stepper sits: one 20-point container.
    auto* end = new QWidget(m_row);
    // The fixed width keeps the number field from changing size when the pointer swaps the suffix
    // for the stepper.
    end->setFixedWidth(20);
    auto* endLayout = new QStackedLayout(end);
    // StackAll stops the layout from hiding all but its current widget, which leaves
    // revealStepper() in charge of what shows.
    endLayout->setStackingMode(QStackedLayout::StackAll);
    endLayout->addWidget(m_suffix);
    endLayout->addWidget(m_stepper);

    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addWidget(end);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(m_row);
    column->addWidget(m_caption);

    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    showEditorText();

    wireNumberField(
        m_field, m_editor, this, [this] { showEditorText(); }, [this] { Q_EMIT valueEdited(m_editor.value()); },
        [this] { Q_EMIT valueCommitted(m_editor.value()); }, [this] { Q_EMIT editAbandoned(); });
    connect(m_stepper, &StepperButtons::stepped, this, [this](int direction) {
        // The direction acts as a sign: from 50 with a step of 5, -1 asks the editor for 45. The
        // signals below carry the value the editor then holds. One step is a whole edit, so it is
        // both reported and committed.
        m_editor.stepTo(m_editor.value() + direction * m_step);
        showEditorText();
        Q_EMIT valueEdited(m_editor.value());
        Q_EMIT valueCommitted(m_editor.value());
    });
}

void NumberInputView::showEditorText()
{
    if (m_field->text() == m_editor.text())
        return;
    m_field->setText(m_editor.text());
    // A number wider than the field shows its beginning, as a field that
    // clips does, not the tail a line edit scrolls to.
    if (!m_field->hasFocus())
        m_field->home(false);
}

void NumberInputView::setValue(double value)
{
    // While the user is typing the text stays theirs.
    m_editor.setValue(value);
    showEditorText();
}

void NumberInputView::setFontSize(double size) { setPointSize(m_field, size); }

void NumberInputView::setShowsDecimal(bool showsDecimal)
{
    m_editor.setShowsDecimal(showsDecimal);
    showEditorText();
}

// An empty label hides the caption but leaves the last accessible name, so the field does not
// become nameless to a screen reader.
void NumberInputView::setLabel(const QString& label)
{
    m_caption->setText(label);
    m_caption->setVisible(!label.isEmpty());
    if (!label.isEmpty())
        m_field->setAccessibleName(label);
}

void NumberInputView::setSuffixText(const std::optional<QString>& suffix)
{
    m_hasSuffix = suffix.has_value();
    m_suffix->setText(suffix.value_or(QString()));
    // The suffix may change while the pointer is over the view, so the current hover state decides
    // what shows instead of assuming the pointer is elsewhere.
    revealStepper(underMouse());
}

// The height is 30, or 44 with a caption. isHidden() tells whether the caption itself was hidden;
// isVisible() would also be false whenever the window is not on screen, and the hint would then
// come out too small.
QSize NumberInputView::sizeHint() const { return QSize(80, 30 + (m_caption->isHidden() ? 0 : 14)); }

double NumberInputView::opacity() const { return m_fade->isEnabled() ? m_fade->opacity() : 1.0; }

void NumberInputView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_fade->setOpacity(isEnabled() ? 1.0 : 0.5);
        m_fade->setEnabled(!isEnabled());
    }
}

// Shows the stepper or the suffix but not both, as they share one place. A hovered, enabled input
// shows the stepper; a disabled one keeps its suffix even under the pointer; without a suffix the
// place stays empty until hovered.
void NumberInputView::revealStepper(bool shown)
{
    m_stepper->setVisible(shown && isEnabled());
    m_suffix->setVisible(m_hasSuffix && !(shown && isEnabled()));
}

void NumberInputView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    revealStepper(true);
}

void NumberInputView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    revealStepper(false);
}

TextInputView::TextInputView(QWidget* parent)
    : QWidget(parent)
    , m_row(new InputRow(this))
    , m_icon(new QLabel(m_row))
    , m_field(bareField(m_row))
    , m_caption(captionLabel(this))
{
    m_row->setFocusField(m_field);
    setPointSize(m_field, 13);
    m_icon->hide();
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(3);
    row->addWidget(m_icon);
    row->addWidget(m_field, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_row);
    column->addWidget(m_caption);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_field->setAccessibleName(tr("Text"));
    // Typing is passed straight on as this view's own signal, with the raw text; the rule waits
    // for the end of the edit.
    connect(m_field, &QLineEdit::textEdited, this, &TextInputView::textEdited);
    connect(m_field, &QLineEdit::editingFinished, this, &TextInputView::endEdit);
}

void TextInputView::setLabel(const QString& label)
{
    m_caption->setText(label);
    if (!label.isEmpty())
        m_field->setAccessibleName(label);
}

void TextInputView::setFontSize(double size) { setPointSize(m_field, size); }

void TextInputView::setInsetIcon(const QString& symbol, int pointSize)
{
    // The symbol gets a box 3 larger than its point size, so size 9 is drawn into 12 by 12. The
    // device pixel ratio is passed along for sharp drawing on high-density screens.
    const QPixmap pixmap = symbolPixmap(symbol, QSize(pointSize + 3, pointSize + 3), palette().color(QPalette::PlaceholderText),
        devicePixelRatioF());
    m_icon->setPixmap(pixmap);
    // A symbol that yields no pixmap hides the icon, so the row keeps no gap for it.
    m_icon->setVisible(!pixmap.isNull());
}

// Needs the layout that the constructor gives m_row, so it can be called from a subclass
// constructor but not before this class is built.
void TextInputView::setContentInsets(QMargins insets) { m_row->layout()->setContentsMargins(insets); }

// A rule that returns no value leaves the text as typed. The signal follows the replacement, so
// listeners get the final text, and setText() does not raise editingFinished, so this does not
// call itself.
void TextInputView::endEdit()
{
    if (m_rule) {
        if (const std::optional<QString> replacement = m_rule(m_field->text()))
            m_field->setText(*replacement);
    }
    Q_EMIT editingEnded(m_field->text());
}

HexInputView::HexInputView(QWidget* parent)
    : TextInputView(parent)
{
    // Sets the rule that endEdit() applies, so the text is normalised when editing ends and not at
    // each keystroke.
    setEndOfEditRule([](const QString& text) { return normalizedHexInput(text); });
    setFontSize(11);
    setInsetIcon(QStringLiteral("number"), 9);
    setContentInsets(QMargins(2, 0, 4, 0));
    // Replaces the general name the base constructor gave the field; a later setLabel() with a
    // non-empty label replaces it again.
    inputTextField()->setAccessibleName(tr("Hex"));
}

} // namespace vorn::inspector
