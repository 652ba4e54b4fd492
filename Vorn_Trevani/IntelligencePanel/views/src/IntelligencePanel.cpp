#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"

#include "AlphaBlur.h"
#include "VornTrevani/IntelligencePanelViews/HopAnimation.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QApplication>
#include <QCache>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {
constexpr int stackInset = 20;
constexpr int backdropMargin = 6;

// The cards' shadow where the window composites: it reaches 14 points
// beyond a card and falls 4 below it, inside the stack's inset of 20.
constexpr qreal shadowSpread = 14;
constexpr qreal shadowDrop = 4;
constexpr qreal shadowOpacity = 0.22;
constexpr qreal shadowBlur = 9;

QRectF shadowRect(const QRectF& card)
{
    return card.adjusted(-shadowSpread, -shadowSpread + shadowDrop, shadowSpread, shadowSpread + shadowDrop);
}

// A rounded card's shadow, blurred once per corner radius and scale: its
// corners are drawn as they are, its edges and middle stretched.
QImage shadowSlices(qreal radius, qreal ratio)
{
    static QCache<QString, QImage> cache(8);
    const QString key = QStringLiteral("%1@%2").arg(radius).arg(ratio);
    if (const QImage* cached = cache.object(key))
        return *cached;
    const int margin = qCeil((shadowSpread + radius) * ratio);
    const int side = 2 * margin + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const qreal inset = shadowSpread * ratio;
        painter.drawRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), radius * ratio, radius * ratio);
    }
    blurAlpha(image, qRound(shadowBlur * ratio));
    {
        // The blur leaves white of the alpha: the shadow is black.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), Qt::black);
    }
    cache.insert(key, new QImage(image));
    return image;
}

void paintCardShadow(QPainter& painter, const QRectF& card, qreal radius, qreal opacity, qreal ratio)
{
    const QImage slices = shadowSlices(radius, ratio);
    const QRectF target = shadowRect(card);
    // The corners' share of the target, never more than half of it.
    const qreal m = std::min({shadowSpread + radius, target.width() / 2, target.height() / 2});
    const qreal source = m * ratio;
    const qreal side = slices.width();
    const qreal xs[] = {target.left(), target.left() + m, target.right() - m, target.right()};
    const qreal ys[] = {target.top(), target.top() + m, target.bottom() - m, target.bottom()};
    const qreal sx[] = {0, source, side - source, side};
    painter.save();
    painter.setOpacity(shadowOpacity * opacity);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawImage(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])), slices,
                QRectF(QPointF(sx[column], sx[row]), QPointF(sx[column + 1], sx[row + 1])));
    painter.restore();
}
} // namespace

// ---- IntelligencePanelView

IntelligencePanelView::IntelligencePanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IntelligencePanelView"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack = new IntelligenceCardStackView(this);
    m_input = new IntelligenceInputItemView;
    adopt(m_input);
    m_stack->push(m_input);
    // A card the run brings forward takes the keyboard, so its Return and
    // Tab work without a click (a hidden panel gives it on its next show).
    // A card that has the keyboard already keeps it as it is: a prompt
    // typed into while it slid in is not selected again.
    connect(m_stack, &IntelligenceCardStackView::pushSettled, this, [this] {
        StackableView* front = m_stack->frontCard();
        const QWidget* focus = QApplication::focusWidget();
        if (isVisible() && front && !(focus && (focus == front || front->isAncestorOf(focus))))
            focusInput();
    });
    // The keys' way through the deck, a notch of the wheel each: Alt+Up to
    // the older cards, Alt+Down back towards the newest; the card brought
    // forward takes the keyboard.
    m_stack->setAccessibleDescription(tr("Alt+Up and Alt+Down step through the cards."));
    for (const auto& [key, direction] : {std::pair{Qt::Key_Up, 1}, std::pair{Qt::Key_Down, -1}}) {
        auto* step = new QShortcut(QKeySequence(Qt::ALT | key), this);
        step->setContext(Qt::WindowShortcut);
        connect(step, &QShortcut::activated, this, [this, direction] {
            if (m_stack->stepFocus(direction))
                focusCard(m_stack->card(static_cast<int>(std::lround(m_stack->scrollPosition()))));
        });
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(180);
    connect(&m_settle, &QTimer::timeout, this, [this] { emit promptSettled(m_settlingText); });
}

