/*
 * Builds a separate window for one column of a frame, with title, type and chart on the left of a
 * splitter and an inspector with the value table on the right. One DistributionColumnItem supplies
 * both chart and table: the constructor moves the chart into the body and puts the item in the
 * inspector, so a single update in reload() serves both. Changes of the frame's state lead to
 * reload(), which swaps the splitter for a notice when the schema lacks the column. The divider is
 * restored on construction and saved on hide.
 */
#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"

#include "SharedFrame.h"

#include "VornTrevani/DistributionsViews/DistributionChartOptionsView.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/ControlsViews/ClosingKeys.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/WindowPlacement.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/PersistedLayout.h"

#include <VornCore/Preview/Schema.h>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace vorn {

namespace {

// A QLabel guesses at rich text by default; the fixed plain format shows a column name that
// contains markup character by character.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ColumnDistributionWindow::ColumnDistributionWindow(DataFrame& frame, std::string column, CastableType type, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_column(std::move(column))
{
    // With a parent, the widget would otherwise be embedded in it.
    setWindowFlag(Qt::Window);
    // Closing only hides the window; the object lives on until its owner or parent deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("ColumnDistributionWindow"));
    const QString name = QString::fromStdString(m_column);
    setWindowTitle(tr("Distribution Chart"));
    setAccessibleName(tr("Distribution of %1").arg(name));
    setMinimumSize(400, 200);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("MainToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(20, 20));
    auto* spacer = new QWidget(toolbar);
    // The expanding spacer takes the free width and pushes the inspector action to the toolbar's
    // far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_toggleInspector = toolbar->addAction(
        symbolIcon(QStringLiteral("sidebar.right"), palette().color(QPalette::WindowText), QSize(20, 20)), tr("Inspector"));
    m_toggleInspector->setObjectName(QStringLiteral("custom-toggle-inspector"));
    m_toggleInspector->setToolTip(tr("Toggle Inspector"));
    connect(m_toggleInspector, &QAction::triggered, this, &ColumnDistributionWindow::toggleInspector);

    // Created without a parent; the inspector's layout gives it one further down.
    m_item = new DistributionColumnItem(sharedFrame(frame), m_column, type);
    m_item->showValuesOnly();
    DistributionColumnChart* chart = m_item->chart();

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ColumnDistributionBody"));
    m_title = plainLabel(name, body);
    m_title->setObjectName(QStringLiteral("ColumnDistributionTitle"));
    QFont titleFont = m_title->font();
    // Scales with the font in use: 13 points become 22.1.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.7);
    m_title->setFont(titleFont);
    QLabel* subtitle = plainLabel(QString::fromStdString(type.description()), body);
    subtitle->setObjectName(QStringLiteral("ColumnDistributionSubtitle"));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    // The body now owns the chart, while the item keeps its pointer and goes on feeding it.
    chart->setParent(body);
    // The window's chart is always expanded; its options are the inspector's.
    chart->setCollapsible(false);
    chart->setMinimumHeight(120);
    chart->setMaximumHeight(QWIDGETSIZE_MAX);
    chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    chart->setAttached(true);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 20, 20, 20);
    bodyLayout->setSpacing(2);
    bodyLayout->addWidget(m_title);
    bodyLayout->addWidget(subtitle);
    bodyLayout->addSpacing(18);
    bodyLayout->addWidget(chart, 1);

    m_inspector = new QWidget;
    m_inspector->setObjectName(QStringLiteral("ColumnDistributionInspector"));
    m_inspector->setMinimumWidth(inspectorMinimumWidth);
    m_inspector->setMaximumWidth(inspectorMaximumWidth);
    auto* separator = new QFrame(m_inspector);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    auto* inspectorLayout = new QVBoxLayout(m_inspector);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    inspectorLayout->setSpacing(0);
    inspectorLayout->addWidget(separator);
    // For columns of other types the value table has the inspector to itself.
    if (type.isNumeric() || type.isDate()) {
        m_options = new DistributionChartOptionsView(*chart, false, m_inspector);
        inspectorLayout->addWidget(m_options);
    }
    inspectorLayout->addWidget(m_item, 1);
    // The options' rows need more than the narrowest inspector in some locales.
    m_inspectorMinimumWidth = std::clamp(m_inspector->minimumSizeHint().width(), inspectorMinimumWidth, inspectorMaximumWidth);
    m_inspector->setMinimumWidth(m_inspectorMinimumWidth);
    // Opens at 300 pixels unless the options need more: a minimum of 250 gives 300, one of 320
    // gives 320.
    m_inspectorWidth = std::max(m_inspectorMinimumWidth, 300);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("ColumnDistributionSplitter"));
    // A drag stops at a pane's minimum width instead of snapping it shut; hiding the inspector is
    // left to toggleInspector().
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(body);
    m_splitter->addWidget(m_inspector);
    // Width gained by resizing the window goes to the body, and the inspector keeps its own.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    m_gone = new QLabel(tr("The column “%1” is no longer in the frame.").arg(name), this);
    m_gone->setTextFormat(Qt::PlainText);
    m_gone->setAlignment(Qt::AlignCenter);
    m_gone->setForegroundRole(QPalette::PlaceholderText);
    m_gone->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_gone, 1);

    // 1600 × 900 where the screen has the room, centred on it; title bar
    // and frame inside its available area.
    placeInsideAvailableArea(*this, QSize(1600, 900), parent);
    // Escape and Ctrl+W close it, as they close the application's other windows.
    closeOnEscapeAndCloseKey(*this);
    // The default sizes need the window's final width, so they follow the placement. A saved state
    // then overrides them; with none saved, restoreState() gets an empty array and leaves them
    // standing.
    m_splitter->setSizes({width() - m_inspectorWidth, m_inspectorWidth});
    if (remembersLayouts())
        m_splitter->restoreState(QSettings().value(splitterSettingsKey()).toByteArray());

    // Without a controller the window keeps the state loaded below and does not follow the frame.
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & (FrameChange::distributions | FrameChange::schema))
                reload();
        });
    reload();
}

