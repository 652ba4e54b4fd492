/*
 * Edits one typed database value with controls picked once, at construction, from the kind of its
 * type. The value, its null state and its error live in m_input; the widgets only mirror it.
 * Outside the Boolean segments, each edit updates m_input first, then calls showState() to refresh
 * enabling and error text, and last emits changed(), so listeners find model and widgets in step.
 */
#include "VornTrevani/ControlsViews/DatabaseValueInput.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TemporalValueTextField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Types other than the three named here are read as full timestamps.
editor::DateInputParser::Mode temporalMode(const CastableType& type)
{
    using Mode = editor::DateInputParser::Mode;
    switch (type.id) {
    case CastableTypeId::Time: return Mode::time;
    case CastableTypeId::TimeTZ: return Mode::timeWithOffset;
    case CastableTypeId::Date: return Mode::date;
    default: return Mode::timestamp;
    }
}

} // namespace

DatabaseValueInput::DatabaseValueInput(CastableType type, bool allowNulls, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(type), allowNulls)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Read from m_input, as the type parameter has been moved from by now.
    const TypedValueInputKind kind = m_input.kind();
    // This kind gets no controls at all, so the part pointers are left unset.
    if (kind == TypedValueInputKind::none)
        return;
    // Booleans offer NULL as a third segment instead of the check box, and do without showState(),
    // as none of the parts it refreshes are built for them.
    if (kind == TypedValueInputKind::boolean) {
        buildBooleanChoices(*layout, allowNulls);
        return;
    }
    if (allowNulls)
        buildNullToggle(*layout);
    if (kind == TypedValueInputKind::temporal) {
        m_temporal = new TemporalValueTextField(temporalMode(m_input.type()), m_input.placeholder(), this);
        layout->addWidget(m_temporal);
        setFocusProxy(m_temporal);
        connect(m_temporal, &TemporalValueTextField::textChanged, this, &DatabaseValueInput::textEdited);
    } else {
        buildTextField(*layout, kind);
    }
    showState();
}

// True, False (and Null where it is offered) as segments.
void DatabaseValueInput::buildBooleanChoices(QVBoxLayout& layout, bool allowNulls)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("Value"), this);
    row->addWidget(label);
    QStringList titles{tr("True"), tr("False")};
    if (allowNulls)
        titles.append(tr("Null"));
    m_choices = new ScopeSegmentedControl(titles, this, ScopeSegmentedControl::Look::rounded);
    m_choices->setAccessibleName(tr("Value"));
    label->setBuddy(m_choices->buttons().front());
    row->addWidget(m_choices);
    row->addStretch();
    layout.addLayout(row);
    // The value's segment; NULL (or a value that is no Boolean) shows
    // "Null" where it is offered, else no segment.
    const OptionalDatabaseValue& value = m_input.value();
    const bool* initial = value ? value->as<bool>() : nullptr;
    // True selects 0, false 1, and NULL 2 where it is offered; -1 leaves every segment unselected.
    m_choices->setSelectedIndex(initial ? (*initial ? 0 : 1) : (allowNulls ? 2 : -1));
    connect(m_choices, &ScopeSegmentedControl::indexSelected, this, [this](int index) {
        // The reverse mapping: 2 gives NULL, 0 true and 1 false. Both mappings rely on the order
        // of the titles above.
        m_input.chooseBool(index == 2 ? std::nullopt : std::optional<bool>(index == 0));
        emit changed();
    });
}

void DatabaseValueInput::buildNullToggle(QVBoxLayout& layout)
{
    m_nullToggle = new QCheckBox(tr("Set value as NULL"), this);
    // Set before the signal is connected, so that showing the initial state does not count as an
    // edit.
    m_nullToggle->setChecked(m_input.isNull());
    layout.addWidget(m_nullToggle);
    connect(m_nullToggle, &QCheckBox::toggled, this, [this](bool on) {
        // Must come before showState(), which reads the null state back from m_input.
        m_input.setNull(on);
        showState();
        emit changed();
    });
}

// The value's line, with step buttons for a whole number and a line for
// the error under it for any kind but text.
void DatabaseValueInput::buildTextField(QVBoxLayout& layout, TypedValueInputKind kind)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_line = new QLineEdit(this);
    m_line->setPlaceholderText(m_input.placeholder());
    m_line->setAccessibleName(tr("Value"));
    m_line->setMinimumWidth(80);
    row->addWidget(m_line, 1);
    setFocusProxy(m_line);
    // textEdited fires for the user's typing but not for setText(), so the text written by step()
    // does not come back as a second edit and a second changed().
    connect(m_line, &QLineEdit::textEdited, this, &DatabaseValueInput::textEdited);
    if (kind == TypedValueInputKind::wholeNumber) {
        // The buttons are parented here but placed by the caller, which adds them to the row after
        // the line.
        const auto stepButton = [this](const char* symbol, const QString& name) {
            auto* button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setIcon(symbolIcon(QString::fromLatin1(symbol), palette().color(QPalette::ButtonText)));
            button->setIconSize(QSize(16, 16));
            button->setAccessibleName(name);
            button->setToolTip(name);
            return button;
        };
        m_minus = stepButton("minus.circle", tr("Decrease"));
        m_plus = stepButton("plus.circle", tr("Increase"));
        row->addWidget(m_minus);
        row->addWidget(m_plus);
        connect(m_minus, &QToolButton::clicked, this, [this] { step(-1); });
        connect(m_plus, &QToolButton::clicked, this, [this] { step(1); });
    }
    layout.addLayout(row);
    if (kind != TypedValueInputKind::text) {
        // A single space instead of an empty text holds the line's height, so the layout does not
        // jump when an error appears or goes away.
        m_error = new QLabel(QStringLiteral(" "), this);
        QFont small = m_error->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        m_error->setFont(small);
        m_error->setStyleSheet(QStringLiteral("color: #d70015;"));
        layout.addWidget(m_error);
    }
}

void DatabaseValueInput::textEdited(const QString& text)
{
    m_input.setText(text);
    showState();
    emit changed();
}

// m_input works out the new value, and the line then takes over its text, so no number is parsed
// or formatted here.
void DatabaseValueInput::step(int by)
{
    m_input.step(by);
    if (m_line)
        m_line->setText(m_input.text());
    showState();
    emit changed();
}

void DatabaseValueInput::showState()
{
    const bool editable = !m_input.isNull();
    // Which of these exist depends on the kind: a text value has only the line, a temporal one
    // only its own field. While the value is NULL they are disabled, and the NULL check box stays
    // usable as the way back.
    for (QWidget* part : std::initializer_list<QWidget*> {m_line, m_temporal, m_minus, m_plus})
        if (part)
            part->setEnabled(editable);
    // No error puts the placeholder space back.
    if (m_error)
        m_error->setText(m_input.error().value_or(QStringLiteral(" ")));
}

} // namespace vorn
