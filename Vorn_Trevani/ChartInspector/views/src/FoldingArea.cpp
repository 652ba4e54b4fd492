/*
 * Folds and unfolds a content widget by animating its own maximum height, hiding itself once
 * folded. The animated and the immediate path both end in finish, which settles the height limit
 * and visibility by the last state asked for.
 */
#include "VornTrevani/ChartInspectorViews/FoldingArea.h"

#include <QVBoxLayout>

namespace vorn::inspector {

FoldingArea::FoldingArea(QMargins margins, int durationMs, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(margins);
    m_layout->setSpacing(0);
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& height) { setMaximumHeight(height.toInt()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &FoldingArea::finish);
}

void FoldingArea::setContent(QWidget* content)
{
    if (m_content == content && content) {
        // The same view again is removed and placed anew.
        m_layout->removeWidget(content);
        m_layout->addWidget(content);
        return;
    }
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        m_layout->addWidget(content);
        content->show();
    }
}

void FoldingArea::setUnfolded(bool unfolded, bool animated)
{
    m_unfolded = unfolded;
    // An animation stopped before its end does not emit finished, so a fold reversed halfway is
    // not settled early; the next run starts from the present height.
    m_animation.stop();
    if (unfolded)
        setVisible(true);
    if (!animated) {
        finish();
        return;
    }
    const int target = unfolded ? sizeHint().height() : 0;
    m_animation.setStartValue(isVisible() ? height() : 0);
    m_animation.setEndValue(target);
    m_animation.start();
}

void FoldingArea::finish()
{
    if (m_unfolded) {
        // Lifting the limit lets the content grow later; the animated target would cap it at the
        // height measured when unfolding began.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setVisible(true);
    } else {
        setMaximumHeight(0);
        setVisible(false);
    }
}

} // namespace vorn::inspector
