/*
 * Edits a value format through a type pop-up and the controls that go with the chosen type. The
 * state lies in formatType, precision, compact, grouping, datePreset and customString; a handler
 * writes its field before it emits formatChanged, so receivers can read the new state from the
 * view. The pop-ups, check boxes and text field are connected through signals that
 * setCurrentIndex(), setChecked() and setText() do not send. updateVisibility() shows the controls
 * that formatPickerRows() asks for.
 */
#include "VornTrevani/ChartInspectorViews/ValueFormatPickerView.h"

#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn::inspector {
namespace {

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(12);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Puts a stretch between the two groups, which pushes the trailing widgets to the far edge. The
// layout makes the children part of the new row widget, so hiding the row hides its label and
// controls together.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* child : leading)
        layout->addWidget(child);
    layout->addStretch(1);
    for (QWidget* child : trailing)
        layout->addWidget(child);
    return widget;
}

} // namespace

ValueFormatPickerView::ValueFormatPickerView(QWidget* parent)
    : QWidget(parent)
    , m_typePopup(new QComboBox(this))
    , m_precisionValue(rowLabel(QStringLiteral("2"), this))
    , m_stepper(new StepperButtons(this))
    , m_compact(new QCheckBox(tr("Compact (K, M, B)"), this))
    , m_grouping(new QCheckBox(tr("Grouping separator (1,000)"), this))
    , m_datePopup(new QComboBox(this))
    , m_custom(new QLineEdit(this))
{
    // The kinds and presets are listed by their raw values, untranslated,
    // like the other titles made from raw values in the inspector.
    for (const FormatType type : allFormatTypes)
        m_typePopup->addItem(rawValue(type), rawValue(type));
    // The raw value serves as title and as item data; the handlers below turn the data back into
    // the enum value.
    for (const DatePreset preset : allDatePresets)
        m_datePopup->addItem(rawValue(preset), rawValue(preset));
    m_typePopup->setAccessibleName(tr("Format"));
    m_datePopup->setAccessibleName(tr("Preset"));
    // Replaces the placeholder colour that rowLabel() gave it, since this label shows a value and
    // not a caption.
    m_precisionValue->setForegroundRole(QPalette::WindowText);
    m_precisionValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stepper->setFixedHeight(22);
    m_custom->setPlaceholderText(QStringLiteral("{:.2f}"));
    m_custom->setAccessibleName(tr("Custom format"));

    QWidget* typeRow = row(this, {rowLabel(tr("Format:"), this)}, {m_typePopup});
    m_precisionRow = row(this, {rowLabel(tr("Precision:"), this)}, {m_precisionValue, m_stepper});
    m_dateRow = row(this, {rowLabel(tr("Preset:"), this)}, {m_datePopup});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The elements of a braced list in a loop must have one type, hence the casts to QWidget*.
    for (QWidget* child : {typeRow, m_precisionRow, static_cast<QWidget*>(m_compact), static_cast<QWidget*>(m_grouping), m_dateRow,
             static_cast<QWidget*>(m_custom)})
        column->addWidget(child);
    // Takes up the height left by hidden rows, so the visible ones stay together at the top.
    column->addStretch(1);

    connect(m_typePopup, &QComboBox::activated, this, [this](int index) {
        const std::optional<FormatType> chosen = formatTypeFromRawValue(m_typePopup->itemData(index).toString());
        // Item data that names no known type leaves the format as it was and emits nothing.
        if (!chosen)
            return;
        formatType = *chosen;
        // Runs before the signal, so receivers find the rows already matching the new type.
        updateVisibility();
        Q_EMIT formatChanged();
    });
    // At 8 a step of 1 gives 9, which is clamped back to 8. formatChanged is emitted for each
    // step, including one that ends at the same value.
    connect(m_stepper, &StepperButtons::stepped, this, [this](int direction) {
        // The stepper stops at 0 and 8; it does not wrap.
        precision = std::clamp(precision + direction, 0, 8);
        m_precisionValue->setText(QString::number(precision));
        Q_EMIT formatChanged();
    });
    connect(m_compact, &QCheckBox::clicked, this, [this](bool on) {
        compact = on;
        Q_EMIT formatChanged();
    });
    connect(m_grouping, &QCheckBox::clicked, this, [this](bool on) {
        grouping = on;
        Q_EMIT formatChanged();
    });
    connect(m_datePopup, &QComboBox::activated, this, [this](int index) {
        const std::optional<DatePreset> chosen = datePresetFromRawValue(m_datePopup->itemData(index).toString());
        if (!chosen)
            return;
        datePreset = *chosen;
        Q_EMIT formatChanged();
    });
    // textEdited reports the user's typing only, so the pattern can be filled in from code without
    // a formatChanged.
    connect(m_custom, &QLineEdit::textEdited, this, [this](const QString& text) {
        customString = text;
        Q_EMIT formatChanged();
    });
    // Brings the pop-up and the rows in line with the initial formatType, which the connections
    // above do not do.
    updateVisibility();
}

// Reads formatType and sets both the pop-up and the rows from it. Code that assigns formatType
// directly has to call this for the view to follow. The pop-up's change does not come back as a
// user choice, because the handler listens to activated.
void ValueFormatPickerView::updateVisibility()
{
    m_typePopup->setCurrentIndex(m_typePopup->findData(rawValue(formatType)));
    const FormatPickerRows rows = formatPickerRows(formatType);
    m_precisionRow->setVisible(rows.precision);
    m_compact->setVisible(rows.compactAndGrouping);
    m_grouping->setVisible(rows.compactAndGrouping);
    m_dateRow->setVisible(rows.datePreset);
    m_custom->setVisible(rows.customPattern);
}

} // namespace vorn::inspector
