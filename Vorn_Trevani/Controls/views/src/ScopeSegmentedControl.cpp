/*
 * Shows a row of checkable buttons of which at most one is selected, in a compact or a rounded
 * look. Clicks and the Left and Right keys both go through choose(), which stores the index and
 * emits indexSelected(), while setSelectedIndex() changes the selection without a signal.
 * updateButtonStates() then derives every button's checked state and focus policy from
 * m_selectedIndex, so the row takes a single Tab stop. An event filter on the buttons lets the
 * control see arrow keys first.
 */
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace vorn {

namespace {

QString rgba(QColor color, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

// The compact look: the selected button tinted with the accent colour (its
// title in it), a hovered one with a faint wash of the text colour.
QString compactStyle(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    return QStringLiteral(
        "QPushButton { border: none; border-radius: 4px; padding: 2px 8px; font-size: 11px; background: transparent;"
        " color: %1; }"
        "QPushButton:hover:!checked { background: %2; }"
        "QPushButton:checked { background: %3; color: %4; }")
        .arg(text.name(), rgba(text, 0.08), rgba(accent, 0.2), accent.name());
}

// One segment of the rounded look: the bezel's outer corners are rounded on
// the first and the last segment only, and neighbours share one edge.
QString roundedSegmentStyle(bool first, bool last)
{
    QString corners;
    if (first)
        corners += QStringLiteral("border-top-left-radius: 5px; border-bottom-left-radius: 5px; ");
    if (last)
        corners += QStringLiteral("border-top-right-radius: 5px; border-bottom-right-radius: 5px; ");
    return QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); %1%2padding: 3px 6px; font-size: 12px;"
        " background: palette(button); color: palette(button-text); }"
        "QPushButton:hover:!checked { background: palette(midlight); }"
        "QPushButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border-color: palette(highlight); }"
        // Where the keyboard is: the segment Tab lands on is the selected one.
        "QPushButton:checked:focus { border: 1px solid palette(highlighted-text); }"
        "QPushButton:focus:!checked { border-color: palette(highlight); }")
        .arg(first ? QString() : QStringLiteral("border-left: none; "), corners);
}

} // namespace

ScopeSegmentedControl::ScopeSegmentedControl(const QStringList& titles, QWidget* parent, Look look)
    : QWidget(parent)
    , m_look(look)
{
    setObjectName(QStringLiteral("ScopeSegmentedControl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(look == Look::rounded ? 0 : 2);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(this);
        // A single ampersand in a button's text marks a shortcut letter, so it is doubled to be
        // shown: "Q&A" is set as "Q&&A". The accessible name takes the title as it is.
        button->setText(QString(titles[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setAccessibleName(titles[i]);
        button->setCheckable(true);
        button->setFlat(true);
        button->setStyleSheet(look == Look::rounded ? roundedSegmentStyle(i == 0, i == titles.size() - 1)
                                                    : compactStyle(palette()));
        button->setFocusPolicy(i == 0 ? Qt::TabFocus : Qt::NoFocus);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        // With the size hint ignored and equal stretch, the width is shared evenly whatever the
        // titles' lengths; the minimum width set below keeps the longest one readable.
        if (look == Look::rounded)
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(button, look == Look::rounded ? 1 : 0);
        m_buttons.push_back(button);
    }
    if (look == Look::rounded) {
        // Equal shares of the width, each wide enough for the longest title.
        int widest = 0;
        for (const QPushButton* button : m_buttons)
            widest = std::max(widest, button->sizeHint().width());
        for (QPushButton* button : m_buttons)
            button->setMinimumWidth(widest);
    }
    setFocusPolicy(Qt::NoFocus);
    updateButtonStates();
}

// Any negative index means no selection and is stored as -1. An index past the last button is
// ignored, and the selection stays.
void ScopeSegmentedControl::setSelectedIndex(int index)
{
    if (index < 0)
        index = -1;
    if (index == m_selectedIndex || index >= static_cast<int>(m_buttons.size()))
        return;
    m_selectedIndex = index;
    updateButtonStates();
}

void ScopeSegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    m_buttons[static_cast<size_t>(index)]->setText(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_buttons[static_cast<size_t>(index)]->setAccessibleName(title);
}

void ScopeSegmentedControl::choose(int index)
{
    // A click on a checkable button has already toggled it, so the selected one is now unchecked
    // and must be checked again. As the selection is the same, no signal follows.
    if (index == m_selectedIndex) {
        updateButtonStates(); // the selected button stays selected
        return;
    }
    m_selectedIndex = index;
    updateButtonStates();
    emit indexSelected(index);
}

void ScopeSegmentedControl::updateButtonStates()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool selected = static_cast<int>(i) == m_selectedIndex;
        // setChecked() does not emit clicked, so this cannot call choose() again.
        m_buttons[i]->setChecked(selected);
        // The selected button is where Tab lands, as in a radio group (the
        // first one while none is).
        const bool landing = selected || (m_selectedIndex < 0 && i == 0);
        m_buttons[i]->setFocusPolicy(landing ? Qt::TabFocus : Qt::NoFocus);
    }
}

void ScopeSegmentedControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Light or dark: the compact buttons take the new colours.
    if (event->type() == QEvent::PaletteChange && m_look == Look::compact)
        for (QPushButton* button : m_buttons)
            button->setStyleSheet(compactStyle(palette()));
}

// Moves the selection and the focus one button left or right, and returns whether the key was
// used. Arrows with Shift, Ctrl or the like are left alone; the keypad flag is let through because
// some platforms set it on ordinary arrow keys.
bool ScopeSegmentedControl::moveByArrow(const QKeyEvent& event)
{
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0 || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)
        || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int step = event.key() == Qt::Key_Left ? -1 : 1;
    // Adding count keeps the remainder from going negative, so the ends wrap: of three buttons,
    // Left from 0 gives (0 - 1 + 3) % 3 = 2. With nothing selected, Right starts at the first and
    // Left at the last.
    const int next = m_selectedIndex < 0 ? (step > 0 ? 0 : count - 1) : (m_selectedIndex + step + count) % count;
    choose(next);
    m_buttons[static_cast<size_t>(next)]->setFocus(Qt::TabFocusReason);
    return true;
}

void ScopeSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    if (moveByArrow(*event))
        return;
    QWidget::keyPressEvent(event);
}

bool ScopeSegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    // A push button handles arrow keys itself to move the focus, so they are taken here before it
    // sees them; returning true stops the event.
    if (event->type() == QEvent::KeyPress && std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end()
        && moveByArrow(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn
