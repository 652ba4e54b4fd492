/*
 * Makes the bar between a chart and the pane below it, with the pane's switch at the right and a
 * strip for query results that shows only when there are some. The switch does not fold the pane
 * itself: it posts a notification with the split's id and the wanted state. The same notification,
 * whoever posts it, comes back through handleToggle and sets the switch. Clear and Apply go out as
 * signals, and a free function at the end supplies split options that match the bar.
 */
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

// The value of paneShown has to match the pane when the bar is made; from then on the switch
// follows the notifications.
ExplorationContentDivider::ExplorationContentDivider(QString splitId, bool paneShown, QWidget* parent)
    : QWidget(parent)
    , m_splitId(std::move(splitId))
{
    setObjectName(QStringLiteral("ExplorationContentDivider"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base); // the controls' ground, like the toolbar above the chart
    m_toggle = new AccessoryBarSwitchButton(paneShown, [this](bool shown) { requestPaneShown(shown); }, this);
    // Both states use the same symbol, so the colour and the text are what tell them apart.
    m_toggle->setStateOn({QStringLiteral("square.bottomthird.inset.filled"), palette().color(QPalette::Highlight),
        tr("Hide Bottom Pane")});
    m_toggle->setStateOff({QStringLiteral("square.bottomthird.inset.filled"), palette().color(QPalette::PlaceholderText),
        tr("Show Bottom Pane")});
    m_toggle->setObjectName(QStringLiteral("ExplorationBottomPaneToggle"));
    m_toggle->setButtonAccessibleName(tr("Bottom Pane"));
    m_toggle->setFixedSize(20, 20);

    m_previewStrip = new QWidget(this);
    m_previewStrip->setObjectName(QStringLiteral("ExplorationPreviewResults"));
    auto* strip = new QHBoxLayout(m_previewStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(8);
    // A long summary is cut at its end, never pushing the switch away.
    m_previewTitle = new ElidedLabel({}, m_previewStrip);
    m_previewTitle->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_previewTitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_previewTitle->setFont(small);
    m_clear = new AccessoryBarTextButton(tr("Clear"), m_previewStrip);
    // The tooltip only names the shortcut, in the platform's own notation; it binds no key.
    m_clear->setToolTip(tr("Discard results (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText)));
    m_apply = new AccessoryBarTextButton(tr("Apply"), m_previewStrip);
    m_apply->setToolTip(tr("Apply the query to this chart (%1)")
                            .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText)));
    auto* separator = new VerticalDivider(m_previewStrip);
    separator->setFixedHeight(12);
    strip->addWidget(m_previewTitle);
    strip->addStretch(1);
    strip->addWidget(m_clear);
    strip->addWidget(m_apply);
    strip->addWidget(separator);
    // Hidden as a whole until there are results, so the title, both buttons and the separator come
    // and go together.
    m_previewStrip->hide();
    connect(m_clear, &QPushButton::clicked, this, &ExplorationContentDivider::clearPreviewRequested);
    connect(m_apply, &QPushButton::clicked, this, &ExplorationContentDivider::applyPreviewRequested);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(8);
    row->addWidget(m_previewStrip, 1);
    // A hidden strip takes no room in the layout. This stretch then fills the row and keeps the
    // switch at the right end.
    row->addStretch(0);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HorizontalDivider(this));
    column->addLayout(row, 1);
    column->addWidget(new HorizontalDivider(this));
    setFixedHeight(barHeight);

    NotificationCenter::shared().addObserver(NotificationNames::toggleCollapsibleView(), this,
        [this](const Notification& notification) { handleToggle(notification.userInfo); });
}

// The notification is shared by all splits, so one with another id is ignored. The types are
// checked as well: an isCollapsed given as the text "false" changes nothing, while a real false
// sets the switch to shown.
void ExplorationContentDivider::handleToggle(const QVariantMap& userInfo)
{
    const QVariant id = userInfo.value(QStringLiteral("id"));
    const QVariant collapsed = userInfo.value(QStringLiteral("isCollapsed"));
    if (id.typeId() != QMetaType::QString || id.toString() != m_splitId || collapsed.typeId() != QMetaType::Bool)
        return;
    const bool shown = !collapsed.toBool();
    // When the switch itself started the change it may already be in the right state, and is then
    // not set again.
    if (m_toggle->isActive() != shown)
        m_toggle->setActive(shown);
}

void ExplorationContentDivider::showPreviewResults(const QString& title)
{
    // The text is set before the strip appears, so an earlier summary does not show first.
    m_previewTitle->setFullText(title);
    m_previewStrip->show();
}

// The row count is formatted before it goes into the text: with an English locale, 12345 rows and
// 3 columns read "Query results: 12,345 rows, 3 columns".
void ExplorationContentDivider::showPreviewResults(int64_t rowCount, size_t columnCount)
{
    showPreviewResults(tr("Query results: %1 rows, %2 columns")
                           .arg(formatGroupedInteger(rowCount, applicationLocaleName()))
                           .arg(columnCount));
}

// The notification speaks of collapsed and the switch of shown, so the value is negated here and
// again in handleToggle. Asking for shown posts isCollapsed as false.
void ExplorationContentDivider::requestPaneShown(bool shown)
{
    NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
        {{QStringLiteral("id"), m_splitId}, {QStringLiteral("isCollapsed"), !shown}});
}

// Only the strip goes; the bar and its switch stay. The old title remains in the label until the
// next results replace it.
void ExplorationContentDivider::hidePreviewResults()
{
    m_previewStrip->hide();
}

CollapsibleSplitViewOptions explorationBottomPaneOptions(const QString& paneId)
{
    CollapsibleSplitViewOptions options;
    options.id = paneId;
    options.side = CollapsableSide::bottom;
    // The same constant fixes the bar's height in its constructor, so the split reserves just the
    // room the bar takes.
    options.dividerSize = ExplorationContentDivider::barHeight;
    options.minimumMainThickness = explorationBottomPaneMinimumChartHeight;
    options.minimumCollapsibleThickness = 80;
    // The bar carries the switch that opens the pane again, so it has to stay visible while the
    // pane is folded.
    options.showDividerOnCollapse = true;
    options.defaultHeightRatio = 0.3;
    options.initiallyCollapsed = true;
    return options;
}

} // namespace vorn
