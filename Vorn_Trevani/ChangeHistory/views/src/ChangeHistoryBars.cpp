/*
 * Builds the bars of a change history: one with icon buttons and a change summary for the selected
 * step, one for a running timeline edit, and one for an edit whose conflicts are still open. They
 * decide nothing about the history: clicks leave as signals, except View affected, which opens a
 * popover of the conflict bar's own, and new state comes back through the setters and the two
 * update() methods. The conflict bar stores what its last update() brought, and each popover is
 * built afresh from that. The fix and jump buttons in the popover close it before they emit.
 */
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"

#include "PopupFrame.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>

#include <VornTrevani/ControlsViews/AccessoryBarButtons.h>
#include <VornTrevani/ControlsViews/DecorativeViews.h>
#include <VornTrevani/ControlsViews/ElidedLabel.h>
#include <VornTrevani/ControlsViews/SymbolIcons.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The bar's symbols live in this library's resource, registered
// explicitly as nothing else refers to it (the node items do the same).
static void registerChangeHistoryBarResources()
{
    // The macro declares a function at the point of use and Qt does not allow it inside a
    // namespace, so this helper stands outside vorn. It has to run before a symbol of this library
    // is drawn.
    Q_INIT_RESOURCE(changehistory);
}

namespace vorn {

namespace {

// Installs the layout on `bar` itself, so a bar may call this once only: a widget keeps its first
// layout.
QHBoxLayout* barLayout(QWidget* bar)
{
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    // A plain child widget paints no background of its own; without this the parent would show
    // through between the buttons.
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    return layout;
}

// The bar's small texts: 11 points medium, as the divider's summary is small.
void useSmallMediumFont(QLabel& label)
{
    // Scales instead of setting 11, so the text follows the system font: 13 points become 11, 9
    // become about 7.6. It needs a font sized in points, as pointSizeF() gives -1 for one sized in
    // pixels.
    QFont font = label.font();
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    font.setWeight(QFont::Medium);
    label.setFont(font);
}

// The pixmap is drawn once, for the pixel ratio `parent` has at this moment, and the label is
// fixed to the symbol's size so that a layout can't stretch it. A new colour or symbol needs a new
// pixmap.
QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, QSize(size, size), color, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    made->setAutoDefault(false);
    return made;
}

} // namespace

ChangeHistoryActionBar::ChangeHistoryActionBar(QWidget* parent)
    : QWidget(parent)
{
    registerChangeHistoryBarResources();
    auto* layout = barLayout(this);
    auto* strip = new QHBoxLayout;
    strip->setSpacing(8);
    // Each button's icon and its tooltip, which is also its name for
    // assistive technology.
    const auto iconButton = [this, strip](const char* symbol, const QString& toolTip, void (ChangeHistoryActionBar::*intent)()) {
        // `intent` points to one of the bar's signals, and calling it through `this` emits that
        // signal, so one lambda serves all the icon buttons. The holder goes into the strip, but
        // the inner button is returned, since that is what setButtonStates() enables and disables.
        auto* holder = new AccessoryBarIconButton(QString::fromLatin1(symbol), [this, intent] { emit(this->*intent)(); }, this);
        holder->setFixedSize(20, 20);
        holder->setButtonToolTip(toolTip);
        holder->button()->setAccessibleName(toolTip);
        strip->addWidget(holder);
        return holder->button();
    };
    m_previous = iconButton("chevron.left", tr("Previous Change"), &ChangeHistoryActionBar::previousRequested);
    m_next = iconButton("chevron.right", tr("Next Change"), &ChangeHistoryActionBar::nextRequested);
    auto* separator = new VerticalDivider(this);
    separator->setFixedSize(1, 16);
    strip->addSpacing(-4);
    strip->addWidget(separator);
    strip->addSpacing(-4);
    m_edit = iconButton("square.and.pencil", tr("Edit Change"), &ChangeHistoryActionBar::editRequested);
    m_insert = iconButton("plus.rectangle.on.rectangle", tr("Timeline Edit"), &ChangeHistoryActionBar::timelineEditRequested);
    m_delete = iconButton("trash", tr("Delete Change"), &ChangeHistoryActionBar::deleteRequested);
    m_rollback = iconButton("arrow.counterclockwise", tr("Rollback to Change"), &ChangeHistoryActionBar::rollbackRequested);
    m_create = iconButton("plus.square.on.square", tr("Create New Frame at Change"), &ChangeHistoryActionBar::createFrameRequested);
    layout->addLayout(strip);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ChangeHistorySummary"));
    m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_summary->font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    m_summary->setFont(small);
    m_summary->setMinimumWidth(0);
    // Ignored, with a minimum of 0 and the stretch below, gives the summary whatever room the
    // buttons leave. Its text is never counted in the bar's width, so a long summary is cut
    // instead of widening the bar.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_summary, 1);

    m_diff = new AccessoryBarToggleButton(QStringLiteral("arrow.left.arrow.right"), [this](bool active) { emit diffToggled(active); }, this);
    m_diff->setFixedSize(20, 20);
    m_diff->button()->setObjectName(QStringLiteral("ChangeHistoryDiffToggle"));
    m_diff->button()->setToolTip(tr("Enable Change Overlay"));
    m_diff->button()->setAccessibleName(tr("Change Overlay"));
    // The widget owns the effect. It is installed here once, before the first setDiffAvailable(),
    // which casts it back and only changes its opacity.
    m_diff->setGraphicsEffect(new QGraphicsOpacityEffect(m_diff));
    // Hidden, it keeps its place: the summary beside it does not jump.
    QSizePolicy keepsPlace = m_diff->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_diff->setSizePolicy(keepsPlace);
    layout->addWidget(m_diff);
    // Every button acts until the first selection says otherwise.
    setDiffAvailable(true);
}

