/*
 * Lays out a card that asks for a text describing a dataset column and offers to skip, generate or
 * save it. The constructor builds the child widgets and connects the three buttons to signals, and
 * resizeEvent() places them by hand from the current width. Collapsing swaps the divider for a
 * summary taken from the field's text and reruns that layout, because the summary takes room from
 * the message.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceDescriptionRequestItemView.h"

#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

namespace vorn {

// Column and dataset go into one arg() call, so a name that itself contains %2 is shown as it
// stands instead of being filled in.
IntelligenceDescriptionRequestItemView::IntelligenceDescriptionRequestItemView(const QString& message, const QString& column,
                                                                               const QString& dataset,
                                                                               const QString& currentDescription,
                                                                               QWidget* parent)
    : StackableView(24, parent)
    , m_badge(new ToolBadge(QStringLiteral("exclamationmark.triangle.fill"), CardColor::blue, this))
    , m_message(new CardLabel(this))
    , m_summary(new CardLabel(this))
    , m_divider(new CardDivider(this))
    , m_column(new CardLabel(this))
    , m_field(new CardTextField(this))
    , m_row(new CardButtonRow(this))
{
    setObjectName(QStringLiteral("IntelligenceDescriptionRequestItemView"));
    m_message->setFont(cardFont(15, QFont::DemiBold));
    m_message->setMaximumLines(2);
    m_summary->setFont(cardFont(13));
    m_summary->setColorRole(CardColor::tertiaryLabel);
    fadeWidget(m_summary, 0, false);
    m_column->setFont(cardFont(12, QFont::Normal, true));
    m_column->setColorRole(CardColor::secondaryLabel);
    m_field->setFont(cardFont(13));
    m_field->setPlaceholderText(tr("Describe what this column contains…"));
    m_field->setObjectName(QStringLiteral("DescriptionField"));
    m_field->setMaxLength(cardTextLimit);

    PillButton* skip = m_row->addButton(tr("Skip"), CardColor::quaternaryLabel, CardColor::label, QStringLiteral("DescriptionSkipButton"));
    PillButton* generate =
        m_row->addButton(tr("Generate"), CardColor::blue, CardColor::white, QStringLiteral("DescriptionGenerateButton"));
    PillButton* save = m_row->addButton(tr("Save"), CardColor::accent, CardColor::white, QStringLiteral("DescriptionSaveButton"));
    m_row->setReturnButton(save);
    connect(skip, &QAbstractButton::clicked, this, &IntelligenceDescriptionRequestItemView::skipRequested);
    connect(generate, &QAbstractButton::clicked, this, &IntelligenceDescriptionRequestItemView::generateRequested);
    // A field holding only spaces is trimmed to an empty string, and then the click emits nothing.
    connect(save, &QAbstractButton::clicked, this, [this] {
        const QString text = descriptionText();
        if (!text.isEmpty())
            emit saveRequested(text);
    });

    m_message->setText(message);
    // The names as given: nothing trimmed, escaped or shortened (the label
    // elides what does not fit).
    m_column->setText(QStringLiteral("\"%1\" \u2014 %2").arg(column, dataset));
    m_field->setText(currentDescription);
    m_field->setCursorPosition(0);
    // Key events go to the focused widget, so a click on the card body has to give it focus for
    // Return to reach keyPressEvent().
    setFocusPolicy(Qt::ClickFocus);
}

QString IntelligenceDescriptionRequestItemView::descriptionText() const
{
    return m_field->text().trimmed();
}

// With w = 480 and a summary 100 wide, the summary starts at 358 and the message ends at 350,
// which leaves it 293 pixels. Without a summary the message runs to 450 and gets 393. The summary
// may take half the card width at most.
void IntelligenceDescriptionRequestItemView::resizeEvent(QResizeEvent* event)
{
    StackableView::resizeEvent(event);
    const int w = width();
    m_badge->move(22, 16);
    const int summaryWidth = m_summary->isVisible() ? std::min(w / 2, m_summary->sizeHint().width()) : 0;
    // The summary's first baseline on the message's: the two fonts differ,
    // so their tops do too.
    const int baseline = 16 + QFontMetrics(m_message->font()).ascent();
    m_summary->setGeometry(w - 22 - summaryWidth, baseline - QFontMetrics(m_summary->font()).ascent(), summaryWidth,
        m_summary->lineHeight());
    const int messageRight = summaryWidth > 0 ? m_summary->x() - 8 : w - 30;
    const int messageWidth = std::max(0, messageRight - 57);
    m_message->setGeometry(57, 16, messageWidth, m_message->textHeightForWidth(messageWidth));
    m_divider->setGeometry(22, 65, std::max(0, w - 44), 1);
    m_column->setGeometry(57, 72, std::max(0, w - 57 - 22), 18);
    m_field->setGeometry(57, 98, std::max(0, w - 57 - 22), 30);
    const QSize row = m_row->sizeHint();
    m_row->setGeometry(w - 22 - row.width(), 142, row.width(), 28);
}

// The fade takes time, so the buttons are also switched off at once instead of staying usable
// until it ends.
void IntelligenceDescriptionRequestItemView::applyBusy(bool busy)
{
    fadeWidget(m_row, busy ? 0 : 1, true);
    m_row->setButtonsEnabled(!busy);
}

// The order matters: resizeEvent() reads the summary's visibility and size hint, so its text and
// fade come before the layout.
void IntelligenceDescriptionRequestItemView::applyCollapsed(bool collapsed, bool animated)
{
    m_message->setMaximumLines(collapsed ? 1 : 2);
    if (collapsed) {
        const QString text = descriptionText();
        m_summary->setText(text.isEmpty() ? tr("No description") : text);
    }
    fadeWidget(m_summary, collapsed ? 1 : 0, animated);
    fadeWidget(m_divider, collapsed ? 0 : 1, animated);
    // No real resize takes place; an event with equal old and new size just reruns the layout.
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
}

// Return and the keypad's Enter stand for Save. When the row does not take the key, it goes on to
// the base class.
void IntelligenceDescriptionRequestItemView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row->activateReturnButton()) {
        event->accept();
        return;
    }
    StackableView::keyPressEvent(event);
}

} // namespace vorn
