#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace vorn {

namespace {

const QString buttonStyle = QStringLiteral(
    "QPushButton { border: none; border-radius: 4px; padding: 2px 8px; font-size: 11px; background: transparent; }"
    "QPushButton:hover { background: palette(midlight); }"
    "QPushButton:checked { background: palette(mid); }");

} // namespace

ScopeSegmentedControl::ScopeSegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScopeSegmentedControl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setText(QString(titles[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setAccessibleName(titles[i]);
        button->setCheckable(true);
        button->setFlat(true);
        button->setStyleSheet(buttonStyle);
        button->setFocusPolicy(i == 0 ? Qt::TabFocus : Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        layout->addWidget(button);
        m_buttons.push_back(button);
    }
    setFocusPolicy(Qt::NoFocus);
    updateButtonStates();
}

void ScopeSegmentedControl::setSelectedIndex(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= static_cast<int>(m_buttons.size()))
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
        m_buttons[i]->setChecked(selected);
        // The selected button is where Tab lands, as in a radio group.
        m_buttons[i]->setFocusPolicy(selected ? Qt::TabFocus : Qt::NoFocus);
    }
}

void ScopeSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int count = static_cast<int>(m_buttons.size());
    if (count > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int next = (m_selectedIndex + step + count) % count;
        choose(next);
        m_buttons[static_cast<size_t>(next)]->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vorn