void ChangeHistoryActionBar::setSummary(int sources, int changes) { m_summary->setText(changeSummaryText(sources, changes)); }

// Rolling back to a node or inserting after it only makes sense when something follows it, so a
// node without children turns both off. For the last step of a branch that can be edited, (true,
// true) leaves Edit on and the other two off. The remaining buttons are not touched here.
void ChangeHistoryActionBar::setButtonStates(bool hasNoChildren, bool canEdit)
{
    m_rollback->setEnabled(!hasNoChildren);
    m_insert->setEnabled(!hasNoChildren);
    m_edit->setEnabled(canEdit);
}

void ChangeHistoryActionBar::setDiffAvailable(bool available)
{
    m_diffDimmed = !available;
    // The cast is unchecked and relies on the constructor's opacity effect still being the one on
    // m_diff; with another or no effect there, this line would break.
    static_cast<QGraphicsOpacityEffect*>(m_diff->graphicsEffect())->setOpacity(available ? 1.0 : 0.4);
    m_diff->setVisible(available);
}

// The inner button, not the holder: the checked state belongs to the button, while
// setDiffAvailable() shows and hides the holder around it.
QToolButton* ChangeHistoryActionBar::diffToggle() const noexcept
{
    return m_diff->button();
}

TimelineEditBar::TimelineEditBar(QWidget* parent)
    : QWidget(parent)
{
    registerChangeHistoryBarResources();
    auto* layout = barLayout(this);
    // Overrides the 8 from barLayout(), as the gaps here differ and are added one by one. These
    // spacers stay even while the warning is hidden; the stretch further on takes up the rest.
    layout->setSpacing(0);
    const QColor blue = paintColor(systemColors::blue);
    const QColor orange = paintColor(systemColors::orange);
    m_statusIcon = symbolLabel(QStringLiteral("timeline.selection"), 12, blue, this);
    // Stands for an edit with nothing inserted yet, until the first update() brings the session's
    // own count.
    m_title = new ElidedLabel(timelineEditTitle(0), this);
    useSmallMediumFont(*m_title);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_warningIcon = symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 10, orange, this);
    m_warningIcon->hide();
    m_warning = new QLabel(this);
    useSmallMediumFont(*m_warning);
    // A QLabel draws its text in WindowText and a button in ButtonText, which is why the two
    // palettes below change different roles.
    QPalette warningPalette = m_warning->palette();
    warningPalette.setColor(QPalette::WindowText, orange);
    m_warning->setPalette(warningPalette);
    m_warning->hide();
    m_cancel = new AccessoryBarTextButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    // Set after the text, because setText() on a Qt button replaces the shortcut with the mnemonic
    // of the new text. update() renames only Done, so Escape stays with Cancel.
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_done = new AccessoryBarTextButton(timelineEditDoneTitle(0), this);
    m_done->setAutoDefault(false);
    QPalette donePalette = m_done->palette();
    donePalette.setColor(QPalette::ButtonText, blue);
    m_done->setPalette(donePalette);
    layout->addWidget(m_statusIcon);
    layout->addSpacing(6);
    // The conflicts follow the title; when room runs out the title ends in
    // an ellipsis before the buttons move.
    layout->addWidget(m_title);
    layout->addSpacing(12);
    layout->addWidget(m_warningIcon);
    layout->addSpacing(4);
    layout->addWidget(m_warning);
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addWidget(m_cancel);
    layout->addSpacing(8);
    layout->addWidget(m_done);
    connect(m_cancel, &QPushButton::clicked, this, &TimelineEditBar::cancelRequested);
    connect(m_done, &QPushButton::clicked, this, &TimelineEditBar::doneRequested);
}

