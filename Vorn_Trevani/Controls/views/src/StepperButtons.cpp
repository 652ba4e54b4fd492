#include "VornTrevani/ControlsViews/StepperButtons.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {
namespace {

QToolButton* makeArrow(const QString& symbol, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(symbolIcon(symbol, parent->palette().color(QPalette::ButtonText), QSize(8, 8)));
    button->setIconSize(QSize(8, 8));
    button->setAccessibleName(accessibleName);
    button->setAutoRepeat(true);
    return button;
}

} // namespace

StepperButtons::StepperButtons(QWidget* parent)
    : QWidget(parent)
    , m_up(makeArrow(QStringLiteral("chevron.up"), tr("Increment"), this))
    , m_down(makeArrow(QStringLiteral("chevron.down"), tr("Decrement"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    setFixedWidth(20);
}

} // namespace vorn
