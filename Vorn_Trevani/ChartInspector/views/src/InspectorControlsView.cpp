/*
 * Builds an inspector panel as a vertical stack of rows, in the order the add methods are called.
 * A typical add method creates a control as a child of the view, gives it its starting value,
 * connects the caller's callback, and places it through addLabelledRow() or addFullWidth(). The
 * returned pointers are for later updates; the widgets belong to the Qt parent tree. Callbacks may
 * be empty, since they are tested before they are called or connected.
 */
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ControlsViews/DatePickerField.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn::inspector {

InspectorControlsView::InspectorControlsView(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    // Keeps the rows packed at the top when the panel is taller than its content, instead of
    // spreading them out.
    m_rows->setAlignment(Qt::AlignTop);
}

QLabel* InspectorControlsView::rowLabel(const QString& title, bool prominent)
{
    // A title too long for a narrow inspector ends in an ellipsis rather
    // than being cut off mid-letter.
    auto* label = new ElidedLabel(title, this);
    QFont font = label->font();
    font.setPointSizeF(prominent ? 12 : 11);
    label->setFont(font);
    label->setForegroundRole(prominent ? QPalette::WindowText : QPalette::PlaceholderText);
    // Ignored drops the title's width from the layout's reckoning, so a long title cannot force
    // the panel wider. The label then lives on the space its row gives it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

void InspectorControlsView::addLabelledRow(QLabel* label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The label takes all the stretch and the control keeps its own width, which lines the
    // controls up at the right edge.
    row->addWidget(label, 1, Qt::AlignVCenter);
    row->addWidget(control, 0, Qt::AlignVCenter);
    label->setBuddy(control);
    // A name the caller has already set wins; the label's name is the fallback. Add methods with a
    // name of their own therefore set it before calling this.
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(label->accessibleName());
    m_rows->addLayout(row);
}

void InspectorControlsView::addFullWidth(QWidget* control) { m_rows->addWidget(control); }

// No callback is taken here: the caller connects to the returned combo box. The selection is made
// before that, so the starting index does not reach the caller's handler.
QComboBox* InspectorControlsView::addPopUp(const std::optional<QString>& title, const QStringList& items, int selected,
    bool prominent)
{
    auto* popUp = new QComboBox(this);
    popUp->addItems(items);
    // A negative index leaves the choice to QComboBox, which selects the first item when items are
    // added to an empty box.
    if (selected >= 0)
        popUp->setCurrentIndex(selected);
    QFont font = popUp->font();
    font.setPointSizeF(11);
    popUp->setFont(font);
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (title)
        addLabelledRow(rowLabel(*title, prominent), popUp);
    else
        addFullWidth(popUp);
    return popUp;
}

DatePickerField* InspectorControlsView::addDateRow(const QString& title, const QDate& date, bool prominent,
    std::function<void(const QDate&)> commit)
{
    auto* field = new DatePickerField(this);
    field->setDate(date);
    // The width is fixed from the size hint after the date is set, so the field keeps that width
    // in its row.
    field->setFixedWidth(field->sizeHint().width());
    field->setAccessibleName(title);
    // The field is also the connection's context, so the stored callback goes away with the field.
    connect(field, &DatePickerField::dateCommitted, field, [commit = std::move(commit)](const QDate& committed) {
        if (commit)
            commit(committed);
    });
    addLabelledRow(rowLabel(title, prominent), field);
    return field;
}

// Two callbacks follow a colour: change receives the colorEdited values and commit the
// colorCommitted ones. Both are connected after setValue(), so the starting colour is not
// reported.
ColorInputView* InspectorControlsView::addColorRow(const QString& title, const chart::Color& color, bool prominent,
    std::function<void(const chart::Color&)> change, std::function<void(const chart::Color&)> commit)
{
    auto* input = new ColorInputView(this);
    // The row shows the title itself, so the input's own label is left blank and the title goes to
    // the colour well as its accessible name.
    input->setLabel(QString());
    input->setValue(color);
    input->setFixedWidth(66);
    input->colorWell()->setAccessibleName(title);
    connect(input, &ColorInputView::colorEdited, input, [change = std::move(change)](const chart::Color& edited) {
        if (change)
            change(edited);
    });
    connect(input, &ColorInputView::colorCommitted, input, [commit = std::move(commit)](const chart::Color& committed) {
        if (commit)
            commit(committed);
    });
    addLabelledRow(rowLabel(title, prominent), input);
    return input;
}

void InspectorControlsView::addSeparator()
{
    m_rows->addWidget(new HorizontalDivider(this));
    // The extra space is added below the line only, setting the next group of rows apart.
    m_rows->addSpacing(14);
}

// Puts several number inputs side by side in equal shares: three fields in a row 316 wide get (316
// - 16) / 3 = 100 each. The result holds the inputs in the order of the given fields.
std::vector<NumberInputView*> InspectorControlsView::addNumberFieldsRow(std::vector<NumberField> fields)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    std::vector<NumberInputView*> inputs;
    for (NumberField& field : fields) {
        auto* input = new NumberInputView(this);
        input->setLabel(field.title);
        input->setSuffixText(field.suffix);
        input->setMinimumValue(field.minimum);
        input->setMaximumValue(field.maximum);
        input->setStepValue(field.step);
        input->setFontSize(11);
        // The limits and the step are in place before the starting value, and the signals are
        // connected after it, so setting up a row notifies nobody.
        input->setValue(field.initial);
        if (field.live)
            connect(input, &NumberInputView::valueEdited, input, [live = field.live](double value) { live(value); });
        // The callback is moved out of field, which is this function's own copy of the caller's
        // data; field.commit must not be used after this.
        connect(input, &NumberInputView::valueCommitted, input, [commit = std::move(field.commit)](double value) {
            if (commit)
                commit(value);
        });
        row->addWidget(input, 1, Qt::AlignTop);
        inputs.push_back(input);
    }
    m_rows->addLayout(row);
    return inputs;
}

BoolInput* InspectorControlsView::addCheckboxRow(const QString& title, bool initial, bool prominent, std::function<void(bool)> change)
{
    auto* input = new BoolInput(this);
    input->checkbox()->setChecked(initial);
    input->checkbox()->setAccessibleName(title);
    // clicked comes from the user, unlike toggled, which setChecked() would raise too. Code can
    // therefore update the box through the returned input without calling change.
    connect(input->checkbox(), &QCheckBox::clicked, input, [change = std::move(change)](bool on) {
        if (change)
            change(on);
    });
    addLabelledRow(rowLabel(title, prominent), input);
    return input;
}

SegmentedControl* InspectorControlsView::addSegmentedRow(const QString& title, const QStringList& segments, int selected,
    std::function<void(int)> change)
{
    auto* control = new SegmentedControl(segments, this);
    control->setSelectedIndex(selected);
    control->setAccessibleName(title);
    connect(control, &SegmentedControl::segmentSelected, control, [change = std::move(change)](int index) {
        if (change)
            change(index);
    });
    QLabel* label = rowLabel(title, false);
    // Undoes the Ignored policy from rowLabel(). Here the control takes the stretch, so the label
    // needs its text width to count again.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(control, 1, Qt::AlignVCenter);
    m_rows->addLayout(row);
    return control;
}

// No accessible name is set here, so addLabelledRow() supplies the label's name if the grid has
// none.
AnchorGridControl* InspectorControlsView::addAnchorRow(const QString& title, chart::Anchor anchor, bool prominent,
    std::function<void(chart::Anchor)> change)
{
    auto* control = new AnchorGridControl(this);
    control->setValue(anchor);
    connect(control, &AnchorGridControl::anchorChosen, control, [change = std::move(change)](chart::Anchor chosen) {
        if (change)
            change(chosen);
    });
    addLabelledRow(rowLabel(title, prominent), control);
    return control;
}

ThemePreviewPopUp* InspectorControlsView::addThemePickerRow(const std::vector<ThemeEntry>& themes, const QString& selected,
    std::function<void(const QString&)> change)
{
    auto* popUp = new ThemePreviewPopUp(themes, selected, this);
    connect(popUp, &ThemePreviewPopUp::themeChosen, popUp, [change = std::move(change)](const QString& identifier) {
        if (change)
            change(identifier);
    });
    addFullWidth(popUp);
    return popUp;
}

QPushButton* InspectorControlsView::addButton(const QString& title, std::function<void()> action)
{
    auto* button = new QPushButton(title, this);
    // The button's checked flag is left out of the lambda; Qt allows a slot to take fewer
    // arguments than the signal sends.
    connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    addFullWidth(button);
    return button;
}

// The variant without a title: the segments are symbols and the control fills the whole row. The
// selection is set before the connection, so change hears later selections only.
SegmentedControl* InspectorControlsView::addSymbolSegmentedRow(const std::vector<std::pair<QString, QString>>& symbols, int selected,
    std::function<void(int)> change)
{
    auto* control = new SegmentedControl(symbols, this);
    control->setSelectedIndex(selected);
    connect(control, &SegmentedControl::segmentSelected, control, [change = std::move(change)](int index) {
        if (change)
            change(index);
    });
    addFullWidth(control);
    return control;
}

} // namespace vorn::inspector
