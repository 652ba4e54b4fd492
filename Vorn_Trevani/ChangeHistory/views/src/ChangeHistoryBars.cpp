#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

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
    auto* layout = barLayout(this);
    m_summary = new QLabel(this);
    m_delete = button(tr("Delete"), this);
    m_rollback = button(tr("Rollback"), this);
    m_create = button(tr("Create New Frame…"), this);
    m_edit = button(tr("Edit"), this);
    m_insert = button(tr("Timeline Edit"), this);
    m_diff = button(tr("Show Changes"), this);
    m_diff->setCheckable(true);
    m_diff->setToolTip(tr("Mark what the selected step changed in the table"));
    m_delete->setToolTip(tr("Delete this step"));
    m_rollback->setToolTip(tr("Remove every change after this node"));
    m_create->setToolTip(tr("Make a new frame from the frame as it stood here"));
    m_edit->setToolTip(tr("Edit this step"));
    m_insert->setToolTip(tr("Insert steps after this node"));
    layout->addWidget(m_summary);
    layout->addWidget(m_diff);
    layout->addStretch(1);
    for (QPushButton* action : {m_insert, m_edit, m_create, m_rollback, m_delete})
        layout->addWidget(action);
    connect(m_delete, &QPushButton::clicked, this, &ChangeHistoryActionBar::deleteRequested);
    connect(m_rollback, &QPushButton::clicked, this, &ChangeHistoryActionBar::rollbackRequested);
    connect(m_create, &QPushButton::clicked, this, &ChangeHistoryActionBar::createFrameRequested);
    connect(m_edit, &QPushButton::clicked, this, &ChangeHistoryActionBar::editRequested);
    connect(m_insert, &QPushButton::clicked, this, &ChangeHistoryActionBar::timelineEditRequested);
    connect(m_diff, &QPushButton::toggled, this, &ChangeHistoryActionBar::diffToggled);
    setNodeActions(false, false, false, false, false);
}

void ChangeHistoryActionBar::setSummary(int sources, int changes) { m_summary->setText(changeSummaryText(sources, changes)); }

void ChangeHistoryActionBar::setNodeActions(bool canDelete, bool canRollback, bool canCreate, bool canEdit, bool canInsert)
{
    m_delete->setEnabled(canDelete);
    m_rollback->setEnabled(canRollback);
    m_create->setEnabled(canCreate);
    m_edit->setEnabled(canEdit);
    m_insert->setEnabled(canInsert);
}

void ChangeHistoryActionBar::setDiffAvailable(bool available) { m_diff->setEnabled(available); }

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
