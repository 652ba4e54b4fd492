/*
 * Builds the narrow strip of a frame's view with the row counts, the row limit menu and the switch
 * for the SQL editor. While the preview shows anything but the frame's own rows, a results bar
 * covers the counts and the menu button but leaves the switch free. The switch posts a
 * notification keyed by an id, and the strip listens to the same notification, so a toggle made
 * elsewhere moves the switch too. A new row limit is written to the frame and announced by a
 * signal, while the counts wait for the controller's next report.
 */
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/FrameView/FooterText.h"
#include "VornTrevani/EditorViews/FrameControllerFollower.h"
#include "VornTrevani/FrameView/RecordedFrameError.h"
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Serves as the row's side margin and as the gap between the results bar and the switch.
constexpr int padding = 8;

// The user's locale as Qt knows it (ICU's own default ignores the
// application's choice).
std::string displayLocale()
{
    return QLocale().name().toStdString();
}

// The text is escaped because the label shows rich text. The colour goes in as it is, so it must
// be a plain colour value. Both are filled in by one arg() call, so a "%1" within the text is not
// replaced.
QString coloured(const QString& text, const QString& colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, text.toHtmlEscaped());
}

} // namespace

DataFrameFooterText::DataFrameFooterText(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("DataFrameFooterLabel"));
    m_label->setAccessibleName(tr("Frame size"));
    m_label->setTextFormat(Qt::RichText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    setMinimumWidth(200);
    setFixedHeight(20);
    refresh();
    // A failed computation ends the loading with an error, a retry starts it
    // again.
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & (FrameChangeSets::previewDidUpdate | FrameChange::error | FrameChange::loading))
                refresh();
        });
}

// Stores the value without redrawing; it shows after the next refresh().
void DataFrameFooterText::setRowDelta(std::optional<int64_t> delta)
{
    m_rowDelta = delta;
}

void DataFrameFooterText::refresh()
{
    const DataFrame& frame = dataFrame();
    // An error counts only once loading has ended, so a retry is shown as loading even if the
    // earlier error is still recorded.
    const bool failed = !frame.state()->isLoadingPreview && recordedFrameError(document(), frame.id());
    const FooterText text = footerText(frame.state()->shape, frame.recordLimit, m_rowDelta, displayLocale(),
        failed ? FrameLoadState::failed : FrameLoadState::loading);
    QString html = text.counts.toHtmlEscaped();
    if (!text.limited.isEmpty())
        html += coloured(text.limited, palette().color(QPalette::Disabled, QPalette::WindowText).name());
    if (!text.delta.isEmpty()) {
        // The small system font (11 points to the regular 13), medium weight.
        const QFont font = m_label->font();
        // At 13 points the delta is drawn at 11.0. A font sized in pixels reports no point size,
        // so 10 is assumed, which gives 8.5 after rounding.
        const double size = (font.pointSizeF() > 0 ? font.pointSizeF() : 10) * 11.0 / 13.0;
        html += QStringLiteral("<span style=\"font-weight:500; font-size:%1pt\">%2</span>")
                    .arg(QString::number(size, 'f', 1),
                        coloured(text.delta, text.deltaIsPositive ? QStringLiteral("#28a745") : QStringLiteral("#d70015")));
    }
    m_label->setText(html);
    // The plain text for accessibility and for tests that read the footer.
    m_label->setAccessibleDescription(text.plainText());
}

DataFrameFooterView::DataFrameFooterView(DataFrame& frame, QString id, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_id(std::move(id))
{
    // The control background (the table's own), in light and dark alike.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    m_recordCountButton = new AccessoryBarIconButton(QStringLiteral("list.number"), [this] { showRowLimitMenu(); }, this);
    m_recordCountButton->setButtonToolTip(tr("Row Display Settings"));
    m_recordCountButton->setFixedSize(20, 20);

    // With no stored value toBool() gives false, so the editor counts as shown and the switch
    // starts on.
    const bool collapsed = QSettings().value(m_id + QStringLiteral(".isCollapsed")).toBool();
    const QString editorKey = QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText);
    // The switch reports "shown" but the notification carries "collapsed", hence the negation;
    // toggleView() turns it back. Switching on sends isCollapsed as false.
    m_toggleButton = new AccessoryBarSwitchButton(!collapsed, [this](bool shown) {
        NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
            {{QStringLiteral("id"), m_id}, {QStringLiteral("isCollapsed"), !shown}});
    }, this);
    m_toggleButton->setStateOn({QStringLiteral("apple.terminal.fill"), palette().color(QPalette::Highlight),
        tr("Hide SQL Editor (%1)").arg(editorKey)});
    m_toggleButton->setStateOff({QStringLiteral("apple.terminal"), palette().color(QPalette::PlaceholderText),
        tr("Show SQL Editor (%1)").arg(editorKey)});
    m_toggleButton->setObjectName(QStringLiteral("DataFrameEditorButton"));
    m_toggleButton->setButtonAccessibleName(tr("SQL Editor"));
    m_toggleButton->setFixedSize(20, 20);

    m_footerText = new DataFrameFooterText(dataFrame(), this);
    // Out of the layout: it lies over the row-limit button, placed by
    // placeResultsBar(); opaque, so the button does not show through.
    m_resultsBar = new PreviewResultsBar(dataFrame(), this);
    m_resultsBar->setAutoFillBackground(true);
    m_resultsBar->setBackgroundRole(QPalette::Base);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(padding, 0, padding, 0);
    row->addWidget(m_recordCountButton);
    row->addStretch(1);
    row->addWidget(m_footerText);
    row->addStretch(1);
    row->addWidget(m_toggleButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HorizontalDivider(this));
    column->addLayout(row, 1);
    column->addWidget(new HorizontalDivider(this));
    // The 30 pixels include the rule above and the rule below the row.
    setFixedHeight(30);

    // The results bar stands in for the counts while other rows are shown.
    m_previewFollower = new FrameControllerFollower(frame, [this](FrameChanges changes) {
        if (changes & FrameChange::previewType)
            showResultsBarWhenPreviewing();
    }, this);
    showResultsBarWhenPreviewing();

    // The strip receives its own posts too, and the id test in toggleView() keeps those of other
    // strips out.
    NotificationCenter::shared().addObserver(NotificationNames::toggleCollapsibleView(), this,
        [this](const Notification& notification) { toggleView(notification.userInfo); });
}

