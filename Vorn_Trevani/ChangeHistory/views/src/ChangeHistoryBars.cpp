#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>

#include <VornTrevani/ControlsViews/AccessoryBarButtons.h>
#include <VornTrevani/ControlsViews/DecorativeViews.h>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// The bar's symbols live in this library's resource, registered
// explicitly as nothing else refers to it (the node items do the same).
static void registerChangeHistoryBarResources()
{
    Q_INIT_RESOURCE(changehistory);
}

namespace vorn {

namespace {

QHBoxLayout* barLayout(QWidget* bar)
{
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Window);
    return layout;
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
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_summary, 1);

    m_diff = new AccessoryBarToggleButton(QStringLiteral("arrow.left.arrow.right"), [this](bool active) { emit diffToggled(active); }, this);
    m_diff->setFixedSize(20, 20);
    m_diff->button()->setObjectName(QStringLiteral("ChangeHistoryDiffToggle"));
    m_diff->button()->setToolTip(tr("Enable Change Overlay"));
    m_diff->button()->setAccessibleName(tr("Change Overlay"));
    m_diff->setGraphicsEffect(new QGraphicsOpacityEffect(m_diff));
    layout->addWidget(m_diff);
    // Every button acts until the first selection says otherwise.
    setDiffAvailable(true);
}

void ChangeHistoryActionBar::setSummary(int sources, int changes) { m_summary->setText(changeSummaryText(sources, changes)); }

void ChangeHistoryActionBar::setButtonStates(bool hasNoChildren, bool canEdit)
{
    m_rollback->setEnabled(!hasNoChildren);
    m_insert->setEnabled(!hasNoChildren);
    m_edit->setEnabled(canEdit);
}

void ChangeHistoryActionBar::setDiffAvailable(bool available)
{
    m_diffDimmed = !available;
    static_cast<QGraphicsOpacityEffect*>(m_diff->graphicsEffect())->setOpacity(available ? 1.0 : 0.4);
}

QToolButton* ChangeHistoryActionBar::diffToggle() const noexcept
{
    return m_diff->button();
}

TimelineEditBar::TimelineEditBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = barLayout(this);
    m_title = new QLabel(timelineEditTitle(0), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_warning = new QLabel(this);
    m_warning->setStyleSheet(QStringLiteral("color: #d97706;"));
    m_warning->hide();
    m_cancel = button(tr("Cancel"), this);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_done = button(timelineEditDoneTitle(0), this);
    layout->addWidget(m_title);
    layout->addWidget(m_warning);
    layout->addStretch(1);
    layout->addWidget(m_cancel);
    layout->addWidget(m_done);
    connect(m_cancel, &QPushButton::clicked, this, &TimelineEditBar::cancelRequested);
    connect(m_done, &QPushButton::clicked, this, &TimelineEditBar::doneRequested);
}

void TimelineEditBar::update(const TimelineEditSession& session, bool checking)
{
    m_title->setText(session.replacementSource ? timelineEditQueryAppliedTitle()
                                               : timelineEditTitle(static_cast<int>(session.insertedTransforms.size())));
    const int conflicts = static_cast<int>(session.currentImpacts.size());
    m_warning->setVisible(conflicts > 0 || checking);
    m_warning->setText(checking ? tr("Checking…") : "⚠ " + conflictCountText(conflicts));
    m_done->setText(timelineEditDoneTitle(conflicts));
    m_done->setEnabled(!checking);
}

QString TimelineEditBar::title() const { return m_title->text(); }

ConflictResolutionBar::ConflictResolutionBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = barLayout(this);
    m_status = new QLabel(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_affected = new QToolButton(this);
    m_affected->setText(tr("View affected"));
    m_affected->setPopupMode(QToolButton::InstantPopup);
    m_affected->setMenu(new QMenu(m_affected));
    m_fixAll = button(QString(), this);
    m_fixAll->setToolTip(tr("Update every broken column reference to the new name"));
    m_cancel = button(tr("Cancel"), this);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_save = button(tr("Save"), this);
    layout->addWidget(m_status);
    layout->addWidget(m_title);
    layout->addWidget(m_affected);
    layout->addStretch(1);
    layout->addWidget(m_fixAll);
    layout->addWidget(m_cancel);
    layout->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &ConflictResolutionBar::saveRequested);
    connect(m_cancel, &QPushButton::clicked, this, &ConflictResolutionBar::cancelRequested);
    connect(m_fixAll, &QPushButton::clicked, this, [this] { emit fixRequested(m_fixable); });
}

void ConflictResolutionBar::update(const PendingConflictResolution& pending, const std::vector<std::pair<GraphNodePtr, NodeImpact>>& affected)
{
    const int remaining = static_cast<int>(pending.remainingImpacts.size());
    m_status->setText(remaining > 0 ? QStringLiteral("⚠") : QStringLiteral("✔"));
    m_status->setStyleSheet(remaining > 0 ? QStringLiteral("color: #d97706;") : QStringLiteral("color: #16a34a;"));
    const QString changed = !pending.changedTitle.isEmpty()
        ? pending.changedTitle
        : (pending.changedNode ? QString::fromStdString(pending.changedNode->title) : QString());
    m_title->setText(conflictBarTitle(pending.actionVerb, changed, remaining));
    m_cancel->setText(pending.cancelTitle);
    m_save->setEnabled(remaining == 0);
    m_fixable = pending.offersFix() ? pending.fixableImpacts() : std::vector<NodeImpact> {};
    m_fixAll->setVisible(!m_fixable.empty());
    m_fixAll->setText(m_fixable.size() > 1 ? fixAllTitle(static_cast<int>(m_fixable.size())) : tr("Fix"));
    QMenu* menu = m_affected->menu();
    menu->clear();
    menu->setToolTipsVisible(true);
    for (const auto& [node, impact] : affected) {
        // The node, and why it breaks.
        const QString why = impactMessage(impact, true);
        const QString text = QString::fromStdString(node->title) + " — "
            + (why.isEmpty() ? impactErrorCategoryText(impact.errorCategory()) : why);
        QAction* jump = menu->addAction(text);
        jump->setToolTip(tr("Jump to this node"));
        connect(jump, &QAction::triggered, this, [this, target = node] { emit jumpRequested(target); });
        if (pending.offersFix() && impact.errorCategory() == ImpactErrorCategory::missingColumn) {
            QAction* fix = menu->addAction(tr("Fix: update the column reference"));
            connect(fix, &QAction::triggered, this, [this, one = impact] { emit fixRequested({one}); });
        }
    }
    m_affected->setVisible(!affected.empty() && remaining > 0);
}

QString ConflictResolutionBar::title() const { return m_title->text(); }

} // namespace vorn
