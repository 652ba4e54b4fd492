/*
 * Draws and drives the cards that stand for a tool run's steps in the panel's deck: a small status
 * mark, a chip with a dataset's name, and two cards built from them. Progress arrives through the
 * cards' mark calls, which update text or state and hand the indicator its next look; the
 * indicator then runs the cross-fade by itself. Both cards place their children by hand in
 * resizeEvent, and call it with a null event to lay out again when the size is unchanged. The
 * margins used there return in the query card's height estimate, so the two have to change
 * together.
 */
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"

#include "CardMotion.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/Platform/Logging.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace vorn {

namespace {
VORN_LOGGING_CATEGORY(lcToolSteps, "IntelligencePanel")
} // namespace

// ---- StepIndicator

StepIndicator::StepIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(22, 22);
    // The spinner turns at 30 frames a second at most, only while shown.
    m_frames.setInterval(34);
    m_frames.setTimerType(Qt::CoarseTimer);
    // QWidget::update is overloaded, so the empty qOverload picks the version without arguments. A
    // tick only asks for a repaint; the spinner's position comes from m_clock, so late or dropped
    // ticks don't slow its turning.
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
}

bool StepIndicator::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void StepIndicator::showSpinner(bool animated)
{
    // Asking again for the look already shown returns early, so repeated calls neither restart a
    // running fade nor fade a look into itself. The other two show methods keep the same rule.
    if (m_content == Content::spinner)
        return;
    change({Content::spinner, QString(), CardColor::secondaryLabel}, animated);
}

void StepIndicator::showSymbol(const QString& symbol, CardColor tint, bool animated)
{
    // The tint counts as part of the look: the same symbol in another colour fades over, while a
    // second retry with the same orange arrow changes nothing.
    if (m_content == Content::symbol && m_symbol == symbol && m_tint == tint)
        return;
    change({Content::symbol, symbol, tint}, animated);
}

void StepIndicator::showNothing(bool animated)
{
    if (m_content == Content::none)
        return;
    change({Content::none, QString(), CardColor::secondaryLabel}, animated);
}

void StepIndicator::change(Look look, bool animated)
{
    // The outgoing look is the last one asked for, not the blend on screen. A change in the middle
    // of a fade therefore starts with that look at full opacity.
    m_previous = {m_content, m_symbol, m_tint};
    m_content = look.content;
    m_symbol = look.symbol;
    m_tint = look.tint;
    if (m_fade) {
        // A newer change wins: the older fade ends here, its completion
        // touches nothing.
        m_fade->stop();
        m_fade->deleteLater();
        m_fade = nullptr;
    }
    // Full progress is the resting state, and it is what a change without animation keeps. The
    // animated branch sets it back to 0 before its fade starts.
    m_progress = 1;
    if (animated && width() > 0 && height() > 0) {
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(220);
        fade->setEasingCurve(easeInEaseOut());
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            update();
        });
        connect(fade, &QVariantAnimation::finished, this, [this, fade] {
            // The lambda holds its own fade pointer, so a fade that has been replaced can't clear
            // the state that now belongs to its successor.
            if (m_fade != fade)
                return;
            m_progress = 1;
            m_previous = {};
            // Cleared before updateFrames, which asks isFading. A spinner that was merely fading
            // out no longer counts from here on, and the frame timer stops.
            m_fade = nullptr;
            fade->deleteLater();
            updateFrames();
            update();
        });
        m_fade = fade;
        m_progress = 0;
        fade->start();
    } else {
        m_previous = {};
    }
    // Has to follow the fade's start and the update of m_previous, since the decision to keep the
    // timer running reads both.
    updateFrames();
    update();
}

void StepIndicator::updateFrames()
{
    // A spinner that is on its way out still turns: going from the spinner to a check mark keeps
    // the timer alive for the 220 ms of the fade.
    const bool spinning = (m_content == Content::spinner || (isFading() && m_previous.content == Content::spinner));
    if (spinning && isVisible())
        m_frames.start();
    else
        m_frames.stop();
}

void StepIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A look may have been set while the widget was hidden, when updateFrames refuses to start the
    // timer, so the decision is made again on showing.
    updateFrames();
}

void StepIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
}

