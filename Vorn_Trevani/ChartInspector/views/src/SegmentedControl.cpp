/*
 * Lays out a row of checkable tool buttons, made from titles or from symbols with descriptions,
 * and shows one or none of them as chosen. The button group gives each button its position as id,
 * and the selection is read and written through those ids. A click selects and then emits
 * segmentSelected, while setSelectedIndex() called from elsewhere changes the checks without that
 * signal. Key presses on the buttons pass through the event filter, where the arrows move the
 * focus and leave the selection alone.
 */
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace vorn::inspector {
namespace {

void layOut(QWidget* control)
{
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
}

} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
{
    layOut(this);
    for (const QString& title : titles) {
        QToolButton* button = addSegment();
        button->setText(title);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

SegmentedControl::SegmentedControl(const std::vector<std::pair<QString, QString>>& symbols, QWidget* parent)
    : QWidget(parent)
{
    layOut(this);
    for (const auto& [symbol, description] : symbols) {
        QToolButton* button = addSegment();
        button->setIcon(symbolIcon(symbol, palette().color(QPalette::ButtonText)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAccessibleName(description);
        button->setToolTip(description);
    }
}

QToolButton* SegmentedControl::addSegment()
{
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_group.setExclusive(false);
    // The size before the insertion becomes the new button's id, so ids run 0, 1, 2 in layout
    // order and segment() can look buttons up by position.
    const int index = int(m_group.buttons().size());
    m_group.addButton(button, index);
    layout()->addWidget(button);
    button->installEventFilter(this);
    // A click always selects (the group is not exclusive, so "none" can be shown).
    connect(button, &QToolButton::clicked, this, [this, index] {
        // A click on the segment already chosen has just unchecked it, as a checkable button
        // toggles. This checks it again before the signal goes out.
        setSelectedIndex(index);
        Q_EMIT segmentSelected(index);
    });
    return button;
}

int SegmentedControl::count() const { return int(m_group.buttons().size()); }

int SegmentedControl::selectedIndex() const
{
    for (QAbstractButton* button : m_group.buttons()) {
        if (button->isChecked())
            return m_group.id(button);
    }
    return -1;
}

// An index that is no button's id, such as -1, unchecks all segments, and selectedIndex() then
// returns -1.
void SegmentedControl::setSelectedIndex(int index)
{
    for (QAbstractButton* button : m_group.buttons())
        button->setChecked(m_group.id(button) == index);
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    // A button group leaves Tab to the segment that last had the keyboard,
    // and Qt's own arrows then find no other segment to go to: the arrows
    // are the control's.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // In a right-to-left layout segment 0 stands at the right, so Right has to lead to the lower
    // index there.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (key->key() == Qt::Key_Up || key->key() == (mirrored ? Qt::Key_Right : Qt::Key_Left))
        step = -1;
    else if (key->key() == Qt::Key_Down || key->key() == (mirrored ? Qt::Key_Left : Qt::Key_Right))
        step = 1;
    const int from = m_group.id(qobject_cast<QAbstractButton*>(watched));
    // Arrow keys may carry the keypad modifier, which is therefore ignored. With Shift, Ctrl or
    // Alt held the key keeps its default handling.
    if (step == 0 || from < 0 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // Passes over disabled and hidden segments without wrapping: from 0 with segment 1 disabled, a
    // step of 1 lands on 2.
    for (int index = from + step; index >= 0 && index < count(); index += step)
        if (QToolButton* next = segment(index); next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    // The arrow counts as handled even when no segment was found, so the button's own arrow
    // handling does not run at the ends of the row.
    return true;
}

QToolButton* SegmentedControl::segment(int index) const { return qobject_cast<QToolButton*>(m_group.button(index)); }

} // namespace vorn::inspector