void TimelineEditBar::update(const TimelineEditSession& session, bool checking)
{
    // An applied query replaces the source, so its title wins over the count of inserted steps,
    // however many there are.
    m_title->setFullText(session.replacementSource ? timelineEditQueryAppliedTitle()
                                               : timelineEditTitle(static_cast<int>(session.insertedTransforms.size())));
    // The check takes precedence over the count. With 2 conflicts and no check running, the icon
    // and the conflict text show and Done can be pressed; while checking, the text reads
    // Checking…, the icon hides and Done is off. With 0 conflicts and no check, both warning parts
    // are hidden.
    const int conflicts = static_cast<int>(session.currentImpacts.size());
    m_warning->setVisible(conflicts > 0 || checking);
    m_warningIcon->setVisible(conflicts > 0 && !checking);
    m_warning->setText(checking ? tr("Checking…") : conflictCountText(conflicts));
    m_done->setText(timelineEditDoneTitle(conflicts));
    m_done->setEnabled(!checking);
}

// The uncut title, even when the label shows it with an ellipsis.
QString TimelineEditBar::title() const { return m_title->fullText(); }

ConflictResolutionBar::ConflictResolutionBar(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ConflictStatusIcon"));
    m_status->setFixedSize(14, 14);
    m_status->setAlignment(Qt::AlignCenter);
    // A long step title is cut at its end; the tip shows it whole.
    m_title = new ElidedLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("ConflictTitle"));
    QFont medium = m_title->font();
    medium.setPixelSize(11);
    medium.setWeight(QFont::Medium);
    m_title->setFont(medium);
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_affected = new AccessoryBarTextButton(tr("View affected \u25BE"), this);
    m_affected->setObjectName(QStringLiteral("ViewAffectedButton"));
    m_affected->hide();
    m_cancel = new AccessoryBarTextButton(tr("Cancel"), this);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_save = new AccessoryBarTextButton(tr("Save"), this);
    // Off until an update() arrives with no remaining problems.
    m_save->setEnabled(false);
    layout->addWidget(m_status, 0, Qt::AlignVCenter);
    layout->addSpacing(6);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addWidget(m_affected, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_cancel, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addWidget(m_save, 0, Qt::AlignVCenter);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Nothing is saved while a problem remains, whatever the button says.
        if (m_resolved)
            emit saveRequested();
    });
    connect(m_cancel, &QPushButton::clicked, this, &ConflictResolutionBar::cancelRequested);
    connect(m_affected, &QPushButton::clicked, this, &ConflictResolutionBar::showAffectedPopover);
}