void DataFrameFooterView::showResultsBarWhenPreviewing()
{
    // Query results and filter results both count as previewing.
    const bool previewing = dataFrame().state()->previewType != PreviewType::DataFrame;
    m_footerText->setVisible(!previewing);
    // Covered by the bar: neither a click nor Tab reaches the button.
    m_recordCountButton->setVisible(!previewing);
    m_resultsBar->setVisible(previewing);
    placeResultsBar();
}

// Stretches the results bar from the left edge to just before the switch. In a strip 600 wide the
// switch starts at 600 - 8 - 20 = 572, so the bar is 564 wide and, from y = 1, 28 high.
void DataFrameFooterView::placeResultsBar()
{
    // The switch stands at the trailing edge whatever else shows; the
    // layout places it first. The bar leaves the two 1-pixel rules in sight.
    layout()->activate();
    const int right = m_toggleButton->geometry().left() - padding;
    // The lower bound of zero keeps the size from going negative when the strip is very narrow or
    // not yet laid out.
    m_resultsBar->setGeometry(0, 1, std::max(0, right), std::max(0, height() - 2));
    m_resultsBar->raise();
}

void DataFrameFooterView::resizeEvent(QResizeEvent* event)
{
    DataFrameWidget::resizeEvent(event);
    // The bar is outside the layout, so nothing else would adjust it to a new width.
    placeResultsBar();
}

QMenu* DataFrameFooterView::makeRowLimitMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The disabled first entry serves as a heading.
    menu->addAction(tr("Record Limit"))->setEnabled(false);
    for (const RowLimitEntry& entry : rowLimitEntries(dataFrame().recordLimit, displayLocale())) {
        QAction* action = menu->addAction(entry.title);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        // The limit is captured by value because the entry is gone by the time the user picks an
        // action.
        connect(action, &QAction::triggered, this, [this, limit = entry.limit] { changeRowLimit(limit); });
    }
    return menu;
}

void DataFrameFooterView::showRowLimitMenu()
{
    QMenu* menu = makeRowLimitMenu(this);
    // popup() returns at once, so the menu has to outlive this call. Deleting it on close keeps
    // menus from piling up as children of the strip with every click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_recordCountButton->mapToGlobal(QPoint(0, 0)));
}

void DataFrameFooterView::changeRowLimit(int64_t limit)
{
    // The frame stores 32 bits, so the value is clamped before the cast: 3000000000 becomes
    // 2147483647 and -5 becomes 0.
    dataFrame().recordLimit = int32_t(std::clamp<int64_t>(limit, 0, INT32_MAX));
    // The counts change when the recomputed preview is announced.
    emit rowLimitChanged(dataFrame().recordLimit);
}

void DataFrameFooterView::toggleView(const QVariantMap& userInfo)
{
    const QVariant id = userInfo.value(QStringLiteral("id"));
    const QVariant collapsed = userInfo.value(QStringLiteral("isCollapsed"));
    // The types are checked because a missing isCollapsed would otherwise convert to false and
    // switch the editor on.
    if (id.typeId() != QMetaType::QString || id.toString() != m_id || collapsed.typeId() != QMetaType::Bool)
        return;
    const bool shown = !collapsed.toBool();
    // A switch already in the right position is left alone, as when the notification came from
    // this strip.
    if (m_toggleButton->isActive() != shown)
        m_toggleButton->setActive(shown);
}

} // namespace vorn