ColumnDistributionWindow::~ColumnDistributionWindow() = default;

void ColumnDistributionWindow::hideEvent(QHideEvent* event)
{
    // The divider is kept as the window closes, not at every step of a drag.
    if (remembersLayouts())
        QSettings().setValue(splitterSettingsKey(), m_splitter->saveState());
    DataFrameWidget::hideEvent(event);
}

// The focus stays where it is when the table is not visible, as when the notice has replaced the
// splitter.
void ColumnDistributionWindow::showEvent(QShowEvent* event)
{
    DataFrameWidget::showEvent(event);
    // The keyboard starts in the value table, where its keys (the arrows,
    // search, Escape, which closes the window) act; the chart's page would
    // take Escape for itself.
    if (QTableView* table = m_item->valueTable(); table && table->isVisible())
        table->setFocus(Qt::ActiveWindowFocusReason);
}

// The key joins document, frame and column, so two columns of one frame remember separate
// dividers. A frame in no document contributes an empty document part.
QString ColumnDistributionWindow::splitterSettingsKey() const
{
    const Document* document = dataFrame().document();
    return QStringLiteral("ColumnDistributionViewItemController")
        + QString::fromStdString((document ? document->id().toString() : std::string()) + dataFrame().id().toString() + m_column);
}

void ColumnDistributionWindow::toggleInspector()
{
    // An animation stopped midway does not emit finished(), so the old run's end handler cannot
    // hide or resize the inspector during the new run.
    if (m_inspectorAnimation)
        m_inspectorAnimation->stop();
    const bool collapse = !m_inspectorCollapsed;
    m_inspectorCollapsed = collapse;
    if (collapse)
        m_inspectorWidth = std::clamp(m_inspector->width(), m_inspectorMinimumWidth, inspectorMaximumWidth);
    // A hidden widget still reports its last width, so it is counted as 0 here.
    const int from = m_inspector->isHidden() ? 0 : m_inspector->width();
    const int to = collapse ? 0 : m_inspectorWidth;
    // While it moves, the inspector may be narrower than it can be dragged.
    m_inspector->setMinimumWidth(0);
    // The cap leaves room for the wider end of the movement: 300 when opening from 0 to 300.
    m_inspector->setMaximumWidth(std::max(from, to));
    m_inspector->show();
    auto* animation = new QVariantAnimation(this);
    m_inspectorAnimation = animation;
    animation->setDuration(250);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // Both panes are set at each step so that they fill the splitter: with 1000 pixels and a value
    // of 120, the body gets 880.
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int inspectorWidth = value.toInt();
        m_splitter->setSizes({m_splitter->width() - inspectorWidth, inspectorWidth});
    });
    // The drag limits return only after the movement, since the minimum would stop the inspector
    // from shrinking past it. A collapsed inspector is hidden first, so the restored minimum does
    // not open it again.
    connect(animation, &QVariantAnimation::finished, this, [this, collapse] {
        m_inspector->setVisible(!collapse);
        m_inspector->setMinimumWidth(m_inspectorMinimumWidth);
        m_inspector->setMaximumWidth(inspectorMaximumWidth);
        if (!collapse)
            m_splitter->setSizes({m_splitter->width() - m_inspectorWidth, m_inspectorWidth});
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ColumnDistributionWindow::reload()
{
    const FrameStatePtr state = dataFrame().state();
    // Until the frame has a schema the column counts as present, so the notice does not appear too
    // early. With a schema of a and b, a window for c shows the notice; if c comes back, the next
    // reload restores the splitter.
    bool present = !state->schema;
    if (state->schema)
        for (const SchemaItem& item : state->schema->columns)
            present = present || item.name == m_column;
    m_splitter->setVisible(present);
    m_gone->setVisible(!present);
    // A state without the column is not passed on, so the item keeps what it last showed behind
    // the notice.
    if (present)
        m_item->update(*state);
}

} // namespace vorn