// Stores the remaining problems, the affected nodes and whether a fix is offered before anything
// else, since the popover that may be rebuilt at the end reads all three.
void ConflictResolutionBar::update(const PendingConflictResolution& pending, const std::vector<std::pair<GraphNodePtr, NodeImpact>>& affected)
{
    const int remaining = static_cast<int>(pending.remainingImpacts.size());
    m_resolved = remaining == 0;
    m_remaining = pending.remainingImpacts;
    m_affectedNodes = affected;
    m_offersFix = pending.offersFix();
    const QColor tint = paintColor(m_resolved ? systemColors::green : systemColors::orange);
    m_status->setPixmap(symbolPixmap(m_resolved ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill"),
        QSize(12, 12), tint, devicePixelRatioF()));
    m_status->setAccessibleName(m_resolved ? tr("Resolved") : tr("Unresolved"));
    // A title given with the pending change comes first, then the changed node's own; with
    // neither, the bar's title is made with an empty name.
    const QString changed = !pending.changedTitle.isEmpty()
        ? pending.changedTitle
        : (pending.changedNode ? QString::fromStdString(pending.changedNode->title) : QString());
    m_fullTitle = conflictBarTitle(pending.actionVerb, changed, remaining);
    m_title->setFullText(m_fullTitle);
    m_title->setToolTip(m_fullTitle);
    m_cancel->setText(pending.cancelTitle);
    m_save->setEnabled(m_resolved);
    // Save in the accent's blue once it acts.
    QPalette savePalette = m_save->palette();
    // The bar's own colour is put back while problems remain, as otherwise the blue of an earlier
    // resolved state would stay on a disabled button.
    savePalette.setColor(QPalette::ButtonText, m_resolved ? paintColor(systemColors::blue) : palette().color(QPalette::ButtonText));
    m_save->setPalette(savePalette);
    // The keyboard on View affected as the last problem goes moves on to
    // what is left to do: Save once it acts, else Cancel.
    const bool affectedHadKeyboard = m_affected->hasFocus();
    // The focus had to be read before this line: Qt moves it away from a widget that is being
    // hidden.
    m_affected->setVisible(!m_resolved && !m_affectedNodes.empty());
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false when
    // merely the window around it is not showing. Save was enabled or disabled above, so the
    // choice of target already follows the new state.
    if (affectedHadKeyboard && m_affected->isHidden())
        (m_save->isEnabled() ? m_save : m_cancel)->setFocus(Qt::OtherFocusReason);
    if (m_popover && m_popover->isVisible()) {
        // Open, it shows the problems as they now stand.
        closeAffectedPopover();
        if (!m_resolved)
            showAffectedPopover();
    }
}

QString ConflictResolutionBar::title() const { return m_fullTitle; }

// Null before a popover was first opened and again after closeAffectedPopover().
QWidget* ConflictResolutionBar::affectedPopover() const { return m_popover.data(); }

void ConflictResolutionBar::closeAffectedPopover()
{
    if (QWidget* open = m_popover.data()) {
        // Forgotten before it is closed, so that whatever close() sets off already finds no
        // popover here and can't close it twice.
        m_popover.clear();
        open->close();
    }
}