void IntelligencePanelView::adopt(IntelligenceInputItemView* card)
{
    m_inputs.emplace_back(card);
    card->setRunActive(m_runActive);
    connect(card, &IntelligenceInputItemView::heightChanged, m_stack, &IntelligenceCardStackView::relayout);
    connect(card, &IntelligenceInputItemView::textChanged, this, [this](const QString& text) {
        emit promptChanged(text);
        // Classified once, 0.18 s after the last keystroke.
        m_settlingText = text;
        m_settle.start();
    });
    connect(card, &IntelligenceInputItemView::submitted, this, &IntelligencePanelView::submitted);
    connect(card, &IntelligenceInputItemView::cancelled, this, &IntelligencePanelView::cancelled);
    connect(card, &IntelligenceInputItemView::stopRequested, this, &IntelligencePanelView::stopRequested);
    connect(card, &IntelligenceInputItemView::setupRequested, this, &IntelligencePanelView::setupRequested);
    connect(card, &IntelligenceInputItemView::submitRefused, this, &IntelligencePanelView::shake);
    card->setSetupNotice(m_setupReason, m_setupAction);
}

void IntelligencePanelView::setSetupNotice(const QString& reason, const QString& actionTitle)
{
    m_setupReason = reason;
    m_setupAction = actionTitle;
    for (const auto& card : m_inputs) {
        if (card)
            card->setSetupNotice(reason, actionTitle);
    }
}

IntelligenceInputItemView* IntelligencePanelView::frontPromptCard() const
{
    return qobject_cast<IntelligenceInputItemView*>(m_stack->frontCard());
}

void IntelligencePanelView::pushCard(StackableView* card)
{
    m_stack->push(card);
}

void IntelligencePanelView::pushCards(const std::vector<StackableView*>& cards)
{
    m_stack->push(cards);
}

void IntelligencePanelView::markFrontBusy()
{
    m_stack->markFrontBusy();
}

IntelligenceInputItemView* IntelligencePanelView::showInputCard()
{
    auto* card = new IntelligenceInputItemView;
    adopt(card);
    m_stack->push(card);
    focusInput();
    return card;
}

void IntelligencePanelView::startOver()
{
    const IntelligenceInputItemView* front = frontPromptCard();
    const QString unsent = front ? front->text() : QString();
    m_stack->clear();
    m_inputs.clear();
    m_input = new IntelligenceInputItemView;
    adopt(m_input);
    m_input->setText(unsent);
    m_stack->push(m_input);
}

void IntelligencePanelView::focusInput()
{
    focusCard(m_stack->frontCard());
}

void IntelligencePanelView::focusCard(StackableView* card)
{
    if (!card)
        return;
    if (auto* prompt = qobject_cast<IntelligenceInputItemView*>(card)) {
        prompt->focusPrompt();
        return;
    }
    if (QWidget* entry = card->keyboardEntry())
        entry->setFocus(Qt::OtherFocusReason);
}

void IntelligencePanelView::setRunActive(bool active)
{
    m_runActive = active;
    for (const auto& card : m_inputs) {
        if (card)
            card->setRunActive(active);
    }
}

void IntelligencePanelView::showRoute(PromptRoute route)
{
    if (IntelligenceInputItemView* prompt = frontPromptCard())
        prompt->showRoute(route);
}

