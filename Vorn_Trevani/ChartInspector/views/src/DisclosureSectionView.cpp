/*
 * Builds a lighter folding section: a triangle and a title in a row, an optional accessory at the
 * far end, and a FoldingArea below. The triangle's click and a left button release on the title
 * both go to toggleDisclosure. setExpanded turns the arrow and folds or unfolds the content before
 * it emits expandedChanged, so listeners can refit themselves to the section.
 */
#include "VornTrevani/ChartInspectorViews/DisclosureSectionView.h"

#include "VornTrevani/ChartInspectorViews/FoldingArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::inspector {

DisclosureSectionView::DisclosureSectionView(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_headerRow(new QHBoxLayout)
    , m_triangle(new QToolButton(this))
    , m_titleLabel(new QLabel(title, this))
    , m_content(new FoldingArea(QMargins(), foldMs, this))
{
    m_triangle->setAutoRaise(true);
    // The section opens and closes from the keyboard too: the triangle is a
    // Tab stop (Space toggles), as the title is not.
    m_triangle->setFocusPolicy(Qt::TabFocus);
    m_triangle->setArrowType(Qt::DownArrow);
    m_triangle->setFixedSize(14, 14);
    m_triangle->setAccessibleName(tr("Show or hide %1").arg(title));
    connect(m_triangle, &QToolButton::clicked, this, &DisclosureSectionView::toggleDisclosure);
    QFont semibold = m_titleLabel->font();
    semibold.setPointSizeF(13);
    semibold.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(semibold);
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_titleLabel->installEventFilter(this);

    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(4);
    m_headerRow->addWidget(m_triangle);
    m_headerRow->addWidget(m_titleLabel);
    m_headerRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(m_headerRow);
    column->addWidget(m_content);
    setAccessibleName(title);
    // Sections start open, in line with the down arrow set above.
    m_content->setUnfolded(true, false);
}

QString DisclosureSectionView::title() const { return m_titleLabel->text(); }

void DisclosureSectionView::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
    setAccessibleName(title);
}

void DisclosureSectionView::setExpanded(bool expanded)
{
    // There is no test for an unchanged value: each call emits expandedChanged, so a handler must
    // not call back here unconditionally.
    m_expanded = expanded;
    m_triangle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setUnfolded(expanded, true);
    Q_EMIT expandedChanged(expanded);
}

QWidget* DisclosureSectionView::contentView() const { return m_content->content(); }

void DisclosureSectionView::setContentView(QWidget* content) { m_content->setContent(content); }

void DisclosureSectionView::setAccessoryView(QWidget* accessory)
{
    // The section takes over the accessory. An old one leaves the row at once but is deleted
    // later, from the event loop, so the call may come from that widget's own signal handler.
    // Passing null leaves the row without an accessory.
    if (m_accessory) {
        m_headerRow->removeWidget(m_accessory);
        m_accessory->deleteLater();
    }
    m_accessory = accessory;
    if (accessory) {
        // setParent hides a widget, hence the show call below. Added after the stretch, the
        // accessory is pushed to the far end of the row.
        accessory->setParent(this);
        m_headerRow->addWidget(accessory);
        accessory->show();
    }
}

bool DisclosureSectionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleLabel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleDisclosure();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn::inspector
