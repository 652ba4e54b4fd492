/*
 * Lays out a question card by hand and keeps its answer in the buttons and the text field
 * themselves, from which it is read on demand. A question takes free text, one option or several;
 * the choices get an extra "other" row with a field of its own. Focusing or typing in that field
 * selects "other", and in a single choice the toggle handlers keep it and the options exclusive.
 * The height functions and resizeEvent() repeat the same measures and have to be changed together.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"

#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace vorn {

namespace {

QStringList cappedOptions(const QStringList& options)
{
    QStringList capped;
    for (const QString& option : options) {
        // Options past the limit are dropped before buttons are made. Since answers are read from
        // the buttons, an option that was shortened is also reported in its shortened form.
        if (capped.size() == IntelligenceQuestionItemView::optionLimit)
            break;
        capped << cappedCardText(option, IntelligenceQuestionItemView::optionLengthLimit);
    }
    return capped;
}

} // namespace

IntelligenceQuestionItemView::IntelligenceQuestionItemView(const QString& title, const QString& subtitle, Mode mode,
                                                           const QStringList& options, QWidget* parent)
    : StackableView(24, parent)
    , m_mode(mode)
    , m_options(mode == Mode::freeText ? QStringList() : cappedOptions(options))
    , m_subtitleText(subtitle)
    , m_badge(new ToolBadge(QStringLiteral("questionmark.bubble.fill"), CardColor::indigo, this))
    , m_title(new CardLabel(this))
    , m_subtitle(new CardLabel(this))
    , m_summary(new CardLabel(this))
    , m_divider(new CardDivider(this))
    , m_answers(new QWidget(this))
    , m_row(new CardButtonRow(this))
{
    setObjectName(QStringLiteral("IntelligenceQuestionItemView"));
    m_title->setFont(cardFont(17, QFont::DemiBold));
    m_title->setMaximumLines(2);
    m_title->setText(title);
    m_subtitle->setFont(cardFont(13));
    m_subtitle->setColorRole(CardColor::secondaryLabel);
    m_subtitle->setMaximumLines(6);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    // A starting value until the card has a width; measureSubtitle() then replaces it with the
    // measured height.
    m_subtitleBand = subtitle.isEmpty() ? 0 : 34;
    m_summary->setFont(cardFont(13));
    m_summary->setColorRole(CardColor::tertiaryLabel);
    // Starts out invisible without an animation; applyCollapsed() fades it in.
    fadeWidget(m_summary, 0, false);

    PillButton* skip =
        m_row->addButton(tr("Skip"), CardColor::quaternaryLabel, CardColor::label, QStringLiteral("QuestionSkipButton"));
    PillButton* submit =
        m_row->addButton(tr("Submit"), CardColor::accent, CardColor::white, QStringLiteral("QuestionSubmitButton"));
    // Names the button that keyPressEvent() presses through activateReturnButton().
    m_row->setReturnButton(submit);
    // The answer leaves the card only here, on the user's press.
    connect(skip, &QAbstractButton::clicked, this, &IntelligenceQuestionItemView::skipRequested);
    connect(submit, &QAbstractButton::clicked, this,
            [this] { emit submitRequested(selectedOptions(), writeInText()); });

    const QFont controlFont = cardFont(13);
    if (m_mode == Mode::freeText) {
        m_writeIn = new QLineEdit(m_answers);
        m_writeIn->setPlaceholderText(tr("Type your answer…"));
    } else {
        m_group = new QButtonGroup(this);
        m_group->setExclusive(m_mode == Mode::singleChoice);
        for (const QString& option : m_options) {
            QAbstractButton* button = m_mode == Mode::singleChoice ? static_cast<QAbstractButton*>(new QRadioButton(m_answers))
                                                                   : new QCheckBox(m_answers);
            // Plain text: a button's title is never read as markup.
            button->setText(option);
            button->setFont(controlFont);
            button->setAccessibleName(option);
            m_group->addButton(button);
            m_optionButtons.push_back(button);
        }
        // The "other" row stays out of the options' group (a selected
        // write-in answer and a picked option exclude each other only in
        // single choice, by the rules below).
        auto* otherRow = new QWidget(m_answers);
        otherRow->setObjectName(QStringLiteral("QuestionOtherRow"));
        if (m_mode == Mode::singleChoice) {
            auto* radio = new QRadioButton(otherRow);
            // A checked auto-exclusive radio button refuses to be unchecked by code, and
            // optionToggled() has to be able to switch this one off.
            radio->setAutoExclusive(false);
            m_otherButton = radio;
        } else {
            m_otherButton = new QCheckBox(otherRow);
        }
        m_otherButton->setAccessibleName(tr("Other"));
        m_writeIn = new QLineEdit(otherRow);
        m_writeIn->setPlaceholderText(tr("Other…"));
        connect(m_group, &QButtonGroup::buttonToggled, this, &IntelligenceQuestionItemView::optionToggled);
        connect(m_otherButton, &QAbstractButton::toggled, this, &IntelligenceQuestionItemView::otherToggled);
        // textEdited is sent for the user's typing and not for setText(), so filling the field
        // from code would not pick "other".
        connect(m_writeIn, &QLineEdit::textEdited, this, [this] { selectOther(); });
    }
    m_writeIn->setFont(controlFont);
    m_writeIn->setObjectName(QStringLiteral("QuestionWriteIn"));
    // Lets eventFilter() see the field gain focus. In free text that has no effect, since
    // selectOther() returns when there is no "other" button.
    m_writeIn->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
}

// Follows the order on the card, not that of the clicks: picking C and then A gives A, C.
QStringList IntelligenceQuestionItemView::selectedOptions() const
{
    QStringList selected;
    for (const QAbstractButton* button : m_optionButtons) {
        if (button->isChecked())
            selected << button->text();
    }
    return selected;
}

QString IntelligenceQuestionItemView::writeInText() const
{
    if (!m_writeIn)
        return {};
    // Words typed under "other" stay in the field when another option is picked, but count as part
    // of the answer only while "other" is on.
    if (m_otherButton)
        return m_otherButton->isChecked() ? m_writeIn->text() : QString();
    return m_writeIn->text();
}

// The short form shown on the collapsed card. Options A and B with " later " written in give "A,
// B, later"; blank text adds nothing.
QString IntelligenceQuestionItemView::answerSummary() const
{
    QStringList parts = selectedOptions();
    const QString written = writeInText().trimmed();
    if (!written.isEmpty())
        parts << written;
    return parts.isEmpty() ? tr("No answer") : parts.join(QStringLiteral(", "));
}

// Stands in for an empty answer in answerText(). It is not passed through tr(), so it reads the
// same in each language, unlike the "No answer" shown on the card.
QString IntelligenceQuestionItemView::unansweredText()
{
    return QStringLiteral("The user did not answer. Continue with your best assumption and state it in the summary.");
}

QString IntelligenceQuestionItemView::answerText() const
{
    QStringList parts = selectedOptions();
    const QString written = writeInText().trimmed();
    if (!written.isEmpty())
        parts << written;
    return parts.isEmpty() ? unansweredText() : parts.join(QStringLiteral(", "));
}

QWidget* IntelligenceQuestionItemView::keyboardEntry()
{
    // Not the write-in field of a choice: focusing it picks "other".
    if (!m_optionButtons.empty())
        return m_optionButtons.front();
    return m_writeIn ? static_cast<QWidget*>(m_writeIn) : this;
}

qreal IntelligenceQuestionItemView::answersHeight() const
{
    if (m_mode == Mode::freeText)
        return 30;
    const auto n = static_cast<qreal>(m_optionButtons.size());
    // Each option takes 24 and a gap of 8, and the "other" row 30. Three options give 72 + 30 + 24
    // = 126, which matches resizeEvent(): the row starts at 3 * 32 = 96 and ends at 126.
    return 24 * n + 30 + 8 * n;
}

qreal IntelligenceQuestionItemView::dividerTop() const
{
    // With a subtitle band of 34 this is 34 + 4 + 44 + 16 + 6 - 0.5 = 103.5. In both cases the
    // line sits 6.5 above answersTop().
    return m_subtitleText.isEmpty() ? 65.5 : m_subtitleBand + 4 + 44 + 16 + 6 - 0.5;
}

qreal IntelligenceQuestionItemView::answersTop() const
{
    return m_subtitleText.isEmpty() ? 72 : m_subtitleBand + 4 + 44 + 16 + 12;
}

qreal IntelligenceQuestionItemView::expandedHeight() const
{
    // Lies 16 below answersTop() in both cases (88 against 72, or 126 against 110 for a band of
    // 34). Those 16 remain as the margin under the buttons: free text without a subtitle gives
    // 160, and its buttons end at 72 + 30 + 14 + 28 = 144.
    const qreal top = m_subtitleText.isEmpty() ? 88 : m_subtitleBand + 4 + 44 + 32 + 12;
    return top + answersHeight() + 14 + 28;
}

void IntelligenceQuestionItemView::selectOther()
{
    if (!m_otherButton || m_otherButton->isChecked())
        return;
    // Triggers otherToggled(), which clears the options in a single choice.
    m_otherButton->setChecked(true);
}

void IntelligenceQuestionItemView::optionToggled(QAbstractButton* button, bool on)
{
    Q_UNUSED(button);
    // The test of "on" matters: when otherToggled() clears the options, their switching off
    // arrives here too and must not switch "other" off again. In a multiple choice both may stay
    // on.
    if (m_mode == Mode::singleChoice && on && m_otherButton)
        m_otherButton->setChecked(false);
}

void IntelligenceQuestionItemView::otherToggled(bool on)
{
    if (!on)
        return;
    if (m_mode == Mode::singleChoice) {
        // The group would keep one option on: it lets go for a moment.
        m_group->setExclusive(false);
        for (QAbstractButton* button : m_optionButtons)
            button->setChecked(false);
        m_group->setExclusive(true);
    }
    // Skipped when the field already has focus, which is often what selected "other". Focus given
    // here comes back through eventFilter(), where selectOther() finds the button checked and
    // stops.
    if (!m_writeIn->hasFocus() && window() && window()->isVisible())
        m_writeIn->setFocus(Qt::OtherFocusReason);
}

bool IntelligenceQuestionItemView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_writeIn && event->type() == QEvent::FocusIn)
        selectOther();
    // The event is passed on, so the field still handles its focus as usual.
    return StackableView::eventFilter(watched, event);
}

void IntelligenceQuestionItemView::measureSubtitle()
{
    // A width of 1 or less means the label has not been laid out yet, and a line count would be
    // meaningless.
    if (m_subtitleText.isEmpty() || m_subtitle->width() <= 1)
        return;
    const qreal line = m_subtitle->lineHeight();
    const qreal text = line * std::max(1, m_subtitle->lineCountForWidth(m_subtitle->width()));
    // Keeps the band between one line and the six the label may show. At a line height of 16, two
    // lines give 32 and nine lines are held at 96.
    const qreal band = std::min(6 * line, std::max(line, text));
    // Ignoring differences of up to half a pixel lets the exchange settle: the relayout asked for
    // below can resize the card and lead back here.
    if (std::abs(band - m_subtitleBand) <= 0.5)
        return;
    // Stored before the deck is asked to place the card again, so that expandedHeight() already
    // answers with the new value. The request is queued because this runs in the middle of a
    // resize.
    m_subtitleBand = band;
    // The card's height changed: the deck places it again (not during a
    // push, whose end lays everything out anyway).
    if (auto* stack = qobject_cast<IntelligenceCardStackView*>(parentWidget()); stack && stack->activePushCount() == 0)
        QMetaObject::invokeMethod(stack, &IntelligenceCardStackView::relayout, Qt::QueuedConnection);
}

void IntelligenceQuestionItemView::resizeEvent(QResizeEvent* event)
{
    StackableView::resizeEvent(event);
    const int w = width();
    m_badge->move(22, 16);
    const int summaryWidth = std::min(w / 2, m_summary->sizeHint().width());
    m_summary->setGeometry(w - 22 - summaryWidth, 16 + 12 - m_summary->lineHeight() / 2, summaryWidth, m_summary->lineHeight());
    // The title gives up room to the summary only while that is visible and has some width;
    // otherwise it runs to the right margin.
    const int titleRight = m_summary->isVisible() && summaryWidth > 0 ? m_summary->x() - 8 : w - 22;
    const int titleWidth = std::max(0, titleRight - 57);
    m_title->setGeometry(57, 16, titleWidth, m_title->textHeightForWidth(titleWidth));
    m_subtitle->setGeometry(57, 64, std::max(0, w - 57 - 22), m_subtitle->textHeightForWidth(std::max(1, w - 79)));
    // Needs the subtitle's width set just above, and has to run before dividerTop() and
    // answersTop(), which depend on the measured band.
    measureSubtitle();
    m_divider->setGeometry(22, qRound(dividerTop()), std::max(0, w - 44), 1);
    const int answersWidth = std::max(0, w - 57 - 22);
    m_answers->setGeometry(57, qRound(answersTop()), answersWidth, qRound(answersHeight()));
    int y = 0;
    for (QAbstractButton* button : m_optionButtons) {
        button->setGeometry(0, y, answersWidth, 24);
        y += 24 + 8;
    }
    if (m_otherButton) {
        QWidget* row = m_otherButton->parentWidget();
        row->setGeometry(0, y, answersWidth, 30);
        // The button carries no visible text, just an accessible name, so its size hint is the
        // room for the indicator and the field starts 6 to the right of it.
        const int indicator = m_otherButton->sizeHint().width();
        m_otherButton->setGeometry(0, 3, indicator, 24);
        m_writeIn->setGeometry(indicator + 6, 0, std::max(0, answersWidth - indicator - 6), 30);
    } else if (m_writeIn) {
        m_writeIn->setGeometry(0, 0, answersWidth, 30);
    }
    const QSize row = m_row->sizeHint();
    m_row->setGeometry(w - 22 - row.width(), qRound(answersTop() + answersHeight()) + 14, row.width(), 28);
}

void IntelligenceQuestionItemView::applyBusy(bool busy)
{
    fadeWidget(m_row, busy ? 0 : 1, true);
    // The fade is animated, so the buttons are also disabled at once; otherwise a second press
    // could land while they are still fading.
    m_row->setButtonsEnabled(!busy);
}

void IntelligenceQuestionItemView::applyCollapsed(bool collapsed, bool animated)
{
    m_title->setMaximumLines(collapsed ? 1 : 2);
    // The answer is written out at the moment of collapsing, so the summary reflects the choice as
    // it stands then.
    if (collapsed)
        m_summary->setText(answerSummary());
    fadeWidget(m_summary, collapsed ? 1 : 0, animated);
    fadeWidget(m_divider, collapsed ? 0 : 1, animated);
    // The size has not changed, so Qt would send no resize event. The layout is run by hand
    // because the title's line limit and the summary's visibility affect it.
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
}

void IntelligenceQuestionItemView::keyPressEvent(QKeyEvent* event)
{
    // Return (from the write-in field or a focused option) is the user's
    // press of Submit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_row->activateReturnButton()) {
        event->accept();
        return;
    }
    // Return also ends up here when activateReturnButton() reports that it pressed nothing.
    StackableView::keyPressEvent(event);
}

} // namespace vorn
