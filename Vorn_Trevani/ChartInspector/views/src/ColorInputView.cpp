/*
 * Pairs a colour well with a small caption under it and keeps the current colour in m_value. Edits
 * from the well update m_value before they are passed on, and a commit reports m_value.
 */
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"

#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorn::inspector {

ColorInputView::ColorInputView(QWidget* parent)
    : QWidget(parent)
    , m_well(new ColorWellButton(this))
    , m_label(new QLabel(this))
{
    QFont small = m_label->font();
    small.setPointSizeF(10);
    m_label->setFont(small);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
    m_well->setMinimumWidth(66);
    m_well->setFixedHeight(22);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_well);
    column->addWidget(m_label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_well, &ColorWellButton::colorEdited, this, [this](const chart::Color& color) {
        m_value = color;
        Q_EMIT colorEdited(color);
    });
    // The well's own argument is dropped, so the commit carries the colour of the last edit or
    // setValue.
    connect(m_well, &ColorWellButton::colorCommitted, this, [this] { Q_EMIT colorCommitted(m_value); });
}

void ColorInputView::setValue(const chart::Color& color)
{
    m_value = color;
    m_well->setColor(color);
}

void ColorInputView::setLabel(const QString& label)
{
    m_label->setText(label);
    // A hidden label takes no room in the column. With an empty text the well keeps the accessible
    // name it had.
    m_label->setVisible(!label.isEmpty());
    if (!label.isEmpty())
        m_well->setAccessibleName(label);
}

} // namespace vorn::inspector