void IntelligencePanelView::shake()
{
    if (m_shake)
        m_shake->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(400);
    animation->setEasingCurve(QEasingCurve::Linear);
    const qreal values[] = {0, -10, 10, -8, 8, -4, 4, 0};
    for (int i = 0; i < 8; ++i)
        animation->setKeyValueAt(i / 7.0, values[i]);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_stack->move(stackInset + qRound(value.toReal()), stackInset);
    });
    connect(animation, &QVariantAnimation::finished, this, [this] { m_stack->move(stackInset, stackInset); });
    m_shake = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool IntelligencePanelView::isShaking() const
{
    return m_shake && m_shake->state() == QAbstractAnimation::Running;
}

void IntelligencePanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stack->setGeometry(rect().adjusted(stackInset, stackInset, -stackInset, -stackInset));
}

void IntelligencePanelView::mousePressEvent(QMouseEvent* event)
{
    // Nothing of the cards took the click: it fell on the panel's clear
    // background.
    event->accept();
    emit backgroundClicked();
}

// ---- IntelligencePanel

IntelligencePanel::IntelligencePanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("IntelligencePanel"));
    setAccessibleName(tr("Intelligence"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_view = new IntelligencePanelView(this);
    m_compositing = windowSystemComposites();
    connect(m_view, &IntelligencePanelView::submitted, this, &IntelligencePanel::submitted);
    connect(m_view, &IntelligencePanelView::promptSettled, this, &IntelligencePanel::promptSettled);
    connect(m_view, &IntelligencePanelView::cancelled, this, &IntelligencePanel::dismiss);
    connect(m_view, &IntelligencePanelView::backgroundClicked, this, &IntelligencePanel::dismiss);
    connect(m_view, &IntelligencePanelView::stopRequested, this, &IntelligencePanel::stopRun);
    connect(m_view, &IntelligencePanelView::setupRequested, this, &IntelligencePanel::setupRequested);
    connect(m_view->cardStack(), &IntelligenceCardStackView::cardsMoved, this, &IntelligencePanel::updateBackdrop);
    auto* stop = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this);
    stop->setContext(Qt::WindowShortcut);
    connect(stop, &QShortcut::activated, this, [this] {
        if (m_runActive)
            stopRun();
    });
    // View › Show Intelligence's key puts the panel away from the panel
    // too, which has the keyboard but not the project window's menus.
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), this);
    toggle->setContext(Qt::WindowShortcut);
    connect(toggle, &QShortcut::activated, this, &IntelligencePanel::dismiss);
    resize(540, 741);
    // Styles are applied to the cards' controls now, once, rather than on
    // the keystroke that opens the panel.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>())
        child->ensurePolished();
    prepareFirstShow();
}