void ConflictResolutionBar::showAffectedPopover()
{
    // The button works as a switch: a popover still held is closed and no new one opens. update()
    // therefore has to close the old one first when it wants a fresh one.
    if (m_popover) {
        closeAffectedPopover();
        return;
    }
    QFrame* frame = makePopupFrame(this, QStringLiteral("AffectedNodesPopover"));
    frame->layout()->addWidget(makeAffectedList(frame));
    // The frame needs its final size now, because the position below is worked out from its
    // height.
    frame->adjustSize();
    // Above the button, over the graph whose nodes it names; below it where
    // the screen has no room above.
    QPoint at = m_affected->mapToGlobal(QPoint(0, 0)) - QPoint(0, frame->height() + 2);
    // Global coordinates: with the button's top at 100 and a frame 150 high, the top would be at
    // -52. On a screen starting at 0 that is too high, so with a button 20 high the frame goes to
    // 122, just under it.
    if (const QScreen* shown = screen(); shown && at.y() < shown->availableGeometry().top())
        at.setY(m_affected->mapToGlobal(QPoint(0, m_affected->height() + 2)).y());
    frame->move(at);
    m_popover = frame;
    frame->show();
    // Opened from the keyboard or not, its first command has the keys (Fix
    // All, else the first Fix, else the first jump); Tab walks the others.
    QList<QAbstractButton*> buttons = frame->findChildren<QAbstractButton*>();
    // Sorts only this list, not the Tab order. Two fixable rows created as Fix, jump, Fix, jump,
    // then Fix All become Fix All, both Fix buttons, both jumps. The stable sort keeps equal ranks
    // in the order found, so the first row's button wins.
    std::stable_sort(buttons.begin(), buttons.end(), [](const QAbstractButton* a, const QAbstractButton* b) {
        const auto rank = [](const QAbstractButton* button) {
            return button->objectName() == QStringLiteral("FixAllButton") ? 0 : qobject_cast<const QPushButton*>(button) ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    if (!buttons.isEmpty())
        buttons.front()->setFocus(Qt::PopupFocusReason);
}

// The list belongs to `parent` and is a snapshot: it doesn't follow later changes, which is why
// update() replaces an open popover.
QWidget* ConflictResolutionBar::makeAffectedList(QWidget* parent)
{
    auto* list = new QWidget(parent);
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(2);
    // The nodes of the problems that remain, in order.
    std::vector<std::pair<GraphNodePtr, NodeImpact>> open;
    // Keeps the order of m_affectedNodes: with A, B, C affected and C, A remaining, the rows are
    // A, C. The break stops an entry from being listed twice when two remaining problems share its
    // key.
    for (const auto& entry : m_affectedNodes)
        for (const NodeImpact& impact : m_remaining)
            if (impactKey(impact) == impactKey(entry.second)) {
                open.push_back(entry);
                break;
            }
    QFont medium = list->font();
    medium.setPixelSize(11);
    medium.setWeight(QFont::Medium);
    QFont small = list->font();
    small.setPixelSize(10);
    std::vector<NodeImpact> fixable;
    for (const auto& [node, impact] : open) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QString what = impactNodeTypeText(impact.nodeType());
        // For the columns price and qty this appends : "price", "qty" to the node type; a problem
        // without columns shows the type alone.
        if (!impact.affectedColumns().empty()) {
            QStringList columns;
            for (const std::string& column : impact.affectedColumns())
                columns << QStringLiteral("\"%1\"").arg(QString::fromStdString(column));
            what += QStringLiteral(": ") + columns.join(QStringLiteral(", "));
        }
        auto* first = new QLabel(what, list);
        first->setFont(medium);
        first->setMinimumWidth(180);
        auto* second = new QLabel(impactErrorCategoryText(impact.errorCategory()), list);
        second->setFont(small);
        second->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(first);
        texts->addWidget(second);
        row->addLayout(texts, 1);
        // Only a missing column has a fix to offer, so other problems get just the jump button.
        if (m_offersFix && impact.errorCategory() == ImpactErrorCategory::missingColumn) {
            auto* fix = new AccessoryBarTextButton(tr("Fix"), list);
            fix->setToolTip(tr("Update column reference to match"));
            QPalette blue = fix->palette();
            blue.setColor(QPalette::ButtonText, paintColor(systemColors::blue));
            fix->setPalette(blue);
            // The impact is copied into the lambda, as `open` ends with this function and the
            // click comes later. Closing first also means that an update() set off by the signal
            // finds no popover to rebuild.
            connect(fix, &QPushButton::clicked, this, [this, one = impact] {
                closeAffectedPopover();
                emit fixRequested({one});
            });
            row->addWidget(fix, 0, Qt::AlignVCenter);
            fixable.push_back(impact);
        }
        auto* jump = new QToolButton(list);
        jump->setAutoRaise(true);
        jump->setIcon(symbolIcon(QStringLiteral("arrow.right.circle"), palette().color(QPalette::PlaceholderText), QSize(12, 12)));
        jump->setIconSize(QSize(12, 12));
        // The button has only an icon, so assistive technology needs this name.
        jump->setAccessibleName(tr("Jump to node"));
        jump->setToolTip(tr("Jump to this node"));
        connect(jump, &QToolButton::clicked, this, [this, target = node] {
            closeAffectedPopover();
            emit jumpRequested(target);
        });
        row->addWidget(jump, 0, Qt::AlignVCenter);
        stack->addLayout(row);
    }
    // A single fixable problem already has its own Fix button, which would do the same.
    if (m_offersFix && fixable.size() > 1) {
        stack->addWidget(new HorizontalDivider(list));
        auto* all = new QHBoxLayout;
        all->addStretch(1);
        auto* fixAll = new AccessoryBarTextButton(fixAllTitle(static_cast<int>(fixable.size())), list);
        fixAll->setObjectName(QStringLiteral("FixAllButton"));
        QPalette blue = fixAll->palette();
        blue.setColor(QPalette::ButtonText, paintColor(systemColors::blue));
        fixAll->setPalette(blue);
        connect(fixAll, &QPushButton::clicked, this, [this] {
            // Every remaining missing column, in the order they remain.
            std::vector<NodeImpact> missing;
            // Collected into a local list at the click, so an update() set off by the signal can
            // replace m_remaining without changing the list being sent.
            for (const NodeImpact& impact : m_remaining)
                if (impact.errorCategory() == ImpactErrorCategory::missingColumn)
                    missing.push_back(impact);
            closeAffectedPopover();
            emit fixRequested(missing);
        });
        all->addWidget(fixAll);
        stack->addLayout(all);
    }
    if (open.empty()) {
        auto* none = new QLabel(tr("All issues resolved"), list);
        none->setFont(medium);
        none->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(none);
    }
    return list;
}

} // namespace vorn
