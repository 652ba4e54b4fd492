/*
 * Drives the panel through a chain of animated stages: the gap widens, then the panel grows in
 * height and in width, and closing runs the same chain backwards. Progress lives in m_gap,
 * m_portalHeight and m_portalWidth, fractions from 0 to 1 that each stage resumes from, so an
 * interrupted move continues from where it stands. One stage runs at a time, and its end starts
 * the next. Callers' completions wait in m_completions and are run at the end of the chain or when
 * another call interrupts it, so they can't assume that the end was reached.
 */
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/TimelineEditPortalView.h"

#include <QVariantAnimation>

#include <algorithm>

// The timeline-edit portal: where its panel goes, and the stages in which
// it opens and closes.

namespace vorn {

// Gives the panel's full-size place in scene coordinates, whatever the opening stage; the
// rectangle is null if there is no timeline edit, portal geometry or insertion item.
QRectF GraphCanvasView::portalTargetRect() const
{
    if (!m_timelineInfo)
        return {};
    const auto& geometry = m_editor.layout().portalGeometry;
    ChangeHistoryNodeItem* insertion = itemFor(m_timelineInfo->insertionNodeId);
    if (!geometry || !insertion)
        return {};
    const double out = insertion->pos().x() + insertion->node()->size.width();
    const double edgeY = insertion->pos().y() + nodeEdgeLineOffset;
    // The panel is 20 narrower than the layout's portal width but at least 60: a width of 200
    // gives 180, and 70 gives 60.
    double width = std::max(60.0, geometry->width - 20);
    // A re-layout under way widens (or narrows) the panel with the nodes.
    if (m_relayoutPortalWidthFrom && m_relayoutProgress < 1)
        width = *m_relayoutPortalWidthFrom + (width - *m_relayoutPortalWidthFrom) * m_relayoutProgress;
    // In the middle of the gap before the next node, clear of both nodes'
    // captions; after the last node, just past it.
    double centre = out + 10 + width / 2;
    const GraphNode& node = *insertion->node();
    if (!node.children.empty())
        if (ChangeHistoryNodeItem* next = itemFor(node.children.front()->id()))
            centre = std::max(centre, (out + next->pos().x()) / 2);
    return QRectF(centre - width / 2, edgeY - 60, width, TimelineEditPortalView::openHeight);
}

// Replaces the running stage, then calls step with eased progress and done once at the end. With
// no duration both run before this returns, so a chain of stages can finish within a single call.
void GraphCanvasView::runStage(PortalPhase phase, int durationMs, QEasingCurve::Type easing, std::function<void(double)> step,
    std::function<void()> done)
{
    stopStage();
    m_phase = phase;
    if (durationMs <= 0) {
        step(1);
        if (done)
            done();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easing);
    connect(animation, &QVariantAnimation::valueChanged, this, [step](const QVariant& value) { step(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this, step, done] {
        // Cleared before done runs, since done may start the next stage and store its animation
        // here.
        m_stage.clear();
        // Makes sure the stage lands exactly on its end value.
        step(1);
        if (done)
            done();
    });
    m_stage = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Freezes the fractions where they are and runs neither the last step nor done. Completions stay
// queued, which is why callers flush them right after.
void GraphCanvasView::stopStage()
{
    if (QVariantAnimation* running = m_stage.data()) {
        m_stage.clear();
        // Disconnected before stopping, so that no signal of the old animation reaches this view
        // any more.
        running->disconnect(this);
        running->stop();
    }
}

void GraphCanvasView::flushCompletions()
{
    // The list is emptied before the first call, so a completion may queue new ones or flush again
    // without being run twice.
    for (auto& completion : std::exchange(m_completions, {}))
        if (completion)
            completion();
}

void GraphCanvasView::startTimelineEditPortal()
{
    stopStage();
    flushCompletions();
    const GraphNodePtr insertion = m_timelineInfo ? m_editor.graph().node(m_timelineInfo->insertionNodeId) : nullptr;
    if (!insertion)
        return;
    // With no later nodes there is nothing to move apart, and a gap already at full width needs no
    // widening.
    if (insertion->children.empty() || m_gap >= 1)
        return openTimelineEditPortal(insertion, openDurationMs);
    // The later nodes move apart first; the panel opens in the gap.
    // A widening cut short (a close, the canvas going) opens nothing.
    widenSpacing(1, static_cast<int>(widenDurationMs * (1 - m_gap)), [this, insertion] {
        if (m_gap >= 1)
            openTimelineEditPortal(insertion, openDurationMs);
    });
}

void GraphCanvasView::widenSpacing(double to, int durationMs, std::function<void()> completion)
{
    stopStage();
    flushCompletions();
    if (completion)
        m_completions.push_back(std::move(completion));
    const double from = m_gap;
    to = std::clamp(to, 0.0, 1.0);
    runStage(to > from ? PortalPhase::widening : PortalPhase::restoring, durationMs, to > from ? QEasingCurve::OutQuad : QEasingCurve::InQuad,
        [this, from, to](double progress) {
            m_gap = from + (to - from) * progress;
            placeItems();
        },
        [this, to] {
            // Without a panel, a gap that stays open keeps the widening phase as its resting
            // state.
            m_phase = m_portal ? PortalPhase::open : (to > 0 ? PortalPhase::widening : PortalPhase::closed);
            flushCompletions();
        });
}

void GraphCanvasView::openTimelineEditPortal(const GraphNodePtr& insertionNode, int durationMs, std::function<void()> completion)
{
    stopStage();
    flushCompletions();
    if (completion)
        m_completions.push_back(std::move(completion));
    // A node that is no longer the edit's insertion point opens nothing, but the caller's
    // completion still runs.
    if (!insertionNode || !m_timelineInfo || insertionNode->id() != m_timelineInfo->insertionNodeId) {
        flushCompletions();
        return;
    }
    // A panel still there from an interrupted close is reused and grows on from its current size.
    if (!m_portal) {
        m_portal = new TimelineEditPortalView();
        m_portalHeight = 0;
        m_portalWidth = 0;
        scene()->addItem(m_portal);
        ensureStubs();
        placeItems();
        refreshPortal();
    }
    const double heightFrom = m_portalHeight;
    // Height and width each get the full duration, so opening from nothing takes twice durationMs.
    runStage(PortalPhase::growingHeight, static_cast<int>(durationMs * (1 - heightFrom)), QEasingCurve::OutQuad,
        [this, heightFrom](double progress) {
            m_portalHeight = heightFrom + (1 - heightFrom) * progress;
            placeItems();
        },
        [this, durationMs] {
            // Read only when this stage starts, after the height has finished.
            const double widthFrom = m_portalWidth;
            runStage(PortalPhase::growingWidth, static_cast<int>(durationMs * (1 - widthFrom)), QEasingCurve::OutQuad,
                [this, widthFrom](double progress) {
                    m_portalWidth = widthFrom + (1 - widthFrom) * progress;
                    placeItems();
                },
                [this] {
                    // The width's last step placed everything as it now stands.
                    m_phase = PortalPhase::open;
                    flushCompletions();
                });
        });
}

void GraphCanvasView::closeTimelineEditPortal(int durationMs, std::function<void()> completion)
{
    stopStage();
    flushCompletions();
    if (!m_portal) {
        // Nothing open; a gap left by an opening cut short still closes.
        removeTimelineEditPortal();
        if (completion)
            completion();
        return;
    }
    if (completion)
        m_completions.push_back(std::move(completion));
    const double widthFrom = m_portalWidth;
    // Runs once the panel has shrunk away: deletes its items, then lets the nodes move back
    // together. The timeline info is kept until the gap has closed.
    const auto restore = [this, durationMs] {
        deletePortalItems();
        const double gapFrom = m_gap;
        const auto closed = [this] {
            m_timelineInfo.reset();
            m_gap = 0;
            m_phase = PortalPhase::closed;
            applyLayout(false);
            flushCompletions();
        };
        if (gapFrom <= 0)
            return closed();
        // Scaled by what is left to undo. From fully open with 200 ms, narrowing and shrinking
        // take 140 ms each and the gap 60 ms.
        runStage(PortalPhase::restoring, static_cast<int>(0.3 * durationMs * gapFrom), QEasingCurve::InQuad,
            [this, gapFrom](double progress) {
                m_gap = gapFrom * (1 - progress);
                placeItems();
            },
            closed);
    };
    runStage(PortalPhase::narrowing, static_cast<int>(0.7 * durationMs * widthFrom), QEasingCurve::InQuad,
        [this, widthFrom](double progress) {
            m_portalWidth = widthFrom * (1 - progress);
            placeItems();
        },
        [this, durationMs, restore] {
            const double heightFrom = m_portalHeight;
            runStage(PortalPhase::shrinkingHeight, static_cast<int>(0.7 * durationMs * heightFrom), QEasingCurve::InQuad,
                [this, heightFrom](double progress) {
                    m_portalHeight = heightFrom * (1 - progress);
                    placeItems();
                },
                restore);
        });
}

void GraphCanvasView::deletePortalItems()
{
    // The members are null before the items are destroyed, so nothing called meanwhile can reach a
    // half-deleted item. Gap, phase and timeline info are left to the caller.
    delete std::exchange(m_portal, nullptr);
    delete std::exchange(m_leftStub, nullptr);
    delete std::exchange(m_rightStub, nullptr);
    m_portalHeight = 0;
    m_portalWidth = 0;
    if (scene())
        updateEdgePaths();
}

// Reaches the closed state at once, without animation. Pending completions run first, while the
// panel's items still exist.
void GraphCanvasView::removeTimelineEditPortal()
{
    stopStage();
    flushCompletions();
    deletePortalItems();
    m_timelineInfo.reset();
    m_gap = 0;
    m_phase = PortalPhase::closed;
    applyLayout(false);
}

void GraphCanvasView::playCommitAnimation(std::function<void()> completion)
{
    if (!m_portal) {
        if (completion)
            completion();
        return;
    }
    // The completion goes straight to the panel and not into m_completions, so stopping or
    // flushing stages here doesn't run it.
    m_portal->playCommitAnimation(commitDurationMs, std::move(completion));
}

} // namespace vorn