void IntelligencePanel::prepareFirstShow()
{
    // A widget's first show does work no later show repeats: the native
    // window, the geometry events every child still has pending, the
    // layouts. Done now, shown nowhere, so that the keystroke that opens the
    // panel pays only for showing it.
    setAttribute(Qt::WA_DontShowOnScreen);
    show();
    // One paint into an image, too: the first paint of a process lays out
    // and caches what every later one reuses (glyphs, the symbols'
    // pixmaps, the cards' bodies and the backdrop).
    QImage warm(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    warm.setDevicePixelRatio(devicePixelRatio());
    warm.fill(Qt::transparent);
    render(&warm);
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

IntelligencePanel::~IntelligencePanel()
{
    removeFilter();
}

QRect IntelligencePanel::placementFrame(const QRect& available)
{
    // Measured from the bottom of the available area, as the placement is
    // defined: the front card's top lies 20 + 136 below the panel's top, 25
    // above the two-thirds line.
    const qreal h = available.height();
    const qreal topFromBottom = std::min(h * 2.0 / 3.0 + 25 + 136 + 20, h - 8);
    qreal height = topFromBottom - 40;
    if (height <= 90)
        height = 90;
    const int x = available.left() + (available.width() - 540) / 2;
    const int y = available.top() + qRound(h - topFromBottom);
    return QRect(x, y, 540, qRound(height));
}

void IntelligencePanel::setCompositing(bool compositing)
{
    m_compositing = compositing;
    updateBackdrop();
    update();
}

void IntelligencePanel::setRunActive(bool active)
{
    m_runActive = active;
    m_view->setRunActive(active);
}

void IntelligencePanel::present()
{
    const bool wasVisible = isVisible();
    if (!wasVisible) {
        QScreen* screen = nullptr;
        if (QWidget* active = QApplication::activeWindow(); active && active != this)
            screen = active->screen();
        if (!screen && windowHandle())
            screen = windowHandle()->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(placementFrame(screen->availableGeometry()));
        m_view->setGeometry(rect());
        m_view->cardStack()->resetToFront();
    }
    show();
    // A window just shown is already on top; one shown before comes forward.
    if (wasVisible)
        raise();
    activateWindow();
    // The window system may still count the panel's window as the focus
    // window from before it was hidden and send no new activation: the
    // application's own record follows it then.
    if (QApplication::activeWindow() != this && windowHandle() && QGuiApplication::focusWindow() == windowHandle())
        QApplication::setActiveWindow(this);
    installFilter();
    updateBackdrop();
    emit presented();
    QWidget* anchor = (!wasVisible && m_runActive && m_anchor) ? m_anchor() : nullptr;
    if (anchor && m_compositing) {
        QPointer<IntelligencePanel> self(this);
        QPointer<QWidget> target(anchor);
        QTimer::singleShot(0, this, [self, target] {
            if (!self || !self->isVisible() || !target || !target->isVisible()) {
                if (self)
                    self->m_view->focusInput();
                return;
            }
            IntelligenceCardStackView* stack = self->m_view->cardStack();
            runHop(HopDirection::expand, stack, target, stack->visibleCardsFrame(), [self] {
                if (self)
                    self->m_view->focusInput();
            });
        });
        return;
    }
    m_view->focusInput();
}

void IntelligencePanel::dismiss()
{
    QWidget* anchor = (m_runActive && m_anchor) ? m_anchor() : nullptr;
    if (anchor && m_compositing && isVisible()) {
        IntelligenceCardStackView* stack = m_view->cardStack();
        runHop(HopDirection::collapse, stack, anchor, stack->visibleCardsFrame(), {});
    }
    closePanel();
}

void IntelligencePanel::closePanel()
{
    if (!isVisible())
        return;
    hide();
    removeFilter();
    emit closed(m_runActive);
}

void IntelligencePanel::stopRun()
{
    if (!m_runActive)
        return;
    emit stopRequested();
    if (!m_view->frontPromptCard())
        m_view->showInputCard();
    // The prompt comes back saying what became of the run.
    if (IntelligenceInputItemView* prompt = m_view->frontPromptCard())
        prompt->showStoppedNote();
}

void IntelligencePanel::installFilter()
{
    // One filter, however often the panel is presented.
    removeFilter();
    qApp->installEventFilter(this);
    m_filterInstalled = true;
}

void IntelligencePanel::removeFilter()
{
    if (!m_filterInstalled)
        return;
    qApp->removeEventFilter(this);
    m_filterInstalled = false;
}

bool IntelligencePanel::belongsToPanel(const QWidget* widget) const
{
    // The panel's own windows count as the panel: a text field's context
    // menu is a window of its own whose parent chain leads here.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

bool IntelligencePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) && !belongsToPanel(widget)) {
            // A click anywhere else in the application dismisses the panel;
            // the click itself goes on.
            QMetaObject::invokeMethod(this, &IntelligencePanel::dismiss, Qt::QueuedConnection);
        }
        return false;
    }
    if (type == QEvent::Wheel && !belongsToPanel(widget)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A wheel event that is passed on is offered again to each parent;
        // judging it again from the same position gives the same answer, and
        // one that is taken goes no further.
        if (wheel->phase() == Qt::ScrollBegin || wheel->phase() == Qt::NoScrollPhase)
            m_reclaimsGesture = frameGeometry().contains(wheel->globalPosition().toPoint());
        if (!m_reclaimsGesture)
            return false;
        IntelligenceCardStackView* stack = m_view->cardStack();
        if (!wheel->pixelDelta().isNull())
            stack->scrollPrecise(wheel->pixelDelta().y(), wheel->phase());
        else
            stack->scrollWheel(wheel->angleDelta().y() / 120.0 * QApplication::wheelScrollLines());
        return true;
    }
    return false;
}

void IntelligencePanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool IntelligencePanel::focusNextPrevChild(bool next)
{
    // Tab goes round the controls of the card in focus: the cards behind it
    // show only a strip of their body, and a control there would take the
    // keyboard out of sight.
    IntelligenceCardStackView* stack = m_view->cardStack();
    StackableView* card = stack->card(static_cast<int>(std::lround(stack->scrollPosition())));
    if (!card)
        return QWidget::focusNextPrevChild(next);
    QWidget* start = focusWidget();
    if (!start || (start != card && !card->isAncestorOf(start)))
        start = card;
    QWidget* candidate = start;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            return true; // nothing else to go to: the keyboard stays
        if ((candidate == card || card->isAncestorOf(candidate)) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isEnabled() && candidate->isVisibleTo(this)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void IntelligencePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        // Another window took the keyboard: the panel closes, as it does on
        // a click elsewhere. Checked on the next turn, so a window that only
        // flickers through activation (the hop's overlay) does not count.
        QPointer<IntelligencePanel> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible() && !self->isActiveWindow() && QApplication::activeWindow() &&
                QApplication::activeWindow() != self)
                self->closePanel();
        });
    }
}

void IntelligencePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    updateBackdrop();
}

QRectF IntelligencePanel::backdropRect() const
{
    const IntelligenceCardStackView* stack = m_view->cardStack();
    const QRectF cards = stack->visibleCardsFrame().translated(stack->pos());
    return cards.adjusted(-backdropMargin, -backdropMargin, backdropMargin, backdropMargin);
}

QRectF IntelligencePanel::shadowBounds() const
{
    const IntelligenceCardStackView* stack = m_view->cardStack();
    QRectF bounds;
    for (const StackableView* card : stack->visibleCards())
        bounds = bounds.united(shadowRect(QRectF(card->geometry()).translated(stack->pos())));
    return bounds;
}

void IntelligencePanel::updateBackdrop()
{
    if (m_compositing) {
        if (!mask().isEmpty())
            clearMask();
        // The shadow follows the cards: where it was and where it goes.
        const QRectF shadow = shadowBounds();
        update(QRegion(m_shadowed.toAlignedRect()).united(shadow.toAlignedRect()));
        m_shadowed = shadow;
        return;
    }
    // No compositing: the window is shaped to the cards so what shows is an
    // opaque rounded backdrop behind them, not a box the panel's size.
    // Each show and every move of the cards asks again: a rounded region is
    // costly to build, so an unchanged backdrop keeps the shape it has.
    const QRectF backdrop = backdropRect();
    if (backdrop == m_shapedBackdrop && !mask().isEmpty())
        return;
    m_shapedBackdrop = backdrop;
    QPainterPath path;
    path.addRoundedRect(backdrop, 28, 28);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    update();
}

void IntelligencePanel::paintEvent(QPaintEvent*)
{
    if (m_compositing) {
        // The window has no shadow of its own (it is as large as the panel,
        // not the cards): each card that shows casts one.
        QPainter painter(this);
        const IntelligenceCardStackView* stack = m_view->cardStack();
        for (const StackableView* card : stack->visibleCards())
            paintCardShadow(painter, QRectF(card->geometry()).translated(stack->pos()), card->cornerRadius(), card->stackAlpha(),
                devicePixelRatioF());
        return;
    }
    // The backing store of a translucent window starts each paint cleared
    // to transparent: only the backdrop is drawn.
    QPainter painter(this);
    QColor backdrop = palette().color(QPalette::Window);
    backdrop.setAlpha(255);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backdrop);
    painter.drawRoundedRect(backdropRect(), 28, 28);
}

} // namespace vorn