void StepIndicator::paintLook(QPainter& painter, const Look& look, qreal opacity, qreal scale) const
{
    if (look.content == Content::none || opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(opacity);
    // Moving the origin to the centre, scaling and moving it back makes the look grow from its
    // middle instead of from the top left corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);
    if (look.content == Content::symbol) {
        drawSymbol(painter, look.symbol, QRectF(2, 2, 18, 18), resolveCardColor(look.tint, palette()));
    } else {
        // The small spinner: twelve spokes, the brightest turning.
        const int step = static_cast<int>(m_clock.elapsed() / 83) % 12;
        const QColor ink = resolveCardColor(CardColor::secondaryLabel, palette());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < 12; ++i) {
            QColor spoke = ink;
            // Adding 12 keeps the remainder from going negative. At step 3, spoke 2 gives 11 and
            // full strength, while spoke 3 gives 0 and a quarter. The factor multiplies the ink's
            // own alpha, so a translucent label colour stays translucent.
            spoke.setAlphaF(ink.alphaF() * (0.25 + 0.75 * ((i - step + 12) % 12) / 11.0));
            painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -4), QPointF(0, -7.5));
            painter.rotate(30);
        }
    }
    painter.restore();
}

void StepIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At rest p is 1: the previous look gets opacity 0 and is skipped, and the current one is
    // drawn at full size. During a fade the old look keeps its size and just loses opacity.
    const qreal p = m_progress;
    paintLook(painter, m_previous, 1 - p, 1);
    // The pop-in: from 60 % to full size, ease-out.
    const qreal pop = 0.6 + 0.4 * easeOut().valueForProgress(p);
    paintLook(painter, {m_content, m_symbol, m_tint}, p, pop);
}

// ---- DatasetChip

DatasetChip::DatasetChip(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(cardFont(12, QFont::DemiBold));
}

void DatasetChip::setName(const QString& name)
{
    m_name = cappedCardText(name, 500);
    setAccessibleName(m_name);
    updateGeometry();
    update();
}

QSize DatasetChip::sizeHint() const
{
    // Left margin, icon, gap, text and right margin: the text plus 32. A name 60 wide gives 92,
    // one 130 wide would give 162 and is held at 150. shownText and paintEvent use the same parts,
    // so a change here belongs there too.
    const int natural = 8 + 12 + 4 + textWidth(font(), m_name) + 8;
    return {std::min(natural, 150), fontMetrics().height() + 8};
}

QString DatasetChip::shownText() const
{
    const QFontMetrics metrics(font());
    // At the full 150 the name has 118 to itself. The lower bound of 0 covers a chip narrower than
    // its fixed parts.
    return metrics.elidedText(m_name, Qt::ElideRight, std::max(0, width() - 8 - 12 - 4 - 8));
}

void DatasetChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolveCardColor(CardColor::quaternaryLabel, palette()));
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
    const QColor ink = resolveCardColor(CardColor::secondaryLabel, palette());
    drawSymbol(painter, QStringLiteral("tablecells"), QRectF(8, (height() - 12) / 2.0, 12, 12), ink);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(24, 0, std::max(0, width() - 32), height()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

// ---- IntelligenceReadingItemView

IntelligenceReadingItemView::IntelligenceReadingItemView(Kind kind, const QString& datasetName, QWidget* parent)
    : StackableView(25, parent)
    , m_kind(kind)
    , m_badge(new ToolBadge(kind == Kind::datasetHistory ? QStringLiteral("clock") : QStringLiteral("list.clipboard.fill"),
                            kind == Kind::datasetHistory ? CardColor::yellow : CardColor::purple, this))
    , m_title(new CardLabel(this))
    , m_indicator(new StepIndicator(this))
    , m_result(new CardLabel(this))
{
    setObjectName(kind == Kind::datasetHistory ? QStringLiteral("IntelligenceDatasetHistoryItemView")
                                               : QStringLiteral("IntelligenceListFramesItemView"));
    m_title->setFont(cardFont(14));
    m_title->setColorRole(CardColor::secondaryLabel);
    m_result->setFont(cardFont(14, QFont::Light));
    m_result->setColorRole(CardColor::secondaryLabel);
    if (kind == Kind::datasetHistory) {
        m_title->setText(datasetName.isEmpty() ? tr("Read dataset history…") : tr("Read %1 history…").arg(datasetName));
    } else {
        m_title->setText(tr("Read project frames…"));
    }
    m_indicator->showSpinner(false);
    m_result->hide();
}

QString IntelligenceReadingItemView::title() const
{
    return m_title->text();
}

QString IntelligenceReadingItemView::resultText() const
{
    return m_result->text();
}

void IntelligenceReadingItemView::markRunning(const QString& title)
{
    if (!title.isEmpty())
        m_title->setText(title);
    // A card that isn't done already shows its spinner, so there is nothing to undo. The title
    // above is taken over in either case.
    if (!m_done)
        return;
    m_done = false;
    m_doneCount = -1;
    m_indicator->showSpinner(true);
    fadeWidget(m_result, 0, true);
    resizeEvent(nullptr);
}

void IntelligenceReadingItemView::markSucceeded()
{
    // Reads the count stored beforehand, so setResultCount has to come first. A repeated success
    // with the same count is ignored, while a new count writes the text again.
    if (m_done && m_doneCount == m_resultCount)
        return;
    m_done = true;
    m_doneCount = m_resultCount;
    const int n = m_resultCount;
    if (m_kind == Kind::datasetHistory)
        m_result->setText(n == 1 ? tr("1 change") : tr("%1 changes").arg(n));
    else
        m_result->setText(n == 1 ? tr("1 frame found") : tr("%1 frames found").arg(n));
    m_indicator->showNothing(true);
    // Drops the text to transparent at once, so that the following fade-in starts from nothing
    // even if an earlier result is still showing.
    fadeWidget(m_result, 0, false);
    fadeWidget(m_result, 1, true);
    m_result->show();
    resizeEvent(nullptr);
}

// A reading card keeps its spinner through a failure, a retry or a skip.
void IntelligenceReadingItemView::markRetrying(int, const ToolStepTrouble&) {}
void IntelligenceReadingItemView::markSkipped(const ToolStepTrouble&) {}
void IntelligenceReadingItemView::markFailed(const ToolStepTrouble&) {}

void IntelligenceReadingItemView::resizeEvent(QResizeEvent* event)
{
    // Calls from this class pass null to lay out again; the base class gets real events only.
    if (event)
        StackableView::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_badge->move(22, (h - 25) / 2);
    m_indicator->move(w - 22 - m_indicator->width(), (h - m_indicator->height()) / 2);
    const int resultWidth = std::min(w / 2, m_result->sizeHint().width());
    m_result->setGeometry(w - 22 - resultWidth, (h - m_result->lineHeight()) / 2, resultWidth, m_result->lineHeight());
    // Goes by m_done rather than by the label's visibility, so the title reclaims the space as
    // soon as the card runs again, while the old result is still fading. At width 500 a running
    // card ends its title at 446.
    const int trailing = m_done ? m_result->x() - 10 : m_indicator->x() - 10;
    m_title->setGeometry(57, (h - m_title->lineHeight()) / 2, std::max(0, trailing - 57), m_title->lineHeight());
}

// ---- IntelligenceRunQueryItemView

IntelligenceRunQueryItemView::IntelligenceRunQueryItemView(const QString& datasetName, const QString& title,
                                                           const QString& badgeSymbol, CardColor badgeColor, QWidget* parent)
    : StackableView(25, parent)
    , m_badge(new ToolBadge(badgeSymbol, badgeColor, this))
    , m_title(new CardLabel(this))
    , m_chip(new DatasetChip(this))
    , m_indicator(new StepIndicator(this))
{
    setObjectName(QStringLiteral("IntelligenceRunQueryItemView"));
    m_title->setFont(cardFont(14));
    m_title->setMaximumLines(3);
    m_title->setText(title);
    m_chip->setName(datasetName);
    m_chip->setVisible(!datasetName.isEmpty());
    m_indicator->showSymbol(QStringLiteral("hourglass"), CardColor::secondaryLabel, false);
}

qreal IntelligenceRunQueryItemView::expandedHeight() const
{
    // Measured once, at the first request: the deck asks on every pass.
    if (m_measuredHeight >= 0)
        return m_measuredHeight;
    // isHidden reports an explicit hide and stays false for a chip whose card hasn't been shown
    // yet, which isVisible would not. The height can thus be measured before the card appears.
    const int chipWidth = m_chip->isHidden() ? 0 : std::min(m_chip->sizeHint().width(), 150);
    // Assumes a card 500 wide. A chip of 150 leaves 229 for the title, the same width resizeEvent
    // arrives at; without a chip the estimate is 379, ten less than the layout gives.
    const int available = std::max(60, 500 - (25 + 44 + 10 + chipWidth + 10 + 22 + 10));
    const int lines = std::clamp(m_title->lineCountForWidth(available), 1, 3);
    // One line fits the basic 50, and each further line adds its height, up to two more.
    m_measuredHeight = 50 + m_title->lineHeight() * (lines - 1);
    return m_measuredHeight;
}

bool IntelligenceRunQueryItemView::setState(State state, int attempt, const ToolStepTrouble& trouble)
{
    // The result tells the caller whether the indicator has to change. Attempt and trouble are
    // compared as well, so a second retry is recorded although the state is the same.
    if (m_state == state && m_attempt == attempt && m_trouble == trouble)
        return false;
    m_state = state;
    m_attempt = attempt;
    m_trouble = trouble;
    return true;
}

void IntelligenceRunQueryItemView::markRunning(const QString& title)
{
    if (!title.isEmpty())
        m_title->setText(title);
    if (setState(State::querying))
        m_indicator->showSpinner(true);
}

void IntelligenceRunQueryItemView::markRetrying(int attempt, const ToolStepTrouble& trouble)
{
    if (setState(State::retrying, attempt, trouble))
        m_indicator->showSymbol(QStringLiteral("arrow.clockwise"), CardColor::orange, true);
}

void IntelligenceRunQueryItemView::markSkipped(const ToolStepTrouble& trouble)
{
    if (setState(State::skipped, 0, trouble))
        m_indicator->showNothing(true);
}

void IntelligenceRunQueryItemView::markFailed(const ToolStepTrouble& trouble)
{
    // Logged ahead of the state check, so a failure reported twice is written twice, even though
    // the second report leaves the card as it is.
    if (trouble.kind == ToolStepTrouble::Kind::other && !trouble.message.isEmpty()) {
        qCInfo(lcToolSteps).noquote() << "[IntelligencePanel] tool run failed:" << trouble.message;
    }
    if (setState(State::failed, 0, trouble))
        m_indicator->showSymbol(QStringLiteral("x.square.fill"), CardColor::red, true);
}

void IntelligenceRunQueryItemView::markSucceeded()
{
    if (setState(State::succeeded))
        m_indicator->showSymbol(QStringLiteral("checkmark.square.fill"), CardColor::green, true);
}

void IntelligenceRunQueryItemView::applyCollapsed(bool collapsed, bool animated)
{
    m_title->setMaximumLines(collapsed ? 1 : 3);
    // A chip without a name was hidden by the constructor and has to stay so; fading it in on
    // expansion would show an empty chip.
    if (!m_chip->name().isEmpty())
        fadeWidget(m_chip, collapsed ? 0 : 1, animated);
    resizeEvent(nullptr);
}

void IntelligenceRunQueryItemView::resizeEvent(QResizeEvent* event)
{
    if (event)
        StackableView::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_badge->move(22, (h - 25) / 2);
    m_indicator->move(w - 22 - 22, (h - 22) / 2);
    const QSize chip = m_chip->sizeHint();
    const int chipWidth = std::min(chip.width(), 150);
    m_chip->setGeometry(m_indicator->x() - 10 - chipWidth, (h - chip.height()) / 2, chipWidth, chip.height());
    const int trailing = m_chip->isVisible() ? m_chip->x() - 10 : m_indicator->x() - 10;
    const int titleWidth = std::max(0, trailing - 57);
    // The height follows from the lines the title wraps to at this width, so it is asked for after
    // the width is settled and then used to centre the text.
    const int titleHeight = m_title->textHeightForWidth(titleWidth);
    m_title->setGeometry(57, (h - titleHeight) / 2, titleWidth, titleHeight);
}

} // namespace vorn
