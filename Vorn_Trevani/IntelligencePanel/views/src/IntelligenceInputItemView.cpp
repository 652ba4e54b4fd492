/*
 * Builds the card where a request is typed: a route icon, a growing text field over a placeholder,
 * and two optional bands beneath it, one for missing setup and one for a running or stopped task.
 * Return in the text field runs submit(), which either emits the trimmed text or shows why nothing
 * starts. Text edits, band changes and resizes lead to updatePromptHeight(), which derives the
 * card's heights, lets layoutContent() place the children and reports a change through
 * heightChanged. The route, the run state and the setup reason are set from outside; the card only
 * displays them and gates submission on them.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"

#include "CardMotion.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/IntelligencePanelViews/GlowViews.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QVariantAnimation>

#include <cmath>

namespace vorn {

// The route icon: 30 × 30, swapping symbols with a shrink-and-fade (0.1 s,
// ease-in) and a grow-back (0.16 s, ease-out).
class RouteIconView : public QWidget {
public:
    explicit RouteIconView(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(IntelligenceInputItemView::tr("Intelligence"));
    }

    // Lags behind a transition: the old name is returned until the fade-out has finished and the
    // pending symbol is taken over.
    [[nodiscard]] QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol, CardColor tint)
    {
        m_symbol = symbol;
        m_tint = tint;
        update();
    }

    // A transition to the route's icon; a newer one makes the older's
    // second half do nothing.
    void transition(const QString& symbol, CardColor tint)
    {
        // Each call takes a new number and the fade-out remembers its own. If route B arrives
        // while A is still fading out, A's finished handler finds 2 where it holds 1 and returns,
        // so a single grow-back runs, with B's symbol.
        const int generation = ++m_generation;
        m_pendingSymbol = symbol;
        m_pendingTint = tint;
        auto* out = new QVariantAnimation(this);
        out->setDuration(100);
        out->setEasingCurve(easeIn());
        // Starts from the current progress, not from 1, so an icon interrupted halfway shrinks on
        // from there without jumping back to full size.
        out->setStartValue(m_progress);
        out->setEndValue(0.0);
        connect(out, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_progress = v.toReal();
            update();
        });
        QPointer<RouteIconView> self(this);
        connect(out, &QVariantAnimation::finished, this, [self, generation] {
            if (!self || self->m_generation != generation)
                return;
            self->setSymbol(self->m_pendingSymbol, self->m_pendingTint);
            auto* in = new QVariantAnimation(self);
            in->setDuration(160);
            in->setEasingCurve(easeOut());
            in->setStartValue(0.0);
            in->setEndValue(1.0);
            QObject::connect(in, &QVariantAnimation::valueChanged, self, [self](const QVariant& v) {
                self->m_progress = v.toReal();
                self->update();
            });
            in->start(QAbstractAnimation::DeleteWhenStopped);
        });
        out->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_progress);
        // Progress drives both opacity and size: 1 is full size and opaque, 0.5 gives a scale of
        // 0.75 at half opacity, and 0 is half size and invisible, which is the moment the symbol
        // is swapped.
        const qreal scale = 0.5 + 0.5 * m_progress;
        // Moves the origin to the centre of the 30 × 30 widget and back, so the icon shrinks
        // towards its middle and not its top left corner.
        painter.translate(15, 15);
        painter.scale(scale, scale);
        painter.translate(-15, -15);
        drawSymbol(painter, m_symbol, QRectF(3, 3, 24, 24), resolveCardColor(m_tint, palette()));
    }

private:
    QString m_symbol;
    CardColor m_tint = CardColor::secondaryLabel;
    QString m_pendingSymbol;
    CardColor m_pendingTint = CardColor::secondaryLabel;
    qreal m_progress = 1;
    int m_generation = 0;
};

// ---- IntelligencePromptTextView

IntelligencePromptTextView::IntelligencePromptTextView(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab leaves the field instead of inserting a tab character, so the keyboard can reach the
    // card's buttons.
    setTabChangesFocus(true);
    // The margin is zero because the height calculation accounts for the insets itself; a document
    // margin would be counted on top of them.
    document()->setDocumentMargin(0);
    // The prompt's insets: 10 above and below, 3 more inside the text.
    setViewportMargins(0, 13, 0, 13);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setObjectName(QStringLiteral("IntelligencePanelTextField"));
    setAccessibleName(tr("Prompt"));
}

void IntelligencePromptTextView::keyPressEvent(QKeyEvent* event)
{
    // Shift is the only modifier tested: Return with Ctrl, or Enter on the keypad, submits just as
    // plain Return does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier) {
            // Shift+Return: a line break in the prompt.
            textCursor().insertText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        // Plain Return never inserts a line, whether or not it submits.
        event->accept();
        emit returnPressed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void IntelligencePromptTextView::insertFromMimeData(const QMimeData* source)
{
    // Pasted content arrives as plain text only.
    if (source && source->hasText())
        textCursor().insertText(source->text());
}

// ---- IntelligenceInputItemView

IntelligenceInputItemView::IntelligenceInputItemView(QWidget* parent)
    : StackableView(10, parent)
{
    setObjectName(QStringLiteral("IntelligenceInputItemView"));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("IntelligencePromptContent"));
    // Created before its siblings, so it lies beneath the icon, the text and the bands in the
    // stacking order.
    m_glow = new RouteGlowView(m_content);
    m_glow->cornerRadius = m_bodyCornerRadius;
    StackableView::fadeWidget(m_glow, 0, false);

    m_icon = new RouteIconView(m_content);
    m_icon->setSymbol(symbolFor(PromptRoute::none), colorFor(PromptRoute::none));

    m_prompt = new IntelligencePromptTextView(m_content);
    m_prompt->setFont(cardFont(20, QFont::Light));
    QPalette palette = m_prompt->palette();
    // A transparent base lets the glow and the card's painted body show through behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_prompt->setPalette(palette);

    m_placeholder = new CardLabel(m_content);
    m_placeholder->setFont(cardFont(20, QFont::Light));
    m_placeholder->setColorRole(CardColor::placeholder);
    m_placeholder->setText(tr("Ask about your data"));

    m_notice = new QWidget(m_content);
    m_noticeLabel = new CardLabel(m_notice);
    m_noticeLabel->setFont(cardFont(13));
    m_noticeLabel->setColorRole(CardColor::secondaryLabel);
    m_noticeLabel->setText(tr("A task is running. Stop it to send a new request."));
    m_stopButton = new PillButton(tr("Stop"), CardColor::red, CardColor::white, m_notice);
    m_stopButton->setObjectName(QStringLiteral("PromptStopButton"));
    m_notice->hide();
    connect(m_stopButton, &QAbstractButton::clicked, this, [this] {
        // Hidden before the signal goes out: a listener may answer at once with showStoppedNote(),
        // as the panel does, and hiding afterwards would take that new note away again.
        hideNotice();
        emit stopRequested();
    });

    // What is missing before anything can answer, and the way to it.
    m_setup = new QWidget(m_content);
    m_setup->setObjectName(QStringLiteral("PromptSetupNotice"));
    m_setupLabel = new CardLabel(m_setup);
    m_setupLabel->setObjectName(QStringLiteral("PromptSetupReason"));
    m_setupLabel->setFont(cardFont(13));
    m_setupLabel->setColorRole(CardColor::label);
    // Our own sentences, never cut: as many lines as the font needs.
    m_setupLabel->setMaximumLines(12);
    m_setupButton = new PillButton(QString(), CardColor::accent, CardColor::white, m_setup);
    m_setupButton->setObjectName(QStringLiteral("PromptSetupButton"));
    m_setup->hide();
    connect(m_setupButton, &QAbstractButton::clicked, this, &IntelligenceInputItemView::setupRequested);

    connect(m_prompt, &IntelligencePromptTextView::returnPressed, this, &IntelligenceInputItemView::submit);
    connect(m_prompt, &IntelligencePromptTextView::escapePressed, this, &IntelligenceInputItemView::cancelled);
    connect(m_prompt, &QTextEdit::textChanged, this, [this] {
        // Typing again: the note of the stopped run has been read.
        if (m_stoppedNote)
            hideNotice();
        updatePromptHeight();
        emit textChanged(m_prompt->toPlainText());
    });
    // Catches size changes that come without an edit, such as a new wrapping width.
    // updatePromptHeight() sets the text width itself and may be re-entered through this signal;
    // the comparison with the stored heights ends that loop.
    connect(m_prompt->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updatePromptHeight(); });
    updatePromptHeight();
}

QWidget* IntelligenceInputItemView::glowHost()
{
    return m_content;
}

QString IntelligenceInputItemView::text() const
{
    return m_prompt->toPlainText();
}

void IntelligenceInputItemView::setText(const QString& text)
{
    // Takes the same path as typing: textChanged fires, so a stopped note is hidden, the height
    // follows and listeners hear of the new text.
    m_prompt->setPlainText(text);
}

void IntelligenceInputItemView::focusPrompt()
{
    m_prompt->setFocus(Qt::OtherFocusReason);
    // With everything selected, the next key typed replaces an old prompt, while Return sends it
    // again unchanged.
    m_prompt->selectAll();
}

// A generic question and no route share one symbol; colorFor() tells them apart, blue against the
// secondary label colour.
QString IntelligenceInputItemView::symbolFor(PromptRoute route)
{
    switch (route) {
    case PromptRoute::lightningFilter: return QStringLiteral("bolt.fill");
    case PromptRoute::chartChanges: return QStringLiteral("chart.bar.fill");
    case PromptRoute::expectations: return QStringLiteral("checkmark.diamond.fill");
    case PromptRoute::genericQuestion:
    case PromptRoute::none: return QStringLiteral("sparkles");
    }
    return QStringLiteral("sparkles");
}

CardColor IntelligenceInputItemView::colorFor(PromptRoute route)
{
    switch (route) {
    case PromptRoute::lightningFilter: return CardColor::yellow;
    case PromptRoute::chartChanges: return CardColor::purple;
    case PromptRoute::expectations: return CardColor::teal;
    case PromptRoute::genericQuestion: return CardColor::blue;
    case PromptRoute::none: return CardColor::secondaryLabel;
    }
    return CardColor::secondaryLabel;
}

QString IntelligenceInputItemView::routeSymbol() const
{
    return m_icon->symbol();
}

// The x coordinate, in the content widget's system, from which the glow spreads. The caret
// rectangle is relative to the text viewport, hence the mapping.
qreal IntelligenceInputItemView::caretStartX() const
{
    // Above the caret when it shows; else where the prompt's text begins.
    const QRect caret = m_prompt->cursorRect();
    if (!caret.isNull() && window())
        return m_prompt->viewport()->mapTo(m_content, caret.topLeft()).x();
    return m_prompt->geometry().x();
}

void IntelligenceInputItemView::showRoute(PromptRoute route)
{
    if (route == m_route)
        return; // the same route again: the glow is not replayed
    // Stored before the animations start, so the guard above compares with the latest route asked
    // for, even while the icon is still changing to it.
    m_route = route;
    m_icon->transition(symbolFor(route), colorFor(route));
    if (route == PromptRoute::none) {
        StackableView::fadeWidget(m_glow, 0, true);
        return;
    }
    StackableView::fadeWidget(m_glow, 1, false);
    m_glow->animateIn(resolveCardColor(colorFor(route), palette()), caretStartX());
}

// The end of a run removes the notice that a task is running, which is no longer true, but leaves
// the stopped note: that one stays until the next edit or submission.
void IntelligenceInputItemView::setRunActive(bool active)
{
    m_runActive = active;
    if (!active && !m_notice->isHidden() && !m_stoppedNote)
        hideNotice();
}

bool IntelligenceInputItemView::isShowingRunningNotice() const
{
    // Asks isHidden() and not isVisible(): a card inside a hidden panel is not visible, yet its
    // notice is still set and must count.
    return !m_notice->isHidden() && !m_stoppedNote;
}

void IntelligenceInputItemView::showNotice(bool stopped)
{
    m_stoppedNote = stopped;
    m_noticeLabel->setText(stopped ? tr("The run was stopped. Ask again to go on.")
                                   : tr("A task is running. Stop it to send a new request."));
    m_stopButton->setVisible(!stopped);
    m_notice->show();
    // Needed even when the height stays the same: switching from the running notice to the stopped
    // note hides the Stop button, which widens the label, but updatePromptHeight() returns early
    // on equal heights without a layout.
    layoutContent();
    updatePromptHeight();
    emit heightChanged();
}

void IntelligenceInputItemView::hideNotice()
{
    if (m_notice->isHidden())
        return;
    m_stoppedNote = false;
    m_notice->hide();
    updatePromptHeight();
    emit heightChanged();
}

void IntelligenceInputItemView::showStoppedNote()
{
    showNotice(true);
}

void IntelligenceInputItemView::setSetupNotice(const QString& reason, const QString& actionTitle)
{
    const bool show = !reason.isEmpty();
    // Repeating the same notice costs nothing: without this return each call would lay out the
    // card again and emit heightChanged.
    if (show == isShowingSetupNotice() && reason == m_setupLabel->text() && actionTitle == m_setupButton->text())
        return;
    m_setupLabel->setText(reason);
    m_setupButton->setText(actionTitle);
    m_setupButton->setAccessibleDescription(reason);
    // No way to it, no button: the reason is said alone.
    m_setupButton->setVisible(!actionTitle.isEmpty());
    m_setup->setVisible(show);
    layoutContent();
    updatePromptHeight();
    emit heightChanged();
}

bool IntelligenceInputItemView::isShowingSetupNotice() const
{
    return !m_setup->isHidden();
}

QAbstractButton* IntelligenceInputItemView::setupButton() const
{
    return m_setupButton;
}

// The height the setup notice adds, or 0 while it is hidden. The 60 is the prompt's left offset of
// 50 plus 10 on the right. A reason 48 high gives 60; one 16 high would give 28 and is raised to
// 36.
int IntelligenceInputItemView::setupBandHeight() const
{
    if (m_setup->isHidden())
        return 0;
    const int promptWidth = std::max(0, width() - 60);
    const int buttonRoom = m_setupButton->isHidden() ? 0 : m_setupButton->sizeHint().width() + 8;
    const int labelWidth = std::max(1, promptWidth - buttonRoom);
    // Every line of the reason, in whatever font the card is given.
    return std::max(36, m_setupLabel->textHeightForWidth(labelWidth) + 12);
}

// The checks run in order: empty text is ignored, then missing setup refuses, then an active run
// shows its notice. The prompt keeps its text in each case, and also after a successful
// submission, since nothing here clears it.
void IntelligenceInputItemView::submit()
{
    const QString trimmed = m_prompt->toPlainText().trimmed();
    if (trimmed.isEmpty())
        return;
    if (isShowingSetupNotice()) {
        // Nothing could answer it: the text stays, and the notice says why.
        emit submitRefused();
        return;
    }
    if (m_runActive) {
        // Not dropped silently: the user learns why nothing starts.
        if (!isShowingRunningNotice())
            showNotice(false);
        return;
    }
    if (m_stoppedNote)
        hideNotice();
    emit submitted(trimmed);
}

qreal IntelligenceInputItemView::maximumPromptHeight() const
{
    const QFontMetricsF metrics(m_prompt->font());
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()) * 5 + 6;
}

void IntelligenceInputItemView::updatePromptHeight()
{
    m_placeholder->setVisible(m_prompt->toPlainText().isEmpty());
    // Before the first layout the viewport has no useful width, so the card's own width less the
    // side margins stands in, and never less than 1.
    const qreal width = std::max(1, m_prompt->viewport()->width() > 1 ? m_prompt->viewport()->width()
                                                                      : std::max(1, this->width() - 60));
    m_prompt->document()->setTextWidth(width);
    const qreal textHeight = m_prompt->document()->size().height() + 6;
    const qreal clamped = std::max(30.0, textHeight);
    const qreal constant = std::min(maximumPromptHeight(), clamped) + 20;
    // Must equal the height layoutContent() gives the notice, or the band is cut off or leaves a
    // gap.
    const qreal noticeBand = m_notice->isHidden() ? 0 : 36;
    const qreal expanded = constant + setupBandHeight() + noticeBand;
    if (qFuzzyCompare(constant, m_promptHeight) && qFuzzyCompare(expanded, m_expandedHeight))
        return;
    m_promptHeight = constant;
    m_expandedHeight = expanded;
    layoutContent();
    // The editor may have scrolled to keep the caret in view before the field grew; once all the
    // text fits, it goes back to the top so the first line is not hidden.
    if (textHeight <= maximumPromptHeight())
        m_prompt->verticalScrollBar()->setValue(0);
    emit heightChanged();
}

// Places the children from the stored prompt height and emits nothing, so it can be called from
// any step without starting another round of height changes.
void IntelligenceInputItemView::layoutContent()
{
    m_content->setGeometry(rect());
    m_glow->setGeometry(m_content->rect());
    m_icon->setGeometry(10, 10, 30, 30);
    const int promptWidth = std::max(0, width() - 60);
    m_prompt->setGeometry(50, 0, promptWidth, qRound(m_promptHeight));
    const int lineHeight = m_placeholder->lineHeight();
    // Centred on y = 25, the middle of the icon and of a prompt one line high.
    m_placeholder->setGeometry(50, 25 - lineHeight / 2, promptWidth, lineHeight);
    const int setupBand = setupBandHeight();
    if (setupBand > 0) {
        m_setup->setGeometry(50, qRound(m_promptHeight) - 4, promptWidth, setupBand);
        const QSize button = m_setupButton->sizeHint();
        m_setupButton->setGeometry(promptWidth - button.width(), (setupBand - button.height()) / 2, button.width(), button.height());
        // Has to come to the same width that setupBandHeight() measured with, or the text wraps
        // differently from the room reserved. On a card 500 wide with an 80 wide button, the
        // button sits at 360 and the label gets 352; there it is 440 - 88 = 352.
        const int labelWidth = std::max(1, m_setupButton->isHidden() ? promptWidth : m_setupButton->x() - 8);
        const int labelHeight = m_setupLabel->textHeightForWidth(labelWidth);
        m_setupLabel->setGeometry(0, (setupBand - labelHeight) / 2, labelWidth, labelHeight);
    }
    // Lies below the setup band when both show: with a one-line prompt at y = 46 alone, or at 82
    // under a setup band of 36.
    m_notice->setGeometry(50, qRound(m_promptHeight) - 4 + setupBand, promptWidth, 36);
    m_stopButton->setGeometry(promptWidth - m_stopButton->sizeHint().width(), 2, m_stopButton->sizeHint().width(), 28);
    const int noticeWidth = m_stopButton->isHidden() ? promptWidth : std::max(0, m_stopButton->x() - 8);
    m_noticeLabel->setGeometry(0, 16 - m_noticeLabel->lineHeight() / 2, noticeWidth, m_noticeLabel->lineHeight());
    // Processing glows placed in the widget glowHost() hands out are not held in a member, so they
    // are looked up here and kept at the content's full size.
    for (auto* glow : m_content->findChildren<IntelligenceProcessingGlowView*>(QString(), Qt::FindDirectChildrenOnly))
        glow->setGeometry(m_content->rect());
}

void IntelligenceInputItemView::resizeEvent(QResizeEvent* event)
{
    StackableView::resizeEvent(event);
    // Laid out first so the text viewport has its new width; the height measured next depends on
    // how the text wraps at that width.
    layoutContent();
    updatePromptHeight();
}

void IntelligenceInputItemView::applyCollapsed(bool collapsed, bool animated)
{
    Q_UNUSED(animated);
    if (collapsed) {
        // Read-only alone would not silence the field: keyPressEvent() handles Return and Escape
        // before the base class sees them. A collapsed prompt that kept the focus could still
        // submit.
        if (m_prompt->hasFocus())
            m_prompt->clearFocus();
        m_prompt->setReadOnly(true);
        // Set after setReadOnly(), which changes the interaction flags itself and would otherwise
        // leave the text selectable.
        m_prompt->setTextInteractionFlags(Qt::NoTextInteraction);
        m_prompt->setFocusPolicy(Qt::NoFocus);
    } else {
        m_prompt->setReadOnly(false);
        m_prompt->setTextInteractionFlags(Qt::TextEditorInteraction);
        m_prompt->setFocusPolicy(Qt::StrongFocus);
    }
}

void IntelligenceInputItemView::paintEvent(QPaintEvent*)
{
    // The body: a rounded panel in the control background, slightly
    // translucent where the window composites.
    QPainter painter(this);
    paintBody(painter, QRectF(rect()), m_bodyCornerRadius, resolveCardColor(CardColor::separator, palette()),
        resolveCardColor(CardColor::controlBackground, palette()));
}

} // namespace vorn
