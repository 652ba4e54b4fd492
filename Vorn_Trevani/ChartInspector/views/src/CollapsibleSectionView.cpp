/*
 * Builds a titled section whose body folds away under a clickable header, with a divider below it.
 * Clicks on the chevron and releases on the rest of the header both end in headerClicked, which
 * checks whether folding is allowed and flips the state through setExpanded. setExpanded updates
 * the chevron and the FoldingArea before it announces the change.
 */
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include "VornTrevani/ChartInspectorViews/FoldingArea.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn::inspector {

CollapsibleSectionView::CollapsibleSectionView(const QString& title, bool expanded, QWidget* parent)
    : QWidget(parent)
    , m_expanded(expanded)
    , m_header(new QWidget(this))
    , m_chevron(new QToolButton(m_header))
    , m_titleLabel(new QLabel(title, m_header))
    , m_content(new FoldingArea(QMargins(14, 6, 14, 12), foldMs, this))
{
    m_header->setFixedHeight(headerHeight);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedWidth(14);
    m_chevron->setIconSize(QSize(10, 10));
    m_chevron->setAccessibleName(tr("Show or hide the section"));
    connect(m_chevron, &QToolButton::clicked, this, &CollapsibleSectionView::headerClicked);
    QFont bold = m_titleLabel->font();
    bold.setPointSizeF(13);
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    // Without text interaction the label ignores mouse events, so a click on the title travels on
    // to m_header, where the event filter picks it up.
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(14, 0, 14, 0);
    header->setSpacing(6);
    header->addWidget(m_chevron);
    header->addWidget(m_titleLabel);
    header->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_content);
    auto* separator = new HorizontalDivider(this);
    auto* separatorRow = new QHBoxLayout;
    separatorRow->setContentsMargins(14, 0, 14, 0);
    separatorRow->addWidget(separator);
    column->addLayout(separatorRow);

    showChevron();
    // The starting state goes straight to the FoldingArea and not through setExpanded, which would
    // return early because m_expanded already holds it.
    m_content->setUnfolded(m_expanded, false);
}

QString CollapsibleSectionView::title() const { return m_titleLabel->text(); }

void CollapsibleSectionView::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
    setAccessibleName(title);
}

void CollapsibleSectionView::setAllowsCollapsing(bool allows)
{
    m_allowsCollapsing = allows;
    m_chevron->setVisible(allows);
    // A folded section is opened here, since the hidden chevron and the ignored header clicks
    // would leave the user no way to open it. This emits expandedChanged(true).
    if (!allows && !m_expanded)
        setExpanded(true);
}

void CollapsibleSectionView::setExpanded(bool expanded)
{
    // Setting the present state emits nothing, so a handler of expandedChanged may pass the same
    // value back without starting a loop.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    showChevron();
    m_content->setUnfolded(expanded, true);
    Q_EMIT expandedChanged(expanded);
}

QWidget* CollapsibleSectionView::contentView() const { return m_content->content(); }

void CollapsibleSectionView::setContentView(QWidget* content) { m_content->setContent(content); }

void CollapsibleSectionView::headerClicked()
{
    if (m_allowsCollapsing)
        setExpanded(!m_expanded);
}

void CollapsibleSectionView::showChevron()
{
    m_chevron->setIcon(symbolIcon(m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        palette().color(QPalette::PlaceholderText), QSize(10, 10)));
}

bool CollapsibleSectionView::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the chevron is the button's: it never reaches the header,
    // so one click folds the section once.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the header, so a press that is dragged off it and released
        // outside does not toggle.
        if (mouse->button() == Qt::LeftButton && m_header->rect().contains(mouse->position().toPoint()))
            headerClicked();
        // Releases of other buttons, or outside the header, are consumed too and go no further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vorn::inspector
