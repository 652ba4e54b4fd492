/*
 * Stacks an up and a down button in a narrow column and reports their clicks as stepped(1) and
 * stepped(-1). The widget holds no value: whoever listens to the signal applies the step.
 * makeArrow builds both buttons, as text triangles or as symbol icons.
 */
#include "VornTrevani/ControlsViews/StepperButtons.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {
namespace {

QToolButton* makeArrow(const QString& symbol, const QString& triangle, const QString& accessibleName,
                       StepperButtons::Arrows arrows, double fieldFontSize, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so an edit in a neighbouring field goes on.
    button->setFocusPolicy(Qt::NoFocus);
    if (arrows == StepperButtons::Arrows::triangles) {
        button->setText(triangle);
        QFont font = button->font();
        // A 13 point field gives 4.5 point triangles; the floor of 1 matters for small fields, as
        // 4 would give 0, which is no valid font size.
        font.setPointSizeF(std::max(1.0, fieldFontSize * 0.5 - 2));
        button->setFont(font);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        // The colour is read from the palette once, here.
        button->setIcon(symbolIcon(symbol, parent->palette().color(QPalette::ButtonText), QSize(8, 8)));
        button->setIconSize(QSize(8, 8));
    }
    button->setAccessibleName(accessibleName);
    // Holding the button down repeats clicked, and with it stepped.
    button->setAutoRepeat(true);
    return button;
}

} // namespace

StepperButtons::StepperButtons(QWidget* parent, Arrows arrows, double fieldFontSize)
    : QWidget(parent)
    , m_up(makeArrow(QStringLiteral("chevron.up"), QStringLiteral("\u25B2"), tr("Increment"), arrows, fieldFontSize, this))
    , m_down(makeArrow(QStringLiteral("chevron.down"), QStringLiteral("\u25BC"), tr("Decrement"), arrows, fieldFontSize, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        // Expanding both ways lets the buttons fill the column and share its height.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    setFixedWidth(20);
}

} // namespace vorn
