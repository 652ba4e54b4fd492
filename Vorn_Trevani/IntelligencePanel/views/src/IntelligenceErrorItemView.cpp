/*
 * Draws a thin divider line and a card that reports an error with Done and Try Again buttons. The
 * card measures its message height once, during construction, and resizeEvent() uses that fixed
 * height to place the message and the button row beneath it.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"

#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

CardDivider::CardDivider(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The colour is looked up at each paint, so a changed palette shows at the next repaint.
void CardDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolveCardColor(CardColor::separator, palette()));
}

IntelligenceErrorItemView::IntelligenceErrorItemView(const QString& title, const QString& message, QWidget* parent)
    : StackableView(24, parent)
    , m_badge(new ToolBadge(QStringLiteral("xmark.octagon.fill"), CardColor::red, this))
    , m_title(new CardLabel(this))
    , m_divider(new CardDivider(this))
    , m_message(new CardLabel(this))
    , m_row(new CardButtonRow(this))
    , m_messageHeight(measureMessageHeight(message))
{
    setObjectName(QStringLiteral("IntelligenceErrorItemView"));
    m_title->setFont(cardFont(15, QFont::DemiBold));
    m_title->setMaximumLines(1);
    m_message->setFont(cardFont(13));
    m_message->setMaximumLines(6);
    m_row->addButton(tr("Done"), CardColor::quaternaryLabel, CardColor::label, QStringLiteral("ErrorDoneButton"));
    PillButton* retry =
        m_row->addButton(tr("Try Again"), CardColor::accent, CardColor::white, QStringLiteral("ErrorRetryButton"));
    m_row->setReturnButton(retry);
    // Done was added first, so it is button 0; adding another button before it would break this
    // link.
    connect(m_row->buttons()[0], &QAbstractButton::clicked, this, &IntelligenceErrorItemView::doneRequested);
    connect(retry, &QAbstractButton::clicked, this, &IntelligenceErrorItemView::retryRequested);
    m_title->setText(title);
    m_message->setText(message);
    setFocusPolicy(Qt::ClickFocus);
}

// 456 is the message width resizeEvent() gives at a card width of 500 (500 - 44). The probe allows
// 1000 lines so that the clamp sets the limit, which must match the 6 lines of m_message: 9 lines
// of 16 pixels give 96. An empty message still takes one line.
qreal IntelligenceErrorItemView::measureMessageHeight(const QString& message)
{
    const QFont font = cardFont(13);
    CardLabel probe;
    probe.setFont(font);
    probe.setMaximumLines(1000);
    probe.setText(message);
    const int lineHeight = probe.lineHeight();
    const int lines = message.isEmpty() ? 1 : probe.lineCountForWidth(456);
    return lineHeight * std::clamp(lines, 1, 6);
}

void IntelligenceErrorItemView::resizeEvent(QResizeEvent* event)
{
    StackableView::resizeEvent(event);
    const int w = width();
    m_badge->move(22, 16);
    m_title->setGeometry(57, 16 + 12 - m_title->lineHeight() / 2, std::max(0, w - 57 - 22), m_title->lineHeight());
    m_divider->setGeometry(22, 43, std::max(0, w - 44), 1);
    m_message->setGeometry(22, 50, std::max(0, w - 44), qRound(m_messageHeight));
    const QSize row = m_row->sizeHint();
    // The row sits 14 pixels below the message, which starts at 50: a height of 96 puts it at 160.
    m_row->setGeometry(w - 22 - row.width(), qRound(m_messageHeight) + 64, row.width(), 28);
}

void IntelligenceErrorItemView::applyBusy(bool busy)
{
    fadeWidget(m_row, busy ? 0 : 1, true);
    m_row->setButtonsEnabled(!busy);
}

// No position set in resizeEvent() depends on the collapsed state, so no new layout is needed
// here.
void IntelligenceErrorItemView::applyCollapsed(bool collapsed, bool animated)
{
    fadeWidget(m_divider, collapsed ? 0 : 1, animated);
}

void IntelligenceErrorItemView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row->activateReturnButton()) {
        event->accept();
        return;
    }
    StackableView::keyPressEvent(event);
}

} // namespace vorn
