/*
 * Implements a number field with an optional suffix and a drop-down menu of presets. m_editor
 * holds the number and its text; typing reaches it through wireNumberField(), a menu choice
 * through pickPreset(), and code through setValue(). showEditorText() then copies the editor's
 * text to the field and moves the tick in the menu. User changes are announced with valueEdited
 * and valueCommitted, whereas setValue() emits neither.
 */
#include "VornTrevani/ChartInspectorViews/NumberComboInputView.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include "NumberFieldWiring.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::inspector {
namespace {

// The tinted strip behind the chevron, set off from the number by the
// separator. Its right end follows the field's rounded corners and stays
// inside the field's border.
class ChevronContainer : public QWidget {
public:
    explicit ChevronContainer(QWidget* parent)
        : QWidget(parent)
    {
        setFixedWidth(18);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QWidget* field = parentWidget();
        QPainterPath inside;
        inside.addRoundedRect(QRectF(field->rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        // The path is built in the parent row's coordinates, so it is shifted by this strip's
        // position before clipping. With the strip at x = 100, the row's left edge lies at -100
        // here. This needs the strip to be a direct child of the row.
        painter.setClipPath(inside.translated(-QPointF(pos())));
        const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
        painter.fillRect(rect(), QColor::fromRgbF(dark ? 0.31f : 0.9f, dark ? 0.31f : 0.9f, dark ? 0.31f : 0.9f));
    }
};

} // namespace

NumberComboInputView::NumberComboInputView(QWidget* parent)
    : QWidget(parent)
    , m_row(new InputRow(this))
    , m_field(bareField(m_row))
    , m_suffix(new QLabel(m_row))
    , m_separator(new QFrame(m_row))
    , m_chevronContainer(new ChevronContainer(m_row))
    , m_chevron(new QToolButton(m_chevronContainer))
    , m_menu(new QMenu(this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    m_editor.setValue(0);
    m_row->setFocusField(m_field);
    m_field->setAccessibleName(tr("Size"));
    QFont small = m_suffix->font();
    small.setPointSizeF(11);
    m_suffix->setFont(small);
    m_suffix->setForegroundRole(QPalette::PlaceholderText);
    m_suffix->hide();
    // m_separator is created as a QFrame in the initialiser list, which is what makes these casts
    // valid.
    static_cast<QFrame*>(m_separator)->setFrameShape(QFrame::VLine);
    static_cast<QFrame*>(m_separator)->setFrameShadow(QFrame::Plain);
    m_separator->setFixedWidth(1);
    m_separator->setForegroundRole(QPalette::Mid);
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedSize(18, 18);
    m_chevron->setIcon(symbolIcon(QStringLiteral("chevron.down"), palette().color(QPalette::PlaceholderText), QSize(9, 9)));
    m_chevron->setAccessibleName(tr("Presets"));
    m_chevron->setToolTip(tr("Presets"));
    // The presets menu is the pointer's and the keyboard's: Tab reaches the
    // chevron after the field, Space opens the menu.
    m_chevron->setFocusPolicy(Qt::TabFocus);
    auto* chevronCentre = new QHBoxLayout(m_chevronContainer);
    chevronCentre->setContentsMargins(0, 0, 0, 0);
    chevronCentre->addWidget(m_chevron, 0, Qt::AlignCenter);

    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addSpacing(4);
    row->addWidget(m_suffix);
    row->addSpacing(6);
    row->addWidget(m_separator);
    row->addWidget(m_chevronContainer);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_row, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The effect is switched on just for the disabled look, because an active effect makes Qt
    // render the widget through an offscreen pixmap.
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    // Starts without presets, which hides the separator and the chevron strip until some are
    // given.
    setPresets({});
    showEditorText();

    wireNumberField(
        m_field, m_editor, this, [this] { showEditorText(); },
        [this] {
            // While typing, only the tick follows the number. Rewriting the field here would
            // change the text under the user's cursor.
            tickPreset();
            Q_EMIT valueEdited(m_editor.value());
        },
        [this] { Q_EMIT valueCommitted(m_editor.value()); }, [this] { Q_EMIT editAbandoned(); });
    connect(m_chevron, &QToolButton::clicked, this, [this] {
        if (m_presets.empty())
            return;
        m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
    });
}

void NumberComboInputView::showEditorText()
{
    // Setting equal text would still move the cursor. QLineEdit::setText() does not raise
    // textEdited, so this does not feed back into the editor.
    if (m_field->text() != m_editor.text())
        m_field->setText(m_editor.text());
    tickPreset();
}

void NumberComboInputView::setValue(double value)
{
    m_editor.setValue(value);
    showEditorText();
}

void NumberComboInputView::setShowsDecimal(bool showsDecimal)
{
    m_editor.setShowsDecimal(showsDecimal);
    showEditorText();
    // The menu titles come from the editor's formatting, so they are rebuilt after the editor has
    // the new setting.
    rebuildMenu();
}

void NumberComboInputView::setSuffixText(const std::optional<QString>& suffix)
{
    m_suffixText = suffix;
    m_suffix->setText(suffix.value_or(QString()));
    m_suffix->setVisible(suffix.has_value());
    rebuildMenu();
}

void NumberComboInputView::setFontSize(double size)
{
    QFont font = m_field->font();
    font.setPointSizeF(size);
    m_field->setFont(font);
}

void NumberComboInputView::setPresets(std::vector<double> presets)
{
    m_presets = std::move(presets);
    m_separator->setVisible(!m_presets.empty());
    m_chevronContainer->setVisible(!m_presets.empty());
    rebuildMenu();
}

// Clearing the menu deletes its old actions, so no pointer to one may be kept across this call.
// With the suffix "pt", a preset formatted as "12" is listed as "12 pt".
void NumberComboInputView::rebuildMenu()
{
    m_menu->clear();
    for (const double preset : m_presets) {
        QString title = m_editor.formatted(preset);
        if (m_suffixText && !m_suffixText->isEmpty())
            title += QLatin1Char(' ') + *m_suffixText;
        QAction* action = m_menu->addAction(title, this, [this, preset] { pickPreset(preset); });
        action->setCheckable(true);
        action->setData(preset);
    }
    tickPreset();
}

void NumberComboInputView::tickPreset()
{
    for (QAction* action : m_menu->actions()) {
        bool isNumber = false;
        const double preset = action->data().toDouble(&isNumber);
        // The match is exact: with presets 12 and 14, the value 12 ticks the first and 12.5 ticks
        // none. A preset listed twice is ticked twice.
        action->setChecked(isNumber && preset == m_editor.value());
    }
}

void NumberComboInputView::pickPreset(double preset)
{
    m_editor.stepTo(preset);
    // Qt toggles a checkable action before reporting the click, so choosing the ticked preset
    // again would leave it unticked. This call ends in tickPreset(), which sets the tick right.
    showEditorText();
    // The signals carry the editor's value after the step, not the preset that was passed in.
    Q_EMIT valueEdited(m_editor.value());
    Q_EMIT valueCommitted(m_editor.value());
}

// The effect's stored opacity has no visible result while the effect is off, so an enabled view
// reports 1.
double NumberComboInputView::opacity() const { return m_fade->isEnabled() ? m_fade->opacity() : 1.0; }

void NumberComboInputView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt also sends this event when an ancestor is enabled or disabled, so the fade follows the
    // whole panel.
    if (event->type() == QEvent::EnabledChange) {
        m_fade->setOpacity(isEnabled() ? 1.0 : 0.5);
        m_fade->setEnabled(!isEnabled());
    }
}

} // namespace vorn::inspector
